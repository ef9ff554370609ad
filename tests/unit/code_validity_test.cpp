// Skill and equipment codes decode only when every field is in range and
// nothing but zero bits follows the last one; anything else is rejected with
// the template left alone.
#include "engine/base/template_bits.h"
#include "engine/equipment/equipment_template.h"
#include "engine/skills/skill_template.h"
#include "skill_test_support.h"
#include "test_support.h"

#include <gtest/gtest.h>

using namespace tessel;

namespace {

// A Ritualist/Monk bar whose fields the cases below bend one at a time.
SkillTemplate ritualistBar() {
    SkillTemplate bar;
    bar.primary = 8;
    bar.secondary = 3;
    bar.attributeCount = 2;
    bar.attributes[0] = {32, 12};
    bar.attributes[1] = {44, 3};
    bar.skills = {782, 952, 0, 5, 25, 0, 0, 0};
    return bar;
}

} // namespace

TEST(SkillCodeValidity, AcceptsRealCodesWithZeroPaddingOrANoteAfterThem) {
    const SkillEngine engine = test::fixtureSkillEngine();
    const QString code = skillTemplateCode(ritualistBar(), false);
    for (const QString& text : {code, code + u"A"_qs, code + u"AAA"_qs, code + u" my build"_qs,
                                code + u"]"_qs, u"OwFj0xfzITOMMMHMie4O0kxZ6P"_qs}) {
        SkillTemplate decoded;
        const QString reason = test::failureOf(decodeSkillTemplate(text, engine.skills(), decoded));
        EXPECT_TRUE(reason.isEmpty()) << text.toStdString() << ": " << reason.toStdString();
    }
}

TEST(SkillCodeValidity, RejectsFieldsOutOfRangeAndTextThatIsNoCode) {
    const SkillEngine engine = test::fixtureSkillEngine();
    const auto withPrimary = [](int primary, int width) {
        SkillTemplate bar = ritualistBar();
        bar.primary = primary;
        bar.professionBitsCode = width;
        TemplateBits bits;
        fitSkillTemplateWidths(bar);
        return bitsToCode(bits, encodeSkillTemplate(bar, bits, false));
    };
    const auto withAttribute = [](int id) {
        SkillTemplate bar = ritualistBar();
        bar.attributes[1].attributeId = id;
        return skillTemplateCode(bar, false);
    };
    const QString code = skillTemplateCode(ritualistBar(), false);
    // The last character of the code with one more bit set than the padding allows.
    QString lastBitSet = code;
    lastBitSet.back() = QLatin1Char(TemplateAlphabet[templateCharValue(code.back().unicode()) | 32]);

    struct Case {
        QString code;
        const char* reason; // a part of the reason
    };
    const Case cases[] = {
        {u"Q???"_qs, "ends before"},                // old header, then nothing
        {u"what is this"_qs, "Profession 673"},     // "what" reads professions 673/181
        {u"OQAA AAA"_qs, "ends before"},            // a code cut at a blank
        {code.chopped(1), "ends before"},           // one character short
        {code + u"B"_qs, "goes on after"},          // a set bit after the last skill
        {code + u"AAAAw"_qs, "goes on after"},      // further data after zero characters
        {lastBitSet, "goes on after"},              // a set padding bit
        {withPrimary(11, 0), "Profession 11"},      // one past the Dervish
        {withPrimary(15, 0), "Profession 15"},      // the largest 4-bit value
        {withPrimary(673, 3), "Profession 673"},    // a wide field
        {withAttribute(26), "Attribute 26"},        // a gap in the game's ids
        {withAttribute(45), "Attribute 45"},        // past Mysticism
        {u"OBAAAAAAAAAAAAAA"_qs, "does not start"}, // version 1
        {u""_qs, "empty"},
    };
    for (const Case& c : cases) {
        SkillTemplate untouched = ritualistBar();
        const QString reason = test::failureOf(decodeSkillTemplate(c.code, engine.skills(), untouched));
        EXPECT_FALSE(reason.isEmpty()) << c.code.toStdString();
        EXPECT_TRUE(reason.contains(QLatin1String(c.reason)))
            << c.code.toStdString() << ": " << reason.toStdString();
        EXPECT_EQ(untouched, ritualistBar());
    }
    // The edges that stay: profession 10, attributes 0, 25, 29 and 44.
    for (const QString& text :
         {withPrimary(10, 0), withAttribute(25), withAttribute(29), withAttribute(0), withAttribute(44)}) {
        SkillTemplate decoded;
        EXPECT_TRUE(decodeSkillTemplate(text, engine.skills(), decoded)) << text.toStdString();
    }
}

TEST(EquipmentCodeValidity, PaddingMayBeZeroOnly) {
    const QString monkStaff = u"PkpBUnYjleqwmkI900mkIDLbikIHRvmkILhzmkINB"_qs;
    EquipmentTemplate decoded;
    ASSERT_TRUE(decodeEquipTemplate(monkStaff, decoded));
    const EquipmentTemplate staff = decoded;
    // A shipped code carries one "A" more than its fields need.
    EXPECT_TRUE(decodeEquipTemplate(monkStaff + u"A"_qs, decoded));
    EXPECT_TRUE(decodeEquipTemplate(monkStaff + u"]"_qs, decoded)) << "the end of a link";
    for (const QString& text :
         {monkStaff + u"B"_qs, monkStaff + u"AAg"_qs, monkStaff.chopped(1), u"PkpB"_qs}) {
        EXPECT_FALSE(decodeEquipTemplate(text, decoded)) << text.toStdString();
        EXPECT_EQ(decoded, staff);
    }
}
