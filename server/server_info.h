#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace tessel::channeld {

// The small text document that tells the program where its channel server is:
// seven lines (CR LF) in Windows-1252.
//   0  ".tesl!4": the server accepts clients of this protocol
//   1  "!" and an announcement (line breaks written as backslash-n), or empty
//   2  the text shown to a client the document does not accept
//   3  host name or address of the channel server
//   4  its TCP port
//   5  location of the program's update list without "http://", or empty
//   6  ".tesl!4" again
struct ServerInfo {
    QString host;
    std::uint16_t port = 0;
    QString announcement;
    QString updateList;
};

QByteArray serverInfoDocument(const ServerInfo& info);

// Whether a text may stand as the host line: a host name, an IPv4 address or
// a bracketed IPv6 address, nothing that could break the document's lines.
bool isAcceptableHost(const QString& host);

} // namespace tessel::channeld
