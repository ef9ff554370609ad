// The item and upgrade database on small fixture tables that show
// each rule, and the code conversions that need the tables.
#include "engine/base/base_tables.h"
#include "engine/equipment/equipment_template.h"
#include "engine/equipment/item_database.h"
#include "engine/equipment/item_texts.h"
#include "platform/data_libraries.h"
#include "test_support.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using namespace tessel;

namespace {

// Fixture files are read from the "equipment/" folder of the test fixtures.
QByteArray fixture(const char* name) {
    return test::readBytes(test::fixturePath(u"equipment/"_qs + QString::fromLatin1(name)));
}

// The four tables are given in the order of their csv.dll resource numbers 1 to 4: items,
// upgrades, weapon kinds and professions.
ItemDatabaseResources fixtureResources() {
    return {fixture("items.csv"), fixture("upgrades.csv"), fixture("weapon_kinds.csv"),
            fixture("professions.csv")};
}

// The base tables are built once per test run. A failed load is reported in whichever test first
// calls this.
const BaseTables& fixtureBase() {
    static const BaseTables base = [] {
        BaseTables tables;
        EXPECT_TRUE(tables.attributes.load(fixture("attributes.csv")));
        EXPECT_TRUE(tables.replacements.load(fixture("replacements.csv")));
        return tables;
    }();
    return base;
}

// The fixture database is loaded once and shared by the tests below. A load error is printed with
// its message, and the database stays in whatever state the load left it.
const ItemDatabase& itemDatabase() {
    static const std::unique_ptr<ItemDatabase> database = [] {
        auto loaded = std::make_unique<ItemDatabase>();
        QString error;
        EXPECT_TRUE(
            (error = test::failureOf(loadItemDatabase(fixtureResources(), fixtureBase(), *loaded))).isEmpty())
            << error.toStdString();
        return loaded;
    }();
    return *database;
}

// Modifiers are stored in the order given and counted. Dye 9 is the default the slot conversion
// writes.
EquipmentItem makeItem(int codeSlot, int id, std::initializer_list<int> modifiers = {}, int color = 9) {
    EquipmentItem item;
    item.codeSlot = codeSlot;
    item.itemId = id;
    item.color = static_cast<std::uint8_t>(color);
    for (const int modifier : modifiers)
        item.modifiers[item.modifierCount++] = modifier;
    return item;
}

// The header fields are fixed so that tests can compare templates field by field. The merge test
// shows which of them get recomputed.
EquipmentTemplate makeTemplate(std::initializer_list<EquipmentItem> items) {
    EquipmentTemplate equipment;
    equipment.headerBits = 8;
    equipment.templateType = 15;
    equipment.itemBits = 10;
    equipment.modifierBits = 9;
    for (const EquipmentItem& item : items)
        equipment.items[equipment.itemCount++] = item;
    return equipment;
}

// Lines are joined with CRLF, the separator the stats texts use.
QString linesOf(std::initializer_list<const char16_t*> lines) {
    QStringList list;
    for (const char16_t* line : lines)
        list << QString::fromUtf16(line);
    return list.join(u"\r\n"_qs);
}

} // namespace

// ---------------------------------------------------------------- loading

TEST(ItemDatabase, LoadsTheFixtureTables) {
    const ItemDatabase& db = itemDatabase();
    // The fixture has 15 item rows with distinct ids.
    EXPECT_EQ(db.items.count(), 15);
    ASSERT_NE(db.items.find(9), nullptr);
    // The fixture holds id 9 twice. The later row replaces the earlier one instead of raising an
    // error.
    EXPECT_EQ(db.items.find(9)->name, u"Canthan Pants") << "a later line with the same id wins";
    EXPECT_EQ(db.items.find(512)->name, u"Canthan Handwraps");
    EXPECT_EQ(db.items.find(2)->category, 2);
    // Ids outside 0 to 512, ids that lie between rows, and `EmptySlotId` all give null.
    for (const int unused : {-1, 11, 254, 513, 32767, EmptySlotId})
        EXPECT_EQ(db.items.find(unused), nullptr) << unused;

    // Item 0 is the previousItem whatever the data says, with the loaded skin.
    const ItemRecord* previous = db.items.find(0);
    // Item 0 exists even though no fixture row provides it.
    ASSERT_NE(previous, nullptr);
    EXPECT_EQ(previous->name, u"[Previous Item]");
    EXPECT_EQ(previous->typeCode, u"");
    EXPECT_EQ(previous->professionCode, u"X");
    EXPECT_EQ(previous->kindName, u"X");
    EXPECT_EQ(previous->category, 0);
    EXPECT_EQ(previous->baseValueKind, u"None");
    EXPECT_EQ(previous->baseValue, u"0");
    EXPECT_EQ(previous->attribute, u"[Previous Attribute]");
    // Only the skin name comes from the loaded data. All other fields of item 0 are fixed values.
    EXPECT_EQ(previous->skinName, u"Previous skin");

    // The fixture has 17 upgrades, but id 17 is not among them, so the count is not the highest
    // id.
    EXPECT_EQ(db.upgrades.count(), 17);
    EXPECT_EQ(db.upgrades.find(4)->name, u"\"Aptitude not Attitude\"");
    EXPECT_EQ(db.upgrades.find(4)->iconIndex, 104);
    EXPECT_EQ(db.upgrades.find(17), nullptr);
    EXPECT_EQ(db.upgrades.find(513), nullptr);

    EXPECT_EQ(db.weaponKinds.count(), 5);
    // Weapon kinds are stored from slot 1 onward, and slot 0 stays empty.
    EXPECT_EQ(db.weaponKinds.at(0), nullptr) << "slot 0 stays empty";
    EXPECT_EQ(db.weaponKinds.at(1)->typeCode, u"SB");
    EXPECT_EQ(db.weaponKinds.findType(u"ST"_qs)->statsTemplate, u"GRUNDWERTDATEN|INSCHRIFT|PRAEFIX|SUFFIX")
        << "the last row of a type code wins";
    EXPECT_EQ(db.weaponKinds.at(6), nullptr);

    // `highest` is the largest profession id loaded. Ids above it and negative ids give null.
    EXPECT_EQ(db.professions.highest(), 5);
    EXPECT_EQ(db.professions.find(3)->armorRating, 60);
    EXPECT_EQ(db.professions.find(3)->handsText, u"Energy +5");
    EXPECT_EQ(db.professions.find(6), nullptr);
    EXPECT_EQ(db.professions.find(-1), nullptr);

    EXPECT_EQ(db.texts.health, QStringList{u"Health"_qs});
}

