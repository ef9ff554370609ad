#include "ui/shell/game_launch.h"

#include "platform/wine_prefix.h"
#include "settings/settings.h"

#include <QDir>
#include <QFileInfo>

namespace tessel {

namespace {

// The Wine prefix a Linux path lies in: the nearest folder above it that holds
// drive_c and the registry files.
QString prefixHolding(const QString& unixPath) {
    QDir folder = QFileInfo(unixPath).absoluteDir();
    do {
        if (folder.dirName() == u"drive_c") {
            QDir prefix = folder;
            if (prefix.cdUp() && QFileInfo::exists(prefix.filePath(QStringLiteral("system.reg"))))
                return prefix.absolutePath();
        }
    } while (folder.cdUp());
    return {};
}

} // namespace

GameLaunch buildGameLaunch(const Settings& settings, const WinePrefix& wine, const QString& wineProgram) {
    GameLaunch launch;
    const QString path = settings.gwPath.trimmed();
    if (path.size() < 8) {
        launch.error = QStringLiteral("The Guild Wars path is not set. Please set it in the settings.");
        return launch;
    }
    QStringList arguments;
    if (settings.gwBmp)
        arguments << QStringLiteral("-bmp");
    if (settings.gwDx8)
        arguments << QStringLiteral("-dx8");
    if (settings.gwPerf)
        arguments << QStringLiteral("-perf");
    if (settings.gwWindowed)
        arguments << QStringLiteral("-windowed");

    // A Windows path lies in the prefix; anything else is taken as a Linux path.
    const QString windowsPath = wine.toUnixPath(path);
    const QString unixPath = windowsPath.isEmpty() ? path : windowsPath;
    const QFileInfo file(unixPath);
    if (unixPath.isEmpty() || !file.isFile()) {
        launch.error =
            QStringLiteral("The file \u201c%1\u201d does not exist. Please check the Guild Wars path in "
                           "the settings.")
                .arg(path);
        return launch;
    }
    launch.workingFolder = file.absolutePath();
#ifdef Q_OS_WIN
    launch.program = file.absoluteFilePath();
    launch.arguments = arguments;
#else
    if (file.suffix().compare(u"exe", Qt::CaseInsensitive) == 0) {
        launch.program = wineProgram;
        launch.arguments = QStringList{file.absoluteFilePath()} + arguments;
        const QString holding = prefixHolding(file.absoluteFilePath());
        launch.winePrefix = holding.isEmpty() ? wine.folder() : holding;
    } else {
        // A launcher script of the user's own.
        launch.program = file.absoluteFilePath();
        launch.arguments = arguments;
    }
#endif
    return launch;
}

} // namespace tessel
