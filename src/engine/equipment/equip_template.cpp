/*
 * Converts equipment templates between their bit-packed code form and a structure of items, and
 * between that structure and per-slot EquipSlots. An item's position in the code is its code slot
 * 0 to 6, while the program uses slots 1 to 7; the two tables translate between them. Decoding
 * reads a 4- or 8-bit header, two 4-bit widths, a 3-bit item count, then for each item its slot,
 * id, modifier count, color and modifiers. SlotsToTemplate builds templates in code-slot order and
 * sizes the widths to the largest ids. Comparison and weapon-set merging both go through
 * EquipSlots, so they work on the resolved prefix, suffix and inscription.
 */
#include "engine/equipment/equip_template.h"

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

// A new header is this 4-bit type followed by the 4-bit NewVersion, 8 bits in all; an old header
// is the single 4-bit value OldHeader.
constexpr int NewTemplateType = 15;
constexpr int NewVersion = 0;
constexpr int OldHeader = 1;
constexpr int NewHeaderBits = 8;
constexpr int OldHeaderBits = 4;
// The largest value a 4-bit width field can hold; widths are clamped to it before encoding.
constexpr int MaxWidth = 15;

constexpr int SlotBits = 3;
constexpr int ModifierCountBits = 2;
constexpr int ColorBits = 4;
constexpr int WidthBits = 4;
constexpr int ItemCountBits = 3;

// Clamped so a count larger than the Items array never indexes past its end.
int ItemCountOf(const TEquipTemplate& equipment) {
    return std::min<int>(equipment.ItemCount, TEquipTemplate::MaxItems);
}

int ModifierCountOf(const TEquipItem& item) {
    return std::min<int>(item.ModifierCount, TEquipTemplate::MaxModifiers);
}

bool IsCodeId(int id) {
    return id >= 0 && id <= MaxCodeId;
}

// Number of binary digits; 1 for 0 and 1.
std::uint8_t WidthOf(int largest) {
    // Widths of the ids that follow: 5 gives 3, 300 gives 9, and both 0 and 1 give 1, because a
    // field is never zero bits wide.
    return static_cast<std::uint8_t>(
        std::max(1, static_cast<int>(std::bit_width(static_cast<unsigned>(largest)))));
}

} // namespace

int CodeSlotOfProgramSlot(int programSlot) {
    // Program slot 3 gives code slot 4 and program slot 5 gives 6; numbers outside 1 to Count give
    // -1.
    return programSlot >= 1 && programSlot <= ProgramSlot::Count
               ? CodeSlots[static_cast<std::size_t>(programSlot)]
               : -1;
}

int ProgramSlotOfCodeSlot(int codeSlot) {
    // The inverse of CodeSlotOfProgramSlot: code slot 4 gives program slot 3, and codes out of
    // range give 0.
    return codeSlot >= 0 && codeSlot < ProgramSlot::Count ? ProgramSlots[static_cast<std::size_t>(codeSlot)]
                                                          : 0;
}

