// The team readers against files that are no teams: a character whose skill
// code is out of range is named, data past the twelfth character or an
// unclosed Team Builder file is refused, a .myt is read no further than its
// twelfth code, and a file too large is never read. A refused file leaves the
// team as it was.
#include "engine/skills/skill_template.h"
#include "engine/teams/myteammanager_format.h"
#include "engine/teams/team_builder_format.h"
#include "engine/teams/team_builder_player.h"
#include "engine/teams/team_file_format.h"
#include "engine/teams/tesl_code.h"
#include "platform/message_service.h"
#include "shipped_data_support.h"
#include "test_support.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tessel;

namespace {

// Checks that each team reader refuses input that is not a team, with a message naming the fault,
// and leaves the passed team at its earlier count of five. The helpers build the inputs:
// elementalists makes valid, distinct bars, codeWithProfession12 makes an equal-length code whose
// profession is out of range, and teslOf encodes a whole team. Context bundles a scripted message
// service with the shipped skills, items and attributes into the TeamEngines the readers take.
// Members are built in declaration order, so messages and data exist before engines is built from
// them.
struct Context {
    ScriptedMessageService messages;
    const test::ShippedData& data = test::ShippedData::get();
    TeamEngines engines{data.skills(), data.items, data.base.attributes, messages};
};

// A team of `count` Elementalists with one attribute, each a distinct bar.
Team elementalists(int count) {
    Team team;
    team.count = count;
    for (int i = 0; i < count; ++i) {
        // characters is indexed by std::size_t, hence the cast.
        SkillTemplate& bar = team.characters[static_cast<std::size_t>(i)].skillTemplate;
        bar.primary = 6;
        // Secondary runs 1 to 10 by index, and 6 becomes 0 so it never equals the primary 6: i = 5
        // gives 0, and i = 10 gives 1 again.
        bar.secondary = i % 10 + 1 == 6 ? 0 : i % 10 + 1;
        bar.attributeCount = 1;
        // Attribute 10 at rank i + 1 keeps bars distinct even where secondaries repeat, as for i =
        // 0 and i = 10.
        bar.attributes[0] = {10, i + 1};
    }
    return team;
}

// The skill code of an Elementalist whose primary profession reads 12.
QString codeWithProfession12() {
    // Built from a valid bar so the code keeps the same layout and length, and only the primary
    // changes.
    SkillTemplate bar = elementalists(1).characters[0].skillTemplate;
    bar.primary = 12;
    return skillTemplateCode(bar, false);
}

QString teslOf(const Team& team) {
    // A message service of its own, so encoder messages never reach a test's Context.
    ScriptedMessageService messages;
    const std::optional<QStringList> lines = encodeTeslCode(team, messages);
    EXPECT_TRUE(lines.has_value());
    // A failed encode is already recorded as a test failure, and the empty string lets the test go
    // on.
    return lines ? lines->join(QString()) : QString();
}

} // namespace

TEST(TeamReaderFaults, TeslNamesTheCharacterWithABadSkillCodeAndRefusesTrailingData) {
    const Context c;
    const QString three = teslOf(elementalists(3));
    // The bar elementalists(3) gives at index 1 is the second character's bar in three.
    const QString goodCode = skillTemplateCode(elementalists(3).characters[1].skillTemplate, false);
    const QString badCode = codeWithProfession12();
    // The TESL field carries its length before the code, so equal lengths leave that prefix valid
    // and only the profession check can fail.
    ASSERT_EQ(goodCode.size(), badCode.size()) << "the field length stays";
    QString badSecond = three;
    // Each bar differs by index, so the first match is the second character's field.
    badSecond.replace(badSecond.indexOf(goodCode), goodCode.size(), badCode);

    // Thirteen characters: the twelve a team holds and one more in the payload.
    const QString twelve = teslOf(elementalists(12));
    const QString extra = teslOf(elementalists(1));
    // chopped(1) drops the closing "<" and the one-character payload follows the ">", giving one
    // header, thirteen characters and a single "<".
    const QString thirteen = twelve.chopped(1) + extra.mid(extra.indexOf(u'>') + 1);

    struct Case {
        QString text;
        const char* error;
    };
    // Character numbers in messages count from 1, so the second field is "Character 2".
    for (const Case& k : {Case{badSecond, "Character 2: Profession 12"}, Case{thirteen, "goes on after"}}) {
        // Five characters beforehand, so a count still at five shows that the refusal left the
        // team alone.
        Team team = elementalists(5);
        QString error;
        error = test::failureOf(decodeTeslCode(k.text, c.engines.skills.skills(), team));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_TRUE(error.contains(QLatin1String(k.error))) << error.toStdString();
        EXPECT_EQ(team.count, 5);
    }
    // Twelve characters decode, so the "goes on after" refusal above comes from the thirteenth
    // alone.
    Team team;
    ASSERT_TRUE(decodeTeslCode(twelve, c.engines.skills.skills(), team));
    EXPECT_EQ(team.count, 12);
}

