#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "engine/skills/skill_activation.h"
#include "engine/skills/skill_engine.h"
#include "skill_test_support.h"
#include "test_support.h"

using namespace tessel;

TEST(SkillEngine, LoadsEveryColumnOfADatabase) {
    const TTesselSkillEngine engine = test::FixtureSkillEngine();
    const SkillTable& skills = engine.skills();
    EXPECT_EQ(skills.lineCount, 10);

    const TFertigkeitszuordnung* signet = skills.find(1);
    ASSERT_NE(signet, nullptr);
    EXPECT_EQ(signet->Name, u"Healing Signet");
    EXPECT_EQ(signet->Description, u"Heal yourself for 82..154 Health.");
    EXPECT_EQ(signet->Campaign, 1);
    EXPECT_EQ(signet->Attribute, 17);
    EXPECT_EQ(signet->SkillType, 21);
    EXPECT_EQ(signet->Profession, 1);
    EXPECT_EQ(signet->Activation, u"2");
    EXPECT_EQ(signet->Recharge, 4);

    const TFertigkeitszuordnung* upkeep = skills.find(3000);
    ASSERT_NE(upkeep, nullptr);
    EXPECT_TRUE(upkeep->Upkeep);
    EXPECT_EQ(upkeep->Activation, u"1\u00bd");
    EXPECT_EQ(upkeep->Sacrifice, 10);
    EXPECT_EQ(upkeep->ExtraCost, 3);

    EXPECT_TRUE(skills.find(5)->Elite);
    EXPECT_EQ(skills.find(5)->Activation, u"\u00bc");
    EXPECT_TRUE(skills.find(2356)->PvEOnly);
    EXPECT_EQ(skills.find(2356)->Attribute, -8);
    EXPECT_EQ(skills.find(4096)->ExtraCost, 0) << "a column 16 that is no number counts 0";
    EXPECT_EQ(skills.find(1018)->JapanIconName, u"UnseenFuryLarge");
    EXPECT_EQ(skills.find(2), nullptr);
    EXPECT_EQ(skills.find(4097), nullptr);
    EXPECT_EQ(skills.find(-1), nullptr);
}

TEST(SkillEngine, ASecondDatabaseReplacesTheFirstWhole) {
    TTesselSkillEngine engine = test::FixtureSkillEngine();
    QTemporaryDir dir;
    const QString other = dir.filePath(u"other.csv"_qs);
    test::WriteBytes(other, "5;Energy Surge;Energy Surge;;1;2;22;5;0;10;2;20;0;0;0;0;0;;;\r\n");
    QString error;
    ASSERT_TRUE(engine.LoadSkillDatabase(other, &error)) << error.toStdString();
    EXPECT_EQ(engine.skills().find(5)->Name, u"Energy Surge");
    EXPECT_FALSE(engine.skills().find(5)->Elite);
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
        TTesselSkillEngine engine = test::FixtureSkillEngine();
        QTemporaryDir dir;
        const QString path = dir.filePath(u"bad.csv"_qs);
        test::WriteBytes(path, QByteArray("8;Fine;;;0;0;1;1;0;5;1;10;0;0;0;0;0;;;\r\n") + c.line + "\r\n");
        QString error;
        EXPECT_FALSE(engine.LoadSkillDatabase(path, &error)) << c.line;
        EXPECT_TRUE(error.contains(QString::fromUtf16(c.reportHolds))) << error.toStdString();
        EXPECT_TRUE(error.startsWith(u"Line 1")) << error.toStdString();
        EXPECT_NE(engine.skills().find(1), nullptr) << "the database loaded before stays";
        EXPECT_EQ(engine.skills().find(8), nullptr);
    }
    TTesselSkillEngine engine = test::FixtureSkillEngine();
    QString error;
    EXPECT_FALSE(engine.LoadSkillDatabase(u"/no/such/file.csv"_qs, &error));
    EXPECT_NE(engine.skills().find(1), nullptr);
}

