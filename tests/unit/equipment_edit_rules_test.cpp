// The equipment editor's rules on the shipped item and upgrade tables: what
// the pickers offer, how a choice spreads to other slots, the re-check of a
// weapon's upgrades, profession changes and the status strip.
#include "engine/equipment/equipment_edit_rules.h"
#include "engine/equipment/item_database.h"
#include "shipped_data_support.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <initializer_list>

using namespace tessel;

namespace {

// Checks the equipment editor's rule functions against the shipped item and upgrade tables, with
// None standing for EmptySlotId in the case tables. itemPickerRequest and upgradePickerRequest
// turn a slot into a picker request with captions and type and list filters, and pickerEntries
// lists the table records that match such a request. applyItemChoice and applyUpgradeChoice return
// new slots with a choice made, spread to matching slots when the second option is taken.
// stripForeignArmor and statusStrip work on a whole slot set, the second summing health, energy,
// regeneration and attribute bonuses. Cases are built with slotsWith or decoded from template
// codes, and the last test swaps in a small hand-built ItemDatabase to show which of several
// matches wins.
constexpr int None = EmptySlotId;

// Shipped ids the cases use.
namespace Id {
// Items.
constexpr int HolyStaff = 336;        // SB, Healing Prayers
// Holy Rod shares Healing Prayers with the Healing Ankh, which lets a wand choice bring in the
// ankh and the ankh bring in this wand.
constexpr int HolyRod = 330;          // ZB (category 2), Healing Prayers
constexpr int HealingAnkh = 130;      // FS, Healing Prayers
constexpr int DivineSymbol = 129;     // FS, Divine Favor
// The sword takes "I_KE" and "I_WE" inscriptions but not the staff's "I_ZT" kind, so Have Faith is
// dropped when a staff becomes a sword.
constexpr int Sword = 158;            // ST
constexpr int StrengthShield = 145;   // SD
constexpr int HealerScalp = 77;       // KF, Monk
constexpr int CanthanVestments = 216; // BT, Monk Canthan armor
constexpr int CanthanHandwraps = 217;
constexpr int CanthanPants = 218;
constexpr int CanthanSandals = 215;
// Krytan vestments and sandals sit beside Canthan pieces in the spreading cases, so a spread by
// skin visibly swaps them.
constexpr int KrytanVestments = 220; // BT, Monk Krytan armor
constexpr int KrytanSandals = 219;
// A Mesmer chest piece: the profession test keeps it only for a Mesmer, and the Mesmer chest
// picker must list it.
constexpr int KrytanAttire = 184; // BT, Mesmer
// Upgrades.
constexpr int InsightfulStaffHead = 108;       // PX SB, Energy +5
// The Hale head and the Fortitude staff wrapping both give Health +30, but one is a prefix and the
// other a suffix, which the "a prefix stays a prefix" case uses.
constexpr int HaleStaffHead = 109;             // PX SB, Health +30
constexpr int SunderingSwordHilt = 211;        // PX ST
// The staff wrapping, sword pommel, focus core and shield handle of Fortitude all read Health +30,
// so a suffix carried between weapon and off-hand is matched through that stats text.
constexpr int StaffWrappingOfFortitude = 145;  // SX SB, Health +30
constexpr int SwordPommelOfFortitude = 146;    // SX ST, Health +30
constexpr int StaffWrappingOfEnchanting = 150; // SX SB
constexpr int FocusCoreOfFortitude = 340;      // SX FS, Health +30
constexpr int ShieldHandleOfFortitude = 346;   // SX SD, Health +30
// Have Faith is an "I_ZT" inscription, and in the previous-item cases that kind narrows the weapon
// types to the wand and the staff, ZB and SB.
constexpr int HaveFaith = 278;                 // IT I_ZT
constexpr int LetTheMemoryLiveAgain = 277;     // IT I_KE, recharge 10%
constexpr int SerenityNow = 327;               // IT I_FS, recharge 10%
constexpr int LiveForToday = 326;              // IT I_FS, Energy +15 | regeneration -1
// Same value as HolyStaff; one is looked up in the upgrade table and the other in the item table,
// so they do not clash.
constexpr int SeizeTheDay = 336;               // IT I_ZT, the same stats
// Kept on its armour piece in each of the profession cases: Monk, Mesmer and None alike.
constexpr int SurvivorInsignia = 290;          // BG, any profession
constexpr int RadiantInsignia = 291;
// Shares the value 158 with Sword, but is looked up in the upgrade table rather than the item
// table.
constexpr int SuperiorVigor = 158;      // UE, any profession
// A Monk rune: removed from the headgear when the profession is Mesmer or None, and overwritten on
// the chest when Superior Vigor is spread to all armour.
constexpr int MinorHealingPrayers = 35; // KE, Monk
constexpr int SuperiorDomination = 75;  // UE, Mesmer
} // namespace Id

// Returns the items held by the shared test::ShippedData object, so every case reads the same
// shipped tables.
const ItemDatabase& db() {
    return test::ShippedData::get().items;
}

// One slot's contents for slotsWith; the upgrade fields default to None, so a case names only the
// upgrades it sets, in prefix, suffix, inscription order.
struct SlotFill {
    int programSlot;
    int item;
    int prefix = None;
    int suffix = None;
    int inscription = None;
};

// Writes each fill into its program slot and marks it in use; colour is never set, and slots that
// are not named keep what EquipSlots{} gives them, so two results compare equal unless a rule
// changed something.
EquipSlots slotsWith(std::initializer_list<SlotFill> fills) {
    EquipSlots slots{};
    for (const SlotFill& fill : fills) {
        EquipSlot& slot = slots[static_cast<std::size_t>(fill.programSlot)];
        slot.itemId = fill.item;
        slot.prefixId = fill.prefix;
        slot.suffixId = fill.suffix;
        slot.inscriptionId = fill.inscription;
        slot.inUse = true;
    }
    return slots;
}

// Copies only the item ids of slot 1 and up; index 0 stays 0, which is why each expected array in
// the spreading cases starts with 0.
std::array<int, 8> itemsOf(const EquipSlots& slots) {
    std::array<int, 8> items{};
    for (std::size_t s = 1; s < slots.size(); ++s)
        items[s] = slots[s].itemId;
    return items;
}

// Builds the expected filter lists from UTF-16 literals.
QStringList list(std::initializer_list<const char16_t*> texts) {
    QStringList result;
    for (const char16_t* text : texts)
        result.append(QString::fromUtf16(text));
    return result;
}

// Decodes a template code and converts it with the shipped tables; a failed decode is reported,
// but the template is still converted and returned.
EquipSlots decodeSlots(const char16_t* code) {
    EquipmentTemplate equipment;
    EXPECT_TRUE(decodeEquipTemplate(QString::fromUtf16(code), equipment));
    return templateToSlots(db(), equipment);
}

} // namespace

