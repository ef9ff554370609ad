// The channel packet stream of one direction (what the server sends, as a client reads it): fed
// whole and split at every size of chunk, the framer gives the same packets,
// and each packet it gives is encoded and decoded again unchanged.
#include "net/channel/packet_framer.h"

#include <QByteArray>
#include <cstdint>
#include <cstdlib>
#include <vector>

using namespace tessel::channel;

namespace {

std::vector<ServerPacket> readAll(const QByteArray& bytes, qsizetype chunk, QString* error) {
    ServerPacketFramer framer;
    std::vector<ServerPacket> packets;
    for (qsizetype at = 0; at < bytes.size(); at += chunk) {
        framer.feed(QByteArrayView(bytes).sliced(at, std::min(chunk, bytes.size() - at)));
        while (auto packet = framer.next())
            packets.push_back(std::move(*packet));
    }
    *error = framer.error();
    return packets;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QString wholeError;
    const std::vector<ServerPacket> whole = readAll(bytes, bytes.size() + 1, &wholeError);
    const qsizetype chunk = bytes.isEmpty() ? 1 : 1 + static_cast<std::uint8_t>(bytes[0]) % 64;
    QString splitError;
    if (readAll(bytes, chunk, &splitError) != whole || splitError != wholeError)
        std::abort();

    for (const ServerPacket& packet : whole) {
        const QByteArray encoded = encodePacket(packet);
        if (encoded.isEmpty())
            std::abort();
        ServerPacketFramer again;
        again.feed(encoded);
        const std::optional<ServerPacket> decoded = again.next();
        if (!decoded || *decoded != packet || again.bufferedBytes() != 0)
            std::abort();
    }
    return 0;
}
