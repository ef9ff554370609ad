#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace tessel::channel {

// The small text document that names the channel server: line 0 or line 6 holds
// the marker ".tesl!4" when clients of this protocol are welcome; line 1 an
// announcement ("!" and the text, line breaks written as backslash-n); line 2
// the text shown to a client that is not welcome; lines 3 and 4 the server's
// host and TCP port; line 5 where the update list lives.
struct ServerInfo {
    bool accepted = false;
    QString refusal;      // line 2, shown when not accepted
    QString announcement; // empty when there is none
    QString host;
    quint16 port = 0;
    QString updateListLocation;
};

inline constexpr char ServerInfoMarker[] = ".tesl!4";

// The document's lines, checked: a document that accepts the client must name a
// host and a port from 1 to 65535, else it is refused with the reason in
// *error. A document that does not accept the client needs only its line 2.
std::optional<ServerInfo> parseServerInfo(const QByteArray& document, QString* error = nullptr);

} // namespace tessel::channel
