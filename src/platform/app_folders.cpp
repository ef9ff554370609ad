/*
 * Decides the folders the program reads its data from and writes settings, skill data, the icon
 * cache, reports and templates to. forProgram looks at the program's folder: a copy with csv.dll
 * beside it that can write there is portable and keeps everything below it. A bin folder whose
 * sibling share/tessel holds csv.dll marks an installed copy, which reads data from there and
 * writes to the user's standard folders. The remaining accessors add fixed names to the chosen
 * layout.
 */
#include "platform/app_folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace tessel {

namespace {

// Absolute and with ".." resolved: "/opt/x/bin/../share/tessel" becomes "/opt/x/share/tessel".
QString clean(const QString& path) {
    return QDir::cleanPath(QDir(path).absolutePath());
}

// csv.dll marks a folder that holds the program's data.
bool holdsDataLibraries(const QString& folder) {
    return QFileInfo::exists(folder + QStringLiteral("/csv.dll"));
}

// Example: GenericConfigLocation and "settings" give a path such as "~/.config/tessel/settings".
QString xdgFolder(QStandardPaths::StandardLocation location, const QString& sub) {
    return clean(QStandardPaths::writableLocation(location) + QStringLiteral("/tessel/") + sub);
}

} // namespace

AppFolders AppFolders::portableIn(const QString& folder) {
    const QString base = clean(folder);
    return AppFolders(Layout{base, base, base + QStringLiteral("/settings"),
                             base + QStringLiteral("/skilldata"), base + QStringLiteral("/iconcache"),
                             base + QStringLiteral("/reports"), base + QStringLiteral("/Templates")});
}

AppFolders AppFolders::forProgram(const QString& programFolder) {
    const QString program = clean(programFolder);
    const QString installedData = clean(program + QStringLiteral("/../share/tessel"));
    // Installed only when the program folder lacks csv.dll and share/tessel has it; otherwise data
    // is read from beside the program.
    const bool installed = !holdsDataLibraries(program) && holdsDataLibraries(installedData);
    const QString data = installed ? installedData : program;

    // A copy with its data beside it is portable where it may write; an
    // installed one (bin/ and share/tessel) keeps each user's files in the
    // user's folders, also when its bin folder happens to be writable (root,
    // a prefix in the home folder).
    if (!installed && QFileInfo(program).isWritable()) {
        AppFolders portable = portableIn(program);
        portable.layout_.data = data;
        return portable;
    }
    return AppFolders(Layout{program, data,
                             xdgFolder(QStandardPaths::GenericConfigLocation, QStringLiteral("settings")),
                             xdgFolder(QStandardPaths::GenericDataLocation, QStringLiteral("skilldata")),
                             xdgFolder(QStandardPaths::GenericCacheLocation, QStringLiteral("iconcache")),
                             xdgFolder(QStandardPaths::GenericDataLocation, QStringLiteral("reports")),
                             xdgFolder(QStandardPaths::GenericDataLocation, QStringLiteral("Templates"))});
}

AppFolders AppFolders::forRunningProgram() {
    return forProgram(QCoreApplication::applicationDirPath());
}

QString AppFolders::shippedSkilldataFolder() const {
    return layout_.data + QStringLiteral("/skilldata");
}

QString AppFolders::sampleTemplatesFolder() const {
    return layout_.data + QStringLiteral("/samples/Templates");
}

QString AppFolders::dataLibraryFile(const QString& fileName) const {
    return layout_.data + u'/' + fileName;
}

QString AppFolders::settingsFile(const QString& fileName) const {
    return layout_.settings + u'/' + fileName;
}

// A folder named update beside the icon cache: "<program>/update/…" for a portable copy, and below
// the user's cache location for an installed one.
QString AppFolders::updaterCopyFile() const {
    return clean(layout_.iconCache + QStringLiteral("/../update/tessel2.teslupdate"));
}

} // namespace tessel
