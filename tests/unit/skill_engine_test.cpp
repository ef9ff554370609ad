/*
 * Tests the skill engine from several sides: loading a semicolon-separated database into a table
 * looked up by id, replacing it whole, refusing bad files while the loaded table stays, checking
 * startup resources by number, numbering icons from an index file, and converting activation times
 * between decimals and fraction glyphs. Each test starts from the fixture engine or resource set
 * in the support headers. Files it loads are written into a QTemporaryDir, so they vanish with the
 * test.
 */
#include "engine/skills/skill_activation.h"
#include "engine/skills/skill_engine.h"
#include "skill_test_support.h"
#include "test_support.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tessel;

TEST(SkillEngine, LoadsEveryColumnOfADatabase) {
    const SkillEngine engine = test::fixtureSkillEngine();
    const SkillTable& skills = engine.skills();
    // The fixture database has ten lines, and each skill is looked up by id through find.
    EXPECT_EQ(skills.lineCount, 10);

    const SkillRecord* signet = skills.find(1);
    ASSERT_NE(signet, nullptr);
    EXPECT_EQ(signet->name, u"Healing Signet");
    EXPECT_EQ(signet->description, u"Heal yourself for 82..154 Health.");
    EXPECT_EQ(signet->campaign, 1);
    EXPECT_EQ(signet->attribute, 17);
    EXPECT_EQ(signet->skillType, 21);
    EXPECT_EQ(signet->profession, 1);
    EXPECT_EQ(signet->activation, u"2");
    EXPECT_EQ(signet->recharge, 4);

    const SkillRecord* upkeep = skills.find(3000);
    ASSERT_NE(upkeep, nullptr);
    EXPECT_TRUE(upkeep->upkeep);
    // Activation is held as text, here in its fraction glyph form rather than as a number.
    EXPECT_EQ(upkeep->activation, u"1\u00bd");
    EXPECT_EQ(upkeep->sacrifice, 10);
    EXPECT_EQ(upkeep->extraCost, 3);

    EXPECT_TRUE(skills.find(5)->elite);
    EXPECT_EQ(skills.find(5)->activation, u"\u00bc");
    EXPECT_TRUE(skills.find(2356)->pveOnly);
    // Attribute ids may be negative, as -8 on this PvE-only skill shows.
    EXPECT_EQ(skills.find(2356)->attribute, -8);
    EXPECT_EQ(skills.find(4096)->extraCost, 0) << "a column 16 that is no number counts 0";
    EXPECT_EQ(skills.find(1018)->japanIconName, u"UnseenFuryLarge");
    // find gives nullptr for an id with no skill, for one past 4096 and for a negative one.
    EXPECT_EQ(skills.find(2), nullptr);
    EXPECT_EQ(skills.find(4097), nullptr);
    EXPECT_EQ(skills.find(-1), nullptr);
}

TEST(SkillEngine, ASecondDatabaseReplacesTheFirstWhole) {
    SkillEngine engine = test::fixtureSkillEngine();
    QTemporaryDir dir;
    const QString other = dir.filePath(u"other.csv"_qs);
    // The new file holds only skill 5, and this time it is not elite.
    test::writeBytes(other, "5;Energy Surge;Energy Surge;;1;2;22;5;0;10;2;20;0;0;0;0;0;;;\r\n");
    QString error;
    // failureOf yields an empty string on success, so the error text is printed only when the load
    // fails.
    ASSERT_TRUE((error = test::failureOf(engine.loadSkillDatabase(other))).isEmpty()) << error.toStdString();
    EXPECT_EQ(engine.skills().find(5)->name, u"Energy Surge");
    EXPECT_FALSE(engine.skills().find(5)->elite);
    EXPECT_EQ(engine.skills().find(1), nullptr) << "no skill of the first database survives";
    EXPECT_EQ(engine.skills().find(1018), nullptr);
}

TEST(SkillEngine, ABadDatabaseIsRejectedAndTheLoadedOneStays) {
    struct Case {
        const char* line;
        const char16_t* reportHolds;
    };
    const Case cases[] = {
        {"4097;Too High;;;0;0;1;1;0;5;1;10;0;0;0;0;0;;;", u"column 0"},
        {"-3;Negative;;;0;0;1;1;0;5;1;10;0;0;0;0;0;;;", u"column 0"},
        {"7;Bad Type;;;0;0;41;1;0;5;1;10;0;0;0;0;0;;;", u"column 6"},
        {"7;Bad Campaign;;;9;0;1;1;0;5;1;10;0;0;0;0;0;;;", u"column 4"},
        {"7;Bad Attribute;;;0;51;1;1;0;5;1;10;0;0;0;0;0;;;", u"column 5"},
        {"7;Bad Profession;;;0;0;1;11;0;5;1;10;0;0;0;0;0;;;", u"column 7"},
        {"7;Not A Number;;;0;0;1;1;0;five;1;10;0;0;0;0;0;;;", u"column 9"},
        {"7;Short;;;0;0;1;1;0;5", u"too few columns"},
    };
    for (const Case& c : cases) {
        SkillEngine engine = test::fixtureSkillEngine();
        QTemporaryDir dir;
        const QString path = dir.filePath(u"bad.csv"_qs);
        test::writeBytes(path, QByteArray("8;Fine;;;0;0;1;1;0;5;1;10;0;0;0;0;0;;;\r\n") + c.line + "\r\n");
        QString error;
        EXPECT_FALSE((error = test::failureOf(engine.loadSkillDatabase(path))).isEmpty()) << c.line;
        EXPECT_TRUE(error.contains(QString::fromUtf16(c.reportHolds))) << error.toStdString();
        EXPECT_TRUE(error.startsWith(u"Line 1")) << error.toStdString();
        // The table loaded at startup stays in place after any refused file.
        EXPECT_NE(engine.skills().find(1), nullptr) << "the database loaded before stays";
        EXPECT_EQ(engine.skills().find(8), nullptr);
    }
    SkillEngine engine = test::fixtureSkillEngine();
    QString error;
    // A path that does not exist fails too, and it also leaves the fixture table in place.
    EXPECT_FALSE((error = test::failureOf(engine.loadSkillDatabase(u"/no/such/file.csv"_qs))).isEmpty());
    EXPECT_NE(engine.skills().find(1), nullptr);
}

