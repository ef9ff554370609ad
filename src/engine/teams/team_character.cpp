/*
 * Reads and edits the parts of a team character that are packed into text. characterText holds the
 * name, a line feed and the description. assignmentField holds a fixed-length bonus block followed
 * by the assignee. The bonuses of the primary profession's attributes sit three bits each in
 * template-alphabet characters of that block, so characterBonus and setCharacterBonus both locate
 * them through bonusPlace and bitsOfPlace. Further helpers read ranks from the skill template,
 * choose one of four equipment sets, build titles, and make equipment codes, asking through the
 * message service when the armour is another profession's.
 */
#include "engine/teams/team_character.h"

#include "engine/base/template_bits.h"
#include "engine/equipment/item_database.h"
#include "engine/equipment/item_texts.h"
#include "platform/message_service.h"

#include <algorithm>

namespace tessel {

namespace {

const TeamCharacter* characterAt(const Team& team, int character) {
    // Character numbers start at 1; any number outside 1 to MaxCharacters gives null, and each
    // caller then returns its empty result.
    if (character < 1 || character > Team::MaxCharacters)
        return nullptr;
    return &team.characters[static_cast<std::size_t>(character - 1)];
}

int attributeEntryCount(const SkillTemplate& skillTemplate) {
    // The count is clamped to the array, so a negative or oversized attributeCount never reads
    // outside attributes.
    return std::clamp(skillTemplate.attributeCount, 0, static_cast<int>(skillTemplate.attributes.size()));
}

QString professionKey(const ItemDatabase& database, int profession) {
    const ProfessionRecord* record = database.professions.find(profession);
    // A profession the table lacks is shown as its number.
    return record ? record->key : QString::number(profession);
}

// Where an attribute's bonus lives in the bonus block: its place 1 to 5 among
// the attributes of the character's primary profession, or 0 when it has none.
int bonusPlace(const ItemDatabase& database, int primary, int attribute) {
    // Attributes out of range, and characters without a real primary profession, have no place.
    if (attribute < 0 || attribute > Attribute::MaxId || primary < Profession::First ||
        primary > Profession::Last)
        return 0;
    const AttributeRecord* record = database.attributes.find(attribute);
    // Only an attribute of the character's own primary profession has a bonus place.
    if (!record || professionIndexOf(database, record->professionKey) != primary)
        return 0;
    int place = 0;
    // Counts the attributes with ids up to this one that share its profession key, giving its
    // position in id order; the third such attribute gets place 3, and a sixth or later one has no
    // room.
    for (int id = 0; id <= attribute; ++id) {
        const AttributeRecord* other = database.attributes.find(id);
        if (other && other->professionKey == record->professionKey)
            ++place;
    }
    return place <= 5 ? place : 0;
}

// Places 1 and 2 are the high and low three bits of character 1, places 3 and
// 4 those of character 2, place 5 the high bits of character 3.
struct BonusBits {
    int index; // character of the block, from 0
    int shift;
};

BonusBits bitsOfPlace(int place) {
    // Place 1 gives index 0 shift 3, place 2 gives index 0 shift 0, and place 5 gives index 2
    // shift 3.
    return {(place - 1) / 2, (place % 2 == 1) ? 3 : 0};
}

} // namespace

QString characterName(const TeamCharacter& character) {
    const qsizetype lineFeed = character.characterText.indexOf(u'\n');
    // Without a line feed the name is empty and the whole text is the description.
    return lineFeed < 0 ? QString() : character.characterText.left(lineFeed);
}

QString characterDescription(const TeamCharacter& character) {
    const qsizetype lineFeed = character.characterText.indexOf(u'\n');
    return lineFeed < 0 ? character.characterText : character.characterText.mid(lineFeed + 1);
}

void setCharacterText(TeamCharacter& character, const QString& name, const QString& description) {
    QString text = description;
    // CRLF line ends in the description are reduced to LF.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // The line feed is always written, so characterName finds it even for an empty name.
    character.characterText = name + u'\n' + text;
}

QString characterBonusBlock(const TeamCharacter& character) {
    QString block = character.assignmentField.left(BonusBlockLength);
    // A short or empty field is padded with 'A' up to BonusBlockLength, so the block always has
    // its full length.
    block.append(QString(BonusBlockLength - block.size(), u'A'));
    return block;
}

QString characterAssignee(const TeamCharacter& character) {
    // The assignee is whatever follows the block, up to MaxAssigneeLength characters.
    return character.assignmentField.mid(BonusBlockLength, MaxAssigneeLength);
}

void setCharacterAssignee(TeamCharacter& character, const QString& assignee) {
    // The block is padded first, so the assignee always starts at BonusBlockLength.
    character.assignmentField = characterBonusBlock(character) + assignee.left(MaxAssigneeLength);
}

const EquipmentTemplate* characterEquipmentSet(const TeamCharacter& character, int set) {
    switch (set) {
    case 1:
        // Set 1 is the main equipment and sets 2 to 4 are extra weapon sets; each is returned only
        // while its presence flag is set.
        return character.hasEquipment ? &character.equipment : nullptr;
    case 2:
        return character.hasWeaponSet2 ? &character.weaponSet2 : nullptr;
    case 3:
        return character.hasWeaponSet3 ? &character.weaponSet3 : nullptr;
    case 4:
        return character.hasWeaponSet4 ? &character.weaponSet4 : nullptr;
    default:
        return nullptr;
    }
}

bool setCharacterEquipmentSet(TeamCharacter& character, int set,
                              const std::optional<EquipmentTemplate>& equipment) {
    if (set < 1 || set > 4)
        return false;
    bool* present[] = {&character.hasEquipment, &character.hasWeaponSet2, &character.hasWeaponSet3,
                       &character.hasWeaponSet4};
    EquipmentTemplate* templates[] = {&character.equipment, &character.weaponSet2, &character.weaponSet3,
                                      &character.weaponSet4};
    *present[set - 1] = equipment.has_value();
    *templates[set - 1] = equipment.value_or(EquipmentTemplate{});
    return true;
}

QString assignmentKey(const TeamCharacter& character) {
    return character.assignmentField.left(AssignmentKeyLength);
}

QString characterTitle(const ItemDatabase& database, const Team& team, int character, bool details) {
    const TeamCharacter* c = characterAt(team, character);
    if (!c)
        return {};
    const qsizetype lineFeed = c->characterText.indexOf(u'\n');
    // A line feed at the start (an empty name) or none at all gives UnnamedCharacterName.
    const QString name = lineFeed <= 0 ? UnnamedCharacterName : c->characterText.left(lineFeed);
    if (!details)
        return name;
    // Character 3 gives "3 – " and the primary key, then "/" and the secondary key when there is
    // one, then the name.
    QString title = QString::number(character) + QStringLiteral(" \u2013 ") +
                    professionKey(database, c->skillTemplate.primary);
    if (c->skillTemplate.secondary != Profession::None)
        title += u'/' + professionKey(database, c->skillTemplate.secondary);
    return title + u' ' + name;
}

std::optional<int> characterRank(const Team& team, int character, int attribute) {
    const TeamCharacter* c = characterAt(team, character);
    if (!c)
        return {};
    const SkillTemplate& skillTemplate = c->skillTemplate;
    const int count = attributeEntryCount(skillTemplate);
    // nullopt tells a template with no attribute entries apart from an attribute at rank 0.
    if (count == 0)
        return std::nullopt;
    int rank = 0;
    for (int i = 0; i < count; ++i) {
        const AttributeRank& entry = skillTemplate.attributes[static_cast<std::size_t>(i)];
        // The last entry for the attribute wins; an attribute that is not listed gives 0.
        if (entry.attributeId == attribute)
            rank = entry.rank;
    }
    return rank;
}

int characterBonus(const ItemDatabase& database, const Team& team, int character, int attribute) {
    const TeamCharacter* c = characterAt(team, character);
    if (!c)
        return 0;
    const int place = bonusPlace(database, c->skillTemplate.primary, attribute);
    if (place == 0)
        return 0;
    const BonusBits bits = bitsOfPlace(place);
    // A field shorter than the block holds no bonus at that index, which reads as 0.
    if (bits.index >= c->assignmentField.size())
        return 0;
    const int value = templateCharValue(c->assignmentField[bits.index].unicode());
    // A character outside the alphabet reads as 0; otherwise three bits at the shift are taken, so
    // value 43 (101011) with shift 3 gives 5.
    return value < 0 ? 0 : (value >> bits.shift) & 7;
}

bool setCharacterBonus(const ItemDatabase& database, TeamCharacter& character, int attribute, int bonus) {
    const int place = bonusPlace(database, character.skillTemplate.primary, attribute);
    if (place == 0)
        return false;
    const BonusBits bits = bitsOfPlace(place);
    // The assignee is set aside so that rewriting the block leaves it intact.
    const QString assignee = character.assignmentField.mid(BonusBlockLength);
    QString block = characterBonusBlock(character);
    int value = std::max(templateCharValue(block[bits.index].unicode()), 0);
    // Clears the place's three bits, then writes the bonus clamped to 0 to 7; value 6 (000110),
    // shift 3, bonus 2 gives 22 (010110).
    value = (value & ~(7 << bits.shift)) | (std::clamp(bonus, 0, 7) << bits.shift);
    block[bits.index] = QLatin1Char(TemplateAlphabet[value]);
    character.assignmentField = block + assignee;
    return true;
}

std::optional<int> characterRankWithBonus(const ItemDatabase& database, const Team& team, int character,
                                          int attribute) {
    const std::optional<int> rank = characterRank(team, character, attribute);
    if (!rank)
        return std::nullopt;
    // The bonus is added even to a rank of 0; nullopt only when there are no attribute entries.
    return *rank + characterBonus(database, team, character, attribute);
}

bool sameSkillTemplate(const SkillTemplate& a, const SkillTemplate& b) {
    // attributeCount itself must match, but only the first clamped count entries are compared, so
    // unused array slots never make two templates differ.
    if (a.primary != b.primary || a.secondary != b.secondary || a.attributeCount != b.attributeCount ||
        a.skills != b.skills)
        return false;
    const int count = attributeEntryCount(a);
    for (int i = 0; i < count; ++i) {
        if (a.attributes[static_cast<std::size_t>(i)] != b.attributes[static_cast<std::size_t>(i)])
            return false;
    }
    return true;
}

std::optional<QString> characterEquipmentCode(const ItemDatabase& database, const TeamCharacter& character,
                                              int which, bool withArmor, MessageService& messages,
                                              bool oldFormat) {
    EquipmentTemplate equipment;
    const EquipmentTemplate* present = characterEquipmentSet(character, which);
    if (!present)
        return std::nullopt;
    switch (which) {
    case 1:
        equipment = *present;
        break;
    case 2:
    case 3:
    case 4: {
        const EquipmentTemplate& set = *present;
        // Without main equipment there is no armour to merge in.
        if (withArmor && character.hasEquipment) {
            equipment = mergeWeaponSet(database, character.equipment, set);
        } else {
            EquipSlots slots = templateToSlots(database, set);
            // Marks every armour slot unused so that only the weapons go into the code.
            for (int slot = ProgramSlot::FirstArmor; slot <= ProgramSlot::Count; ++slot)
                slots[static_cast<std::size_t>(slot)].inUse = false;
            equipment = slotsToTemplate(database, slots);
        }
        break;
    }
    default:
        return std::nullopt;
    }

    // The profession comes from the equipment itself; None never triggers the question.
    const int profession = professionIndexOf(database, templateProfession(database, equipment));
    if (profession != character.skillTemplate.primary && profession != Profession::None) {
        // Yes strips the other profession's armour, No keeps it, and Cancel or any other answer
        // exports nothing.
        switch (messages.showMessageBox(ForeignArmorQuestion, ExportEquipmentCaption,
                                        MessageButtons::YesNoCancel)) {
        case MessageResult::Yes:
            equipment = stripForeignArmor(database, equipment);
            break;
        case MessageResult::No:
            break;
        default:
            return std::nullopt;
        }
    }
    return equipTemplateCode(equipment, oldFormat);
}

} // namespace tessel
