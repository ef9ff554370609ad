#pragma once

#include <QColor>
#include <QWidget>

namespace tessel {

// A health or energy bar of the status strip: the value in the middle and one
// arrow a point of regeneration ("<" degeneration to the left, ">" to the
// right), as the game draws them. Its accessible name says both.
class VitalsBar : public QWidget {
    Q_OBJECT

public:
    VitalsBar(const QString& what, const QColor& colour, QWidget* parent = nullptr);

    void setValues(int value, int regeneration);
    int value() const { return value_; }
    int regeneration() const { return regeneration_; }
    // " 480 " with the arrows: "<< 480 " or " 20 >>".
    QString text() const;

    QSize sizeHint() const override { return {260, 20}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString what_;
    QColor colour_;
    int value_ = 0;
    int regeneration_ = 0;
};

} // namespace tessel
