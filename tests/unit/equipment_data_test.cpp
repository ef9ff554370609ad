// The equipment engine on the game data the build puts into csv.dll: codes
// from the game decode with the right names, and the tables follow the text
// conventions the operations rely on.
#include "engine/base/base_engine.h"
#include "engine/base/base_tables.h"
#include "engine/equipment/equipment_template.h"
#include "engine/equipment/item_database.h"
#include "engine/equipment/item_texts.h"
#include "platform/data_libraries.h"
#include "platform/message_service.h"
#include "shipped_data_support.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <memory>

using namespace tessel;

namespace {

// Every test here shares one loaded copy of the shipped game tables through this accessor.
const ItemDatabase& itemDatabase() {
    return test::ShippedData::get().items;
}

// One item as a code should decode it: the code slot, the item id and its table name, the upgrades
// as id and name pairs in the order the code lists them, and the full name that `itemFullName`
// builds from them.
struct ExpectedItem {
    int slot;
    int id;
    const char16_t* item;
    std::vector<std::pair<int, const char16_t*>> upgrades;
    const char16_t* fullName;
};

// One code from the data set: the items in the order the code stores them, the profession key
// `templateProfession` should give as text, and the vitals the whole template should add up to.
struct ExampleCode {
    const char16_t* code;
    std::vector<ExpectedItem> items;
    const char16_t* profession;
    Vitals vitals;
};

// A code that fails to decode is reported together with the code itself. The result is still
// returned, so the checks that follow can show what was read.
EquipmentTemplate decodeCode(const QString& code) {
    EquipmentTemplate equipment;
    EXPECT_TRUE(decodeEquipTemplate(code, equipment)) << code.toStdString();
    return equipment;
}

// This follows the same path the program uses: the template is sorted into slots, the slots give a
// stats text for the profession, and that text is counted into vitals.
Vitals templateVitals(const EquipmentTemplate& equipment, int profession) {
    const ItemDatabase& db = itemDatabase();
    return equipmentVitals(db, templateStatsText(db, templateToSlots(db, equipment), profession));
}

} // namespace

// The counts pin the size of the shipped tables. If the data set gains or loses a row, this test
// fails before the name checks below can silently skip the changed ids.
TEST(EquipmentData, TheGameTablesLoad) {
    const ItemDatabase& db = itemDatabase();
    EXPECT_EQ(db.items.count(), 336);
    EXPECT_EQ(db.upgrades.count(), 387);
    EXPECT_EQ(db.weaponKinds.count(), 11);
    // The loop below walks profession ids 1 to 10, so the table has to end exactly at 10.
    ASSERT_EQ(db.professions.highest(), 10);
    const char16_t* const names[] = {u"Warrior",      u"Ranger",   u"Monk",      u"Necromancer", u"Mesmer",
                                     u"Elementalist", u"Assassin", u"Ritualist", u"Paragon",     u"Dervish"};
    // The armour ratings are listed in profession id order, so `ratings[id - 1]` is the rating for
    // `id`.
    const int ratings[] = {80, 70, 60, 60, 60, 60, 70, 60, 80, 70};
    for (int id = 1; id <= 10; ++id) {
        const ProfessionRecord* profession = db.professions.find(id);
        // A profession's key is its id written as decimal text. The same form is what
        // `templateProfession` returns.
        EXPECT_EQ(profession->key, QString::number(id));
        EXPECT_EQ(profession->name, QString::fromUtf16(names[id - 1]));
        EXPECT_EQ(profession->teamBuilderName, QString::fromUtf16(names[id - 1]));
        EXPECT_EQ(profession->armorRating, ratings[id - 1]) << id;
        // `professionIndexOf` must turn a profession name back into the id it was found under.
        EXPECT_EQ(professionIndexOf(db, profession->name), id);
    }
    // Row 0 also exists and has the key "0". That key is the value `templateProfession` gives for
    // a template bound to no profession.
    EXPECT_EQ(db.professions.find(0)->key, u"0");
    // Ids the game's codes do not use stay unused.
    for (const int unused : {7, 58, 82, 340, 512})
        EXPECT_EQ(db.items.find(unused), nullptr) << unused;
    // These upgrade ids are gaps in the table, and `find` must give null for them rather than a
    // neighbouring row.
    for (const int unused : {20, 21, 390, 512})
        EXPECT_EQ(db.upgrades.find(unused), nullptr) << unused;
}