// A table that holds only a header line and the END line loads as empty. It is not an error.
TEST(ItemDatabase, TablesWithOnlyHeaderAndLastLineLoadNoRecords) {
    const QByteArray empty = "Header\r\nEND";
    ItemDatabase db;
    QString error;
    ASSERT_TRUE((error = test::failureOf(loadItemDatabase({empty, empty, empty, empty}, fixtureBase(), db)))
                    .isEmpty())
        << error.toStdString();
    EXPECT_EQ(db.items.count(), 0);
    EXPECT_EQ(db.upgrades.count(), 0);
    EXPECT_EQ(db.weaponKinds.count(), 0);
    // With no profession rows, `highest` is -1.
    EXPECT_EQ(db.professions.highest(), -1);
    EXPECT_NE(db.items.find(0), nullptr) << "the PreviousItem is always there";
    EXPECT_EQ(itemFullName(db, makeItem(0, 1)), UnknownItemText);
    // A name that is not in the profession table gives `NoProfessionIndex`.
    EXPECT_EQ(professionIndexOf(db, u"Monk"_qs), NoProfessionIndex);
}

TEST(ItemDatabase, MalformedOrOutOfRangeRowsFailWithTheLineAndChangeNothing) {
    // Each case replaces one resource through a pointer to a member, feeds in bad bytes, and names
    // a part of the expected error message.
    struct Case {
        const char* what;
        QByteArray ItemDatabaseResources::*field;
        QByteArray bytes;
        const char* expected;
    };
    // Twelve profession rows, one more than the limit of 11 that the error names.
    QByteArray twelveProfessions = "h\r\n";
    for (int i = 0; i < 12; ++i)
        twelveProfessions += QByteArray::number(i) + ";P;60;;;;;;P\r\n";
    twelveProfessions += "END";
    // Twenty-one weapon kind rows, one more than the limit of 20.
    QByteArray twentyOneKinds = "h\r\n";
    for (int i = 0; i < 21; ++i)
        twentyOneKinds += "K" + QByteArray::number(i) + ";0;;;;GRUNDWERTDATEN\r\n";
    twentyOneKinds += "END";
    const Case cases[] = {
        {"item id no number", &ItemDatabaseResources::items, "h\r\nabc;SB;0;S;1;N;K;V;A;S\r\nEND",
         "Item table (csv.dll resource 1), line 2"},
        {"item id 513", &ItemDatabaseResources::items,
         "h\r\n1;SB;0;S;1;N;K;V;A;S\r\n513;SB;0;S;1;N;K;V;A;S\r\nEND",
         "line 3: \"513\" is no item id from 0 to 512"},
        {"item id -1", &ItemDatabaseResources::items, "h\r\n-1;SB;0;S;1;N;K;V;A;S\r\nEND", "item id"},
        {"item id 32767", &ItemDatabaseResources::items, "h\r\n32767;SB;0;S;1;N;K;V;A;S\r\nEND", "item id"},
        {"item row too short", &ItemDatabaseResources::items, "h\r\n1;SB;0;S;1;N;K;V;A\r\nEND",
         "9 fields, the table needs 10"},
        {"item category 256", &ItemDatabaseResources::items, "h\r\n1;SB;0;S;256;N;K;V;A;S\r\nEND",
         "category"},
        {"upgrade id 600", &ItemDatabaseResources::upgrades, "h\r\n600;SB;X;PX;N;1;P;S\r\nEND",
         "Upgrade table (csv.dll resource 2), line 2: \"600\" is no upgrade id"},
        {"upgrade icon", &ItemDatabaseResources::upgrades, "h\r\n6;SB;X;PX;N;icon;P;S\r\nEND", "icon number"},
        {"upgrade row too short", &ItemDatabaseResources::upgrades, "h\r\n6;SB;X;PX;N;1;P\r\nEND", "needs 8"},
        {"armor rating", &ItemDatabaseResources::professions, "h\r\n0;None;x;;;;;;None\r\nEND",
         "Profession table (csv.dll resource 4), line 2"},
        {"armor rating 256", &ItemDatabaseResources::professions, "h\r\n0;None;256;;;;;;None\r\nEND",
         "armor rating"},
        {"profession row too short", &ItemDatabaseResources::professions, "h\r\n0;None;0;;;;;\r\nEND",
         "needs 9"},
        {"twelve professions", &ItemDatabaseResources::professions, twelveProfessions, "12 rows, at most 11"},
        {"21 weapon kinds", &ItemDatabaseResources::weaponKinds, twentyOneKinds,
         "Weapon kind table (csv.dll resource 3): 21 rows, at most 20"},
        {"weapon kind row too short", &ItemDatabaseResources::weaponKinds, "h\r\nSB;0;I_ZT;Staff;two\r\nEND",
         "needs 6"},
        {"blank line", &ItemDatabaseResources::items,
         "h\r\n1;SB;0;S;1;N;K;V;A;S\r\n\r\n2;SB;0;S;1;N;K;V;A;S\r\nEND", "line 3"},
    };
    for (const Case& c : cases) {
        ItemDatabase db;
        // A good load comes first, so that the failing load below has data it could overwrite.
        ASSERT_TRUE(loadItemDatabase(fixtureResources(), fixtureBase(), db));
        ItemDatabaseResources resources = fixtureResources();
        resources.*c.field = c.bytes;
        QString error;
        // The error text from `test::failureOf` must be non-empty when the load fails.
        EXPECT_FALSE((error = test::failureOf(loadItemDatabase(resources, fixtureBase(), db))).isEmpty())
            << c.what;
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.expected))) << c.what << ": " << error.toStdString();
        // The earlier item and profession data must still be there after the failure, so a load
        // applies all of its tables or none of them.
        ASSERT_NE(db.items.find(1), nullptr) << c.what << ": a failed load leaves the database as it was";
        EXPECT_EQ(db.items.find(1)->name, u"Holy Staff");
        EXPECT_EQ(db.professions.highest(), 5) << c.what;
    }
}

