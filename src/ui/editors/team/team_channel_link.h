#pragma once

#include "ui/shell/action_states.h"

namespace tessel {

struct TeamCharacter;

// The channel a team window shares its team in. Joined, the window sends every
// change of a character and of the character count here instead of changing
// its team itself; what the channel holds afterwards comes back through the
// window's storeReceivedCharacter and setCharacterCount.
class TeamChannelLink {
public:
    virtual ~TeamChannelLink() = default;

    virtual ChannelState state() const = 0;
    // Whether the window shows its own change at once, before the channel
    // answers (the program's own server), or only what the channel answers.
    virtual bool showsOwnChanges() const = 0;
    virtual void sendCharacter(int index, const TeamCharacter& before, const TeamCharacter& after) = 0;
    virtual void sendCharacterCount(int count) = 0;
    virtual void sendRemoveCharacter(int index) = 0;
};

} // namespace tessel
