#pragma once

#include "engine/skills/skill_search.h"

#include <QString>
#include <optional>
#include <vector>

namespace tessel {

class SkillTable;

// How a number field of the find bar restricts: not at all, from below or from above.
enum class NumberMode { Any, Min, Max };

// What the skill editor's find bar holds, as the user left it.
struct FindBarState {
    NameMode nameMode = NameMode::Contains;
    QString name;
    int skillType = -1; // -1: "(all)"; else the type id
    enum class Scope { All, CharacterProfessions, Profession, Attribute } scope = Scope::CharacterProfessions;
    int scopeId = 0;   // the profession or attribute id
    int campaign = -1; // -1: "(all)"; else 0..4
    NumberMode energyMode = NumberMode::Any;
    QString energy = QStringLiteral("0");
    NumberMode castMode = NumberMode::Any;
    QString cast = QStringLiteral("0"); // seconds, may have decimals
    NumberMode recastMode = NumberMode::Any;
    QString recast = QStringLiteral("0");
    QString description;
    Requirement sacrifice = Requirement::Either;
    Requirement upkeep = Requirement::Either;
    Requirement elite = Requirement::Either;
    Requirement pveOnly = Requirement::Either;
};

// The shortest name and description that restrict the search; the initials
// of a name need fewer letters, since most skill names have two or three words.
inline constexpr int MinFindNameLength = 3;
inline constexpr int MinFindInitialsLength = 2; // letters, blanks not counted
inline constexpr int MinFindDescriptionLength = 5;

// The criteria of a find bar for a character of these professions, or none
// when nothing restricts the search (the editor then says so, or keeps its tab
// listing). What counts: a name of 3 characters or more (initials: 2 letters),
// a skill type, the scope unless it is All, a campaign, a number field whose
// mode is not Any and whose text is a non-negative number (an integer, the
// cast time also a decimal), a description of 5 characters or more, and each
// requirement that is not Either. Texts are searched lower-cased.
std::optional<SkillSearchCriteria> criteriaFromFindBar(const FindBarState& state, int primary, int secondary);

// The skill editor's tab listings, each in ascending id order unless said otherwise.
// The skills of one attribute.
std::vector<int> attributeTabSkills(const SkillTable& skills, int attribute);
// The skills without an attribute: those of no profession, then those of the
// primary, then those of the secondary profession, each part ascending.
std::vector<int> noAttributeTabSkills(const SkillTable& skills, int primary, int secondary);
// The PvE-only skills of the primary, the secondary or no profession.
std::vector<int> pveOnlyTabSkills(const SkillTable& skills, int primary, int secondary);

// The team skill browser's listings, ascending by id. Its "No Attribute" entry
// is noAttributeTabSkills(skills, profession, 0).
// Every skill of one profession; skills of no profession only for profession 0.
std::vector<int> professionSkills(const SkillTable& skills, int profession);
// The PvE-only skills of one campaign, of every profession and of none.
std::vector<int> campaignPveOnlySkills(const SkillTable& skills, int campaign);

} // namespace tessel