TEST(SkillEngine, StartRejectsIdsOutsideTheTables) {
    struct Case {
        int resource;
        QByteArray text;
    };
    QByteArray tooMany = "Type;Picture\r\n";
    for (int i = 0; i < 41; ++i)
        tooMany += QByteArray::number(i % 35) + ";20\r\n";
    tooMany += "END";
    const Case cases[] = {
        {8, "ID;Name\r\n41;Beyond\r\nEND"},          {8, "ID;Name\r\nx;Word\r\nEND"},
        {9, "ID;Tag\r\n5;Sixth\r\nEND"},             {22, "T;P\r\n99;20\r\nEND"},
        {23, "S;P\r\n5000;20\r\nEND"},               {22, tooMany},
        {7, "ID;Name\r\n99999;Far Away\r\nEND"},
    };
    for (const Case& c : cases) {
        auto resources = test::SkillEngineResources();
        resources[c.resource] = c.text;
        TTesselSkillEngine engine;
        QString error;
        EXPECT_FALSE(engine.StartSkillEngine(resources, &error)) << c.text.toStdString();
        EXPECT_TRUE(error.contains(QStringLiteral("resource %1").arg(c.resource))) << error.toStdString();
    }
    auto resources = test::SkillEngineResources();
    resources.erase(11);
    TTesselSkillEngine engine;
    QString error;
    EXPECT_FALSE(engine.StartSkillEngine(resources, &error));
    EXPECT_TRUE(error.contains(u"resource 11")) << error.toStdString();
}

TEST(SkillEngine, IconIndexGivesPositionsAndNoIconToTheRest) {
    TTesselSkillEngine engine = test::FixtureSkillEngine();
    QTemporaryDir dir;
    const QString index = dir.filePath(u"iconlib.txt"_qs);
    test::WriteBytes(index, "5\r\n1\r\n1018\r\n");
    QString error;
    ASSERT_TRUE(engine.LoadIconLibraryIndex(index, &error)) << error.toStdString();
    EXPECT_EQ(engine.skills().find(5)->IconIndex, 0);
    EXPECT_EQ(engine.skills().find(1)->IconIndex, 1);
    EXPECT_EQ(engine.skills().find(1018)->IconIndex, 2);
    EXPECT_EQ(engine.skills().find(25)->IconIndex, -1) << "not in the index: no icon, not icon 0";

    test::WriteBytes(index, "5\r\n70000\r\n");
    EXPECT_FALSE(engine.LoadIconLibraryIndex(index, &error));
    EXPECT_TRUE(error.contains(u"line 1")) << error.toStdString();
    EXPECT_EQ(engine.skills().find(5)->IconIndex, 0) << "a rejected index changes nothing";
}

TEST(SkillActivation, FractionsShowAsGlyphsAndCountAsSeconds) {
    EXPECT_EQ(ActivationText(u".75"_qs, true), u"\u00be");
    EXPECT_EQ(ActivationText(u"1.5"_qs, true), u"1\u00bd");
    EXPECT_EQ(ActivationText(u"3"_qs, true), u"3");
    EXPECT_EQ(ActivationText(u"2.5"_qs, true), u"2.5");
    EXPECT_TRUE(ActivationText(u".25"_qs, false).endsWith(u"25"));
    EXPECT_FALSE(ActivationText(u".25"_qs, false).startsWith(u'0'));

    EXPECT_DOUBLE_EQ(ActivationValue(u"\u00be"_qs), 0.75);
    EXPECT_DOUBLE_EQ(ActivationValue(u"1\u00bd"_qs), 1.5);
    EXPECT_DOUBLE_EQ(ActivationValue(u"3"_qs), 3);
    EXPECT_DOUBLE_EQ(ActivationValue(u"0.5"_qs), 0.5);
    EXPECT_DOUBLE_EQ(ActivationValue(u"soon"_qs), 0);
}
