/*
 * Exercises WinePrefix against a throwaway folder tree. It reads string values and keys from
 * copies of a fixture system.reg and user.reg, and chooses the prefix folder from WINEPREFIX or
 * HOME. It also maps Windows paths to Unix ones through drive_c and the dosdevices links, and
 * lists Documents folders. Each test gets a fresh temporary root from SetUp, with prefix/drive_c
 * already made. The helpers build files, folders and symbolic links relative to that root before
 * the WinePrefix under test is constructed.
 */
#include "platform/wine_prefix.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tessel {
namespace {

using Hive = WinePrefix::Hive;
using test::fixturePath;
using test::ScopedEnv;

class WinePrefixTest : public testing::Test {
protected:
    // Every test relies on root_ and prefix_ being set and on drive_c existing; an unusable
    // temporary folder stops the test here.
    void SetUp() override {
        ASSERT_TRUE(temp_.isValid());
        root_ = temp_.path();
        prefix_ = root_ + QStringLiteral("/prefix");
        ASSERT_TRUE(QDir().mkpath(prefix_ + QStringLiteral("/drive_c")));
    }

    // Copies both registry files into the prefix; tests that skip this see a prefix without any
    // registry.
    void copyFixtureRegistry() {
        for (const QString& name : {QStringLiteral("system.reg"), QStringLiteral("user.reg")})
            ASSERT_TRUE(QFile::copy(fixturePath(QStringLiteral("wine/") + name), prefix_ + u'/' + name));
    }

    void makeFolder(const QString& relative) { ASSERT_TRUE(QDir().mkpath(root_ + u'/' + relative)); }
    // The content does not matter; only the file's existence and the case of its name are used by
    // the path tests.
    void makeFile(const QString& relative) { test::writeBytes(root_ + u'/' + relative, "x"); }
    // The target is used as given, so it may be relative to the link's own folder, as the c: link
    // is.
    void makeLink(const QString& target, const QString& relativeLink) {
        ASSERT_TRUE(QFile::link(target, root_ + u'/' + relativeLink));
    }

