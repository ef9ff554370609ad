#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "engine/base/template_bits.h"
#include "engine/base/template_file.h"
#include "engine/skills/skill_template.h"
#include "skill_test_support.h"
#include "test_support.h"

using namespace tessel;

namespace {

TSkillTemplate Decoded(const QString& code, const SkillTable& skills) {
    TSkillTemplate result;
    EXPECT_TRUE(DecodeSkillTemplate(code, skills, result)) << code.toStdString();
    return result;
}

// A template of real skills: an Assassin/Warrior bar with three attributes.
TSkillTemplate AssassinBar() {
    TSkillTemplate bar;
    bar.Primary = 7;
    bar.Secondary = 1;
    bar.AttributeCount = 3;
    bar.Attributes[0] = {29, 12};
    bar.Attributes[1] = {31, 3};
    bar.Attributes[2] = {35, 12};
    bar.Skills = {782, 952, 1018, 5, 25, 57, 2356, 0};
    return bar;
}

} // namespace

TEST(SkillTemplate, FreshTemplatesRoundTrip) {
    const TTesselSkillEngine engine = test::FixtureSkillEngine();
    for (int primary = 1; primary <= 10; ++primary) {
        const QString code = NewSkillTemplateCode(primary);
        const TSkillTemplate decoded = Decoded(code, engine.skills());
        EXPECT_EQ(decoded.TemplateType, 14);
        EXPECT_EQ(decoded.HeaderBits, 8);
        EXPECT_EQ(decoded.Primary, primary);
        EXPECT_EQ(decoded.Secondary, 0);
        EXPECT_EQ(decoded.AttributeCount, 0);
        EXPECT_EQ(decoded.Skills, (std::array<int, 8>{}));
        EXPECT_EQ(SkillTemplateCode(decoded, false), code);
    }
    const QString random = NewSkillTemplateCode();
    EXPECT_EQ(Decoded(random, engine.skills()).HeaderBits, 8);
}

TEST(SkillTemplate, RealBarRoundTripsWithFittedWidths) {
    const TTesselSkillEngine engine = test::FixtureSkillEngine();
    const QString code = SkillTemplateCode(AssassinBar(), false);
    TSkillTemplate decoded = Decoded(code, engine.skills());
    EXPECT_EQ(decoded.Primary, 7);
    EXPECT_EQ(decoded.Secondary, 1);
    EXPECT_EQ(decoded.AttributeBitsCode, 2) << "ids up to 35 take 6 bits";
    EXPECT_EQ(decoded.SkillBitsCode, 4) << "ids up to 2,356 take 12 bits";
    EXPECT_EQ(decoded.Attributes[2].AttributeID, 35);
    EXPECT_EQ(decoded.Attributes[2].Rank, 12);
    EXPECT_EQ(decoded.Skills, AssassinBar().Skills);
    EXPECT_EQ(SkillTemplateCode(decoded, false), code);

    // The fields in the game's order, read by hand: header, professions, attributes.
    TemplateBits bits;
    ASSERT_TRUE(CodeToBits(code, bits));
    EXPECT_EQ(ReadBits(bits, 0, 4), 14u);
    EXPECT_EQ(ReadBits(bits, 4, 4), 0u);
    EXPECT_EQ(ReadBits(bits, 8, 2), 0u);
    EXPECT_EQ(ReadBits(bits, 10, 4), 7u);
    EXPECT_EQ(ReadBits(bits, 14, 4), 1u);
    EXPECT_EQ(ReadBits(bits, 18, 4), 3u);
    EXPECT_EQ(ReadBits(bits, 22, 4), 2u);
    EXPECT_EQ(ReadBits(bits, 26, 6), 29u);
    EXPECT_EQ(ReadBits(bits, 32, 4), 12u);
    // 8 + 2 + 8 + 8 + 3 × 10 + 4 + 8 × 12 bits
    EXPECT_EQ(code.size(), (156 + 5) / 6);
}

TEST(SkillTemplate, OldHeader) {
    const TTesselSkillEngine engine = test::FixtureSkillEngine();
    const TSkillTemplate fresh = Decoded(u"OQAAAAAAAAAAAAAA"_qs, engine.skills());
    TemplateBits bits;
    TSkillTemplate fitted = fresh;
    FitSkillTemplateWidths(fitted);
    EXPECT_EQ(EncodeSkillTemplate(fitted, bits, true), 90);
    const QString oldCode = SkillTemplateCode(fresh, true);
    EXPECT_EQ(oldCode.size(), 15);
    const TSkillTemplate decoded = Decoded(oldCode, engine.skills());
    EXPECT_EQ(decoded.TemplateType, 0);
    EXPECT_EQ(decoded.HeaderBits, 4);
    EXPECT_EQ(decoded.Primary, 1);

    const TSkillTemplate bar = Decoded(SkillTemplateCode(AssassinBar(), true), engine.skills());
    EXPECT_EQ(bar.Skills, AssassinBar().Skills);
    EXPECT_EQ(bar.Attributes, AssassinBar().Attributes);
}

