// Team Builder files (.gtb teams, .gpb players): files as that tool writes
// them open (its "ASCII" declaration, unescaped names, both forms of an empty
// skill), what we write is well-formed and reads back with only the format's
// losses, and the name lookup stays sound on short or odd name lists.
#include "engine/base/base_engine.h"
#include "engine/base/base_tables.h"
#include "engine/equipment/equipment_template.h"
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
    // The three references all point into the one shared test::ShippedData instance, so every test
    // reads the same skills, items and base tables.
    const SkillEngine& skills = test::ShippedData::get().skills();
    const ItemDatabase& items = test::ShippedData::get().items;
    const BaseTables& base = test::ShippedData::get().base;
};

// The function-local static is built on the first call and then shared by every test in this file.
const GameData& testData() {
    static const GameData data;
    return data;
}

// Each test makes its own Context, so shown() holds only that test's messages. messages is
// declared before engines because members are built in declaration order, and TeamEngines takes
// the service as an argument.
struct Context {
    ScriptedMessageService messages;
    TeamEngines engines{testData().skills, testData().items, testData().base.attributes, messages};
};

QByteArray fixture(const QString& name) {
    return test::readBytes(test::fixturePath(u"teams/"_qs + name));
}

// A team whose every field is filled, so that a load shows what it resets.
Team usedTeam() {
    // Every one of the twelve characters gets values that differ from a default TeamCharacter, so
    // any field a reader forgets to reset still shows up in expectOnlySkillBar or in a comparison
    // with SkillTemplate{}.
    Team team;
    team.count = 12;
    for (TeamCharacter& character : team.characters) {
        character.skillTemplate.primary = 4;
        character.skillTemplate.attributeCount = 1;
        character.skillTemplate.attributes[0] = {6, 12};
        character.skillTemplate.skills = {100, 101, 102, 103, 104, 105, 106, 107};
        character.hasEquipment = true;
        character.hasWeaponSet2 = true;
        // The field is a bonus block of BonusBlockLength characters followed by an assignee name,
        // here "Player".
        character.assignmentField = QString(BonusBlockLength, u'B') + u"Player"_qs;
        character.characterText = u"Old name\nOld description"_qs;
    }
    return team;
}

// A character passes only if nothing beyond primary, secondary and skills is left: no attributes,
// no equipment or weapon-set flags, a bonus block of all 'A' with no assignee after it, and "\n"
// as text, which means an empty name and an empty description.
void expectOnlySkillBar(const TeamCharacter& character) {
    EXPECT_EQ(character.skillTemplate.attributeCount, 0);
    EXPECT_FALSE(character.hasEquipment || character.hasWeaponSet2 || character.hasWeaponSet3 ||
                 character.hasWeaponSet4);
    EXPECT_EQ(character.assignmentField, QString(BonusBlockLength, u'A'));
    EXPECT_EQ(character.characterText, u"\n"_qs);
}

using Bar = std::array<int, 8>;

