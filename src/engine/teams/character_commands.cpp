/*
 * Carries out the edit commands on one TeamCharacter: pasting equipment into one of its four sets,
 * changing its skill template or professions, and deleting attributes, bonuses, skills or a set.
 * Each command edits a copy and ends in commit, which writes the copy back only when it differs,
 * so the bool returned tells whether anything changed. Equipment is edited slot by slot:
 * templateToSlots opens a set into EquipSlots and storeSet rebuilds it with slotsToTemplate. A
 * change of primary first asks, through askStripMainEquipment, whether foreign main equipment
 * should go. Cancelling that question leaves the character untouched.
 */
#include "engine/teams/character_commands.h"

#include "engine/base/base_tables.h"
#include "engine/base/game_ids.h"
#include "engine/equipment/equipment_edit_rules.h"
#include "engine/equipment/item_database.h"
#include "engine/equipment/item_texts.h"
#include "engine/skills/skill_tables.h"
#include "engine/teams/team_character.h"
#include "engine/teams/team_edit_rules.h"

#include <algorithm>

namespace tessel {

namespace {

// Set 1 is the main equipment (hasEquipment, equipment) and sets 2 to 4 are the weapon sets.
constexpr int MainSet = 1;
constexpr int LastSet = 4;
// The bonus block's characters that hold the five bonuses.
constexpr int BonusCharacters = 3;

// References into one character: writing through them changes that character directly. They are
// valid only while it lives.
struct EquipmentSet {
    bool& present;
    EquipmentTemplate& equipment;
};

// Set 1 to 4 of the character; callers check the number.
EquipmentSet equipmentSet(TeamCharacter& character, int set) {
    switch (set) {
    case 2:
        return {character.hasWeaponSet2, character.weaponSet2};
    case 3:
        return {character.hasWeaponSet3, character.weaponSet3};
    case 4:
        return {character.hasWeaponSet4, character.weaponSet4};
    default:
        // Every number other than 2 to 4 lands here on the main set, which is why callers check
        // the range first.
        return {character.hasEquipment, character.equipment};
    }
}

// The parts of a set in editing form; none for a set that is not present.
EquipSlots setSlots(const ItemDatabase& items, TeamCharacter& character, int set) {
    const EquipmentSet target = equipmentSet(character, set);
    return target.present ? templateToSlots(items, target.equipment) : EquipSlots{};
}

// Rebuilds the set from its parts; a set with items becomes present.
void storeSet(const ItemDatabase& items, TeamCharacter& character, int set, const EquipSlots& slots) {
    // The present flag is only ever raised here, so a set rebuilt with no items keeps whatever
    // flag it had.
    const EquipmentSet target = equipmentSet(character, set);
    target.equipment = slotsToTemplate(items, slots);
    if (target.equipment.itemCount > 0)
        target.present = true;
}

bool hasAnyPart(const EquipSlots& slots, int first, int last) {
    for (int slot = first; slot <= last; ++slot) {
        if (slots[static_cast<std::size_t>(slot)].inUse)
            return true;
    }
    return false;
}

bool hasAllParts(const EquipSlots& slots, int first, int last) {
    for (int slot = first; slot <= last; ++slot) {
        if (!slots[static_cast<std::size_t>(slot)].inUse)
            return false;
    }
    return true;
}

// Copies the parts first to last the source has; checked also clears the ones
// it lacks.
void copyParts(EquipSlots& target, const EquipSlots& source, int first, int last, Qt::CheckState how) {
    // Example: the source holds only a weapon and the target a weapon and an offhand. Checked
    // copies the weapon and clears the offhand; PartiallyChecked copies the weapon and keeps the
    // offhand.
    for (int slot = first; slot <= last; ++slot) {
        const auto index = static_cast<std::size_t>(slot);
        if (source[index].inUse)
            target[index] = source[index];
        else if (how == Qt::Checked)
            target[index] = EquipSlot{};
    }
}

// The profession the main equipment names, or none when it is absent or names
// no single known profession.
std::optional<int> mainEquipmentProfession(const ItemDatabase& items, const TeamCharacter& character) {
    if (!character.hasEquipment)
        return std::nullopt;
    const int profession = professionIndexOf(items, templateProfession(items, character.equipment));
    if (profession < Profession::First || profession > Profession::Last)
        return std::nullopt;
    return profession;
}

// Before the primary becomes newPrimary: whether to strip the main equipment
// (asked only when it names another profession), or none when the user stops.
std::optional<bool> askStripMainEquipment(const ItemDatabase& items, const TeamCharacter& character,
                                          int newPrimary, const ProfessionQuestion& question) {
    // No question is asked when the main equipment names no single profession or already names the
    // new one. A missing callback counts as Cancel, and any answer but Yes or No means stop.
    const std::optional<int> profession = mainEquipmentProfession(items, character);
    if (!profession || *profession == newPrimary)
        return false;
    switch (question ? question(ChangePrimaryQuestion) : MessageResult::Cancel) {
    case MessageResult::Yes:
        return true;
    case MessageResult::No:
        return false;
    default:
        return std::nullopt;
    }
}

void stripMainEquipment(const ItemDatabase& items, TeamCharacter& character, int primary) {
    // The equipment makes a round trip through slots so that stripForeignArmor can drop parts
    // foreign to the given primary.
    character.equipment = slotsToTemplate(
        items, stripForeignArmor(items, templateToSlots(items, character.equipment), primary));
}

void clearBonuses(TeamCharacter& character) {
    // assignmentField is the bonus block of BonusBlockLength characters followed by the assignee.
    // The first BonusCharacters characters become 'A', the rest of the block comes from
    // characterBonusBlock, and the assignee is kept.
    const QString assignee = character.assignmentField.mid(BonusBlockLength);
    character.assignmentField =
        QString(BonusCharacters, u'A') + characterBonusBlock(character).mid(BonusCharacters) + assignee;
}

// Keeps the result when it differs from the character.
bool commit(TeamCharacter& character, const TeamCharacter& result) {
    // Relies on TeamCharacter's equality, so a command whose edits cancel out reports no change.
    if (result == character)
        return false;
    character = result;
    return true;
}

} // namespace

PasteEquipmentOutcome pasteEquipmentIntoCharacter(const ItemDatabase& items, TeamCharacter& character,
                                                  int set, const EquipmentTemplate& pasted,
                                                  const QString& title,
                                                  const PasteEquipmentQuestion& question) {
    using namespace ProgramSlot;
    // An out-of-range set, or a paste with no part at all, changes nothing and returns the default
    // outcome.
    if (set < MainSet || set > LastSet)
        return {};
    EquipSlots parts = templateToSlots(items, pasted);
    if (!hasAnyPart(parts, Weapon, Feet))
        return {};

    const int primary = character.skillTemplate.primary;
    const int pastedProfession = professionIndexOf(items, templateProfession(items, pasted));
    // A paste that names no profession counts as matching any primary.
    const bool matches = pastedProfession == Profession::None || pastedProfession == primary;
    TeamCharacter result = character;
    EquipSlots main = setSlots(items, result, MainSet);
    EquipSlots target = setSlots(items, result, set);
    const bool mainHasArmor = hasAnyPart(main, FirstArmor, Feet);
    const bool targetHasWeapons = hasAnyPart(target, Weapon, Offhand);
    const bool pastedHasWeapons = hasAnyPart(parts, Weapon, Offhand);
    const bool pastedHasArmor = hasAnyPart(parts, FirstArmor, Feet);

    // An empty main set takes the pasted template as it is, without a round trip through slots.
    if (matches && set == MainSet && !hasAnyPart(main, Weapon, Feet)) {
        result.hasEquipment = true;
        result.equipment = pasted;
        return {commit(character, result), true};
    }
    // Nothing would be overwritten, since the weapon set has no weapons and the main set no armor.
    // Weapons go to the chosen set and armor to the main set without asking; the second value then
    // tells whether armor was pasted.
    if (matches && set != MainSet && !targetHasWeapons && !mainHasArmor) {
        if (pastedHasWeapons) {
            copyParts(target, parts, Weapon, Offhand, Qt::Checked);
            storeSet(items, result, set, target);
        }
        if (pastedHasArmor) {
            copyParts(main, parts, FirstArmor, Feet, Qt::Checked);
            storeSet(items, result, MainSet, main);
        }
        return {commit(character, result), pastedHasArmor};
    }

    PasteEquipmentOffer offer;
    offer.weapons.enabled = pastedHasWeapons;
    // The third state is offered only when the paste lacks some weapon part and the target already
    // has weapons. It lets copyParts keep the target's other parts; for example, pasting a lone
    // weapon over a weapon and offhand.
    offer.weapons.tristate = !hasAllParts(parts, Weapon, Offhand) && targetHasWeapons;
    offer.weapons.preset = pastedHasWeapons ? Qt::Checked : Qt::Unchecked;
    offer.armor.enabled = pastedHasArmor;
    offer.armor.tristate = !hasAllParts(parts, FirstArmor, Feet) && mainHasArmor;
    // Armor is preset only when pasting into the main set; for a weapon set the user must turn it
    // on.
    offer.armor.preset = pastedHasArmor && set == MainSet ? Qt::Checked : Qt::Unchecked;
    offer.professionsDiffer = !matches;
    offer.removeForeignParts = !matches;
    offer.title = title;
    const std::optional<PasteEquipmentChoice> choice = question ? question(offer) : std::nullopt;
    if (!choice)
        return {};

    // Stripping comes before copying, so armor foreign to the primary never reaches the main set.
    if (choice->removeForeignParts)
        parts = stripForeignArmor(items, parts, primary);
    const bool armor = choice->armor != Qt::Unchecked;
    const bool weapons = choice->weapons != Qt::Unchecked;
    // Armor always goes into the main set, also when the chosen set is a weapon set.
    if (armor)
        copyParts(main, parts, FirstArmor, Feet, choice->armor);
    if (set == MainSet) {
        if (weapons)
            copyParts(main, parts, Weapon, Offhand, choice->weapons);
        // With both boxes unchecked nothing is rebuilt, and commit then reports no change.
        if (armor || weapons)
            storeSet(items, result, MainSet, main);
    } else {
        if (weapons) {
            copyParts(target, parts, Weapon, Offhand, choice->weapons);
            storeSet(items, result, set, target);
        }
        if (armor)
            storeSet(items, result, MainSet, main);
    }
    return {commit(character, result), armor};
}

bool setCharacterSkillTemplate(const ItemDatabase& items, TeamCharacter& character,
                               const SkillTemplate& skillTemplate, const ProfessionQuestion& question) {
    const std::optional<bool> strip =
        askStripMainEquipment(items, character, skillTemplate.primary, question);
    if (!strip)
        return false;
    TeamCharacter result = character;
    if (*strip)
        stripMainEquipment(items, result, skillTemplate.primary);
    // Bonuses are cleared only when the template's primary differs from the current one.
    if (skillTemplate.primary != character.skillTemplate.primary)
        clearBonuses(result);
    result.skillTemplate = skillTemplate;
    return commit(character, result);
}

bool setCharacterProfession(const ItemDatabase& items, TeamCharacter& character, ProfessionRole role,
                            int profession, const ProfessionQuestion& question) {
    SkillTemplate& current = character.skillTemplate;
    TeamCharacter result = character;
    SkillTemplate& bar = result.skillTemplate;
    if (role == ProfessionRole::Secondary) {
        // The same profession twice is no character the game allows.
        if (profession < Profession::None || profession > Profession::Last ||
            profession == current.secondary ||
            (profession != Profession::None && profession == current.primary))
            return false;
        // Example with primary 3 and secondary 5: 3 and 5 are refused, while None or any other
        // valid profession is taken.
        bar.secondary = profession;
    } else {
        if (profession < Profession::First || profession > Profession::Last || profession == current.primary)
            return false;
        // Choosing the current secondary as primary is handled as a swap, which asks its own
        // question.
        if (profession == current.secondary)
            return swapCharacterProfessions(items, character, question);
        const std::optional<bool> strip = askStripMainEquipment(items, character, profession, question);
        if (!strip)
            return false;
        clearBonuses(result);
        bar.primary = profession;
        if (*strip)
            stripMainEquipment(items, result, profession);
    }
    // Runs after either role changes, on the edited copy of the bar.
    cleanAttributes(items, bar);
    return commit(character, result);
}

bool swapCharacterProfessions(const ItemDatabase& items, TeamCharacter& character,
                              const ProfessionQuestion& question) {
    const int newPrimary = character.skillTemplate.secondary;
    // A character without a real secondary has nothing to swap into the primary role, so the
    // command changes nothing.
    if (newPrimary < Profession::First || newPrimary > Profession::Last)
        return false;
    const std::optional<bool> strip = askStripMainEquipment(items, character, newPrimary, question);
    if (!strip)
        return false;
    TeamCharacter result = character;
    SkillTemplate& bar = result.skillTemplate;
    clearBonuses(result);
    std::swap(bar.primary, bar.secondary);
    if (*strip)
        stripMainEquipment(items, result, newPrimary);
    cleanAttributes(items, bar);
    return commit(character, result);
}

bool deleteUnusedAttributes(const ItemDatabase& items, const SkillTable& skills, TeamCharacter& character) {
    TeamCharacter result = character;
    SkillTemplate& bar = result.skillTemplate;
    const auto used = [&](int attribute) {
        return std::any_of(bar.skills.begin(), bar.skills.end(), [&](int id) {
            const SkillRecord* skill = skills.find(id);
            return skill && skill->attribute == attribute;
        });
    };
    const auto primaryOnly = [&](int attribute) {
        const AttributeRecord* record = items.attributes.find(attribute);
        return record && record->isPrimary;
    };

    // The clamp keeps begin() + count within the array even when attributeCount is out of range.
    const int count = std::clamp(bar.attributeCount, 0, static_cast<int>(bar.attributes.size()));
    // Entries of rank 0 and primary-only attributes stay, and kept entries stay in order. Example:
    // [A rank 8 used, B rank 5 unused, C rank 0] with count 3 gives [A, C], count 2, and the tail
    // is reset to default entries.
    const auto end = std::remove_if(
        bar.attributes.begin(), bar.attributes.begin() + count, [&](const AttributeRank& entry) {
            return entry.rank > 0 && !primaryOnly(entry.attributeId) && !used(entry.attributeId);
        });
    bar.attributeCount = static_cast<int>(end - bar.attributes.begin());
    std::fill(end, bar.attributes.end(), AttributeRank{});

    // Visits every attribute id, not only those in the bar, so bonuses on attributes the bar no
    // longer lists are cleared too.
    for (int attribute = 0; attribute <= Attribute::MaxId; ++attribute) {
        if (primaryOnly(attribute) || used(attribute))
            continue;
        // Only a bonus that is there is cleared: a short field stays as it is.
        TeamCharacter cleared = result;
        if (setCharacterBonus(items, cleared, attribute, 0) &&
            characterBonusBlock(cleared) != characterBonusBlock(result))
            result = cleared;
    }
    return commit(character, result);
}

bool deleteAttributeBonuses(TeamCharacter& character) {
    TeamCharacter result = character;
    clearBonuses(result);
    return commit(character, result);
}

bool deleteAttributes(TeamCharacter& character) {
    TeamCharacter result = character;
    result.skillTemplate.attributeCount = 0;
    result.skillTemplate.attributes = {};
    return commit(character, result);
}

bool deleteSkills(TeamCharacter& character) {
    TeamCharacter result = character;
    result.skillTemplate.skills = {};
    return commit(character, result);
}

bool deleteEquipmentSet(TeamCharacter& character, int set) {
    if (set < MainSet || set > LastSet)
        return false;
    TeamCharacter result = character;
    const EquipmentSet target = equipmentSet(result, set);
    // The set is marked absent and its template is refilled from the fixed code by
    // decodeEquipTemplate. An absent set that already holds that template makes commit return
    // false.
    target.present = false;
    target.equipment = EquipmentTemplate{};
    decodeEquipTemplate(u"PEBA", target.equipment);
    return commit(character, result);
}

} // namespace tessel
