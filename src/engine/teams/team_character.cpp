#include "engine/teams/team_character.h"

#include "engine/base/template_bits.h"
#include "engine/equipment/item_database.h"
#include "engine/equipment/item_texts.h"
#include "platform/message_service.h"

#include <algorithm>

namespace tessel {

namespace {

const TCharakter* CharacterAt(const TBank& team, int character) {
    if (character < 1 || character > TBank::MaxCharacters)
        return nullptr;
    return &team.Characters[static_cast<std::size_t>(character - 1)];
}

int AttributeEntryCount(const TSkillTemplate& skillTemplate) {
    return std::clamp(skillTemplate.AttributeCount, 0, static_cast<int>(skillTemplate.Attributes.size()));
}

QString ProfessionKey(const ItemDatabase& database, int profession) {
    const TKlasse* record = database.professions.find(profession);
    return record ? record->Key : QString::number(profession);
}

// Where an attribute's bonus lives in the bonus block: its place 1 to 5 among
// the attributes of the character's primary profession, or 0 when it has none.
int BonusPlace(const ItemDatabase& database, int primary, int attribute) {
    if (attribute < 0 || attribute > Attribute::MaxId || primary < Profession::First ||
        primary > Profession::Last)
        return 0;
    const TAttributszuordnung* record = database.attributes.find(attribute);
    if (!record || ProfessionIndexOf(database, record->ProfessionKey) != primary)
        return 0;
    int place = 0;
    for (int id = 0; id <= attribute; ++id) {
        const TAttributszuordnung* other = database.attributes.find(id);
        if (other && other->ProfessionKey == record->ProfessionKey)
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

BonusBits BitsOfPlace(int place) {
    return {(place - 1) / 2, (place % 2 == 1) ? 3 : 0};
}

} // namespace

QString CharacterName(const TCharakter& character) {
    const qsizetype lineFeed = character.CharacterText.indexOf(u'\n');
    return lineFeed < 0 ? QString() : character.CharacterText.left(lineFeed);
}

QString CharacterDescription(const TCharakter& character) {
    const qsizetype lineFeed = character.CharacterText.indexOf(u'\n');
    return lineFeed < 0 ? character.CharacterText : character.CharacterText.mid(lineFeed + 1);
}

void SetCharacterText(TCharakter& character, const QString& name, const QString& description) {
    QString text = description;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    character.CharacterText = name + u'\n' + text;
}

QString CharacterBonusBlock(const TCharakter& character) {
    QString block = character.AssignmentField.left(BonusBlockLength);
    block.append(QString(BonusBlockLength - block.size(), u'A'));
    return block;
}

QString CharacterAssignee(const TCharakter& character) {
    return character.AssignmentField.mid(BonusBlockLength, MaxAssigneeLength);
}

void SetCharacterAssignee(TCharakter& character, const QString& assignee) {
    character.AssignmentField = CharacterBonusBlock(character) + assignee.left(MaxAssigneeLength);
}

QString AssignmentKey(const TCharakter& character) {
    return character.AssignmentField.left(AssignmentKeyLength);
}

QString CharacterTitle(const ItemDatabase& database, const TBank& team, int character, bool details) {
    const TCharakter* c = CharacterAt(team, character);
    if (!c)
        return {};
    const qsizetype lineFeed = c->CharacterText.indexOf(u'\n');
    const QString name = lineFeed <= 0 ? UnnamedCharacterName : c->CharacterText.left(lineFeed);
    if (!details)
        return name;
    QString title = QString::number(character) + QStringLiteral(" \u2013 ") +
                    ProfessionKey(database, c->SkillTemplate.Primary);
    if (c->SkillTemplate.Secondary != Profession::None)
        title += u'/' + ProfessionKey(database, c->SkillTemplate.Secondary);
    return title + u' ' + name;
}

QString CharacterRank(const TBank& team, int character, int attribute) {
    const TCharakter* c = CharacterAt(team, character);
    if (!c)
        return {};
    const TSkillTemplate& skillTemplate = c->SkillTemplate;
    const int count = AttributeEntryCount(skillTemplate);
    if (count == 0)
        return {};
    int rank = 0;
    for (int i = 0; i < count; ++i) {
        const TSkillAttribute& entry = skillTemplate.Attributes[static_cast<std::size_t>(i)];
        if (entry.AttributeID == attribute)
            rank = entry.Rank;
    }
    return QString::number(rank);
}

int CharacterBonus(const ItemDatabase& database, const TBank& team, int character, int attribute) {
    const TCharakter* c = CharacterAt(team, character);
    if (!c)
        return 0;
    const int place = BonusPlace(database, c->SkillTemplate.Primary, attribute);
    if (place == 0)
        return 0;
    const BonusBits bits = BitsOfPlace(place);
    if (bits.index >= c->AssignmentField.size())
        return 0;
    const int value = TemplateCharValue(c->AssignmentField[bits.index].unicode());
    return value < 0 ? 0 : (value >> bits.shift) & 7;
}

bool SetCharacterBonus(const ItemDatabase& database, TCharakter& character, int attribute, int bonus) {
    const int place = BonusPlace(database, character.SkillTemplate.Primary, attribute);
    if (place == 0)
        return false;
    const BonusBits bits = BitsOfPlace(place);
    const QString assignee = character.AssignmentField.mid(BonusBlockLength);
    QString block = CharacterBonusBlock(character);
    int value = std::max(TemplateCharValue(block[bits.index].unicode()), 0);
    value = (value & ~(7 << bits.shift)) | (std::clamp(bonus, 0, 7) << bits.shift);
    block[bits.index] = QLatin1Char(TemplateAlphabet[value]);
    character.AssignmentField = block + assignee;
    return true;
}

QString CharacterRankWithBonus(const ItemDatabase& database, const TBank& team, int character,
                               int attribute) {
    const QString rank = CharacterRank(team, character, attribute);
    bool number = false;
    const int value = rank.toInt(&number);
    if (!number || value < 0)
        return rank;
    return QString::number(value + CharacterBonus(database, team, character, attribute));
}

bool SameSkillTemplate(const TSkillTemplate& a, const TSkillTemplate& b) {
    if (a.Primary != b.Primary || a.Secondary != b.Secondary || a.AttributeCount != b.AttributeCount ||
        a.Skills != b.Skills)
        return false;
    const int count = AttributeEntryCount(a);
    for (int i = 0; i < count; ++i) {
        if (a.Attributes[static_cast<std::size_t>(i)] != b.Attributes[static_cast<std::size_t>(i)])
            return false;
    }
    return true;
}

std::optional<QString> CharacterEquipmentCode(const ItemDatabase& database, const TCharakter& character,
                                              int which, bool withArmor, MessageService& messages,
                                              bool oldFormat) {
    TEquipTemplate equipment;
    switch (which) {
    case 1:
        if (!character.HasEquipment)
            return std::nullopt;
        equipment = character.Equipment;
        break;
    case 2:
    case 3:
    case 4: {
        const bool present = which == 2   ? character.HasWeaponSet2
                             : which == 3 ? character.HasWeaponSet3
                                          : character.HasWeaponSet4;
        if (!present)
            return std::nullopt;
        const TEquipTemplate& set = which == 2   ? character.WeaponSet2
                                    : which == 3 ? character.WeaponSet3
                                                 : character.WeaponSet4;
        // Without main equipment there is no armour to merge in.
        if (withArmor && character.HasEquipment) {
            equipment = MergeWeaponSet(database, character.Equipment, set);
        } else {
            EquipSlots slots = TemplateToSlots(database, set);
            for (int slot = ProgramSlot::FirstArmor; slot <= ProgramSlot::Count; ++slot)
                slots[static_cast<std::size_t>(slot)].InUse = false;
            equipment = SlotsToTemplate(database, slots);
        }
        break;
    }
    default:
        return std::nullopt;
    }

    const int profession = ProfessionIndexOf(database, TemplateProfession(database, equipment));
    if (profession != character.SkillTemplate.Primary && profession != Profession::None) {
        switch (messages.ShowMessageBox(ForeignArmorQuestion, ExportEquipmentCaption,
                                        MessageButtons::YesNoCancel)) {
        case MessageResult::Yes:
            equipment = StripForeignArmor(database, equipment);
            break;
        case MessageResult::No:
            break;
        default:
            return std::nullopt;
        }
    }
    return EquipTemplateCode(equipment, oldFormat);
}

} // namespace tessel
