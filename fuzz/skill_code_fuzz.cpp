// A skill template code: decode, then fit, encode and decode again; the second
// decode must give the same template.
#include "engine/skills/skill_tables.h"
#include "engine/skills/skill_template.h"

#include <QString>
#include <cstdint>
#include <cstdlib>

namespace {

// Every id is a skill, so no slot is emptied by the lookup.
const tessel::SkillTable& AllSkills() {
    static const tessel::SkillTable table = [] {
        tessel::SkillTable all;
        for (int id = 0; id < tessel::SkillTable::SlotCount; ++id)
            all.slot(id).ID = id;
        return all;
    }();
    return table;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString code =
        QString::fromLatin1(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    tessel::TSkillTemplate first;
    if (!tessel::DecodeSkillTemplate(code, AllSkills(), first))
        return 0;
    for (const bool oldFormat : {false, true}) {
        tessel::TSkillTemplate second;
        if (!tessel::DecodeSkillTemplate(tessel::SkillTemplateCode(first, oldFormat), AllSkills(), second))
            std::abort();
        const int professionBits = 2 * first.ProfessionBitsCode + 4;
        const auto mask = static_cast<int>((1u << professionBits) - 1);
        if ((second.Primary & mask) != (first.Primary & mask) || second.Skills != first.Skills ||
            second.AttributeCount != first.AttributeCount)
            std::abort();
        for (int i = 0; i < first.AttributeCount; ++i) {
            if (second.Attributes[static_cast<std::size_t>(i)] !=
                first.Attributes[static_cast<std::size_t>(i)])
                std::abort();
        }
    }
    return 0;
}
