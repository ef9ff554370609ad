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

using test::FixturePath;
using test::ReadBytes;
using test::WriteBytes;

TSettings Read(const QByteArray& bytes) {
    TSettings settings;
    ReadSettings(IniFile::fromBytes(bytes), settings);
    return settings;
}

TEST(SettingsTest, FreshInstallUsesTheDefaults) {
    QTemporaryDir dir;
    SettingsFiles files(dir.filePath(QStringLiteral("settings")));
    EXPECT_TRUE(files.loadErrors().isEmpty());

    TSettings s;
    s.BoldVars = false; // whatever the record held before is replaced
    ReadSettings(files.settings(), s);
    EXPECT_FALSE(s.EliteStyle);
    EXPECT_EQ(s.SimpleColor, 0xC0FFu);
    EXPECT_TRUE(s.DrawOverlays);
    EXPECT_TRUE(s.BoldVars);
    EXPECT_TRUE(s.ColoredVars);
    EXPECT_EQ(s.VarColor, 0x7000u);
    EXPECT_EQ(s.GWBBcodeSize, 15);
    EXPECT_EQ(s.Server, QStringLiteral("localhost"));
    EXPECT_EQ(s.Port, 80);
    EXPECT_FALSE(s.Enabled);
    EXPECT_EQ(s.Type, ProxyType::HttpOnly);
    EXPECT_TRUE(s.SaveOnCloseAll);
    EXPECT_TRUE(s.AskForSingleFiles);
    EXPECT_FALSE(s.SaveChannelsOnCloseAll);
    EXPECT_TRUE(s.Overscroll);
    EXPECT_TRUE(s.GWPath.isEmpty());
    EXPECT_TRUE(s.TemplatePath.isEmpty());
    EXPECT_FALSE(s.FixFontSize || s.FixIconBitmaps || s.FixIconIndent || s.FixDragDrop);

    const ViewSettings view = ReadViewSettings(files.view());
    EXPECT_EQ(view, ViewSettings());
    EXPECT_EQ(view.skillDatabase, QStringLiteral("en_classic_pve"));
    EXPECT_EQ(view.skillListSort, (ListSortState{1, false}));
    EXPECT_TRUE(view.skillListCheck);
    EXPECT_FALSE(view.windowPlacement);
    EXPECT_EQ(ReadTitleSettings(files.titles()), TitleSettings());
    EXPECT_EQ(ReadUpdateVersion(files.updates()).date, QStringLiteral("000000000000"));
    EXPECT_EQ(ReadUpdateVersion(files.updates()).newDate, QStringLiteral("200801010000"));
    EXPECT_EQ(ReadTeamBuilderLogin(files.settings()).user, QStringLiteral(u"tessel\u00B2 User"));
    EXPECT_TRUE(ReadBrowserFolder(files.settings()).isEmpty());

    // Nothing changed, nothing written.
    EXPECT_TRUE(files.saveAll());
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("settings"))));
}

TEST(SettingsTest, WindowsFileReadsAndUnchangedRecordWritesNothing) {
    IniFile ini;
    ASSERT_TRUE(ini.load(FixturePath(QStringLiteral("settings/windows/settings.ini"))));
    TSettings s;
    ReadSettings(ini, s);
    EXPECT_EQ(s.GWPath, QStringLiteral("C:\\Program Files\\Guild Wars\\Gw.exe"));
    EXPECT_TRUE(s.GWdx8);
    EXPECT_TRUE(s.AlwaysCopyArmor);
    EXPECT_TRUE(s.EliteStyle);
    EXPECT_EQ(s.SimpleColor, 0x0000FFu); // clRed
    EXPECT_FALSE(s.BoldVars);
    EXPECT_EQ(s.VarColor, 0x563412u);
    EXPECT_EQ(s.GWBBcodeSize, 3);
    EXPECT_TRUE(s.DarkScreenshotDesign);
    EXPECT_EQ(s.Password, QStringLiteral("pass word, with commas"));
    EXPECT_EQ(s.Username, QStringLiteral(u"J\u00F6rg"));
    EXPECT_EQ(s.Port, 3128);
    EXPECT_EQ(s.Type, ProxyType::Socks5);
    EXPECT_TRUE(s.FixFontSize && s.FixIconBitmaps && s.FixIconIndent && s.FixDragDrop);
    EXPECT_EQ(ReadPreviousFileType(ini, TeamFileType::Tesl), QStringLiteral("txtfile"));
    EXPECT_TRUE(ReadPreviousFileType(ini, TeamFileType::Gtb).isEmpty());
    EXPECT_EQ(ReadTeamBuilderLogin(ini),
              (TeamBuilderLogin{QStringLiteral(u"tessel\u00B2 User"), QStringLiteral("guild hall"),
                                QStringLiteral("secret")}));

    WriteSettings(ini, s);
    EXPECT_FALSE(ini.isModified());
    EXPECT_EQ(ini.toBytes(), ReadBytes(FixturePath(QStringLiteral("settings/windows/settings.ini"))));
}