TEST(EquipmentData, CodesFromTheGameDecodeWithTheRightNames) {
    // Each entry states the full decode of one code. The first two are in code slot order, while
    // the third keeps the game's own item and modifier order.
    const ExampleCode examples[] = {
        {u"PkpBUnYjleqwmkI900mkIDLbikIHRvmkILhzmkINBA",
         {{0,
           336,
           u"Holy Staff",
           {{108, u"Insightful Staff Head"},
            {150, u"Staff Wrapping of Enchanting"},
            {335, u"\"Aptitude not Attitude\""}},
           u"Insightful Holy Staff of Enchanting"},
          {2,
           216,
           u"Canthan Vestments",
           {{290, u"Survivor Insignia"}, {158, u"Rune of Superior Vigor"}},
           u"Survivor Canthan Vestments of Superior Vigor"},
          {3,
           218,
           u"Canthan Pants",
           {{290, u"Survivor Insignia"}, {353, u"Rune of Vitae"}},
           u"Survivor Canthan Pants of Vitae"},
          {4,
           77,
           u"Healer Scalp Design",
           {{290, u"Survivor Insignia"}, {35, u"Monk Rune of Minor Healing Prayers"}},
           u"Survivor Healer Scalp Design of Minor Healing Prayers"},
          {5,
           215,
           u"Canthan Sandals",
           {{290, u"Survivor Insignia"}, {37, u"Monk Rune of Minor Protection Prayers"}},
           u"Survivor Canthan Sandals of Minor Protection Prayers"},
          {6,
           217,
           u"Canthan Handwraps",
           {{290, u"Survivor Insignia"}, {38, u"Monk Rune of Minor Divine Favor"}},
           u"Survivor Canthan Handwraps of Minor Divine Favor"}},
         u"3",
         {580, 35, 0, 2}},
        {u"Pk5hSly6TjgkuKSF2kEpnm2kEZYZTkE5I61kEZJc2kEpJA",
         {{0,
           330,
           u"Holy Rod",
           {{345, u"Wand Wrapping of Memory"}, {335, u"\"Aptitude not Attitude\""}},
           u"Holy Rod of Memory"},
          {1,
           130,
           u"Healing Ankh",
           {{343, u"Focus Core of Aptitude"}, {328, u"\"Forget Me Not\""}},
           u"Healing Ankh of Aptitude"},
          {2,
           216,
           u"Canthan Vestments",
           {{290, u"Survivor Insignia"}, {158, u"Rune of Superior Vigor"}},
           u"Survivor Canthan Vestments of Superior Vigor"},
          {3,
           218,
           u"Canthan Pants",
           {{290, u"Survivor Insignia"}, {353, u"Rune of Vitae"}},
           u"Survivor Canthan Pants of Vitae"},
          {4,
           77,
           u"Healer Scalp Design",
           {{290, u"Survivor Insignia"}, {35, u"Monk Rune of Minor Healing Prayers"}},
           u"Survivor Healer Scalp Design of Minor Healing Prayers"},
          {5,
           215,
           u"Canthan Sandals",
           {{290, u"Survivor Insignia"}, {37, u"Monk Rune of Minor Protection Prayers"}},
           u"Survivor Canthan Sandals of Minor Protection Prayers"},
          {6,
           217,
           u"Canthan Handwraps",
           {{290, u"Survivor Insignia"}, {38, u"Monk Rune of Minor Divine Favor"}},
           u"Survivor Canthan Handwraps of Minor Divine Favor"}},
         u"3",
         {580, 32, 0, 2}},
        // Made by the game itself: items in the game's order, modifiers in another order, no dye.
        {u"Pgp5PCjcJCXhRCWnrwItw0VYkgt3KMSwiJHsIb+K",
         {{4,
           63,
           u"Imposing Mask",
           {{291, u"Radiant Insignia"}, {75, u"Mesmer Rune of Superior Domination Magic"}},
           u"Radiant Imposing Mask of Superior Domination Magic"},
          {2,
           184,
           u"Krytan Attire",
           {{291, u"Radiant Insignia"}, {352, u"Rune of Attunement"}},
           u"Radiant Krytan Attire of Attunement"},
          {6,
           185,
           u"Krytan Gloves",
           {{291, u"Radiant Insignia"}, {22, u"Mesmer Rune of Minor Fast Casting"}},
           u"Radiant Krytan Gloves of Minor Fast Casting"},
          {3,
           186,
           u"Krytan Hose",
           {{291, u"Radiant Insignia"}, {352, u"Rune of Attunement"}},
           u"Radiant Krytan Hose of Attunement"},
          {5,
           183,
           u"Krytan Footwear",
           {{291, u"Radiant Insignia"}, {352, u"Rune of Attunement"}},
           u"Radiant Krytan Footwear of Attunement"},
          {0,
           147,
           u"Inscribed Staff",
           {{278, u"\"Have Faith\""}, {108, u"Insightful Staff Head"}, {351, u"Staff Wrapping of Mastery"}},
           u"Insightful Inscribed Staff of Mastery"}},
         u"5",
         // Radiant 3+2+1+1+1, Attunement 3 × 2, staff 10, Insightful 5, "Have Faith" 5.
         {405, 54, 0, 2}},
        // The data set's constructed vector (not from the game).
        {u"Pg5hnDTTShMRKoVnKyFIpnm5CkMscKBS+lOuAJDrLXgkhF",
         {{0,
           158,
           u"Sword",
           {{211, u"Sundering Sword Hilt"}, {146, u"Sword Pommel of Fortitude"}, {289, u"\"To the Pain!\""}},
           u"Sundering Sword of Fortitude"},
          {1,
           145,
           u"Strength Shield",
           {{346, u"Shield Handle of Fortitude"}, {334, u"\"Master of My Domain\""}},
           u"Strength Shield of Fortitude"},
          {2,
           228,
           u"Krytan Cuirass",
           {{292, u"Stalwart Insignia"}, {158, u"Rune of Superior Vigor"}},
           u"Stalwart Krytan Cuirass of Superior Vigor"},
          {3,
           230,
           u"Krytan Leggings",
           {{292, u"Stalwart Insignia"}, {353, u"Rune of Vitae"}},
           u"Stalwart Krytan Leggings of Vitae"},
          {4,
           83,
           u"Duelist Helm",
           {{292, u"Stalwart Insignia"}, {95, u"Warrior Rune of Superior Swordsmanship"}},
           u"Stalwart Duelist Helm of Superior Swordsmanship"},
          {5,
           227,
           u"Krytan Boots",
           {{292, u"Stalwart Insignia"}, {353, u"Rune of Vitae"}},
           u"Stalwart Krytan Boots of Vitae"},
          {6,
           229,
           u"Krytan Gauntlets",
           {{292, u"Stalwart Insignia"}, {353, u"Rune of Vitae"}},
           u"Stalwart Krytan Gauntlets of Vitae"}},
         u"1",
         // Fortitude on sword and shield, Superior Vigor, Vitae × 3, Superior Swordsmanship −75.
         {480 + 30 + 30 + 50 + 30 - 75, 20, 0, 2}},
    };
    const ItemDatabase& db = itemDatabase();
    // Every example runs the same checks: the item list, each item's modifiers, the full names,
    // the profession and the vitals.
    for (const ExampleCode& example : examples) {
        const QString code = QString::fromUtf16(example.code);
        // The trace attaches the code to every failure inside this iteration, so a mismatch names
        // the code it came from.
        SCOPED_TRACE(code.toStdString());
        const EquipmentTemplate equipment = decodeCode(code);
        // This is an ASSERT because the loop below indexes `equipment.items` by the expected
        // count.
        ASSERT_EQ(equipment.itemCount, example.items.size());
        for (std::size_t i = 0; i < example.items.size(); ++i) {
            const ExpectedItem& expected = example.items[i];
            const EquipmentItem& item = equipment.items[i];
            EXPECT_EQ(item.codeSlot, expected.slot);
            // The id must match before `find(item.itemId)` is dereferenced on the next line.
            ASSERT_EQ(item.itemId, expected.id);
            EXPECT_EQ(db.items.find(item.itemId)->name, QString::fromUtf16(expected.item));
            // The modifier count must match before `item.modifiers` is indexed with the expected
            // size.
            ASSERT_EQ(item.modifierCount, expected.upgrades.size());
            for (std::size_t m = 0; m < expected.upgrades.size(); ++m) {
                // Modifiers are compared in decoded order. In the third example that order puts
                // the inscription first, so the decoder has to keep the order it reads.
                EXPECT_EQ(item.modifiers[m], expected.upgrades[m].first);
                EXPECT_EQ(db.upgrades.find(item.modifiers[m])->name,
                          QString::fromUtf16(expected.upgrades[m].second));
            }
            EXPECT_EQ(itemFullName(db, item), QString::fromUtf16(expected.fullName));
        }
        // The profession comes back as a key such as "3" and is converted to its index before the
        // vitals are counted.
        const QString profession = templateProfession(db, equipment);
        EXPECT_EQ(profession, QString::fromUtf16(example.profession));
        EXPECT_EQ(templateVitals(equipment, professionIndexOf(db, profession)), example.vitals);
    }
}

