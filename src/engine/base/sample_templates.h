#pragma once

#include "platform/result.h"

#include <QString>

namespace tessel {

class AppFolders;

// Copies the folder tree below sourceFolder into targetFolder, creating the
// folders it needs. A file that the target already has (the user's own, or
// an edited sample) is kept as it is, so copying again adds only what is
// missing. The copies are the user's: readable and writable by their owner,
// writable by nobody else. Nothing is ever written below sourceFolder; a
// target inside the source is refused. The number of files copied, or why the
// copy stopped (the files copied until then stay).
Result<int> copyMissingFiles(const QString& sourceFolder, const QString& targetFolder);

// Sets up the player's own Templates folder from the samples the program
// ships (AppFolders::sampleTemplatesFolder into userTemplatesFolder, with
// copyMissingFiles) for a player without the game. The folder, or a message
// that says why the samples could not be copied.
Result<QString> copySampleTemplates(const AppFolders& folders);

} // namespace tessel