TEST(SettingsTest, ChangedRecordRoundTripsAndNeverWritesTheLinuxSection) {
    TSettings changed;
    changed.GWPath = QStringLiteral(u"C:\\Spiele\\Guild Wars\\Gw.exe");
    changed.GWwindowed = true;
    changed.OldFormat = true;
    changed.BoldVars = false;
    changed.DrawOverlays = false;
    changed.SimpleColor = 0x0000FF;
    changed.VarColor = QColorToColor(QColor(0x12, 0x34, 0x56));
    changed.GWBBcodeSize = 32;
    changed.SaveOnCloseAll = false;
    changed.Server = QStringLiteral("10.0.0.1");
    changed.Password = QStringLiteral(" with blanks, and commas");
    changed.Port = 65535;
    changed.Type = ProxyType::Socks4a;
    changed.FixFontSize = true; // only the first-run dialog writes these

    IniFile ini;
    WriteSettings(ini, changed);
    const QByteArray bytes = ini.toBytes();
    EXPECT_FALSE(ini.hasSection(u"Linux"));
    EXPECT_TRUE(
        bytes.contains("[Display]\r\nEliteStyle=0\r\nSimpleColor=clRed\r\nDrawOverlays=0\r\nBoldVars=0\r\n"));
    EXPECT_TRUE(bytes.contains("\r\nVarColor=$00563412\r\n"));

    TSettings expected = changed;
    expected.FixFontSize = false;
    expected.Password = QStringLiteral("with blanks, and commas"); // blanks around values do not survive
    EXPECT_EQ(Read(bytes), expected);

    WriteWineWorkarounds(ini, true);
    const TSettings wine = Read(ini.toBytes());
    EXPECT_TRUE(wine.FixFontSize && wine.FixIconBitmaps && wine.FixIconIndent && wine.FixDragDrop);
    WriteWineWorkarounds(ini, false);
    const TSettings native = Read(ini.toBytes());
    EXPECT_FALSE(native.FixFontSize || native.FixIconBitmaps || native.FixIconIndent || native.FixDragDrop);
}

TEST(SettingsTest, UnreadableValuesFallBackToTheirDefaults) {
    const TSettings s = Read("[Proxy]\r\nEnabled=2\r\nBasicAuth=abc\r\n"
                             "[Display]\r\nDrawOverlays=x\r\nBoldVars=0\r\nSaveOnCloseAll=-1\r\n"
                             "SimpleColor=bogus\r\nVarColor=\r\n");
    EXPECT_FALSE(s.Enabled);
    EXPECT_FALSE(s.BasicAuth);
    EXPECT_TRUE(s.DrawOverlays);
    EXPECT_FALSE(s.BoldVars);
    EXPECT_FALSE(s.SaveOnCloseAll);
    EXPECT_EQ(s.SimpleColor, TSettings::kDefaultSimpleColor);
    EXPECT_EQ(s.VarColor, TSettings::kDefaultVarColor);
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
        const TSettings s = Read(QByteArray("[Proxy]\nPort=") + c.port + "\nType=" + c.type +
                                 "\n[TeamMode]\nGWBBcodeSize=" + c.size + "\n");
        EXPECT_EQ(s.Port, c.expectedPort) << c.port;
        EXPECT_EQ(s.Type, c.expectedType) << c.type;
        EXPECT_EQ(s.GWBBcodeSize, c.expectedSize) << c.size;
    }
}

