#pragma once

// The equipment template code: the game's own code for a weapon, an
// off-hand item and five armour pieces with dye colours and upgrades. A code
// made here loads in the game and the other way round.

#include "engine/base/game_ids.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <array>
#include <cstdint>
#include <optional>

namespace tessel {

class TemplateBits;
struct ItemDatabase;

// The seven slots. The program numbers them 1 to 7 in the editor's order, the
// code 0 to 6 in its own order.
namespace ProgramSlot {
inline constexpr int Count = 7;
inline constexpr int Weapon = 1;
inline constexpr int Offhand = 2;
inline constexpr int Headgear = 3;
inline constexpr int Chest = 4;
inline constexpr int Hands = 5;
inline constexpr int Legs = 6;
inline constexpr int Feet = 7;
inline constexpr int FirstArmor = Headgear;
} // namespace ProgramSlot

// Code slot 0 to 6 of program slot 1 to 7; −1 for any other number.
int codeSlotOfProgramSlot(int programSlot);
// Program slot 1 to 7 of code slot 0 to 6; 0 for any other number (code slot 7
// has no program slot).
int programSlotOfCodeSlot(int codeSlot);
// "Weapon", "Offhand Item", "Headgear", "Chest Armor", "Hand Armor", "Leg Armor",
// "Footwear"; empty for another number.
QString programSlotName(int programSlot);
// The item type codes the slot offers (the pickers' type filter).
QStringList programSlotTypeCodes(int programSlot);

// Dye colours.
namespace DyeColor {
inline constexpr int Blue = 2;
inline constexpr int Green = 3;
inline constexpr int Purple = 4;
inline constexpr int Red = 5;
inline constexpr int Yellow = 6;
inline constexpr int Brown = 7;
inline constexpr int Orange = 8;
inline constexpr int Gray = 9;       // the program's default
inline constexpr int Undyeable = 11; // written for headgear that cannot be dyed
// "blue" ... "gray", "undyeable", "undyed" (0), else the number in decimal.
QString name(int color);
} // namespace DyeColor

// One item of a decoded code.
struct EquipmentItem {
    int codeSlot = 0;
    int itemId = 0;                 // 0 is the previousItem
    std::uint8_t modifierCount = 0; // used entries of Modifiers (0 to 3)
    std::uint8_t color = 0;
    std::array<int, 3> modifiers{}; // upgrade ids in code order

    friend bool operator==(const EquipmentItem&, const EquipmentItem&) = default;
};

// A decoded equipment code: items in code order. A plain record.
struct EquipmentTemplate {
    static constexpr int MaxItems = 7;
    static constexpr int MaxModifiers = 3;

    std::uint8_t templateType = 0; // 15 with a type field, 0 for an old code
    std::uint8_t headerBits = 0;   // 8 or 4
    std::uint8_t itemBits = 0;     // width of each item id
    std::uint8_t modifierBits = 0; // width of each modifier id
    std::uint8_t itemCount = 0;    // used entries of Items (0 to 7)
    std::array<EquipmentItem, MaxItems> items{};

    friend bool operator==(const EquipmentTemplate&, const EquipmentTemplate&) = default;
};

// One program slot in editing form: the upgrades sorted into prefix, suffix and
// inscription. A slot without anything chosen holds 31337 in its five id fields.
struct EquipSlot {
    int itemId = EmptySlotId;
    int color = EmptySlotId;
    int prefixId = EmptySlotId;      // PX (weapon prefix) or BG (insignia)
    int inscriptionId = EmptySlotId; // IT
    int suffixId = EmptySlotId;      // SX (weapon suffix) or KE, HE, UE (rune)
    bool inUse = false;

    friend bool operator==(const EquipSlot&, const EquipSlot&) = default;
};

// Index 0 is never used; 1 to 7 are the program slots.
using EquipSlots = std::array<EquipSlot, 8>;

// The largest id a code can carry (15-bit fields).
inline constexpr int MaxCodeId = 32767;

// Reads a code (at most 100 characters; it ends at the first character outside
// the alphabet). False, with the template untouched, when the code is empty,
// starts with neither header ("15, 0" or the old "1"), ends inside a field or
// holds a bit other than zero after its last field. Ids are not checked
// against the tables here.
bool decodeEquipTemplate(QStringView code, EquipmentTemplate& result);

// Writes the template into the bits (1,338 zeroed elements) with the new header,
// or with the old one when oldFormat is set (the setting oldFormat); returns the
// number of bits written before the padding, which is zeroed up to the next
// multiple of 6. Counts and widths are limited to what their fields hold (7
// items, 3 modifiers, widths of 15 bits).
int encodeEquipTemplate(const EquipmentTemplate& equipment, TemplateBits& bits, bool oldFormat);

// Zero a bit array, encode, bitsToCode: the code of a template.
QString equipTemplateCode(const EquipmentTemplate& equipment, bool oldFormat);

// Number of bits the template's header and items take (what the encoder writes
// before the padding, with the header the template was decoded with).
int equipTemplateBitLength(const EquipmentTemplate& equipment);

// Editing form: each program slot takes the last item of its code slot, its
// upgrades sorted by type (an upgrade the table does not know is dropped); code
// slot 7 is dropped.
EquipSlots templateToSlots(const ItemDatabase& database, const EquipmentTemplate& equipment);

// Code form of the slots in use, in code slot order, with fitted widths and the
// dye rules (11 for undyeable headgear, colours outside 2 to 8 become 9). Ids
// that no code can carry (negative or above 32,767) are left out.
EquipmentTemplate slotsToTemplate(const ItemDatabase& database, const EquipSlots& slots);

// The last item in the code slot, if any.
std::optional<EquipmentItem> findTemplateItem(const EquipmentTemplate& equipment, int codeSlot);
bool hasTemplateItem(const EquipmentTemplate& equipment, int codeSlot);

// Whether the two templates hold the same items in code slots 0 and 1, or in
// all seven slots, compared in editing form.
bool sameEquipTemplate(const ItemDatabase& database, const EquipmentTemplate& a, const EquipmentTemplate& b,
                       bool allSlots);

// The main template with its weapon and off-hand slots taken from the weapon set.
EquipmentTemplate mergeWeaponSet(const ItemDatabase& database, const EquipmentTemplate& main,
                                 const EquipmentTemplate& weaponSet);

// The template item of a program slot in use, built from the slot (modifiers in
// the order prefix, suffix, inscription); nothing for an unused or empty slot.
std::optional<EquipmentItem> slotTemplateItem(const EquipSlots& slots, int programSlot);

} // namespace tessel
