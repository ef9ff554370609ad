/*
 * Builds the small engines the team fuzzers share: the skill engine starts from seven short
 * resources keyed by number, and resources 10 and 11 fall back to header-only tables when the
 * given bytes are empty. If asked, a skill line is then loaded for every id from 0 to
 * SkillTable::MaxId. Last, eleven profession records are appended that carry only their Team
 * Builder names. Any refused load aborts, so a fuzz run never starts with a half-built engine.
 */
#include "team_fuzz_engines.h"

#include <QStringList>
#include <cstdlib>
#include <map>

namespace tessel::fuzz {

TeamFuzzEngines::TeamFuzzEngines(const QByteArray& skillNamesById, const QByteArray& skillIdsByName,
                                 bool everyIdIsASkill) {
    const std::map<int, QByteArray> resources = {
        {7, "ID;Name\r\nEND"},
        {8, "ID;Name;Name2\r\n1;Skill;Skill\r\nEND"},
        {9, "ID;Tag;Name\r\nEND"},
        {10, skillNamesById.isEmpty() ? QByteArray("ID;TeamBuilderName\r\nEND") : skillNamesById},
        {11, skillIdsByName.isEmpty() ? QByteArray("TeamBuilderName;ID\r\nEND") : skillIdsByName},
        {22, "Type;Picture\r\nEND"},
        {23, "Skill;Picture\r\nEND"},
    };
    if (!skills.startSkillEngine(resources))
        std::abort();
    if (everyIdIsASkill) {
        QStringList lines;
        for (int id = 0; id <= SkillTable::MaxId; ++id)
            lines << QStringLiteral("%1;S;S;;0;-1;1;0;0;5;1;10;0;0;0;0;0;;;").arg(id);
        if (!skills.loadSkillDatabaseLines(lines))
            std::abort();
    }
    const char* const names[] = {"None",         "Warrior",  "Ranger",    "Monk",    "Necromancer", "Mesmer",
                                 "Elementalist", "Assassin", "Ritualist", "Paragon", "Dervish"};
    for (const char* name : names) {
        ProfessionRecord profession;
        profession.teamBuilderName = QString::fromLatin1(name);
        items.professions.append(profession);
    }
}

} // namespace tessel::fuzz
