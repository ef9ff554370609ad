/*
 * Tests the skill template code: converting a SkillTemplate to and from its text code, fitting
 * field widths to the largest ids, the old header, rejecting bad codes, and the template text
 * file. Most tests encode with skillTemplateCode, decode again against the fixture skill table,
 * and compare the two templates or the two codes. The profession width is given by the caller,
 * while fitSkillTemplateWidths sets the attribute and skill widths from the ids the template
 * holds.
 */
#include "engine/base/template_bits.h"
#include "engine/base/template_file.h"
#include "engine/skills/skill_template.h"
#include "skill_test_support.h"
#include "test_support.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tessel;
using test::assassinBar;

namespace {

// Records a test failure for a code that does not decode. Because a rejected code leaves the
// output alone, the result is then a default template.
SkillTemplate decodeCode(const QString& code, const SkillTable& skills) {
    SkillTemplate result;
    EXPECT_TRUE(decodeSkillTemplate(code, skills, result)) << code.toStdString();
    return result;
}

} // namespace

TEST(SkillTemplate, FreshTemplatesRoundTrip) {
    const SkillEngine engine = test::fixtureSkillEngine();
    // Primaries 1 to 10 each give a new template. It has the current type 14, an 8-bit header, no
    // secondary profession, no attributes and eight empty slots, and re-encoding it reproduces the
    // same code.
    for (int primary = 1; primary <= 10; ++primary) {
        const QString code = newSkillTemplateCode(primary);
        const SkillTemplate decoded = decodeCode(code, engine.skills());
        EXPECT_EQ(decoded.templateType, 14);
        EXPECT_EQ(decoded.headerBits, 8);
        EXPECT_EQ(decoded.primary, primary);
        EXPECT_EQ(decoded.secondary, 0);
        EXPECT_EQ(decoded.attributeCount, 0);
        EXPECT_EQ(decoded.skills, (std::array<int, 8>{}));
        EXPECT_EQ(skillTemplateCode(decoded, false), code);
    }
    // Calling it without a primary still gives a code that decodes with the 8-bit header.
    const QString random = newSkillTemplateCode();
    EXPECT_EQ(decodeCode(random, engine.skills()).headerBits, 8);
}

TEST(SkillTemplate, RealBarRoundTripsWithFittedWidths) {
    const SkillEngine engine = test::fixtureSkillEngine();
    const QString code = skillTemplateCode(assassinBar(), false);
    SkillTemplate decoded = decodeCode(code, engine.skills());
    EXPECT_EQ(decoded.primary, 7);
    EXPECT_EQ(decoded.secondary, 1);
    EXPECT_EQ(decoded.attributeBitsCode, 2) << "ids up to 35 take 6 bits";
    EXPECT_EQ(decoded.skillBitsCode, 4) << "ids up to 2,356 take 12 bits";
    EXPECT_EQ(decoded.attributes[2].attributeId, 35);
    EXPECT_EQ(decoded.attributes[2].rank, 12);
    EXPECT_EQ(decoded.skills, assassinBar().skills);
    EXPECT_EQ(skillTemplateCode(decoded, false), code);

    // The fields in the game's order, read by hand: header, professions, attributes.
    TemplateBits bits;
    ASSERT_TRUE(codeToBits(code, bits));
    EXPECT_EQ(readBits(bits, 0, 4), 14u);
    EXPECT_EQ(readBits(bits, 4, 4), 0u);
    EXPECT_EQ(readBits(bits, 8, 2), 0u);
    EXPECT_EQ(readBits(bits, 10, 4), 7u);
    EXPECT_EQ(readBits(bits, 14, 4), 1u);
    EXPECT_EQ(readBits(bits, 18, 4), 3u);
    EXPECT_EQ(readBits(bits, 22, 4), 2u);
    EXPECT_EQ(readBits(bits, 26, 6), 29u);
    EXPECT_EQ(readBits(bits, 32, 4), 12u);
    // 8 + 2 + 8 + 8 + 3 × 10 + 4 + 8 × 12 bits
    EXPECT_EQ(code.size(), (156 + 5) / 6);
}

TEST(SkillTemplate, ProfessionFieldsOfEveryWidth) {
    // The two bits after the header give the width of both profession fields,
    // 2p + 4 bits; every later field moves with it. The game writes p = 0, but
    // codes with wider fields are valid. These codes were put together bit by
    // bit from that layout: the Assassin/Warrior bar with p = 0 to 3.
    struct Case {
        int widthCode;
        QString code;
    };
    const Case cases[] = {
        {0, u"OwFj0xfzITOM4O6PFAZA5A0kAA"_qs},
        {1, u"O0RwId83MykDDuj+TBQGQOANJAA"_qs},
        {2, u"O4BBMSH/NjM5wg7o/UAkBkDQTCAA"_qs},
        {3, u"O8BEAj0xfzITOM4O6PFAZA5A0kAA"_qs},
    };
    const SkillEngine engine = test::fixtureSkillEngine();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.widthCode);
        SkillTemplate bar = assassinBar();
        bar.professionBitsCode = c.widthCode;
        // Fitting resets the attribute and skill widths but keeps the profession width set just
        // above. This is why the encoded code carries that width.
        fitSkillTemplateWidths(bar);
        EXPECT_EQ(decodeCode(c.code, engine.skills()), bar);
        EXPECT_EQ(skillTemplateCode(bar, false), c.code) << "the encoder keeps the width it was given";

        // The old-header encoding (true) also keeps the wider profession fields and every later
        // field.
        const SkillTemplate old = decodeCode(skillTemplateCode(bar, true), engine.skills());
        EXPECT_EQ(old.professionBitsCode, c.widthCode);
        EXPECT_EQ(old.secondary, 1);
        EXPECT_EQ(old.attributes, bar.attributes);
        EXPECT_EQ(old.skills, bar.skills);
    }
}