TEST(EquipmentEditRules, ItemPickerCaptionsAndFiltersPerSlot) {
    struct Case {
        int slot;
        const char16_t* form;
        const char16_t* second;
        QStringList types;
        QStringList professions;
    };
    const Case cases[] = {
        {1, u"Select a Weapon", u"The weapon and offhand item (foci only if a wand is selected)",
         list({u"AT", u"ST", u"HR", u"SE", u"SR", u"ZB", u"SB", u"BN", u"DE"}), list({u"0"})},
        {2, u"Select an Offhand Item", u"The offhand item and the weapon (wands only if a focus is selected)",
         list({u"SD", u"FS"}), list({u"0"})},
        {3, u"Select a Headgear", u"All armor parts (if available)", list({u"KF"}), list({u"3"})},
        {4, u"Select Chest Armor Art", u"All armor parts (but the headgear)", list({u"BT"}), list({u"3"})},
        {7, u"Select Footwear Art", u"All armor parts (but the headgear)", list({u"FE"}), list({u"3"})},
    };
    // Slots 1 and 4 are filled, so currentId is checked both for slots that hold an item and for
    // the empty slots 2, 3 and 7.
    const EquipSlots slots = slotsWith({{1, Id::HolyStaff}, {4, Id::CanthanVestments}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        // With Monk, the armour slots filter by the list code "3", while the weapon and off-hand
        // slots filter by "0".
        const std::optional<PickerRequest> request = itemPickerRequest(db(), slots, c.slot, Profession::Monk);
        ASSERT_TRUE(request);
        EXPECT_EQ(request->mode, PickerMode::Items);
        EXPECT_EQ(request->formCaption, QString::fromUtf16(c.form));
        EXPECT_EQ(request->secondOption, QString::fromUtf16(c.second));
        EXPECT_TRUE(request->secondEnabled);
        // The group caption changes from the attribute wording to the armour-art wording after
        // slot 2.
        EXPECT_EQ(request->groupCaption,
                  c.slot <= 2 ? u"Set this attribute for..."_qs : u"Set this armor art for..."_qs);
        EXPECT_EQ(request->typeFilter, c.types);
        EXPECT_EQ(request->listFilter, c.professions);
        EXPECT_EQ(request->currentId, slots[static_cast<std::size_t>(c.slot)].itemId);
    }
    // Slot 0, slot 8, a negative slot and a large one all give no request.
    for (const int outside : {0, 8, -1, 31337})
        EXPECT_FALSE(itemPickerRequest(db(), slots, outside, Profession::Monk)) << outside;
}

TEST(EquipmentEditRules, UpgradePickersRunOnlyWhereTheSlotTakesTheUpgrade) {
    struct Case {
        const char* what;
        EquipSlots slots;
        int slot;
        UpgradeLine line;
        const char16_t* form; // nullptr: the picker does not run
    };
    const Case cases[] = {
        {"staff prefix", slotsWith({{1, Id::HolyStaff}}), 1, UpgradeLine::Prefix, u"Select Weapon Prefix"},
        {"wand prefix", slotsWith({{1, Id::HolyRod}}), 1, UpgradeLine::Prefix, nullptr},
        {"wand suffix", slotsWith({{1, Id::HolyRod}}), 1, UpgradeLine::Suffix, u"Select Weapon Suffix"},
        {"off-hand prefix", slotsWith({{2, Id::HealingAnkh}}), 2, UpgradeLine::Prefix, nullptr},
        {"off-hand suffix", slotsWith({{2, Id::HealingAnkh}}), 2, UpgradeLine::Suffix,
         u"Select Offhand Item Suffix"},
        {"off-hand inscription", slotsWith({{2, Id::HealingAnkh}}), 2, UpgradeLine::Inscription,
         u"Select Offhand Item Inscription"},
        {"empty weapon slot", slotsWith({}), 1, UpgradeLine::Suffix, nullptr},
        {"previous item", slotsWith({{1, 0}}), 1, UpgradeLine::Prefix, u"Select Weapon Prefix"},
        {"headgear insignia", slotsWith({{3, Id::HealerScalp}}), 3, UpgradeLine::Prefix,
         u"Select Headgear Insignia"},
        {"leg rune", slotsWith({{6, Id::CanthanPants}}), 6, UpgradeLine::Suffix, u"Select Leg Armor Rune"},
        {"armour inscription", slotsWith({{4, Id::CanthanVestments}}), 4, UpgradeLine::Inscription, nullptr},
        {"slot 8", slotsWith({}), 8, UpgradeLine::Suffix, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The profession is given as 3, the list code the Monk armour filters carry; these cases
        // check only whether a picker runs and its caption.
        const std::optional<PickerRequest> request = upgradePickerRequest(db(), c.slots, c.slot, c.line, 3);
        // A wand or off-hand prefix, an empty weapon slot, an armour inscription and slot 8 give
        // no request, while item 0 in the weapon slot still gets a prefix picker.
        ASSERT_EQ(request.has_value(), c.form != nullptr);
        if (request) {
            EXPECT_EQ(request->formCaption, QString::fromUtf16(c.form));
        }
    }
}

TEST(EquipmentEditRules, UpgradePickerTextsAndFilters) {
    // A sword, a shield and Canthan handwraps give a weapon pair and an armour piece, so the
    // weapon, off-hand and hand-armour texts all come from one slot set.
    const EquipSlots slots = slotsWith({{1, Id::Sword}, {2, Id::StrengthShield}, {5, Id::CanthanHandwraps}});
    struct Case {
        int slot;
        UpgradeLine line;
        const char16_t* group;
        const char16_t* first;
        const char16_t* second;
        bool secondEnabled;
        QStringList types;
        QStringList list;
    };
    const Case cases[] = {
        {1, UpgradeLine::Prefix, u"Use this upgrade to upgrade...", u"The weapon", u"not available", false,
         list({u"PX"}), list({u"ST"})},
        {1, UpgradeLine::Suffix, u"Use this upgrade to upgrade...", u"The weapon",
         u"The weapon and the offhand item (if available)", true, list({u"SX"}), list({u"ST"})},
        {2, UpgradeLine::Suffix, u"Use this upgrade to upgrade...", u"The offhand item",
         u"The offhand item and the weapon (if available)", true, list({u"SX"}), list({u"SD"})},
        {1, UpgradeLine::Inscription, u"Use this inscription to upgrade...", u"The weapon",
         u"The weapon and the offhand item (if available)", true, list({u"IT"}), list({u"I_KE", u"I_WE"})},
        {2, UpgradeLine::Inscription, u"Use this inscription to upgrade...", u"The offhand item",
         u"The offhand item and the weapon (if available)", true, list({u"IT"}), list({u"I_FS_SD"})},
        {5, UpgradeLine::Prefix, u"Use this insignia to upgrade...", u"The hand armor", u"All armor parts",
         true, list({u"BG"}), list({u"3", u"0"})},
        {5, UpgradeLine::Suffix, u"Use this rune to upgrade...", u"The hand armor",
         u"All armor parts - only usefull for attunement and vitae runes (and if you're going to play 55)",
         true, list({u"KE", u"HE", u"UE"}), list({u"3", u"0"})},
    };
    for (const Case& c : cases) {
        // The line is traced as a number because the same slot appears under several lines.
        SCOPED_TRACE(testing::Message() << c.slot << " line " << static_cast<int>(c.line));
        const std::optional<PickerRequest> request = upgradePickerRequest(db(), slots, c.slot, c.line, 3);
        ASSERT_TRUE(request);
        EXPECT_EQ(request->mode, PickerMode::Upgrades);
        EXPECT_EQ(request->groupCaption, QString::fromUtf16(c.group));
        EXPECT_EQ(request->firstOption, QString::fromUtf16(c.first));
        EXPECT_EQ(request->secondOption, QString::fromUtf16(c.second));
        // Only the weapon prefix has its second option disabled, in line with the earlier case
        // where an off-hand gets no prefix picker.
        EXPECT_EQ(request->secondEnabled, c.secondEnabled);
        EXPECT_EQ(request->typeFilter, c.types);
        // Inscription filters depend on the item: "I_KE" and "I_WE" for the sword and "I_FS_SD"
        // for the shield, while armour upgrades list "3" and "0".
        EXPECT_EQ(request->listFilter, c.list);
    }
    const std::optional<PickerRequest> rune = upgradePickerRequest(db(), slots, 5, UpgradeLine::Suffix, 3);
    // The rune picker's form caption is checked once, outside the table; the loop has already
    // asserted that this request exists.
    EXPECT_EQ(rune->formCaption, u"Select Hand Armor Rune");
}

// With item 0 ("[Previous Item]") the slot's other upgrades tell which
// weapon types and inscription kinds fit.
TEST(EquipmentEditRules, PreviousItemFallsBackOnTheOtherUpgrades) {
    struct Case {
        const char* what;
        EquipSlots slots;
        int slot;
        UpgradeLine line;
        QStringList list;
    };
    // The nine weapon type codes, in the order the weapon item picker lists them; when nothing
    // narrows the type, this whole list comes back.
    const QStringList allWeapons = list({u"AT", u"ST", u"HR", u"SE", u"SR", u"ZB", u"SB", u"BN", u"DE"});
    // Each case keeps item 0 and varies the other upgrades: Have Faith's "I_ZT" kind narrows the
    // types to ZB and SB, the Sundering hilt's sword type narrows inscriptions to "I_KE" and
    // "I_WE", and suffix 600, which the table lacks, narrows nothing.
    const Case cases[] = {
        {"prefix from suffix", slotsWith({{1, 0, None, Id::SwordPommelOfFortitude}}), 1, UpgradeLine::Prefix,
         list({u"ST"})},
        {"suffix from prefix", slotsWith({{1, 0, Id::InsightfulStaffHead}}), 1, UpgradeLine::Suffix,
         list({u"SB"})},
        {"prefix from inscription kind", slotsWith({{1, 0, None, None, Id::HaveFaith}}), 1,
         UpgradeLine::Prefix, list({u"ZB", u"SB"})},
        {"all weapons", slotsWith({{1, 0}}), 1, UpgradeLine::Suffix, allWeapons},
        {"unknown suffix id", slotsWith({{1, 0, None, 600}}), 1, UpgradeLine::Prefix, allWeapons},
        {"all off-hand items", slotsWith({{2, 0}}), 2, UpgradeLine::Suffix, list({u"SD", u"FS"})},
        {"off-hand from inscription", slotsWith({{2, 0, None, None, Id::LiveForToday}}), 2,
         UpgradeLine::Suffix, list({u"FS"})},
        {"inscriptions of the prefix's kind", slotsWith({{1, 0, Id::SunderingSwordHilt}}), 1,
         UpgradeLine::Inscription, list({u"I_KE", u"I_WE"})},
        {"inscriptions of the suffix's kind", slotsWith({{1, 0, None, Id::StaffWrappingOfEnchanting}}), 1,
         UpgradeLine::Inscription, list({u"I_ZT", u"I_WE"})},
        {"off-hand inscriptions of the suffix's kind", slotsWith({{2, 0, None, Id::ShieldHandleOfFortitude}}),
         2, UpgradeLine::Inscription, list({u"I_FS_SD"})},
        {"all weapon inscriptions", slotsWith({{1, 0}}), 1, UpgradeLine::Inscription,
         list({u"I_ZT", u"I_KE", u"I_WE"})},
        {"all off-hand inscriptions", slotsWith({{2, 0}}), 2, UpgradeLine::Inscription,
         list({u"I_FS_SD", u"I_FS"})},
        {"staff inscriptions", slotsWith({{1, Id::HolyStaff}}), 1, UpgradeLine::Inscription,
         list({u"I_ZT", u"I_WE"})},
    };
    // The staff case at the end holds a real item, showing that the item's own type yields "I_ZT"
    // and "I_WE" without any fallback.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<PickerRequest> request = upgradePickerRequest(db(), c.slots, c.slot, c.line, 3);
        ASSERT_TRUE(request);
        EXPECT_EQ(request->listFilter, c.list);
    }
}

TEST(EquipmentEditRules, PickerEntriesAreFilteredAndSortedByName) {
    // The insignia request copies the "BG" type and the "3", "0" list filter that the hand-armour
    // insignia picker produced for Monk.
    PickerRequest insignia;
    insignia.mode = PickerMode::Upgrades;
    insignia.programSlot = 4;
    insignia.typeFilter = list({u"BG"});
    insignia.listFilter = list({u"3", u"0"});
    const std::vector<PickerEntry> insignias = pickerEntries(db(), insignia);
    ASSERT_FALSE(insignias.empty());
    // Names must strictly increase, so the insignias come out sorted and no two share a name.
    for (std::size_t i = 1; i < insignias.size(); ++i)
        EXPECT_LT(insignias[i - 1].name, insignias[i].name);
    for (const PickerEntry& entry : insignias) {
        const UpgradeRecord* upgrade = db().upgrades.find(entry.id);
        ASSERT_NE(upgrade, nullptr);
        EXPECT_EQ(upgrade->upgradeType, u"BG");
        // Each listed insignia must be a "BG" upgrade with list code "3" or "0", so nothing
        // outside the filter slips in.
        EXPECT_TRUE(upgrade->appliesTo == u"3" || upgrade->appliesTo == u"0") << entry.id;
    }
    // A part-specific insignia shows its summary, not the lines per piece.
    const auto survivor = std::find_if(insignias.begin(), insignias.end(),
                                       [](const PickerEntry& e) { return e.id == Id::SurvivorInsignia; });
    ASSERT_NE(survivor, insignias.end());
    // The per-piece figures 15, 10 and 5 are the ones the Monk status strip adds up further down.
    EXPECT_EQ(survivor->text, u"Health +15 (chest), +10 (legs), +5 (other pieces)");

    PickerRequest prefixes;
    prefixes.mode = PickerMode::Upgrades;
    prefixes.typeFilter = list({u"PX"});
    prefixes.listFilter = list({u"AT"});
    const std::vector<PickerEntry> axe = pickerEntries(db(), prefixes);
    ASSERT_FALSE(axe.empty());
    // Id 1 is the entry the check expects among the axe ("AT") prefixes.
    const auto icy = std::find_if(axe.begin(), axe.end(), [](const PickerEntry& e) { return e.id == 1; });
    ASSERT_NE(icy, axe.end());
    EXPECT_EQ(icy->text, u"Cold Dmg:"); // a damage prefix shows its damage type

    PickerRequest inscriptions;
    inscriptions.mode = PickerMode::Upgrades;
    inscriptions.typeFilter = list({u"IT"});
    inscriptions.listFilter = list({u"I_FS"});
    const std::vector<PickerEntry> focus = pickerEntries(db(), inscriptions);
    const auto live = std::find_if(focus.begin(), focus.end(),
                                   [](const PickerEntry& e) { return e.id == Id::LiveForToday; });
    ASSERT_NE(live, focus.end());
    // Two stats give two lines joined by CR LF.
    EXPECT_EQ(live->text, u"Energy +15\r\nEnergy regeneration -1");

    // No slots and a Mesmer profession; the request is used directly, relying on slot 4 giving
    // one, as the item-picker test shows.
    const std::optional<PickerRequest> chest = itemPickerRequest(db(), {}, 4, Profession::Mesmer);
    const std::vector<PickerEntry> mesmerChests = pickerEntries(db(), *chest);
    EXPECT_FALSE(mesmerChests.empty());
    for (const PickerEntry& entry : mesmerChests) {
        const ItemRecord* item = db().items.find(entry.id);
        EXPECT_EQ(item->typeCode, u"BT");
        // Profession code "5" on each entry shows that the Mesmer request lists only Mesmer
        // chests, with no "0" entries for armour.
        EXPECT_EQ(item->professionCode, u"5");
        EXPECT_FALSE(entry.text.isEmpty());
    }
    EXPECT_TRUE(std::any_of(mesmerChests.begin(), mesmerChests.end(),
                            [](const PickerEntry& e) { return e.id == Id::KrytanAttire; }));
}

TEST(EquipmentEditRules, ItemChoiceSpreadsToTheMatchingSlots) {
    struct Case {
        const char* what;
        EquipSlots slots;
        int slot;
        int item;
        bool second;
        std::array<int, 8> items;
    };
    // With the second option a wand pulls in the focus of its attribute and a focus pulls in the
    // matching wand, replacing the sword or shield; a staff brings no focus, so the shield stays.
    const EquipSlots weapons = slotsWith({{1, Id::Sword}, {2, Id::StrengthShield}});
    // Krytan chest and sandals, Canthan handwraps, a headgear and no legs: spreading a Canthan
    // chest by skin swaps some parts, keeps others, fills the legs and leaves the headgear alone.
    const EquipSlots armor = slotsWith(
        {{3, Id::HealerScalp}, {4, Id::KrytanVestments}, {5, Id::CanthanHandwraps}, {7, Id::KrytanSandals}});
    // Item 0 spread with the second option fills chest, hands, legs and feet with 0 but skips the
    // headgear, just as a real armour piece does.
    const Case cases[] = {
        {"wand brings the focus of its attribute",
         weapons,
         1,
         Id::HolyRod,
         true,
         {0, Id::HolyRod, Id::HealingAnkh, None, None, None, None, None}},
        {"focus brings the wand of its attribute",
         weapons,
         2,
         Id::HealingAnkh,
         true,
         {0, Id::HolyRod, Id::HealingAnkh, None, None, None, None, None}},
        {"first option changes one slot",
         weapons,
         1,
         Id::HolyRod,
         false,
         {0, Id::HolyRod, Id::StrengthShield, None, None, None, None, None}},
        {"a staff brings no focus",
         weapons,
         1,
         Id::HolyStaff,
         true,
         {0, Id::HolyStaff, Id::StrengthShield, None, None, None, None, None}},
        {"a focus of another attribute brings its own wand",
         slotsWith({{1, Id::HolyRod}}),
         2,
         Id::DivineSymbol,
         true,
         {0, 143, Id::DivineSymbol, None, None, None, None, None}},
        {"armour by skin, headgear kept",
         armor,
         4,
         Id::CanthanVestments,
         true,
         {0, None, None, Id::HealerScalp, Id::CanthanVestments, Id::CanthanHandwraps, Id::CanthanPants,
          Id::CanthanSandals}},
        {"headgear has no other pieces",
         armor,
         3,
         78,
         true,
         {0, None, None, 78, Id::KrytanVestments, Id::CanthanHandwraps, None, Id::KrytanSandals}},
        {"armour first option",
         armor,
         4,
         Id::CanthanVestments,
         false,
         {0, None, None, Id::HealerScalp, Id::CanthanVestments, Id::CanthanHandwraps, None,
          Id::KrytanSandals}},
        {"previous item for all parts but the headgear",
         armor,
         6,
         0,
         true,
         {0, None, None, Id::HealerScalp, 0, 0, 0, 0}},
        {"previous item for one part",
         armor,
         6,
         0,
         false,
         {0, None, None, Id::HealerScalp, Id::KrytanVestments, Id::CanthanHandwraps, 0, Id::KrytanSandals}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only item ids are compared here, so upgrades that the weapon re-check clears do not
        // affect these cases.
        EXPECT_EQ(itemsOf(applyItemChoice(db(), c.slots, c.slot, c.item, c.second)), c.items);
    }
}

TEST(EquipmentEditRules, CancelAndOutsideSlotsChangeNothing) {
    const EquipSlots slots =
        slotsWith({{1, Id::HolyStaff, Id::InsightfulStaffHead, Id::StaffWrappingOfEnchanting, Id::HaveFaith},
                   {4, Id::CanthanVestments, Id::SurvivorInsignia, Id::SuperiorVigor}});
    for (const bool second : {false, true}) {
        for (int slot = 0; slot <= 8; ++slot) {
            // An EmptySlotId choice, the picker's cancel, returns the slots unchanged for slots 0
            // to 8 and for all three upgrade lines, under either option.
            EXPECT_EQ(applyItemChoice(db(), slots, slot, EmptySlotId, second), slots) << slot;
            for (const UpgradeLine line :
                 {UpgradeLine::Prefix, UpgradeLine::Suffix, UpgradeLine::Inscription})
                EXPECT_EQ(applyUpgradeChoice(db(), slots, slot, line, EmptySlotId, second), slots) << slot;
        }
        // Slots outside the range also return the slots unchanged when given a real item.
        for (const int outside : {0, 8, -3})
            EXPECT_EQ(applyItemChoice(db(), slots, outside, Id::Sword, second), slots) << outside;
    }
}

TEST(EquipmentEditRules, ChangingTheWeaponRechecksItsUpgrades) {
    struct Case {
        const char* what;
        SlotFill before;
        int item;
        SlotFill after;
    };
    // Traced: a sword with a Sundering hilt and a Fortitude pommel becomes a Holy Staff; the
    // pommel's Health +30 finds the staff wrapping with the same stats, while the hilt is expected
    // to go.
    const Case cases[] = {
        {"suffix and prefix move to the staff's of the same stats",
         {1, Id::Sword, Id::SunderingSwordHilt, Id::SwordPommelOfFortitude},
         Id::HolyStaff,
         {1, Id::HolyStaff, None, Id::StaffWrappingOfFortitude}},
        // The sword's only upgrade with the staff head's stats is a suffix: a
        // prefix never turns into one.
        {"a prefix stays a prefix",
         {1, Id::HolyStaff, Id::HaleStaffHead, Id::StaffWrappingOfFortitude},
         Id::Sword,
         {1, Id::Sword, None, Id::SwordPommelOfFortitude}},
        {"a wand loses its prefix",
         {1, Id::HolyStaff, Id::InsightfulStaffHead, None, Id::HaveFaith},
         Id::HolyRod,
         {1, Id::HolyRod, None, None, Id::HaveFaith}},
        {"an inscription the kind does not take goes",
         {1, Id::HolyStaff, None, None, Id::HaveFaith},
         Id::Sword,
         {1, Id::Sword, None, None, None}},
        {"the same kind keeps everything",
         {1, 147, Id::InsightfulStaffHead, Id::StaffWrappingOfEnchanting, Id::HaveFaith},
         Id::HolyStaff,
         {1, Id::HolyStaff, Id::InsightfulStaffHead, Id::StaffWrappingOfEnchanting, Id::HaveFaith}},
        {"off-hand suffix to the shield's",
         {2, Id::HealingAnkh, None, Id::FocusCoreOfFortitude, Id::SerenityNow},
         Id::StrengthShield,
         {2, Id::StrengthShield, None, Id::ShieldHandleOfFortitude, None}},
        {"unknown upgrades go", {1, Id::Sword, 600, 30000, 512}, Id::HolyStaff, {1, Id::HolyStaff}},
        {"previous item leaves the upgrades",
         {1, Id::Sword, Id::SunderingSwordHilt, None, Id::HaveFaith},
         0,
         {1, 0, Id::SunderingSwordHilt, None, Id::HaveFaith}},
        {"an unknown item leaves the upgrades",
         {1, Id::Sword, Id::SunderingSwordHilt},
         600,
         {1, 600, Id::SunderingSwordHilt}},
    };
    // Item 0 and item 600, which the table lacks, skip the re-check and keep every upgrade; on a
    // known item, upgrade ids the tables lack are cleared.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first option keeps the change to the chosen slot, and the whole slot set is
        // compared, so a stray upgrade anywhere makes the case fail.
        const EquipSlots after =
            applyItemChoice(db(), slotsWith({c.before}), c.before.programSlot, c.item, false);
        EXPECT_EQ(after, slotsWith({c.after}));
    }
}

TEST(EquipmentEditRules, UpgradeChoiceSpreadsByStats) {
    struct Case {
        const char* what;
        EquipSlots slots;
        int slot;
        UpgradeLine line;
        int upgrade;
        bool second;
        EquipSlots expected;
    };
    const EquipSlots staffAndShield = slotsWith({{1, Id::HolyStaff}, {2, Id::StrengthShield}});
    // A wand and a focus of the same attribute: Live for Today and Seize the Day, which share
    // their stats, move between the two in both directions.
    const EquipSlots wandAndFocus = slotsWith({{1, Id::HolyRod}, {2, Id::HealingAnkh}});
    // A Monk set with a rune already on the chest: the insignia spread leaves that suffix alone,
    // while the Superior Vigor spread overwrites it.
    const EquipSlots monk = slotsWith({{3, Id::HealerScalp},
                                       {4, Id::CanthanVestments, None, Id::MinorHealingPrayers},
                                       {5, Id::CanthanHandwraps},
                                       {6, Id::CanthanPants},
                                       {7, Id::CanthanSandals}});
    const Case cases[] = {
        {"suffix to the shield", staffAndShield, 1, UpgradeLine::Suffix, Id::StaffWrappingOfFortitude, true,
         slotsWith({{1, Id::HolyStaff, None, Id::StaffWrappingOfFortitude},
                    {2, Id::StrengthShield, None, Id::ShieldHandleOfFortitude}})},
        {"suffix from the focus to the staff", slotsWith({{1, Id::HolyStaff}, {2, Id::HealingAnkh}}), 2,
         UpgradeLine::Suffix, Id::FocusCoreOfFortitude, true,
         slotsWith({{1, Id::HolyStaff, None, Id::StaffWrappingOfFortitude},
                    {2, Id::HealingAnkh, None, Id::FocusCoreOfFortitude}})},
        {"suffix without a match elsewhere", staffAndShield, 1, UpgradeLine::Suffix,
         Id::StaffWrappingOfEnchanting, true,
         slotsWith({{1, Id::HolyStaff, None, Id::StaffWrappingOfEnchanting}, {2, Id::StrengthShield}})},
        {"suffix with no off-hand item", slotsWith({{1, Id::HolyStaff}}), 1, UpgradeLine::Suffix,
         Id::StaffWrappingOfFortitude, true,
         slotsWith({{1, Id::HolyStaff, None, Id::StaffWrappingOfFortitude}})},
        {"suffix first option", staffAndShield, 1, UpgradeLine::Suffix, Id::StaffWrappingOfFortitude, false,
         slotsWith({{1, Id::HolyStaff, None, Id::StaffWrappingOfFortitude}, {2, Id::StrengthShield}})},
        {"inscription from the focus to the wand", wandAndFocus, 2, UpgradeLine::Inscription,
         Id::LiveForToday, true,
         slotsWith({{1, Id::HolyRod, None, None, Id::SeizeTheDay},
                    {2, Id::HealingAnkh, None, None, Id::LiveForToday}})},
        {"inscription from the wand to the focus", wandAndFocus, 1, UpgradeLine::Inscription, Id::SeizeTheDay,
         true,
         slotsWith({{1, Id::HolyRod, None, None, Id::SeizeTheDay},
                    {2, Id::HealingAnkh, None, None, Id::LiveForToday}})},
        // The focus inscription with the same stats is no shield inscription:
        // the re-check takes it off again.
        {"inscription the shield does not take", slotsWith({{1, Id::Sword}, {2, Id::StrengthShield}}), 1,
         UpgradeLine::Inscription, Id::LetTheMemoryLiveAgain, true,
         slotsWith({{1, Id::Sword, None, None, Id::LetTheMemoryLiveAgain}, {2, Id::StrengthShield}})},
        {"no upgrade for both",
         slotsWith({{1, Id::HolyStaff, None, Id::StaffWrappingOfFortitude},
                    {2, Id::StrengthShield, None, Id::ShieldHandleOfFortitude}}),
         2, UpgradeLine::Suffix, 0, true, staffAndShield},
        {"insignia to all armour", monk, 6, UpgradeLine::Prefix, Id::SurvivorInsignia, true,
         slotsWith({{3, Id::HealerScalp, Id::SurvivorInsignia},
                    {4, Id::CanthanVestments, Id::SurvivorInsignia, Id::MinorHealingPrayers},
                    {5, Id::CanthanHandwraps, Id::SurvivorInsignia},
                    {6, Id::CanthanPants, Id::SurvivorInsignia},
                    {7, Id::CanthanSandals, Id::SurvivorInsignia}})},
        {"rune to all armour", monk, 3, UpgradeLine::Suffix, Id::SuperiorVigor, true,
         slotsWith({{3, Id::HealerScalp, None, Id::SuperiorVigor},
                    {4, Id::CanthanVestments, None, Id::SuperiorVigor},
                    {5, Id::CanthanHandwraps, None, Id::SuperiorVigor},
                    {6, Id::CanthanPants, None, Id::SuperiorVigor},
                    {7, Id::CanthanSandals, None, Id::SuperiorVigor}})},
        {"no rune for one piece", monk, 4, UpgradeLine::Suffix, 0, false,
         slotsWith({{3, Id::HealerScalp},
                    {4, Id::CanthanVestments},
                    {5, Id::CanthanHandwraps},
                    {6, Id::CanthanPants},
                    {7, Id::CanthanSandals}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Upgrade 0 clears the line in the chosen slot and, with the second option, also in the
        // partner slot, as "no upgrade for both" shows; Enchanting, which has no shield match,
        // leaves the shield untouched.
        EXPECT_EQ(applyUpgradeChoice(db(), c.slots, c.slot, c.line, c.upgrade, c.second), c.expected);
    }
}

TEST(EquipmentEditRules, ProfessionChangeStripsForeignArmor) {
    // A Monk set with a Mesmer chest placed in the hand slot, item 600 that the table lacks on the
    // legs, item 0 on the feet, and upgrade ids 30000 and 512 that no table holds.
    const EquipSlots monk = slotsWith({{1, Id::HolyStaff, Id::InsightfulStaffHead},
                                       {3, Id::HealerScalp, Id::SurvivorInsignia, Id::MinorHealingPrayers},
                                       {4, Id::CanthanVestments, Id::RadiantInsignia, Id::SuperiorVigor},
                                       {5, Id::KrytanAttire, None, Id::SuperiorDomination},
                                       {6, 600, 30000},
                                       {7, 0, 512, Id::SuperiorVigor}});
    struct Case {
        int profession;
        EquipSlots expected;
    };
    // Traced over the three cases: armour not of the profession becomes item 0 rather than empty.
    // Survivor, Radiant and Superior Vigor stay in all three, the Monk rune goes for Mesmer and
    // None, Superior Domination goes for Monk and None, 600, 30000 and 512 go in all three, and
    // the weapon stays as it was.
    const Case cases[] = {
        {Profession::Monk, slotsWith({{1, Id::HolyStaff, Id::InsightfulStaffHead},
                                      {3, Id::HealerScalp, Id::SurvivorInsignia, Id::MinorHealingPrayers},
                                      {4, Id::CanthanVestments, Id::RadiantInsignia, Id::SuperiorVigor},
                                      {5, 0},
                                      {6, 0},
                                      {7, 0, None, Id::SuperiorVigor}})},
        {Profession::Mesmer, slotsWith({{1, Id::HolyStaff, Id::InsightfulStaffHead},
                                        {3, 0, Id::SurvivorInsignia},
                                        {4, 0, Id::RadiantInsignia, Id::SuperiorVigor},
                                        {5, Id::KrytanAttire, None, Id::SuperiorDomination},
                                        {6, 0},
                                        {7, 0, None, Id::SuperiorVigor}})},
        {Profession::None, slotsWith({{1, Id::HolyStaff, Id::InsightfulStaffHead},
                                      {3, 0, Id::SurvivorInsignia},
                                      {4, 0, Id::RadiantInsignia, Id::SuperiorVigor},
                                      {5, 0},
                                      {6, 0},
                                      {7, 0, None, Id::SuperiorVigor}})},
    };
    for (const Case& c : cases)
        EXPECT_EQ(stripForeignArmor(db(), monk, c.profession), c.expected) << c.profession;
}

// Ids no table holds (codes carry up to 32,767) are looked up, never indexed.
TEST(EquipmentEditRules, UnknownIdsInSlotsAreSafe) {
    const EquipSlots slots = slotsWith({{1, 30000, 600, 30000, 32767},
                                        {2, 600, None, 513, 600},
                                        {3, 32767, 600, 30000},
                                        {4, 513, 30000, 600}});
    // Each rule function is called on each program slot with ids no table holds; the results are
    // thrown away, and the calls only have to complete.
    for (int slot = 1; slot <= ProgramSlot::Count; ++slot) {
        EXPECT_TRUE(itemPickerRequest(db(), slots, slot, 3));
        for (const UpgradeLine line : {UpgradeLine::Prefix, UpgradeLine::Suffix, UpgradeLine::Inscription}) {
            if (const std::optional<PickerRequest> request = upgradePickerRequest(db(), slots, slot, line, 3))
                pickerEntries(db(), *request);
            applyUpgradeChoice(db(), slots, slot, line, Id::SurvivorInsignia, true);
        }
        applyItemChoice(db(), slots, slot, Id::HolyRod, true);
        // An item id that the table lacks is passed as the choice as well.
        applyItemChoice(db(), slots, slot, 30000, true);
    }
    // None of the unknown ids gives an attribute bonus, so the strip shows "None".
    const StatusStrip strip = statusStrip(db(), test::ShippedData::get().base.attributes, slots, 3);
    EXPECT_EQ(strip.attributeBonuses, u"None");
    // An unknown weapon takes suffixes of any weapon type.
    EXPECT_EQ(upgradePickerRequest(db(), slots, 1, UpgradeLine::Suffix, 3)->listFilter.size(), 9);
}

TEST(EquipmentEditRules, StatusStripOfNewAndRealTemplates) {
    const AttributeTable& attributes = test::ShippedData::get().base.attributes;
    struct Case {
        const char16_t* code;
        int profession;
        int health;
        int energy;
        const char16_t* bonuses;
    };
    // By hand, from the game's rules: base 480 health, 20 energy, +2 energy
    // regeneration.
    // Monk: Superior Vigor +50, Vitae +10, Survivor insignias 15 + 10 + 3 × 5;
    // staff +10 energy, Insightful head +5. Healer headgear +1 and a minor
    // rune +1 in Healing Prayers, minor runes +1 in Protection Prayers and
    // Divine Favor.
    // Mesmer: Superior Domination Magic −75 health; Radiant insignias 3 + 2 +
    // 3 × 1, three Attunement runes 3 × 2, staff 10, Insightful head 5, "Have
    // Faith" 5 while enchanted. Headgear +1 and superior rune +3 in Domination
    // Magic, a minor rune in Fast Casting.
    const Case cases[] = {
        {u"PEBA", Profession::Monk, 480, 20, u"None"},
        {u"PkpBUnYjleqwmkI900mkIDLbikIHRvmkILhzmkINBA", Profession::Monk, 580, 35,
         u"Healing Prayers: 2  \u00b7  Divine Favor: 1  \u00b7  Protection Prayers: 1"},
        {u"Pgp5PCjcJCXhRCWnrwItw0VYkgt3KMSwiJHsIb+K", Profession::Mesmer, 405, 54,
         u"Domination Magic: 4  \u00b7  Fast Casting: 1"},
    };
    // Traced from the notes: Monk health 480 + 50 + 10 + 15 + 10 + 15 = 580 and energy 20 + 10 + 5
    // = 35; Mesmer health 480 − 75 = 405 and energy 20 + 8 + 6 + 10 + 5 + 5 = 54.
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.code).toStdString());
        const StatusStrip strip = statusStrip(db(), attributes, decodeSlots(c.code), c.profession);
        EXPECT_EQ(strip.health, c.health);
        EXPECT_EQ(strip.energy, c.energy);
        EXPECT_EQ(strip.healthRegeneration, 0);
        EXPECT_EQ(strip.energyRegeneration, 2);
        // The bonus text lists each attribute with its total, separated by a spaced middle dot.
        EXPECT_EQ(strip.attributeBonuses, QString::fromUtf16(c.bonuses));
    }

    // Slots not in use count for nothing, and the weapon's bonus is no armour bonus.
    EquipSlots monk = decodeSlots(u"PkpBUnYjleqwmkI900mkIDLbikIHRvmkILhzmkINBA");
    monk[ProgramSlot::Chest].inUse = false;
    const StatusStrip withoutChest = statusStrip(db(), attributes, monk, Profession::Monk);
    // The chest held the Superior Vigor and the 15-health Survivor insignia, so without it the
    // health is 580 − 50 − 15 = 515.
    EXPECT_EQ(withoutChest.health, 580 - 50 - 15);
    // A two-handed staff makes the off-hand item count for nothing.
    const EquipSlots staffAndFocus = slotsWith({{1, Id::HolyStaff}, {2, Id::HealingAnkh}});
    // Base 20 plus 10 from the staff gives 30, so the focus adds nothing beside a staff.
    EXPECT_EQ(statusStrip(db(), attributes, staffAndFocus, Profession::Monk).energy, 30);
    const EquipSlots wandAndFocus = slotsWith({{1, Id::HolyRod}, {2, Id::HealingAnkh}});
    // Beside a wand the focus counts again, and the pair adds 12 to the base 20.
    EXPECT_EQ(statusStrip(db(), attributes, wandAndFocus, Profession::Monk).energy, 32);
}

// The shipped tables hold one match for each of these look-ups; a small table
// with two shows that the last one is taken.
TEST(EquipmentEditRules, CarryOverTakesTheLastMatch) {
    ItemDatabase small;
    // Each record gets profession "1" and either an attribute or a skin name, the fields the
    // carry-over matches on.
    const auto item = [&](int id, const char16_t* type, const char16_t* attribute, const char16_t* skin) {
        ItemRecord record;
        record.id = id;
        record.typeCode = QString::fromUtf16(type);
        record.professionCode = u"1"_qs;
        record.attribute = QString::fromUtf16(attribute);
        record.skinName = QString::fromUtf16(skin);
        small.items.set(id, record);
    };
    // Wand 1 and two Fire foci, 2 and 3, give the wand two equally good partners.
    item(1, u"ZB", u"Fire", u"");
    item(2, u"FS", u"Fire", u"");
    item(3, u"FS", u"Fire", u"");
    // Chest 4 and two Plate "HE" records, 5 and 6, give the chest's skin two matches for the hand
    // slot.
    item(4, u"BT", u"", u"Plate");
    item(5, u"HE", u"", u"Plate");
    item(6, u"HE", u"", u"Plate");
    // Suffix 10 fits "ZB", while 11 and 12 fit "FS", all with Health +30, so the wand's suffix has
    // two same-stats matches on the focus.
    for (const int id : {10, 11, 12}) {
        UpgradeRecord upgrade;
        upgrade.id = id;
        upgrade.appliesTo = id == 10 ? u"ZB"_qs : u"FS"_qs;
        upgrade.upgradeType = u"SX"_qs;
        upgrade.stats = u"Health +30"_qs;
        small.upgrades.set(id, upgrade);
    }

    // The off-hand receives 3, the later of the two Fire foci.
    EXPECT_EQ(applyItemChoice(small, {}, 1, 1, true)[ProgramSlot::Offhand].itemId, 3);
    // The hands receive 6, the later of the two Plate records.
    EXPECT_EQ(applyItemChoice(small, {}, 4, 4, true)[ProgramSlot::Hands].itemId, 6);
    const EquipSlots suffixed =
        applyUpgradeChoice(small, slotsWith({{1, 1}, {2, 2}}), 1, UpgradeLine::Suffix, 10, true);
    // The focus gets 12 rather than 11.
    EXPECT_EQ(suffixed[ProgramSlot::Offhand].suffixId, 12);
}
