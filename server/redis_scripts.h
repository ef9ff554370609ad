#pragma once

// The Lua scripts that keep channels in Redis. Each runs atomically, so the
// order in which Redis runs them is the one order of every channel's changes;
// each tells the server processes concerned what came of it by PUBLISH on
// their own Redis channel "<prefix>node:<node id>", in the field format of
// channel_events.h.

#include <QByteArray>

namespace tessel::channeld::redis_scripts {

enum Script { Lookup, Join, Leave, Chat, Change, SlotOperation, Snapshot, Heartbeat, Depart, ScriptCount };

// The whole text of a script (the shared helpers included).
QByteArray text(Script script);

} // namespace tessel::channeld::redis_scripts
