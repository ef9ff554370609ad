#pragma once

#include "engine/base/base_tables.h"
#include "engine/equipment/item_database.h"
#include "engine/skills/skill_engine.h"
#include "engine/teams/team_file_format.h"
#include "platform/message_service.h"

#include <QByteArray>

namespace tessel::fuzz {

// Small engines for the team file readers: the given Team Builder name lists
// (without them the lists are empty), the eleven professions by their Team
// Builder names, and optionally a skill table in which every id is a skill.
struct TeamFuzzEngines {
    TeamFuzzEngines(const QByteArray& skillNamesById, const QByteArray& skillIdsByName, bool everyIdIsASkill);

    SkillEngine skills;
    ItemDatabase items;
    AttributeTable attributes;
    ScriptedMessageService messages;
    TeamEngines engines{skills, items, attributes, messages};
};

} // namespace tessel::fuzz