// Decoding, sorting into slots and encoding again must give back a code the game wrote in slot
// order, apart from trailing padding.
TEST(EquipmentData, CodesInSlotOrderSurviveDecodeSlotsEncode) {
    const ItemDatabase& db = itemDatabase();
    // Both are in code slot order with fitted widths and modifiers in the order
    // prefix, suffix, inscription. The first carries one more padding character.
    for (const char16_t* code :
         {u"PkpBUnYjleqwmkI900mkIDLbikIHRvmkILhzmkINBA", u"Pk5hSly6TjgkuKSF2kEpnm2kEZYZTkE5I61kEZJc2kEpJA"}) {
        const QString original = QString::fromUtf16(code);
        // The `false` argument to `equipTemplateCode` is the same one the later round trip passes.
        const QString again =
            equipTemplateCode(slotsToTemplate(db, templateToSlots(db, decodeCode(original))), false);
        // The re-encoded code must be a prefix of the original, which means every item and
        // modifier was written back the same way.
        EXPECT_TRUE(original.startsWith(again)) << again.toStdString();
        // The rest of the original must be only 'A' characters. For example, one extra trailing
        // 'A' leaves a tail of size 1 that holds one 'A'.
        EXPECT_EQ(original.mid(again.size()).count(u'A'), original.size() - again.size());
    }
    // The game's own order comes back sorted, with the same items.
    const EquipmentTemplate game = decodeCode(u"Pgp5PCjcJCXhRCWnrwItw0VYkgt3KMSwiJHsIb+K"_qs);
    const EquipmentTemplate sorted = slotsToTemplate(db, templateToSlots(db, game));
    // The game's code gives the staff dye 0, while the slot round trip writes dye 9. A
    // weapons-only comparison that includes colour therefore differs.
    EXPECT_FALSE(sameEquipTemplate(db, game, sorted, false)) << "dye 0 is written as 9";
    EXPECT_EQ(sorted.items[0].itemId, 147);
    EXPECT_EQ(sorted.items[0].color, 9);
    // The staff's modifiers come back as prefix, suffix, inscription (108, 351, 278), although the
    // game listed the inscription 278 first.
    EXPECT_EQ(sorted.items[0].modifiers, (std::array<int, 3>{108, 351, 278}));
    // From then on the code is stable.
    const EquipmentTemplate twice =
        slotsToTemplate(db, templateToSlots(db, decodeCode(equipTemplateCode(sorted, false))));
    // A second round trip changes nothing, both field by field and under the all-slots comparison.
    EXPECT_EQ(twice, sorted);
    EXPECT_TRUE(sameEquipTemplate(db, sorted, twice, true));
}

