// The channel packets what the server sends, as a client reads it.
#include "channel_stream_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    channel_fuzz::checkStream<tessel::channel::ServerPacketFramer, tessel::channel::ServerPacket>(data, size);
    return 0;
}
