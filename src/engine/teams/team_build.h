#pragma once

#include "engine/equipment/equip_template.h"
#include "engine/skills/skill_template.h"

#include <QString>
#include <array>

namespace tessel {

// The length of the bonus block at the start of a character's assignment field.
inline constexpr int BonusBlockLength = 43;
// The assignee follows the bonus block; at most this many characters of it are kept.
inline constexpr int MaxAssigneeLength = 20;

// One character of a team build.
struct TCharakter {
    TSkillTemplate SkillTemplate;
    bool HasEquipment = false;
    TEquipTemplate Equipment{};
    bool HasWeaponSet2 = false;
    TEquipTemplate WeaponSet2{};
    bool HasWeaponSet3 = false;
    TEquipTemplate WeaponSet3{};
    bool HasWeaponSet4 = false;
    TEquipTemplate WeaponSet4{};
    // A 43-character bonus block of template alphabet characters ("A" is 0),
    // then the assignee (the player meant to play the character).
    QString AssignmentField = QString(BonusBlockLength, u'A');
    // The name, a line feed, then the description (its own line breaks as line
    // feeds). No line feed, or nothing before the first one: unnamed.
    QString CharacterText = QStringLiteral("\n");
};

// A team build: characters 1 to Count of 12 are in use (4 to 12 in an edited
// team, 1 to 12 after reading a code).
struct TBank {
    static constexpr int MaxCharacters = 12;

    int Count = 0;
    std::array<TCharakter, MaxCharacters> Characters{};
};

} // namespace tessel
