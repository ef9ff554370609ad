#include "platform/app_folders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tessel;

namespace {

void makeDataLibrary(const QString& folder) {
    QDir().mkpath(folder);
    QFile file(folder + QStringLiteral("/csv.dll"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

} // namespace

// A copy with its data beside it runs portable; an installed program (bin and
// share/tessel) keeps the user's files in the user's folders even where its
// bin folder is writable, as it is for root or a prefix in the home folder.
TEST(AppFoldersTest, PortableOnlyWithTheDataBesideTheProgram) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString portable = dir.filePath(QStringLiteral("portable"));
    makeDataLibrary(portable);
    const QString prefix = dir.filePath(QStringLiteral("prefix"));
    QDir().mkpath(prefix + QStringLiteral("/bin"));
    makeDataLibrary(prefix + QStringLiteral("/share/tessel"));

    const AppFolders copy = AppFolders::forProgram(portable);
    EXPECT_EQ(copy.settingsFolder(), portable + QStringLiteral("/settings"));
    EXPECT_EQ(copy.dataFolder(), portable);

    const AppFolders installed = AppFolders::forProgram(prefix + QStringLiteral("/bin"));
    EXPECT_EQ(installed.dataFolder(), prefix + QStringLiteral("/share/tessel"));
    for (const QString& folder : {installed.settingsFolder(), installed.skilldataFolder(),
                                  installed.userTemplatesFolder(), installed.iconCacheFolder()}) {
        EXPECT_FALSE(folder.startsWith(prefix)) << folder.toStdString();
        EXPECT_TRUE(folder.contains(QStringLiteral("/tessel/"))) << folder.toStdString();
    }
}
