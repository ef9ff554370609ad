/*
 * Tests the functions that read and write single settings records in IniFile sections: title ranks
 * and modes, channel bookmarks with the quick-connect entry and community account, view and window
 * state, and update stamps. Most tests load a fixture or build an IniFile from bytes, read a
 * record and write it back. They then check that unchanged data leaves the file unmodified, or
 * that a reread gives the same record. Malformed or out-of-range values are fed in to pin down the
 * clamping and fallback rules each reader applies.
 */
#include "settings/bookmark_settings.h"
#include "settings/ini_file.h"
#include "settings/title_settings.h"
#include "settings/update_settings.h"
#include "settings/view_settings.h"
#include "test_support.h"

#include <gtest/gtest.h>

namespace tessel {
namespace {

// TitleSettings is indexed by the underlying value of TitleTrack; this helper hides the cast.
TitleRankSetting title(const TitleSettings& titles, TitleTrack track) {
    return titles[static_cast<std::size_t>(track)];
}

TEST(SettingsTitlesTest, ReadsTheWindowsFileWithItsSwappedModes) {
    IniFile ini;
    ASSERT_TRUE(ini.load(test::fixturePath(QStringLiteral("settings/windows/titles.ini"))));
    const TitleSettings titles = readTitleSettings(ini);
    // Stored modes map as 0 to WholeRange, 1 to RankInRange and 2 to RankOnly, per the table in
    // the next test.
    EXPECT_EQ(title(titles, TitleTrack::Luxon), (TitleRankSetting{12, TitleMode::RankInRange}));
    EXPECT_EQ(title(titles, TitleTrack::Sunspear), (TitleRankSetting{7, TitleMode::RankOnly}));
    EXPECT_EQ(title(titles, TitleTrack::EbonVanguard), (TitleRankSetting{4, TitleMode::RankOnly}));
    EXPECT_EQ(title(titles, TitleTrack::Norn), (TitleRankSetting{9, TitleMode::RankInRange}));

    writeTitleSettings(ini, titles);
    // Each value writes back as exactly the text it was read from, so no key changes and the file
    // stays unmodified.
    EXPECT_FALSE(ini.isModified()); // mapped back to what the file holds
}

TEST(SettingsTitlesTest, MapsModesAndClampsRanks) {
    // Unknown stored modes such as 3 and -1 read as WholeRange, which writes back as 0, so an
    // unknown mode is normalised on the next save.
    const struct {
        int stored;
        TitleMode mode;
        int writtenBack;
    } modes[] = {{0, TitleMode::WholeRange, 0},
                 {1, TitleMode::RankInRange, 1},
                 {2, TitleMode::RankOnly, 2},
                 {3, TitleMode::WholeRange, 0},
                 {-1, TitleMode::WholeRange, 0}};
    for (const auto& c : modes) {
        EXPECT_EQ(titleModeFromStored(c.stored), c.mode) << c.stored;
        EXPECT_EQ(titleModeToStored(titleModeFromStored(c.stored)), c.writtenBack) << c.stored;
    }

    // Section names are matched without regard to case ("ebon vanguard"), and Mode=abc falls back
    // to WholeRange.
    const IniFile ini = IniFile::fromBytes("[Lightbringer]\nRank=9\n[Luxon]\nRank=13\n[Kurzick]\nRank=-2\n"
                                           "[ebon vanguard]\nRank=11\nMode=abc\n[Norn]\nRank=$A\n");
    const TitleSettings titles = readTitleSettings(ini);
    // Ranks are clamped per track: Lightbringer 9 gives 8, Luxon 13 gives 12, Ebon Vanguard 11
    // gives 10, and a negative rank gives 0.
    EXPECT_EQ(title(titles, TitleTrack::Lightbringer).rank, 8);
    EXPECT_EQ(title(titles, TitleTrack::Luxon).rank, 12);
    EXPECT_EQ(title(titles, TitleTrack::Kurzick).rank, 0);
    EXPECT_EQ(title(titles, TitleTrack::EbonVanguard), (TitleRankSetting{10, TitleMode::WholeRange}));
    // "$A" is read as hexadecimal, 10, which is within Norn's range.
    EXPECT_EQ(title(titles, TitleTrack::Norn).rank, 10);

    // A default TitleSettings with two tracks changed. The modes must go out as 2 for RankOnly and
    // 1 for RankInRange.
    TitleSettings changed;
    changed[static_cast<std::size_t>(TitleTrack::Asura)] = {6, TitleMode::RankOnly};
    changed[static_cast<std::size_t>(TitleTrack::Deldrimor)] = {2, TitleMode::RankInRange};
    IniFile out;
    writeTitleSettings(out, changed);
    EXPECT_EQ(out.readInteger(u"Asura", u"Mode", -1), 2);
    EXPECT_EQ(out.readInteger(u"Deldrimor", u"Mode", -1), 1);
    // Every track is written, even the default ones, so the section count equals TitleTrackCount.
    EXPECT_EQ(out.sectionNames().size(), TitleTrackCount);
    EXPECT_EQ(readTitleSettings(out), changed);
}

TEST(SettingsBookmarksTest, CountDoesNotOutrunTheKeys) {
    const struct {
        const char* count;
        std::size_t expected;
    } cases[] = {{"2147483647", 2}, {"-5", 0}, {"abc", 0}, {"2", 2}, {"1", 1}, {"10001", 2}};
    for (const auto& c : cases) {
        // The second name key is lower case and has no user or hash, so key lookup ignores case
        // and missing fields read as empty strings.
        const IniFile ini = IniFile::fromBytes(QByteArray("[Channels]\r\nCount=") + c.count +
                                               "\r\nChannelName1=guild\r\nUsername1=Me\r\n"
                                               "PagyavwuQrzk1=l12r9jx77o73r142p6896719qld7322j\r\n"
                                               "channelname2=Second\r\n");
        const ChannelBookmarks read = readChannelBookmarks(ini);
        EXPECT_EQ(read.bookmarks.size(), c.expected) << c.count;
        if (c.expected == 2) {
            EXPECT_EQ(read.bookmarks[0],
                      (ChannelBookmark{QStringLiteral("guild"), QStringLiteral("Me"),
                                       QStringLiteral("d47674ac2c7e54972b55dccb0338e717")}));
            EXPECT_EQ(read.bookmarks[1], (ChannelBookmark{QStringLiteral("Second"), {}, {}}));
        }
    }
}

// The unnumbered keys form the quick-connect entry and keep their places. Writing bookmarks
// rewrites Count and the numbered keys, dropping stale ones such as ChannelName9 and the removed
// third entry.
TEST(SettingsBookmarksTest, SavingReplacesTheNumberedKeys) {
    IniFile ini =
        IniFile::fromBytes("[Channels]\r\nUsername=Quick\r\nChannelName=lobby\r\nPasswordHash=h0\r\n"
                           "Count=3\r\n"
                           "ChannelName1=a\r\nUsername1=A\r\nPasswordHash1=h1\r\n"
                           "ChannelName2=b\r\nUsername2=B\r\nPasswordHash2=h2\r\n"
                           "ChannelName3=c\r\nUsername3=C\r\nPasswordHash3=h3\r\n"
                           "ChannelName9=stale\r\n");
    ChannelBookmarks read = readChannelBookmarks(ini);
    EXPECT_EQ(read.quickConnect,
              (ChannelBookmark{QStringLiteral("lobby"), QStringLiteral("Quick"), QStringLiteral("h0")}));
    ASSERT_EQ(read.bookmarks.size(), 3u);

    // Removing the middle bookmark renumbers the rest: "c" becomes entry 2.
    read.bookmarks.erase(read.bookmarks.begin() + 1);
    writeChannelBookmarks(ini, read.bookmarks);
    // Count and the unnumbered keys keep their positions. The numbered keys follow entry by entry
    // in name, user, hash order.
    EXPECT_EQ(ini.sectionKeys(u"Channels"),
              QStringList({QStringLiteral("Username"), QStringLiteral("ChannelName"),
                           QStringLiteral("PasswordHash"), QStringLiteral("Count"),
                           QStringLiteral("ChannelName1"), QStringLiteral("Username1"),
                           QStringLiteral("PasswordHash1"), QStringLiteral("ChannelName2"),
                           QStringLiteral("Username2"), QStringLiteral("PasswordHash2")}));
    EXPECT_EQ(readChannelBookmarks(ini).bookmarks, read.bookmarks);

    writeQuickConnect(ini, {QStringLiteral("other"), QStringLiteral("Me"), QStringLiteral("h9")});
    writeCommunityAccount(ini, {QStringLiteral("Me"), QString(40, u'a')});
    // Reparsing toBytes checks the written text, not only the in-memory state. The 40-character
    // hash must survive unchanged.
    const IniFile reread = IniFile::fromBytes(ini.toBytes());
    EXPECT_EQ(readChannelBookmarks(reread).quickConnect.channel, QStringLiteral("other"));
    EXPECT_EQ(readCommunityAccount(reread), (CommunityAccount{QStringLiteral("Me"), QString(40, u'a')}));
}

TEST(SettingsViewTest, WindowPlacementNeedsAllFourKeys) {
    const struct {
        const char* keys;
        // A placement needs all four keys, each numeric, with a nonzero width. Negative positions
        // are accepted, and Maximized alone gives no placement.
        std::optional<QRect> placement;
    } cases[] = {
        {"Left2=10\nTop2=20\nCWidth2=800\nCHeight2=600\n", QRect(10, 20, 800, 600)},
        {"Left2=-8\nTop2=-8\nCWidth2=1936\nCHeight2=1056\n", QRect(-8, -8, 1936, 1056)},
        {"Left2=10\nTop2=20\nCWidth2=800\n", std::nullopt},
        {"Left2=10\nTop2=20\nCWidth2=800\nCHeight2=tall\n", std::nullopt},
        {"Left2=10\nTop2=20\nCWidth2=0\nCHeight2=600\n", std::nullopt},
        {"Maximized=1\n", std::nullopt},
    };
    for (const auto& c : cases) {
        const ViewSettings view = readViewSettings(IniFile::fromBytes(QByteArray("[Window]\n") + c.keys));
        EXPECT_EQ(view.windowPlacement, c.placement) << c.keys;
    }
}

TEST(SettingsViewTest, RoundTripsAndKeepsTheLastNormalPlacement) {
    // Every field is set away from its default, so the round trip covers each one.
    ViewSettings view;
    view.browserSort = {2, true};
    view.browserViewMode = QStringLiteral("SmallIcon");
    view.skillListSort = {3, true};
    view.skillListCheck = false;
    view.teamSkillListSort = {0, false};
    view.windowPlacement = QRect(5, 6, 700, 500);
    view.skillDatabase = QStringLiteral("de_classic_pvp");
    view.lastCreated = QStringLiteral("FileNewTeam");
    IniFile ini;
    writeViewSettings(ini, view);
    EXPECT_EQ(readViewSettings(IniFile::fromBytes(ini.toBytes())), view);

    ViewSettings maximized = view;
    maximized.maximized = true;
    // A maximized view without a placement writes no new placement keys, so the last normal
    // rectangle is still read back next to the maximized flag.
    maximized.windowPlacement.reset();
    writeViewSettings(ini, maximized);
    const ViewSettings reread = readViewSettings(ini);
    EXPECT_TRUE(reread.maximized);
    EXPECT_EQ(reread.windowPlacement, view.windowPlacement);
}

TEST(SettingsUpdatesTest, StampsRoundTrip) {
    IniFile ini = IniFile::fromBytes("[version]\r\ndate=201003141592\r\n");
    // With NewDate missing, the reader supplies a default stamp.
    EXPECT_EQ(readUpdateVersion(ini),
              (UpdateVersion{QStringLiteral("201003141592"), QStringLiteral("200801010000")}));
    writeUpdateNewDate(ini, QStringLiteral("201104010000"));
    writeUpdateDate(ini, QStringLiteral("201104010000"));
    // Writing date replaces its value in place, NewDate is appended after it, and CRLF line
    // endings are kept.
    EXPECT_EQ(ini.toBytes(), QByteArray("[version]\r\ndate=201104010000\r\nNewDate=201104010000\r\n"));
}

} // namespace
} // namespace tessel
