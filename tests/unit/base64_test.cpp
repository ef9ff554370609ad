/*
 * Tests base64ToBytes and bytesToBase64: decoding standard Base64 with or without padding and
 * unpadded encoding. It also covers the single message shown through a message service when a bad
 * character stops the reading, and a round trip far longer than a short code.
 */
#include "engine/base/base64.h"
#include "platform/message_service.h"

#include <gtest/gtest.h>

using namespace tessel;

TEST(Base64, DecodesStandardBase64WithoutRequiringPadding) {
    struct Case {
        const char16_t* text;
        QByteArray bytes;
    };
    const Case cases[] = {
        {u"QUJD", QByteArray::fromHex("414243")},
        {u"QUI=", QByteArray::fromHex("4142")},
        {u"QUI==", QByteArray::fromHex("4142")},
        {u"QQ", QByteArray::fromHex("41")},
        {u"Q", QByteArray()},
        {u"", QByteArray()},
        {u"////", QByteArray::fromHex("ffffff")},
    };
    for (const Case& c : cases) {
        const Base64Result result = base64ToBytes(c.text);
        EXPECT_TRUE(result.ok) << QString::fromUtf16(c.text).toStdString();
        EXPECT_EQ(result.bytes.toHex(), c.bytes.toHex()) << QString::fromUtf16(c.text).toStdString();
    }
}

TEST(Base64, UsesTheOtherBitOrderThanTemplateCodes) {
    // "O" is 14 = 001110 most significant first; "OA" gives the byte 00111000.
    EXPECT_EQ(base64ToBytes(u"OA").bytes, QByteArray::fromHex("38"));
}

TEST(Base64, EncodesWithoutPadding) {
    EXPECT_EQ(bytesToBase64(QByteArray::fromHex("4142")), u"QUI");
    EXPECT_EQ(bytesToBase64(QByteArray::fromHex("414243")), u"QUJD");
    EXPECT_EQ(bytesToBase64(QByteArray::fromHex("41")), u"QQ");
    // Empty bytes give an empty string, with no padding added.
    EXPECT_EQ(bytesToBase64(QByteArray()), QString());
}

TEST(Base64, BadCharacterIsReportedAndStopsTheReading) {
    ScriptedMessageService messages;
    const Base64Result result = base64ToBytes(u"QU*D", &messages);
    EXPECT_FALSE(result.ok);
    // Only "QU" was written; the length still follows the whole text.
    EXPECT_EQ(result.bytes, QByteArray::fromHex("4140 00"));
    // Exactly one message is shown for the bad character, since reading stops there instead of
    // reporting each later character.
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].caption, u"tessel Engine SDK (Base)");
    EXPECT_EQ(messages.shown()[0].text,
              u"There was a non-Base64 character where only Base64 characters are allowed. "
              u"Please check the source and possible tessel updates.");

    EXPECT_FALSE(base64ToBytes(u"QUJD\u00e4").ok) << "non-ASCII is outside the alphabet";
}

TEST(Base64, LongInputsRoundTrip) {
    // Longer than any fixed buffer the format ever needed: 20,000 bytes.
    QByteArray bytes(20000, '\0');
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>((i * 7919) & 0xFF);
    const QString text = bytesToBase64(bytes);
    // (8 × n + 5) / 6 is the unpadded character count rounded up: 20,000 bytes give 160,005 / 6 =
    // 26,667 characters.
    EXPECT_EQ(text.size(), (8 * bytes.size() + 5) / 6);
    const Base64Result back = base64ToBytes(text);
    EXPECT_TRUE(back.ok);
    EXPECT_EQ(back.bytes, bytes);
}
