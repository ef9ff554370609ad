// Equipment code text -> template -> code again, and -> slots -> template ->
// code -> slots; every lookup of the item database runs on what the code names
// (ids reach 32,767 while the tables hold 0 to 512).
#include "engine/base/base_tables.h"
#include "engine/equipment/equipment_template.h"
#include "engine/equipment/item_database.h"
#include "engine/equipment/item_texts.h"

#include <QString>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

using namespace tessel;

// A few rows of every kind the operations treat differently.
const char Items[] =
    "ID;TypeCode;ProfessionCode;KindName;Category;Name;BaseValueKind;BaseValue;Attribute;SkinName\r\n"
    "1;SB;0;Staff;1;Holy Staff;Holy Dmg:;11-22;Healing Prayers;Holy Staff\r\n"
    "2;ZB;0;Zauberstab;2;Cane;Chaos Dmg:;11-22;Domination Magic;Cane\r\n"
    "3;FS;0;Focus;2;Healing Ankh;Energy;+12;Healing Prayers;Healing Ankh\r\n"
    "4;KF;3;Headgear;3;Healer Scalp Design;Armor:;60;Healing Prayers;Healer Scalp Design\r\n"
    "5;BT;3;Chest Armor;3;Canthan Vestments;Armor:;60;;Monk Canthan armor\r\n"
    "6;KF;E;Headgear;3;Storm's Eye;Armor:;60;Air Magic;Storm's Eye\r\n"
    "300;HE;5;Hand Armor;3;Krytan Gloves;Armor:;60;;Mesmer Krytan armor\r\n"
    "512;SQ;X;Odd;2;Odd Thing;Armor:;16;Strength;Odd\r\n"
    "END";
const char Upgrades[] =
    "ID;AppliesTo;ProfessionCode;UpgradeType;Name;IconIndex;NamePart;Stats\r\n"
    "1;SB;X;PX;Icy Staff Head;1;Icy;SCHADEN_Cold Dmg:\r\n"
    "2;SB;X;PX;Zealous Staff Head;2;Zealous;Energy gain on hit +1|Energy regeneration -1\r\n"
    "3;SB;X;SX;Staff Wrapping of Fortitude;3;of Fortitude;Health +30\r\n"
    "4;I_ZT;I_ZT;IT;\"Seize the Day\";4;;Energy +15|Energy regeneration -1\r\n"
    "5;0;X;BG;Survivor Insignia;5;Survivor;TEILSPEZIFISCH_Health +15 (chest)|||Health +15||Health +10\r\n"
    "6;3;3;UE;Monk Rune of Superior Healing Prayers;6;of Superior Healing Prayers;"
    "Healing Prayers +3 (non-stacking)|Health -75\r\n"
    "7;0;X;KE;Rune of Vitae;7;of Vitae;Health +10 (stacking)\r\n"
    "8;5;5;BG;Plain Insignia;8;ENTFERNEN;Armor +1\r\n"
    "511;ZZ;X;ZZ;Odd Upgrade;511;Odd;Nothing\r\n"
    "END";
// Only the SB and ZB type codes have weapon-kind rows; the other type codes in Items have none
// here.
const char WeaponKinds[] =
    "TypeCode;OffhandStats;Inscriptions;KindName;Hands;StatsTemplate\r\n"
    "SB;0;I_ZT|I_WE;Staff;two-handed;GRUNDWERTDATEN|Energy +10|INSCHRIFT|PRAEFIX|SUFFIX\r\n"
    "ZB;1;I_ZT|I_WE;Zauberstab;one-handed;GRUNDWERTDATEN|INSCHRIFT|PRAEFIX|SUFFIX\r\n"
    "END";
// Keys run only from 0 to 3, so the professions 5, 11 and 32767 used in the loop below have no row
// here.
const char Professions[] =
    "Key;Name;ArmorRating;ChestText;HandsText;LegsText;FeetText;ArmorClassText;TeamBuilderName\r\n"
    "0;No Profession;0;;;;;;None\r\n"
    "1;Warrior;80;;;;;Armor +20 (vs. physical damage);Warrior\r\n"
    "2;Ranger;70;;;;;;Ranger\r\n"
    "3;Monk;60;Energy regeneration +1;Energy +5;;;;Monk\r\n"
    "END";
// Attributes and Replacements are loaded into BaseTables; they are not part of the list handed to
// loadItemDatabase.
const char Attributes[] = "ID;WikiName;Name;ShortName;ProfessionKey;IsPrimary;Remark\r\n"
                          "13;Healing Prayers;Healing Prayers;Healing;3;0;Healing Prayers\r\n"
                          "16;Divine Favor;Divine Favor;Div. Favor;3;1;Divine Favor\r\n"
                          "END";
