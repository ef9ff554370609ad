// MyTeammanager files (.myt): a list of skill template codes, one character a
// line. Files longer than a team, lines that are no codes, and writing back
// what the format keeps.
#include "engine/base/base_tables.h"
#include "engine/equipment/item_database.h"
#include "engine/skills/skill_engine.h"
#include "engine/skills/skill_template.h"
#include "engine/teams/myteammanager_format.h"
#include "engine/teams/team_file_format.h"
#include "platform/message_service.h"
#include "skill_test_support.h"
#include "test_support.h"

#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

using namespace tessel;

namespace {

// The codes of the fixtures, in file order: a Warrior/Monk and a Monk with
// attributes and skills, then eleven bare profession pairs.
const QString Codes[] = {
    u"OQMRE5Qrs1vCAAAAAAA"_qs, u"OwAS0YYGBIjacjgEAAAA"_qs, u"OgEAAAAAAAAAAAAA"_qs, u"OAVAAAAAAAAAAAAA"_qs,
    u"OQRAAAAAAAAAAAAA"_qs,    u"OgNAAAAAAAAAAAAA"_qs,     u"OwFAAAAAAAAAAAAA"_qs, u"OAOAAAAAAAAAAAAA"_qs,
    u"OQGAAAAAAAAAAAAA"_qs,    u"OgOAAAAAAAAAAAAA"_qs,     u"OQIAAAAAAAAAAAAA"_qs, u"OwQAAAAAAAAAAAAA"_qs,
    u"OgVAAAAAAAAAAAAA"_qs,
};

// Every skill the codes name is in the table, so decoding keeps them.
const SkillEngine& skills() {
    // Built once, on the first call, and shared by every test. Failures inside it are reported in
    // whichever test calls first.
    static const SkillEngine engine = [] {
        SkillEngine started;
        QString error;
        EXPECT_TRUE(
            (error = test::failureOf(started.startSkillEngine(test::skillEngineResources()))).isEmpty())
            << error.toStdString();
        QStringList lines;
        // Ids 1 to 400 get identical lines that differ only in id and names, so any id up to 400
        // decodes. Skill 288, checked below, is one of them.
        for (int id = 1; id <= 400; ++id)
            lines << QStringLiteral("%1;Skill %1;Skill %1;;0;-1;1;0;0;5;1;10;0;0;0;0;0;;;").arg(id);
        EXPECT_TRUE((error = test::failureOf(started.loadSkillDatabaseLines(lines))).isEmpty())
            << error.toStdString();
        return started;
    }();
    return engine;
}

// Each test gets its own service, items and attributes, while the skill engine is shared. Members
// are built in declaration order, so engines must stay after the three members it is given.
struct Context {
    ScriptedMessageService messages;
    ItemDatabase items;
    AttributeTable attributes;
    TeamEngines engines{skills(), items, attributes, messages};
};

// A code that fails to decode is reported with its text, and an empty bar is returned.
SkillTemplate decodeCode(const QString& code) {
    SkillTemplate bar;
    EXPECT_TRUE(decodeSkillTemplate(code, skills().skills(), bar)) << code.toStdString();
    return bar;
}

// Every character gets values a read has to reset or keep: the first code, both equipment flags, a
// 'C' block followed by a name, and two-line text. The count is 12, so the tests can tell reset
// from kept.
Team usedTeam() {
    Team team;
    team.count = 12;
    for (TeamCharacter& character : team.characters) {
        character.skillTemplate = decodeCode(Codes[0]);
        character.hasEquipment = true;
        character.hasWeaponSet4 = true;
        character.assignmentField = QString(BonusBlockLength, u'C') + u"Someone"_qs;
        character.characterText = u"Name\nText"_qs;
    }
    return team;
}

TEST(MyTeammanager, ReadsTheFirstTwelveCodesAndResetsEveryCharacter) {
    Context c;
    Team team = usedTeam();
    // The count is lowered, so the 12 read afterwards must come from the file.
    team.count = 3;
    QString error;
    ASSERT_TRUE((error = test::failureOf(readMyTeammanagerTeam(
                     test::readBytes(test::fixturePath(u"teams/myt/thirteen.myt"_qs)), c.engines, team)))
                    .isEmpty())
        << error.toStdString();
    // Empty lines, the short line and the line that is no code are passed over;
    // the thirteenth code has no place in a team.
    ASSERT_EQ(team.count, 12);
    // Every character is reset. The flags are cleared, the assignment becomes BonusBlockLength
    // 'A's with the name dropped, and the text becomes a single "\n".
    for (std::size_t i = 0; i < 12; ++i) {
        const TeamCharacter& character = team.characters[i];
        EXPECT_EQ(character.skillTemplate, decodeCode(Codes[i])) << i;
        EXPECT_FALSE(character.hasEquipment || character.hasWeaponSet4);
        EXPECT_EQ(character.assignmentField, QString(BonusBlockLength, u'A'));
        EXPECT_EQ(character.characterText, u"\n"_qs);
    }
    // The second code carries attributes and skills. Decoding kept two attributes, and skill id
    // 288 in slot 4.
    EXPECT_EQ(team.characters[1].skillTemplate.attributeCount, 2);
    EXPECT_EQ(team.characters[1].skillTemplate.skills[4], 288);
}

TEST(MyTeammanager, RoundTripsFiveOfTwelveLines) {
    Context c;
    const QByteArray file = test::readBytes(test::fixturePath(u"teams/myt/five.myt"_qs));
    Team team = usedTeam();
    ASSERT_TRUE(readMyTeammanagerTeam(file, c.engines, team));
    ASSERT_EQ(team.count, 5);
    // Characters past the count get an empty template, not the first code usedTeam put there.
    EXPECT_EQ(team.characters[5].skillTemplate, SkillTemplate{});

    const QByteArray written = writeMyTeammanagerTeam(team, c.engines);
    EXPECT_EQ(written, file); // the codes keep their attribute ranks
    // Writing shows exactly one message, the note on what the format drops.
    ASSERT_EQ(c.messages.shown().size(), 1u);
    EXPECT_EQ(c.messages.shown()[0].text,
              u"The MyTeammanager file format can only store skills and professions. tessel² will also store "
              u"attribute ranks which is ignored by MyTeammanager and removed upon saving. Names, comments, "
              u"assignments and equipment templates are not saved."_qs);
    EXPECT_EQ(c.messages.shown()[0].caption, u"Template List Export"_qs);
}

TEST(MyTeammanager, WritesTwelveLinesWhateverTheCount) {
    // Negative, zero, exact and oversized counts, each with a fresh Context.
    for (const int count : {0, 1, 12, 200, -3}) {
        Context c;
        Team team = usedTeam();
        team.count = count;
        const QByteArray written = writeMyTeammanagerTeam(team, c.engines);
        // Code lines follow the count clamped to 0..12, so 200 gives 12 and -3 gives 0. Twelve
        // CRLF line ends are written in every case.
        const int codes = std::clamp(count, 0, 12);
        EXPECT_EQ(written.count("\r\n"), 12) << count;
        EXPECT_EQ(written.count(Codes[0].toLatin1()), codes) << count;
    }
}

TEST(MyTeammanager, ReadsLinesAsEditorsLeaveThem) {
    Context c;
    Team team;
    // A byte order mark, blanks around a code, LF and lone CR line ends.
    const QByteArray file =
        "\xEF\xBB\xBF" + Codes[2].toLatin1() + "\n  " + Codes[3].toLatin1() + " \r" + Codes[4].toLatin1();
    ASSERT_TRUE(readMyTeammanagerTeam(file, c.engines, team));
    // Three codes are read despite the byte order mark, the blanks and the mixed line ends.
    ASSERT_EQ(team.count, 3);
    EXPECT_EQ(team.characters[0].skillTemplate, decodeCode(Codes[2]));
    EXPECT_EQ(team.characters[2].skillTemplate, decodeCode(Codes[4]));
}

TEST(MyTeammanager, RejectsFilesWithoutCodes) {
    // No valid code in any of them: an empty file, only line ends, a short line plus prose, and a
    // team file of another format.
    for (const QByteArray& file : {QByteArray(), QByteArray("\r\n\r\n"), QByteArray("OwA\r\nhello world\r\n"),
                                   QByteArray("<gwteambuild version=\"1.1\"></gwteambuild>")}) {
        Context c;
        Team team = usedTeam();
        QString error;
        EXPECT_FALSE((error = test::failureOf(readMyTeammanagerTeam(file, c.engines, team))).isEmpty())
            << file.toStdString();
        EXPECT_FALSE(error.isEmpty());
        // A rejected file leaves the team untouched: the count is still 12 and the text is kept.
        EXPECT_EQ(team.count, 12);
        EXPECT_EQ(team.characters[0].characterText, u"Name\nText"_qs);
    }
}

TEST(MyTeammanager, SavesAndLoadsThroughTheFormatList) {
    Context c;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(u"team.myt"_qs);
    Team team = usedTeam();
    // Each character gets a different code, so any mix-up in order would show.
    for (int i = 0; i < 12; ++i)
        team.characters[static_cast<std::size_t>(i)].skillTemplate = decodeCode(Codes[i]);
    // Neither call names a format, so the ".myt" path is what leads both to this one. The single
    // message is the export note.
    ASSERT_TRUE(saveTeamFile(path, team, true, c.engines));
    EXPECT_EQ(c.messages.shown().size(), 1u);

    Team read;
    ASSERT_TRUE(loadTeamFile(path, c.engines, read));
    ASSERT_EQ(read.count, 12);
    for (std::size_t i = 0; i < 12; ++i) {
        EXPECT_EQ(read.characters[i].skillTemplate, team.characters[i].skillTemplate) << i;
        EXPECT_FALSE(read.characters[i].hasEquipment); // what the format loses
        EXPECT_EQ(read.characters[i].characterText, u"\n"_qs);
    }
}

} // namespace
