#include "engine/skills/skill_template.h"

#include "engine/base/template_bits.h"
#include "engine/skills/skill_tables.h"

#include <QRandomGenerator>
#include <algorithm>
#include <bit>

namespace tessel {

namespace {

constexpr int NewTemplateType = 14;
constexpr int Version = 0;

int Read(const TemplateBits& bits, int position, int count) {
    return static_cast<int>(ReadBits(bits, position, count));
}

void Write(TemplateBits& bits, int& position, int count, int value) {
    WriteBits(bits, position, count, static_cast<std::uint64_t>(static_cast<std::uint32_t>(value)));
    position += count;
}

// The smallest width ≥ minimum whose range holds the value.
int WidthFor(int value, int minimum) {
    const auto bits = static_cast<int>(std::bit_width(static_cast<unsigned>(std::max(value, 0))));
    return std::max(bits, minimum);
}

} // namespace

bool DecodeSkillTemplate(const QString& code, const SkillTable& skills, TSkillTemplate& skillTemplate) {
    TemplateBits bits;
    if (!CodeToBits(code, bits))
        return false;

    TSkillTemplate decoded;
    if (Read(bits, 0, 4) == NewTemplateType && Read(bits, 4, 4) == Version) {
        decoded.HeaderBits = 8;
        decoded.TemplateType = NewTemplateType;
    } else if (Read(bits, 0, 4) == Version) {
        decoded.HeaderBits = 4;
        decoded.TemplateType = 0;
    } else {
        return false;
    }

    int q = decoded.HeaderBits;
    decoded.ProfessionBitsCode = Read(bits, q, 2);
    const int professionBits = 2 * decoded.ProfessionBitsCode + 4;
    decoded.Primary = Read(bits, q + 2, professionBits);
    decoded.Secondary = Read(bits, q + 2 + professionBits, professionBits);
    q += 2 + 2 * professionBits;

    decoded.AttributeCount = Read(bits, q, 4);
    decoded.AttributeBitsCode = Read(bits, q + 4, 4);
    q += 8;
    const int attributeBits = decoded.AttributeBitsCode + 4;
    for (int i = 0; i < decoded.AttributeCount; ++i) {
        decoded.Attributes[static_cast<std::size_t>(i)] = {Read(bits, q, attributeBits),
                                                           Read(bits, q + attributeBits, 4)};
        q += attributeBits + 4;
    }

    decoded.SkillBitsCode = Read(bits, q, 4);
    q += 4;
    const int skillBits = decoded.SkillBitsCode + 8;
    for (int& slot : decoded.Skills) {
        const int id = Read(bits, q, skillBits);
        q += skillBits;
        slot = skills.find(id) ? id : 0;
    }
    skillTemplate = decoded;
    return true;
}

void FitSkillTemplateWidths(TSkillTemplate& skillTemplate) {
    const int count = std::clamp(skillTemplate.AttributeCount, 0, TSkillTemplate::MaxAttributes);
    int largestAttribute = 15;
    for (int i = 0; i < count; ++i)
        largestAttribute =
            std::max(largestAttribute, skillTemplate.Attributes[static_cast<std::size_t>(i)].AttributeID);
    skillTemplate.AttributeBitsCode = std::min(WidthFor(largestAttribute, 4) - 4, 15);

    int largestSkill = 255;
    for (const int id : skillTemplate.Skills)
        largestSkill = std::max(largestSkill, id);
    skillTemplate.SkillBitsCode = std::min(WidthFor(largestSkill, 8) - 8, 15);
}

int EncodeSkillTemplate(const TSkillTemplate& skillTemplate, TemplateBits& bits, bool oldFormat) {
    int n = 0;
    if (!oldFormat)
        Write(bits, n, 4, NewTemplateType);
    Write(bits, n, 4, Version);

    const int professionCode = std::clamp(skillTemplate.ProfessionBitsCode, 0, 3);
    const int professionBits = 2 * professionCode + 4;
    Write(bits, n, 2, professionCode);
    Write(bits, n, professionBits, skillTemplate.Primary);
    Write(bits, n, professionBits, skillTemplate.Secondary);

    const int count = std::clamp(skillTemplate.AttributeCount, 0, TSkillTemplate::MaxAttributes);
    const int attributeCode = std::clamp(skillTemplate.AttributeBitsCode, 0, 15);
    Write(bits, n, 4, count);
    Write(bits, n, 4, attributeCode);
    for (int i = 0; i < count; ++i) {
        const TSkillAttribute& attribute = skillTemplate.Attributes[static_cast<std::size_t>(i)];
        Write(bits, n, attributeCode + 4, attribute.AttributeID);
        Write(bits, n, 4, attribute.Rank);
    }

    const int skillCode = std::clamp(skillTemplate.SkillBitsCode, 0, 15);
    Write(bits, n, 4, skillCode);
    for (const int id : skillTemplate.Skills)
        Write(bits, n, skillCode + 8, id);

    const int padded = (n + 5) / 6 * 6;
    WriteBits(bits, n, padded - n, 0);
    return n;
}

QString SkillTemplateCode(TSkillTemplate skillTemplate, bool oldFormat) {
    TemplateBits bits;
    FitSkillTemplateWidths(skillTemplate);
    const int count = EncodeSkillTemplate(skillTemplate, bits, oldFormat);
    return BitsToCode(bits, count);
}

QString NewSkillTemplateCode(int primary) {
    static const char16_t* const Codes[] = {
        u"OQAAAAAAAAAAAAAA", u"OgAAAAAAAAAAAAAA", u"OwAAAAAAAAAAAAAA", u"OABAAAAAAAAAAAAA",
        u"OQBAAAAAAAAAAAAA", u"OgBAAAAAAAAAAAAA", u"OwBAAAAAAAAAAAAA", u"OACAAAAAAAAAAAAA",
        u"OQCAAAAAAAAAAAAA", u"OgCAAAAAAAAAAAAA",
    };
    return QString::fromUtf16(Codes[std::clamp(primary, 1, 10) - 1]);
}

QString NewSkillTemplateCode() {
    return NewSkillTemplateCode(QRandomGenerator::global()->bounded(1, 11));
}

} // namespace tessel