TEST(ItemDatabase, AMissingResourceIsNamed) {
    // The empty temporary directory contains no csv.dll. The error must name the library and the
    // resource that is missing.
    QTemporaryDir empty;
    DataLibraries libraries(empty.path());
    ItemDatabase db;
    QString error;
    EXPECT_FALSE((error = test::failureOf(loadItemDatabase(libraries, fixtureBase(), db))).isEmpty());
    EXPECT_EQ(error, u"The data library csv.dll lacks the item table (resource 1).");
}

// ---------------------------------------------------------------- names

TEST(ItemFullName, AppliesPrefixThenSuffixPatternsInModifierOrder) {
    // With the fixture, upgrade 2 is a prefix, 3 a suffix, 4 an inscription and 5 an insignia.
    const ItemDatabase& db = itemDatabase();
    EXPECT_EQ(itemFullName(db, makeItem(0, 1)), u"Holy Staff");
    EXPECT_EQ(itemFullName(db, makeItem(0, 1, {2, 3, 4})), u"Insightful Holy Staff of Enchanting")
        << "an inscription leaves the name unchanged";
    // Prefix patterns are applied before suffix patterns whatever the modifier order, so {3, 2}
    // gives the same name as {2, 3}.
    EXPECT_EQ(itemFullName(db, makeItem(0, 1, {3, 2})), u"Insightful Holy Staff of Enchanting");
    EXPECT_EQ(itemFullName(db, makeItem(2, 6, {5, 6})), u"Survivor Canthan Vestments of Superior Vigor");
    EXPECT_EQ(itemFullName(db, makeItem(2, 6, {9})), u"Canthan Vestments")
        << "ENTFERNEN removes itself and a blank";
    // Item 0 takes the suffix pattern like any other item.
    EXPECT_EQ(itemFullName(db, makeItem(0, 0, {3})), u"[Previous Item] of Enchanting");
    // Upgrade 300's type has no pattern and leaves the name unchanged.
    EXPECT_EQ(itemFullName(db, makeItem(0, 1, {300})), u"Holy Staff")
        << "another upgrade type has no pattern";
}