TEST(TeamBuilderTeam, ReadsVersion11FileAsTheToolWritesIt) {
    Context e;
    Team team = usedTeam();
    QString error;
    // failureOf gives an empty string on success and the reason otherwise, and the reason is
    // streamed so a failed assertion prints it.
    ASSERT_TRUE(
        (error = test::failureOf(readTeamBuilderTeam(fixture(u"gtb/team_v11.gtb"_qs), e.engines, team)))
            .isEmpty())
        << error.toStdString();

    // The blanked second build is left out; two builds make a team of 4.
    ASSERT_EQ(team.count, 4);
    const SkillTemplate& warrior = team.characters[0].skillTemplate;
    EXPECT_EQ(warrior.primary, 1);
    EXPECT_EQ(warrior.secondary, 3);
    // <skill></skill> is an empty slot and shifts nothing; quoted names match.
    EXPECT_EQ(warrior.skills, (Bar{346, 364, 0, 382, 0, 2217, 1, 2}));

    const SkillTemplate& monk = team.characters[1].skillTemplate;
    EXPECT_EQ(monk.primary, 3);
    EXPECT_EQ(monk.secondary, 0); // the same as the primary
    // "pvp" at the end is dropped before the lookup; an unknown name is an empty slot.
    EXPECT_EQ(monk.skills, (Bar{288, 0, 282, 0, 0, 0, 0, 2}));

    // Characters 2 and 3 only pad the team to 4. Their profession may be any of 1 to 10, so only
    // that range is checked, and their bars must be empty.
    for (int i = 2; i < 4; ++i) {
        const SkillTemplate& fresh = team.characters[static_cast<std::size_t>(i)].skillTemplate;
        EXPECT_GE(fresh.primary, 1);
        EXPECT_LE(fresh.primary, 10);
        EXPECT_EQ(fresh.skills, Bar{});
    }
    // Nothing of the team before survives, not even above the count.
    for (const TeamCharacter& character : team.characters)
        expectOnlySkillBar(character);
    // A character above the count must come back as a default template, not with usedTeam's
    // primary 4 and skills 100 to 107.
    EXPECT_EQ(team.characters[11].skillTemplate, SkillTemplate{});
    // A clean read shows no message at all.
    EXPECT_TRUE(e.messages.shown().empty());
}

