#pragma once

// The commands of a team character's menus: pasting an equipment template into
// one of its sets, replacing its skill template, choosing or swapping its
// professions, and clearing its skills, attributes, bonuses or an equipment
// set. Each works on the character it is given (the editor passes a copy and
// hands a changed one to applyCharacterChange) and returns whether it changed
// it; a command that is stopped or changes nothing leaves it as it was.
// Questions go through callbacks, so the user interface chooses the window.
//
// Assigning a character to a player, and unassigning it, is
// setCharacterAssignee (team_character.h) with the name or an empty name.

#include "engine/teams/team.h"
#include "platform/message_service.h"

#include <QString>
#include <QtCore/qnamespace.h>
#include <functional>
#include <optional>

namespace tessel {

class SkillTable;
struct ItemDatabase;

// What "Paste Equipment" pastes. Each part is unchecked (don't paste),
// partially checked (update the slots the pasted template fills) or checked
// (also clear the slots it leaves empty).
struct PasteEquipmentChoice {
    Qt::CheckState weapons = Qt::Checked;
    Qt::CheckState armor = Qt::Checked;
    bool removeForeignParts = true; // drop the parts the character's primary profession cannot use

    friend bool operator==(const PasteEquipmentChoice&, const PasteEquipmentChoice&) = default;
};

// How one box of "Paste Equipment" starts.
struct PasteEquipmentBox {
    bool enabled = true;
    bool tristate = true; // the partial state can be chosen
    Qt::CheckState preset = Qt::Checked;

    friend bool operator==(const PasteEquipmentBox&, const PasteEquipmentBox&) = default;
};

// How "Paste Equipment" starts for one paste.
struct PasteEquipmentOffer {
    PasteEquipmentBox weapons; // "Weapons for this set"
    PasteEquipmentBox armor;   // "Armor for all sets"
    // The pasted template names another profession than the character's
    // primary: only then can the user choose between keeping all parts and
    // removing the profession-specific ones.
    bool professionsDiffer = true;
    bool removeForeignParts = true; // which of the two is preselected
    QString title;                  // shown in the caption as " (title)" when not empty

    friend bool operator==(const PasteEquipmentOffer&, const PasteEquipmentOffer&) = default;
};

// Shows "Paste Equipment" with the offer; nothing when the user cancels.
using PasteEquipmentQuestion = std::function<std::optional<PasteEquipmentChoice>(const PasteEquipmentOffer&)>;

struct PasteEquipmentOutcome {
    bool changed = false;
    bool armorPasted = false; // set 1's armour (which every set wears) was taken from the template

    friend bool operator==(const PasteEquipmentOutcome&, const PasteEquipmentOutcome&) = default;
};

// Pastes the template into the character's set 1 (main equipment) or weapon
// set 2 to 4; nothing for another set number or a template without items.
// Without a question: a template of the character's primary profession (or of
// none) into an empty set 1 becomes set 1; into a weapon set without weapon and
// off-hand, while set 1 has no armour, its weapon and off-hand go into the
// weapon set and its armour into set 1. Otherwise the user is asked which parts
// to take (the title goes into the caption): the weapons go into the target
// set, the armour into set 1; a checked part also clears the slots the template
// leaves empty, a partial one only fills those it has; with "Remove
// profession-specific parts" the armour the character's primary cannot wear is
// taken out of the template first.
PasteEquipmentOutcome pasteEquipmentIntoCharacter(const ItemDatabase& items, TeamCharacter& character,
                                                  int set, const EquipmentTemplate& pasted,
                                                  const QString& title,
                                                  const PasteEquipmentQuestion& question);

inline const QString ChangePrimaryQuestion = QStringLiteral(
    "You are going to change this character's primary profession. This will break the equipment template for "
    "Guild Wars. Do you want to remove runes, insignia and the selected armor skins that are not available "
    "to "
    "that profession and will keep Guild Wars from loading the template?");

// Asks the text with Yes, No and Cancel. Yes and No go on (Yes also strips the
// main equipment of what the new primary cannot wear); any other answer stops.
using ProfessionQuestion = std::function<MessageResult(const QString& text)>;

// Replaces the character's skill template. When its main equipment names a
// profession other than the new primary, the user is asked (ChangePrimaryQuestion).
// A new primary clears the attribute bonuses, which belonged to the old
// primary's attributes.
bool setCharacterSkillTemplate(const ItemDatabase& items, TeamCharacter& character,
                               const SkillTemplate& skillTemplate, const ProfessionQuestion& question);

enum class ProfessionRole { Primary, Secondary };

// Chooses the primary (1 to 10) or secondary (0 to 10) profession. The current
// one changes nothing. The primary's profession as secondary is refused; the
// secondary's profession as primary swaps the two (swapCharacterProfessions). A
// new primary asks as setCharacterSkillTemplate does and clears the bonuses.
// Then attributes the character can no longer raise are dropped; skills stay.
bool setCharacterProfession(const ItemDatabase& items, TeamCharacter& character, ProfessionRole role,
                            int profession, const ProfessionQuestion& question);

// Exchanges primary and secondary (nothing without a secondary), asking and
// adjusting as setCharacterProfession does for the new primary.
bool swapCharacterProfessions(const ItemDatabase& items, TeamCharacter& character,
                              const ProfessionQuestion& question);

// Drops the attributes none of the eight skills uses, and clears the bonuses of
// the primary's attributes none of them uses; primary-only attributes (which
// act without skills) and their bonuses stay.
bool deleteUnusedAttributes(const ItemDatabase& items, const SkillTable& skills, TeamCharacter& character);

// Clears the attribute bonuses (the bonus block's first three characters
// become "AAA"; the rest of the field stays).
bool deleteAttributeBonuses(TeamCharacter& character);
// Empties the attribute list.
bool deleteAttributes(TeamCharacter& character);
// Empties the eight skill slots.
bool deleteSkills(TeamCharacter& character);
// Removes set 1 (the main equipment) or weapon set 2 to 4: not present, the
// empty template. False for another set number.
bool deleteEquipmentSet(TeamCharacter& character, int set);

} // namespace tessel
