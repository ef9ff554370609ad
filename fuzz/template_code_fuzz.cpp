// Template code text -> bits -> fields -> code. The code read back must equal
// the part of the input that was taken as the code.
#include "engine/base/template_bits.h"

#include <QString>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    tessel::TemplateBits bits;
    if (!tessel::codeToBits(text, bits))
        return 0;
    const int count = bits.codeBitCount();
    if (count <= 0 || count % 6 != 0 || count > 6 * tessel::TemplateBits::MaxCodeLength)
        std::abort();
    for (int position = 0; position < count; position += 7)
        (void)tessel::readBits(bits, position, 64);
    const QString code = tessel::bitsToCode(bits, count);
    if (!text.startsWith(code))
        std::abort();
    tessel::writeBits(bits, count - 3, 40, 0xFFFFFFFFFFull);
    if (tessel::readBits(bits, count - 3, 40) != 0xFFFFFFFFFFull)
        std::abort();
    return 0;
}
