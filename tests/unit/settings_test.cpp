/*
 * Tests the main Settings record and SettingsFiles, the set of INI files it lives in. readSettings
 * fills every Settings field from an IniFile, falling back to defaults for missing or unreadable
 * values. writeSettings writes the record back, and an unchanged record leaves a loaded file
 * byte-identical. The colour helpers convert between BGR numbers, named colour text and QColor.
 * SettingsFiles loads each file from a folder and records load errors, and saveAll writes only
 * modified files, going on past one that fails.
 */
#include "settings/ini_file.h"
#include "settings/settings.h"
#include "settings/settings_colors.h"
#include "settings/settings_extras.h"
#include "settings/settings_files.h"
#include "settings/title_settings.h"
#include "settings/update_settings.h"
#include "settings/view_settings.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tessel {
namespace {

using test::fixturePath;
using test::readBytes;
using test::writeBytes;

// Parses the bytes into a temporary IniFile and reads them into a default Settings.
Settings read(const QByteArray& bytes) {
    Settings settings;
    readSettings(IniFile::fromBytes(bytes), settings);
    return settings;
}

TEST(SettingsTest, FreshInstallUsesTheDefaults) {
    QTemporaryDir dir;
    // The settings folder does not exist; that alone is not a load error.
    SettingsFiles files(dir.filePath(QStringLiteral("settings")));
    EXPECT_TRUE(files.loadErrors().isEmpty());

    Settings s;
    // Set to the non-default value, so the check below proves readSettings overwrites every field
    // rather than only those it finds.
    s.boldVars = false; // whatever the record held before is replaced
    readSettings(files.settings(), s);
    EXPECT_FALSE(s.eliteStyle);
    EXPECT_EQ(s.simpleColor, 0xC0FFu);
    EXPECT_TRUE(s.drawOverlays);
    EXPECT_TRUE(s.boldVars);
    EXPECT_TRUE(s.coloredVars);
    EXPECT_EQ(s.varColor, 0x7000u);
    EXPECT_EQ(s.gwBbcodeSize, 15);
    EXPECT_EQ(s.server, QStringLiteral("localhost"));
    EXPECT_EQ(s.port, 80);
    EXPECT_FALSE(s.enabled);
    EXPECT_EQ(s.type, ProxyType::HttpOnly);
    EXPECT_TRUE(s.saveOnCloseAll);
    EXPECT_TRUE(s.askForSingleFiles);
    EXPECT_FALSE(s.saveChannelsOnCloseAll);
    EXPECT_TRUE(s.overscroll);
    EXPECT_TRUE(s.gwPath.isEmpty());
    EXPECT_TRUE(s.templatePath.isEmpty());
    EXPECT_FALSE(s.fixFontSize || s.fixIconBitmaps || s.fixIconIndent || s.fixDragDrop);

    const ViewSettings view = readViewSettings(files.view());
    EXPECT_EQ(view, ViewSettings());
    EXPECT_EQ(view.skillDatabase, QStringLiteral("en_classic_pve"));
    EXPECT_EQ(view.skillListSort, (ListSortState{1, false}));
    EXPECT_TRUE(view.skillListCheck);
    EXPECT_FALSE(view.windowPlacement);
    EXPECT_EQ(readTitleSettings(files.titles()), TitleSettings());
    EXPECT_EQ(readUpdateVersion(files.updates()).date, QStringLiteral("000000000000"));
    EXPECT_EQ(readUpdateVersion(files.updates()).newDate, QStringLiteral("200801010000"));
    EXPECT_EQ(readTeamBuilderLogin(files.settings()).user, QStringLiteral(u"tessel\u00B2 User"));
    EXPECT_TRUE(readBrowserFolder(files.settings()).isEmpty());

    // Nothing changed, nothing written.
    EXPECT_TRUE(files.saveAll());
    // When no file is modified, saveAll succeeds without even creating the folder.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("settings"))));
}

TEST(SettingsTest, WindowsFileReadsAndUnchangedRecordWritesNothing) {
    IniFile ini;
    ASSERT_TRUE(ini.load(fixturePath(QStringLiteral("settings/windows/settings.ini"))));
    Settings s;
    readSettings(ini, s);
    EXPECT_EQ(s.gwPath, QStringLiteral("C:\\Program Files\\Guild Wars\\Gw.exe"));
    EXPECT_TRUE(s.gwDx8);
    EXPECT_TRUE(s.alwaysCopyArmor);
    EXPECT_TRUE(s.eliteStyle);
    EXPECT_EQ(s.simpleColor, 0x0000FFu); // clRed
    EXPECT_FALSE(s.boldVars);
    EXPECT_EQ(s.varColor, 0x563412u);
    EXPECT_EQ(s.gwBbcodeSize, 3);
    EXPECT_TRUE(s.darkScreenshotDesign);
    // Commas inside a value are kept, so values are not split as lists.
    EXPECT_EQ(s.password, QStringLiteral("pass word, with commas"));
    EXPECT_EQ(s.username, QStringLiteral(u"J\u00F6rg"));
    EXPECT_EQ(s.port, 3128);
    EXPECT_EQ(s.type, ProxyType::Socks5);
    EXPECT_TRUE(s.fixFontSize && s.fixIconBitmaps && s.fixIconIndent && s.fixDragDrop);
    EXPECT_EQ(readPreviousFileType(ini, TeamFileType::Tesl), QStringLiteral("txtfile"));
    EXPECT_TRUE(readPreviousFileType(ini, TeamFileType::Gtb).isEmpty());
    EXPECT_EQ(readTeamBuilderLogin(ini),
              (TeamBuilderLogin{QStringLiteral(u"tessel\u00B2 User"), QStringLiteral("guild hall"),
                                QStringLiteral("secret")}));

    writeSettings(ini, s);
    EXPECT_FALSE(ini.isModified());
    // The fixture must come back byte for byte, so the writer keeps the original key order,
    // spelling and line endings.
    EXPECT_EQ(ini.toBytes(), readBytes(fixturePath(QStringLiteral("settings/windows/settings.ini"))));
}

TEST(SettingsTest, ChangedRecordRoundTripsAndNeverWritesTheLinuxSection) {
    Settings changed;
    changed.gwPath = QStringLiteral(u"C:\\Spiele\\Guild Wars\\Gw.exe");
    changed.gwWindowed = true;
    changed.oldFormat = true;
    changed.boldVars = false;
    changed.drawOverlays = false;
    changed.simpleColor = 0x0000FF;
    changed.varColor = qColorToColor(QColor(0x12, 0x34, 0x56));
    changed.gwBbcodeSize = 32;
    changed.saveOnCloseAll = false;
    changed.server = QStringLiteral("10.0.0.1");
    changed.username = QStringLiteral(" with blanks, and commas");
    changed.password = QStringLiteral("secret");
    changed.port = 65535;
    changed.type = ProxyType::Socks4a;
    changed.fixFontSize = true; // only the first-run dialog writes these

    IniFile ini;
    writeSettings(ini, changed);
    const QByteArray bytes = ini.toBytes();
    // The Linux section is never written by writeSettings, even when workaround flags are set.
    EXPECT_FALSE(ini.hasSection(u"Linux"));
    EXPECT_FALSE(ini.hasKey(u"Proxy", u"Password")); // the password store keeps it
    // Colours are written as names where one exists, and otherwise as $ and eight hex digits:
    // 0x563412 becomes $00563412.
    EXPECT_TRUE(
        bytes.contains("[Display]\r\nEliteStyle=0\r\nSimpleColor=clRed\r\nDrawOverlays=0\r\nBoldVars=0\r\n"));
    EXPECT_TRUE(bytes.contains("\r\nVarColor=$00563412\r\n"));

    // Expected differences after a reread: the workaround flags come back false because
    // writeSettings skips them, leading blanks are trimmed, and the password is empty because it
    // is not in the file.
    Settings expected = changed;
    expected.fixFontSize = false;
    expected.username = QStringLiteral("with blanks, and commas"); // blanks around values do not survive
    expected.password.clear();
    EXPECT_EQ(read(bytes), expected);

    // writeWineWorkarounds sets or clears all four flags together.
    writeWineWorkarounds(ini, true);
    const Settings wine = read(ini.toBytes());
    EXPECT_TRUE(wine.fixFontSize && wine.fixIconBitmaps && wine.fixIconIndent && wine.fixDragDrop);
    writeWineWorkarounds(ini, false);
    const Settings native = read(ini.toBytes());
    EXPECT_FALSE(native.fixFontSize || native.fixIconBitmaps || native.fixIconIndent || native.fixDragDrop);
}

TEST(SettingsTest, UnreadableValuesFallBackToTheirDefaults) {
    // DrawOverlays=x falls back to its default of true, while SaveOnCloseAll=-1 reads as false.
    // Bogus or empty colour text gives the Settings default colours.
    const Settings s = read("[Proxy]\r\nEnabled=2\r\nBasicAuth=abc\r\n"
                            "[Display]\r\nDrawOverlays=x\r\nBoldVars=0\r\nSaveOnCloseAll=-1\r\n"
                            "SimpleColor=bogus\r\nVarColor=\r\n");
    EXPECT_FALSE(s.enabled);
    EXPECT_FALSE(s.basicAuth);
    EXPECT_TRUE(s.drawOverlays);
    EXPECT_FALSE(s.boldVars);
    EXPECT_FALSE(s.saveOnCloseAll);
    EXPECT_EQ(s.simpleColor, Settings::DefaultSimpleColor);
    EXPECT_EQ(s.varColor, Settings::DefaultVarColor);
}

TEST(SettingsTest, OutOfRangeNumbersAreBroughtIntoRange) {
    const struct {
        const char* port;
        int expectedPort;
        const char* type;
        ProxyType expectedType;
        const char* size;
        int expectedSize;
    } cases[] = {
        {"1", 1, "0", ProxyType::HttpOnly, "1", 1},
        {"65535", 65535, "4", ProxyType::Socks5, "32", 32},
        {"0", 80, "5", ProxyType::HttpOnly, "0", 15},
        {"65536", 80, "-1", ProxyType::HttpOnly, "33", 15},
        {"-443", 80, "260", ProxyType::HttpOnly, "-5", 15},
        {"$1F90", 8080, "$2", ProxyType::Socks4, "0x10", 16},
        {"http", 80, "socks", ProxyType::HttpOnly, "big", 15},
    };
    for (const auto& c : cases) {
        const Settings s = read(QByteArray("[Proxy]\nPort=") + c.port + "\nType=" + c.type +
                                "\n[TeamMode]\nGWBBcodeSize=" + c.size + "\n");
        EXPECT_EQ(s.port, c.expectedPort) << c.port;
        EXPECT_EQ(s.type, c.expectedType) << c.type;
        EXPECT_EQ(s.gwBbcodeSize, c.expectedSize) << c.size;
    }
}

TEST(SettingsColorsTest, ConvertsBetweenTextAndColor) {
    const struct {
        const char* text;
        std::optional<BgrColor> color;
    } reads[] = {
        {"clRed", 0x0000FF},       {"CLRED", 0x0000FF},       {" clMoneyGreen ", 0xC0DCC0},
        {"clBtnFace", 0xFF00000F}, {"clMenuBar", 0xFF00001E}, {"cl3DDkShadow", 0xFF000015},
        {"clNone", 0x1FFFFFFF},    {"clDefault", 0x20000000}, {"$00563412", 0x563412},
        {"$FF000000", 0xFF000000}, {"0xC0FF", 0xC0FF},        {"28672", 0x7000},
        {"-16777201", 0xFF00000F}, {"clPink", std::nullopt},  {"", std::nullopt},
        {"$", std::nullopt},       {"red", std::nullopt},
    };
    for (const auto& c : reads)
        EXPECT_EQ(textToColor(QString::fromLatin1(c.text)), c.color) << c.text;

    const struct {
        BgrColor color;
        const char* text;
    } writes[] = {
        {0x0000FF, "clRed"},       {0x000000, "clBlack"},       {0xFFFFFF, "clWhite"},
        {0xA4A0A0, "clMedGray"},   {0xFF000000, "clScrollBar"}, {0xFF000018, "clInfoBk"},
        {0x563412, "$00563412"},   {0xC0FF, "$0000C0FF"},       {0x7000, "$00007000"},
        {0xFF000019, "$FF000019"}, {0xABCDEF, "$00ABCDEF"},
    };
    for (const auto& c : writes) {
        EXPECT_EQ(colorToText(c.color), QString::fromLatin1(c.text)) << c.text;
        EXPECT_EQ(textToColor(colorToText(c.color)), c.color) << c.text;
    }
    // Runs over the whole named table, not just the sample values above.
    for (const NamedColor& named : namedColors())
        EXPECT_EQ(textToColor(colorToText(named.value)), named.value) << named.name.toString().toStdString();
}

TEST(SettingsColorsTest, ConvertsPlainColorsToQColor) {
    // BgrColor keeps red in the low byte, so 0x0000FF is pure red.
    EXPECT_EQ(colorToQColor(0x0000FF), QColor(255, 0, 0));
    EXPECT_EQ(colorToQColor(0x563412), QColor(0x12, 0x34, 0x56));
    // Alpha is dropped, and a colour held in another spec such as HSV is converted first.
    EXPECT_EQ(qColorToColor(QColor(0x12, 0x34, 0x56, 10)), 0x563412u);
    EXPECT_EQ(qColorToColor(QColor(Qt::red).toHsv()), 0x0000FFu);
    // Values with a nonzero top byte have no plain QColor: system colours, clNone, clDefault and
    // 0x01000005 alike.
    for (const BgrColor special : {0xFF00000Fu, clNone, clDefault, 0x01000005u})
        EXPECT_FALSE(colorToQColor(special)) << special;
    // The index is the low byte, accepted up to 30 (0x1E). 0xFF00001F is past the end, and plain
    // colours are not system colours.
    EXPECT_EQ(systemColorIndex(0xFF00000F), 15);
    EXPECT_EQ(systemColorIndex(0xFF00001E), 30);
    EXPECT_FALSE(systemColorIndex(0xFF00001F));
    EXPECT_FALSE(systemColorIndex(0x0000FF));
}

TEST(SettingsFilesTest, SavesChangedFilesOwnerOnly) {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("settings"));
    // A titles.ini file exists before loading; it is read but not changed, so saveAll must not
    // write it.
    writeBytes(folder + QStringLiteral("/titles.ini"), "[Luxon]\r\nRank=3\r\n");
    {
        // The inner scope ends this SettingsFiles before the folder is listed.
        SettingsFiles files(folder);
        EXPECT_EQ(readTitleSettings(files.titles())[0].rank, 3);
        Settings s;
        s.boldVars = false;
        writeSettings(files.settings(), s);
        const Result<void> saved = files.saveAll();
        ASSERT_TRUE(saved) << saved.error().toStdString();
    }
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden),
              QStringList({QStringLiteral("settings.ini"), QStringLiteral("titles.ini")}));
    EXPECT_EQ(readBytes(folder + QStringLiteral("/titles.ini")), QByteArray("[Luxon]\r\nRank=3\r\n"));
    // Only the owner read and write bits are set. ReadUser and WriteUser also show up because the
    // test process owns the file.
    EXPECT_EQ(QFile::permissions(folder + QStringLiteral("/settings.ini")),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    SettingsFiles reopened(folder);
    Settings s;
    readSettings(reopened.settings(), s);
    EXPECT_FALSE(s.boldVars);
}

TEST(SettingsFilesTest, SaveAllReportsAFailureAndStillWritesTheOthers) {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("settings"));
    // titles.ini is a folder, so it cannot be replaced.
    QDir().mkpath(folder + QStringLiteral("/titles.ini"));
    SettingsFiles files(folder);
    EXPECT_EQ(files.loadErrors().size(), 1);
    // Both titles and view are modified, so saveAll tries both. Titles fails and its error is
    // returned, yet view.ini is still written, as the fresh reopen shows.
    writeTitleSettings(files.titles(), TitleSettings());
    files.view().writeString(u"Application", u"CSVFile", QStringLiteral("de_classic_pve"));

    const Result<void> saved = files.saveAll();
    EXPECT_FALSE(saved);
    EXPECT_FALSE(saved.error().isEmpty());
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/titles.ini")).isDir());
    EXPECT_EQ(readViewSettings(SettingsFiles(folder).view()).skillDatabase, QStringLiteral("de_classic_pve"));
}

} // namespace
} // namespace tessel