TEST(TeamBuilderTeam, ReadsVersion10NamesByTheirLetters) {
    Context e;
    Team team;
    ASSERT_TRUE(readTeamBuilderTeam(fixture(u"gtb/team_v10.gtb"_qs), e.engines, team));
    ASSERT_EQ(team.count, 4);
    EXPECT_EQ(team.characters[0].skillTemplate.primary, 3);
    EXPECT_EQ(team.characters[0].skillTemplate.secondary, 2);
    // "Word Of Healing" and "DWAYNA'S KISS" are read as wordofhealing and dwaynaskiss.
    EXPECT_EQ(team.characters[0].skillTemplate.skills, (Bar{281, 282, 283, 0, 0, 0, 0, 1}));
    EXPECT_EQ(team.characters[1].skillTemplate.primary, 6);
    EXPECT_EQ(team.characters[1].skillTemplate.secondary, 0);
    EXPECT_EQ(team.characters[1].skillTemplate.skills, (Bar{39, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(TeamBuilderTeam, ReadsAtMostEightBuildsAndEightSkills) {
    Context e;
    QByteArray xml = "<gwteambuild version=\"1.1\">";
    // This builds ten player builds with ten Healing Signet skills each. Only the first eight
    // builds and the first eight skills of each are kept.
    for (int i = 0; i < 10; ++i) {
        xml += "<gwplayerbuild><classsetup primary=\"Ranger\"/><skillbar>";
        for (int k = 0; k < 10; ++k)
            xml += "<skill>Healing Signet</skill>";
        xml += "</skillbar></gwplayerbuild>";
    }
    xml += "</gwteambuild>";
    Team team;
    ASSERT_TRUE(readTeamBuilderTeam(xml, e.engines, team));
    // Eight builds give a count of 8 exactly, with no padding added.
    EXPECT_EQ(team.count, 8);
    EXPECT_EQ(team.characters[7].skillTemplate.skills, (Bar{1, 1, 1, 1, 1, 1, 1, 1}));
    // Index 8 holds a ninth build in the bytes, but it is not read, so it stays a default
    // template.
    EXPECT_EQ(team.characters[8].skillTemplate, SkillTemplate{});
}

// Every case must fail and leave the team as it was. The cases cover a primary that is unknown,
// "None", or in the wrong case (names match by exact case), a wrong root element, text that is not
// XML, empty input, and input cut off inside a tag or a comment.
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
        // A fresh Context for each case keeps the messages from one case out of the next.
        Context e;
        const Team before = usedTeam();
        Team team = before;
        QString error;
        EXPECT_FALSE((error = test::failureOf(readTeamBuilderTeam(c.bytes, e.engines, team))).isEmpty())
            << c.name;
        EXPECT_FALSE(error.isEmpty()) << c.name;
        // The text and the count of the team stay as they were, so a failed read has written
        // nothing into the team.
        EXPECT_EQ(team.characters[0].characterText, before.characters[0].characterText) << c.name;
        EXPECT_EQ(team.count, before.count) << c.name;
    }
}

// The team the writer tests save: a Warrior with a Luxon skill and a Monk
// without secondary profession; names, attributes and equipment that the
// format cannot hold.
Team writtenTeam(int count) {
    // Even slots become Warrior/Monk with skill 1952 in slot 2, and odd slots become a Monk
    // without a secondary. The {17, 12} attribute and usedTeam's equipment and texts are kept so
    // the round trip can show they are dropped.
    Team team = usedTeam();
    team.count = count;
    for (int i = 0; i < count; ++i) {
        SkillTemplate& bar = team.characters[static_cast<std::size_t>(i)].skillTemplate;
        // The bar is cleared first so that usedTeam's primary, secondary and skills don't leak
        // into it.
        bar = {};
        bar.primary = i % 2 == 0 ? 1 : 3;
        bar.secondary = i % 2 == 0 ? 3 : 0;
        bar.attributeCount = 1;
        bar.attributes[0] = {17, 12};
        bar.skills = i % 2 == 0 ? Bar{346, 364, 1952, 0, 0, 0, 2217, 2} : Bar{288, 282, 0, 0, 0, 0, 0, 1};
    }
    return team;
}

// Parses the bytes with Qt's strict reader: every error of well-formedness shows.
QStringList wellFormedElements(const QByteArray& bytes) {
    // The EXPECT inside the helper marks the calling test as failed on any parse error, while the
    // element names are still returned.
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
    const QByteArray bytes = writeTeamBuilderTeam(writtenTeam(3), e.engines);

    // Writing always shows one export notice, captioned "XML Export".
    ASSERT_EQ(e.messages.shown().size(), 1u);
    EXPECT_EQ(e.messages.shown()[0].text, TeamBuilderExportText);
    EXPECT_EQ(e.messages.shown()[0].caption, u"XML Export"_qs);

    const QStringList elements = wellFormedElements(bytes);
    // Three real builds are padded to eight builds, and each build writes all eight skill
    // elements: 8 × 8 = 64.
    EXPECT_EQ(elements.count(u"gwplayerbuild"_qs), 8);
    EXPECT_EQ(elements.count(u"skill"_qs), 64);

    const QString text = QString::fromUtf8(bytes);
    // This pins the exact layout: UTF-8 declaration, CRLF line ends, two-space indentation, quotes
    // in a skill name written as plain characters, and an empty slot written as <skill />.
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
    // With no secondary, the Monk's classsetup has no secondary attribute.
    EXPECT_TRUE(text.contains(u"    <classsetup primary=\"Monk\" />\r\n"_qs));
    // The 8 − 3 = 5 placeholder builds are blanked Assassin/Elementalist entries.
    EXPECT_EQ(
        text.count(
            u"    <classsetup blanked=\"true\" primary=\"Assassin\" secondary=\"Elementalist\" />\r\n"_qs),
        5);
    EXPECT_TRUE(text.endsWith(u"  </gwplayerbuild>\r\n</gwteambuild>\r\n"_qs));
}

TEST(TeamBuilderTeam, ReadsBackWhatItWritesLosingOnlyWhatTheFormatCannotHold) {
    Context e;
    const Team written = writtenTeam(8);
    // Reading into a used team makes any field the reader leaves alone show up in
    // expectOnlySkillBar.
    Team read = usedTeam();
    ASSERT_TRUE(readTeamBuilderTeam(writeTeamBuilderTeam(written, e.engines), e.engines, read));
    ASSERT_EQ(read.count, 8);
    for (std::size_t i = 0; i < 8; ++i) {
        const SkillTemplate& before = written.characters[i].skillTemplate;
        const SkillTemplate& after = read.characters[i].skillTemplate;
        EXPECT_EQ(after.primary, before.primary);
        EXPECT_EQ(after.secondary, before.secondary);
        Bar skills = before.skills;
        // The name lookup gives the Kurzick id for a name the two allegiances share, as
        // FindsSkillIdsByBinarySearch shows for Selfless Spirit.
        if (skills[2] == 1952)
            skills[2] = 2095; // the Luxon skill comes back as its Kurzick twin
        EXPECT_EQ(after.skills, skills) << i;
        expectOnlySkillBar(read.characters[i]); // attributes, equipment, texts are gone
    }
}

TEST(TeamBuilderTeam, SaysWhenOnlyEightOfTheCharactersFit) {
    Context e;
    // Twelve characters trigger a second notice, and only the first eight are written. Because
    // they fill every build, no placeholder is blanked.
    const QByteArray bytes = writeTeamBuilderTeam(writtenTeam(12), e.engines);
    ASSERT_EQ(e.messages.shown().size(), 2u);
    EXPECT_EQ(e.messages.shown()[0].text, TeamBuilderExportText);
    EXPECT_EQ(e.messages.shown()[1].text, TeamBuilderTooManyText);
    EXPECT_EQ(e.messages.shown()[1].caption, u"XML Export"_qs);
    EXPECT_EQ(wellFormedElements(bytes).count(u"gwplayerbuild"_qs), 8);
    EXPECT_EQ(QString::fromUtf8(bytes).count(u"blanked"_qs), 0);
}

// A skill engine whose Team Builder lists are what a test gives.
SkillEngine engineWithNameLists(const QByteArray& byId, const QByteArray& byName) {
    // Resources 10 and 11 are replaced by the given by-id and by-name lists. Each list is a header
    // line, then "id;name" or "name;id" records, then END.
    std::map<int, QByteArray> resources = test::skillEngineResources();
    resources[10] = byId;
    resources[11] = byName;
    SkillEngine engine;
    QString error;
    // If the engine fails to start with the given lists, the test fails and the reason is printed.
    EXPECT_TRUE((error = test::failureOf(engine.startSkillEngine(resources))).isEmpty())
        << error.toStdString();
    return engine;
}

TEST(TeamBuilderTeam, EscapesWhatItWritesAndReadsItBack) {
    // The names hold &, <, > and quotes. The by-name list is kept in byte order, with '"' before
    // 'F', as the binary search needs.
    const SkillEngine skills = engineWithNameLists("ID;Name\r\n5;Fire & <Ice>\r\n6;\"Quoted\"\r\nEND",
                                                   "Name;ID\r\n\"Quoted\";6\r\nFire & <Ice>;5\r\nEND");
    ScriptedMessageService messages;
    const TeamEngines engines{skills, testData().items, testData().base.attributes, messages};
    Team team;
    team.count = 4;
    for (TeamCharacter& character : team.characters) {
        character.skillTemplate.primary = 2;
        character.skillTemplate.skills = {5, 6, 0, 0, 0, 0, 0, 0};
    }
    const QByteArray bytes = writeTeamBuilderTeam(team, engines);
    // Only the well-formedness check matters here; the element names are not used.
    wellFormedElements(bytes);
    // The writer turns &, < and > in a name into entities.
    EXPECT_TRUE(bytes.contains("<skill>Fire &amp; &lt;Ice&gt;</skill>"));

    Team read;
    ASSERT_TRUE(readTeamBuilderTeam(bytes, engines, read));
    // Character 3, the last of the four, shows that the escaped names came back to ids 5 and 6 for
    // every build.
    EXPECT_EQ(read.characters[3].skillTemplate.skills, (Bar{5, 6, 0, 0, 0, 0, 0, 0}));
}

TEST(TeamBuilderTeam, ShortNameListsGiveEmptySlotsNotCrashes) {
    // The lists are: empty, a header alone, a header and END, and a list whose only line is a
    // Healing Signet record. Even the last one finds nothing: the warrior's Healing Signet slot
    // reads back as 0.
    for (const QByteArray& list : {QByteArray(), QByteArray("Header"), QByteArray("Header\r\nEND"),
                                   QByteArray("Healing Signet;1\r\n")}) {
        const SkillEngine skills = engineWithNameLists(list, list);
        ScriptedMessageService messages;
        const TeamEngines engines{skills, testData().items, testData().base.attributes, messages};
        Team team;
        ASSERT_TRUE(readTeamBuilderTeam(fixture(u"gtb/team_v11.gtb"_qs), engines, team));
        EXPECT_EQ(team.characters[0].skillTemplate.skills, Bar{});
        // With no name for any id, all 8 × 8 skill slots are written empty.
        EXPECT_EQ(QString::fromUtf8(writeTeamBuilderTeam(team, engines)).count(u"<skill />"_qs), 64);
    }
}

TEST(TeamBuilderNames, FindsSkillIdsByBinarySearch) {
    // This is the by-name list of the shipped engine, in which the lookup runs its binary search.
    const QStringList& list = testData().skills.teamBuilderNames(SkillIdsByNameList);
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
        EXPECT_EQ(skillIdOfTeamBuilderName(list, c.name), c.id) << c.name.toStdString();
    // Even when a name matches, a record with id 99999 gives 0, and the list also holds a record
    // with an id that is not a number.
    EXPECT_EQ(skillIdOfTeamBuilderName({u"Name;ID"_qs, u"Odd;99999"_qs, u"Worse;x"_qs, u"END"_qs}, u"Odd"_qs),
              0);
}

TEST(TeamBuilderXml, ReadsWhatLenientWritersLeave) {
    // The input holds an ASCII declaration, a comment, a DOCTYPE, an unquoted and a single-quoted
    // attribute, numeric entities, a bare & and <, an unknown entity, CDATA, and a space before
    // '>' in an end tag.
    TeamBuilderXmlReader reader("<?xml version=\"1.0\" encoding=\"ASCII\"?><!-- c --><!DOCTYPE x>"
                                "<a k=v q='1 &amp; 2' n=\"&#65;&#x42;\"><b/><c>Fish & Chips < 3 &bogus; "
                                "&lt;</c><![CDATA[<raw>]]></a >");
    // Each token is written down in a short form so the whole sequence can be compared at once.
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
    // The declaration, comment and DOCTYPE give no token. Known entities are decoded, a bare & or
    // < and &bogus; stay as written, and the CDATA comes out as plain text.
    EXPECT_EQ(seen, (QStringList{u"<a k=v q=1 & 2 n=AB>"_qs, u"<b/>"_qs, u"<c>"_qs,
                                 u"Fish & Chips < 3 &bogus; <"_qs, u"</c>"_qs, u"<raw>"_qs, u"</a>"_qs}));
}

TEST(TeamBuilderXml, DecodesByWhatTheBytesAre) {
    // The bytes decide, not the declaration: valid UTF-8 is read as UTF-8 even under "ASCII".
    EXPECT_EQ(TeamBuilderXmlReader::decodeText("<?xml encoding=\"ASCII\"?>K\xC3\xA4se"),
              u"<?xml encoding=\"ASCII\"?>K\u00E4se"_qs);
    // A lone 0xE4 is not valid UTF-8, so it is read one byte per character and gives ä.
    EXPECT_EQ(TeamBuilderXmlReader::decodeText("<?xml encoding=\"ASCII\"?>K\xE4se"),
              u"<?xml encoding=\"ASCII\"?>K\u00E4se"_qs);
    // A UTF-8 byte order mark is dropped from the text.
    EXPECT_EQ(TeamBuilderXmlReader::decodeText("\xEF\xBB\xBF<a>\xE2\x82\xAC</a>"), u"<a>\u20AC</a>"_qs);
    // Under a windows-1252 declaration, byte 0x80 becomes the euro sign.
    EXPECT_EQ(TeamBuilderXmlReader::decodeText("<?xml encoding=\"windows-1252\"?>\x80"),
              u"<?xml encoding=\"windows-1252\"?>\u20AC"_qs);
}

TEST(TeamBuilderPlayer, ReadsTheSkillBarOfAPlayerFile) {
    Context e;
    SkillTemplate bar;
    // The attributes set here must not survive, because the read replaces the whole template.
    bar.attributeCount = 2;
    bar.attributes[0] = {13, 12};
    QString error;
    ASSERT_TRUE(
        (error = test::failureOf(readTeamBuilderPlayer(fixture(u"gpb/player.gpb"_qs), e.engines, bar)))
            .isEmpty())
        << error.toStdString();
    EXPECT_EQ(bar.primary, 3);
    EXPECT_EQ(bar.secondary, 5);
    EXPECT_EQ(bar.skills, (Bar{281, 0, 282, 283, 0, 13, 0, 2}));
    EXPECT_EQ(bar.attributeCount, 0); // a fresh template, nothing of the one before
}

TEST(TeamBuilderPlayer, RejectsBlankAndForeignFiles) {
    Context e;
    // Rejected here are a blanked build, a build without classsetup, a root other than
    // gwplayerbuild, and binary bytes.
    for (const QByteArray& bytes :
         {QByteArray("<gwplayerbuild version=\"1.1\"><classsetup blanked=\"True\" primary=\"Assassin\" />"
                     "</gwplayerbuild>"),
          QByteArray(
              "<gwplayerbuild version=\"1.1\"><skillbar><skill>Frenzy</skill></skillbar></gwplayerbuild>"),
          QByteArray("<gwteam><classsetup primary=\"Monk\" /></gwteam>"), QByteArray("\0\1\2", 3)}) {
        SkillTemplate bar;
        // Primary 9 is a marker: after each failed read it must still be 9.
        bar.primary = 9;
        QString error;
        EXPECT_FALSE((error = test::failureOf(readTeamBuilderPlayer(bytes, e.engines, bar))).isEmpty())
            << bytes.toStdString();
        EXPECT_EQ(bar.primary, 9);
        EXPECT_FALSE(error.isEmpty());
    }
}

TEST(TeamBuilderFiles, GoThroughTheFormatList) {
    Context e;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());

    // The format is found by the .gpb extension, and it can read but not write.
    const TeamFileFormat* player = teamFileFormatFor(u"x/player.gpb"_qs);
    ASSERT_NE(player, nullptr);
    EXPECT_FALSE(player->canWrite());
    Team team = usedTeam();
    // A player file loads as a team of one, and the characters after it are reset.
    ASSERT_TRUE(loadTeamFile(test::fixturePath(u"teams/gpb/player.gpb"_qs), e.engines, team));
    EXPECT_EQ(team.count, 1);
    EXPECT_EQ(team.characters[0].skillTemplate.skills[0], 281);
    expectOnlySkillBar(team.characters[1]);
    // Saving as .gpb fails, since that format cannot write.
    EXPECT_FALSE(saveTeamFile(folder.filePath(u"out.gpb"_qs), team, true, e.engines));

    const QString path = folder.filePath(u"team.gtb"_qs);
    // Saving five characters as .gtb shows only the one export notice, because five fit within
    // eight.
    ASSERT_TRUE(saveTeamFile(path, writtenTeam(5), true, e.engines));
    EXPECT_EQ(e.messages.shown().size(), 1u);
    ASSERT_TRUE(loadTeamFile(path, e.engines, team));
    EXPECT_EQ(team.count, 5);
    // Character 4 has an even index, so it is the Warrior whose first skill is 346.
    EXPECT_EQ(team.characters[4].skillTemplate.skills[0], 346);
}

} // namespace
