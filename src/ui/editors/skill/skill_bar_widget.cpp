/*
 * Turns the mouse, drag, drop, focus and context-menu events of eight fixed-size slots into
 * signals of the SkillBarWidget that created them; each slot keeps a reference to that bar. The
 * bar itself handles the arrow, Delete and Enter keys. Both classes share the bar's current_: a
 * slot sets it when it gains focus, and the bar moves it with setCurrentSlot. A drop reports which
 * slot of the same bar it came from, so the receiver can tell a swap from a new skill.
 */
#include "ui/editors/skill/skill_bar_widget.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

namespace tessel {

SkillSlotWidget::SkillSlotWidget(SkillBarWidget& bar, int slot, QWidget* parent)
    : QWidget(parent), bar_(bar), slot_(slot) {
    // Object and accessible names count slots from 1, while slot_ counts from 0.
    setObjectName(QStringLiteral("Skillicon%1").arg(slot + 1));
    setFixedSize(64, 64);
    setAcceptDrops(true);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("Skill %1: empty").arg(slot + 1));
}

void SkillSlotWidget::setSkill(int skillId, const QString& name, const QImage& picture) {
    skill_ = skillId;
    picture_ = picture;
    // An id of 0 or less, or an empty name, reads as "empty". The tooltip is cleared only when
    // there is no skill; it is also the name that a drag carries.
    const QString shown = skillId > 0 && !name.isEmpty() ? name : QStringLiteral("empty");
    setAccessibleName(QStringLiteral("Skill %1: %2").arg(slot_ + 1).arg(shown));
    setToolTip(skillId > 0 ? name : QString());
    update();
}

void SkillSlotWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // An empty slot, or a skill without a picture, shows a dashed outline instead.
    if (skill_ > 0 && !picture_.isNull()) {
        painter.drawImage(rect(), picture_);
    } else {
        painter.setPen(QPen(palette().color(QPalette::Mid), 1, Qt::DashLine));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = rect().adjusted(2, 2, -2, -2);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}

void SkillSlotWidget::mousePressEvent(QMouseEvent* event) {
    // Only a left press records the start point; mouseMoveEvent measures the drag distance from
    // it.
    if (event->button() == Qt::LeftButton)
        pressAt_ = event->position().toPoint();
    // A press with any button makes this slot current and gives it the keyboard focus.
    bar_.setCurrentSlot(slot_);
    QWidget::mousePressEvent(event);
}

void SkillSlotWidget::mouseMoveEvent(QMouseEvent* event) {
    // A drag starts only with the left button held, a skill in the slot and a move of at least the
    // platform's drag distance, measured as a Manhattan length from the press. Any other move
    // counts as hovering and reports the position for the popup.
    if (!(event->buttons() & Qt::LeftButton) || skill_ <= 0 ||
        (event->position().toPoint() - pressAt_).manhattanLength() < QApplication::startDragDistance()) {
        Q_EMIT bar_.slotHovered(slot_, event->globalPosition().toPoint());
        return;
    }
    // dragStarted is sent before the drag begins, so listeners can hide the popup first.
    Q_EMIT bar_.dragStarted(slot_);
    dragSkill(this, skill_, toolTip(), QPixmap::fromImage(picture_));
}

void SkillSlotWidget::enterEvent(QEnterEvent* event) {
    if (skill_ > 0)
        Q_EMIT bar_.slotHovered(slot_, event->globalPosition().toPoint());
    QWidget::enterEvent(event);
}

void SkillSlotWidget::leaveEvent(QEvent* event) {
    // slotLeft is sent for empty slots too, since enterEvent may have shown nothing.
    Q_EMIT bar_.slotLeft(slot_);
    QWidget::leaveEvent(event);
}

void SkillSlotWidget::dragEnterEvent(QDragEnterEvent* event) {
    acceptSkillDrag(event);
}

void SkillSlotWidget::dragMoveEvent(QDragMoveEvent* event) {
    acceptSkillDrag(event);
}

void SkillSlotWidget::dropEvent(QDropEvent* event) {
    const int skill = droppedSkill(event->mimeData());
    if (skill <= 0) {
        event->ignore();
        return;
    }
    // A slot of this bar as the source: the two slots swap.
    const auto* source = qobject_cast<const SkillSlotWidget*>(event->source());
    // Only a slot of this same bar counts as a source. A slot of another bar, the list or another
    // window gives −1 and a copy.
    const int sourceSlot = source && &source->bar_ == &bar_ ? source->slot_ : -1;
    event->setDropAction(sourceSlot >= 0 ? Qt::MoveAction : Qt::CopyAction);
    event->accept();
    bar_.setCurrentSlot(slot_);
    Q_EMIT bar_.skillDropped(slot_, skill, sourceSlot);
}

void SkillSlotWidget::contextMenuEvent(QContextMenuEvent* event) {
    Q_EMIT bar_.menuRequested(slot_, event->globalPos());
}

void SkillSlotWidget::focusInEvent(QFocusEvent* event) {
    // Writes current_ directly, because setCurrentSlot would call setFocus again.
    bar_.current_ = slot_;
    update();
    QWidget::focusInEvent(event);
}

void SkillSlotWidget::focusOutEvent(QFocusEvent* event) {
    // Repaints so the focus frame drawn in paintEvent goes away.
    update();
    QWidget::focusOutEvent(event);
}

SkillBarWidget::SkillBarWidget(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("SkillBar"));
    setAccessibleName(QStringLiteral("Skill bar"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    // Slots 0 to 7; setCurrentSlot and the arrow keys use the same bounds.
    for (int slot = 0; slot < 8; ++slot) {
        slots_[static_cast<std::size_t>(slot)] = new SkillSlotWidget(*this, slot, this);
        layout->addWidget(slots_[static_cast<std::size_t>(slot)]);
    }
    // The stretch keeps the fixed-size slots packed at the left.
    layout->addStretch();
}

void SkillBarWidget::setCurrentSlot(int slot) {
    // Slots outside 0 to 7 are ignored, so current_ always stays in range.
    if (slot < 0 || slot > 7)
        return;
    current_ = slot;
    slotWidget(slot)->setFocus(Qt::OtherFocusReason);
}

void SkillBarWidget::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Left:
        // The ends clamp: Left on slot 0 stays on slot 0 and Right on slot 7 stays on slot 7.
        setCurrentSlot(std::max(0, current_ - 1));
        return;
    case Qt::Key_Right:
        setCurrentSlot(std::min(7, current_ + 1));
        return;
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        Q_EMIT clearRequested(current_);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Q_EMIT fillRequested(current_);
        return;
    default:
        // Other keys go to QWidget so they can reach the parent.
        QWidget::keyPressEvent(event);
    }
}

} // namespace tessel
