/*
 * Builds a temporary tree with a program folder, a home and a Wine prefix, and points HOME,
 * XDG_CONFIG_HOME and USER into it. Registry files written into the prefix register the game under
 * the local machine or the current user. The template search must take the first templates folder
 * in a fixed order and complete it with three subfolders. That order is: program folder, its
 * parent, the prefix user's documents, the home's documents, then beside the registered game. The
 * executable lookup must return the first registered executable that exists. Sorted listings of
 * the tree before and after show that failed searches create nothing.
 */
#include "engine/base/game_folders.h"
#include "ordinary_file_access.h"
#include "platform/app_folders.h"
#include "platform/wine_prefix.h"
#include "test_support.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace tessel {
namespace {

using test::ScopedEnv;

// Builds a registry file in the prefix's text format. An unrelated key comes first, so the reader
// must find the right section. Backslashes in key and path are doubled as the format escapes them,
// so C:\GW\Gw.exe is stored as C:\\GW\\Gw.exe.
QByteArray registryText(const QString& key, const QString& gamePath) {
    const auto escape = [](QString text) { return text.replace(u'\\', QStringLiteral("\\\\")).toUtf8(); };
    return "WINE REGISTRY Version 2\n"
           ";; All keys relative to \\\\Machine\n\n#arch=win64\n\n"
           "[Software\\\\Classes\\\\.txt] 1714043120\n#time=1da96f86ab9c6e0\n@=\"txtfile\"\n\n[" +
           escape(key) + "] 1714043217\n#time=1da96f8a3c1e2b0\n\"Path\"=\"" + escape(gamePath) +
           "\"\n\"Src\"=\"" + escape(gamePath) + "\"\n";
}

// A program folder at apps/tessel, a home, and a Wine prefix whose user is "tester".
class GameFoldersTest : public testing::Test {
protected:
    // Runs before each test. An ASSERT here ends the test early if the temporary folder could not
    // be made.
    void SetUp() override {
        ASSERT_TRUE(temp_.isValid());
        root_ = temp_.path();
        program_ = root_ + QStringLiteral("/apps/tessel");
        prefix_ = root_ + QStringLiteral("/prefix");
        // The environment changes are held in env_ for the whole test.
        env_.push_back(std::make_unique<ScopedEnv>("HOME", root_ + QStringLiteral("/home")));
        env_.push_back(std::make_unique<ScopedEnv>("XDG_CONFIG_HOME", root_ + QStringLiteral("/config")));
        env_.push_back(std::make_unique<ScopedEnv>("USER", QStringLiteral("tester")));
        makeBaseTree();
    }

    // Public sits beside the tester folder, so the prefix has more than one user folder and USER
    // decides whose documents are searched.
    void makeBaseTree() {
        makeFolder(QStringLiteral("apps/tessel"));
        makeFolder(QStringLiteral("home/Documents"));
        makeFolder(QStringLiteral("prefix/drive_c/users/Public"));
        makeFolder(QStringLiteral("prefix/drive_c/users/tester/Documents"));
    }

    QString path(const QString& relative) const { return root_ + u'/' + relative; }
    // An ASSERT inside a void helper leaves only the helper; the test carries on and fails at its
    // own expectations.
    void makeFolder(const QString& relative) { ASSERT_TRUE(QDir().mkpath(path(relative))); }
    void makeFile(const QString& relative) { test::writeBytes(path(relative), "x"); }
    // Each call rewrites the whole hive file, so a second call for the same hive drops the first
    // entry.
    void registerGame(WinePrefix::Hive hive, const QString& key, const QString& gamePath) {
        const QString file = hive == WinePrefix::Hive::LocalMachine ? QStringLiteral("system.reg")
                                                                    : QStringLiteral("user.reg");
        test::writeBytes(prefix_ + u'/' + file, registryText(key, gamePath));
    }

    QString findTemplates() const {
        return findTemplateFolder(AppFolders::portableIn(program_), WinePrefix(prefix_));
    }

