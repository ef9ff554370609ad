#pragma once

#include <QString>
#include <utility>

namespace tessel {

// Decides where read-only data and writable state live; nobody else builds such
// paths. Read-only data (data libraries, shipped skill databases) comes from the
// program's folder when it holds the data libraries, else from the install's
// share/tessel. Writable state (settings, icon cache, updated skill databases,
// reports, the user's copy of the sample templates) goes beside the program when
// that folder is writable (a portable or build-tree run), else into the XDG
// config, cache and data folders.
class AppFolders {
public:
    struct Layout {
        QString program;   // folder of the running executable
        QString data;      // read-only data libraries and shipped skill databases
        QString settings;  // the five settings files
        QString skilldata; // skill databases the program writes (updates, imports)
        QString iconCache; // skill icon library
        QString reports;   // reports the program writes
        QString templates; // where the sample templates are copied for a player without the game
    };

    // The layout for a program that runs from the given folder: portable (all
    // beside the program) when the data libraries lie beside it and the folder
    // is writable; else, and always for an installed program whose data lies
    // in ../share/tessel, the user's XDG folders.
    static AppFolders forProgram(const QString& programFolder);
    // The layout of the running executable.
    static AppFolders forRunningProgram();
    // Everything under one folder: portable installs and tests.
    static AppFolders portableIn(const QString& folder);

    explicit AppFolders(Layout layout) : layout_(std::move(layout)) {}

    const QString& programFolder() const { return layout_.program; }
    const QString& dataFolder() const { return layout_.data; }
    const QString& settingsFolder() const { return layout_.settings; }
    const QString& skilldataFolder() const { return layout_.skilldata; }
    const QString& iconCacheFolder() const { return layout_.iconCache; }
    const QString& reportsFolder() const { return layout_.reports; }
    // The user's own Templates folder that the program sets up when the game's
    // cannot be found: the shipped samples are copied there (beside the
    // settings in a portable run, else the XDG data folder's tessel/Templates).
    const QString& userTemplatesFolder() const { return layout_.templates; }

    // Shipped skill databases (read-only).
    QString shippedSkilldataFolder() const;
    // The sample templates the program ships (read-only): a Templates folder in
    // the game's layout, with the folders Skills, Equipment and Teambuilds.
    QString sampleTemplatesFolder() const;
    // A data library file by its name, for example "csv.dll".
    QString dataLibraryFile(const QString& fileName) const;
    // A settings file by its name, for example "settings.ini".
    QString settingsFile(const QString& fileName) const;
    // The copy of the program that an update runs from: this user's own folder
    // beside the icon cache (never a fixed name in a shared temporary folder).
    QString updaterCopyFile() const;

private:
    Layout layout_;
};

} // namespace tessel
