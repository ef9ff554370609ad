// Team Builder files (.gtb teams, .gpb players): files as that tool writes
// them open (its "ASCII" declaration, unescaped names, both forms of an empty
// skill), what we write is well-formed and reads back with only the format's
// losses, and the name lookup stays sound on short or odd name lists.
#include "engine/base/base_engine.h"
#include "engine/base/base_tables.h"
#include "engine/equipment/equip_template.h"
#include "engine/equipment/item_database.h"
#include "engine/skills/skill_engine.h"
#include "engine/skills/skill_template.h"
#include "engine/teams/team_builder_format.h"
#include "engine/teams/team_builder_names.h"
#include "engine/teams/team_builder_player.h"
#include "engine/teams/team_builder_xml.h"
#include "engine/teams/team_file_format.h"
#include "platform/data_libraries.h"
#include "platform/message_service.h"
#include "shipped_data_support.h"
#include "skill_test_support.h"
#include "test_support.h"

#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>
#include <memory>

using namespace tessel;

namespace {

// The shipped data: professions, the Team Builder name lists, the English database.
struct GameData {
    const TTesselSkillEngine& skills = test::ShippedData::Get().skills();
    const ItemDatabase& items = test::ShippedData::Get().items;
    const BaseTables& base = test::ShippedData::Get().base;
};

const GameData& Data() {
    static const GameData data;
    return data;
}

struct Context {
    ScriptedMessageService messages;
    TeamEngines engines{Data().skills, Data().items, Data().base.attributes, messages};
};

QByteArray Fixture(const QString& name) {
    return test::ReadBytes(test::FixturePath(u"teams/"_qs + name));
}

// A team whose every field is filled, so that a load shows what it resets.
TBank UsedTeam() {
    TBank team;
    team.Count = 12;
    for (TCharakter& character : team.Characters) {
        character.SkillTemplate.Primary = 4;
        character.SkillTemplate.AttributeCount = 1;
        character.SkillTemplate.Attributes[0] = {6, 12};
        character.SkillTemplate.Skills = {100, 101, 102, 103, 104, 105, 106, 107};
        character.HasEquipment = true;
        character.HasWeaponSet2 = true;
        character.AssignmentField = QString(BonusBlockLength, u'B') + u"Player"_qs;
        character.CharacterText = u"Old name\nOld description"_qs;
    }
    return team;
}

void ExpectOnlySkillBar(const TCharakter& character) {
    EXPECT_EQ(character.SkillTemplate.AttributeCount, 0);
    EXPECT_FALSE(character.HasEquipment || character.HasWeaponSet2 || character.HasWeaponSet3 ||
                 character.HasWeaponSet4);
    EXPECT_EQ(character.AssignmentField, QString(BonusBlockLength, u'A'));
    EXPECT_EQ(character.CharacterText, u"\n"_qs);
}

using Bar = std::array<int, 8>;

TEST(TeamBuilderTeam, ReadsVersion11FileAsTheToolWritesIt) {
    Context e;
    TBank team = UsedTeam();
    QString error;
    ASSERT_TRUE(ReadTeamBuilderTeam(Fixture(u"gtb/team_v11.gtb"_qs), e.engines, team, &error))
        << error.toStdString();

    // The blanked second build is left out; two builds make a team of 4.
    ASSERT_EQ(team.Count, 4);
    const TSkillTemplate& warrior = team.Characters[0].SkillTemplate;
    EXPECT_EQ(warrior.Primary, 1);
    EXPECT_EQ(warrior.Secondary, 3);
    // <skill></skill> is an empty slot and shifts nothing; quoted names match.
    EXPECT_EQ(warrior.Skills, (Bar{346, 364, 0, 382, 0, 2217, 1, 2}));

    const TSkillTemplate& monk = team.Characters[1].SkillTemplate;
    EXPECT_EQ(monk.Primary, 3);
    EXPECT_EQ(monk.Secondary, 0); // the same as the primary
    // "pvp" at the end is dropped before the lookup; an unknown name is an empty slot.
    EXPECT_EQ(monk.Skills, (Bar{288, 0, 282, 0, 0, 0, 0, 2}));

    for (int i = 2; i < 4; ++i) {
        const TSkillTemplate& fresh = team.Characters[static_cast<std::size_t>(i)].SkillTemplate;
        EXPECT_GE(fresh.Primary, 1);
        EXPECT_LE(fresh.Primary, 10);
        EXPECT_EQ(fresh.Skills, Bar{});
    }
    // Nothing of the team before survives, not even above the count.
    for (const TCharakter& character : team.Characters)
        ExpectOnlySkillBar(character);
    EXPECT_EQ(team.Characters[11].SkillTemplate, TSkillTemplate{});
    EXPECT_TRUE(e.messages.shown().empty());
}

TEST(TeamBuilderTeam, ReadsVersion10NamesByTheirLetters) {
    Context e;
    TBank team;
    ASSERT_TRUE(ReadTeamBuilderTeam(Fixture(u"gtb/team_v10.gtb"_qs), e.engines, team, nullptr));
    ASSERT_EQ(team.Count, 4);
    EXPECT_EQ(team.Characters[0].SkillTemplate.Primary, 3);
    EXPECT_EQ(team.Characters[0].SkillTemplate.Secondary, 2);
    // "Word Of Healing" and "DWAYNA'S KISS" are read as wordofhealing and dwaynaskiss.
    EXPECT_EQ(team.Characters[0].SkillTemplate.Skills, (Bar{281, 282, 283, 0, 0, 0, 0, 1}));
    EXPECT_EQ(team.Characters[1].SkillTemplate.Primary, 6);
    EXPECT_EQ(team.Characters[1].SkillTemplate.Secondary, 0);
    EXPECT_EQ(team.Characters[1].SkillTemplate.Skills, (Bar{39, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(TeamBuilderTeam, ReadsAtMostEightBuildsAndEightSkills) {
    Context e;
    QByteArray xml = "<gwteambuild version=\"1.1\">";
    for (int i = 0; i < 10; ++i) {
        xml += "<gwplayerbuild><classsetup primary=\"Ranger\"/><skillbar>";
        for (int k = 0; k < 10; ++k)
            xml += "<skill>Healing Signet</skill>";
        xml += "</skillbar></gwplayerbuild>";
    }
    xml += "</gwteambuild>";
    TBank team;
    ASSERT_TRUE(ReadTeamBuilderTeam(xml, e.engines, team, nullptr));
    EXPECT_EQ(team.Count, 8);
    EXPECT_EQ(team.Characters[7].SkillTemplate.Skills, (Bar{1, 1, 1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(team.Characters[8].SkillTemplate, TSkillTemplate{});
}

TEST(TeamBuilderTeam, RejectsWhatIsNoTeamLeavingTheTeamAsItWas) {
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"unknown primary", "<gwteambuild version=\"1.1\"><gwplayerbuild><classsetup primary=\"Ninja\" "
                            "/></gwplayerbuild></gwteambuild>"},
        {"primary 'None'", "<gwteambuild version=\"1.1\"><gwplayerbuild><classsetup primary=\"None\" "
                           "/></gwplayerbuild></gwteambuild>"},
        {"primary in other case", "<gwteambuild version=\"1.1\"><gwplayerbuild><classsetup primary=\"monk\" "
                                  "/></gwplayerbuild></gwteambuild>"},
        {"no team element", "<gwplayerbuild version=\"1.1\"><classsetup primary=\"Monk\" /></gwplayerbuild>"},
        {"not XML", "OwAS0YYGBIjacjgEAAAA\r\n"},
        {"empty", ""},
        {"truncated tag", "<gwteambuild version=\"1.1\"><gwplayerbuild><classsetup primary=\"Monk"},
        {"truncated comment", "<gwteambuild version=\"1.1\"><!-- <gwplayerbuild>"},
    };
    for (const auto& c : cases) {
        Context e;
        const TBank before = UsedTeam();
        TBank team = before;
        QString error;
        EXPECT_FALSE(ReadTeamBuilderTeam(c.bytes, e.engines, team, &error)) << c.name;
        EXPECT_FALSE(error.isEmpty()) << c.name;
        EXPECT_EQ(team.Characters[0].CharacterText, before.Characters[0].CharacterText) << c.name;
        EXPECT_EQ(team.Count, before.Count) << c.name;
    }
}

// The team the writer tests save: a Warrior with a Luxon skill and a Monk
// without secondary profession; names, attributes and equipment that the
// format cannot hold.
TBank WrittenTeam(int count) {
    TBank team = UsedTeam();
    team.Count = count;
    for (int i = 0; i < count; ++i) {
        TSkillTemplate& bar = team.Characters[static_cast<std::size_t>(i)].SkillTemplate;
        bar = {};
        bar.Primary = i % 2 == 0 ? 1 : 3;
        bar.Secondary = i % 2 == 0 ? 3 : 0;
        bar.AttributeCount = 1;
        bar.Attributes[0] = {17, 12};
        bar.Skills = i % 2 == 0 ? Bar{346, 364, 1952, 0, 0, 0, 2217, 2} : Bar{288, 282, 0, 0, 0, 0, 0, 1};
    }
    return team;
}

// Parses the bytes with Qt's strict reader: every error of well-formedness shows.
QStringList WellFormedElements(const QByteArray& bytes) {
    QXmlStreamReader xml(bytes);
    QStringList names;
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement)
            names << xml.name().toString();
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return names;
}

TEST(TeamBuilderTeam, WritesVersion11WithBlankedPlaceholders) {
    Context e;
    const QByteArray bytes = WriteTeamBuilderTeam(WrittenTeam(3), e.engines);

    ASSERT_EQ(e.messages.shown().size(), 1u);
    EXPECT_EQ(e.messages.shown()[0].text, TeamBuilderExportText);
    EXPECT_EQ(e.messages.shown()[0].caption, u"XML Export"_qs);

    const QStringList elements = WellFormedElements(bytes);
    EXPECT_EQ(elements.count(u"gwplayerbuild"_qs), 8);
    EXPECT_EQ(elements.count(u"skill"_qs), 64);

    const QString text = QString::fromUtf8(bytes);
    EXPECT_TRUE(
        text.startsWith(u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<gwteambuild version=\"1.1\">\r\n"
                        u"  <gwplayerbuild version=\"1.1\">\r\n"
                        u"    <classsetup primary=\"Warrior\" secondary=\"Monk\" />\r\n"
                        u"    <skillbar>\r\n"
                        u"      <skill>Frenzy</skill>\r\n"
                        u"      <skill>\"Charge!\"</skill>\r\n"
                        u"      <skill>Selfless Spirit</skill>\r\n"
                        u"      <skill />\r\n"_qs))
        << text.left(400).toStdString();
    EXPECT_TRUE(text.contains(u"    <classsetup primary=\"Monk\" />\r\n"_qs));
    EXPECT_EQ(
        text.count(
            u"    <classsetup blanked=\"true\" primary=\"Assassin\" secondary=\"Elementalist\" />\r\n"_qs),
        5);
    EXPECT_TRUE(text.endsWith(u"  </gwplayerbuild>\r\n</gwteambuild>\r\n"_qs));
}

TEST(TeamBuilderTeam, ReadsBackWhatItWritesLosingOnlyWhatTheFormatCannotHold) {
    Context e;
    const TBank written = WrittenTeam(8);
    TBank read = UsedTeam();
    ASSERT_TRUE(ReadTeamBuilderTeam(WriteTeamBuilderTeam(written, e.engines), e.engines, read, nullptr));
    ASSERT_EQ(read.Count, 8);
    for (std::size_t i = 0; i < 8; ++i) {
        const TSkillTemplate& before = written.Characters[i].SkillTemplate;
        const TSkillTemplate& after = read.Characters[i].SkillTemplate;
        EXPECT_EQ(after.Primary, before.Primary);
        EXPECT_EQ(after.Secondary, before.Secondary);
        Bar skills = before.Skills;
        if (skills[2] == 1952)
            skills[2] = 2095; // the Luxon skill comes back as its Kurzick twin
        EXPECT_EQ(after.Skills, skills) << i;
        ExpectOnlySkillBar(read.Characters[i]); // attributes, equipment, texts are gone
    }
}

TEST(TeamBuilderTeam, SaysWhenOnlyEightOfTheCharactersFit) {
    Context e;
    const QByteArray bytes = WriteTeamBuilderTeam(WrittenTeam(12), e.engines);
    ASSERT_EQ(e.messages.shown().size(), 2u);
    EXPECT_EQ(e.messages.shown()[0].text, TeamBuilderExportText);
    EXPECT_EQ(e.messages.shown()[1].text, TeamBuilderTooManyText);
    EXPECT_EQ(e.messages.shown()[1].caption, u"XML Export"_qs);
    EXPECT_EQ(WellFormedElements(bytes).count(u"gwplayerbuild"_qs), 8);
    EXPECT_EQ(QString::fromUtf8(bytes).count(u"blanked"_qs), 0);
}

// A skill engine whose Team Builder lists are what a test gives.
TTesselSkillEngine EngineWithNameLists(const QByteArray& byId, const QByteArray& byName) {
    std::map<int, QByteArray> resources = test::SkillEngineResources();
    resources[10] = byId;
    resources[11] = byName;
    TTesselSkillEngine engine;
    QString error;
    EXPECT_TRUE(engine.StartSkillEngine(resources, &error)) << error.toStdString();
    return engine;
}

TEST(TeamBuilderTeam, EscapesWhatItWritesAndReadsItBack) {
    const TTesselSkillEngine skills = EngineWithNameLists("ID;Name\r\n5;Fire & <Ice>\r\n6;\"Quoted\"\r\nEND",
                                                          "Name;ID\r\n\"Quoted\";6\r\nFire & <Ice>;5\r\nEND");
    ScriptedMessageService messages;
    const TeamEngines engines{skills, Data().items, Data().base.attributes, messages};
    TBank team;
    team.Count = 4;
    for (TCharakter& character : team.Characters) {
        character.SkillTemplate.Primary = 2;
        character.SkillTemplate.Skills = {5, 6, 0, 0, 0, 0, 0, 0};
    }
    const QByteArray bytes = WriteTeamBuilderTeam(team, engines);
    WellFormedElements(bytes);
    EXPECT_TRUE(bytes.contains("<skill>Fire &amp; &lt;Ice&gt;</skill>"));

    TBank read;
    ASSERT_TRUE(ReadTeamBuilderTeam(bytes, engines, read, nullptr));
    EXPECT_EQ(read.Characters[3].SkillTemplate.Skills, (Bar{5, 6, 0, 0, 0, 0, 0, 0}));
}

TEST(TeamBuilderTeam, ShortNameListsGiveEmptySlotsNotCrashes) {
    for (const QByteArray& list : {QByteArray(), QByteArray("Header"), QByteArray("Header\r\nEND"),
                                   QByteArray("Healing Signet;1\r\n")}) {
        const TTesselSkillEngine skills = EngineWithNameLists(list, list);
        ScriptedMessageService messages;
        const TeamEngines engines{skills, Data().items, Data().base.attributes, messages};
        TBank team;
        ASSERT_TRUE(ReadTeamBuilderTeam(Fixture(u"gtb/team_v11.gtb"_qs), engines, team, nullptr));
        EXPECT_EQ(team.Characters[0].SkillTemplate.Skills, Bar{});
        EXPECT_EQ(QString::fromUtf8(WriteTeamBuilderTeam(team, engines)).count(u"<skill />"_qs), 64);
    }
}

TEST(TeamBuilderNames, FindsSkillIdsByBinarySearch) {
    const QStringList& list = Data().skills.teamBuilderNames(SkillIdsByNameList);
    const struct {
        QString name;
        int id;
    } cases[] = {
        {u"\"Brace Yourself!\""_qs, 1572}, // the first record
        {u"zojunsshot"_qs, 1192},          // the last record
        {u"Healing Signet"_qs, 1},
        {u"\"Charge!\""_qs, 364},
        {u"Selfless Spirit"_qs, 2095}, // allegiance twins: the Kurzick id
        {u"Healing Signe"_qs, 0},      // a prefix of a name is no name
        {u"Healing Signetx"_qs, 0},    // between two neighbours
        {u"healing signet"_qs, 0},     // case counts
        {u"!"_qs, 0},                  // before the first record
        {u"zzz"_qs, 0},                // after the last record
        {u""_qs, 0},
        {u"END"_qs, 0}, // the unused last line is no record
    };
    for (const auto& c : cases)
        EXPECT_EQ(SkillIdOfTeamBuilderName(list, c.name), c.id) << c.name.toStdString();
    EXPECT_EQ(SkillIdOfTeamBuilderName({u"Name;ID"_qs, u"Odd;99999"_qs, u"Worse;x"_qs, u"END"_qs}, u"Odd"_qs),
              0);
}

TEST(TeamBuilderXml, ReadsWhatLenientWritersLeave) {
    TeamBuilderXmlReader reader("<?xml version=\"1.0\" encoding=\"ASCII\"?><!-- c --><!DOCTYPE x>"
                                "<a k=v q='1 &amp; 2' n=\"&#65;&#x42;\"><b/><c>Fish & Chips < 3 &bogus; "
                                "&lt;</c><![CDATA[<raw>]]></a >");
    QStringList seen;
    while (reader.readNext()) {
        const XmlToken& t = reader.token();
        switch (t.kind) {
        case XmlToken::Kind::StartTag: {
            QString tag = u"<"_qs + t.name;
            for (const auto& [key, value] : t.attributes)
                tag += u' ' + key + u'=' + value;
            seen << tag + u'>';
            break;
        }
        case XmlToken::Kind::EmptyTag:
            seen << u"<"_qs + t.name + u"/>"_qs;
            break;
        case XmlToken::Kind::EndTag:
            seen << u"</"_qs + t.name + u'>';
            break;
        case XmlToken::Kind::Text:
            seen << t.text;
            break;
        }
    }
    EXPECT_FALSE(reader.hasError());
    EXPECT_EQ(seen, (QStringList{u"<a k=v q=1 & 2 n=AB>"_qs, u"<b/>"_qs, u"<c>"_qs,
                                 u"Fish & Chips < 3 &bogus; <"_qs, u"</c>"_qs, u"<raw>"_qs, u"</a>"_qs}));
}

TEST(TeamBuilderXml, DecodesByWhatTheBytesAre) {
    EXPECT_EQ(TeamBuilderXmlReader::DecodeText("<?xml encoding=\"ASCII\"?>K\xC3\xA4se"),
              u"<?xml encoding=\"ASCII\"?>K\u00E4se"_qs);
    EXPECT_EQ(TeamBuilderXmlReader::DecodeText("<?xml encoding=\"ASCII\"?>K\xE4se"),
              u"<?xml encoding=\"ASCII\"?>K\u00E4se"_qs);
    EXPECT_EQ(TeamBuilderXmlReader::DecodeText("\xEF\xBB\xBF<a>\xE2\x82\xAC</a>"), u"<a>\u20AC</a>"_qs);
    EXPECT_EQ(TeamBuilderXmlReader::DecodeText("<?xml encoding=\"windows-1252\"?>\x80"),
              u"<?xml encoding=\"windows-1252\"?>\u20AC"_qs);
}

TEST(TeamBuilderPlayer, ReadsTheSkillBarOfAPlayerFile) {
    Context e;
    TSkillTemplate bar;
    bar.AttributeCount = 2;
    bar.Attributes[0] = {13, 12};
    QString error;
    ASSERT_TRUE(ReadTeamBuilderPlayer(Fixture(u"gpb/player.gpb"_qs), e.engines, bar, &error))
        << error.toStdString();
    EXPECT_EQ(bar.Primary, 3);
    EXPECT_EQ(bar.Secondary, 5);
    EXPECT_EQ(bar.Skills, (Bar{281, 0, 282, 283, 0, 13, 0, 2}));
    EXPECT_EQ(bar.AttributeCount, 0); // a fresh template, nothing of the one before
}

TEST(TeamBuilderPlayer, RejectsBlankAndForeignFiles) {
    Context e;
    for (const QByteArray& bytes :
         {QByteArray("<gwplayerbuild version=\"1.1\"><classsetup blanked=\"True\" primary=\"Assassin\" />"
                     "</gwplayerbuild>"),
          QByteArray(
              "<gwplayerbuild version=\"1.1\"><skillbar><skill>Frenzy</skill></skillbar></gwplayerbuild>"),
          QByteArray("<gwteam><classsetup primary=\"Monk\" /></gwteam>"), QByteArray("\0\1\2", 3)}) {
        TSkillTemplate bar;
        bar.Primary = 9;
        QString error;
        EXPECT_FALSE(ReadTeamBuilderPlayer(bytes, e.engines, bar, &error)) << bytes.toStdString();
        EXPECT_EQ(bar.Primary, 9);
        EXPECT_FALSE(error.isEmpty());
    }
}

TEST(TeamBuilderFiles, GoThroughTheFormatList) {
    Context e;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());

    const TeamFileFormat* player = TeamFileFormatFor(u"x/player.gpb"_qs);
    ASSERT_NE(player, nullptr);
    EXPECT_FALSE(player->canWrite());
    TBank team = UsedTeam();
    ASSERT_TRUE(LoadTeamFile(test::FixturePath(u"teams/gpb/player.gpb"_qs), e.engines, team));
    EXPECT_EQ(team.Count, 1);
    EXPECT_EQ(team.Characters[0].SkillTemplate.Skills[0], 281);
    ExpectOnlySkillBar(team.Characters[1]);
    EXPECT_FALSE(SaveTeamFile(folder.filePath(u"out.gpb"_qs), team, true, e.engines));

    const QString path = folder.filePath(u"team.gtb"_qs);
    ASSERT_TRUE(SaveTeamFile(path, WrittenTeam(5), true, e.engines));
    EXPECT_EQ(e.messages.shown().size(), 1u);
    ASSERT_TRUE(LoadTeamFile(path, e.engines, team));
    EXPECT_EQ(team.Count, 5);
    EXPECT_EQ(team.Characters[4].SkillTemplate.Skills[0], 346);
}

} // namespace
