// The program run as a process: start-up, its failures, and a second start
// handing its argument to the running copy.
#include "program_machine.h"

#include <QFileInfo>
#include <QProcess>
#include <QTest>

namespace {

// The program copied into the machine's program folder, so that it finds the
// machine's data and settings beside itself.
struct Installed : ProgramMachine {
    // The built binary must sit in the program folder, because the program looks for its data and
    // settings beside itself.
    Installed() {
        const QString built = QStringLiteral(TESSEL_BIN_DIR "/tessel");
        QVERIFY(QFile::copy(built, executable()));
        // Owner read, write and execute are set so the copy can be started.
        QFile::setPermissions(executable(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QString executable() const { return program() + QStringLiteral("/tessel"); }

    void start(QProcess& process, const QStringList& arguments, bool exitAfterStart) const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Offscreen lets the program run without a display, and HOME and XDG_RUNTIME_DIR point
        // into the temporary tree so whatever the program puts under them stays out of the real
        // user's files.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("WINEPREFIX"), prefix());
        environment.insert(QStringLiteral("HOME"), root());
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), root());
        // Removing the variable matters as much as setting it: an inherited value would make a
        // copy meant to keep running exit on its own.
        if (exitAfterStart)
            environment.insert(QStringLiteral("TESSEL_EXIT_AFTER_START"), QStringLiteral("1"));
        else
            environment.remove(QStringLiteral("TESSEL_EXIT_AFTER_START"));
        process.setProcessEnvironment(environment);
        process.start(executable(), arguments);
        // On failure this returns from start() only, so callers still go on with a process that
        // never started.
        QVERIFY(process.waitForStarted());
    }

    // Runs the program to its end; its exit code and what it wrote.
    struct Run {
        int exitCode = -1;
        QString out;
        QString err;
    };
    // On a 30-second timeout the process is killed and exitCode stays -1, so any test expecting 0
    // or 1 fails.
    Run run(const QStringList& arguments = {}) const {
        QProcess process;
        start(process, arguments, true);
        Run result;
        if (!process.waitForFinished(30000)) {
            process.kill();
            return result;
        }
        result.exitCode = process.exitCode();
        result.out = QString::fromLocal8Bit(process.readAllStandardOutput());
        result.err = QString::fromLocal8Bit(process.readAllStandardError());
        return result;
    }
};

} // namespace

class ProgramTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void startsIntoTheMainWindowAndKeepsItsSettings() {
        Installed machine;
        const Installed::Run run = machine.run();
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.out.contains(QStringLiteral("Main window shown after")), qPrintable(run.out + run.err));
        // A missing view.ini yields empty text, so the checks below fail and print what was read.
        const QString view = QString::fromLatin1([&] {
            QFile file(machine.settingsFile(QStringLiteral("view.ini")));
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }());
        QVERIFY2(view.contains(QStringLiteral("CSVFile=en_classic_pve")), qPrintable(view));
        QVERIFY(view.contains(QStringLiteral("LastCreated=FileNewSkill")));
        QVERIFY(view.contains(QStringLiteral("CWidth2=")));
    }

    void failedStartsEndWithTheirMessageAndWriteNothing_data() {
        QTest::addColumn<QString>("remove");
        QTest::addColumn<QString>("message");
        QTest::newRow("a data library missing")
            << QStringLiteral("design.dll") << QStringLiteral("Some required files are missing!");
        QTest::newRow("no skill database") << QStringLiteral("skilldata/*.csv")
                                           << QStringLiteral("Major Problem (Error 19, Core 0): There are no "
                                                             "databases to be used for skills templates.");
    }
    void failedStartsEndWithTheirMessageAndWriteNothing() {
        QFETCH(QString, remove);
        QFETCH(QString, message);
        Installed machine;
        // "*.csv" stands for every database in skilldata; any other value names a single file
        // relative to the program folder.
        if (remove.endsWith(QStringLiteral("*.csv"))) {
            QDir skilldata(machine.program() + QStringLiteral("/skilldata"));
            for (const QString& file : skilldata.entryList({QStringLiteral("*.csv")}, QDir::Files))
                QVERIFY(skilldata.remove(file));
        } else {
            QVERIFY(QFile::remove(machine.program() + u'/' + remove));
        }
        const Installed::Run run = machine.run();
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        QVERIFY(!run.out.contains(QStringLiteral("Main window shown")));
        // A failed start must not create view.ini, which a normal run writes.
        QVERIFY(!QFileInfo::exists(machine.settingsFile(QStringLiteral("view.ini"))));
    }

    void installStartsAsUsualAndOpensNothingToOthers() {
        Installed machine;
        const Installed::Run run = machine.run({QStringLiteral("-install")});
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.out.contains(QStringLiteral("Main window shown after")));
        // After -install neither file may be writable by group or others.
        for (const QString& file : {machine.program() + QStringLiteral("/csv.dll"),
                                    machine.settingsFile(QStringLiteral("settings.ini"))})
            QVERIFY2(!(QFile::permissions(file) & (QFile::WriteGroup | QFile::WriteOther)), qPrintable(file));
    }

    void applyUpdateRunsNothingElse() {
        Installed machine;
        // settings.ini is removed first, so an empty settings folder afterwards shows that no
        // normal start wrote settings.
        QFile::remove(machine.settingsFile(QStringLiteral("settings.ini")));
        const Installed::Run run = machine.run({QStringLiteral("-applyupdate"), machine.program()});
        QCOMPARE(run.exitCode, 1);
        QVERIFY(QDir(machine.program() + QStringLiteral("/settings")).isEmpty());
    }

    void aSecondStartHandsItsArgumentToTheFirst() {
        Installed machine;
        QProcess first;
        machine.start(first, {}, false);
        QByteArray report;
        // readAllStandardOutput drains what it returns, so output is collected in report. The wait
        // also ends early if the copy exits, and the next check tells the two cases apart.
        QTRY_VERIFY2_WITH_TIMEOUT((report += first.readAllStandardOutput()).contains("Skill database:") ||
                                      first.state() != QProcess::Running,
                                  qPrintable(QString::fromLocal8Bit(report + first.readAllStandardError())),
                                  20000);
        QCOMPARE(first.state(), QProcess::Running);
        QTest::qWait(200); // the deferred step and the listening socket are up

        // Each second copy is set to exit after start; it must end with code 0 and never show its
        // own window.
        const auto second = [&](const QStringList& arguments) {
            QProcess process;
            machine.start(process, arguments, true);
            QVERIFY(process.waitForFinished(15000));
            QCOMPARE(process.exitCode(), 0);
            // Handed over: the second copy showed nothing itself.
            QVERIFY(!process.readAllStandardOutput().contains("Main window shown"));
        };
        QByteArray messages;
        // Switches cannot be handed over: the running copy reports them on its own error output.
        second({QStringLiteral("-dev")});
        // The running copy answers from its own loop, which a busy machine may
        // hold up: as long a wait as its start.
        QTRY_VERIFY_WITH_TIMEOUT(
            (messages += first.readAllStandardError())
                .contains("You cannot use command-line switches while the application is running."),
            20000);
        // 600 characters stay below the 1337 cut, so the first copy must name the whole code; this
        // shows that a long argument arrives in full.
        const QString longCode = QStringLiteral("tesl://code/") + QString(600, u'~') + QStringLiteral("-");
        second({longCode});
        QTRY_VERIFY_WITH_TIMEOUT(
            (messages += first.readAllStandardError())
                .contains(QString(600, u'~').toUtf8() + "\xe2\x80\x9d is not a valid template code."),
            20000);
        // Terminate, then wait, so the copy is gone before the machine's temporary folder is
        // removed.
        first.terminate();
        QVERIFY(first.waitForFinished(10000));
    }
};

QTEST_GUILESS_MAIN(ProgramTest)
#include "program_test.moc"
