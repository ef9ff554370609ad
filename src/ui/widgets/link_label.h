#pragma once

#include <QLabel>
#include <QString>

namespace tessel {

// A text that opens a web page when clicked: blue, red while the mouse is over
// it, purple once clicked (until the mouse leaves). The address goes through
// openWebAddress, so only http and https pages open.
class LinkLabel : public QLabel {
    Q_OBJECT

public:
    LinkLabel(const QString& text, const QString& address, QWidget* parent = nullptr);

    const QString& address() const { return address_; }
    void setAddress(const QString& address) { address_ = address; }
    QColor textColor() const;

Q_SIGNALS:
    void clicked(const QString& address);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setTextColor(const QColor& color);
    void activate();

    QString address_;
};

} // namespace tessel
