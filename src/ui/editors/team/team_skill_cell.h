#pragma once

#include <QPixmap>
#include <QPoint>
#include <QWidget>

namespace tessel {

class TeamRowWidget;

// One skill of a character's bar in the team editor: a 64 × 64 picture that
// is painted again only when its skill or one of its marks changes. The
// foreign mark (a red frame) says the skill belongs to neither of the
// character's professions; the change mark (dotted frames) shows for a moment
// that the cell took another skill. Everything the user does to the cell
// (hovering, dragging, dropping, the wheel, keys, the menu) goes to its row,
// which passes it on to the editor.
class TeamSkillCell : public QWidget {
    Q_OBJECT

public:
    static constexpr int Size = 64;

    TeamSkillCell(TeamRowWidget& row, int position, QWidget* parent = nullptr);

    TeamRowWidget& row() const { return row_; }
    // 0 to 7.
    int position() const { return position_; }
    int skill() const { return skill_; }
    bool foreignMarked() const { return foreign_; }
    bool changeMarked() const { return changed_; }

    // Shows the skill. A cell that showed another skill before gets the change
    // mark unless markChange is off (the first showing, a forced redraw).
    void showSkill(int skillId, const QString& name, const QPixmap& picture, bool foreign, bool markChange);
    void clearChangeMark();
    // "Character N, skill M: name" (or "empty").
    void nameFor(int characterNumber);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    TeamRowWidget& row_;
    int position_;
    int skill_ = 0;
    QString name_;
    QPixmap picture_;
    bool shown_ = false; // has shown a skill (or none) since it was made
    bool foreign_ = false;
    bool changed_ = false;
    int characterNumber_ = 0;
    QPoint pressAt_;
    int wheelRest_ = 0; // eighths of a degree short of a whole notch
};

} // namespace tessel
