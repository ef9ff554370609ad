// The program's start: from the process start to the first shown main window,
// and the resident memory then. Each iteration starts the real program in a
// portable copy with the built data, lets it come up on the offscreen platform
// (or the display the benchmark runs under) and close again.

#include "bench_support.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Holds the built program, its data libraries and the skilldata folder.
const QString BinFolder = QStringLiteral(TESSEL_DATA_DIR);

// A program folder with the program, its data libraries, skill databases and
// a Templates folder it knows from its settings.
class PortableCopy {
public:
    // Each step records into failure_ instead of stopping, so later steps still run after an
    // earlier one fails.
    PortableCopy() {
        failure_.check(folder_.isValid(), QStringLiteral("no temporary folder"), folder_.errorString());
        QDir bin(BinFolder);
        const QStringList libraries = bin.entryList({QStringLiteral("*.dll")}, QDir::Files);
        // An empty list counts as a failure too, not only a copy that fails.
        failure_.check(!libraries.isEmpty(), QStringLiteral("no data libraries in ") + BinFolder);
        for (const QString& file : libraries)
            copy(bin.filePath(file), folder_.filePath(file));
        failure_.check(QDir().mkpath(folder_.filePath(QStringLiteral("skilldata"))),
                       QStringLiteral("cannot make the skilldata folder"));
        QDir skilldata(bin.filePath(QStringLiteral("skilldata")));
        const QStringList databases = skilldata.entryList(QDir::Files);
        failure_.check(!databases.isEmpty(), QStringLiteral("no skill databases in ") + skilldata.path());
        for (const QString& file : databases)
            copy(skilldata.filePath(file), folder_.filePath(QStringLiteral("skilldata/") + file));
        // The program copy is named tessel and sits in the root of the temporary folder.
        copy(bin.filePath(QStringLiteral("tessel")), program());
        // Read, write and execute for the owner only; without execute the process below cannot
        // start.
        failure_.check(
            QFile::setPermissions(program(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner),
            QStringLiteral("cannot make the program copy executable"));
        failure_.check(QDir().mkpath(folder_.filePath(QStringLiteral("Templates/Skills"))) &&
                           QDir().mkpath(folder_.filePath(QStringLiteral("settings"))),
                       QStringLiteral("cannot make the Templates and settings folders"));
        QFile settings(folder_.filePath(QStringLiteral("settings/settings.ini")));
        // TemplatePath points into the temporary folder, so the program finds the Templates folder
        // made above. GWPath is a fixed value.
        const QByteArray text =
            QStringLiteral("[Application]\r\nTemplatePath=%1\r\nGWPath=C:\\Games\\Gw.exe\r\n")
                .arg(folder_.filePath(QStringLiteral("Templates")))
                .toUtf8();
        failure_.check(settings.open(QIODevice::WriteOnly) && settings.write(text) == text.size(),
                       QStringLiteral("cannot write settings.ini"), settings.errorString());
    }
    QString program() const { return folder_.filePath(QStringLiteral("tessel")); }
    QString folder() const { return folder_.path(); }
    // Empty when the copy is complete.
    const QString& failure() const { return failure_.text(); }

private:
    void copy(const QString& from, const QString& to) {
        failure_.check(QFile::copy(from, to), QStringLiteral("cannot copy ") + from);
    }

    // Removed with its contents when the copy is destroyed at the end of the benchmark.
    QTemporaryDir folder_;
    tessel::bench::SetUpFailure failure_;
};

void BM_ProgramStartToMainWindow(benchmark::State& state) {
    PortableCopy copy;
    if (!tessel::bench::ready(state, copy.failure()))
        return;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // When neither display variable is set, the program runs on Qt's offscreen platform.
    if (!environment.contains(QStringLiteral("DISPLAY")) &&
        !environment.contains(QStringLiteral("WAYLAND_DISPLAY")))
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // The loop below expects the program to exit by itself with code 0 within 60 seconds.
    environment.insert(QStringLiteral("TESSEL_EXIT_AFTER_START"), QStringLiteral("1"));
    // The Wine prefix and the runtime directory both point inside the temporary folder.
    environment.insert(QStringLiteral("WINEPREFIX"), copy.folder() + QStringLiteral("/prefix"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), copy.folder());
    // The program's standard output must contain this line. Group 1 is the time until the window
    // was shown and group 2 is the resident memory.
    const QRegularExpression report(
        QStringLiteral("Main window shown after (\\d+) ms, resident memory (\\d+) kB"));
    double shownMs = 0;
    double residentKb = 0;
    double wallMs = 0;
    for (auto _ : state) {
        QProcess process;
        process.setProcessEnvironment(environment);
        QElapsedTimer wall;
        // Wall time spans from process start to exit, so it includes the program's own shutdown.
        wall.start();
        process.start(copy.program(), {});
        // A timeout, a failure to start or a non-zero exit code skips the benchmark and returns,
        // so no counters are set.
        if (!process.waitForFinished(60000) || process.exitCode() != 0) {
            state.SkipWithError("the program did not start and close");
            return;
        }
        wallMs += double(wall.elapsed());
        // The output is read only after the process has ended, and is decoded with the local 8-bit
        // encoding.
        const auto match = report.match(QString::fromLocal8Bit(process.readAllStandardOutput()));
        if (!match.hasMatch()) {
            state.SkipWithError("the program gave no start-up report");
            return;
        }
        shownMs += match.captured(1).toDouble();
        residentKb += match.captured(2).toDouble();
    }
    // The counters are per-run averages. For example, five runs summing to 250000 kB give 50000
    // kB, about 48.8 MB.
    const double runs = double(state.iterations());
    state.counters["shown_ms"] = shownMs / runs;
    state.counters["process_ms"] = wallMs / runs;
    state.counters["resident_MB"] = residentKb / runs / 1024.0;
}
// Fixed at five runs, since every run starts a whole process.
BENCHMARK(BM_ProgramStartToMainWindow)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
