/*
 * Tests the start-up and settings cycle of Engines on a throwaway machine: a temporary folder
 * holding a portable program folder filled from the build's data, a home folder and a Wine prefix.
 * Machine sets HOME, XDG_CONFIG_HOME and USER through ScopedEnv members, and installGame adds the
 * game's executable and a registry entry that points at it. Each test builds Engines from the
 * machine and runs startEngines with a ScriptedMessageService that records the messages meant for
 * the user. Many tests then call saveEngineSettings and start a second Engines to see what was
 * kept on disk.
 */
#include "engine/engines.h"
#include "platform/message_service.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tessel;
using test::ScopedEnv;

namespace {

// A portable program folder with the built data libraries, a home folder and a
// Wine prefix whose registry knows where the game is installed.
class Machine {
public:
    // Members are built in declaration order and root_ is declared first, so the temporary folder
    // already exists when the ScopedEnv initialisers ask it for paths. Only the files
    // DataLibraries::requiredFiles names and the skilldata files are copied, which gives a program
    // folder that can start.
    Machine()
        : home_("HOME", root_.filePath(u"home"_qs)),
          config_("XDG_CONFIG_HOME", root_.filePath(u"home/.config"_qs)), user_("USER", u"player"_qs) {
        QDir().mkpath(program());
        QDir().mkpath(root_.filePath(u"home"_qs));
        for (const QString& file : DataLibraries::requiredFiles())
            QFile::copy(test::builtDataFolder() + u'/' + file, program() + u'/' + file);
        QDir().mkpath(program() + u"/skilldata"_qs);
        const QDir shipped(test::builtDataFolder() + u"/skilldata"_qs);
        for (const QString& file : shipped.entryList(QDir::Files))
            QFile::copy(shipped.filePath(file), program() + u"/skilldata/"_qs + file);
    }

    QString program() const { return root_.filePath(u"program"_qs); }
    QString prefix() const { return root_.filePath(u"prefix"_qs); }
    // The prefix's drive_c stands for C:, so this is the folder whose Gw.exe path installGame
    // writes into system.reg.
    QString gameFolder() const { return prefix() + u"/drive_c/Program Files (x86)/Guild Wars"_qs; }

    void installGame() {
        QDir().mkpath(gameFolder());
        test::writeBytes(gameFolder() + u"/Gw.exe"_qs, "MZ");
        test::writeBytes(prefix() + u"/system.reg"_qs,
                         "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n#arch=win64\n\n"
                         "[Software\\\\Wow6432Node\\\\ArenaNet\\\\Guild Wars] 1714043217\n"
                         "\"Path\"=\"C:\\\\Program Files (x86)\\\\Guild Wars\\\\Gw.exe\"\n\n");
    }

    // Each call returns a new Engines over the same folders, so a second call sees only what an
    // earlier one saved to disk.
    Engines engines() const { return Engines(AppFolders::portableIn(program()), WinePrefix(prefix())); }

private:
    // It must stay declared before the ScopedEnv members, because their initialisers call
    // root_.filePath.
    QTemporaryDir root_;
    ScopedEnv home_;
    ScopedEnv config_;
    ScopedEnv user_;
};

} // namespace

// With the game installed, the first start takes gwPath from the registry, sets templatePath to a
// Templates folder beside Gw.exe, creates it along with Templates/Skills, and shows nothing. After
// saving, a new Engines must start without calling the welcome wizard, which shows that both paths
// came from the saved settings.
TEST(Engines, FirstRunFindsTheGameAndKeepsWhatItFound) {
    Machine machine;
    machine.installGame();
    {
        Engines engines = machine.engines();
        ScriptedMessageService messages;
        ASSERT_TRUE(startEngines(engines, messages));
        EXPECT_TRUE(messages.shown().empty());
        EXPECT_EQ(engines.settings.templatePath, machine.gameFolder() + u"/Templates"_qs);
        EXPECT_TRUE(QDir(machine.gameFolder() + u"/Templates/Skills"_qs).exists());
        EXPECT_EQ(engines.settings.gwPath, machine.gameFolder() + u"/Gw.exe"_qs);
        EXPECT_TRUE(saveEngineSettings(engines, messages));
    }
    // The next start takes both from settings.ini and asks nothing.
    Engines again = machine.engines();
    ScriptedMessageService messages;
    bool wizardRan = false;
    StartOptions options;
    // The wizard only records that it ran and returns true; the test needs to know whether
    // startEngines called it.
    options.welcomeWizard = [&](Engines&) { return wizardRan = true; };
    ASSERT_TRUE(startEngines(again, messages, options));
    EXPECT_FALSE(wizardRan);
    EXPECT_EQ(again.settings.gwPath, machine.gameFolder() + u"/Gw.exe"_qs);
    EXPECT_TRUE(messages.shown().empty());
}