TEST(ItemFullName, UnknownIdsShowAsUnknown) {
    const ItemDatabase& db = itemDatabase();
    // Ids outside the table, negative ids and `EmptySlotId` all give the unknown-item text.
    for (const int id : {11, 513, 32767, -5, EmptySlotId})
        EXPECT_EQ(itemFullName(db, makeItem(0, id)), u"Error: Unknown Item") << id;
    for (const int id : {17, 513, 32767, -1})
        EXPECT_EQ(itemFullName(db, makeItem(0, 1, {2, id})), u"Error: Unknown Upgrade") << id;
    // An unknown upgrade takes precedence over an unknown item: item 99 is absent, but the upgrade
    // error is what the name shows.
    EXPECT_EQ(itemFullName(db, makeItem(0, 99, {2, 32767})), u"Error: Unknown Upgrade");
    // A modifier count beyond the three slots of a record reads only three.
    EquipmentItem item = makeItem(0, 1, {2, 3, 4});
    // With a count of 255, only the three modifier slots are read, so the name is the same as with
    // a count of 3.
    item.modifierCount = 255;
    EXPECT_EQ(itemFullName(db, item), u"Insightful Holy Staff of Enchanting");
}

// ---------------------------------------------------------------- stats

TEST(ItemStatsText, WeaponLinesFollowTheKindLayout) {
    const ItemDatabase& db = itemDatabase();
    // The fixture layout for this type is base data, inscription, prefix, suffix. That order gives
    // the damage and Energy +10 lines, the inscription's name and effect, then Energy +5 from the
    // prefix and the suffix line.
    EXPECT_EQ(itemStatsText(db, makeItem(0, 1, {2, 3, 4}), 3),
              linesOf({u"Holy Dmg: 11-22 (Requires 9 Healing Prayers)", u"Energy +10",
                       u"\"Aptitude not Attitude\"", u"Halves casting time of spells (chance 20%)",
                       u"Energy +5", u"Enchantments last 20% longer"}));
    EXPECT_EQ(itemStatsText(db, makeItem(0, 1, {1}), 3),
              linesOf({u"Cold Dmg: 11-22 (Requires 9 Healing Prayers)", u"Energy +10"}))
        << "a SCHADEN_ prefix changes the damage type";
    // Item 4 has no modifiers, so only the damage line from its kind remains.
    EXPECT_EQ(itemStatsText(db, makeItem(0, 4), 0), u"Slashing Dmg: 15-22 (Requires 9 Swordsmanship)")
        << "the last weapon kind row of the type code gives the layout";
    // The off-hand's base energy line carries the requirement, and upgrade 15 adds Health +30.
    EXPECT_EQ(itemStatsText(db, makeItem(1, 3, {15}), 0),
              linesOf({u"Energy +12 (Requires 9 Healing Prayers)", u"Health +30"}));
    EXPECT_EQ(itemStatsText(db, makeItem(1, 10), 0), u"Armor: 16 (Requires 9 Strength)")
        << "an off-hand kind without a weapon kind row uses the default layout";
    // Item 0 has no base data, so only the upgrade lines remain.
    EXPECT_EQ(itemStatsText(db, makeItem(0, 0, {3}), 0), u"Enchantments last 20% longer")
        << "the PreviousItem has no requirement line";
    EXPECT_EQ(itemStatsText(db, makeItem(0, 32767, {3}), 0), u"Enchantments last 20% longer")
        << "neither has an unknown item";
    // Unknown upgrades add no lines; the item's own lines stay.
    EXPECT_EQ(itemStatsText(db, makeItem(0, 1, {32767, 17}), 3),
              linesOf({u"Holy Dmg: 11-22 (Requires 9 Healing Prayers)", u"Energy +10"}));
}

TEST(ItemStatsText, ArmorLinesComeFromTheProfession) {
    const ItemDatabase& db = itemDatabase();
    // Profession 3 gives armour 60. The insignia gives Health +15, the rune Health +50
    // (non-stacking), and the piece adds its energy regeneration line.
    EXPECT_EQ(
        itemStatsText(db, makeItem(2, 6, {5, 6}), 3),
        linesOf({u"Armor: 60", u"Health +15", u"Health +50 (non-stacking)", u"Energy regeneration +1"}));
    EXPECT_EQ(itemStatsText(db, makeItem(3, 9, {5}), 3),
              linesOf({u"Armor: 60", u"Health +10", u"Energy regeneration +1"}));
    // The glove piece's "Energy +5" line comes before the insignia's health line.
    EXPECT_EQ(itemStatsText(db, makeItem(6, 512, {5}), 3),
              linesOf({u"Armor: 60", u"Energy +5", u"Health +5"}))
        << "a piece text that starts with \"Energy +\" is the energy line";
    // A headgear piece adds "+1 Healing Prayers" before the insignia line and the rune's
    // non-stacking bonus.
    EXPECT_EQ(
        itemStatsText(db, makeItem(4, 5, {5, 7}), 3),
        linesOf({u"Armor: 60", u"+1 Healing Prayers", u"Health +5", u"Healing Prayers +1 (non-stacking)"}));
    // Profession 1's rating is 80, and its row adds the bonus line against physical damage.
    EXPECT_EQ(itemStatsText(db, makeItem(2, 7), 1),
              linesOf({u"Armor: 80", u"Armor +20 (vs. physical damage)"}));
    // Profession 0, or one the table does not have: rating 0, no class or piece text.
    for (const int profession : {0, 6, 11, -1, 32767}) {
        // A profession that is 0, missing or out of range gives armour 0 and keeps only the
        // upgrade lines.
        EXPECT_EQ(itemStatsText(db, makeItem(4, 5), profession), u"Armor: 0") << profession;
        EXPECT_EQ(itemStatsText(db, makeItem(2, 6, {5}), profession), linesOf({u"Armor: 0", u"Health +15"}))
            << profession;
    }
    // An unknown item with an unknown upgrade under profession 3 keeps only the armour line.
    EXPECT_EQ(itemStatsText(db, makeItem(4, 32767, {32767}), 3), u"Armor: 60");
    EXPECT_EQ(itemStatsText(db, makeItem(7, 1, {2}), 3), u"") << "code slot 7 is neither weapon nor armour";
}

