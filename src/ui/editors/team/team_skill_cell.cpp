/*
 * Paints one 64-pixel skill of a character's bar and turns mouse, wheel, drag, key and focus
 * events into signals of its TeamRowWidget, whose signals it emits as a friend. showSkill stores
 * the skill, name, picture and foreign flag, sets or clears the change mark and repaints only when
 * something differs. paintEvent layers, in this order, the picture or an empty dashed box, the red
 * foreign frame, the dotted change frames and the focus frame. nameFor rebuilds the accessible
 * name whenever the skill changes.
 */
#include "ui/editors/team/team_skill_cell.h"

#include "ui/editors/team/team_row_widget.h"
#include "ui/widgets/skill_drag.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

namespace tessel {

namespace {

constexpr int NotchEighths = 120; // eighths of a degree in one wheel notch

} // namespace

// Mouse tracking lets mouseMoveEvent report hovering with no button held. Both paint branches fill
// the whole rect, which the opaque-paint attribute relies on.
TeamSkillCell::TeamSkillCell(TeamRowWidget& row, int position, QWidget* parent)
    : QWidget(parent), row_(row), position_(position) {
    setObjectName(QStringLiteral("SkillCell%1").arg(position + 1));
    setFixedSize(Size, Size);
    setAcceptDrops(true);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    nameFor(row.index() + 1);
}

void TeamSkillCell::showSkill(int skillId, const QString& name, const QPixmap& picture, bool foreign,
                              bool markChange) {
    // For example, the first call has shown_ false, so changed_ becomes false whatever markChange
    // is. A later call with another skill and markChange true sets changed_. The same skill again
    // while marked still repaints and keeps the mark.
    const bool sameSkill = shown_ && skillId == skill_;
    if (sameSkill && foreign == foreign_ && !changed_)
        return; // nothing to paint again
    if (!sameSkill)
        changed_ = shown_ && markChange;
    shown_ = true;
    skill_ = skillId;
    name_ = name;
    picture_ = picture;
    foreign_ = foreign;
    // Refreshes the accessible name with the new skill's name under the stored character number.
    nameFor(characterNumber_);
    update();
}

void TeamSkillCell::clearChangeMark() {
    if (!changed_)
        return;
    changed_ = false;
    update();
}

void TeamSkillCell::nameFor(int characterNumber) {
    characterNumber_ = characterNumber;
    // Skill 0, or a skill with no name, reads as "empty".
    const QString shown = skill_ > 0 && !name_.isEmpty() ? name_ : QStringLiteral("empty");
    setAccessibleName(
        QStringLiteral("Character %1, skill %2: %3").arg(characterNumber).arg(position_ + 1).arg(shown));
}

void TeamSkillCell::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect area = rect();
    // A skill whose picture is null falls back to the empty box.
    if (skill_ > 0 && !picture_.isNull()) {
        painter.drawPixmap(area, picture_);
    } else {
        painter.fillRect(area, palette().color(QPalette::Button));
        painter.setPen(QPen(palette().color(QPalette::Mid), 1, Qt::DashLine));
        painter.drawRect(area.adjusted(0, 0, -1, -1));
    }
    if (foreign_) {
        painter.setPen(QPen(QColor(255, 0, 0), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(area.adjusted(1, 1, -1, -1));
    }
    if (changed_) {
        // Four nested dotted frames: the cell has just taken another skill.
        painter.setBrush(Qt::NoBrush);
        // Insets 0 to 3 alternate white and black so that the mark shows on any picture.
        for (int inset = 0; inset < 4; ++inset) {
            painter.setPen(QPen(inset % 2 ? Qt::black : Qt::white, 1, Qt::DotLine));
            painter.drawRect(area.adjusted(inset, inset, -1 - inset, -1 - inset));
        }
    }
    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        // Inset 5 keeps the focus frame inside the change frames.
        option.rect = area.adjusted(5, 5, -5, -5);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}

void TeamSkillCell::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        pressAt_ = event->position().toPoint();
    QWidget::mousePressEvent(event);
}

// A drag needs the left button held, a skill, and a move of at least the start distance from
// pressAt_. Otherwise the move only reports hovering, and only when no button is held.
void TeamSkillCell::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton) || skill_ <= 0 ||
        (event->position().toPoint() - pressAt_).manhattanLength() < QApplication::startDragDistance()) {
        if (skill_ > 0 && event->buttons() == Qt::NoButton)
            Q_EMIT row_.cellHovered(position_, event->globalPosition().toPoint());
        return;
    }
    // Emitted before dragSkill, so the row's listeners hear of the drag before it proceeds.
    Q_EMIT row_.cellDragStarted(position_);
    dragSkill(this, skill_, name_, picture_);
}

