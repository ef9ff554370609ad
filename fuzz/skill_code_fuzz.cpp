// A skill template code: decode, then fit, encode and decode again; the second
// decode must give the same template.
#include "engine/skills/skill_tables.h"
#include "engine/skills/skill_template.h"

#include <QString>
#include <cstdint>
#include <cstdlib>

namespace {

// Every id is a skill, so no slot is emptied by the lookup.
const tessel::SkillTable& allSkills() {
    static const tessel::SkillTable table = [] {
        tessel::SkillTable all;
        for (int id = 0; id < tessel::SkillTable::SlotCount; ++id)
            all.slot(id).id = id;
        return all;
    }();
    return table;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString code =
        QString::fromLatin1(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    tessel::SkillTemplate first;
    if (!tessel::decodeSkillTemplate(code, allSkills(), first))
        return 0;
    for (const bool oldFormat : {false, true}) {
        tessel::SkillTemplate second;
        if (!tessel::decodeSkillTemplate(tessel::skillTemplateCode(first, oldFormat), allSkills(), second))
            std::abort();
        const int professionBits = 2 * first.professionBitsCode + 4;
        const auto mask = static_cast<int>((1u << professionBits) - 1);
        if (second.professionBitsCode != first.professionBitsCode ||
            (second.primary & mask) != (first.primary & mask) ||
            (second.secondary & mask) != (first.secondary & mask) || second.skills != first.skills ||
            second.attributeCount != first.attributeCount)
            std::abort();
        for (int i = 0; i < first.attributeCount; ++i) {
            if (second.attributes[static_cast<std::size_t>(i)] !=
                first.attributes[static_cast<std::size_t>(i)])
                std::abort();
        }
    }
    return 0;
}
