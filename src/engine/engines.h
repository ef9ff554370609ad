#pragma once

#include <QStringList>

#include "engine/base/base_tables.h"
#include "platform/app_folders.h"
#include "platform/data_libraries.h"

namespace tessel {

class MessageService;

// The engines of one run, made at start-up and handed to whoever needs them.
// Nothing here is global, so tests can build as many as they like.
struct Engines {
    explicit Engines(AppFolders appFolders);

    AppFolders folders;
    DataLibraries libraries;
    BaseTables base;

    QString templateFolder; // the game's Templates folder, or empty
    QString guildWarsPath;  // the game's executable, or empty

    // What the start-up did, one line a step, for the terminal.
    QStringList startupReport;
};

// Brings the engines up in their fixed order. A failing step shows its message
// through the service and ends the start (false).
bool StartEngines(Engines& engines, MessageService& messages);

} // namespace tessel
