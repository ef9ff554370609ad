#include "engine/base/template_file.h"
#include "platform/atomic_file.h"
#include "settings/ini_file.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tessel {
namespace {

using test::readBytes;
using test::writeBytes;

// Lets no file grow beyond a few kilobytes while it lives: write() then fails
// with EFBIG ("File too large") just as it fails with ENOSPC on a full disk,
// without needing a small file system to be mounted. The signal that would end
// the process is ignored for the while, as a full disk sends none.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        signal(SIGXFSZ, oldHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit old_{};
    sighandler_t oldHandler_ = nullptr;
};

mode_t modeOf(const QString& path) {
    struct stat info {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
    return info.st_mode & 07777;
}

QStringList folderEntries(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

// Every writer of the program's files, as one function: path, bytes, and the
// message when it failed (empty on success).
struct Writer {
    const char* name;
    std::function<QString(const QString& path, const QByteArray& bytes)> write;
};

const Writer Writers[] = {
    {"writeFileAtomically",
     [](const QString& path, const QByteArray& bytes) {
         const Result<void> written = writeFileAtomically(path, bytes);
         return written ? QString() : written.error();
     }},
    {"writeTemplateFile",
     [](const QString& path, const QByteArray& bytes) {
         const Result<void> written = writeTemplateFile(path, QString::fromLatin1(bytes));
         return written ? QString() : written.error();
     }},
    {"IniFile::save",
     [](const QString& path, const QByteArray& bytes) {
         IniFile ini;
         if (const Result<void> loaded = ini.load(path); !loaded)
             return loaded.error();
         ini.writeString(u"Section", u"Key", QString::fromLatin1(bytes));
         const Result<void> saved = ini.save();
         return saved ? QString() : saved.error();
     }},
};

// A write of twelve kilobytes that the file system refuses part way: each
// writer fails with the system's reason, and the old file and the folder stay
// as they were.
void expectRefusedWritesChangeNothing(const QString& folder, const QString& reason,
                                      const std::function<void(const std::function<void()>&)>& whileFull) {
    for (const Writer& writer : Writers) {
        SCOPED_TRACE(writer.name);
        const QString path = QDir(folder).filePath(u"saved.txt"_qs);
        const QByteArray old = "[Section]\r\nKey=old contents\r\n";
        writeBytes(path, old);

        QString error;
        // Small enough for a write buffer to hold it all until the end.
        whileFull([&] { error = writer.write(path, QByteArray(12000, 'x')); });
        EXPECT_FALSE(error.isEmpty()) << "a failed write is no success";
        EXPECT_TRUE(error.contains(reason)) << error.toStdString();
        EXPECT_EQ(error.count(QDir::toNativeSeparators(path)), 1) << error.toStdString();
        EXPECT_EQ(readBytes(path), old);
        EXPECT_EQ(folderEntries(folder), QStringList{u"saved.txt"_qs}) << "no temporary file is left";
        QFile::remove(path);
    }
}

TEST(AtomicFileTest, AFullDiskLeavesTheOldFileAndSaysWhy) {
    QTemporaryDir dir;
    expectRefusedWritesChangeNothing(dir.path(), u"File too large"_qs,
                                     [](const std::function<void()>& write) {
                                         const FileSizeLimit limit(4096);
                                         write();
                                     });
    // The same writes go through once there is room.
    for (const Writer& writer : Writers) {
        SCOPED_TRACE(writer.name);
        EXPECT_EQ(writer.write(dir.filePath(u"saved.txt"_qs), QByteArray(12000, 'x')), QString());
        EXPECT_EQ(folderEntries(dir.path()), QStringList{u"saved.txt"_qs});
    }
}

// The same on a real full file system, where mounting one is allowed.
TEST(AtomicFileTest, ASmallFileSystemLeavesTheOldFileAndSaysWhy) {
    QTemporaryDir dir;
    const QByteArray folder = QFile::encodeName(dir.path());
    if (::mount("tmpfs", folder.constData(), "tmpfs", 0, "size=12k") != 0) {
        if (errno == EPERM || errno == EACCES)
            GTEST_SKIP() << "mounting is not permitted here";
        FAIL() << "mount: " << std::strerror(errno);
    }
    const std::unique_ptr<const char, void (*)(const char*)> unmount(
        folder.constData(), [](const char* path) { ::umount(path); });
    expectRefusedWritesChangeNothing(dir.path(), u"No space left on device"_qs,
                                     [](const std::function<void()>& write) { write(); });
}

TEST(AtomicFileTest, FailuresNameThePathOnceWithTheSystemsReason) {
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(u"folder"_qs);
    const struct {
        QString path;
        const char* reason;
    } cases[] = {
        {dir.filePath(u"missing/x.txt"_qs), "No such file or directory"},
        {dir.filePath(u"folder"_qs), "Is a directory"},
    };
    for (const auto& c : cases) {
        const Result<void> written = writeFileAtomically(c.path, "bytes");
        ASSERT_FALSE(written);
        EXPECT_EQ(written.error(), QStringLiteral("Cannot write %1: %2")
                                       .arg(QDir::toNativeSeparators(c.path), QString::fromLatin1(c.reason)));
    }
    EXPECT_EQ(folderEntries(dir.path()), QStringList());
}

TEST(AtomicFileTest, AReplacedFileKeepsItsModeAndANewOneGetsTheAskedMode) {
    QTemporaryDir dir;
    const mode_t mask = ::umask(022);
    ::umask(mask);
    const struct {
        const char* name;
        std::optional<mode_t> oldMode; // none: the file is new
        AtomicWriteOptions options;
        mode_t expected;
    } cases[] = {
        {"read-only", 0444, {}, 0444},
        {"owner only", 0600, {}, 0600},
        {"group readable, options for new files only", 0640, AtomicWriteOptions::ownerOnly(), 0640},
        {"new, ordinary", std::nullopt, {}, 0666 & ~mask},
        {"new, owner only", std::nullopt, AtomicWriteOptions::ownerOnly(), 0600},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        if (c.oldMode) {
            writeBytes(path, "old");
            ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), *c.oldMode), 0);
        }
        const Result<void> written = writeFileAtomically(path, "new", c.options);
        if (c.oldMode == 0444 && ::geteuid() != 0) {
            // Without the right to write it, a read-only file stays as it is.
            EXPECT_FALSE(written);
            EXPECT_EQ(readBytes(path), QByteArray("old"));
        } else {
            ASSERT_TRUE(written) << written.error().toStdString();
            EXPECT_EQ(readBytes(path), QByteArray("new"));
        }
        EXPECT_EQ(modeOf(path), c.expected);
    }
}