// Without installGame the prefix has no registry, so templatePath stays empty and exactly one
// message, NoGuildWarsPathText, is shown; the start still succeeds.
TEST(Engines, FirstRunWithoutTheGameSaysSoAndGoesOn) {
    Machine machine;
    Engines engines = machine.engines();
    ScriptedMessageService messages;
    ASSERT_TRUE(startEngines(engines, messages));
    EXPECT_TRUE(engines.settings.templatePath.isEmpty());
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, NoGuildWarsPathText);
    EXPECT_EQ(messages.shown()[0].caption, u"tessel\u00b2");
}

TEST(Engines, WithoutTheWizardTheSampleTemplatesStandInForAGameNotFound) {
    struct Case {
        const char* name;
        bool game;
        bool samplesShipped;
        bool option;
        bool samplesUsed;
    };
    // Each row sets whether the game is installed, whether a sample Axe.txt is shipped under
    // samples/Templates/Skills, and whether sampleTemplatesWhenNotFound is set. The last field
    // says whether the samples should become the templates; only the first row has the option set,
    // samples shipped and no game.
    const Case cases[] = {
        {"asked for and shipped", false, true, true, true},
        {"not asked for", false, true, false, false},
        {"asked for, none shipped", false, false, true, false},
        {"the game is found", true, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new Machine for each row keeps files and settings from carrying over between rows.
        Machine machine;
        if (c.game)
            machine.installGame();
        const QString shipped = machine.program() + u"/samples/Templates/Skills/Axe.txt"_qs;
        if (c.samplesShipped)
            test::writeBytes(shipped, "OQMRI5QqQFAAAAAAAAA\r\n");
        const QString own = machine.program() + u"/Templates"_qs;

        Engines engines = machine.engines();
        ScriptedMessageService messages;
        StartOptions options;
        options.sampleTemplatesWhenNotFound = c.option;
        ASSERT_TRUE(startEngines(engines, messages, options));
        const QString report = engines.startupReport.join(u'\n');
        if (c.samplesUsed) {
            EXPECT_EQ(engines.settings.templatePath, own);
            EXPECT_EQ(test::readBytes(own + u"/Skills/Axe.txt"_qs), "OQMRI5QqQFAAAAAAAAA\r\n");
            EXPECT_TRUE(report.contains(u"Sample templates: copied to "_qs + own)) << report.toStdString();
        } else {
            EXPECT_EQ(engines.settings.templatePath,
                      c.game ? machine.gameFolder() + u"/Templates"_qs : QString());
            EXPECT_FALSE(QFileInfo::exists(own));
        }
        // The copy-failure line is expected only when copying was asked for, nothing was shipped
        // and no game was found, which is the third row alone.
        EXPECT_EQ(report.contains(u"Sample templates: The sample templates could not be copied to "_qs),
                  c.option && !c.samplesShipped && !c.game)
            << report.toStdString();
        // The one message is about the missing game, even when samples stand in for it; with the
        // game found there is none.
        EXPECT_EQ(messages.shown().size(), c.game ? 0u : 1u) << "only the missing game is said";

        // The folder is kept: the next start takes it without searching again.
        ASSERT_TRUE(saveEngineSettings(engines, messages));
        // Editing the copied file before a second start checks that the saved folder is reused and
        // that the samples are not copied over the edit.
        if (c.samplesUsed) {
            test::writeBytes(own + u"/Skills/Axe.txt"_qs, "edited");
            Engines again = machine.engines();
            ASSERT_TRUE(startEngines(again, messages, options));
            EXPECT_EQ(again.settings.templatePath, own);
            EXPECT_EQ(test::readBytes(own + u"/Skills/Axe.txt"_qs), "edited");
        }
    }
}

// Two failing starts, each followed by saveEngineSettings. First img9r.dll, one of the required
// files, is removed, which gives a single message. Then the file is back and the wizard cancels,
// which gives no message. The final check shows that neither save wrote settings.ini.
TEST(Engines, FailedStartsWriteNothing) {
    Machine machine;
    machine.installGame();
    {
        ASSERT_TRUE(QFile::remove(machine.program() + u"/img9r.dll"_qs));
        Engines engines = machine.engines();
        ScriptedMessageService messages;
        EXPECT_FALSE(startEngines(engines, messages));
        // After a failed start, saving still reports success even though it writes nothing.
        EXPECT_TRUE(saveEngineSettings(engines, messages));
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.shown()[0].text, u"Some required files are missing!");
        // Putting the library back means the second start fails because of the cancelled wizard
        // alone.
        QFile::copy(test::builtDataFolder() + u"/img9r.dll"_qs, machine.program() + u"/img9r.dll"_qs);
    }
    {
        Engines engines = machine.engines();
        ScriptedMessageService messages;
        StartOptions options;
        options.welcomeWizard = [](Engines&) { return false; };
        EXPECT_FALSE(startEngines(engines, messages, options));
        EXPECT_TRUE(messages.shown().empty()) << "cancelling the wizard ends the start without a message";
        saveEngineSettings(engines, messages);
    }
    EXPECT_FALSE(QFile::exists(machine.program() + u"/settings/settings.ini"_qs));
}