    // Lists every path below root_, sorted, so two listings are equal only when nothing was
    // created, removed or renamed.
    QStringList tree() const {
        QStringList entries;
        QDirIterator it(root_, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            entries << it.next();
        entries.sort();
        return entries;
    }

    QTemporaryDir temp_;
    QString root_;
    QString program_;
    QString prefix_;
    std::vector<std::unique_ptr<ScopedEnv>> env_;
};

const QString GameKey = QStringLiteral("Software\\ArenaNet\\Guild Wars");

// The cases share one loop and each runs on a freshly rebuilt tree. Every case expects the found
// folder plus its Skills, Equipment and Teambuilds subfolders.
TEST_F(GameFoldersTest, TakesTheFirstCandidateInSearchOrderAndCompletesIt) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
        QString expected;
    };
    const Case cases[] = {
        {"the program folder wins over the parent and the documents",
         [this] {
             makeFolder(QStringLiteral("apps/tessel/Templates"));
             makeFolder(QStringLiteral("apps/Templates"));
             makeFolder(QStringLiteral("home/Documents/Guild Wars/Templates"));
         },
         QStringLiteral("apps/tessel/Templates")},
        {"the parent folder",
         [this] {
             makeFolder(QStringLiteral("apps/Templates"));
             makeFolder(QStringLiteral("home/Documents/Guild Wars/Templates"));
         },
         QStringLiteral("apps/Templates")},
        {"the prefix user's documents, in any case, before the registry",
         [this] {
             // The prefix folder is named in capitals and is still taken. It wins over the home's
             // documents and over the registered game folder, which also exist.
             makeFolder(QStringLiteral("prefix/drive_c/users/tester/Documents/GUILD WARS/Templates"));
             makeFolder(QStringLiteral("home/Documents/Guild Wars/Templates"));
             makeFolder(QStringLiteral("prefix/drive_c/GW"));
             registerGame(WinePrefix::Hive::LocalMachine, GameKey, QStringLiteral("C:\\GW\\Gw.exe"));
         },
         QStringLiteral("prefix/drive_c/users/tester/Documents/GUILD WARS/Templates")},
        {"the home's documents; a Guild Wars folder without Templates does not count",
         [this] {
             makeFolder(QStringLiteral("prefix/drive_c/users/tester/Documents/Guild Wars/Screens"));
             // The prefix's game folder has no Templates, so it is skipped. The home's lower-case
             // "templates" is returned with its own spelling.
             makeFolder(QStringLiteral("home/Documents/guild wars/templates"));
         },
         QStringLiteral("home/Documents/guild wars/templates")},
        {"beside the game of the local machine, 32-bit view, before the current user",
         [this] {
             makeFile(QStringLiteral("prefix/drive_c/Program Files (x86)/Guild Wars/Gw.exe"));
             makeFolder(QStringLiteral("prefix/drive_c/Other"));
             // The registered path is in capitals, but the result uses the case on disk. The
             // current user's C:\Other also exists, yet the local machine's entry comes first.
             registerGame(WinePrefix::Hive::LocalMachine,
                          QStringLiteral("Software\\Wow6432Node\\ArenaNet\\Guild Wars"),
                          QStringLiteral("C:\\PROGRAM FILES (X86)\\Guild Wars\\Gw.exe"));
             registerGame(WinePrefix::Hive::CurrentUser, GameKey, QStringLiteral("C:\\Other\\Gw.exe"));
         },
         QStringLiteral("prefix/drive_c/Program Files (x86)/Guild Wars/Templates")},
        {"beside the game of the current user when the local machine's folder is gone",
         [this] {
             makeFolder(QStringLiteral("prefix/drive_c/GW"));
             // C:\Removed does not exist, so the current user's entry is used. Only the GW folder
             // exists, without Gw.exe, and that is enough for the templates search.
             registerGame(WinePrefix::Hive::LocalMachine, GameKey, QStringLiteral("C:\\Removed\\Gw.exe"));
             registerGame(WinePrefix::Hive::CurrentUser, GameKey, QStringLiteral("C:\\GW\\Gw.exe"));
         },
         QStringLiteral("prefix/drive_c/GW/Templates")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removing and recreating root_ clears whatever the previous case arranged, registry files
        // included.
        ASSERT_TRUE(QDir(root_).removeRecursively() && QDir().mkpath(root_));
        makeBaseTree(); // a fresh tree for each case
        c.arrange();
        const QString templates = findTemplates();
        EXPECT_EQ(templates, path(c.expected));
        // The subfolders must exist whichever candidate won, so the search creates them when they
        // are missing.
        for (const char* sub : {"Skills", "Equipment", "Teambuilds"})
            EXPECT_TRUE(QFileInfo(templates + u'/' + QLatin1String(sub)).isDir()) << sub;
    }
}

TEST_F(GameFoldersTest, UsesExistingSubfoldersWhateverTheirCase) {
    // Subfolders that exist in other letter cases are reused. Only Teambuilds is added, and no
    // second Templates folder appears.
    makeFolder(QStringLiteral("apps/tessel/templates/SKILLS"));
    makeFolder(QStringLiteral("apps/tessel/templates/equipment"));
    EXPECT_EQ(findTemplates(), path(QStringLiteral("apps/tessel/templates")));
    EXPECT_EQ(QDir(path(QStringLiteral("apps/tessel"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("templates")});
    // QDir::Name sorts case-sensitively and puts upper-case initials first: SKILLS, Teambuilds,
    // equipment.
    EXPECT_EQ(
        QDir(path(QStringLiteral("apps/tessel/templates")))
            .entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name),
        QStringList({QStringLiteral("SKILLS"), QStringLiteral("Teambuilds"), QStringLiteral("equipment")}));
}

TEST_F(GameFoldersTest, FindsNothingAndCreatesNothingWithoutACandidate) {
    // Each item here is close to a candidate but is not one: a game folder without Templates, a
    // file named Templates.txt, a registered folder that is gone, and a bare Gw.exe with no drive.
    makeFolder(QStringLiteral("home/Documents/Guild Wars"));
    makeFile(QStringLiteral("prefix/drive_c/GW/Templates.txt"));
    registerGame(WinePrefix::Hive::LocalMachine, GameKey, QStringLiteral("C:\\Removed\\Gw.exe"));
    registerGame(WinePrefix::Hive::CurrentUser, GameKey, QStringLiteral("Gw.exe"));
    const QStringList before = tree();
    EXPECT_EQ(findTemplates(), QString());
    // The failed search leaves the tree exactly as it was.
    EXPECT_EQ(tree(), before);
}

TEST_F(GameFoldersTest, NeverReturnsATemplatesFolderItCouldNotCreate) {
    // A file called Templates blocks the folder even for a superuser.
    makeFile(QStringLiteral("prefix/drive_c/GW/Templates"));
    registerGame(WinePrefix::Hive::LocalMachine, GameKey, QStringLiteral("C:\\GW\\Gw.exe"));
    // The game folder is found, but its Templates cannot become a folder, so the result is empty
    // rather than the blocked path.
    EXPECT_EQ(findTemplates(), QString());
}

TEST_F(GameFoldersTest, NeverReturnsATemplatesFolderInAReadOnlyFolder) {
    makeFolder(QStringLiteral("prefix/drive_c/GW"));
    registerGame(WinePrefix::Hive::LocalMachine, GameKey, QStringLiteral("C:\\GW\\Gw.exe"));
    const QString game = path(QStringLiteral("prefix/drive_c/GW"));
    const test::OrdinaryFileAccess ordinary(root_);
    // Skips when OrdinaryFileAccess reports a failure, since permission bits then may not stop
    // writes.
    if (!ordinary.failure().isEmpty())
        GTEST_SKIP() << "a superuser writes into read-only folders, and " << ordinary.failure().toStdString();
    // The owner may read and enter the game folder but not write to it, so Templates cannot be
    // created there.
    ASSERT_TRUE(QFile::setPermissions(game, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    ASSERT_FALSE(test::OrdinaryFileAccess::canWrite(game));
    const QStringList before = tree();
    EXPECT_EQ(findTemplates(), QString());
    EXPECT_EQ(tree(), before);
    // Gives write permission back so the temporary folder can be deleted.
    QFile::setPermissions(game, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST_F(GameFoldersTest, GuildWarsPathIsTheFirstRegisteredGameThatExists) {
    const QString exe = QStringLiteral("prefix/drive_c/Program Files/Guild Wars/Gw.exe");
    struct Case {
        const char* what;
        QString machine; // empty: no entry
        QString user;
        QString expected;
    };
    // An empty machine or user value means no entry for that hive. An empty expected value means
    // no path is found.
    const Case cases[] = {
        {"the local machine's, matched ignoring case",
         QStringLiteral("c:\\program files\\GUILD WARS\\gw.exe"), QStringLiteral("C:\\Nowhere\\Gw.exe"), exe},
        {"the current user's when the local machine's file is gone", QStringLiteral("C:\\Removed\\Gw.exe"),
         QStringLiteral("C:\\Program Files\\Guild Wars\\Gw.exe"), exe},
        {"a folder is no game", QStringLiteral("C:\\Program Files\\Guild Wars"), QString(), QString()},
        {"files that are gone", QStringLiteral("C:\\Removed\\Gw.exe"), QStringLiteral("C:\\Removed\\Gw.exe"),
         QString()},
        {"no registry entries", QString(), QString(), QString()},
    };
    // The one executable on disk is made once; only the registry files change between cases.
    makeFile(exe);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removing both hive files makes each case start with no registrations.
        QFile::remove(prefix_ + QStringLiteral("/system.reg"));
        QFile::remove(prefix_ + QStringLiteral("/user.reg"));
        if (!c.machine.isEmpty())
            registerGame(WinePrefix::Hive::LocalMachine, GameKey, c.machine);
        if (!c.user.isEmpty())
            registerGame(WinePrefix::Hive::CurrentUser, GameKey, c.user);
        // The result is the path as it is on disk, so the lower-case registration in the first
        // case still yields the mixed-case executable.
        EXPECT_EQ(findGuildWarsPath(WinePrefix(prefix_)),
                  c.expected.isEmpty() ? QString() : path(c.expected));
    }
}

} // namespace
} // namespace tessel