// ----------------------------------------------------------- professions

TEST(TemplateProfession, FindsTheOneProfessionOrReportsAConflict) {
    const ItemDatabase& db = itemDatabase();
    // An empty template names no profession and gives "0".
    EXPECT_EQ(templateProfession(db, makeTemplate({})), u"0");
    EXPECT_EQ(templateProfession(db, makeTemplate({makeItem(0, 1, {2}), makeItem(1, 3)})), u"0")
        << "weapons of profession code 0 name no profession";
    // The staff has code "0", while the monk armour and its upgrades all have code 3, so the
    // result is "3".
    EXPECT_EQ(
        templateProfession(db, makeTemplate({makeItem(0, 1), makeItem(2, 6, {5, 7}), makeItem(4, 5, {6})})),
        u"3");
    EXPECT_EQ(templateProfession(db, makeTemplate({makeItem(2, 6), makeItem(4, 0, {8})})), u"Fehler")
        << "a profession-3 armour piece and a profession-5 rune";
    EXPECT_EQ(templateProfession(db, makeTemplate({makeItem(2, 6), makeItem(4, 7), makeItem(3, 9)})),
              u"Fehler");
    // An unknown item could belong to any profession, so it gives the conflict "Fehler".
    EXPECT_EQ(templateProfession(db, makeTemplate({makeItem(2, 6), makeItem(4, 32767)})), u"Fehler")
        << "an unknown item";
    EXPECT_EQ(templateProfession(db, makeTemplate({makeItem(2, 6, {17})})), u"Fehler")
        << "an unknown upgrade";
    // Item 255's profession code "X" and upgrade 5's "0" name none.
    EXPECT_EQ(templateProfession(db, makeTemplate({makeItem(6, 255, {5}), makeItem(3, 9)})), u"3");
}

TEST(ProfessionIndexOf, NumbersKeysAndNames) {
    const ItemDatabase& db = itemDatabase();
    // Any number from 0 to 10 is taken as it stands, even where the fixture has no row for it.
    EXPECT_EQ(professionIndexOf(db, u"7"_qs), 7) << "a number 0 to 10 even beyond the table";
    EXPECT_EQ(professionIndexOf(db, u"0"_qs), 0);
    EXPECT_EQ(professionIndexOf(db, u"Monk"_qs), 3);
    // Names must match exactly. A miss, an empty string, "Fehler" or a number above 10 all give
    // 11.
    EXPECT_EQ(professionIndexOf(db, u"monk"_qs), 11) << "case-sensitive";
    EXPECT_EQ(professionIndexOf(db, u""_qs), 11);
    EXPECT_EQ(professionIndexOf(db, u"Fehler"_qs), 11);
    EXPECT_EQ(professionIndexOf(db, u"11"_qs), 11);
    EXPECT_EQ(professionIndexOf(db, u"Dervish"_qs), 11) << "not in the fixture table";
}

// ---------------------------------------------------------------- vitals

