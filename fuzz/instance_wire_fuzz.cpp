// What a second start sends to the running copy: any bytes are refused,
// incomplete or read; what is read encodes back to the same request.
#include "ui/shell/single_instance.h"

#include <QByteArray>
#include <QStringList>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace wire = tessel::instance_wire;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QStringList arguments;
    if (wire::decodeArguments(bytes, &arguments) != wire::DecodeStatus::Complete)
        return 0;
    if (arguments.size() > wire::MaxArguments)
        std::abort();
    QStringList again;
    if (wire::decodeArguments(wire::encodeArguments(arguments), &again) != wire::DecodeStatus::Complete ||
        again != arguments)
        std::abort();
    return 0;
}
