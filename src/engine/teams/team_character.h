#pragma once

// Questions about one character of a team build: its title, its attribute
// ranks with bonuses, its equipment code for export, and the parts of its
// assignment field and text.

#include "engine/teams/team.h"

#include <QString>
#include <optional>

namespace tessel {

class MessageService;
struct ItemDatabase;

inline const QString UnnamedCharacterName = QStringLiteral("Unnamed tessel\u00B2 character");

// The assignment field's first characters that the channel carries as the key.
inline constexpr int AssignmentKeyLength = 32;

inline const QString ExportEquipmentCaption = QStringLiteral("Export Equipment Code");
inline const QString ForeignArmorQuestion = QStringLiteral(
    "This character's armor contains items or upgrades that don't fit its primary profession.\r\n\r\n"
    "Do you want to remove these information in your export?\r\n"
    "(If you choose \u201CNo\u201D, the character will not be able to use this equipment template)");

// Name and description. The name is the text before the first line feed; no
// line feed, or nothing before it, means unnamed (empty here). The description
// is the text after the first line feed (the whole text when there is none).
QString characterName(const TeamCharacter& character);
QString characterDescription(const TeamCharacter& character);
// The name, a line feed, the description with its CR LF turned into line feeds.
void setCharacterText(TeamCharacter& character, const QString& name, const QString& description);

// The 43-character bonus block (padded with "A" when the field is shorter).
QString characterBonusBlock(const TeamCharacter& character);
// Characters 44 to 63 of the assignment field; empty when unassigned.
QString characterAssignee(const TeamCharacter& character);
// Keeps the bonus block and puts the first 20 characters of the name after it.
void setCharacterAssignee(TeamCharacter& character, const QString& assignee);
// The first 32 characters of the assignment field.
QString assignmentKey(const TeamCharacter& character);

// The character's name; with details "c – P/S name" (c the number, P and S the
// profession keys, "/S" left out for secondary 0). Empty for a number outside
// 1 to 12.
QString characterTitle(const ItemDatabase& database, const Team& team, int character, bool details);

// The rank of the last attribute entry with this id, or 0 when no entry has it.
// No rank (nullopt) when the template has no attribute entries at all or the
// number lies outside 1 to 12: texts then show nothing, not a 0.
std::optional<int> characterRank(const Team& team, int character, int attribute);

// 0 to 7: the bonus the bonus block holds for the attribute when it belongs to
// the character's primary profession, by its place (1 to 5) among that
// profession's attributes (ids 0 to 50); 0 otherwise.
int characterBonus(const ItemDatabase& database, const Team& team, int character, int attribute);
// Stores a bonus (cut to 0 to 7) where characterBonus reads it; false, with
// nothing changed, when the attribute has no place in the bonus block.
bool setCharacterBonus(const ItemDatabase& database, TeamCharacter& character, int attribute, int bonus);

// characterRank plus characterBonus; no rank stays no rank.
std::optional<int> characterRankWithBonus(const ItemDatabase& database, const Team& team, int character,
                                          int attribute);

// The equipment (set 1) or a weapon set (2 to 4) of the character; null when
// the character has none or for another set number.
const EquipmentTemplate* characterEquipmentSet(const TeamCharacter& character, int set);

// Puts the equipment (set 1) or a weapon set (2 to 4) into the character;
// none removes it. False, with nothing changed, for another set number.
bool setCharacterEquipmentSet(TeamCharacter& character, int set,
                              const std::optional<EquipmentTemplate>& equipment);

// Same professions, attribute entries in order (id and rank) and skills.
bool sameSkillTemplate(const SkillTemplate& a, const SkillTemplate& b);

// The equipment code to export of the main equipment (which = 1) or a weapon
// set (2 to 4), with the main armour merged in or only weapon and off-hand.
// When the equipment names another profession than the character's primary,
// the user is asked whether to strip it (Yes), keep it (No) or stop (Cancel).
// Nothing for a set that is not present, another number, or Cancel.
std::optional<QString> characterEquipmentCode(const ItemDatabase& database, const TeamCharacter& character,
                                              int which, bool withArmor, MessageService& messages,
                                              bool oldFormat = false);

} // namespace tessel
