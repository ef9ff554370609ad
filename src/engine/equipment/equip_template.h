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
int CodeSlotOfProgramSlot(int programSlot);
// Program slot 1 to 7 of code slot 0 to 6; 0 for any other number (code slot 7
// has no program slot).
int ProgramSlotOfCodeSlot(int codeSlot);
// "Weapon", "Offhand Item", "Headgear", "Chest Armor", "Hand Armor", "Leg Armor",
// "Footwear"; empty for another number.
QString ProgramSlotName(int programSlot);
// The item type codes the slot offers (the pickers' type filter).
QStringList ProgramSlotTypeCodes(int programSlot);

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
QString Name(int color);
} // namespace DyeColor

// One item of a decoded code.
struct TEquipItem {
    int CodeSlot = 0;
    int ItemID = 0;                 // 0 is the PreviousItem
    std::uint8_t ModifierCount = 0; // used entries of Modifiers (0 to 3)
    std::uint8_t Color = 0;
    std::array<int, 3> Modifiers{}; // upgrade ids in code order

    friend bool operator==(const TEquipItem&, const TEquipItem&) = default;
};

// A decoded equipment code: items in code order. A plain record.
struct TEquipTemplate {
    static constexpr int MaxItems = 7;
    static constexpr int MaxModifiers = 3;

    std::uint8_t TemplateType = 0; // 15 with a type field, 0 for an old code
    std::uint8_t HeaderBits = 0;   // 8 or 4
    std::uint8_t ItemBits = 0;     // width of each item id
    std::uint8_t ModifierBits = 0; // width of each modifier id
    std::uint8_t ItemCount = 0;    // used entries of Items (0 to 7)
    std::array<TEquipItem, MaxItems> Items{};

    friend bool operator==(const TEquipTemplate&, const TEquipTemplate&) = default;
};

// One program slot in editing form: the upgrades sorted into prefix, suffix and
// inscription. A slot without anything chosen holds 31337 in its five id fields.
struct EquipSlot {
    int ItemID = EmptySlotID;
    int Color = EmptySlotID;
    int PrefixID = EmptySlotID;      // PX (weapon prefix) or BG (insignia)
    int InscriptionID = EmptySlotID; // IT
    int SuffixID = EmptySlotID;      // SX (weapon suffix) or KE, HE, UE (rune)
    bool InUse = false;

    friend bool operator==(const EquipSlot&, const EquipSlot&) = default;
};

// Index 0 is never used; 1 to 7 are the program slots.
using EquipSlots = std::array<EquipSlot, 8>;

// The largest id a code can carry (15-bit fields).
inline constexpr int MaxCodeId = 32767;

// Reads a code (at most 100 characters; it ends at the first character outside
// the alphabet). False, with the template untouched, when the code is empty or
// starts with neither header ("15, 0" or the old "1"). Ids are not checked
// against the tables here; bits beyond the end of the code read as zero.
bool DecodeEquipTemplate(QStringView code, TEquipTemplate& result);

// Writes the template into the bits (1,338 zeroed elements) with the new header,
// or with the old one when oldFormat is set (the setting OldFormat); returns the
// number of bits written before the padding, which is zeroed up to the next
// multiple of 6. Counts and widths are limited to what their fields hold (7
// items, 3 modifiers, widths of 15 bits).
int EncodeEquipTemplate(const TEquipTemplate& equipment, TemplateBits& bits, bool oldFormat);

// Zero a bit array, encode, BitsToCode: the code of a template.
QString EquipTemplateCode(const TEquipTemplate& equipment, bool oldFormat);

// Number of bits the template's header and items take (what the encoder writes
// before the padding, with the header the template was decoded with).
int EquipTemplateBitLength(const TEquipTemplate& equipment);

// Editing form: each program slot takes the last item of its code slot, its
// upgrades sorted by type (an upgrade the table does not know is dropped); code
// slot 7 is dropped.
EquipSlots TemplateToSlots(const ItemDatabase& database, const TEquipTemplate& equipment);

// Code form of the slots in use, in code slot order, with fitted widths and the
// dye rules (11 for undyeable headgear, colours outside 2 to 8 become 9). Ids
// that no code can carry (negative or above 32,767) are left out.
TEquipTemplate SlotsToTemplate(const ItemDatabase& database, const EquipSlots& slots);

// The last item in the code slot, if any.
std::optional<TEquipItem> FindTemplateItem(const TEquipTemplate& equipment, int codeSlot);
bool HasTemplateItem(const TEquipTemplate& equipment, int codeSlot);

// Whether the two templates hold the same items in code slots 0 and 1, or in
// all seven slots, compared in editing form.
bool SameEquipTemplate(const ItemDatabase& database, const TEquipTemplate& a, const TEquipTemplate& b,
                       bool allSlots);

// The main template with its weapon and off-hand slots taken from the weapon set.
TEquipTemplate MergeWeaponSet(const ItemDatabase& database, const TEquipTemplate& main,
                              const TEquipTemplate& weaponSet);

// The template item of a program slot in use, built from the slot (modifiers in
// the order prefix, suffix, inscription); nothing for an unused or empty slot.
std::optional<TEquipItem> SlotTemplateItem(const EquipSlots& slots, int programSlot);

} // namespace tessel
