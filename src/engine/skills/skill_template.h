#pragma once

#include "platform/result.h"

#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace tessel {

class SkillTable;
class TemplateBits;

struct AttributeRank {
    int attributeId = 0;
    int rank = 0; // 0 to 15 in a code

    bool operator==(const AttributeRank&) const = default;
};

// A skill template as the game's code holds it: two professions, up to fifteen
// attribute ranks and a bar of eight skills, with the field widths of the code.
struct SkillTemplate {
    static constexpr int MaxAttributes = 15;
    static constexpr int SlotCount = 8;

    int templateType = 14;      // 14 with a type field, 0 for the old header (set by decoding)
    int headerBits = 8;         // 8 or 4 (set by decoding)
    int professionBitsCode = 0; // p: profession fields are 2p + 4 bits wide
    int primary = 0;
    int secondary = 0;
    int attributeCount = 0;    // used entries of Attributes
    int attributeBitsCode = 0; // a: attribute id fields are a + 4 bits wide
    std::array<AttributeRank, 16> attributes{};
    int skillBitsCode = 0; // s: skill id fields are s + 8 bits wide
    std::array<int, SlotCount> skills{};

    bool operator==(const SkillTemplate&) const = default;
};

// Reads a code (at most 100 characters; it ends at the first character outside
// the alphabet, so a note or the "]" of a link may follow it). Skills the table
// lacks become empty slots. Fails, with the template untouched, when the code is empty, its header is neither
// the new (type 14, version 0) nor the old (version 0) one, a profession is not 0 to 10, an attribute id is
// not one the game knows, the code ends inside a field, or a bit other than zero follows the last field.
Result<void> decodeSkillTemplate(const QString& code, const SkillTable& skills, SkillTemplate& skillTemplate);

// The smallest attribute and skill id widths that hold the template's ids.
void fitSkillTemplateWidths(SkillTemplate& skillTemplate);

// Writes the template into zeroed bits, with the old 4-bit header when asked;
// returns the number of bits before the padding. At most fifteen attributes
// are written, and values wider than their fields keep their low bits.
int encodeSkillTemplate(const SkillTemplate& skillTemplate, TemplateBits& bits, bool oldFormat);

// The one way a code is made: fit the widths, encode, turn the bits into text.
QString skillTemplateCode(SkillTemplate skillTemplate, bool oldFormat);

// The code of a fresh template of a random primary profession 1 to 10.
QString newSkillTemplateCode();
// The fresh template code of one primary profession 1 to 10.
QString newSkillTemplateCode(int primary);

} // namespace tessel
