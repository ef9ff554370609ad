// The channel packets what a client sends, as the server reads it.
#include "channel_stream_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    channel_fuzz::checkStream<tessel::channel::ClientPacketFramer, tessel::channel::ClientPacket>(data, size);
    return 0;
}
