#pragma once

// The channel packet stream of one direction, for its fuzz target: fed whole
// and split at a size of chunk taken from the input, the framer gives the
// same packets and the same error, and each packet it gives is encoded and
// decoded again unchanged.
#include "net/channel/packet_framer.h"

#include <QByteArray>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace channel_fuzz {

template <typename Framer, typename Packet>
std::vector<Packet> readAll(const QByteArray& bytes, qsizetype chunk, QString* error) {
    Framer framer;
    std::vector<Packet> packets;
    for (qsizetype at = 0; at < bytes.size(); at += chunk) {
        framer.feed(QByteArrayView(bytes).sliced(at, std::min(chunk, bytes.size() - at)));
        while (auto packet = framer.next())
            packets.push_back(std::move(*packet));
    }
    *error = framer.error();
    return packets;
}

template <typename Framer, typename Packet> void checkStream(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QString wholeError;
    const std::vector<Packet> whole = readAll<Framer, Packet>(bytes, bytes.size() + 1, &wholeError);
    const qsizetype chunk = bytes.isEmpty() ? 1 : 1 + static_cast<std::uint8_t>(bytes[0]) % 64;
    QString splitError;
    if (readAll<Framer, Packet>(bytes, chunk, &splitError) != whole || splitError != wholeError)
        std::abort();

    for (const Packet& packet : whole) {
        const QByteArray encoded = tessel::channel::encodePacket(packet);
        if (encoded.isEmpty())
            std::abort();
        Framer again;
        again.feed(encoded);
        const std::optional<Packet> decoded = again.next();
        if (!decoded || *decoded != packet || again.bufferedBytes() != 0)
            std::abort();
    }
}

} // namespace channel_fuzz
