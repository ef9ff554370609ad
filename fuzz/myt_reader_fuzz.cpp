// A .myt file: read it, write the team, and the written file must read back
// as the same number of characters with the same skill bars.
#include "engine/base/base_tables.h"
#include "engine/equipment/item_database.h"
#include "engine/skills/skill_engine.h"
#include "engine/skills/skill_template.h"
#include "engine/teams/myteammanager_format.h"
#include "platform/message_service.h"

#include <QByteArray>
#include <QStringList>
#include <cstdint>
#include <cstdlib>
#include <map>

namespace {

using namespace tessel;

struct FuzzEngines {
    FuzzEngines() {
        const std::map<int, QByteArray> resources = {
            {7, "ID;Name\r\nEND"},
            {8, "ID;Name;Name2\r\n1;Skill;Skill\r\nEND"},
            {9, "ID;Tag;Name\r\nEND"},
            {10, "ID;TeamBuilderName\r\nEND"},
            {11, "TeamBuilderName;ID\r\nEND"},
            {22, "Type;Picture\r\nEND"},
            {23, "Skill;Picture\r\nEND"},
        };
        if (!skills.StartSkillEngine(resources, nullptr))
            std::abort();
        // Every id is a skill, so decoding empties no slot.
        QStringList lines;
        for (int id = 0; id <= 4096; ++id)
            lines << QStringLiteral("%1;S;S;;0;-1;1;0;0;5;1;10;0;0;0;0;0;;;").arg(id);
        if (!skills.LoadSkillDatabaseLines(lines, nullptr))
            std::abort();
    }
    TTesselSkillEngine skills;
    ItemDatabase items;
    AttributeTable attributes;
    ScriptedMessageService messages;
    TeamEngines engines{skills, items, attributes, messages};
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static FuzzEngines e;
    e.messages.clear();
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    TBank first;
    if (!ReadMyTeammanagerTeam(bytes, e.engines, first, nullptr))
        return 0;
    if (first.Count < 1 || first.Count > TBank::MaxCharacters)
        std::abort();
    const QByteArray written = WriteMyTeammanagerTeam(first, e.engines);
    if (written.count("\r\n") != TBank::MaxCharacters)
        std::abort();
    TBank second;
    if (!ReadMyTeammanagerTeam(written, e.engines, second, nullptr) || second.Count != first.Count)
        std::abort();
    for (std::size_t i = 0; i < static_cast<std::size_t>(first.Count); ++i) {
        if (second.Characters[i].SkillTemplate.Skills != first.Characters[i].SkillTemplate.Skills)
            std::abort();
    }
    return 0;
}
