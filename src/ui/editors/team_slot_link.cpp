/*
 * Keeps a team slot link naming the same character while the team's order changes. Slots are
 * 1-based and the change indices 0-based. A link whose own character is removed becomes broken,
 * with slot 0.
 */
#include "ui/editors/team_slot_link.h"

namespace tessel {

TeamSlotLink followTeamChange(const TeamSlotLink& link, const TeamOrderChange& change) {
    if (!link.linked() || isBrokenLink(link))
        return link;
    const int index = link.slot - 1;
    TeamSlotLink next = link;
    switch (change.kind) {
    case TeamOrderChange::Kind::Inserted:
        // Inserting at the link's own index pushes its character down: with slot 3 (index 2), an
        // insert at 2 gives slot 4.
        if (change.index <= index)
            ++next.slot;
        break;
    case TeamOrderChange::Kind::Removed:
        if (change.index == index)
            return brokenLink(link);
        if (change.index < index)
            --next.slot;
        break;
    // Example: slot 3 (index 2), with a move from 0 to 4, falls to slot 2; with a move from 2 to
    // 0, it becomes slot 1.
    case TeamOrderChange::Kind::Moved:
        // The others close up behind the moved character and make room before it.
        if (change.index == index)
            next.slot = change.to + 1;
        else if (change.index < index && change.to >= index)
            --next.slot;
        else if (change.index > index && change.to <= index)
            ++next.slot;
        break;
    }
    return next;
}

TeamSlotLink brokenLink(const TeamSlotLink& link) {
    TeamSlotLink broken = link;
    broken.slot = 0;
    return broken;
}

bool isBrokenLink(const TeamSlotLink& link) {
    // Only a linked link counts as broken, so an unlinked link with slot 0 is not broken.
    return link.linked() && link.slot < 1;
}

} // namespace tessel
