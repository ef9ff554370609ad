#pragma once

#include "ui/widgets/skill_drag.h"

#include <QWidget>
#include <array>
#include <functional>

namespace tessel {

class SkillBarWidget;

// One slot of the bar: the skill's 64 × 64 picture, a drop target and a drag
// source. Its accessible name says what it holds ("Skill 3: Healing Breeze",
// "Skill 3: empty").
class SkillSlotWidget : public QWidget {
    Q_OBJECT

public:
    SkillSlotWidget(SkillBarWidget& bar, int slot, QWidget* parent = nullptr);

    int slot() const { return slot_; }
    int skill() const { return skill_; }
    void setSkill(int skillId, const QString& name, const QImage& picture);

    QSize sizeHint() const override { return {64, 64}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    SkillBarWidget& bar_;
    int slot_;
    int skill_ = 0;
    QImage picture_;
    QPoint pressAt_;
};

// The eight slots of a skill bar. Drops, drags and keys come out as signals;
// the editor turns them into edits of its document.
class SkillBarWidget : public QWidget {
    Q_OBJECT

public:
    explicit SkillBarWidget(QWidget* parent = nullptr);

    SkillSlotWidget* slotWidget(int slot) const { return slots_[static_cast<std::size_t>(slot)]; }
    // The slot with the keyboard focus (or last had it), 0 to 7.
    int currentSlot() const { return current_; }
    void setCurrentSlot(int slot);

Q_SIGNALS:
    // A skill was dropped on a slot; sourceSlot is the slot of this bar it was
    // dragged from, or −1 (the list, another window).
    void skillDropped(int slot, int skillId, int sourceSlot);
    // A drag from a slot started (the popup hides).
    void dragStarted(int slot);
    // The keys of the bar: Delete empties the current slot, Enter asks for the
    // list's selected skill in it.
    void clearRequested(int slot);
    void fillRequested(int slot);
    void slotHovered(int slot, const QPoint& globalPos);
    void slotLeft(int slot);
    void menuRequested(int slot, const QPoint& globalPos);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    friend class SkillSlotWidget;
    std::array<SkillSlotWidget*, 8> slots_{};
    int current_ = 0;
};

} // namespace tessel
