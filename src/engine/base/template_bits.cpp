/*
 * Turns template codes into a bit array and back. codeToBits expands each alphabet character into
 * six bits, and readBits and writeBits move little-endian fields within that array. bitsToCode
 * packs the bits six at a time back into characters. codeEndAt uses the number of bits codeToBits
 * filled to judge what follows a field.
 */
#include "engine/base/template_bits.h"

#include <algorithm>
#include <array>

namespace tessel {

namespace {

// Characters outside the alphabet keep -1, and each alphabet character gets its index, so 'A' is
// 0, 'a' is 26 and '/' is 63.
constexpr std::array<std::int8_t, 128> buildValueTable() {
    std::array<std::int8_t, 128> table{};
    for (auto& entry : table)
        entry = -1;
    for (int i = 0; i < 64; ++i)
        table[static_cast<std::size_t>(TemplateAlphabet[i])] = static_cast<std::int8_t>(i);
    return table;
}

constexpr std::array<std::int8_t, 128> ValueTable = buildValueTable();

} // namespace

int templateCharValue(char16_t c) {
    return c < 128 ? ValueTable[c] : -1;
}

void TemplateBits::setBit(int position, int value) {
    if (position < 0)
        return;
    if (position >= size())
        bits_.resize(static_cast<std::size_t>(position) + 1, 0);
    bits_[static_cast<std::size_t>(position)] = value ? 1 : 0;
}

void TemplateBits::clear() {
    std::fill(bits_.begin(), bits_.end(), std::uint8_t{0});
    codeBits_ = 0;
}

bool codeToBits(QStringView code, TemplateBits& bits) {
    // The code stops at the first character outside the alphabet, so "AbC!D" gives a length of 3
    // and 18 bits.
    const qsizetype limit = std::min<qsizetype>(code.size(), TemplateBits::MaxCodeLength);
    qsizetype length = 0;
    while (length < limit && templateCharValue(code[length].unicode()) >= 0)
        ++length;
    if (length == 0)
        return false;

    // Clearing zeroes every bit left over from an earlier, longer code, because the array never
    // shrinks.
    bits.clear();
    const std::size_t needed = static_cast<std::size_t>(6 * length);
    if (bits.bits_.size() < needed)
        bits.bits_.resize(needed, 0);
    std::uint8_t* out = bits.bits_.data();
    for (qsizetype k = 0; k < length; ++k) {
        const int value = templateCharValue(code[k].unicode());
        for (int j = 0; j < 6; ++j)
            *out++ = static_cast<std::uint8_t>((value >> j) & 1);
    }
    bits.codeBits_ = static_cast<int>(6 * length);
    return true;
}

std::uint64_t readBits(const TemplateBits& bits, int position, int count) {
    std::uint64_t value = 0;
    count = std::clamp(count, 0, 64);
    for (int i = 0; i < count; ++i)
        value |= static_cast<std::uint64_t>(bits.bit(position + i)) << i;
    return value;
}

void writeBits(TemplateBits& bits, int position, int count, std::uint64_t value) {
    count = std::clamp(count, 0, 64);
    for (int i = 0; i < count; ++i)
        bits.setBit(position + i, static_cast<int>((value >> i) & 1));
}

QString bitsToCode(const TemplateBits& bits, int bitCount) {
    if (bitCount <= 0)
        return {};
    // The count rounds up and the last character is padded with zero bits: 13 bits give 3
    // characters.
    const int characters = (bitCount + 5) / 6;
    QString code(characters, Qt::Uninitialized);
    QChar* out = code.data();
    for (int k = 0; k < characters; ++k) {
        int value = 0;
        for (int j = 0; j < 6; ++j)
            value |= bits.bit(6 * k + j) << j;
        out[k] = QLatin1Char(TemplateAlphabet[value]);
    }
    return code;
}

CodeEnd codeEndAt(const TemplateBits& bits, int position) {
    // A 3-character code has 18 bits, so a field ending at 16 is Whole only if bits 16 and 17 are
    // zero.
    if (position > bits.codeBitCount())
        return CodeEnd::Cut;
    for (int padding = position; padding < bits.codeBitCount(); ++padding) {
        if (bits.bit(padding) != 0)
            return CodeEnd::GoesOn;
    }
    return CodeEnd::Whole;
}

} // namespace tessel
