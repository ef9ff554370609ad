#pragma once

#include "engine/equipment/equipment_template.h"
#include "engine/skills/skill_template.h"

#include <QString>
#include <array>

namespace tessel {

// The length of the bonus block at the start of a character's assignment field.
inline constexpr int BonusBlockLength = 43;
// The assignee follows the bonus block; at most this many characters of it are kept.
inline constexpr int MaxAssigneeLength = 20;

// One character of a team build.
struct TeamCharacter {
    SkillTemplate skillTemplate;
    bool hasEquipment = false;
    EquipmentTemplate equipment{};
    bool hasWeaponSet2 = false;
    EquipmentTemplate weaponSet2{};
    bool hasWeaponSet3 = false;
    EquipmentTemplate weaponSet3{};
    bool hasWeaponSet4 = false;
    EquipmentTemplate weaponSet4{};
    // A 43-character bonus block of template alphabet characters ("A" is 0),
    // then the assignee (the player meant to play the character).
    QString assignmentField = QString(BonusBlockLength, u'A');
    // The name, a line feed, then the description (its own line breaks as line
    // feeds). No line feed, or nothing before the first one: unnamed.
    QString characterText = QStringLiteral("\n");

    friend bool operator==(const TeamCharacter&, const TeamCharacter&) = default;
};

// A team build: characters 1 to Count of 12 are in use (4 to 12 in an edited
// team, 1 to 12 after reading a code).
struct Team {
    static constexpr int MaxCharacters = 12;

    int count = 0;
    std::array<TeamCharacter, MaxCharacters> characters{};
};

} // namespace tessel