TEST(Engines, TheStoredSkillDatabaseIsLoadedOrTheFirstOneWhenItIsGone) {
    Machine machine;
    machine.installGame();
    // view.ini names the skill database under CSVFile. A known name is loaded and its table has
    // over a thousand lines, while the unknown name written later falls back to the first entry of
    // skillDatabases.
    test::writeBytes(machine.program() + u"/settings/view.ini"_qs,
                     "[Application]\r\nCSVFile=de_classic_pvp\r\n");
    {
        Engines engines = machine.engines();
        ScriptedMessageService messages;
        ASSERT_TRUE(startEngines(engines, messages));
        EXPECT_EQ(engines.skillDatabase, u"de_classic_pvp");
        EXPECT_GT(engines.skills.skills().lineCount, 1000);
    }
    test::writeBytes(machine.program() + u"/settings/view.ini"_qs, "[Application]\r\nCSVFile=gone\r\n");
    Engines engines = machine.engines();
    ScriptedMessageService messages;
    ASSERT_TRUE(startEngines(engines, messages));
    EXPECT_EQ(engines.skillDatabase, engines.skillDatabases.front().name);
}

// With the skilldata folder removed there is no database to load, so the start fails with one
// message whose caption carries Core 0.
TEST(Engines, StartEndsWithoutSkillDatabases) {
    Machine machine;
    machine.installGame();
    QDir(machine.program() + u"/skilldata"_qs).removeRecursively();
    Engines engines = machine.engines();
    ScriptedMessageService messages;
    EXPECT_FALSE(startEngines(engines, messages));
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, u"There are no databases to be used for skills templates.");
    EXPECT_EQ(messages.shown()[0].caption, u"Major Problem (Error 19, Core 0)");
}

TEST(Engines, TitleRanksReachTheSkillEngineAndAreWrittenBack) {
    Machine machine;
    machine.installGame();
    // Each titles.ini section gives a title a Rank and a Mode. The Norn entry reads back as the
    // range "0..7..10" and the Ebon Vanguard entry as the single rank "3".
    test::writeBytes(machine.program() + u"/settings/titles.ini"_qs,
                     "[Norn]\r\nRank=7\r\nMode=1\r\n[Ebon Vanguard]\r\nRank=3\r\nMode=2\r\n");
    {
        Engines engines = machine.engines();
        ScriptedMessageService messages;
        ASSERT_TRUE(startEngines(engines, messages));
        ASSERT_NE(engines.skills.titleRank(Attribute::Norn), nullptr);
        EXPECT_EQ(engines.skills.titleRank(Attribute::Norn)->progressionText(), u"0..7..10");
        EXPECT_EQ(engines.skills.titleRank(Attribute::EbonVanguard)->progressionText(), u"3");
        // titleRanks is indexed by TitleTrack, an enumeration separate from the Attribute that
        // titleRank takes above. Setting the Norn rank to 9 and saving must rewrite the Norn
        // section first in the file, keeping Mode=1.
        engines.titleRanks[static_cast<std::size_t>(TitleTrack::Norn)]->rank = 9;
        ASSERT_TRUE(saveEngineSettings(engines, messages));
    }
    const QByteArray titles = test::readBytes(machine.program() + u"/settings/titles.ini"_qs);
    EXPECT_TRUE(titles.startsWith("[Norn]\r\nRank=9\r\nMode=1\r\n")) << titles.toStdString();
}

TEST(Engines, ABrokenIconIndexEndsTheStart) {
    Machine machine;
    machine.installGame();
    // This two-line index gives skill 5 the icon index 1. Replacing the 5 with the word five makes
    // the index unreadable, so the second start fails with the second-part skill-engine message
    // and Core 3 in its caption.
    test::writeBytes(machine.program() + u"/iconcache/iconlib.txt"_qs, "1\r\n5\r\n");
    {
        Engines engines = machine.engines();
        ScriptedMessageService messages;
        ASSERT_TRUE(startEngines(engines, messages));
        EXPECT_EQ(engines.skills.skills().find(5)->iconIndex, 1);
    }
    test::writeBytes(machine.program() + u"/iconcache/iconlib.txt"_qs, "1\r\nfive\r\n");
    Engines engines = machine.engines();
    ScriptedMessageService messages;
    EXPECT_FALSE(startEngines(engines, messages));
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_TRUE(messages.shown()[0].text.startsWith(SkillEngineSecondPartFailedText));
    EXPECT_EQ(messages.shown()[0].caption, u"Major Problem (Error 19, Core 3)");
}

// The start succeeds first; then a plain file named settings takes the folder's place, so saving
// fails and reports exactly one message.
TEST(Engines, UnwritableSettingsAreReported) {
    Machine machine;
    machine.installGame();
    Engines engines = machine.engines();
    ScriptedMessageService messages;
    ASSERT_TRUE(startEngines(engines, messages));
    // A file where the settings folder should be: nothing can be written there.
    test::writeBytes(machine.program() + u"/settings"_qs, "in the way");
    EXPECT_FALSE(saveEngineSettings(engines, messages));
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, u"Error while saving settings!");
}
