#pragma once

// The real tessel-channeld as a child process on a loopback port, and a small
// blocking client of the channel protocol for tests.

#include "net/channel/packet_framer.h"

#include <QByteArray>
#include <QProcess>
#include <QStringList>
#include <QTcpSocket>
#include <memory>
#include <optional>

namespace tessel::test {

class ChanneldProcess {
public:
    // Starts the server with --port 0 and the given options; port() is 0 when it failed.
    explicit ChanneldProcess(const QStringList& options = {});
    ~ChanneldProcess();
    std::uint16_t port() const { return port_; }
    bool running() const { return process_.state() == QProcess::Running; }

private:
    QProcess process_;
    std::uint16_t port_ = 0;
};

class ChannelTestClient {
public:
    explicit ChannelTestClient(std::uint16_t port);
    bool connected() const { return socket_.state() == QAbstractSocket::ConnectedState; }

    void send(const channel::ClientPacket& packet) { sendRaw(channel::encodePacket(packet)); }
    void sendRaw(const QByteArray& bytes);

    // The next packet from the server; nothing after the time limit or when the connection ended.
    std::optional<channel::ServerPacket> next(int timeoutMs = 5000);
    // The next packet of one kind, skipping others.
    template <typename T> std::optional<T> nextOf(int timeoutMs = 5000) {
        while (auto packet = next(timeoutMs))
            if (auto* wanted = std::get_if<T>(&*packet))
                return *wanted;
        return std::nullopt;
    }
    // Joins; the channel id, or the outcome's negative value.
    std::int32_t join(const QByteArray& channel, const QByteArray& nickname,
                      const QByteArray& hash = "d41d8cd98f00b204e9800998ecf8427e");
    // Whether the server closes the connection within the time (what comes before is read and dropped).
    bool closedByServer(int timeoutMs = 5000);
    QTcpSocket& socket() { return socket_; }

private:
    QTcpSocket socket_;
    channel::ServerPacketFramer framer_;
};

} // namespace tessel::test