const char Replacements[] =
    "Key;Text\r\n"
    "Praefix;AUFRUESTUNG GEGENSTAND\r\n"
    "Suffix;GEGENSTAND AUFRUESTUNG\r\n"
    "Erfordert;GRUNDWERTART GRUNDWERT (Requires 9 ATTRIBUT)\r\n"
    "Ruestungsteil;RUESTUNG|KLASSE|ENERGIE|KOPFTEIL|BEFAEHIGUNG|RUNE|RUECKGEWINNUNG\r\n"
    "Ruestung;Armor: RUESTUNG\r\n"
    "Kopfteil;+1 KOPFTEIL\r\n"
    "AndereStelle;Energy +\r\n"
    "Lebenspunkte;Health\r\n"
    "Energie;Energy\r\n"
    "LebenspunkteR;Health regeneration\r\n"
    "EnergieR;Energy regeneration\r\n"
    "NichtStapelbar;(non-stacking)\r\n"
    "END";

// Built once, on the first call, and kept for every later input. If any table fails to load, the
// process aborts, so a broken fixture shows up as a crash on the first input rather than as inputs
// that are quietly skipped.
const ItemDatabase& testDatabase() {
    static const std::unique_ptr<ItemDatabase> database = [] {
        BaseTables base;
        auto loaded = std::make_unique<ItemDatabase>();
        if (!base.attributes.load(Attributes) || !base.replacements.load(Replacements) ||
            !loadItemDatabase({Items, Upgrades, WeaponKinds, Professions}, base, *loaded))
            std::abort();
        return loaded;
    }();
    return *database;
}

// Aborting is how the fuzzer learns that a property failed.
void check(bool condition) {
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ItemDatabase& db = testDatabase();
    // fromUtf8 replaces invalid sequences, so every byte string becomes some text for the decoder.
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    EquipmentTemplate equipment;
    // Text that does not decode is not a failure; only decoded templates are checked.
    if (!decodeEquipTemplate(text, equipment))
        return 0;
    // A decoded header is 8 bits wide in the current format and 4 in the old one, the same widths
    // checked after re-encoding below.
    check(equipment.headerBits == 8 || equipment.headerBits == 4);
    check(equipment.itemCount <= EquipmentTemplate::MaxItems);

    // Encoding what was decoded and decoding it again gives the same fields.
    for (const bool oldFormat : {false, true}) {
        const QString code = equipTemplateCode(equipment, oldFormat);
        // A written code never exceeds 100 characters in either format.
        check(code.size() <= 100);
        EquipmentTemplate again;
        check(decodeEquipTemplate(code, again));
        // Only the header width follows the chosen format; the item and modifier bit widths and
        // all the items must come back unchanged.
        check(again.headerBits == (oldFormat ? 4 : 8));
        check(again.itemBits == equipment.itemBits && again.modifierBits == equipment.modifierBits);
        check(again.itemCount == equipment.itemCount && again.items == equipment.items);
    }

    // Every lookup on the decoded ids.
    for (int i = 0; i < equipment.itemCount; ++i) {
        // itemCount was bounded by MaxItems above, so the index stays inside items.
        const EquipmentItem& item = equipment.items[static_cast<std::size_t>(i)];
        (void)itemFullName(db, item);
        // The list includes -1 and 32767, which lie outside the 0 to 11 index range checked below,
        // so lookups see out-of-range professions too. Whatever the profession, at most two
        // attribute bonuses may come back.
        for (const int profession : {-1, 0, 3, 5, 11, 32767}) {
            const QString stats = itemStatsText(db, item, profession);
            (void)equipmentVitals(db, stats);
            check(attributeBonuses(db, stats, profession).size() <= 2);
        }
    }
    const QString profession = templateProfession(db, equipment);
    const int index = professionIndexOf(db, profession);
    // The profession named for any template must map to an index from 0 to 11.
    check(index >= 0 && index <= 11);

    // Slots -> template -> code -> template -> slots is stable after one pass.
    const EquipSlots slots = templateToSlots(db, equipment);
    (void)equipmentVitals(db, templateStatsText(db, slots, index));
    // fitted is the template after one pass through slots. Encoding it, decoding the code and
    // passing the result through slots again must give exactly fitted, and sameEquipTemplate with
    // true must agree.
    const EquipmentTemplate fitted = slotsToTemplate(db, slots);
    EquipmentTemplate decoded;
    check(decodeEquipTemplate(equipTemplateCode(fitted, false), decoded));
    check(slotsToTemplate(db, templateToSlots(db, decoded)) == fitted);
    check(sameEquipTemplate(db, fitted, decoded, true));
    (void)stripForeignArmor(db, equipment);
    (void)mergeWeaponSet(db, equipment, decoded);
    return 0;
}
