// Runs a fuzz target over files and folders of inputs once each, the way
// libFuzzer does with -runs=0, for builds without libFuzzer.
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <cstdint>
#include <cstdio>

// Defined by the fuzz target linked with this driver and called once per input with that file's
// whole contents.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

// Returns 1 only when the file cannot be opened, so main can count it. The target's return value
// is ignored, so a target reports a failure by aborting.
int runFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        return 1;
    }
    const QByteArray bytes = file.readAll();
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                           static_cast<std::size_t>(bytes.size()));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    int failures = 0;
    int inputs = 0;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        // Arguments starting with '-' are skipped, so libFuzzer-style options such as -runs=0 can
        // be passed without effect.
        if (arg.startsWith(u'-'))
            continue;
        if (QFileInfo(arg).isDir()) {
            // Only files are taken, through all subfolders; an empty folder adds no inputs.
            QDirIterator it(arg, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                failures += runFile(it.next());
                ++inputs;
            }
        } else {
            failures += runFile(arg);
            ++inputs;
        }
    }
    std::printf("ran %d inputs\n", inputs);
    // Exits with 1 if any file was unreadable or if nothing ran at all, for example when only
    // options or empty folders were given.
    return failures == 0 && inputs > 0 ? 0 : 1;
}