TEST(SkillTemplate, OldHeader) {
    const SkillEngine engine = test::fixtureSkillEngine();
    const SkillTemplate fresh = decodeCode(u"OQAAAAAAAAAAAAAA"_qs, engine.skills());
    TemplateBits bits;
    SkillTemplate fitted = fresh;
    fitSkillTemplateWidths(fitted);
    // The returned 90 is the number of bits written; 15 six-bit characters hold exactly that,
    // matching the length checked below.
    EXPECT_EQ(encodeSkillTemplate(fitted, bits, true), 90);
    const QString oldCode = skillTemplateCode(fresh, true);
    EXPECT_EQ(oldCode.size(), 15);
    const SkillTemplate decoded = decodeCode(oldCode, engine.skills());
    // An old-header code decodes as type 0 with a 4-bit header instead of the 8 bits of a current
    // one.
    EXPECT_EQ(decoded.templateType, 0);
    EXPECT_EQ(decoded.headerBits, 4);
    EXPECT_EQ(decoded.primary, 1);

    const SkillTemplate bar = decodeCode(skillTemplateCode(assassinBar(), true), engine.skills());
    EXPECT_EQ(bar.skills, assassinBar().skills);
    EXPECT_EQ(bar.attributes, assassinBar().attributes);
}

TEST(SkillTemplate, RejectsBadHeadersAndEmptyCodes) {
    const SkillEngine engine = test::fixtureSkillEngine();
    // Starts as a real bar, so the check after the loop would see any field that a failed decode
    // overwrote.
    SkillTemplate untouched = assassinBar();
    // "O" = 14 then "B" = version 1; "B" alone = 1 (neither 14 nor 0); nothing to read.
    for (const char16_t* code : {u"OBAAAAAAAAAAAAAA", u"BAAAAAAAAAAAAAAA", u"", u" OQAAAAAAAAAAAAAA", u"%%%"})
        EXPECT_FALSE(decodeSkillTemplate(QString::fromUtf16(code), engine.skills(), untouched));
    EXPECT_EQ(untouched, assassinBar()) << "a rejected code leaves the template alone";
}

TEST(SkillTemplate, WidthsFollowTheLargestIds) {
    struct Case {
        int attribute;
        int skill;
        int attributeCode;
        int skillCode;
    };
    for (const Case& c :
         {Case{15, 255, 0, 0}, Case{16, 256, 1, 1}, Case{44, 511, 2, 1}, Case{0, 4095, 0, 4}}) {
        SkillTemplate bar;
        bar.primary = 1;
        bar.attributeCount = 1;
        bar.attributes[0] = {c.attribute, 5};
        // Only slot 3 holds a skill, so it alone sets the skill width.
        bar.skills[3] = c.skill;
        fitSkillTemplateWidths(bar);
        EXPECT_EQ(bar.attributeBitsCode, c.attributeCode) << c.attribute;
        EXPECT_EQ(bar.skillBitsCode, c.skillCode) << c.skill;
    }
}

TEST(SkillTemplate, UnknownSkillsBecomeEmptySlots) {
    const SkillEngine engine = test::fixtureSkillEngine();
    SkillTemplate bar = assassinBar();
    // On decode, ids that are not in the skill table become 0 and the other slots keep their ids.
    bar.skills[7] = 3999; // not in the fixture database
    const SkillTemplate decoded = decodeCode(skillTemplateCode(bar, false), engine.skills());
    EXPECT_EQ(decoded.skills[7], 0);
    EXPECT_EQ(decoded.skills[0], 782);
}

TEST(SkillTemplate, NeverWritesMoreThanFifteenAttributes) {
    const SkillEngine engine = test::fixtureSkillEngine();
    SkillTemplate bar = assassinBar();
    // The attribute count field is 4 bits wide (bits 18–21 above), so at most 15 attributes can be
    // written. The count and the entries must agree, or the skills would be read from the wrong
    // offset.
    bar.attributeCount = 16;
    for (int i = 0; i < 16; ++i)
        bar.attributes[static_cast<std::size_t>(i)] = {i, 1};
    const SkillTemplate decoded = decodeCode(skillTemplateCode(bar, false), engine.skills());
    EXPECT_EQ(decoded.attributeCount, 15);
    EXPECT_EQ(decoded.skills, bar.skills) << "the skills after the attributes are still where they belong";
}

// Reading returns the first line without its CR LF but keeps the words after the code. Writing
// stores only the code and a CR LF. A missing file reads as a failure, and writing into a missing
// folder fails with an error text.
TEST(SkillTemplateFile, FirstLineIsTheCodeAndWritesEndWithCrLf) {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Bar.txt"_qs);
    test::writeBytes(path, "OQAAAAAAAAAAAAAA trailing words\r\nsecond line\r\n");
    EXPECT_EQ(readTemplateFile(path), u"OQAAAAAAAAAAAAAA trailing words"_qs);
    const Result<void> saved = writeTemplateFile(path, u"OgAAAAAAAAAAAAAA"_qs);
    ASSERT_TRUE(saved) << saved.error().toStdString();
    EXPECT_EQ(test::readBytes(path), QByteArray("OgAAAAAAAAAAAAAA\r\n"));
    EXPECT_FALSE(readTemplateFile(dir.filePath(u"missing.txt"_qs)));
    const Result<void> failed = writeTemplateFile(dir.filePath(u"no/such/folder/x.txt"_qs), u"OQAA"_qs);
    EXPECT_FALSE(failed);
    EXPECT_FALSE(failed.error().isEmpty());
}