// Templates that mix professions or carry ids the tables lack must be reported, not resolved.
// Other code can then decide whether to strip them.
TEST(EquipmentData, MixedProfessionsAndUnknownIdsAreReportedNotFollowed) {
    const ItemDatabase& db = itemDatabase();
    // The slots array is indexed by program slot. Entries that are value-initialised hold no item
    // and produce no entry in the template.
    EquipSlots slots{};
    // The EquipSlot fields are item, dye, prefix, inscription and suffix: here the Survivor
    // Insignia as prefix and Superior Vigor as suffix.
    slots[4] = EquipSlot{216, 9, 290, EmptySlotId, 158, true};       // monk chest
    slots[6] = EquipSlot{93, 9, EmptySlotId, EmptySlotId, 75, true}; // necromancer legs, mesmer rune
    const EquipmentTemplate mixed = slotsToTemplate(db, slots);
    // The mixed template goes through a real encode and decode, so the test checks what a stored
    // code gives back.
    const QString code = equipTemplateCode(mixed, false);
    const EquipmentTemplate decoded = decodeCode(code);
    // One profession from the chest and another from the legs and rune yield the conflict text
    // "Fehler".
    EXPECT_EQ(templateProfession(db, decoded), u"Fehler");
    // A conflict maps to index 11, one past the ten professions.
    EXPECT_EQ(professionIndexOf(db, templateProfession(db, decoded)), 11);
    // For example, 480 + 15 (Survivor) + 50 (Superior Vigor) − 75 (the superior rune) = 470
    // health. Index 11 adds no armour or profession lines.
    EXPECT_EQ(templateVitals(decoded, 11), (Vitals{480 + 15 + 50 - 75, 20, 0, 2}))
        << "a profession past the table shows no profession texts";
    // Stripping turns the profession-bound chest into item 0. It keeps the chest's profession-free
    // upgrades and removes the foreign rune, so no profession remains.
    const EquipmentTemplate stripped = stripForeignArmor(db, decoded);
    EXPECT_EQ(templateProfession(db, stripped), u"0");
    EXPECT_EQ(itemFullName(db, stripped.items[0]), u"Survivor [Previous Item] of Superior Vigor");

    // Ids a code can carry but the tables do not hold.
    EquipmentTemplate unknown = decoded;
    // 32767 fits in a code but is in neither table.
    unknown.items[0].itemId = 32767;
    unknown.items[1].modifiers[0] = 32767;
    // An unknown item keeps its upgrade patterns around the unknown-item text.
    EXPECT_EQ(itemFullName(db, unknown.items[0]), u"Survivor Error: Unknown Item of Superior Vigor");
    // An unknown upgrade replaces the whole name with the unknown-upgrade text.
    EXPECT_EQ(itemFullName(db, unknown.items[1]), u"Error: Unknown Upgrade");
    // Unknown ids also make the profession "Fehler" instead of being skipped.
    EXPECT_EQ(templateProfession(db, unknown), u"Fehler");
    // Slot conversion drops the unknown upgrade, so the legs' suffix slot stays empty.
    EXPECT_EQ(templateToSlots(db, unknown)[6].suffixId, EmptySlotId);
    // The unknown chest still shows profession 3's armour rating of 60 and the lines of its known
    // upgrades.
    EXPECT_EQ(itemStatsText(db, unknown.items[0], 3),
              u"Armor: 60\r\nHealth +15\r\nHealth +50 (non-stacking)");
}

