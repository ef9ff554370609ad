#include "platform/app_folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace tessel {

namespace {

QString Clean(const QString& path) {
    return QDir::cleanPath(QDir(path).absolutePath());
}

bool HoldsDataLibraries(const QString& folder) {
    return QFileInfo::exists(folder + QStringLiteral("/csv.dll"));
}

QString XdgFolder(QStandardPaths::StandardLocation location, const QString& sub) {
    return Clean(QStandardPaths::writableLocation(location) + QStringLiteral("/tessel/") + sub);
}

} // namespace

AppFolders AppFolders::Portable(const QString& folder) {
    const QString base = Clean(folder);
    return AppFolders(Layout{base, base, base + QStringLiteral("/settings"),
                             base + QStringLiteral("/skilldata"), base + QStringLiteral("/iconcache"),
                             base + QStringLiteral("/reports")});
}

AppFolders AppFolders::ForProgram(const QString& programFolder) {
    const QString program = Clean(programFolder);
    const QString installedData = Clean(program + QStringLiteral("/../share/tessel"));
    const QString data =
        HoldsDataLibraries(program) || !HoldsDataLibraries(installedData) ? program : installedData;

    if (QFileInfo(program).isWritable()) {
        AppFolders portable = Portable(program);
        portable.layout_.data = data;
        return portable;
    }
    return AppFolders(Layout{program, data,
                             XdgFolder(QStandardPaths::GenericConfigLocation, QStringLiteral("settings")),
                             XdgFolder(QStandardPaths::GenericDataLocation, QStringLiteral("skilldata")),
                             XdgFolder(QStandardPaths::GenericCacheLocation, QStringLiteral("iconcache")),
                             XdgFolder(QStandardPaths::GenericDataLocation, QStringLiteral("reports"))});
}

AppFolders AppFolders::ForRunningProgram() {
    return ForProgram(QCoreApplication::applicationDirPath());
}

QString AppFolders::shippedSkilldataFolder() const {
    return layout_.data + QStringLiteral("/skilldata");
}

QString AppFolders::dataLibraryFile(const QString& fileName) const {
    return layout_.data + u'/' + fileName;
}

QString AppFolders::settingsFile(const QString& fileName) const {
    return layout_.settings + u'/' + fileName;
}

QString AppFolders::updaterCopyFile() const {
    return Clean(layout_.iconCache + QStringLiteral("/../update/tessel2.teslupdate"));
}

} // namespace tessel