TEST(SkillTemplate, RejectsBadHeadersAndEmptyCodes) {
    const TTesselSkillEngine engine = test::FixtureSkillEngine();
    TSkillTemplate untouched = AssassinBar();
    // "O" = 14 then "B" = version 1; "B" alone = 1 (neither 14 nor 0); nothing to read.
    for (const char16_t* code : {u"OBAAAAAAAAAAAAAA", u"BAAAAAAAAAAAAAAA", u"", u" OQAAAAAAAAAAAAAA", u"%%%"})
        EXPECT_FALSE(DecodeSkillTemplate(QString::fromUtf16(code), engine.skills(), untouched));
    EXPECT_EQ(untouched, AssassinBar()) << "a rejected code leaves the template alone";
}

TEST(SkillTemplate, WidthsFollowTheLargestIds) {
    struct Case {
        int attribute;
        int skill;
        int attributeCode;
        int skillCode;
    };
    for (const Case& c : {Case{15, 255, 0, 0}, Case{16, 256, 1, 1}, Case{44, 511, 2, 1}, Case{0, 4095, 0, 4}}) {
        TSkillTemplate bar;
        bar.Primary = 1;
        bar.AttributeCount = 1;
        bar.Attributes[0] = {c.attribute, 5};
        bar.Skills[3] = c.skill;
        FitSkillTemplateWidths(bar);
        EXPECT_EQ(bar.AttributeBitsCode, c.attributeCode) << c.attribute;
        EXPECT_EQ(bar.SkillBitsCode, c.skillCode) << c.skill;
    }
}

TEST(SkillTemplate, UnknownSkillsBecomeEmptySlotsAndShortCodesReadZeros) {
    const TTesselSkillEngine engine = test::FixtureSkillEngine();
    TSkillTemplate bar = AssassinBar();
    bar.Skills[7] = 3999; // not in the fixture database
    const TSkillTemplate decoded = Decoded(SkillTemplateCode(bar, false), engine.skills());
    EXPECT_EQ(decoded.Skills[7], 0);
    EXPECT_EQ(decoded.Skills[0], 782);

    // Cut after the professions: no attributes, empty slots.
    const QString code = SkillTemplateCode(bar, false);
    const TSkillTemplate cut = Decoded(code.left(3), engine.skills());
    EXPECT_EQ(cut.Primary, 7);
    EXPECT_EQ(cut.Secondary, 1);
    EXPECT_EQ(cut.AttributeCount, 0);
    EXPECT_EQ(cut.Skills, (std::array<int, 8>{}));
}

TEST(SkillTemplate, NeverWritesMoreThanFifteenAttributes) {
    const TTesselSkillEngine engine = test::FixtureSkillEngine();
    TSkillTemplate bar = AssassinBar();
    bar.AttributeCount = 16;
    for (int i = 0; i < 16; ++i)
        bar.Attributes[static_cast<std::size_t>(i)] = {i, 1};
    const TSkillTemplate decoded = Decoded(SkillTemplateCode(bar, false), engine.skills());
    EXPECT_EQ(decoded.AttributeCount, 15);
    EXPECT_EQ(decoded.Skills, bar.Skills) << "the skills after the attributes are still where they belong";
}

TEST(SkillTemplateFile, FirstLineIsTheCodeAndWritesEndWithCrLf) {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Bar.txt"_qs);
    test::WriteBytes(path, "OQAAAAAAAAAAAAAA trailing words\r\nsecond line\r\n");
    EXPECT_EQ(ReadTemplateFile(path), u"OQAAAAAAAAAAAAAA trailing words"_qs);
    QString error;
    ASSERT_TRUE(WriteTemplateFile(path, u"OgAAAAAAAAAAAAAA"_qs, &error)) << error.toStdString();
    EXPECT_EQ(test::ReadBytes(path), QByteArray("OgAAAAAAAAAAAAAA\r\n"));
    EXPECT_FALSE(ReadTemplateFile(dir.filePath(u"missing.txt"_qs)));
    EXPECT_FALSE(WriteTemplateFile(dir.filePath(u"no/such/folder/x.txt"_qs), u"OQAA"_qs, &error));
    EXPECT_FALSE(error.isEmpty());
}
