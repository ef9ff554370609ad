#include "engine/base/template_file_operations.h"

#include "engine/base/file_helpers.h"
#include "engine/engines.h"
#include "platform/atomic_file.h"
#include "platform/native_path.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace tessel {

namespace {

// Every call below reaches the file under its very bytes (native_path.h), so a
// name that is not UTF-8 is moved, copied and deleted like any other.
QByteArray native(const QString& path) {
    return nativeFromPath(path);
}

std::optional<struct stat> linkStatus(const QString& path) {
    struct stat info {};
    if (::lstat(native(path).constData(), &info) != 0)
        return std::nullopt;
    return info;
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

QString inFolder(const QString& folder, const QString& name) {
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

// Renames without ever replacing what is at `to`; 0 or the system's error
// (EEXIST when `to` exists). A file system that cannot rename that way (no
// RENAME_NOREPLACE) gets a check just before a plain rename.
int renameWithoutReplacing(const QString& from, const QString& to) {
    const QByteArray source = native(from);
    const QByteArray target = native(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    if (linkStatus(to))
        return EEXIST;
    return ::rename(source.constData(), target.constData()) == 0 ? 0 : errno;
}

// A rename that only changes the case of the name. Where the file system takes
// both names for one file, a direct rename may change nothing at all, so the
// file goes through a hidden name of its own first. When the second step finds
// the name taken (two hard links whose names differ in case), the file gets its
// old name back.
int renameCase(const QString& from, const QString& to) {
    const QString hidden =
        inFolder(QFileInfo(from).path(),
                 QStringLiteral(".tessel-%1.rename").arg(QRandomGenerator::global()->generate64(), 0, 16));
    if (const int error = renameWithoutReplacing(from, hidden))
        return error;
    const int error = renameWithoutReplacing(hidden, to);
    if (error != 0)
        renameWithoutReplacing(hidden, from);
    return error;
}

// The bytes and status of a regular file of at most MaxTransferFileSize bytes.
// The cap holds while reading too, for a file that grows meanwhile.
std::optional<QByteArray> readWholeFile(const QString& path, struct stat& info) {
    const int fd = ::open(native(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    QByteArray bytes;
    bool complete = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= MaxTransferFileSize;
    if (complete)
        bytes.reserve(static_cast<qsizetype>(info.st_size));
    char buffer[64 * 1024];
    while (complete) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0)
            break;
        if (n < 0 && errno == EINTR)
            continue;
        complete = n > 0 && bytes.size() + n <= MaxTransferFileSize;
        if (complete)
            bytes.append(buffer, n);
    }
    ::close(fd);
    if (!complete)
        return std::nullopt;
    return bytes;
}

// The size of the file a path leads to (links followed).
std::optional<qint64> fileSize(const QString& path) {
    struct stat info {};
    if (::stat(native(path).constData(), &info) != 0)
        return std::nullopt;
    return static_cast<qint64>(info.st_size);
}

// Writes a copy of the file atomically; the copy gets the source's modification
// time. The target is untouched when reading or writing fails.
bool copyFile(const QString& source, const QString& target) {
    struct stat info {};
    const std::optional<QByteArray> bytes = readWholeFile(source, info);
    if (!bytes || !writeFileAtomically(target, *bytes))
        return false;
    // The copy is in place: a time that cannot be set does not undo it.
    const struct timespec times[2] = {{0, UTIME_OMIT}, info.st_mtim};
    ::utimensat(AT_FDCWD, native(target).constData(), times, 0);
    return true;
}

// rename(2) puts the file in the target's place in one step, replacing an
// existing target only when asked. Between file systems the file is copied
// atomically and the source removed only once the copy is in place.
bool moveFile(const QString& source, const QString& target, bool replace) {
    const int error =
        replace ? (::rename(native(source).constData(), native(target).constData()) == 0 ? 0 : errno)
                : renameWithoutReplacing(source, target);
    if (error == 0)
        return true;
    if (error != EXDEV || (!replace && linkStatus(target)))
        return false;
    return copyFile(source, target) && ::unlink(native(source).constData()) == 0;
}

// Whether the file at target is the source itself: the same path, or the same
// file reached another way.
bool alreadyThere(const QString& source, const struct stat& sourceStatus, const QString& target) {
    if (QDir::cleanPath(QFileInfo(source).absoluteFilePath()) ==
        QDir::cleanPath(QFileInfo(target).absoluteFilePath()))
        return true;
    const std::optional<struct stat> existing = linkStatus(target);
    return existing && sameFile(*existing, sourceStatus);
}

// Whether this process may remove entries of the file's folder.
bool folderWritable(const QString& file) {
    return ::faccessat(AT_FDCWD, native(QFileInfo(file).path()).constData(), W_OK | X_OK, AT_EACCESS) == 0;
}

// Whether the desktop's trash in the user's data folder can take files, with
// its two folders made where they are missing. QFile::moveToTrash (Qt 6.4)
// falls back to the current folder when it cannot set that trash up, and moves
// the files into a "files" folder there: it is called only once this holds.

} // namespace

Result<void> checkTemplateName(const QString& name) {
    if (name.trimmed().isEmpty())
        return Failure(EmptyNameText);
    if (safeFileName(name) != name)
        return Failure(ForbiddenNameCharactersText);
    return {};
}

Result<QString> renameTemplateFile(const QString& path, const QString& newBaseName) {
    if (const Result<void> check = checkTemplateName(newBaseName); !check)
        return Failure(check.error());
    const QFileInfo info(path);
    const QString oldName = info.fileName();
    const QString suffix = info.suffix();
    const QString newName = suffix.isEmpty() ? newBaseName : newBaseName + u'.' + suffix;
    const QString newPath = inFolder(info.path(), newName);

    const std::optional<struct stat> source = linkStatus(path);
    if (!source)
        return Failure(RenameFailedText);
    if (newName == oldName)
        return newPath;
    int error = 0;
    if (const std::optional<struct stat> existing = linkStatus(newPath)) {
        // Only the file itself, seen under a name that differs in case, may hold the new name.
        if (!sameFile(*existing, *source) || newName.compare(oldName, Qt::CaseInsensitive) != 0)
            return Failure(NameTakenText);
        error = renameCase(path, newPath);
    } else {
        error = renameWithoutReplacing(path, newPath);
    }
    if (error == EEXIST)
        return Failure(NameTakenText);
    if (error != 0)
        return Failure(RenameFailedText);
    return newPath;
}

Result<void> createTemplateFolder(const QString& parent, const QString& name) {
    if (const Result<void> check = checkTemplateName(name); !check)
        return check;
    if (::mkdir(native(inFolder(parent, name)).constData(), 0777) != 0)
        return Failure(CreateFolderFailedText);
    return {};
}

TransferReport transferFiles(const QStringList& files, const QString& targetFolder,
                             const TransferOptions& options, MessageService& messages) {
    TransferReport report;
    for (const QString& file : files) {
        const QString name = QFileInfo(file).fileName();
        const QString target = inFolder(targetFolder, name);
        const std::optional<struct stat> source = linkStatus(file);
        if (source && alreadyThere(file, *source, target)) {
            report.skipped << file;
            continue;
        }
        bool done = false;
        if (source && !S_ISDIR(source->st_mode)) {
            const bool conflict = linkStatus(target).has_value();
            if (conflict) {
                const std::optional<qint64> size = options.showSourceSize ? fileSize(file) : std::nullopt;
                const MessageResult answer = askOverwrite(messages, size, file, target);
                if (answer == MessageResult::Cancel) {
                    report.cancelled = true;
                    break;
                }
                if (answer != MessageResult::Yes) {
                    report.skipped << file;
                    continue;
                }
            }
            done = options.mode == TransferMode::Move ? moveFile(file, target, conflict)
                                                      : copyFile(file, target);
        }
        if (done) {
            report.transferred << file;
        } else {
            report.failed << file;
            messages.showMessageBox(options.failureText.arg(name), productDisplayName(), MessageButtons::Ok);
        }
    }
    return report;
}

DeleteReport deleteTemplateFiles(const QStringList& files, bool toTrash, MessageService& messages) {
    DeleteReport report;
    std::optional<bool> deleteWithoutTrash; // the answer to NoTrashText, asked once
    const auto mayDeleteWithoutTrash = [&] {
        if (!deleteWithoutTrash)
            deleteWithoutTrash = messages.showMessageBox(NoTrashText, productDisplayName(),
                                                         MessageButtons::YesNo) == MessageResult::Yes;
        return *deleteWithoutTrash;
    };
    const bool useTrash = toTrash && hasRecycleBin();
    if (toTrash && !useTrash && !files.isEmpty() && !mayDeleteWithoutTrash())
        return report;
    for (const QString& file : files) {
        if (useTrash) {
            // Qt's trash reaches names by Qt's own conversion, which a name that is not UTF-8 does not
            // survive.
            if (!hasEscapedBytes(file) && deleteToRecycleBin(file)) {
                report.deleted << file;
                continue;
            }
            // A file that is gone, or whose folder would refuse its removal anyway,
            // says nothing about the trash; otherwise the trash could not take it
            // (a trash that cannot reach the file's file system).
            if (hasEscapedBytes(file) || !linkStatus(file) || !folderWritable(file)) {
                report.failed << file;
                continue;
            }
            if (!mayDeleteWithoutTrash())
                continue;
        }
        if (::unlink(native(file).constData()) == 0)
            report.deleted << file;
        else
            report.failed << file;
    }
    if (report.failed.size() == 1) {
        messages.showMessageBox(QStringLiteral("Could not delete \u201C%1\u201D!").arg(report.failed.front()),
                                productDisplayName(), MessageButtons::Ok);
    } else if (report.failed.size() > 1) {
        messages.showMessageBox(
            QStringLiteral("The following %1 objects could not be deleted:\r\n").arg(report.failed.size()) +
                report.failed.join(QStringLiteral("\r\n")),
            productDisplayName(), MessageButtons::Ok);
    }
    return report;
}

QString deleteQuestion(const QStringList& files, bool toTrash) {
    const QString object =
        files.size() == 1 ? QStringLiteral("\u201C%1\u201D").arg(QFileInfo(files.front()).completeBaseName())
                          : QStringLiteral("%1 files").arg(files.size());
    return toTrash ? QStringLiteral("Do you want to move %1 to your recycle bin?").arg(object)
                   : QStringLiteral("Do you really want to delete %1 from your disk?").arg(object);
}

} // namespace tessel
