#pragma once

#include "net/channel/channel_packets.h"

#include <QByteArray>

namespace tessel::cli {

// A packet from the channel server as one line of compact JSON (no line break).
// Every object starts with "type" (a word) and "packet" (the type byte) and
// "channel" (the header's channel id); the other keys follow in a fixed order:
//   join        "result" (1, -1, -2, -3), "outcome" ("joined", "nickname in use",
//               "wrong password", "channel full")
//   chat        "sender", "text"
//   user        "index", "name" (empty: the user left)
//   character   "changer", "slot", "count", "skill", "equipment", "sets" (three
//               codes), "assignee", "text" (name, line feed, description), "key"
//   statistics  "channels", "users", "fps", "rps"
//   ping        (nothing more)
// Texts are the wire's Windows-1252 bytes as Unicode.
QByteArray serverPacketJson(const channel::ServerPacket& packet);

} // namespace tessel::cli
