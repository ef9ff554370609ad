#pragma once

#include "app/cli/cli_context.h"
#include "net/channel/channel_packets.h"

#include <QString>
#include <QStringList>
#include <variant>

namespace tessel::cli {

// Exit statuses of a channel session besides 0, 1 and 2.
inline constexpr int ExitNicknameInUse = 3;
inline constexpr int ExitWrongPassword = 4;
inline constexpr int ExitChannelFull = 5;

// One action of a channel session, as a line of a script or one argument:
// the verb and its arguments, checked and made into the packets it sends.
struct ChannelAction {
    enum class Kind {
        Send,    // the packets, for the current channel
        AddSlot, // a slot after the last one (the team's count must be known)
        Join,
        Leave,
        Sync,  // wait until the server has answered everything sent before
        Wait,  // go on receiving for a while
        Watch, // stay and print until the connection ends (or for a while)
        Quit,
    };
    Kind kind = Kind::Send;
    QList<channel::ClientPacket> packets; // channel ids filled in when sent
    QByteArray channelName;               // join
    QByteArray nickname;                  // join
    QByteArray passwordHash;              // join
    int milliseconds = -1;                // wait, watch (-1: watch without end)
};

// Parses one action; a message saying what is wrong instead.
std::variant<ChannelAction, QString> parseChannelAction(const QString& line);

// tessel-cli channel: a session with a channel server, printing every packet
// received as one JSON line on stdout. Its output streams are written as it goes.
int channelCommand(CliContext& context);

// The usage text of the channel command.
extern const char ChannelUsage[];

} // namespace tessel::cli
