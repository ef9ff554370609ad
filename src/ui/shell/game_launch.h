#pragma once

#include <QString>
#include <QStringList>

namespace tessel {

struct Settings;
class WinePrefix;

// How the game is started: the program, its arguments, the folder it runs in
// and the Wine prefix it needs (empty when it runs natively).
struct GameLaunch {
    QString program;
    QStringList arguments;
    QString workingFolder;
    QString winePrefix;
    QString error; // set when the game cannot be started; the rest is empty
};

inline const QString GameLaunchFailedText = QStringLiteral("Guild Wars could not be started.");

// The launch of the game at the settings' path with the arguments the settings
// ask for (-bmp, -dx8, -perf, -windowed, in this order). A Windows path is run
// through wine in the prefix that holds it; an .exe given as a Linux path too.
GameLaunch buildGameLaunch(const Settings& settings, const WinePrefix& wine, const QString& wineProgram);

} // namespace tessel
