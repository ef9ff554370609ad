#pragma once

#include "engine/base/base_tables.h"
#include "engine/skills/skill_engine.h"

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

} // namespace tessel::test
