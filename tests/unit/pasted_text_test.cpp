#include "engine/browse/pasted_text.h"
#include "engine/skills/skill_template.h"
#include "skill_test_support.h"

#include <gtest/gtest.h>

namespace tessel {
namespace {

TEST(PastedText, ClassifiesWhatThePlayerCopied) {
    const SkillEngine engine = test::fixtureSkillEngine();
    const QString skill = skillTemplateCode(test::assassinBar(), false);
    const QString equip = u"PEBA"_qs;
    const QString link = u"tesl://template2/"_qs + skill + u"/My%20Bar"_qs;
    struct Case {
        QString text;
        PastedTextKind kind;
        QString name;
        QString code;
    };
    const Case cases[] = {
        {u"["_qs + u"Shadow Form;"_qs + skill + u"]\r\n"_qs, PastedTextKind::SkillCode, u"Shadow Form"_qs,
         skill},
        {u"  "_qs + skill + u"\n"_qs, PastedTextKind::SkillCode, QString(), skill},
        {u"[Tank;"_qs + equip + u"]"_qs, PastedTextKind::EquipmentCode, u"Tank"_qs, equip},
        {equip, PastedTextKind::EquipmentCode, QString(), equip},
        // The name is split off at the first ";", so a link in it stays whole.
        {u"[tesl://channel2/Ann%3BBob;"_qs + skill + u"]"_qs, PastedTextKind::Link, QString(),
         u"tesl://channel2/Ann%3BBob"_qs},
        {u"\t"_qs + link + u"\r\n"_qs, PastedTextKind::Link, QString(), link},
        {u"tesl0000?download>AB<"_qs, PastedTextKind::TeslCode, QString(), u"tesl0000?download>AB<"_qs},
        {u"tesl+007>x<"_qs, PastedTextKind::TeslCode, QString(), u"tesl+007>x<"_qs},
        // A negative number is no TESL header: the text is then tried as a code.
        {u"tesl-001>x<"_qs, PastedTextKind::Unsupported, QString(), u"tesl-001>x<"_qs},
        {u"teslXXXX"_qs, PastedTextKind::Unsupported, QString(), u"teslXXXX"_qs},
        {u"OQ"_qs, PastedTextKind::Ignore, QString(), QString()},
        {u"  [;]  "_qs, PastedTextKind::Ignore, QString(), QString()},
        {u"Hello, what build?"_qs, PastedTextKind::Unsupported, QString(), u"Hello, what build?"_qs},
        {u"[;"_qs + skill + u"]"_qs, PastedTextKind::SkillCode, QString(), skill},
        {u"[Bar;]"_qs, PastedTextKind::Unsupported, u"Bar"_qs, QString()},
        {u"[a;b;c]"_qs, PastedTextKind::Unsupported, u"a"_qs, u"b;c"_qs},
        // Without the closing "]" the whole text is the code; it ends at the first
        // character outside the code alphabet, so the "[" spoils it.
        {u"[Bar;"_qs + skill, PastedTextKind::Unsupported, QString(), u"[Bar;"_qs + skill},
    };
    for (const Case& c : cases) {
        const PastedText pasted = classifyPastedText(c.text, engine.skills());
        EXPECT_EQ(pasted.kind, c.kind) << c.text.toStdString();
        EXPECT_EQ(pasted.name, c.name) << c.text.toStdString();
        EXPECT_EQ(pasted.code, c.code) << c.text.toStdString();
    }
}

TEST(PastedText, ChatCodeKeepsTheNameFromEndingEarly) {
    EXPECT_EQ(chatCode(u"Shadow Form"_qs, u"OwBj"_qs), u"[Shadow Form;OwBj]"_qs);
    EXPECT_EQ(chatCode(u"[A;B] v2;]"_qs, u"OwBj"_qs), u"[[AB v2;OwBj]"_qs);

    // What chatCode writes reads back as the same name and code.
    const SkillEngine engine = test::fixtureSkillEngine();
    const QString skill = skillTemplateCode(test::assassinBar(), false);
    const PastedText pasted = classifyPastedText(chatCode(u"Tank; PvE]"_qs, skill), engine.skills());
    EXPECT_EQ(pasted.kind, PastedTextKind::SkillCode);
    EXPECT_EQ(pasted.name, u"Tank PvE"_qs);
    EXPECT_EQ(pasted.code, skill);
}

} // namespace
} // namespace tessel
