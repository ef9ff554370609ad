/*
 * Tests how skill databases are listed across the shipped and writable data folders and chosen by
 * name. It also tests how a database's .ini settings are read and how wiki addresses are filled in
 * from them. Files go into temporary directories, so each test sees only what it writes.
 */
#include "engine/skills/skill_databases.h"
#include "engine/skills/skill_tables.h"
#include "platform/app_folders.h"
#include "test_support.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tessel;

TEST(SkillDatabases, WritableDatabasesTakeThePlaceOfShippedOnes) {
    QTemporaryDir shipped;
    QTemporaryDir writable;
    // Two shipped databases; only en_classic_pve gets an .ini beside it.
    for (const char* name : {"en_classic_pve", "de_classic_pvp"})
        test::writeBytes(shipped.filePath(u"skilldata/"_qs + QString::fromLatin1(name) + u".csv"_qs), "x");
    test::writeBytes(shipped.filePath(u"skilldata/en_classic_pve.ini"_qs), "[Menu]\r\nName=English\r\n");
    // This writable file differs from the shipped en_classic_pve only in case, and the test
    // expects it to take the shipped one's place, so names match regardless of case. notes.txt is
    // not a .csv and is not listed.
    test::writeBytes(writable.filePath(u"skilldata/EN_classic_pve.csv"_qs), "y");
    test::writeBytes(writable.filePath(u"skilldata/imported.csv"_qs), "z");
    test::writeBytes(writable.filePath(u"skilldata/notes.txt"_qs), "not a database");

    // The first two folders are the shipped directory; the others lie in the writable one, the
    // fourth being the skilldata folder the writable .csv files were written to.
    AppFolders::Layout layout{shipped.path(),
                              shipped.path(),
                              writable.filePath(u"settings"_qs),
                              writable.filePath(u"skilldata"_qs),
                              writable.filePath(u"iconcache"_qs),
                              writable.filePath(u"reports"_qs),
                              writable.filePath(u"Templates"_qs)};
    const std::vector<SkillDatabaseFile> databases = listSkillDatabases(AppFolders(layout));
    // The order de_classic_pvp, EN_classic_pve, imported ignores case. A byte-wise sort would put
    // "EN" before "de", since 'E' is 69 and 'd' is 100.
    ASSERT_EQ(databases.size(), 3u);
    EXPECT_EQ(databases[0].name, u"de_classic_pvp");
    EXPECT_TRUE(databases[0].isPvP());
    EXPECT_EQ(databases[1].name, u"EN_classic_pve");
    EXPECT_TRUE(databases[1].csvPath.startsWith(writable.path()));
    EXPECT_TRUE(databases[1].iniPath.isEmpty()) << "the .ini belongs beside its own .csv";
    EXPECT_EQ(databases[1].picturePath(u".view.png"_qs),
              writable.filePath(u"skilldata/EN_classic_pve.view.png"_qs));
    EXPECT_EQ(databases[2].name, u"imported");

    EXPECT_EQ(chooseSkillDatabase(databases, u"imported"_qs)->name, u"imported");
    // An unknown name falls back to the first listed database; an empty list gives no result.
    EXPECT_EQ(chooseSkillDatabase(databases, u"gone"_qs)->name, u"de_classic_pvp");
    EXPECT_FALSE(chooseSkillDatabase({}, u"gone"_qs));
}

TEST(SkillDatabases, IniSettingsAndWikiAddresses) {
    QTemporaryDir dir;
    const QString ini = dir.filePath(u"en.ini"_qs);
    test::writeBytes(
        ini, "[Menu]\r\nName=English (PvE)\r\nHint=Skills with PvE values\r\n[Wiki]\r\nShowGWW=True\r\n"
             "ShowWikia=False\r\nWikiShow=https://wiki.example/wiki/%wikistr%\r\n"
             "WikiEdit=https://wiki.example/edit?t=%escstr2%&id=%id%\r\n");
    const SkillDatabaseSettings settings = readSkillDatabaseSettings(ini);
    EXPECT_EQ(settings.menuName, u"English (PvE)");
    EXPECT_TRUE(settings.showGuildWarsWiki);
    EXPECT_FALSE(settings.showSecondWiki);
    SkillDatabaseFile database{u"en"_qs, dir.filePath(u"en.csv"_qs), ini};
    // The hint joins a file label and the .csv file name with the Hint value, using '|' as the
    // separator.
    EXPECT_EQ(skillDatabaseMenuHint(database, settings), u"Datei: en.csv|Skills with PvE values");

    SkillRecord skill;
    skill.id = 2356;
    skill.name = u"\"Finish Him!\""_qs;
    skill.wikiName = u"Finish Him wiki"_qs;
    // %wikistr% takes the name with blanks turned into underscores and quotes percent-encoded,
    // while '!' stays. %escstr2% takes the wiki name with blanks as %20, and %id% takes the id.
    EXPECT_EQ(skillWikiAddress(settings.wikiShow, skill), u"https://wiki.example/wiki/%22Finish_Him!%22");
    EXPECT_EQ(skillWikiAddress(settings.wikiEdit, skill),
              u"https://wiki.example/edit?t=Finish%20Him%20wiki&id=2356");

    // A missing .ini still gives settings, with the text ERROR in the menu name and hint.
    const SkillDatabaseSettings missing = readSkillDatabaseSettings(dir.filePath(u"none.ini"_qs));
    EXPECT_EQ(missing.menuName, u"ERROR");
    EXPECT_EQ(missing.menuHint, u"ERROR");
}
