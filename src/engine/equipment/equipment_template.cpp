/*
 * Converts between the game's bit-packed equipment code and the editor's seven program slots.
 * decodeEquipTemplate and encodeEquipTemplate read and write the same field order: a header, two
 * 4-bit id widths, a 3-bit item count, then for each item its slot, id, modifier count, colour and
 * modifiers. equipTemplateBitLength repeats that order, so a change to the layout must be made in
 * all three. templateToSlots and slotsToTemplate move between code slot order and program slot
 * order through the two mapping arrays, and use the item database to sort modifiers into prefix,
 * suffix and inscription. Comparing and merging templates both go through the editing form.
 */
#include "engine/equipment/equipment_template.h"

#include "engine/base/template_bits.h"
#include "engine/equipment/item_database.h"

#include <algorithm>
#include <bit>

namespace tessel {

namespace {

// Code slot of program slots 1 to 7 (index 0 unused).
constexpr std::array<int, 8> CodeSlots = {-1, 0, 1, 4, 2, 6, 3, 5};
// Program slot of code slots 0 to 6.
constexpr std::array<int, 7> ProgramSlots = {1, 2, 4, 6, 3, 7, 5};

// A new code opens with the 4-bit type 15 and a 4-bit version 0, which is 8 header bits. An old
// code opens with the 4-bit value 1 alone, which is 4 header bits.
constexpr int NewTemplateType = 15;
constexpr int NewVersion = 0;
constexpr int OldHeader = 1;
constexpr int NewHeaderBits = 8;
constexpr int OldHeaderBits = 4;
// A width is stored in 4 bits, so no id field can be wider than 15 bits.
constexpr int MaxWidth = 15;

constexpr int SlotBits = 3;
constexpr int ModifierCountBits = 2;
constexpr int ColorBits = 4;
constexpr int WidthBits = 4;
constexpr int ItemCountBits = 3;

// The clamp keeps a hand-built itemCount above 7 from indexing past items.
int itemCountOf(const EquipmentTemplate& equipment) {
    return std::min<int>(equipment.itemCount, EquipmentTemplate::MaxItems);
}

// A decoded count is at most 3 because it comes from 2 bits, but the clamp also covers records
// built by hand.
int modifierCountOf(const EquipmentItem& item) {
    return std::min<int>(item.modifierCount, EquipmentTemplate::MaxModifiers);
}

// This is the range a 15-bit field can hold.
bool isCodeId(int id) {
    return id >= 0 && id <= MaxCodeId;
}

// Number of binary digits; 1 for 0 and 1.
std::uint8_t widthOf(int largest) {
    return static_cast<std::uint8_t>(
        std::max(1, static_cast<int>(std::bit_width(static_cast<unsigned>(largest)))));
}

} // namespace

// For example, program slot 3 (Headgear) gives CodeSlots[3] = 4, and 0 or 8 give −1.
int codeSlotOfProgramSlot(int programSlot) {
    return programSlot >= 1 && programSlot <= ProgramSlot::Count
               ? CodeSlots[static_cast<std::size_t>(programSlot)]
               : -1;
}

// This is the inverse of CodeSlots: code slot 2 gives ProgramSlots[2] = 4 (Chest), and codeSlot 7
// gives 0.
int programSlotOfCodeSlot(int codeSlot) {
    return codeSlot >= 0 && codeSlot < ProgramSlot::Count ? ProgramSlots[static_cast<std::size_t>(codeSlot)]
                                                          : 0;
}

QString programSlotName(int programSlot) {
    switch (programSlot) {
    case 1:
        return QStringLiteral("Weapon");
    case 2:
        return QStringLiteral("Offhand Item");
    case 3:
        return QStringLiteral("Headgear");
    case 4:
        return QStringLiteral("Chest Armor");
    case 5:
        return QStringLiteral("Hand Armor");
    case 6:
        return QStringLiteral("Leg Armor");
    case 7:
        return QStringLiteral("Footwear");
    default:
        return {};
    }
}

// Slot 1 admits nine type codes, slot 2 admits two, and each armour slot admits one.
QStringList programSlotTypeCodes(int programSlot) {
    switch (programSlot) {
    case 1:
        return {u"AT"_qs, u"ST"_qs, u"HR"_qs, u"SE"_qs, u"SR"_qs, u"ZB"_qs, u"SB"_qs, u"BN"_qs, u"DE"_qs};
    case 2:
        return {u"SD"_qs, u"FS"_qs};
    case 3:
        return {u"KF"_qs};
    case 4:
        return {u"BT"_qs};
    case 5:
        return {u"HE"_qs};
    case 6:
        return {u"BE"_qs};
    case 7:
        return {u"FE"_qs};
    default:
        return {};
    }
}

// Values 1 and 10 have no case, so they come back as "1" and "10".
QString DyeColor::name(int color) {
    switch (color) {
    case 0:
        return QStringLiteral("undyed");
    case Blue:
        return QStringLiteral("blue");
    case Green:
        return QStringLiteral("green");
    case Purple:
        return QStringLiteral("purple");
    case Red:
        return QStringLiteral("red");
    case Yellow:
        return QStringLiteral("yellow");
    case Brown:
        return QStringLiteral("brown");
    case Orange:
        return QStringLiteral("orange");
    case Gray:
        return QStringLiteral("gray");
    case Undyeable:
        return QStringLiteral("undyeable");
    default:
        return QString::number(color);
    }
}

// Decodes into a local template and copies it out only at the end.
bool decodeEquipTemplate(QStringView code, EquipmentTemplate& result) {
    TemplateBits bits;
    if (!codeToBits(code, bits))
        return false;

    EquipmentTemplate decoded;
    const auto first = readBits(bits, 0, 4);
    // The first test needs both 15 and version 0. The value 1 selects the old header, and the two
    // tests cannot both match.
    if (first == NewTemplateType && readBits(bits, 4, 4) == NewVersion) {
        decoded.headerBits = NewHeaderBits;
        decoded.templateType = NewTemplateType;
    }
    if (first == OldHeader) {
        decoded.headerBits = OldHeaderBits;
        decoded.templateType = 0;
    }
    // headerBits is still 0 when no header matched, for example a type of 15 followed by version
    // 3.
    if (decoded.headerBits == 0)
        return false;

    int position = decoded.headerBits;
    // Each read advances position, so fields are taken one after another in exactly the order the
    // encoder writes them.
    const auto read = [&](int count) {
        const auto value = readBits(bits, position, count);
        position += count;
        return value;
    };
    decoded.itemBits = static_cast<std::uint8_t>(read(WidthBits));
    decoded.modifierBits = static_cast<std::uint8_t>(read(WidthBits));
    decoded.itemCount = static_cast<std::uint8_t>(read(ItemCountBits));
    // itemCount comes from 3 bits and modifierCount from 2, so both array indexes stay within 7
    // and 3.
    for (int i = 0; i < decoded.itemCount; ++i) {
        EquipmentItem& item = decoded.items[static_cast<std::size_t>(i)];
        item.codeSlot = static_cast<int>(read(SlotBits));
        item.itemId = static_cast<int>(read(decoded.itemBits));
        item.modifierCount = static_cast<std::uint8_t>(read(ModifierCountBits));
        item.color = static_cast<std::uint8_t>(read(ColorBits));
        for (int m = 0; m < item.modifierCount; ++m)
            item.modifiers[static_cast<std::size_t>(m)] = static_cast<int>(read(decoded.modifierBits));
    }
    // The code holds every field it announces, and after the last one only
    // zero bits (some codes carry whole "A" characters of padding).
    if (codeEndAt(bits, position) != CodeEnd::Whole)
        return false;
    // The assignment happens only after every check has passed, so any failure leaves the caller's
    // template unchanged.
    result = decoded;
    return true;
}

// Writes the fields in decode order, with the header chosen by oldFormat rather than by the
// template's headerBits.
int encodeEquipTemplate(const EquipmentTemplate& equipment, TemplateBits& bits, bool oldFormat) {
    int position = 0;
    const auto write = [&](int count, std::uint64_t value) {
        writeBits(bits, position, count, value);
        position += count;
    };
    if (oldFormat) {
        write(4, OldHeader);
    } else {
        write(4, NewTemplateType);
        write(4, NewVersion);
    }
    // Widths are clamped to 15 because a width field has only 4 bits.
    const int itemBits = std::min<int>(equipment.itemBits, MaxWidth);
    const int modifierBits = std::min<int>(equipment.modifierBits, MaxWidth);
    const int itemCount = itemCountOf(equipment);
    write(WidthBits, static_cast<std::uint64_t>(itemBits));
    write(WidthBits, static_cast<std::uint64_t>(modifierBits));
    write(ItemCountBits, static_cast<std::uint64_t>(itemCount));
    for (int i = 0; i < itemCount; ++i) {
        const EquipmentItem& item = equipment.items[static_cast<std::size_t>(i)];
        const int modifierCount = modifierCountOf(item);
        // The code slot is written in 3 bits, which allows 0 to 7.
        write(SlotBits, static_cast<std::uint64_t>(item.codeSlot));
        write(itemBits, static_cast<std::uint64_t>(item.itemId));
        write(ModifierCountBits, static_cast<std::uint64_t>(modifierCount));
        write(ColorBits, item.color);
        for (int m = 0; m < modifierCount; ++m)
            write(modifierBits, static_cast<std::uint64_t>(item.modifiers[static_cast<std::size_t>(m)]));
    }
    // Zeroes the bits up to the next multiple of 6. For example, position 40 zeroes bits 40 and 41
    // and stops at 42.
    for (int padding = position; padding % 6 != 0; ++padding)
        bits.setBit(padding, 0);
    // This is the length without padding, and bitsToCode takes it as the bit count.
    return position;
}

QString equipTemplateCode(const EquipmentTemplate& equipment, bool oldFormat) {
    TemplateBits bits;
    const int count = encodeEquipTemplate(equipment, bits, oldFormat);
    return bitsToCode(bits, count);
}

// Must add up the same fields as the encoder. For example, an 8-bit header plus 4+4+3, and one
// item with a 9-bit id and two 10-bit modifiers (3+9+2+4+20), gives 57. The header term comes from
// headerBits, so the count matches the encoder only when headerBits agrees with the oldFormat that
// is passed.
int equipTemplateBitLength(const EquipmentTemplate& equipment) {
    const int itemBits = std::min<int>(equipment.itemBits, MaxWidth);
    const int modifierBits = std::min<int>(equipment.modifierBits, MaxWidth);
    int length = equipment.headerBits + 2 * WidthBits + ItemCountBits;
    for (int i = 0; i < itemCountOf(equipment); ++i) {
        const EquipmentItem& item = equipment.items[static_cast<std::size_t>(i)];
        length += SlotBits + itemBits + ModifierCountBits + ColorBits + modifierCountOf(item) * modifierBits;
    }
    return length;
}

EquipSlots templateToSlots(const ItemDatabase& database, const EquipmentTemplate& equipment) {
    EquipSlots slots{};
    for (int programSlot = 1; programSlot <= ProgramSlot::Count; ++programSlot) {
        const std::optional<EquipmentItem> item =
            findTemplateItem(equipment, codeSlotOfProgramSlot(programSlot));
        if (!item)
            continue;
        EquipSlot& slot = slots[static_cast<std::size_t>(programSlot)];
        slot.itemId = item->itemId;
        slot.color = item->color;
        slot.inUse = true;
        for (int m = 0; m < modifierCountOf(*item); ++m) {
            const int id = item->modifiers[static_cast<std::size_t>(m)];
            // A modifier missing from the table is skipped. Two modifiers of the same kind leave
            // the later one, and fields that get nothing stay empty.
            const UpgradeRecord* upgrade = database.upgrades.find(id);
            if (!upgrade)
                continue;
            if (UpgradeType::isSuffixKind(upgrade->upgradeType))
                slot.suffixId = id;
            else if (UpgradeType::isPrefixKind(upgrade->upgradeType))
                slot.prefixId = id;
            else if (upgrade->upgradeType == UpgradeType::Inscription)
                slot.inscriptionId = id;
        }
    }
    return slots;
}

// Always uses the new 8-bit header. Walking code slots 0 to 6 puts the items in code order.
EquipmentTemplate slotsToTemplate(const ItemDatabase& database, const EquipSlots& slots) {
    EquipmentTemplate equipment;
    equipment.headerBits = NewHeaderBits;
    int largestItem = 0;
    int largestModifier = 0;
    for (int codeSlot = 0; codeSlot < ProgramSlot::Count; ++codeSlot) {
        const int programSlot = programSlotOfCodeSlot(codeSlot);
        const EquipSlot& slot = slots[static_cast<std::size_t>(programSlot)];
        // Skips slots not in use and item ids outside 0 to 32,767.
        if (!slot.inUse || !isCodeId(slot.itemId))
            continue;
        // At most seven slots pass the check, so itemCount never passes MaxItems.
        EquipmentItem& item = equipment.items[equipment.itemCount++];
        item.codeSlot = codeSlot;
        item.itemId = slot.itemId;
        largestItem = std::max(largestItem, slot.itemId);

        const ItemRecord* record = database.items.find(slot.itemId);
        // Headgear whose item row has profession code E or P is written as 11, whatever colour the
        // slot holds.
        const bool undyeable = programSlot == ProgramSlot::Headgear && record &&
                               (record->professionCode == u"E" || record->professionCode == u"P");
        // Any other colour outside 2 to 8 becomes 9. For example, an unset 31337, or 1, is written
        // as gray.
        if (undyeable)
            item.color = DyeColor::Undyeable;
        else if (slot.color >= DyeColor::Blue && slot.color <= DyeColor::Orange)
            item.color = static_cast<std::uint8_t>(slot.color);
        else
            item.color = DyeColor::Gray;

        // Modifiers are written in the order prefix, suffix, inscription, skipping empty or
        // out-of-range ids. There are at most three, which matches MaxModifiers.
        for (const int id : {slot.prefixId, slot.suffixId, slot.inscriptionId}) {
            if (id == EmptySlotId || !isCodeId(id))
                continue;
            item.modifiers[item.modifierCount++] = id;
            largestModifier = std::max(largestModifier, id);
        }
    }
    // Widths fit the largest id written: item 300 gives 9 bits. With no items or no modifiers the
    // width is 1.
    equipment.itemBits = widthOf(largestItem);
    equipment.modifierBits = widthOf(largestModifier);
    return equipment;
}

std::optional<EquipmentItem> findTemplateItem(const EquipmentTemplate& equipment, int codeSlot) {
    // Scans backwards so that the last item for a code slot is the one returned.
    for (int i = itemCountOf(equipment) - 1; i >= 0; --i) {
        if (equipment.items[static_cast<std::size_t>(i)].codeSlot == codeSlot)
            return equipment.items[static_cast<std::size_t>(i)];
    }
    return std::nullopt;
}

bool hasTemplateItem(const EquipmentTemplate& equipment, int codeSlot) {
    return findTemplateItem(equipment, codeSlot).has_value();
}

// Compares in editing form, so modifier order and upgrades the table lacks do not count. Presence
// is still read from the templates themselves.
bool sameEquipTemplate(const ItemDatabase& database, const EquipmentTemplate& a, const EquipmentTemplate& b,
                       bool allSlots) {
    const EquipSlots slotsA = templateToSlots(database, a);
    const EquipSlots slotsB = templateToSlots(database, b);
    // Without allSlots only code slots 0 and 1 are checked, which are program slots 1 and 2
    // (weapon and off-hand).
    const int lastCodeSlot = allSlots ? ProgramSlot::Count - 1 : 1;
    for (int codeSlot = 0; codeSlot <= lastCodeSlot; ++codeSlot) {
        const bool inA = hasTemplateItem(a, codeSlot);
        const bool inB = hasTemplateItem(b, codeSlot);
        if (inA != inB)
            return false;
        if (!inA)
            continue;
        const EquipSlot& x = slotsA[static_cast<std::size_t>(programSlotOfCodeSlot(codeSlot))];
        const EquipSlot& y = slotsB[static_cast<std::size_t>(programSlotOfCodeSlot(codeSlot))];
        if (x.itemId != y.itemId || x.color != y.color || x.prefixId != y.prefixId ||
            x.suffixId != y.suffixId || x.inscriptionId != y.inscriptionId)
            return false;
    }
    return true;
}

// Whole slots are copied, so a weapon set without an off-hand clears the main off-hand. The result
// is re-encoded with the new header, fitted widths and the dye rules.
EquipmentTemplate mergeWeaponSet(const ItemDatabase& database, const EquipmentTemplate& main,
                                 const EquipmentTemplate& weaponSet) {
    EquipSlots slots = templateToSlots(database, main);
    const EquipSlots weapons = templateToSlots(database, weaponSet);
    slots[ProgramSlot::Weapon] = weapons[ProgramSlot::Weapon];
    slots[ProgramSlot::Offhand] = weapons[ProgramSlot::Offhand];
    return slotsToTemplate(database, slots);
}

// Unlike slotsToTemplate, this builds the item without range checks on ids or the dye rules.
std::optional<EquipmentItem> slotTemplateItem(const EquipSlots& slots, int programSlot) {
    const int codeSlot = codeSlotOfProgramSlot(programSlot);
    if (codeSlot < 0)
        return std::nullopt;
    const EquipSlot& slot = slots[static_cast<std::size_t>(programSlot)];
    if (!slot.inUse || slot.itemId == EmptySlotId)
        return std::nullopt;
    EquipmentItem item;
    item.codeSlot = codeSlot;
    item.itemId = slot.itemId;
    // Colour is clamped into a byte: an unset 31337 becomes 255, and a negative value becomes 0.
    item.color = static_cast<std::uint8_t>(std::clamp(slot.color, 0, 255));
    for (const int id : {slot.prefixId, slot.suffixId, slot.inscriptionId}) {
        if (id != EmptySlotId)
            item.modifiers[item.modifierCount++] = id;
    }
    return item;
}

} // namespace tessel
