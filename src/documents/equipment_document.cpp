/*
 * Keeps the equipment as an EquipSlots array indexed by program slot. Each edit checks its slot
 * and values, builds the whole next array from a copy, and pushes an Edit only when that array
 * differs. QUndoStack::push runs the Edit's redo at once. Redo and undo both go through putSlots,
 * which stores the array and emits slotChanged for each slot that differs, or slotsReplaced for a
 * replacement.
 */
#include "documents/equipment_document.h"

#include "documents/change_value.h"

#include <QUndoStack>
#include <utility>

namespace tessel {

namespace {

// Only 1 to Count are accepted; index 0 of the array is neither checked nor set by these methods.
bool isProgramSlot(int programSlot) {
    return programSlot >= 1 && programSlot <= ProgramSlot::Count;
}

bool isCodeValue(int value) {
    return value >= 0 && value <= MaxCodeId;
}

// All five code fields must be in range; inUse is a bool and needs no check.
bool holdsCodeValues(const EquipSlot& slot) {
    for (const int value : {slot.itemId, slot.color, slot.prefixId, slot.inscriptionId, slot.suffixId})
        if (!isCodeValue(value))
            return false;
    return true;
}

std::size_t at(int programSlot) {
    return static_cast<std::size_t>(programSlot);
}

} // namespace

// Every edit of the equipment: all seven slots before and after, so an edit of
// several slots is one command and undo gives back exactly what was there.
class EquipmentDocument::Edit : public ChangeValue<EquipSlots> {
public:
    // next is what the first redo puts in place. replaced picks the signal putSlots sends, the
    // same on redo and undo.
    Edit(EquipmentDocument* document, const QString& text, const EquipSlots& next, bool replaced)
        : ChangeValue(text, next), document_(document), replaced_(replaced) {}

protected:
    EquipSlots currentValue() const override { return document_->slots_; }
    void setValue(const EquipSlots& value) override { document_->putSlots(value, replaced_); }

private:
    EquipmentDocument* document_;
    bool replaced_;
};

EquipmentDocument::EquipmentDocument(const EquipSlots& equipSlots, QObject* parent)
    : Document(parent), slots_(equipSlots) {}

EquipmentDocument::~EquipmentDocument() = default;

bool EquipmentDocument::setSlot(int programSlot, const EquipSlot& slot) {
    if (!isProgramSlot(programSlot) || !holdsCodeValues(slot))
        return false;
    // Working on a copy leaves slots_ untouched when the edit is refused or changes nothing.
    EquipSlots next = slots_;
    next[at(programSlot)] = slot;
    return pushEdit(QStringLiteral("Change Slot"), next);
}

bool EquipmentDocument::setItem(int programSlot, int itemId) {
    if (!isProgramSlot(programSlot) || !isCodeValue(itemId))
        return false;
    EquipSlots next = slots_;
    next[at(programSlot)].itemId = itemId;
    return pushEdit(QStringLiteral("Set Item"), next);
}

bool EquipmentDocument::setUpgrade(int programSlot, UpgradeField field, int upgradeId) {
    if (!isProgramSlot(programSlot) || !isCodeValue(upgradeId))
        return false;
    EquipSlots next = slots_;
    EquipSlot& slot = next[at(programSlot)];
    // A value outside the three cases changes no field, so pushEdit sees no difference and pushes
    // nothing.
    switch (field) {
    case UpgradeField::Prefix:
        slot.prefixId = upgradeId;
        break;
    case UpgradeField::Suffix:
        slot.suffixId = upgradeId;
        break;
    case UpgradeField::Inscription:
        slot.inscriptionId = upgradeId;
        break;
    }
    return pushEdit(QStringLiteral("Set Upgrade"), next);
}

bool EquipmentDocument::setDye(int programSlot, int color) {
    return dyeSlots({programSlot}, color);
}

// One bad slot returns before anything is pushed. An empty list changes nothing and returns true,
// and a slot listed twice is simply dyed twice.
bool EquipmentDocument::dyeSlots(const QList<int>& programSlots, int color) {
    if (!isCodeValue(color))
        return false;
    EquipSlots next = slots_;
    for (const int programSlot : programSlots) {
        if (!isProgramSlot(programSlot))
            return false;
        next[at(programSlot)].color = color;
    }
    return pushEdit(QStringLiteral("Dye"), next);
}

bool EquipmentDocument::setInUse(int programSlot, bool inUse) {
    if (!isProgramSlot(programSlot))
        return false;
    EquipSlots next = slots_;
    next[at(programSlot)].inUse = inUse;
    return pushEdit(inUse ? QStringLiteral("Use Slot") : QStringLiteral("Leave Slot Unused"), next);
}

bool EquipmentDocument::replaceSlots(const EquipSlots& equipSlots) {
    for (int programSlot = 1; programSlot <= ProgramSlot::Count; ++programSlot)
        if (!holdsCodeValues(equipSlots[at(programSlot)]))
            return false;
    // A paste of the same equipment pushes nothing but counts as done.
    if (equipSlots == slots_)
        return true;
    undoStack()->push(new Edit(this, QStringLiteral("Replace Equipment"), equipSlots, true));
    return true;
}

bool EquipmentDocument::pushEdit(const QString& text, const EquipSlots& next) {
    // push calls the Edit's redo, which is what puts next into slots_.
    if (next != slots_)
        undoStack()->push(new Edit(this, text, next, false));
    return true;
}

void EquipmentDocument::putSlots(const EquipSlots& next, bool replaced) {
    // The previous array is kept only for the per-slot comparison below.
    const EquipSlots previous = std::exchange(slots_, next);
    if (replaced) {
        Q_EMIT slotsReplaced();
        return;
    }
    // Signals come after slots_ already holds next, so listeners read the new values. For example,
    // dyeing slots 1 and 2 emits slotChanged(1) and slotChanged(2), and undoing it emits the same
    // two.
    for (int programSlot = 1; programSlot <= ProgramSlot::Count; ++programSlot)
        if (previous[at(programSlot)] != next[at(programSlot)])
            Q_EMIT slotChanged(programSlot);
}

} // namespace tessel
