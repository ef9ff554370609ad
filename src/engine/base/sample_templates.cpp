/*
 * Seeds the player's Templates folder from the shipped samples without overwriting anything.
 * copyMissingFiles turns both folders into clean absolute paths, refuses a target that equals or
 * lies inside the source, checking both the given paths and the link-resolved ones, then walks the
 * source tree. It creates each folder and copies each file the target lacks, resetting the copy's
 * permissions. copySampleTemplates runs that copy for the AppFolders sample and user folders and
 * wraps any failure in a message that names the target.
 */
#include "engine/base/sample_templates.h"

#include "engine/base/file_helpers.h"
#include "platform/app_folders.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace tessel {

namespace {

QString cleanAbsolute(const QString& path) {
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// The appended slash keeps a sibling with a longer name out: "/a/bc" is not inside "/a/b".
bool isSameOrInside(const QString& path, const QString& folder) {
    return path == folder || path.startsWith(folder + u'/');
}

} // namespace

Result<int> copyMissingFiles(const QString& sourceFolder, const QString& targetFolder) {
    const QString source = cleanAbsolute(sourceFolder);
    const QString target = cleanAbsolute(targetFolder);
    if (!QFileInfo(source).isDir())
        return Failure(QStringLiteral("The folder %1 does not exist.").arg(QDir::toNativeSeparators(source)));
    // Checked on the real paths too, so that a link cannot lead the copy into its source.
    const QString realSource = QFileInfo(source).canonicalFilePath();
    // A target that does not exist yet has no canonical path, since canonicalFilePath gives an
    // empty string then, so its clean absolute path stands in.
    const QString realTarget = QFileInfo(target).exists() ? QFileInfo(target).canonicalFilePath() : target;
    if (isSameOrInside(target, source) || isSameOrInside(realTarget, realSource))
        return Failure(QStringLiteral("The folder %1 lies inside %2.")
                           .arg(QDir::toNativeSeparators(target), QDir::toNativeSeparators(source)));
    const auto cannotCreate = [](const QString& folder) {
        return Failure(
            QStringLiteral("The folder %1 cannot be created.").arg(QDir::toNativeSeparators(folder)));
    };
    if (!QDir().mkpath(target))
        return cannotCreate(target);

    const QDir sourceDir(source);
    int copied = 0;
    // Folders come before what they hold, so a file's folder is there when it is copied.
    QDirIterator it(source, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    // Links inside the source are not listed, so the walk never follows one out of the source
    // tree.
    while (it.hasNext()) {
        const QFileInfo entry(it.next());
        // Example: source "/s" with entry "/s/Skills/x.txt" gives the copy
        // "<target>/Skills/x.txt".
        const QString copy = target + u'/' + sourceDir.relativeFilePath(entry.filePath());
        if (entry.isDir()) {
            if (!QDir().mkpath(copy))
                return cannotCreate(copy);
            continue;
        }
        // A file, folder or link already there is the user's.
        if (QFileInfo(copy).exists() || QFileInfo(copy).isSymLink())
            continue;
        QFile file(entry.filePath());
        // QFile::copy does not overwrite an existing file; the check above already skips those.
        if (!file.copy(copy))
            return Failure(QStringLiteral("%1 cannot be copied to %2: %3")
                               .arg(QDir::toNativeSeparators(entry.filePath()),
                                    QDir::toNativeSeparators(copy), file.errorString()));
        // Done after each copy so that a read-only sample becomes editable by its owner.
        resetFilePermissions(copy);
        ++copied;
    }
    // A failure returns early, so the count is only reported when every entry was handled.
    return copied;
}

Result<QString> copySampleTemplates(const AppFolders& folders) {
    const QString target = folders.userTemplatesFolder();
    // The inner failure text is appended after a blank line.
    if (const Result<int> copied = copyMissingFiles(folders.sampleTemplatesFolder(), target); !copied)
        return Failure(QStringLiteral("The sample templates could not be copied to %1.\r\n\r\n%2")
                           .arg(QDir::toNativeSeparators(target), copied.error()));
    return QDir::cleanPath(target);
}

} // namespace tessel
