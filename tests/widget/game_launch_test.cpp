// Starting the game: through wine in the prefix that holds it, with the
// arguments the settings ask for.
#include "platform/wine_prefix.h"
#include "settings/settings.h"
#include "ui/shell/game_launch.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace tessel;

namespace {

// Creates an empty file, making its parent folders first. A failed QVERIFY here only returns from
// this helper; the test records the failure and the caller goes on.
void touch(const QString& path) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

} // namespace

class GameLaunchTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void argumentsFollowTheSettingsInOrder_data() {
        QTest::addColumn<int>("flags"); // bmp, dx8, perf, windowed as bits 1, 2, 4, 8
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("none") << 0 << QStringList{};
        QTest::newRow("windowed has its dash") << 8 << QStringList{QStringLiteral("-windowed")};
        // 15 sets all four bits, and the arguments still come in the fixed order bmp, dx8, perf,
        // windowed.
        QTest::newRow("all") << 15
                             << QStringList{QStringLiteral("-bmp"), QStringLiteral("-dx8"),
                                            QStringLiteral("-perf"), QStringLiteral("-windowed")};
        // 6 is 2 plus 4, so only -dx8 and -perf follow the executable.
        QTest::newRow("dx8 and perf") << 6 << QStringList{QStringLiteral("-dx8"), QStringLiteral("-perf")};
    }
    void argumentsFollowTheSettingsInOrder() {
        QFETCH(int, flags);
        QFETCH(QStringList, arguments);
        QTemporaryDir root;
        const QString prefix = root.filePath(QStringLiteral("prefix"));
        touch(prefix + QStringLiteral("/drive_c/Guild Wars/Gw.exe"));
        Settings settings;
        // A C: path is mapped into the prefix's drive_c. The launch passes that local path as the
        // first argument and uses its folder as the working folder.
        settings.gwPath = QStringLiteral("C:\\Guild Wars\\Gw.exe");
        settings.gwBmp = flags & 1;
        settings.gwDx8 = flags & 2;
        settings.gwPerf = flags & 4;
        settings.gwWindowed = flags & 8;
        // The wine program name is passed through unchanged as the program to start.
        const GameLaunch launch = buildGameLaunch(settings, WinePrefix(prefix), QStringLiteral("wine"));
        QVERIFY2(launch.error.isEmpty(), qPrintable(launch.error));
        QCOMPARE(launch.program, QStringLiteral("wine"));
        QCOMPARE(launch.arguments,
                 QStringList{prefix + QStringLiteral("/drive_c/Guild Wars/Gw.exe")} + arguments);
        QCOMPARE(launch.winePrefix, prefix);
        QCOMPARE(launch.workingFolder, prefix + QStringLiteral("/drive_c/Guild Wars"));
    }

    void aLinuxPathRunsInThePrefixThatHoldsIt() {
        QTemporaryDir root;
        const QString other = root.filePath(QStringLiteral("games/gw"));
        touch(other + QStringLiteral("/system.reg"));
        touch(other + QStringLiteral("/drive_c/GW/Gw.exe"));
        Settings settings;
        // The path already lies inside another prefix, marked by its system.reg, so that prefix is
        // used instead of the default one passed in.
        settings.gwPath = other + QStringLiteral("/drive_c/GW/Gw.exe");
        const GameLaunch launch = buildGameLaunch(
            settings, WinePrefix(root.filePath(QStringLiteral("default"))), QStringLiteral("wine"));
        QVERIFY(launch.error.isEmpty());
        QCOMPARE(launch.winePrefix, other);
    }

    void aMissingGameIsReportedNotStarted() {
        QTemporaryDir root;
        Settings settings;
        const WinePrefix prefix(root.path());
        // An empty game path gives an error. So does a path whose file does not exist, and that
        // error names the path and leaves the program empty.
        QVERIFY(!buildGameLaunch(settings, prefix, QStringLiteral("wine")).error.isEmpty());
        settings.gwPath = QStringLiteral("C:\\Nowhere\\Gw.exe");
        const GameLaunch launch = buildGameLaunch(settings, prefix, QStringLiteral("wine"));
        QVERIFY(launch.error.contains(QStringLiteral("C:\\Nowhere\\Gw.exe")));
        QVERIFY(launch.program.isEmpty());
    }
};

// These tests build launch descriptions only, so no GUI application is needed.
QTEST_GUILESS_MAIN(GameLaunchTest)
#include "game_launch_test.moc"