    // Owns the root; by default QTemporaryDir removes the folder when the fixture is destroyed.
    QTemporaryDir temp_;
    QString root_;
    QString prefix_;
};

TEST_F(WinePrefixTest, ReadsStringValuesFromTheRegistryFiles) {
    copyFixtureRegistry();
    const WinePrefix prefix(prefix_);
    const QString escapes = QStringLiteral("Software\\Tessel Fixture\\Escapes");

    // expected is nullopt where no plain string value should be found.
    struct Case {
        Hive hive;
        QString key;
        QString value;
        std::optional<QString> expected;
    };
    // An empty value name reads the key's default value, as for .txt. Escape cases compare against
    // the decoded text, not the file's bytes. Expandable strings come back unexpanded. The last
    // two cases show that a key name must match whole, and that a parent key does not expose a
    // subkey's values.
    const Case cases[] = {
        // Names compare ignoring case; a value after a continued hex value is still found.
        {Hive::LocalMachine, QStringLiteral("SOFTWARE\\microsoft\\Windows NT\\currentversion"),
         QStringLiteral("productname"), QStringLiteral("Microsoft Windows 10 Pro")},
        {Hive::LocalMachine, QStringLiteral("Software\\Classes\\.txt"), QString(), QStringLiteral("txtfile")},
        // 32-bit programs on a 64-bit prefix write under Wow6432Node.
        {Hive::LocalMachine, QStringLiteral("SOFTWARE\\ArenaNet\\Guild Wars"), QStringLiteral("Path"),
         QStringLiteral("C:\\Program Files (x86)\\Guild Wars\\Gw.exe")},
        {Hive::CurrentUser, QStringLiteral("Software\\ArenaNet\\Guild Wars"), QStringLiteral("Path"),
         QStringLiteral("D:\\Games\\GW\\Gw.exe")},
        // Wow6432Node belongs to the local machine only.
        {Hive::CurrentUser, QStringLiteral("Software\\Tessel Fixture"), QStringLiteral("OnlyIn32BitView"),
         std::nullopt},
        // Wine's escapes.
        {Hive::LocalMachine, escapes, QStringLiteral("Backslashes"), QStringLiteral("C:\\Games\\\\GW\\")},
        {Hive::LocalMachine, escapes, QStringLiteral("Quotes"), QStringLiteral("say \"hi\" [ok]")},
        {Hive::LocalMachine, escapes, QStringLiteral("Controls"), QStringLiteral("a\tb\nc\rd\ae")},
        {Hive::LocalMachine, escapes, QStringLiteral("Hex"), QStringLiteral("Caf\u00e9 \u263a!")},
        {Hive::LocalMachine, escapes, QStringLiteral("HexStopsAfterFour"), QStringLiteral("\u00e9e")},
        {Hive::LocalMachine, escapes, QStringLiteral("Octal"), QStringLiteral("\x1b[0m") + QChar(0) + u'x'},
        {Hive::LocalMachine, escapes, QStringLiteral("Surrogates"), QStringLiteral("\U0001F600")},
        {Hive::LocalMachine, escapes, QStringLiteral("Expandable"),
         QStringLiteral("%ProgramFiles%\\Guild Wars")},
        {Hive::LocalMachine, QStringLiteral("Software\\Tessel Fixture\\Odd [Key] \u00c4rger"),
         QStringLiteral("value \"QUOTED\""), QStringLiteral("found")},
        // Values that are no plain strings, and names that are not there.
        {Hive::LocalMachine, escapes, QStringLiteral("Multi"), std::nullopt},
        {Hive::LocalMachine, escapes, QStringLiteral("Number"), std::nullopt},
        {Hive::LocalMachine, escapes, QStringLiteral("Missing"), std::nullopt},
        {Hive::LocalMachine, QStringLiteral("Software\\Tessel Fixture\\Escape"), QStringLiteral("Hex"),
         std::nullopt},
        {Hive::LocalMachine, QStringLiteral("Software\\Tessel Fixture"), QStringLiteral("Hex"), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key.toStdString() + " / " + c.value.toStdString());
        // readRegistryString returns std::optional, so a missing value and an empty string stay
        // distinct.
        EXPECT_EQ(prefix.readRegistryString(c.hive, c.key, c.value), c.expected);
    }
}

TEST_F(WinePrefixTest, FindsKeysThatHoldOnlySubkeys) {
    copyFixtureRegistry();
    const WinePrefix prefix(prefix_);
    EXPECT_TRUE(prefix.hasKey(Hive::CurrentUser, QStringLiteral("Software\\Wine")));
    EXPECT_TRUE(prefix.hasKey(Hive::CurrentUser, QStringLiteral("software\\wine\\explorer")));
    EXPECT_TRUE(prefix.hasKey(Hive::LocalMachine, QStringLiteral("Software\\ArenaNet\\Guild Wars")));
    // A prefix of an existing key's name is not a match.
    EXPECT_FALSE(prefix.hasKey(Hive::CurrentUser, QStringLiteral("Software\\Win")));
    // The hives are separate: Software\Wine exists only under the current user.
    EXPECT_FALSE(prefix.hasKey(Hive::LocalMachine, QStringLiteral("Software\\Wine")));
}

TEST_F(WinePrefixTest, PrefixWithoutRegistryHasNoValues) {
    // The folder does not exist, so there are no registry files; lookups find nothing rather than
    // failing.
    const WinePrefix prefix(root_ + QStringLiteral("/nowhere"));
    EXPECT_EQ(prefix.readRegistryString(Hive::LocalMachine, QStringLiteral("Software"), QString()),
              std::nullopt);
    EXPECT_FALSE(prefix.hasKey(Hive::CurrentUser, QStringLiteral("Software")));
}

TEST_F(WinePrefixTest, PrefixFolderComesFromTheEnvironment) {
    const ScopedEnv home("HOME", root_ + QStringLiteral("/home"));
    {
        const ScopedEnv winePrefix("WINEPREFIX", prefix_);
        // A set WINEPREFIX is used as it is.
        EXPECT_EQ(WinePrefix().folder(), prefix_);
    }
    // An empty WINEPREFIX counts as unset, so the folder falls back to .wine under HOME.
    const ScopedEnv noPrefix("WINEPREFIX", QString());
    EXPECT_EQ(WinePrefix().folder(), root_ + QStringLiteral("/home/.wine"));
}

TEST_F(WinePrefixTest, MapsWindowsPathsOntoTheDiskIgnoringCase) {
    // The names on disk are in mixed case, so lookups written in other cases must still find them.
    makeFile(QStringLiteral("prefix/drive_c/Program Files (x86)/Guild Wars/Gw.exe"));
    makeFile(QStringLiteral("games/GW/Gw.exe"));
    makeFolder(QStringLiteral("prefix/dosdevices"));
    // A relative target resolves against dosdevices, pointing c: at ../drive_c inside the prefix.
    makeLink(QStringLiteral("../drive_c"), QStringLiteral("prefix/dosdevices/c:"));
    makeLink(root_ + QStringLiteral("/games"), QStringLiteral("prefix/dosdevices/d:"));
    // e: points at a folder that is never created, which makes it a broken link.
    makeLink(root_ + QStringLiteral("/gone"), QStringLiteral("prefix/dosdevices/e:"));
    const WinePrefix prefix(prefix_);
    const QString game = prefix_ + QStringLiteral("/drive_c/Program Files (x86)/Guild Wars");
    // The temporary root written with backslashes, so that Z: followed by it names the prefix
    // through the root-folder drive.
    const QString rootAsWindows = QString(root_).replace(u'/', u'\\');

    // Existing components map to their case on disk, and a missing tail is kept as typed. . and ..
    // are resolved by name, even through a windows folder that was never created, and .. stops at
    // the drive root, so C:\..\..\etc stays inside drive_c. An empty result means the path has no
    // mapping.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("c:\\PROGRAM FILES (X86)\\guild wars\\gw.EXE"), game + QStringLiteral("/Gw.exe")},
        {QStringLiteral("C:/Program Files (x86)/Guild Wars/"), game},
        // What does not exist yet is kept as written.
        {QStringLiteral("C:\\program files (x86)\\GUILD WARS\\Templates\\Skills"),
         game + QStringLiteral("/Templates/Skills")},
        {QStringLiteral("C:\\"), prefix_ + QStringLiteral("/drive_c")},
        {QStringLiteral("C:\\windows\\..\\program files (x86)\\.\\guild wars"), game},
        {QStringLiteral("C:\\..\\..\\etc"), prefix_ + QStringLiteral("/drive_c/etc")},
        // Other drives follow the dosdevices links; Z: is the root folder by default.
        {QStringLiteral("d:\\gw\\GW.EXE"), root_ + QStringLiteral("/games/GW/Gw.exe")},
        {QStringLiteral("Z:") + rootAsWindows + QStringLiteral("\\PREFIX\\Drive_C"),
         prefix_ + QStringLiteral("/drive_c")},
        {QStringLiteral("Z:\\"), QStringLiteral("/")},
        {QStringLiteral("E:\\broken link"), QString()},
        {QStringLiteral("F:\\no link"), QString()},
        // Not absolute Windows paths.
        {QStringLiteral("C:relative"), QString()},
        {QStringLiteral("Games\\GW\\Gw.exe"), QString()},
        {QStringLiteral("\\\\server\\share\\Gw.exe"), QString()},
        {QStringLiteral("/usr/bin"), QString()},
        {QString(), QString()},
    };
    for (const auto& [windows, unix] : cases) {
        SCOPED_TRACE(windows.toStdString());
        EXPECT_EQ(prefix.toUnixPath(windows), unix);
    }
}