TEST(SettingsColorsTest, ConvertsBetweenTextAndColor) {
    const struct {
        const char* text;
        std::optional<TColor> color;
    } reads[] = {
        {"clRed", 0x0000FF},       {"CLRED", 0x0000FF},       {" clMoneyGreen ", 0xC0DCC0},
        {"clBtnFace", 0xFF00000F}, {"clMenuBar", 0xFF00001E}, {"cl3DDkShadow", 0xFF000015},
        {"clNone", 0x1FFFFFFF},    {"clDefault", 0x20000000}, {"$00563412", 0x563412},
        {"$FF000000", 0xFF000000}, {"0xC0FF", 0xC0FF},        {"28672", 0x7000},
        {"-16777201", 0xFF00000F}, {"clPink", std::nullopt},  {"", std::nullopt},
        {"$", std::nullopt},       {"red", std::nullopt},
    };
    for (const auto& c : reads)
        EXPECT_EQ(TextToColor(QString::fromLatin1(c.text)), c.color) << c.text;

    const struct {
        TColor color;
        const char* text;
    } writes[] = {
        {0x0000FF, "clRed"},       {0x000000, "clBlack"},       {0xFFFFFF, "clWhite"},
        {0xA4A0A0, "clMedGray"},   {0xFF000000, "clScrollBar"}, {0xFF000018, "clInfoBk"},
        {0x563412, "$00563412"},   {0xC0FF, "$0000C0FF"},       {0x7000, "$00007000"},
        {0xFF000019, "$FF000019"}, {0xABCDEF, "$00ABCDEF"},
    };
    for (const auto& c : writes) {
        EXPECT_EQ(ColorToText(c.color), QString::fromLatin1(c.text)) << c.text;
        EXPECT_EQ(TextToColor(ColorToText(c.color)), c.color) << c.text;
    }
    for (const NamedColor& named : NamedColors())
        EXPECT_EQ(TextToColor(ColorToText(named.value)), named.value) << named.name.toString().toStdString();
}

TEST(SettingsColorsTest, ConvertsPlainColorsToQColor) {
    EXPECT_EQ(ColorToQColor(0x0000FF), QColor(255, 0, 0));
    EXPECT_EQ(ColorToQColor(0x563412), QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(QColorToColor(QColor(0x12, 0x34, 0x56, 10)), 0x563412u);
    EXPECT_EQ(QColorToColor(QColor(Qt::red).toHsv()), 0x0000FFu);
    for (const TColor special : {0xFF00000Fu, clNone, clDefault, 0x01000005u})
        EXPECT_FALSE(ColorToQColor(special)) << special;
    EXPECT_EQ(SystemColorIndex(0xFF00000F), 15);
    EXPECT_EQ(SystemColorIndex(0xFF00001E), 30);
    EXPECT_FALSE(SystemColorIndex(0xFF00001F));
    EXPECT_FALSE(SystemColorIndex(0x0000FF));
}

TEST(SettingsFilesTest, SavesChangedFilesOwnerOnly) {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("settings"));
    WriteBytes(folder + QStringLiteral("/titles.ini"), "[Luxon]\r\nRank=3\r\n");
    {
        SettingsFiles files(folder);
        EXPECT_EQ(ReadTitleSettings(files.titles())[0].rank, 3);
        TSettings s;
        s.BoldVars = false;
        WriteSettings(files.settings(), s);
        QString error;
        ASSERT_TRUE(files.saveAll(&error)) << error.toStdString();
    }
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden),
              QStringList({QStringLiteral("settings.ini"), QStringLiteral("titles.ini")}));
    EXPECT_EQ(ReadBytes(folder + QStringLiteral("/titles.ini")), QByteArray("[Luxon]\r\nRank=3\r\n"));
    EXPECT_EQ(QFile::permissions(folder + QStringLiteral("/settings.ini")),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    SettingsFiles reopened(folder);
    TSettings s;
    ReadSettings(reopened.settings(), s);
    EXPECT_FALSE(s.BoldVars);
}

TEST(SettingsFilesTest, SaveAllReportsAFailureAndStillWritesTheOthers) {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("settings"));
    // titles.ini is a folder, so it cannot be replaced.
    QDir().mkpath(folder + QStringLiteral("/titles.ini"));
    SettingsFiles files(folder);
    EXPECT_EQ(files.loadErrors().size(), 1);
    WriteTitleSettings(files.titles(), TitleSettings());
    files.view().writeString(u"Application", u"CSVFile", QStringLiteral("de_classic_pve"));

    QString error;
    EXPECT_FALSE(files.saveAll(&error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/titles.ini")).isDir());
    EXPECT_EQ(ReadViewSettings(SettingsFiles(folder).view()).skillDatabase, QStringLiteral("de_classic_pve"));
}

} // namespace
} // namespace tessel