// Every item and upgrade row in the shipped data is checked against the text forms that the stats,
// bonus and vitals code parse.
TEST(EquipmentData, EveryRowFollowsTheTextConventions) {
    const ItemDatabase& db = itemDatabase();
    const AttributeTable& attributes = db.attributes;
    // This looks up an attribute id by its remark text. It skips negative ids and `EmptySlotId`,
    // and gives -1 when no attribute matches.
    const auto attributeNamed = [&](const QString& remark) {
        for (const auto& attribute : attributes.slots()) {
            if (attribute.id >= 0 && attribute.id != EmptySlotId && attribute.remark == remark)
                return attribute.id;
        }
        return -1;
    };

    // All ids up to `ItemTable::MaxId` are walked, and the gaps are skipped.
    for (int id = 1; id <= ItemTable::MaxId; ++id) {
        const ItemRecord* item = db.items.find(id);
        if (!item)
            continue;
        SCOPED_TRACE(id);
        // The first program slot from 1 to 7 whose type codes include the item's type code is
        // used. 0 means no slot fits the item.
        const int programSlot = [&] {
            for (int slot = 1; slot <= 7; ++slot)
                if (programSlotTypeCodes(slot).contains(item->typeCode))
                    return slot;
            return 0;
        }();
        ASSERT_NE(programSlot, 0) << item->typeCode.toStdString();
        EquipmentItem equipped;
        // The test item is placed in the code slot that matches that program slot, so
        // `itemStatsText` treats it as a weapon or as armour.
        equipped.codeSlot = codeSlotOfProgramSlot(programSlot);
        equipped.itemId = id;
        // Program slots 1 and 2 hold the weapon and off-hand. These need a weapon kind row, a
        // known attribute, a "(Requires 9 …)" line and profession code "0".
        if (programSlot <= 2) {
            EXPECT_NE(db.weaponKinds.findType(item->typeCode), nullptr);
            EXPECT_GE(attributeNamed(item->attribute), 0) << item->attribute.toStdString();
            EXPECT_TRUE(itemStatsText(db, equipped, 0).contains(u"(Requires 9 "_qs + item->attribute + u')'));
            EXPECT_EQ(item->professionCode, u"0");
        } else {
            const int profession = item->professionCode.toInt();
            // Armour must belong to profession 1 to 10, because its stats text takes the armour
            // rating from that profession's row.
            ASSERT_TRUE(profession >= 1 && profession <= 10);
            const QString stats = itemStatsText(db, equipped, profession);
            EXPECT_TRUE(stats.startsWith(u"Armor: "_qs +
                                         QString::number(db.professions.find(profession)->armorRating)));
            // Program slot 3 is the headpiece. It must give exactly one +1 bonus, and
            // `attributeBonuses` only counts it for the item's own profession.
            if (programSlot == 3) {
                // A headpiece gives +1 to its attribute, which belongs to its profession.
                EXPECT_EQ(attributeBonuses(db, stats, profession),
                          (std::vector<AttributeBonus>{{attributeNamed(item->attribute), 1}}));
            }
        }
    }

    // This counts the runes whose stats start with an attribute name. The total is checked once
    // the loop ends.
    int attributeRunes = 0;
    for (int id = 1; id <= UpgradeTable::MaxId; ++id) {
        const UpgradeRecord* upgrade = db.upgrades.find(id);
        if (!upgrade)
            continue;
        SCOPED_TRACE(id);
        // Every upgrade, put alone on a one-modifier item, must name itself through its pattern
        // rather than give the unknown-upgrade text.
        EXPECT_NE(itemFullName(db, EquipmentItem{0, 0, 1, 9, {id, 0, 0}}), UnknownUpgradeText);
        if (!UpgradeType::isRune(upgrade->upgradeType))
            continue;
        // An attribute rune gives its bonus to its profession's attribute.
        const QString remark = upgrade->stats.section(u" +"_qs, 0, 0);
        const int attribute = attributeNamed(remark);
        // Runes whose leading phrase is no attribute, such as Vigor or Vitae, are not counted
        // here.
        if (attribute < 0)
            continue;
        ++attributeRunes;
        // The rune level is read from its name: "Superior" gives 3, "Major" gives 2 and anything
        // else gives 1.
        const int level = upgrade->name.contains(u"Superior") ? 3 : upgrade->name.contains(u"Major") ? 2 : 1;
        const EquipmentItem rune{2, 0, 1, 9, {id, 0, 0}};
        // The rune is checked under the profession in its `appliesTo` field, since bonuses for
        // other professions' attributes are dropped.
        EXPECT_EQ(attributeBonuses(db, itemStatsText(db, rune, upgrade->appliesTo.toInt()),
                                   upgrade->appliesTo.toInt()),
                  (std::vector<AttributeBonus>{{attribute, level}}));
        // Upgrade stats keep their lines separated by '|', so they are joined with CRLF before
        // `equipmentVitals` counts them.
        const Vitals vitals = equipmentVitals(db, upgrade->stats.split(u'|').join(u"\r\n"_qs));
        // The health drop grows with the level: 480 − 75 = 405 for superior, 480 − 35 = 445 for
        // major, and no change for minor.
        EXPECT_EQ(vitals.health, level == 3 ? 405 : level == 2 ? 445 : 480);
    }
    // 126 attribute runes pass these checks in the shipped data.
    EXPECT_EQ(attributeRunes, 126);
}
