#pragma once

// The equipment editor's rules: what the item and upgrade pickers list and
// say, how a choice changes the slots (and the slots it carries over to), the
// re-check of a weapon's upgrades after its item changed, the armour a
// profession change takes away, and the figures of the status strip. Every id
// goes through the tables' find, so ids up to 32,767 from a code are safe.

#include "engine/equipment/equipment_template.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace tessel {

class AttributeTable;
struct ItemDatabase;

enum class PickerMode { Items, Upgrades };

enum class UpgradeLine {
    Prefix,     // weapon prefix or insignia
    Suffix,     // weapon suffix or rune
    Inscription // weapons and off-hand items only
};

// What a picker lists and says.
struct PickerRequest {
    PickerMode mode = PickerMode::Items;
    int programSlot = 0;
    UpgradeLine line = UpgradeLine::Prefix; // upgrade pickers only
    int profession = 0;                     // the editor's profession chooser
    QString formCaption;
    QString groupCaption;
    QString firstOption;
    QString secondOption;
    bool secondEnabled = true;
    QStringList typeFilter; // item typeCode or upgrade upgradeType; empty admits all
    QStringList listFilter; // item professionCode or upgrade appliesTo; empty admits all
    int currentId = EmptySlotId;
};

// The item picker of program slot 1 to 7; nullopt for another slot.
std::optional<PickerRequest> itemPickerRequest(const ItemDatabase& database, const EquipSlots& slots,
                                               int programSlot, int profession);

// The upgrade picker of a slot's line; nullopt when it does not run: a slot
// outside 1 to 7 or without an item, a prefix for the off-hand or for a
// weapon whose category is 2, an inscription for armour.
std::optional<PickerRequest> upgradePickerRequest(const ItemDatabase& database, const EquipSlots& slots,
                                                  int programSlot, UpgradeLine line, int profession);

struct PickerEntry {
    int id = EmptySlotId;
    QString name;
    QString text; // stats lines under the name, separated by CR LF

    friend bool operator==(const PickerEntry&, const PickerEntry&) = default;
};

// The rows of ids 1 to 512 the request's filters admit, sorted by name in
// character-code order (ties in id order).
std::vector<PickerEntry> pickerEntries(const ItemDatabase& database, const PickerRequest& request);

// The slots after an item choice: 31337 (nothing chosen) returns them
// unchanged, 0 is "Any Item". The second option carries the choice over to
// the matching off-hand item or weapon, or to the other armour pieces of the
// same art.
EquipSlots applyItemChoice(const ItemDatabase& database, EquipSlots slots, int programSlot, int itemId,
                           bool secondOption);

// The slots after an upgrade choice: 31337 returns them unchanged, 0 ("No
// Upgrade") clears the field. The second option gives an insignia or rune to
// all armour pieces, and a weapon suffix or inscription with the same stats to
// the other of weapon and off-hand item.
EquipSlots applyUpgradeChoice(const ItemDatabase& database, EquipSlots slots, int programSlot,
                              UpgradeLine line, int upgradeId, bool secondOption);

// After the item of slot 1 or 2 changed (to an item other than 0): a prefix or
// suffix made for another item type becomes the one of the same type and
// stats for this item, or goes; an inscription the item's kind does not take
// goes. Other slots, and items the table does not know, are left alone.
void checkSlotUpgrades(const ItemDatabase& database, EquipSlots& slots, int programSlot);

// Armour slots 3 to 7 lose items and insignia or runes bound to another
// profession (the items become 0); profession 0 keeps only what is bound to
// none. Unknown ids count as foreign.
EquipSlots stripForeignArmor(const ItemDatabase& database, EquipSlots slots, int profession);

struct StatusStrip {
    int health = 0;
    int energy = 0;
    int healthRegeneration = 0;
    int energyRegeneration = 0;
    QString attributeBonuses; // "None" or "Fire Magic: 1  ·  Energy Storage: 1"
};

// Health, energy and regeneration of the slots in use, and the attribute
// bonuses of the armour, for the profession.
StatusStrip statusStrip(const ItemDatabase& database, const AttributeTable& attributes,
                        const EquipSlots& slots, int profession);

} // namespace tessel
