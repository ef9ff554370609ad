/*
 * Converts skill template codes to and from a SkillTemplate. Decoding reads the bit fields in
 * order (header, the width code and the two professions, the attribute count and width, the
 * id/rank pairs, the skill width and eight skill ids) while q tracks the position. It then
 * requires zero bits only after the last field, and it changes the caller's template only after
 * every check has passed. Encoding is driven by skillTemplateCode: the widths are fitted to the
 * ids, the same fields are written with n as the cursor, the result is padded, and the bits are
 * turned into text. Fresh codes come from a fixed table indexed by primary profession.
 */
#include "engine/skills/skill_template.h"

#include "engine/base/game_ids.h"
#include "engine/base/template_bits.h"
#include "engine/skills/skill_tables.h"

#include <QRandomGenerator>
#include <algorithm>
#include <bit>

namespace tessel {

namespace {

// These are the header values. The new header is the type followed by the version in 4 bits each.
// The old header is the version alone.
constexpr int NewTemplateType = 14;
constexpr int Version = 0;

int read(const TemplateBits& bits, int position, int count) {
    return static_cast<int>(readBits(bits, position, count));
}

// The value is cast through uint32 so a negative int keeps its two's-complement low bits. The
// cursor then moves past the field.
void write(TemplateBits& bits, int& position, int count, int value) {
    writeBits(bits, position, count, static_cast<std::uint64_t>(static_cast<std::uint32_t>(value)));
    position += count;
}

// The smallest width ≥ minimum whose range holds the value.
int widthFor(int value, int minimum) {
    // Negative values count as 0, which has a bit width of 0, so they get the minimum. For
    // example, 3000 needs 12 bits, while 200 with a minimum of 8 gets 8.
    const auto bits = static_cast<int>(std::bit_width(static_cast<unsigned>(std::max(value, 0))));
    return std::max(bits, minimum);
}

} // namespace

Result<void> decodeSkillTemplate(const QString& code, const SkillTable& skills,
                                 SkillTemplate& skillTemplate) {
    TemplateBits bits;
    if (!codeToBits(code, bits))
        return Failure(QStringLiteral("The skill code is empty."));

    SkillTemplate decoded;
    // The new header is tried first. A code whose first 4 bits are not 14 falls through to the old
    // test, which needs those bits to be 0.
    if (read(bits, 0, 4) == NewTemplateType && read(bits, 4, 4) == Version) {
        decoded.headerBits = 8;
        decoded.templateType = NewTemplateType;
    } else if (read(bits, 0, 4) == Version) {
        decoded.headerBits = 4;
        decoded.templateType = 0;
    } else {
        return Failure(QStringLiteral("The code does not start like a skill code."));
    }

    int q = decoded.headerBits;
    decoded.professionBitsCode = read(bits, q, 2);
    // A width code of 0 gives 4-bit profession fields, and 3 gives 10-bit fields. q then skips the
    // code and both fields.
    const int professionBits = 2 * decoded.professionBitsCode + 4;
    decoded.primary = read(bits, q + 2, professionBits);
    decoded.secondary = read(bits, q + 2 + professionBits, professionBits);
    q += 2 + 2 * professionBits;
    // Both professions must lie in the game's range. Profession::None, which is 0, is allowed.
    for (const int profession : {decoded.primary, decoded.secondary}) {
        if (profession < Profession::None || profession > Profession::Last)
            return Failure(QStringLiteral("Profession %1 is not one of the game's (0 to %2).")
                               .arg(profession)
                               .arg(Profession::Last));
    }

    decoded.attributeCount = read(bits, q, 4);
    decoded.attributeBitsCode = read(bits, q + 4, 4);
    q += 8;
    const int attributeBits = decoded.attributeBitsCode + 4;
    // The count field is 4 bits wide, so at most 15 entries are read, which fits the array of 16.
    // Each entry is an id of attributeBits followed by a 4-bit rank.
    for (int i = 0; i < decoded.attributeCount; ++i) {
        const AttributeRank attribute{read(bits, q, attributeBits), read(bits, q + attributeBits, 4)};
        if (!Attribute::isTemplateId(attribute.attributeId))
            return Failure(
                QStringLiteral("Attribute %1 is not one of the game's.").arg(attribute.attributeId));
        decoded.attributes[static_cast<std::size_t>(i)] = attribute;
        q += attributeBits + 4;
    }

    decoded.skillBitsCode = read(bits, q, 4);
    q += 4;
    const int skillBits = decoded.skillBitsCode + 8;
    for (int& slot : decoded.skills) {
        const int id = read(bits, q, skillBits);
        q += skillBits;
        // An id the table does not hold, including an unused slot, becomes the empty slot 0 rather
        // than a failure.
        slot = skills.find(id) ? id : 0;
    }

    // The code holds every field, and after the last one only zero bits (the
    // game's own codes sometimes carry whole "A" characters of padding).
    switch (codeEndAt(bits, q)) {
    case CodeEnd::Cut:
        return Failure(QStringLiteral("The skill code ends before its last skill."));
    case CodeEnd::GoesOn:
        return Failure(QStringLiteral("The skill code goes on after its last skill."));
    case CodeEnd::Whole:
        break;
    }
    skillTemplate = decoded;
    return {};
}

void fitSkillTemplateWidths(SkillTemplate& skillTemplate) {
    // The attribute search starts at 15, and the skill search starts at 255, so the widths never
    // drop below 4 and 8 bits. The resulting codes stay in the 4-bit fields because of the cap at
    // 15. For example, attribute 40 needs 6 bits and gets code 2.
    const int count = std::clamp(skillTemplate.attributeCount, 0, SkillTemplate::MaxAttributes);
    int largestAttribute = 15;
    for (int i = 0; i < count; ++i)
        largestAttribute =
            std::max(largestAttribute, skillTemplate.attributes[static_cast<std::size_t>(i)].attributeId);
    skillTemplate.attributeBitsCode = std::min(widthFor(largestAttribute, 4) - 4, 15);

    int largestSkill = 255;
    for (const int id : skillTemplate.skills)
        largestSkill = std::max(largestSkill, id);
    // For example, skill id 3000 gives a bit width of 12, so the code is 4 and the skill fields
    // are 12 bits wide.
    skillTemplate.skillBitsCode = std::min(widthFor(largestSkill, 8) - 8, 15);
}

int encodeSkillTemplate(const SkillTemplate& skillTemplate, TemplateBits& bits, bool oldFormat) {
    int n = 0;
    if (!oldFormat)
        write(bits, n, 4, NewTemplateType);
    write(bits, n, 4, Version);

    // Every width code is clamped to what its field can hold: 2 bits for professions and 4 bits
    // for the others. This keeps the field widths consistent with what the decoder will compute.
    const int professionCode = std::clamp(skillTemplate.professionBitsCode, 0, 3);
    const int professionBits = 2 * professionCode + 4;
    write(bits, n, 2, professionCode);
    write(bits, n, professionBits, skillTemplate.primary);
    write(bits, n, professionBits, skillTemplate.secondary);

    const int count = std::clamp(skillTemplate.attributeCount, 0, SkillTemplate::MaxAttributes);
    const int attributeCode = std::clamp(skillTemplate.attributeBitsCode, 0, 15);
    write(bits, n, 4, count);
    write(bits, n, 4, attributeCode);
    for (int i = 0; i < count; ++i) {
        const AttributeRank& attribute = skillTemplate.attributes[static_cast<std::size_t>(i)];
        write(bits, n, attributeCode + 4, attribute.attributeId);
        write(bits, n, 4, attribute.rank);
    }

    const int skillCode = std::clamp(skillTemplate.skillBitsCode, 0, 15);
    write(bits, n, 4, skillCode);
    for (const int id : skillTemplate.skills)
        write(bits, n, skillCode + 8, id);

    // The length is rounded up to a multiple of six, for example 70 becomes 72, and the gap is
    // filled with zero bits. n itself is not advanced, so the caller gets the length before the
    // padding.
    const int padded = (n + 5) / 6 * 6;
    writeBits(bits, n, padded - n, 0);
    return n;
}

QString skillTemplateCode(SkillTemplate skillTemplate, bool oldFormat) {
    TemplateBits bits;
    // The template is taken by value, so fitting the widths here leaves the caller's copy
    // unchanged.
    fitSkillTemplateWidths(skillTemplate);
    const int count = encodeSkillTemplate(skillTemplate, bits, oldFormat);
    return bitsToCode(bits, count);
}

QString newSkillTemplateCode(int primary) {
    static const char16_t* const Codes[] = {
        u"OQAAAAAAAAAAAAAA", u"OgAAAAAAAAAAAAAA", u"OwAAAAAAAAAAAAAA", u"OABAAAAAAAAAAAAA",
        u"OQBAAAAAAAAAAAAA", u"OgBAAAAAAAAAAAAA", u"OwBAAAAAAAAAAAAA", u"OACAAAAAAAAAAAAA",
        u"OQCAAAAAAAAAAAAA", u"OgCAAAAAAAAAAAAA",
    };
    // Out-of-range primaries are clamped to 1..10 before indexing the table of ten codes, so the
    // index is always 0 to 9.
    return QString::fromUtf16(Codes[std::clamp(primary, 1, 10) - 1]);
}

QString newSkillTemplateCode() {
    // bounded excludes its upper bound, so this picks 1 to 10.
    return newSkillTemplateCode(QRandomGenerator::global()->bounded(1, 11));
}

} // namespace tessel