QString ProgramSlotName(int programSlot) {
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

QStringList ProgramSlotTypeCodes(int programSlot) {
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

QString DyeColor::Name(int color) {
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
        // Numbers with no name are returned as their digits.
        return QString::number(color);
    }
}

bool DecodeEquipTemplate(QStringView code, TEquipTemplate& result) {
    TemplateBits bits;
    if (!CodeToBits(code, bits))
        return false;

    TEquipTemplate decoded;
    const auto first = ReadBits(bits, 0, 4);
    // A type of 15 with a version other than 0 matches neither header and is rejected.
    if (first == NewTemplateType && ReadBits(bits, 4, 4) == NewVersion) {
        decoded.HeaderBits = NewHeaderBits;
        decoded.TemplateType = NewTemplateType;
    }
    if (first == OldHeader) {
        decoded.HeaderBits = OldHeaderBits;
        decoded.TemplateType = 0;
    }
    // Relies on a default-made template having zero header bits, which means no header was
    // recognised.
    if (decoded.HeaderBits == 0)
        return false;

    int position = decoded.HeaderBits;
    // Reads the next count bits and moves the shared cursor, so the fields must be read in exactly
    // this order.
    const auto read = [&](int count) {
        const auto value = ReadBits(bits, position, count);
        position += count;
        return value;
    };
    decoded.ItemBits = static_cast<std::uint8_t>(read(WidthBits));
    decoded.ModifierBits = static_cast<std::uint8_t>(read(WidthBits));
    decoded.ItemCount = static_cast<std::uint8_t>(read(ItemCountBits));
    for (int i = 0; i < decoded.ItemCount; ++i) {
        TEquipItem& item = decoded.Items[static_cast<std::size_t>(i)];
        item.CodeSlot = static_cast<int>(read(SlotBits));
        item.ItemID = static_cast<int>(read(decoded.ItemBits));
        item.ModifierCount = static_cast<std::uint8_t>(read(ModifierCountBits));
        item.Color = static_cast<std::uint8_t>(read(ColorBits));
        for (int m = 0; m < item.ModifierCount; ++m)
            item.Modifiers[static_cast<std::size_t>(m)] = static_cast<int>(read(decoded.ModifierBits));
    }
    // result is written only on success, so the caller's template is left untouched by a failed
    // decode.
    result = decoded;
    return true;
}

int EncodeEquipTemplate(const TEquipTemplate& equipment, TemplateBits& bits, bool oldFormat) {
    int position = 0;
    const auto write = [&](int count, std::uint64_t value) {
        WriteBits(bits, position, count, value);
        position += count;
    };
    if (oldFormat) {
        // The format comes from oldFormat, not from equipment.HeaderBits.
        write(4, OldHeader);
    } else {
        write(4, NewTemplateType);
        write(4, NewVersion);
    }
    const int itemBits = std::min<int>(equipment.ItemBits, MaxWidth);
    const int modifierBits = std::min<int>(equipment.ModifierBits, MaxWidth);
    const int itemCount = ItemCountOf(equipment);
    // The clamped widths are both written and used for the ids, so the code always matches its own
    // width fields.
    write(WidthBits, static_cast<std::uint64_t>(itemBits));
    write(WidthBits, static_cast<std::uint64_t>(modifierBits));
    write(ItemCountBits, static_cast<std::uint64_t>(itemCount));
    for (int i = 0; i < itemCount; ++i) {
        const TEquipItem& item = equipment.Items[static_cast<std::size_t>(i)];
        const int modifierCount = ModifierCountOf(item);
        write(SlotBits, static_cast<std::uint64_t>(item.CodeSlot));
        write(itemBits, static_cast<std::uint64_t>(item.ItemID));
        write(ModifierCountBits, static_cast<std::uint64_t>(modifierCount));
        write(ColorBits, item.Color);
        for (int m = 0; m < modifierCount; ++m)
            write(modifierBits, static_cast<std::uint64_t>(item.Modifiers[static_cast<std::size_t>(m)]));
    }
    // Fills with zeros up to the next multiple of 6; the returned length excludes the padding. For
    // example, 37 bits of content get zeros at bits 37 to 41, and 37 is returned.
    for (int padding = position; padding % 6 != 0; ++padding)
        bits.setBit(padding, 0);
    return position;
}

QString EquipTemplateCode(const TEquipTemplate& equipment, bool oldFormat) {
    TemplateBits bits;
    const int count = EncodeEquipTemplate(equipment, bits, oldFormat);
    return BitsToCode(bits, count);
}

int EquipTemplateBitLength(const TEquipTemplate& equipment) {
    const int itemBits = std::min<int>(equipment.ItemBits, MaxWidth);
    const int modifierBits = std::min<int>(equipment.ModifierBits, MaxWidth);
    // Uses the stored HeaderBits, so it matches EncodeEquipTemplate only when those agree with the
    // chosen format. An empty template with 8 header bits gives 8 + 8 + 3 = 19.
    int length = equipment.HeaderBits + 2 * WidthBits + ItemCountBits;
    for (int i = 0; i < ItemCountOf(equipment); ++i) {
        const TEquipItem& item = equipment.Items[static_cast<std::size_t>(i)];
        length += SlotBits + itemBits + ModifierCountBits + ColorBits + ModifierCountOf(item) * modifierBits;
    }
    return length;
}

EquipSlots TemplateToSlots(const ItemDatabase& database, const TEquipTemplate& equipment) {
    EquipSlots slots{};
    for (int programSlot = 1; programSlot <= ProgramSlot::Count; ++programSlot) {
        const std::optional<TEquipItem> item =
            FindTemplateItem(equipment, CodeSlotOfProgramSlot(programSlot));
        if (!item)
            continue;
        EquipSlot& slot = slots[static_cast<std::size_t>(programSlot)];
        slot.ItemID = item->ItemID;
        slot.Color = item->Color;
        slot.InUse = true;
        // Modifiers whose ids the database does not know are dropped. When two share a kind, the
        // later one replaces the earlier.
        for (int m = 0; m < ModifierCountOf(*item); ++m) {
            const int id = item->Modifiers[static_cast<std::size_t>(m)];
            const TAufruestungszuordnung* upgrade = database.upgrades.find(id);
            if (!upgrade)
                continue;
            if (UpgradeType::IsSuffixKind(upgrade->UpgradeType))
                slot.SuffixID = id;
            else if (UpgradeType::IsPrefixKind(upgrade->UpgradeType))
                slot.PrefixID = id;
            else if (upgrade->UpgradeType == UpgradeType::Inscription)
                slot.InscriptionID = id;
        }
    }
    return slots;
}

TEquipTemplate SlotsToTemplate(const ItemDatabase& database, const EquipSlots& slots) {
    TEquipTemplate equipment;
    equipment.HeaderBits = NewHeaderBits;
    int largestItem = 0;
    int largestModifier = 0;
    // Walking code slots in order means the items come out sorted by code slot whatever order the
    // slots were filled in.
    for (int codeSlot = 0; codeSlot < ProgramSlot::Count; ++codeSlot) {
        const int programSlot = ProgramSlotOfCodeSlot(codeSlot);
        const EquipSlot& slot = slots[static_cast<std::size_t>(programSlot)];
        // Unused slots and ids outside 0 to MaxCodeId are left out entirely.
        if (!slot.InUse || !IsCodeId(slot.ItemID))
            continue;
        TEquipItem& item = equipment.Items[equipment.ItemCount++];
        item.CodeSlot = codeSlot;
        item.ItemID = slot.ItemID;
        largestItem = std::max(largestItem, slot.ItemID);

        const TGegenstandszuordnung* record = database.items.find(slot.ItemID);
        // Headgear whose profession code is "E" or "P" is always written undyeable, whatever color
        // the slot holds.
        const bool undyeable = programSlot == ProgramSlot::Headgear && record &&
                               (record->ProfessionCode == u"E" || record->ProfessionCode == u"P");
        if (undyeable)
            item.Color = DyeColor::Undyeable;
        else if (slot.Color >= DyeColor::Blue && slot.Color <= DyeColor::Orange)
            item.Color = static_cast<std::uint8_t>(slot.Color);
        else
            item.Color = DyeColor::Gray;

        // Modifiers are written as prefix, suffix, inscription; empty or out-of-range ids are
        // skipped.
        for (const int id : {slot.PrefixID, slot.SuffixID, slot.InscriptionID}) {
            if (id == EmptySlotID || !IsCodeId(id))
                continue;
            item.Modifiers[item.ModifierCount++] = id;
            largestModifier = std::max(largestModifier, id);
        }
    }
    // For example, a largest item id of 300 gives 9 bits; with no items both widths stay 1.
    equipment.ItemBits = WidthOf(largestItem);
    equipment.ModifierBits = WidthOf(largestModifier);
    return equipment;
}

std::optional<TEquipItem> FindTemplateItem(const TEquipTemplate& equipment, int codeSlot) {
    // Searches backwards so the last matching item is found; code slot -1 matches nothing.
    for (int i = ItemCountOf(equipment) - 1; i >= 0; --i) {
        if (equipment.Items[static_cast<std::size_t>(i)].CodeSlot == codeSlot)
            return equipment.Items[static_cast<std::size_t>(i)];
    }
    return std::nullopt;
}

bool HasTemplateItem(const TEquipTemplate& equipment, int codeSlot) {
    return FindTemplateItem(equipment, codeSlot).has_value();
}

bool SameEquipTemplate(const ItemDatabase& database, const TEquipTemplate& a, const TEquipTemplate& b,
                       bool allSlots) {
    const EquipSlots slotsA = TemplateToSlots(database, a);
    const EquipSlots slotsB = TemplateToSlots(database, b);
    // Without allSlots only code slots 0 and 1 are compared, the weapon and offhand ones.
    const int lastCodeSlot = allSlots ? ProgramSlot::Count - 1 : 1;
    for (int codeSlot = 0; codeSlot <= lastCodeSlot; ++codeSlot) {
        const bool inA = HasTemplateItem(a, codeSlot);
        const bool inB = HasTemplateItem(b, codeSlot);
        if (inA != inB)
            return false;
        if (!inA)
            continue;
        const EquipSlot& x = slotsA[static_cast<std::size_t>(ProgramSlotOfCodeSlot(codeSlot))];
        const EquipSlot& y = slotsB[static_cast<std::size_t>(ProgramSlotOfCodeSlot(codeSlot))];
        // Compared through the decoded slots, so the order of modifiers and modifiers unknown to
        // the database make no difference.
        if (x.ItemID != y.ItemID || x.Color != y.Color || x.PrefixID != y.PrefixID ||
            x.SuffixID != y.SuffixID || x.InscriptionID != y.InscriptionID)
            return false;
    }
    return true;
}

TEquipTemplate MergeWeaponSet(const ItemDatabase& database, const TEquipTemplate& main,
                              const TEquipTemplate& weaponSet) {
    EquipSlots slots = TemplateToSlots(database, main);
    const EquipSlots weapons = TemplateToSlots(database, weaponSet);
    // The weapon set's weapon and offhand replace the main ones even when they are empty, which
    // removes them from the result.
    slots[ProgramSlot::Weapon] = weapons[ProgramSlot::Weapon];
    slots[ProgramSlot::Offhand] = weapons[ProgramSlot::Offhand];
    // Rebuilding through SlotsToTemplate recomputes the widths and applies its color rules to
    // every slot.
    return SlotsToTemplate(database, slots);
}

// Builds a single item from one slot without SlotsToTemplate's id range check or color rules.
std::optional<TEquipItem> SlotTemplateItem(const EquipSlots& slots, int programSlot) {
    const int codeSlot = CodeSlotOfProgramSlot(programSlot);
    if (codeSlot < 0)
        return std::nullopt;
    const EquipSlot& slot = slots[static_cast<std::size_t>(programSlot)];
    if (!slot.InUse || slot.ItemID == EmptySlotID)
        return std::nullopt;
    TEquipItem item;
    item.CodeSlot = codeSlot;
    item.ItemID = slot.ItemID;
    // Clamped only so the color fits the item's byte field.
    item.Color = static_cast<std::uint8_t>(std::clamp(slot.Color, 0, 255));
    for (const int id : {slot.PrefixID, slot.SuffixID, slot.InscriptionID}) {
        if (id != EmptySlotID)
            item.Modifiers[item.ModifierCount++] = id;
    }
    return item;
}

} // namespace tessel
