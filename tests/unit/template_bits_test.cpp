/*
 * Checks how template codes map to bits. Each code character carries six bits, least significant
 * first, and readBits and writeBits treat any run of bits as a little-endian field. A code is read
 * up to its first character outside TemplateAlphabet, and at most 100 characters of it; bitsToCode
 * writes whole characters back.
 */
#include "engine/base/template_bits.h"

#include <gtest/gtest.h>

using namespace tessel;

namespace {

// Collects count single bits starting at from, so that bit order can be compared with a plain
// list.
std::vector<int> bitsAt(const TemplateBits& bits, int from, int count) {
    std::vector<int> result;
    for (int i = 0; i < count; ++i)
        result.push_back(bits.bit(from + i));
    return result;
}

} // namespace

TEST(TemplateBits, CodeEndsAtFirstCharacterOutsideTheAlphabet) {
    TemplateBits bits;
    // The space ends the code, so only four characters count: 4 × 6 = 24 bits.
    ASSERT_TRUE(codeToBits(u"OQAA AAA", bits));
    EXPECT_EQ(bits.codeBitCount(), 24);
    EXPECT_EQ(bitsToCode(bits, bits.codeBitCount()), u"OQAA");

    TemplateBits untouched;
    untouched.setBit(5, 1);
    // A code that starts outside the alphabet, or an empty one, reads nothing and fails.
    EXPECT_FALSE(codeToBits(u" OQAA", untouched));
    EXPECT_FALSE(codeToBits(u"", untouched));
    EXPECT_EQ(untouched.bit(5), 1) << "a failed read must leave the bits alone";
}

TEST(TemplateBits, ReadsAtMostHundredCharacters) {
    QString code;
    for (int i = 0; i < 120; ++i)
        code += QLatin1Char(TemplateAlphabet[i % 64]);
    TemplateBits bits;
    ASSERT_TRUE(codeToBits(code, bits));
    // Only the first 100 of the 120 characters are read: 100 × 6 = 600 bits.
    EXPECT_EQ(bits.codeBitCount(), 600);
    EXPECT_EQ(bitsToCode(bits, 600), code.left(100));
    EXPECT_EQ(readBits(bits, 600, 60), 0u) << "bits past the code are zero";
}

TEST(TemplateBits, LeastSignificantBitComesFirst) {
    TemplateBits bits;
    ASSERT_TRUE(codeToBits(u"O", bits)); // value 14
    // 14 is binary 001110; read from bit 0 upward it gives 0, 1, 1, 1, 0, 0.
    EXPECT_EQ(bitsAt(bits, 0, 6), (std::vector<int>{0, 1, 1, 1, 0, 0}));
    EXPECT_EQ(readBits(bits, 0, 4), 14u);
}

TEST(TemplateBits, FieldsAreLittleEndianAcrossCharacters) {
    TemplateBits bits;
    writeBits(bits, 4, 10, 0x2A5);
    EXPECT_EQ(readBits(bits, 4, 10), 0x2A5u);
    // The bits on both sides of the written field stay zero.
    EXPECT_EQ(readBits(bits, 0, 4), 0u);
    EXPECT_EQ(readBits(bits, 14, 20), 0u);
    writeBits(bits, 0, 0, 0xFF);
    EXPECT_EQ(readBits(bits, 0, 4), 0u) << "a count of 0 writes nothing";

    // A whole 64-bit field, and one written far beyond the usual array size.
    writeBits(bits, 3, 64, 0x8000000000000001ull);
    EXPECT_EQ(readBits(bits, 3, 64), 0x8000000000000001ull);
    writeBits(bits, 5000, 11, 1337);
    EXPECT_EQ(readBits(bits, 5000, 11), 1337u);
    // A field that starts before bit 0 reads as zero.
    EXPECT_EQ(readBits(bits, -40, 8), 0u);
}

TEST(TemplateBits, CodeLengthIsRoundedUpToWholeCharacters) {
    TemplateBits bits;
    // Bit counts are rounded up to whole characters: 94 and 96 bits need 16, and 97 need 17.
    EXPECT_EQ(bitsToCode(bits, 94).size(), 16);
    EXPECT_EQ(bitsToCode(bits, 96).size(), 16);
    EXPECT_EQ(bitsToCode(bits, 97).size(), 17);
    EXPECT_EQ(bitsToCode(bits, 0), QString());
}

TEST(TemplateBits, RoundTripOfAFullAlphabet) {
    const QString code = QString::fromLatin1(TemplateAlphabet);
    TemplateBits bits;
    ASSERT_TRUE(codeToBits(code, bits));
    EXPECT_EQ(bitsToCode(bits, bits.codeBitCount()), code);
    // Character k of the alphabet decodes to the value k, so alphabet position and value agree.
    for (int k = 0; k < 64; ++k)
        EXPECT_EQ(readBits(bits, 6 * k, 6), static_cast<std::uint64_t>(k));
}