TEST(AtomicFileTest, ALinkIsWrittenThroughAndTemporaryFilesAreUniqueBesideTheTarget) {
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(u"real"_qs);
    const QString target = dir.filePath(u"real/team.tesl"_qs);
    const QString link = dir.filePath(u"team.tesl"_qs);
    writeBytes(target, "old");
    ASSERT_TRUE(QFile::link(target, link));

    AtomicFileBatch first;
    AtomicFileBatch second;
    ASSERT_TRUE(first.add(link, "first"));
    ASSERT_TRUE(second.add(link, "second"));
    const QStringList prepared = folderEntries(dir.filePath(u"real"_qs));
    EXPECT_EQ(prepared.size(), 3) << "two temporary files of their own, in the target's folder: "
                                  << prepared.join(u' ').toStdString();
    EXPECT_EQ(first.paths(), QStringList{link});

    ASSERT_TRUE(first.commit());
    ASSERT_TRUE(second.commit());
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(readBytes(target), QByteArray("second"));
    EXPECT_EQ(folderEntries(dir.filePath(u"real"_qs)), QStringList{u"team.tesl"_qs});
}

TEST(AtomicFileTest, ABatchIsWrittenWhollyOrNotAtAll) {
    QTemporaryDir dir;
    const QString a = dir.filePath(u"a.csv"_qs);
    const QString b = dir.filePath(u"b.csv"_qs);
    const QString c = dir.filePath(u"c.csv"_qs);
    writeBytes(a, "old a");

    {
        // Dropped before its commit: nothing changes.
        AtomicFileBatch batch;
        ASSERT_TRUE(batch.add(a, "new a"));
        ASSERT_TRUE(batch.add(b, "new b"));
    }
    EXPECT_EQ(readBytes(a), QByteArray("old a"));
    EXPECT_EQ(folderEntries(dir.path()), QStringList{u"a.csv"_qs});

    {
        // The last rename fails (a folder took the file's place after it was
        // prepared): the files put in place before it are taken back.
        AtomicFileBatch batch;
        ASSERT_TRUE(batch.add(a, "new a"));
        ASSERT_TRUE(batch.add(b, "new b"));
        ASSERT_TRUE(batch.add(c, "new c"));
        ASSERT_TRUE(QDir(dir.path()).mkpath(u"c.csv/inside"_qs));
        const Result<void> committed = batch.commit();
        ASSERT_FALSE(committed);
        EXPECT_TRUE(committed.error().startsWith(u"Cannot write "_qs + QDir::toNativeSeparators(c)))
            << committed.error().toStdString();
    }
    EXPECT_EQ(readBytes(a), QByteArray("old a"));
    EXPECT_FALSE(QFileInfo::exists(b));
    EXPECT_EQ(folderEntries(dir.path()), QStringList{u"a.csv"_qs});

    QDir(c).removeRecursively();
    AtomicFileBatch batch;
    ASSERT_TRUE(batch.add(a, "new a"));
    ASSERT_TRUE(batch.add(b, "new b"));
    ASSERT_TRUE(batch.commit());
    EXPECT_EQ(readBytes(a), QByteArray("new a"));
    EXPECT_EQ(readBytes(b), QByteArray("new b"));
    EXPECT_EQ(folderEntries(dir.path()), (QStringList{u"a.csv"_qs, u"b.csv"_qs}));
}

} // namespace
} // namespace tessel
