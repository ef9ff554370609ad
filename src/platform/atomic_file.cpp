#include "platform/atomic_file.h"

#include "platform/native_path.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tessel {

namespace {

// Symbolic links followed at most this deep; a longer chain is a loop.
constexpr int MaxLinkDepth = 32;

// Names keep every byte, UTF-8 or not (native_path.h).
QByteArray nativePath(const QString& path) {
    return nativeFromPath(path);
}

Failure writeFailure(const QString& path, int code) {
    return Failure(
        QStringLiteral("Cannot write %1: %2").arg(QDir::toNativeSeparators(path), qt_error_string(code)));
}

mode_t toMode(QFileDevice::Permissions permissions) {
    mode_t mode = 0;
    const std::pair<QFileDevice::Permission, mode_t> bits[] = {
        {QFileDevice::ReadOwner, S_IRUSR},  {QFileDevice::WriteOwner, S_IWUSR},
        {QFileDevice::ExeOwner, S_IXUSR},   {QFileDevice::ReadGroup, S_IRGRP},
        {QFileDevice::WriteGroup, S_IWGRP}, {QFileDevice::ExeGroup, S_IXGRP},
        {QFileDevice::ReadOther, S_IROTH},  {QFileDevice::WriteOther, S_IWOTH},
        {QFileDevice::ExeOther, S_IXOTH},
    };
    for (const auto& [permission, bit] : bits) {
        if (permissions.testFlag(permission))
            mode |= bit;
    }
    return mode;
}

// The file a write to path changes: the end of its chain of links. Read with
// the system's own calls, so a link to a name that is not UTF-8 is followed to
// that very name.
QString resolvedTarget(const QString& path) {
    QString target = QFileInfo(path).absoluteFilePath();
    for (int depth = 0; depth < MaxLinkDepth; ++depth) {
        const QByteArray native = nativePath(target);
        struct stat info {};
        if (::lstat(native.constData(), &info) != 0 || !S_ISLNK(info.st_mode))
            return target;
        QByteArray link(PATH_MAX, Qt::Uninitialized);
        const ssize_t length = ::readlink(native.constData(), link.data(), static_cast<size_t>(link.size()));
        if (length <= 0 || length >= link.size())
            return target;
        link.truncate(length);
        const QString next = pathFromNative(link);
        target = QDir::isAbsolutePath(next) ? next : QFileInfo(target).absolutePath() + u'/' + next;
        target = QDir::cleanPath(target);
    }
    return target;
}

bool nativeExists(const QString& path) {
    struct stat info {};
    return ::stat(nativePath(path).constData(), &info) == 0;
}

// A hidden name in the folder, random enough that only a file made by the same
// name a moment before can hold it; callers create it exclusively and retry.
QString uniqueName(const QString& folder, const QString& extension) {
    return QDir(folder).filePath(
        QStringLiteral(".tessel-%1.%2")
            .arg(QString::number(QRandomGenerator::global()->generate64(), 16), extension));
}

// A new file of its own in the folder, made with O_EXCL so two writers never
// share one.
int createTemporary(const QString& folder, mode_t mode, QString* name) {
    for (;;) {
        *name = uniqueName(folder, QStringLiteral("tmp"));
        const int fd = ::open(nativePath(*name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
}

bool writeAll(int fd, const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += n;
    }
    return true;
}

void removeFile(const QString& path) {
    if (!path.isEmpty())
        ::unlink(nativePath(path).constData());
}

// Makes the renames in a folder last through a power cut. Nothing is undone
// when this fails: the files are in place by then.
void syncFolder(const QString& folder) {
    const int fd = ::open(nativePath(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Keeps the old contents of target under a new name in its folder: a second
// link to the same file, or a copy where the file system has no links (Qt's
// copy: a name that is not UTF-8 then fails, and the commit with it).
bool keepBackup(const QString& target, const QString& folder, QString* backup) {
    for (;;) {
        *backup = uniqueName(folder, QStringLiteral("old"));
        if (::link(nativePath(target).constData(), nativePath(*backup).constData()) == 0)
            return true;
        if (errno != EEXIST)
            return QFile::copy(target, *backup);
    }
}

} // namespace

AtomicFileBatch::~AtomicFileBatch() {
    discard();
}

void AtomicFileBatch::discard() {
    for (Entry& entry : entries_) {
        removeFile(entry.temporary);
        removeFile(entry.backup);
        entry.temporary.clear();
        entry.backup.clear();
    }
}

QStringList AtomicFileBatch::paths() const {
    QStringList paths;
    for (const Entry& entry : entries_)
        paths << entry.path;
    return paths;
}

Result<void> AtomicFileBatch::add(const QString& path, const QByteArray& bytes,
                                  const AtomicWriteOptions& options) {
    const auto fail = [this, &path](int code) -> Result<void> {
        discard();
        entries_.clear();
        return writeFailure(path, code);
    };
    if (path.isEmpty())
        return fail(ENOENT);
    Entry entry;
    entry.path = path;
    entry.target = resolvedTarget(path);
    const QString folder = QFileInfo(entry.target).absolutePath();
    const QByteArray native = nativePath(entry.target);

    struct stat existing {};
    const bool exists = ::stat(native.constData(), &existing) == 0;
    if (!exists && errno != ENOENT)
        return fail(errno);
    if (exists && S_ISDIR(existing.st_mode))
        return fail(EISDIR);
    // Asked for the identity the file system checks against (AT_EACCESS), as
    // the write itself would be.
    if (exists && ::faccessat(AT_FDCWD, native.constData(), W_OK, AT_EACCESS) != 0)
        return fail(errno);

    // A new file gets the asked mode, or 0666 less the umask as the system
    // applies it; a replaced one its old mode.
    const bool exactMode = exists || options.newFilePermissions.has_value();
    const mode_t mode = exists                       ? (existing.st_mode & 07777)
                        : options.newFilePermissions ? toMode(*options.newFilePermissions)
                                                     : mode_t(0666);
    const int fd = createTemporary(folder, exactMode ? S_IRUSR | S_IWUSR : mode, &entry.temporary);
    if (fd < 0)
        return fail(errno);
    entries_.push_back(entry);

    // Contents, owner and mode first, then all of it to the disk.
    int code = 0;
    if (!writeAll(fd, bytes))
        code = errno;
    if (code == 0 && exists && ::fchown(fd, existing.st_uid, existing.st_gid) != 0 && errno != EPERM)
        code = errno;
    if (code == 0 && exactMode && ::fchmod(fd, mode) != 0)
        code = errno;
    if (code == 0 && ::fsync(fd) != 0)
        code = errno;
    if (::close(fd) != 0 && code == 0)
        code = errno;
    if (code != 0)
        return fail(code);
    return {};
}

Result<void> AtomicFileBatch::commit() {
    // One file needs no backup: its rename replaces it in one step.
    if (entries_.size() > 1) {
        for (Entry& entry : entries_) {
            if (!entry.temporary.isEmpty() && nativeExists(entry.target) &&
                !keepBackup(entry.target, QFileInfo(entry.target).absolutePath(), &entry.backup)) {
                const int code = errno ? errno : EIO;
                const QString path = entry.path;
                entry.backup.clear();
                discard();
                return writeFailure(path, code);
            }
        }
    }
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry& entry = entries_[i];
        if (entry.temporary.isEmpty())
            continue; // put in place by an earlier commit
        if (::rename(nativePath(entry.temporary).constData(), nativePath(entry.target).constData()) == 0) {
            entry.temporary.clear();
            entry.committing = true;
            continue;
        }
        const int code = errno;
        const QString path = entry.path;
        for (std::size_t j = i; j-- > 0;) {
            Entry& done = entries_[j];
            if (!done.committing)
                continue;
            if (done.backup.isEmpty()) {
                removeFile(done.target);
            } else if (::rename(nativePath(done.backup).constData(), nativePath(done.target).constData()) ==
                       0) {
                done.backup.clear();
            }
        }
        discard();
        return writeFailure(path, code);
    }
    QStringList folders;
    for (const Entry& entry : entries_) {
        const QString folder = QFileInfo(entry.target).absolutePath();
        if (!folders.contains(folder))
            folders << folder;
    }
    discard();
    for (Entry& entry : entries_)
        entry.committing = false;
    for (const QString& folder : folders)
        syncFolder(folder);
    return {};
}

Result<void> writeFileAtomically(const QString& path, const QByteArray& bytes,
                                 const AtomicWriteOptions& options) {
    AtomicFileBatch batch;
    if (Result<void> added = batch.add(path, bytes, options); !added)
        return added;
    return batch.commit();
}

} // namespace tessel