TEST(EquipmentVitals, CountsLinesThatStartWithAPhraseABlankAndASignedNumber) {
    const ItemDatabase& db = itemDatabase();
    struct Case {
        const char16_t* text;
        Vitals expected;
    };
    // Counting starts from 480 health, 20 energy, 0 health regeneration and 2 energy regeneration.
    // Only lines made of a phrase, a blank and a signed number add to these.
    const Case cases[] = {
        {u"", {480, 20, 0, 2}},
        {u"Armor: 60\r\nEnchantments last 20% longer", {480, 20, 0, 2}},
        {u"Health +30\r\nHealth +15", {525, 20, 0, 2}},
        {u"Health +50 (non-stacking)\r\nHealth +30 (non-stacking)", {530, 20, 0, 2}},
        {u"Health +30 (non-stacking)\r\nHealth +50 (non-stacking)\r\nHealth +10", {540, 20, 0, 2}},
        {u"Domination Magic +3 (non-stacking)\r\nHealth -75", {405, 20, 0, 2}},
        {u"Energy +12 (Requires 9 Healing Prayers)\r\nEnergy +5", {480, 37, 0, 2}},
        // The fault mended: "Energy regeneration -1" starts with "Energy " but is
        // no energy line; it only counts as energy regeneration.
        {u"Energy +15\r\nEnergy regeneration -1", {480, 35, 0, 1}},
        {u"Energy gain on hit +1\r\nEnergy regeneration -1", {480, 20, 0, 1}},
        {u"Life stealing +3 on hit\r\nHealth regeneration -1", {480, 20, -1, 2}},
        {u"Energy regeneration +1\r\nEnergy regeneration +1", {480, 20, 0, 4}},
        {u"Health: 30\r\nEnergy (while hexed) +5\r\nHealthy +5", {480, 20, 0, 2}},
        {u"Energy -5\nHealth +20\r\n", {500, 15, 0, 2}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(equipmentVitals(db, QString::fromUtf16(c.text)), c.expected)
            << QString::fromUtf16(c.text).toStdString();

    // Numbers too large for an int saturate instead of overflowing.
    const Vitals huge = equipmentVitals(db, u"Health +99999999999\r\nHealth +99999999999"_qs);
    // Two values that each exceed an int are clamped at `INT_MAX`, not wrapped.
    EXPECT_EQ(huge.health, std::numeric_limits<int>::max());
}

// ---------------------------------------------------------------- bonuses

TEST(AttributeBonuses, HeadpieceFirstThenRunesPrimaryFirst) {
    const ItemDatabase& db = itemDatabase();
    const QString text =
        linesOf({u"+1 Healing Prayers", u"Healing Prayers +1 (non-stacking)",
                 u"Protection Prayers +2 (non-stacking)", u"Divine Favor +3 (non-stacking)", u"Health -75"});
    // Healing Prayers (13) gets the headpiece +1 and the rune +1, which makes 2 and puts it first.
    // Divine Favor +3 (16) then comes before Protection Prayers +2 (15). Health −75 is no
    // attribute.
    EXPECT_EQ(attributeBonuses(db, text, 3), (std::vector<AttributeBonus>{{13, 2}, {16, 3}, {15, 2}}));
    EXPECT_EQ(attributeBonuses(db, u"+1 Healing Prayers"_qs, 3), (std::vector<AttributeBonus>{{13, 1}}));
    // A rune line without "(non-stacking)" is not a bonus. Only the "+1 Name" headpiece form is.
    EXPECT_EQ(attributeBonuses(db, u"Protection Prayers +2"_qs, 3), std::vector<AttributeBonus>{})
        << "a rune bonus needs the non-stacking marker";
    // Every listed attribute belongs to profession 3, so profession 5 gets none, and missing or
    // out-of-range professions get none either.
    EXPECT_EQ(attributeBonuses(db, text, 5), std::vector<AttributeBonus>{})
        << "other professions' attributes";
    for (const int profession : {-1, 6, 11, 32767})
        EXPECT_EQ(attributeBonuses(db, text, profession), std::vector<AttributeBonus>{}) << profession;
}

TEST(AttributeBonuses, ReturnsAsManyPairsAsTheTextGives) {
    const ItemDatabase& db = itemDatabase();
    const QString text = linesOf({u"+1 Zeta", u"Alpha +1 (non-stacking)", u"Beta +2 (non-stacking)",
                                  u"Gamma +3 (non-stacking)", u"Delta +1 (non-stacking)",
                                  u"Epsilon +2 (non-stacking)", u"Zeta +3 (non-stacking)"});
    // Six pairs come back. There is no fixed limit. Zeta's headpiece +1 and rune +3 merge into one
    // pair worth 4.
    EXPECT_EQ(attributeBonuses(db, text, 4),
              (std::vector<AttributeBonus>{{45, 4}, {43, 1}, {40, 1}, {41, 2}, {42, 3}, {44, 2}}));
}

// ------------------------------------------------------ template and slots

TEST(EquipSlots, TemplateToSlotsSortsUpgradesByType) {
    const ItemDatabase& db = itemDatabase();
    // The template covers reordered modifiers, two prefixes on one item, dropped modifiers, and a
    // code slot with no program slot.
    const EquipmentTemplate equipment = makeTemplate({
        makeItem(0, 1, {4, 3, 2}, 4), makeItem(2, 6, {7, 5}, 5),
        makeItem(4, 5, {2, 1}),    // two prefixes: the later wins
        makeItem(3, 9, {300, 17}), // another type and an unknown id are dropped
        makeItem(7, 1),            // code slot 7 has no program slot
    });
    const EquipSlots slots = templateToSlots(db, equipment);
    // EquipSlot fields: item 1, dye 4, prefix 2, inscription 4, suffix 3, taken from modifiers
    // listed as {4, 3, 2}.
    EXPECT_EQ(slots[1], (EquipSlot{1, 4, 2, 4, 3, true}));
    EXPECT_EQ(slots[4], (EquipSlot{6, 5, 5, EmptySlotId, 7, true}));
    EXPECT_EQ(slots[3].prefixId, 1);
    EXPECT_EQ(slots[6], (EquipSlot{9, 9, EmptySlotId, EmptySlotId, EmptySlotId, true}));
    // Program slots 2, 5 and 7 got no item, so they stay value-initialised.
    for (const int unused : {2, 5, 7})
        EXPECT_EQ(slots[static_cast<std::size_t>(unused)], EquipSlot{}) << unused;

    // Converting back drops code slot 7, so 4 of the 5 items return, sorted by code slot.
    const EquipmentTemplate back = slotsToTemplate(db, slots);
    ASSERT_EQ(back.itemCount, 4);
    EXPECT_EQ(back.items[0], makeItem(0, 1, {2, 3, 4}, 4))
        << "modifiers in the order prefix, suffix, inscription";
    EXPECT_EQ(back.items[1], makeItem(2, 6, {5, 7}, 5));
    EXPECT_EQ(back.items[2], makeItem(3, 9, {}, 9));
    // Of the two prefixes, only the later one, 1, comes back.
    EXPECT_EQ(back.items[3], makeItem(4, 5, {1}, 9));
}

TEST(EquipSlots, UndyeableHeadgearIsWrittenWithColor11) {
    const ItemDatabase& db = itemDatabase();
    EquipSlots slots{};
    // Item 8 has profession code "E". In program slot 3, the headgear slot, its dye is written as
    // 11.
    slots[3] = EquipSlot{8, 4, EmptySlotId, EmptySlotId, EmptySlotId, true}; // profession code "E"
    slots[4] =
        EquipSlot{8, 4, EmptySlotId, EmptySlotId, EmptySlotId, true}; // the rule is for the headgear slot
    EquipmentTemplate equipment = slotsToTemplate(db, slots);
    ASSERT_EQ(equipment.itemCount, 2);
    EXPECT_EQ(equipment.items[0].codeSlot, 2);
    EXPECT_EQ(equipment.items[0].color, 4);
    EXPECT_EQ(equipment.items[1].codeSlot, 4);
    // The same item in program slot 4 keeps dye 4. Only the headgear slot gets 11.
    EXPECT_EQ(equipment.items[1].color, 11);

    // Changing item 8 to item 5 (profession code "3") keeps dye 4 in the headgear slot.
    slots[3].itemId = 5; // profession code "3"
    equipment = slotsToTemplate(db, slots);
    EXPECT_EQ(equipment.items[1].color, 4);
}

TEST(EquipSlots, SameEquipTemplateComparesWeaponsOrAllSlots) {
    const ItemDatabase& db = itemDatabase();
    const EquipmentTemplate a = makeTemplate({makeItem(0, 1, {2, 3}), makeItem(1, 3), makeItem(2, 6, {5})});
    const EquipmentTemplate sameInOtherOrder =
        makeTemplate({makeItem(2, 6, {5}), makeItem(1, 3), makeItem(0, 1, {3, 2})});
    const EquipmentTemplate otherArmor =
        makeTemplate({makeItem(0, 1, {2, 3}), makeItem(1, 3), makeItem(2, 6, {9})});
    const EquipmentTemplate noOffhand = makeTemplate({makeItem(0, 1, {2, 3}), makeItem(2, 6, {5})});
    const EquipmentTemplate otherColor =
        makeTemplate({makeItem(0, 1, {2, 3}, 5), makeItem(1, 3), makeItem(2, 6, {5})});
    // Neither item order nor modifier order matters when comparing.
    EXPECT_TRUE(sameEquipTemplate(db, a, sameInOtherOrder, true));
    // With `false` only the weapon and off-hand are compared, so a different armour upgrade is
    // ignored. With `true` it makes the templates differ.
    EXPECT_TRUE(sameEquipTemplate(db, a, otherArmor, false));
    EXPECT_FALSE(sameEquipTemplate(db, a, otherArmor, true));
    // An off-hand on only one side makes them differ, whichever side holds it.
    EXPECT_FALSE(sameEquipTemplate(db, a, noOffhand, false));
    EXPECT_FALSE(sameEquipTemplate(db, noOffhand, a, false));
    // Dye is part of the weapon comparison.
    EXPECT_FALSE(sameEquipTemplate(db, a, otherColor, false));
    EXPECT_TRUE(sameEquipTemplate(db, makeTemplate({}), makeTemplate({}), true));
}

TEST(EquipSlots, MergeWeaponSetTakesWeaponAndOffhandFromTheSet) {
    const ItemDatabase& db = itemDatabase();
    const EquipmentTemplate main =
        makeTemplate({makeItem(0, 1, {2}), makeItem(1, 3), makeItem(2, 6, {5}, 4)});
    const EquipmentTemplate wand = makeTemplate({makeItem(0, 2, {13}, 3)});
    // The weapon and off-hand come from the set, and everything else from the main template.
    const EquipmentTemplate merged = mergeWeaponSet(db, main, wand);
    ASSERT_EQ(merged.itemCount, 2) << "the set has no off-hand item, so the result has none";
    EXPECT_EQ(merged.items[0], makeItem(0, 2, {13}, 3));
    EXPECT_EQ(merged.items[1], makeItem(2, 6, {5}, 4));
    EXPECT_EQ(merged.headerBits, 8);
    // The item and modifier widths become 3 and 4, while both inputs carry 10 and 9. The header
    // width of 8 is kept.
    EXPECT_EQ(merged.itemBits, 3);
    EXPECT_EQ(merged.modifierBits, 4);
}

TEST(StripForeignArmor, DropsProfessionBoundArmorAndUpgrades) {
    const ItemDatabase& db = itemDatabase();
    // Each item shows one rule: weapons stay, profession-bound armour becomes item 0, and
    // profession-bound or unknown upgrades are removed.
    const EquipmentTemplate equipment = makeTemplate({
        makeItem(0, 1, {2}),        // weapons stay as they are
        makeItem(2, 6, {5, 7}),     // monk chest: item 0, free insignia stays, monk rune goes
        makeItem(6, 255, {11, 16}), // free gloves stay; monk insignia goes, free rune stays
        makeItem(4, 5),             // monk headgear: item 0
        makeItem(5, 32767, {17}),   // unknown parts go too
    });
    const EquipmentTemplate stripped = stripForeignArmor(db, equipment);
    // No item is removed. Bound armour pieces stay in their slots as item 0.
    ASSERT_EQ(stripped.itemCount, 5);
    EXPECT_EQ(stripped.items[0], makeItem(0, 1, {2}));
    // The monk chest becomes item 0. Insignia 5 stays, and monk rune 7 is removed.
    EXPECT_EQ(stripped.items[1], makeItem(2, 0, {5}));
    EXPECT_EQ(stripped.items[2], makeItem(4, 0));
    // The unknown item becomes item 0, and its unknown upgrade 17 is removed.
    EXPECT_EQ(stripped.items[3], makeItem(5, 0));
    // The gloves move to the end, since the result is ordered by code slot. Item 255 and rune 16
    // stay, and monk insignia 11 is removed.
    EXPECT_EQ(stripped.items[4], makeItem(6, 255, {16}));
    // With every bound part gone, the template names no profession.
    EXPECT_EQ(templateProfession(db, stripped), u"0");
}

TEST(TemplateStatsText, TheOffhandCountsOnlyBesideAOneHandedOrUnknownWeapon) {
    const ItemDatabase& db = itemDatabase();
    // This helper counts the vitals of a template through slots and stats text, like
    // `templateVitals` in the shipped-data test.
    const auto vitals = [&](std::initializer_list<EquipmentItem> items, int profession = 0) {
        return equipmentVitals(db,
                               templateStatsText(db, templateToSlots(db, makeTemplate(items)), profession));
    };
    EXPECT_EQ(vitals({}), (Vitals{480, 20, 0, 2}));
    // A wand leaves room for the off-hand: 480 + 30 = 510 health and 20 + 12 = 32 energy.
    EXPECT_EQ(vitals({makeItem(0, 2), makeItem(1, 3, {15})}), (Vitals{510, 32, 0, 2})) << "a wand";
    // Beside a staff the off-hand is skipped. Only the staff's Energy +10 counts, giving 30.
    EXPECT_EQ(vitals({makeItem(0, 1), makeItem(1, 3, {15})}), (Vitals{480, 30, 0, 2})) << "a staff";
    // Item 0 carrying staff head 10 counts as a staff, so the off-hand is skipped. Energy
    // regeneration falls from 2 to 1.
    EXPECT_EQ(vitals({makeItem(0, 0, {10}), makeItem(1, 3)}), (Vitals{480, 20, 0, 1}))
        << "the PreviousItem with a staff head counts as a staff";
    // A weapon of unknown kind, or no weapon at all, lets the off-hand's Energy +12 count: 32.
    EXPECT_EQ(vitals({makeItem(0, 0), makeItem(1, 3)}), (Vitals{480, 32, 0, 2})) << "an unknown weapon kind";
    EXPECT_EQ(vitals({makeItem(1, 3)}), (Vitals{480, 32, 0, 2}));
    // Health for the three monk pieces is 480 + 15 + 5 + 10 + 50 = 560, with the non-stacking +50
    // counted once. Energy regeneration is 2 + 1 + 1 = 4.
    EXPECT_EQ(vitals({makeItem(2, 6, {5, 6}), makeItem(6, 512, {5, 16}), makeItem(3, 9, {5})}, 3),
              (Vitals{480 + 15 + 5 + 10 + 50, 27, 0, 4}));
}
