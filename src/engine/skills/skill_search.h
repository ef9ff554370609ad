#pragma once

#include "engine/base/game_ids.h"

#include <QString>
#include <optional>
#include <vector>

namespace tessel {

class SkillTable;

// A property a skill must have, must not have, or may have either way.
enum class Requirement { Without = 0, With = 1, Either = 2 };

// How a name is looked for: anywhere in the name, at its start, or as the
// initials of its words ("pb" and "p b" find "Power Block": blanks in the
// search text are ignored, and the initials of the name must begin with it).
enum class NameMode { Contains, StartsWith, Initials };

// What the skill lists filter by. 31337 (EmptySlotId) in an id field means
// "no restriction"; an empty text restricts nothing.
struct SkillSearchCriteria {
    QString name; // in the name or the wiki name, case ignored
    NameMode nameMode = NameMode::Contains;
    QString description; // in the description, case ignored
    int skillType = EmptySlotId;
    bool byAttribute = false; // on: the attribute must match; off: the professions
    int attribute = EmptySlotId;
    int profession = EmptySlotId;       // primary: skills of it or of no profession
    int secondProfession = EmptySlotId; // and of this one
    int campaign = EmptySlotId;
    std::optional<int> minEnergy, maxEnergy;
    std::optional<double> minActivation, maxActivation;
    std::optional<int> minRecharge, maxRecharge;
    Requirement sacrifice = Requirement::Either;
    Requirement upkeep = Requirement::Either;
    Requirement elite = Requirement::Either;
    Requirement pveOnly = Requirement::Either;
};

struct SkillRecord;

// Whether one skill passes every criterion. The one rule of the skill lists:
// searchSkills, the command-line tool and the editors' filter models use it.
// Names and descriptions compare without case, so nothing is prepared per search.
bool skillMatches(const SkillRecord& skill, const SkillSearchCriteria& criteria);

// The ids, ascending, of the skills 1 to 4,095 that are in the table, have a
// skill type other than 0 and match the criteria.
std::vector<int> searchSkills(const SkillTable& skills, const SkillSearchCriteria& criteria);

} // namespace tessel
