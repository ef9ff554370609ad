#pragma once

#include "documents/document.h"
#include "engine/equipment/equipment_template.h"

#include <QList>

namespace tessel {

// The three upgrades a slot holds.
enum class UpgradeField {
    Prefix,      // weapon prefix or insignia
    Suffix,      // weapon suffix or rune
    Inscription, // inscription
};

// An open equipment template, held in editing form: the program slots 1 to 7
// (EquipSlots), which is what the editor shows and changes. The code form is
// made when the template is saved or copied (slotsToTemplate, which fits the
// widths and applies the dye rules), so the document keeps nothing of the code
// it was read from: a second copy of the items would only have to be kept in
// step with the slots.
//
// Every method pushes one undoable command and returns true, or returns false
// with nothing pushed when the edit is refused: a slot outside 1 to 7, or an id
// or colour outside 0 to 32,767 (what a code can carry; 31,337 is "nothing
// chosen"). An edit that changes nothing returns true and pushes nothing.
// Which items and upgrades fit a slot or a profession is the engine's question.
class EquipmentDocument : public Document {
    Q_OBJECT

public:
    explicit EquipmentDocument(const EquipSlots& equipSlots = {}, QObject* parent = nullptr);
    ~EquipmentDocument() override;

    const EquipSlots& equipSlots() const { return slots_; }
    // Program slot 1 to 7.
    const EquipSlot& equipSlot(int programSlot) const {
        return slots_[static_cast<std::size_t>(programSlot)];
    }

    // The whole slot at once: for an edit the engine's rules turn into several
    // field changes (an item with the upgrades that still fit it).
    bool setSlot(int programSlot, const EquipSlot& slot);
    // The item alone; whether the slot is in use is setInUse's.
    bool setItem(int programSlot, int itemId);
    bool setUpgrade(int programSlot, UpgradeField field, int upgradeId);
    bool setDye(int programSlot, int color);
    // Dyes the given slots as one undo step (the colour menu's scopes: this
    // slot, the weapons, the armour, everything). Refused as a whole when one
    // of them is not a slot.
    bool dyeSlots(const QList<int>& programSlots, int color);
    bool setInUse(int programSlot, bool inUse);
    // Paste, or a template loaded into the open document.
    bool replaceSlots(const EquipSlots& equipSlots);

Q_SIGNALS:
    void slotChanged(int programSlot);
    // Anything may have changed (replaceSlots, done or undone).
    void slotsReplaced();

private:
    class Edit;

    bool pushEdit(const QString& text, const EquipSlots& next);
    void putSlots(const EquipSlots& next, bool replaced);

    EquipSlots slots_;
};

} // namespace tessel