TEST(TeamReaderFaults, MyTeammanagerRefusesBadCodesAndStopsAtTheTwelfth) {
    const QByteArray good = skillTemplateCode(elementalists(1).characters[0].skillTemplate, false).toLatin1();
    const QByteArray bad = codeWithProfession12().toLatin1();
    struct Case {
        QByteArray file;
        const char* error;
    };
    // Blank lines are not counted as characters: in the third case the bad code is the third line
    // with a code, so the message names Character 3. In the fourth case, a "B" after a valid code
    // refuses the second character.
    const Case refused[] = {
        {"what is this\r\n", "no skill template code"},
        {"Q???\r\nwww.example.com\r\n", "no skill template code"},
        {good + "\r\n\r\n" + good + "\r\n" + bad + "\r\n", "Character 3: Profession 12"},
        {good + "\r\n" + good + "B\r\n", "Character 2:"}, // data after the code
    };
    for (const Case& k : refused) {
        // Each case gets a fresh Context with its own message service.
        Context c;
        Team team = elementalists(5);
        QString error;
        error = test::failureOf(readMyTeammanagerTeam(k.file, c.engines, team));
        EXPECT_FALSE(error.isEmpty()) << k.file.toStdString();
        EXPECT_TRUE(error.contains(QLatin1String(k.error))) << error.toStdString();
        EXPECT_EQ(team.count, 5);
    }

    // Whatever follows the twelfth code is not read, bad codes included.
    QByteArray file;
    for (int i = 0; i < 12; ++i)
        file += good + "\r\n";
    // The thirteenth line holds the bad code and 100,000 carriage returns follow; reading ends
    // after twelve codes, so neither causes an error.
    file += bad + "\r\n" + QByteArray(100000, '\r');
    Context c;
    Team team;
    QString error;
    error = test::failureOf(readMyTeammanagerTeam(file, c.engines, team));
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(team.count, 12);
}

TEST(TeamReaderFaults, TeamBuilderFilesMustCloseTheirRoot) {
    // The written file comes from a temporary Context's engines; only its bytes are kept.
    const QByteArray team = writeTeamBuilderTeam(elementalists(4), Context().engines);
    const QByteArray player = test::readBytes(test::fixturePath(u"teams/gpb/player.gpb"_qs));
    // Cutting at the last closing tag drops that tag and everything after it.
    const QByteArray unclosedTeam = team.left(team.lastIndexOf("</gwteambuild>"));
    const QByteArray unclosedPlayer = player.left(player.lastIndexOf("</gwplayerbuild>"));
    // In Qt, left with -1 returns the whole array, so these assertions prove the tags were found
    // and cut.
    ASSERT_LT(unclosedTeam.size(), team.size());
    ASSERT_LT(unclosedPlayer.size(), player.size());

    Context c;
    Team read = elementalists(5);
    QString error;
    error = test::failureOf(readTeamBuilderTeam(unclosedTeam, c.engines, read));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(error.contains(u"</gwteambuild>"_qs)) << error.toStdString();
    error = test::failureOf(teamBuilderPlayerFormat().read(unclosedPlayer, c.engines, read));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(error.contains(u"</gwplayerbuild>"_qs)) << error.toStdString();
    EXPECT_EQ(read.count, 5);

    // These reads succeed and change read, so the count check has to come before them.
    error = test::failureOf(readTeamBuilderTeam(team, c.engines, read));
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    error = test::failureOf(teamBuilderPlayerFormat().read(player, c.engines, read));
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    // An empty root element is closed too.
    TeamBuilderFile file;
    // A self-closing root counts as closed.
    error = test::failureOf(readTeamBuilderXml("<gwteambuild version=\"1.1\"/>", file));
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
}

TEST(TeamReaderFaults, FilesAboveTheCapAreNotReadAndTheMessageNamesThemOnce) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QByteArray code = skillTemplateCode(elementalists(1).characters[0].skillTemplate, false).toLatin1();
    const QString large = folder.filePath(u"large.myt"_qs);
    // A code, CR LF and 1 MiB of line feeds: 1,048,576 + code.size() + 2 bytes, above the cap.
    test::writeBytes(large, code + "\r\n" + QByteArray(1024 * 1024, '\n'));
    const QString fits = folder.filePath(u"fits.myt"_qs);
    // Exactly 1,048,576 bytes: code.size() + 2 + (1,048,576 − code.size() − 2). A file of exactly
    // 1 MiB is read.
    test::writeBytes(fits, code + "\r\n" + QByteArray(1024 * 1024 - code.size() - 2, '\n'));

    Context c;
    Team team = elementalists(5);
    QString error;
    error = test::failureOf(loadTeamFile(large, c.engines, team));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(error.contains(u"larger than 1 MB"_qs)) << error.toStdString();
    // The path is named once, not repeated by the reader's own message.
    EXPECT_EQ(error.count(u"large.myt"_qs), 1) << error.toStdString();
    EXPECT_EQ(team.count, 5);
    error = test::failureOf(loadTeamFile(fits, c.engines, team));
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    // The file holds one code, so the team shrinks from five to one.
    EXPECT_EQ(team.count, 1);

    // A reader's own reason comes after the file's name.
    const QString empty = folder.filePath(u"empty.myt"_qs);
    // A file with only a line break has no code, and the reader's refusal follows the path and ":
    // ".
    test::writeBytes(empty, "\r\n");
    error = test::failureOf(loadTeamFile(empty, c.engines, team));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(error, empty + u": The file holds no skill template code."_qs);
}
