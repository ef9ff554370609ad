/*
 * Editing rules for equipment slots. For a program slot from 1 to 7, the code builds picker
 * requests for items and upgrades, and pickerEntries lists the table rows a request admits.
 * applyItemChoice and applyUpgradeChoice take a copy of the slots and return it with the pick
 * written in. With the second option, they also spread the pick to the partner weapon slot or to
 * the other armour pieces. checkSlotUpgrades runs after each weapon-slot change so that the
 * prefix, suffix and inscription fit the slot's item type. stripForeignArmor drops armour of
 * another profession, and statusStrip sums vitals and armour attribute bonuses for display.
 */
#include "engine/equipment/equipment_edit_rules.h"

#include "engine/base/base_tables.h"
#include "engine/equipment/item_database.h"
#include "engine/equipment/item_texts.h"

#include <algorithm>

namespace tessel {

namespace {

// upgradeStatsText shortens stats strings that start with one of these two markers. The "X"
// profession code marks an entry bound to no profession. "0" is the list filter value that weapon
// item pickers and armour upgrade pickers use.
const QString DamagePrefix = QStringLiteral("SCHADEN_");
const QString PartSpecificPrefix = QStringLiteral("TEILSPEZIFISCH_");
const QString LineBreak = QStringLiteral("\r\n");
const QString NoProfessionBinding = QStringLiteral("X");
const QString AnyProfession = QStringLiteral("0");
// The wand and focus type codes that the second option of a weapon-slot item choice pairs with
// each other.
const QString WandType = QStringLiteral("ZB");
const QString FocusType = QStringLiteral("FS");
// Category of the weapons that take no prefix (wands).
constexpr int NoPrefixCategory = 2;

bool isProgramSlot(int programSlot) {
    return programSlot >= 1 && programSlot <= ProgramSlot::Count;
}

bool isWeaponSlot(int programSlot) {
    return programSlot == ProgramSlot::Weapon || programSlot == ProgramSlot::Offhand;
}

// There is no bounds check, so callers pass either a slot that isProgramSlot accepted or a
// ProgramSlot constant.
EquipSlot& slotAt(EquipSlots& slots, int programSlot) {
    return slots[static_cast<std::size_t>(programSlot)];
}

const EquipSlot& slotAt(const EquipSlots& slots, int programSlot) {
    return slots[static_cast<std::size_t>(programSlot)];
}

// Every slot except the weapon maps to the weapon, so this is only meaningful for slots 1 and 2.
int otherWeaponSlot(int programSlot) {
    return programSlot == ProgramSlot::Weapon ? ProgramSlot::Offhand : ProgramSlot::Weapon;
}

// The inscription line, and any value the switch does not name, falls through to the inscription
// field, so every line has a field to write.
int& fieldOf(EquipSlot& slot, UpgradeLine line) {
    switch (line) {
    case UpgradeLine::Prefix:
        return slot.prefixId;
    case UpgradeLine::Suffix:
        return slot.suffixId;
    case UpgradeLine::Inscription:
        break;
    }
    return slot.inscriptionId;
}

// The item of a slot with an item other than 0 that the table knows.
const ItemRecord* realItem(const ItemDatabase& database, const EquipSlot& slot) {
    return slot.itemId == 0 ? nullptr : database.items.find(slot.itemId);
}

QStringList inscriptionKindsOf(const ItemDatabase& database, const QString& typeCode) {
    // An empty type code skips the lookup. The kind's inscription list is split on '|' with empty
    // parts dropped, so "A||B" gives two kinds.
    const WeaponKind* kind = typeCode.isEmpty() ? nullptr : database.weaponKinds.findType(typeCode);
    return kind ? kind->inscriptions.split(u'|', Qt::SkipEmptyParts) : QStringList();
}

// The last upgrade (ids 0 to 512) of the same type as the model, with its
// stats, made for one of the item types or inscription kinds.
const UpgradeRecord* lastMatchingUpgrade(const ItemDatabase& database, const UpgradeRecord& model,
                                         const QStringList& appliesTo) {
    // Every match overwrites found, so the match at the highest table position wins. Empty table
    // entries are skipped.
    const UpgradeRecord* found = nullptr;
    for (const UpgradeRecord& upgrade : database.upgrades.slots()) {
        if (upgrade.id != EmptySlotId && upgrade.upgradeType == model.upgradeType &&
            upgrade.stats == model.stats && appliesTo.contains(upgrade.appliesTo))
            found = &upgrade;
    }
    return found;
}

// The last item (ids 1 to 512) of the type code whose field equals the value.
const ItemRecord* lastMatchingItem(const ItemDatabase& database, const QString& typeCode,
                                   QString ItemRecord::*field, const QString& value) {
    const ItemRecord* found = nullptr;
    // The same last-match-wins scan, over item ids. The field is a member pointer, so one function
    // serves both the wand and focus pairing by attribute and the armour pairing by skin name.
    for (int id = 1; id <= ItemTable::MaxId; ++id) {
        const ItemRecord* item = database.items.find(id);
        if (item && item->typeCode == typeCode && item->*field == value)
            found = item;
    }
    return found;
}

// Puts the item into the slot; a weapon that takes no prefix loses it.
void placeItem(const ItemDatabase& database, EquipSlots& slots, int programSlot, int itemId) {
    // Only the weapon slot drops its prefix here. The suffix and inscription stay for
    // checkSlotUpgrades to sort out.
    EquipSlot& slot = slotAt(slots, programSlot);
    slot.itemId = itemId;
    if (programSlot == ProgramSlot::Weapon) {
        const ItemRecord* item = database.items.find(itemId);
        if (item && item->category == NoPrefixCategory)
            slot.prefixId = EmptySlotId;
    }
}

// The weapon types an upgrade picker of slot 1 or 2 offers.
QStringList weaponTypesOf(const ItemDatabase& database, const EquipSlots& slots, int programSlot,
                          UpgradeLine line) {
    // The fallbacks run in this order. First comes the item's own type. Next comes the type that
    // the slot's other line was made for: the suffix when picking a prefix, the prefix otherwise.
    // Then come the types of the weapon kinds tied to the slot's inscription. Last come all the
    // types the slot offers. A slot holding item 0 or an unknown item starts at the second step.
    const EquipSlot& slot = slotAt(slots, programSlot);
    if (const ItemRecord* item = realItem(database, slot))
        return {item->typeCode};
    const int otherId = line == UpgradeLine::Prefix ? slot.suffixId : slot.prefixId;
    if (const UpgradeRecord* other = database.upgrades.find(otherId))
        return {other->appliesTo};
    if (const UpgradeRecord* inscription = database.upgrades.find(slot.inscriptionId)) {
        QStringList types;
        for (int k = 1; k <= database.weaponKinds.count(); ++k) {
            const WeaponKind* kind = database.weaponKinds.at(k);
            if (kind->inscriptions.split(u'|').contains(inscription->professionCode) &&
                !types.contains(kind->typeCode))
                types.append(kind->typeCode);
        }
        if (!types.isEmpty())
            return types;
    }
    return programSlotTypeCodes(programSlot);
}

// The inscription kinds an inscription picker of slot 1 or 2 offers.
QStringList inscriptionKindsFor(const ItemDatabase& database, const EquipSlots& slots, int programSlot) {
    // A known item decides the kinds. Otherwise the weapon slot tries the kinds of its prefix's
    // weapon type, then either slot tries its suffix's; an empty kind list falls through to the
    // next step. With nothing to go on, fixed defaults are used for the weapon and for the
    // off-hand item.
    const EquipSlot& slot = slotAt(slots, programSlot);
    if (const ItemRecord* item = realItem(database, slot))
        return inscriptionKindsOf(database, item->typeCode);
    if (programSlot == ProgramSlot::Weapon) {
        if (const UpgradeRecord* prefix = database.upgrades.find(slot.prefixId)) {
            const QStringList kinds = inscriptionKindsOf(database, prefix->appliesTo);
            if (!kinds.isEmpty())
                return kinds;
        }
    }
    if (const UpgradeRecord* suffix = database.upgrades.find(slot.suffixId)) {
        const QStringList kinds = inscriptionKindsOf(database, suffix->appliesTo);
        if (!kinds.isEmpty())
            return kinds;
    }
    if (programSlot == ProgramSlot::Weapon)
        return {u"I_ZT"_qs, u"I_KE"_qs, u"I_WE"_qs};
    return {u"I_FS_SD"_qs, u"I_FS"_qs};
}

QStringList professionFilter(int profession) {
    // Armour upgrade pickers show upgrades for this profession number together with those bound to
    // "0".
    return {QString::number(profession), AnyProfession};
}

// The picker's text of an upgrade's stats: the damage type of a damage
// prefix, the summary line of a part-specific insignia.
QString upgradeStatsText(const QString& stats) {
    // For example, "TEILSPEZIFISCH_A|B|||C" loses its marker to give "A|B|||C". The "|||" is found
    // at index 3, so the text is cut to "A|B", which becomes "A\r\nB". A damage marker is only
    // removed, and the rest of its text is kept whole.
    QString text = stats;
    if (text.startsWith(DamagePrefix)) {
        text = text.mid(DamagePrefix.size());
    } else if (text.startsWith(PartSpecificPrefix)) {
        text = text.mid(PartSpecificPrefix.size());
        const qsizetype end = text.indexOf(u"|||");
        if (end >= 0)
            text.truncate(end);
    }
    text.replace(u'|', LineBreak);
    return text;
}

bool admits(const QStringList& filter, const QString& value) {
    // An empty filter admits everything, so a request without a type filter or list filter shows
    // the whole table.
    return filter.isEmpty() || filter.contains(value);
}

// Whether an item or upgrade bound to this profession code may stay with the
// profession.
bool fitsProfession(const ItemDatabase& database, const QString& professionCode, int profession) {
    // An unbound code fits any profession. Otherwise the profession must be at least
    // Profession::First and its record's key must equal the code, so with no profession chosen
    // only unbound entries fit.
    if (professionCode == NoProfessionBinding)
        return true;
    const ProfessionRecord* owner =
        profession >= Profession::First ? database.professions.find(profession) : nullptr;
    return owner && professionCode == owner->key;
}

} // namespace

std::optional<PickerRequest> itemPickerRequest(const ItemDatabase& /*database*/, const EquipSlots& slots,
                                               int programSlot, int profession) {
    struct Texts {
        const char16_t* form;
        const char16_t* first;
        const char16_t* second;
    };
    // One row per program slot, 1 to 7 in order, indexed by programSlot - 1 once the range check
    // has passed. The two option texts describe what applyItemChoice does without and with its
    // second option.
    static constexpr Texts SlotTexts[] = {
        {u"Select a Weapon", u"The weapon", u"The weapon and offhand item (foci only if a wand is selected)"},
        {u"Select an Offhand Item", u"The offhand item",
         u"The offhand item and the weapon (wands only if a focus is selected)"},
        {u"Select a Headgear", u"The Headpiece", u"All armor parts (if available)"},
        {u"Select Chest Armor Art", u"The chest armor", u"All armor parts (but the headgear)"},
        {u"Select Hand Armor Art", u"The hand armor", u"All armor parts (but the headgear)"},
        {u"Select Leg Armor Art", u"The leg armor", u"All armor parts (but the headgear)"},
        {u"Select Footwear Art", u"The footwear", u"All armor parts (but the headgear)"},
    };
    if (!isProgramSlot(programSlot))
        return std::nullopt;
    const Texts& texts = SlotTexts[programSlot - 1];
    PickerRequest request;
    request.mode = PickerMode::Items;
    request.programSlot = programSlot;
    request.profession = profession;
    request.formCaption = QString::fromUtf16(texts.form);
    request.groupCaption =
        isWeaponSlot(programSlot) ? u"Set this attribute for..."_qs : u"Set this armor art for..."_qs;
    request.firstOption = QString::fromUtf16(texts.first);
    request.secondOption = QString::fromUtf16(texts.second);
    request.typeFilter = programSlotTypeCodes(programSlot);
    // Weapon slots list only items with profession code "0". Armour slots list only items whose
    // code is the profession number itself.
    request.listFilter = {isWeaponSlot(programSlot) ? AnyProfession : QString::number(profession)};
    request.currentId = slotAt(slots, programSlot).itemId;
    return request;
}

std::optional<PickerRequest> upgradePickerRequest(const ItemDatabase& database, const EquipSlots& slots,
                                                  int programSlot, UpgradeLine line, int profession) {
    if (!isProgramSlot(programSlot))
        return std::nullopt;
    const EquipSlot& slot = slotAt(slots, programSlot);
    // There is no upgrade picker while the slot has no item, but item 0 still gets one. The checks
    // below also refuse a prefix on the off-hand item, a prefix on a weapon of the no-prefix
    // category, and any inscription on armour.
    if (slot.itemId == EmptySlotId)
        return std::nullopt;
    const bool weapon = programSlot == ProgramSlot::Weapon;
    const bool armor = !isWeaponSlot(programSlot);
    if (line == UpgradeLine::Prefix && programSlot == ProgramSlot::Offhand)
        return std::nullopt;
    if (line == UpgradeLine::Prefix && weapon) {
        const ItemRecord* item = database.items.find(slot.itemId);
        if (item && item->category == NoPrefixCategory)
            return std::nullopt;
    }
    if (line == UpgradeLine::Inscription && armor)
        return std::nullopt;

    PickerRequest request;
    request.mode = PickerMode::Upgrades;
    request.programSlot = programSlot;
    request.line = line;
    request.profession = profession;
    request.currentId = line == UpgradeLine::Prefix   ? slot.prefixId
                        : line == UpgradeLine::Suffix ? slot.suffixId
                                                      : slot.inscriptionId;
    request.groupCaption = u"Use this upgrade to upgrade..."_qs;

    if (armor) {
        static constexpr const char16_t* Pieces[] = {u"Headgear", u"Chest Armor", u"Hand Armor", u"Leg Armor",
                                                     u"Footwear"};
        static constexpr const char16_t* FirstOptions[] = {
            u"The Headpiece", u"The chest armor", u"The hand armor", u"The leg armor", u"The footwear"};
        // Armour slots 3 to 7 give piece indexes 0 to 4 into both tables.
        const std::size_t piece = static_cast<std::size_t>(programSlot - ProgramSlot::FirstArmor);
        const QString name = QString::fromUtf16(Pieces[piece]);
        request.firstOption = QString::fromUtf16(FirstOptions[piece]);
        request.listFilter = professionFilter(profession);
        // On armour, the prefix line holds the insignia and the suffix line holds the rune.
        if (line == UpgradeLine::Prefix) {
            request.formCaption = u"Select %1 Insignia"_qs.arg(name);
            request.groupCaption = u"Use this insignia to upgrade..."_qs;
            request.secondOption = u"All armor parts"_qs;
            request.typeFilter = {UpgradeType::Insignia};
        } else {
            request.formCaption = u"Select %1 Rune"_qs.arg(name);
            request.groupCaption = u"Use this rune to upgrade..."_qs;
            request.secondOption = u"All armor parts - only usefull for attunement and vitae runes (and if "
                                   u"you're going to play 55)"_qs;
            request.typeFilter = {u"KE"_qs, u"HE"_qs, u"UE"_qs};
        }
        return request;
    }

    request.firstOption = weapon ? u"The weapon"_qs : u"The offhand item"_qs;
    const QString both = weapon ? u"The weapon and the offhand item (if available)"_qs
                                : u"The offhand item and the weapon (if available)"_qs;
    switch (line) {
    case UpgradeLine::Prefix:
        request.formCaption = u"Select Weapon Prefix"_qs;
        request.secondOption = u"not available"_qs;
        // The second option is disabled because applyUpgradeChoice never copies a prefix to the
        // other weapon slot.
        request.secondEnabled = false;
        request.typeFilter = {UpgradeType::WeaponPrefix};
        request.listFilter = weaponTypesOf(database, slots, programSlot, line);
        break;
    case UpgradeLine::Suffix:
        request.formCaption = weapon ? u"Select Weapon Suffix"_qs : u"Select Offhand Item Suffix"_qs;
        request.secondOption = both;
        request.typeFilter = {UpgradeType::WeaponSuffix};
        request.listFilter = weaponTypesOf(database, slots, programSlot, line);
        break;
    case UpgradeLine::Inscription:
        request.formCaption =
            weapon ? u"Select Weapon Inscription"_qs : u"Select Offhand Item Inscription"_qs;
        request.groupCaption = u"Use this inscription to upgrade..."_qs;
        request.secondOption = both;
        request.typeFilter = {UpgradeType::Inscription};
        request.listFilter = inscriptionKindsFor(database, slots, programSlot);
        break;
    }
    return request;
}

std::vector<PickerEntry> pickerEntries(const ItemDatabase& database, const PickerRequest& request) {
    std::vector<PickerEntry> entries;
    if (request.mode == PickerMode::Upgrades) {
        // Ids are scanned from 1, so id 0 is never listed. The filters compare the upgrade's
        // applies-to field against the list filter and its upgrade type against the type filter.
        for (int id = 1; id <= UpgradeTable::MaxId; ++id) {
            const UpgradeRecord* upgrade = database.upgrades.find(id);
            if (upgrade && admits(request.listFilter, upgrade->appliesTo) &&
                admits(request.typeFilter, upgrade->upgradeType))
                entries.push_back({id, upgrade->name, upgradeStatsText(upgrade->stats)});
        }
    } else {
        EquipmentItem shown;
        // An invalid program slot gives code slot -1, which is clamped to 0. One item is reused
        // for every row with only its id changed, so itemStatsText sees each item in the slot's
        // code slot.
        shown.codeSlot = std::max(codeSlotOfProgramSlot(request.programSlot), 0);
        for (int id = 1; id <= ItemTable::MaxId; ++id) {
            const ItemRecord* item = database.items.find(id);
            if (!item || !admits(request.listFilter, item->professionCode) ||
                !admits(request.typeFilter, item->typeCode))
                continue;
            shown.itemId = id;
            entries.push_back({id, item->name, itemStatsText(database, shown, request.profession)});
        }
    }
    // The stable sort keeps ascending id order among entries that share a name.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const PickerEntry& a, const PickerEntry& b) { return a.name < b.name; });
    return entries;
}

EquipSlots applyItemChoice(const ItemDatabase& database, EquipSlots slots, int programSlot, int itemId,
                           bool secondOption) {
    // Invalid input returns the copy unchanged. Id 0 is accepted as a real choice.
    if (!isProgramSlot(programSlot) || itemId == EmptySlotId)
        return slots;

    if (isWeaponSlot(programSlot)) {
        placeItem(database, slots, programSlot, itemId);
        // The upgrades are checked before the pairing, so the chosen slot's upgrades already fit
        // the new item.
        checkSlotUpgrades(database, slots, programSlot);
        if (!secondOption)
            return slots;
        // A wand brings the last focus of its attribute, and a focus the last
        // wand; other weapons and off-hand items bring nothing.
        const int other = otherWeaponSlot(programSlot);
        // For example, picking a wand for slot 1 gives other = 2, chosenType = wand and
        // partnerType = focus. The last focus with the wand's attribute is then placed in slot 2.
        const QString& chosenType = other == ProgramSlot::Weapon ? FocusType : WandType;
        const QString& partnerType = other == ProgramSlot::Weapon ? WandType : FocusType;
        const ItemRecord* chosen = database.items.find(itemId);
        if (chosen && chosen->typeCode == chosenType) {
            if (const ItemRecord* partner =
                    lastMatchingItem(database, partnerType, &ItemRecord::attribute, chosen->attribute))
                placeItem(database, slots, other, partner->id);
        }
        // This runs even when no partner was placed, so the other slot's upgrades are rechecked in
        // every case.
        checkSlotUpgrades(database, slots, other);
        return slots;
    }

    // Clearing with the second option sets chest through feet to 0 before the chosen slot is
    // written. The headgear changes only when it is the chosen slot.
    if (secondOption && itemId == 0) {
        for (int s = ProgramSlot::Chest; s <= ProgramSlot::Feet; ++s)
            slotAt(slots, s).itemId = 0;
    }
    slotAt(slots, programSlot).itemId = itemId;
    if (secondOption) {
        // The other pieces of the same armour art.
        const ItemRecord* chosen = database.items.find(itemId);
        // The headgear is never touched by this spread. Each other piece looks up its slot's first
        // type code and takes the last item with the chosen item's skin name. A piece without a
        // match keeps its item, and a chosen id without a record changes nothing else.
        for (int s = ProgramSlot::Chest; s <= ProgramSlot::Feet; ++s) {
            if (s == programSlot || !chosen)
                continue;
            const QString type = programSlotTypeCodes(s).constFirst();
            if (const ItemRecord* piece =
                    lastMatchingItem(database, type, &ItemRecord::skinName, chosen->skinName))
                slotAt(slots, s).itemId = piece->id;
        }
    }
    // Armour slots skip checkSlotUpgrades, so their insignia and rune stay as they were.
    return slots;
}

EquipSlots applyUpgradeChoice(const ItemDatabase& database, EquipSlots slots, int programSlot,
                              UpgradeLine line, int upgradeId, bool secondOption) {
    if (!isProgramSlot(programSlot) || upgradeId == EmptySlotId)
        return slots;
    // An upgrade id of 0 means "remove", so it is stored as the empty marker.
    const int chosenId = upgradeId == 0 ? EmptySlotId : upgradeId;
    const bool armor = !isWeaponSlot(programSlot);
    if (armor && line == UpgradeLine::Inscription)
        return slots;

    if (armor && secondOption) {
        // The second option writes the line into all five armour pieces, including those that hold
        // no item.
        for (int s = ProgramSlot::FirstArmor; s <= ProgramSlot::Count; ++s)
            fieldOf(slotAt(slots, s), line) = chosenId;
        return slots;
    }
    fieldOf(slotAt(slots, programSlot), line) = chosenId;
    if (armor)
        return slots;
    // The check may swap the chosen upgrade for a variant made for the item's type, or clear it.
    checkSlotUpgrades(database, slots, programSlot);
    // A prefix is never copied, which matches the disabled second option in the prefix picker.
    if (!secondOption || line == UpgradeLine::Prefix)
        return slots;

    // The other of weapon and off-hand item takes the upgrade with the same stats.
    const int other = otherWeaponSlot(programSlot);
    EquipSlot& target = slotAt(slots, other);
    if (chosenId == EmptySlotId) {
        // A removal is copied to the other slot as a removal.
        fieldOf(target, line) = EmptySlotId;
    } else if (const UpgradeRecord* chosen = database.upgrades.find(chosenId)) {
        QStringList appliesTo;
        // An inscription is matched against fixed kind lists for the other slot. A suffix is
        // matched against the other slot's item type, so a target without an item, or with an
        // unknown item, gets nothing.
        if (line == UpgradeLine::Inscription) {
            appliesTo = other == ProgramSlot::Weapon ? QStringList{u"I_ZT"_qs, u"I_KE"_qs, u"I_WE"_qs}
                                                     : QStringList{u"I_FS_SD"_qs, u"I_FS"_qs};
        } else if (const ItemRecord* item = database.items.find(target.itemId)) {
            appliesTo = {item->typeCode};
        }
        if (target.itemId != EmptySlotId && !appliesTo.isEmpty()) {
            // When no upgrade matches, the target keeps its old value, and the check below then
            // decides whether that value stays.
            if (const UpgradeRecord* match = lastMatchingUpgrade(database, *chosen, appliesTo))
                fieldOf(target, line) = match->id;
        }
    }
    checkSlotUpgrades(database, slots, other);
    return slots;
}

void checkSlotUpgrades(const ItemDatabase& database, EquipSlots& slots, int programSlot) {
    // Only weapon slots holding a known, non-zero item are checked.
    if (!isWeaponSlot(programSlot))
        return;
    EquipSlot& slot = slotAt(slots, programSlot);
    const ItemRecord* item = realItem(database, slot);
    if (!item)
        return;
    // For example, a suffix made for type A on an item of type B is replaced by the last suffix
    // with the same upgrade type and stats made for B, and is cleared when there is none. An id
    // the table does not know is cleared.
    for (int* field : {&slot.prefixId, &slot.suffixId}) {
        if (*field == EmptySlotId)
            continue;
        const UpgradeRecord* upgrade = database.upgrades.find(*field);
        if (upgrade && upgrade->appliesTo == item->typeCode)
            continue;
        const UpgradeRecord* match =
            upgrade ? lastMatchingUpgrade(database, *upgrade, {item->typeCode}) : nullptr;
        *field = match ? match->id : EmptySlotId;
    }
    if (slot.inscriptionId != EmptySlotId) {
        const UpgradeRecord* inscription = database.upgrades.find(slot.inscriptionId);
        // The inscription stays only if its applies-to kind is among the item type's inscription
        // kinds.
        if (!inscription || !inscriptionKindsOf(database, item->typeCode).contains(inscription->appliesTo))
            slot.inscriptionId = EmptySlotId;
    }
}

EquipSlots stripForeignArmor(const ItemDatabase& database, EquipSlots slots, int profession) {
    const auto fits = [&](const QString& professionCode) {
        return fitsProfession(database, professionCode, profession);
    };
    for (int programSlot = ProgramSlot::FirstArmor; programSlot <= ProgramSlot::Count; ++programSlot) {
        EquipSlot& slot = slotAt(slots, programSlot);
        if (slot.itemId == EmptySlotId)
            continue;
        const ItemRecord* item = database.items.find(slot.itemId);
        // An unknown or unfit item is set to 0 rather than to the empty marker. Its insignia and
        // rune are checked afterwards either way, while the inscription field is left alone.
        if (!item || !fits(item->professionCode))
            slot.itemId = 0;
        for (int* field : {&slot.prefixId, &slot.suffixId}) {
            const UpgradeRecord* upgrade = database.upgrades.find(*field);
            if (*field != EmptySlotId && (!upgrade || !fits(upgrade->professionCode)))
                *field = EmptySlotId;
        }
    }
    return slots;
}

StatusStrip statusStrip(const ItemDatabase& database, const AttributeTable& attributes,
                        const EquipSlots& slots, int profession) {
    // The vitals come from every slot, with each slot's in-use flag as given.
    const Vitals vitals = equipmentVitals(database, templateStatsText(database, slots, profession));
    StatusStrip strip{vitals.health, vitals.energy, vitals.healthRegeneration, vitals.energyRegeneration, {}};

    // The attribute bonuses come from armour alone, because this copy marks the weapon and
    // off-hand slots unused.
    EquipSlots armor = slots;
    slotAt(armor, ProgramSlot::Weapon).inUse = false;
    slotAt(armor, ProgramSlot::Offhand).inUse = false;
    QStringList bonuses;
    for (const AttributeBonus& bonus :
         attributeBonuses(database, templateStatsText(database, armor, profession), profession)) {
        const AttributeRecord* attribute = attributes.find(bonus.attribute);
        // An attribute the table does not know is shown by its number.
        const QString name = attribute ? attribute->name : QString::number(bonus.attribute);
        bonuses.append(u"%1: %2"_qs.arg(name).arg(bonus.bonus));
    }
    strip.attributeBonuses = bonuses.isEmpty() ? u"None"_qs : bonuses.join(u"  \u00b7  "_qs);
    return strip;
}

} // namespace tessel