void TeamSkillCell::enterEvent(QEnterEvent* event) {
    if (skill_ > 0)
        Q_EMIT row_.cellHovered(position_, event->globalPosition().toPoint());
    QWidget::enterEvent(event);
}

void TeamSkillCell::leaveEvent(QEvent* event) {
    // Sent even for an empty cell, which sent no hover.
    Q_EMIT row_.cellLeft(position_);
    QWidget::leaveEvent(event);
}

void TeamSkillCell::wheelEvent(QWheelEvent* event) {
    // Alt turns a vertical wheel into a horizontal one on some systems.
    const QPoint delta = event->angleDelta();
    // Partial deltas from fine-grained wheels add up. Two events of 60 give 60, then 120: one
    // step, rest 0. An event of −200 gives steps −1 (division truncates toward zero) and a rest of
    // −80.
    wheelRest_ += delta.y() != 0 ? delta.y() : delta.x();
    const int steps = wheelRest_ / NotchEighths;
    wheelRest_ -= steps * NotchEighths;
    if (steps != 0)
        Q_EMIT row_.cellStepped(position_, event->modifiers(), steps);
    event->accept();
}

void TeamSkillCell::dragEnterEvent(QDragEnterEvent* event) {
    acceptSkillDrag(event);
}

void TeamSkillCell::dragMoveEvent(QDragMoveEvent* event) {
    acceptSkillDrag(event);
}

void TeamSkillCell::dropEvent(QDropEvent* event) {
    const int skill = droppedSkill(event->mimeData());
    if (skill <= 0) {
        event->ignore();
        return;
    }
    // A source of another kind, or from another program, is null and makes a copy. Ctrl also
    // forces a copy. The cell keeps its skill; the editor decides through cellDropped.
    const auto* source = qobject_cast<const TeamSkillCell*>(event->source());
    const bool ctrl = event->modifiers().testFlag(Qt::ControlModifier);
    event->setDropAction(source && !ctrl ? Qt::MoveAction : Qt::CopyAction);
    event->accept();
    Q_EMIT row_.cellDropped(position_, skill, source, ctrl);
}

void TeamSkillCell::contextMenuEvent(QContextMenuEvent* event) {
    Q_EMIT row_.cellMenuRequested(position_, event->globalPos());
}

void TeamSkillCell::keyPressEvent(QKeyEvent* event) {
    // The keypad flag is dropped so that keypad + and − send the same modifiers as the main keys.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    switch (event->key()) {
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        Q_EMIT row_.cellClearRequested(position_);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Q_EMIT row_.cellFillRequested(position_);
        return;
    case Qt::Key_Plus:
    // Unshifted = counts as +, the key it usually shares.
    case Qt::Key_Equal:
        Q_EMIT row_.cellStepped(position_, modifiers, 1);
        return;
    case Qt::Key_Minus:
        Q_EMIT row_.cellStepped(position_, modifiers, -1);
        return;
    case Qt::Key_Left:
        // Left and Right stop at positions 0 and 7. Up and Down go to the editor, since other rows
        // are unknown to the cell.
        if (position_ > 0)
            row_.cell(position_ - 1)->setFocus(Qt::TabFocusReason);
        return;
    case Qt::Key_Right:
        if (position_ < 7)
            row_.cell(position_ + 1)->setFocus(Qt::TabFocusReason);
        return;
    case Qt::Key_Up:
    case Qt::Key_Down:
        Q_EMIT row_.cellFocusMoved(position_, event->key() == Qt::Key_Up ? -1 : 1);
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void TeamSkillCell::focusInEvent(QFocusEvent* event) {
    Q_EMIT row_.cellFocused(position_);
    // Repainting on focus in and out shows or removes the focus frame.
    update();
    QWidget::focusInEvent(event);
}

void TeamSkillCell::focusOutEvent(QFocusEvent* event) {
    update();
    QWidget::focusOutEvent(event);
}

} // namespace tessel
