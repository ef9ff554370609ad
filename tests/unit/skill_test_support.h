#pragma once

#include "engine/base/base_tables.h"
#include "engine/skills/skill_engine.h"
#include "engine/skills/skill_template.h"

#include <QByteArray>
#include <map>

namespace tessel::test {

// csv.dll resources for the skill engine: skill types 0 to 34, the five
// campaigns, overlay pictures for spells (24) and one skill (1018 → 37).
std::map<int, QByteArray> skillEngineResources();

// The attributes the skill fixtures use.
AttributeTable fixtureAttributes();

// A skill engine started on those resources with tests/fixtures/skills/small.csv loaded.
SkillEngine fixtureSkillEngine();

// A template of real skills as decoded from its code (fitted widths): an
// Assassin/Warrior bar with three attributes and one empty slot (7).
SkillTemplate assassinBar();

} // namespace tessel::test
