#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>
#include <vector>

namespace tessel {

// The 64 characters of template codes and base64 text; a character's value is
// its index here.
inline constexpr char TemplateAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Value 0..63 of a character of the alphabet, or -1.
int templateCharValue(char16_t c);

// The game's template code as an array of single bits. Character k of a code
// covers positions 6k..6k+5 with its least significant bit first; fields are
// little-endian and may cross characters. Reading past the end gives zero bits,
// and writing past the end grows the array, so no field can overrun it.
class TemplateBits {
public:
    // Room for a whole code of the longest kind (skill and equipment codes).
    static constexpr int DefaultSize = 1338;
    // Template codes are read up to this many characters.
    static constexpr int MaxCodeLength = 100;

    explicit TemplateBits(int size = DefaultSize) : bits_(static_cast<std::size_t>(size), 0) {}

    int size() const { return static_cast<int>(bits_.size()); }
    // Number of bits that the last codeToBits filled (6 per character).
    int codeBitCount() const { return codeBits_; }

    int bit(int position) const {
        return position >= 0 && position < size() ? bits_[static_cast<std::size_t>(position)] : 0;
    }
    void setBit(int position, int value);
    void clear();

private:
    friend bool codeToBits(QStringView code, TemplateBits& bits);
    std::vector<std::uint8_t> bits_;
    int codeBits_ = 0;
};

// Reads at most the first 100 characters of a code; the code ends before the
// first character outside the alphabet. An empty code gives false and leaves the
// bits untouched; otherwise the bits are cleared and filled from position 0.
bool codeToBits(QStringView code, TemplateBits& bits);

// How a code read by codeToBits ends when its last field ends at position.
enum class CodeEnd {
    Whole,  // only zero bits follow: the last character's padding, or whole "A"s
    Cut,    // the code ends before position
    GoesOn, // a bit other than zero follows
};
CodeEnd codeEndAt(const TemplateBits& bits, int position);

// The little-endian field of count bits (at most 64) at position.
std::uint64_t readBits(const TemplateBits& bits, int position, int count);

// Writes the low count bits of value at position; a count of 0 writes nothing.
void writeBits(TemplateBits& bits, int position, int count, std::uint64_t value);

// ceil(bitCount / 6) characters; 0 bits give the empty string.
QString bitsToCode(const TemplateBits& bits, int bitCount);

} // namespace tessel