TEST(SkillEngine, StartRejectsIdsOutsideTheTables) {
    struct Case {
        int resource;
        QByteArray text;
    };
    QByteArray tooMany = "Type;Picture\r\n";
    // i % 35 keeps every id between 0 and 34 while the table grows to 41 rows.
    for (int i = 0; i < 41; ++i)
        tooMany += QByteArray::number(i % 35) + ";20\r\n";
    tooMany += "END";
    const Case cases[] = {
        {8, "ID;Name\r\n41;Beyond\r\nEND"},      {8, "ID;Name\r\nx;Word\r\nEND"},
        {9, "ID;Tag\r\n5;Sixth\r\nEND"},         {22, "T;P\r\n99;20\r\nEND"},
        {23, "S;P\r\n5000;20\r\nEND"},           {22, tooMany},
        {7, "ID;Name\r\n99999;Far Away\r\nEND"},
    };
    for (const Case& c : cases) {
        auto resources = test::skillEngineResources();
        // Each case replaces the text of one resource and keeps the rest, so the error must name
        // that resource number.
        resources[c.resource] = c.text;
        SkillEngine engine;
        QString error;
        EXPECT_FALSE((error = test::failureOf(engine.startSkillEngine(resources))).isEmpty())
            << c.text.toStdString();
        EXPECT_TRUE(error.contains(QStringLiteral("resource %1").arg(c.resource))) << error.toStdString();
    }
    auto resources = test::skillEngineResources();
    // A resource that is missing altogether is also reported by its number.
    resources.erase(11);
    SkillEngine engine;
    QString error;
    EXPECT_FALSE((error = test::failureOf(engine.startSkillEngine(resources))).isEmpty());
    EXPECT_TRUE(error.contains(u"resource 11")) << error.toStdString();
}

TEST(SkillEngine, IconIndexGivesPositionsAndNoIconToTheRest) {
    SkillEngine engine = test::fixtureSkillEngine();
    QTemporaryDir dir;
    const QString index = dir.filePath(u"iconlib.txt"_qs);
    // Each line's position in the index becomes that skill's iconIndex: 5 gets 0, 1 gets 1 and
    // 1018 gets 2.
    test::writeBytes(index, "5\r\n1\r\n1018\r\n");
    QString error;
    ASSERT_TRUE((error = test::failureOf(engine.loadIconLibraryIndex(index))).isEmpty())
        << error.toStdString();
    EXPECT_EQ(engine.skills().find(5)->iconIndex, 0);
    EXPECT_EQ(engine.skills().find(1)->iconIndex, 1);
    EXPECT_EQ(engine.skills().find(1018)->iconIndex, 2);
    EXPECT_EQ(engine.skills().find(25)->iconIndex, -1) << "not in the index: no icon, not icon 0";

    test::writeBytes(index, "5\r\n70000\r\n");
    EXPECT_FALSE((error = test::failureOf(engine.loadIconLibraryIndex(index))).isEmpty());
    EXPECT_TRUE(error.contains(u"line 1")) << error.toStdString();
    EXPECT_EQ(engine.skills().find(5)->iconIndex, 0) << "a rejected index changes nothing";
}

TEST(SkillActivation, FractionsShowAsGlyphsAndCountAsSeconds) {
    // With glyphs on, .75 and 1.5 become fraction glyphs, whole numbers pass through unchanged,
    // and 2.5 stays a decimal.
    EXPECT_EQ(activationText(u".75"_qs, true), u"\u00be");
    EXPECT_EQ(activationText(u"1.5"_qs, true), u"1\u00bd");
    EXPECT_EQ(activationText(u"3"_qs, true), u"3");
    EXPECT_EQ(activationText(u"2.5"_qs, true), u"2.5");
    // Without glyphs the text keeps its decimal digits and gains no leading 0.
    EXPECT_TRUE(activationText(u".25"_qs, false).endsWith(u"25"));
    EXPECT_FALSE(activationText(u".25"_qs, false).startsWith(u'0'));

    // activationValue reads both glyph and decimal forms back as seconds, and text it cannot read
    // counts as 0.
    EXPECT_DOUBLE_EQ(activationValue(u"\u00be"_qs), 0.75);
    EXPECT_DOUBLE_EQ(activationValue(u"1\u00bd"_qs), 1.5);
    EXPECT_DOUBLE_EQ(activationValue(u"3"_qs), 3);
    EXPECT_DOUBLE_EQ(activationValue(u"0.5"_qs), 0.5);
    EXPECT_DOUBLE_EQ(activationValue(u"soon"_qs), 0);
}
