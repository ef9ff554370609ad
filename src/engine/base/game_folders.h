#pragma once

#include <QString>

namespace tessel {

class AppFolders;
class WinePrefix;

// The game's Templates folder, searched in this order: a "Templates" folder in
// the program's folder, then in its parent folder, then in "Guild Wars" in the
// user's documents, then beside the game named by the registry's
// "SOFTWARE\ArenaNet\Guild Wars" "Path" (local machine, then current user) when
// that folder exists. The folder and its subfolders Skills, Equipment and
// Teambuilds are created where missing; existing ones are found ignoring case.
// Empty, with nothing created, when no candidate exists or when the Templates
// folder cannot be created. The path has no trailing slash.
QString findTemplateFolder(const AppFolders& folders, const WinePrefix& prefix);

// The Unix path of the game's executable named by the registry's
// "SOFTWARE\ArenaNet\Guild Wars" "Path" (local machine, then current user), as
// long as it names an existing file; else empty.
QString findGuildWarsPath(const WinePrefix& prefix);

} // namespace tessel
