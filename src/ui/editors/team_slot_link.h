#pragma once

#include "ui/shell/document_window.h"

#include <cstdint>

namespace tessel {

// A change of a team's order, as the team document announces it: a character
// inserted at or removed from index, or moved from index to to (indices 0 to
// count − 1, as the document numbers them).
struct TeamOrderChange {
    enum class Kind : std::uint8_t { Inserted, Removed, Moved };

    Kind kind = Kind::Inserted;
    int index = 0;
    int to = 0; // Moved only
};

// The link after the change, so that it names the same character as before.
// When its own character was removed the link is broken: it keeps its team and
// set but names slot 0. A broken link stays broken.
TeamSlotLink followTeamChange(const TeamSlotLink& link, const TeamOrderChange& change);

// A link to a team whose character is gone (removed, or the team window closed):
// it still belongs to the team, so it never saves to a file, but it saves nowhere.
TeamSlotLink brokenLink(const TeamSlotLink& link);
bool isBrokenLink(const TeamSlotLink& link);

} // namespace tessel