TEST_F(WinePrefixTest, ListsThePrefixUsersDocumentsThenTheHomeDocuments) {
    const QString home = root_ + QStringLiteral("/home");
    const ScopedEnv homeEnv("HOME", home);
    const ScopedEnv configEnv("XDG_CONFIG_HOME", root_ + QStringLiteral("/config"));
    // The home Documents folder exists in every scenario and is expected after any prefix user's
    // folder.
    makeFolder(QStringLiteral("home/Documents"));
    const QString users = prefix_ + QStringLiteral("/drive_c/users");
    const WinePrefix prefix(prefix_);

    {
        SCOPED_TRACE("the user named by $USER, Documents in any case");
        // With USER=alice only alice's folder is chosen, bob and Public are passed over, and the
        // lower-case documents still matches.
        const ScopedEnv user("USER", QStringLiteral("alice"));
        makeFolder(QStringLiteral("prefix/drive_c/users/Public/Documents"));
        makeFolder(QStringLiteral("prefix/drive_c/users/bob/Documents"));
        makeFolder(QStringLiteral("prefix/drive_c/users/alice/documents"));
        EXPECT_EQ(prefix.documentsFolders(), QStringList({users + QStringLiteral("/alice/documents"),
                                                          home + QStringLiteral("/Documents")}));
    }
    {
        SCOPED_TRACE("several users and none of them $USER: only the home");
        const ScopedEnv user("USER", QStringLiteral("carol"));
        // carol has no folder, and with alice and bob both present no user can be picked, so only
        // the home is listed.
        EXPECT_EQ(prefix.documentsFolders(), QStringList({home + QStringLiteral("/Documents")}));
    }
    {
        SCOPED_TRACE("the only user besides Public, an older prefix's My Documents linked to the home");
        // USER names no prefix folder, yet steamuser is the only user besides Public, so
        // steamuser's folder is used.
        const ScopedEnv user("USER", QStringLiteral("root"));
        ASSERT_TRUE(QDir(users + QStringLiteral("/alice")).removeRecursively());
        ASSERT_TRUE(QDir(users + QStringLiteral("/bob")).removeRecursively());
        makeFolder(QStringLiteral("prefix/drive_c/users/steamuser/Desktop"));
        // My Documents links to the home Documents, and the expectation lists only the prefix
        // path, without the home a second time.
        makeLink(home + QStringLiteral("/Documents"),
                 QStringLiteral("prefix/drive_c/users/steamuser/My Documents"));
        EXPECT_EQ(prefix.documentsFolders(),
                  QStringList({users + QStringLiteral("/steamuser/My Documents")}));
    }
}

} // namespace
} // namespace tessel
