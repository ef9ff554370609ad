#include "engine/teams/text_exports.h"

#include "engine/base/base_tables.h"
#include "engine/equipment/item_database.h"
#include "engine/equipment/item_texts.h"
#include "engine/skills/skill_engine.h"
#include "engine/skills/skill_tables.h"
#include "engine/teams/team_character.h"
#include "engine/teams/team_file_format.h"
#include "settings/settings.h"

#include <QStringList>
#include <algorithm>
#include <optional>
#include <vector>

namespace tessel {

namespace {

const QString LineBreak = QStringLiteral("\r\n");
const QString EmptyLine = QStringLiteral("\r\n\r\n");
// The ranks an attribute list shows.
constexpr int HighestListedRank = 12;
// The bullet of a stats line: a middle dot and a blank.
const QString StatsBullet = QStringLiteral("\u00B7 ");

int AttributeEntryCount(const TSkillTemplate& skillTemplate) {
    return std::clamp(skillTemplate.AttributeCount, 0, static_cast<int>(skillTemplate.Attributes.size()));
}

// The skill of a slot: an empty slot, or an id the table lacks, is skill 0.
const TFertigkeitszuordnung* SlotSkill(const SkillTable& skills, int id) {
    const TFertigkeitszuordnung* skill = skills.find(id);
    return skill ? skill : skills.find(0);
}

QString SkillName(const SkillTable& skills, int id) {
    const TFertigkeitszuordnung* skill = SlotSkill(skills, id);
    return skill ? skill->Name : QString();
}

QString AttributeName(const AttributeTable& attributes, int id) {
    const TAttributszuordnung* attribute = attributes.find(id);
    return attribute ? attribute->Name : QString();
}

QString AttributeWikiName(const AttributeTable& attributes, int id) {
    const TAttributszuordnung* attribute = attributes.find(id);
    if (!attribute)
        return {};
    QString name = attribute->WikiName;
    name.remove(u' ');
    return name;
}

QString TeamBuilderName(const ProfessionTable& professions, int id) {
    const TKlasse* profession = professions.find(id);
    return profession ? profession->TeamBuilderName : QString();
}

QString ItemName(const ItemDatabase& items, int id) {
    const TGegenstandszuordnung* item = items.items.find(id);
    return item ? item->Name : UnknownItemText;
}

QString UpgradeName(const ItemDatabase& items, int id) {
    const TAufruestungszuordnung* upgrade = items.upgrades.find(id);
    return upgrade ? upgrade->Name : UnknownUpgradeText;
}

// The items the template holds, one per program slot 1 to 7 in that order.
std::vector<TEquipItem> ProgramSlotItems(const TEquipTemplate& equipment) {
    std::vector<TEquipItem> held;
    for (int programSlot = 1; programSlot <= ProgramSlot::Count; ++programSlot) {
        if (const std::optional<TEquipItem> item =
                FindTemplateItem(equipment, CodeSlotOfProgramSlot(programSlot)))
            held.push_back(*item);
    }
    return held;
}

QString Bold(const QString& text) {
    return QStringLiteral("[b]") + text + QStringLiteral("[/b]");
}

QString ForumTitleLine(const QString& title, const ForumTextSettings& settings) {
    if (settings.boldOnly)
        return EmptyLine + Bold(title) + LineBreak;
    return EmptyLine + QStringLiteral("[size=") + QString::number(settings.titleSize) + u']' + Bold(title) +
           QStringLiteral("[/size]") + LineBreak;
}

QString ForumCodeLine(const QString& label, const QString& code) {
    return Bold(label) + u' ' + code + LineBreak;
}

QString SimpleSkillBar(const TSkillTemplate& skillTemplate, const SkillTable& skills) {
    QStringList names;
    for (const int id : skillTemplate.Skills)
        names.append(SkillName(skills, id));
    return names.join(QStringLiteral(", "));
}

QString ForumCharacterText(const TBank& team, int number, const TeamEngines& engines,
                           const ForumTextSettings& settings) {
    const TCharakter& character = team.Characters[static_cast<std::size_t>(number - 1)];
    const SkillTable& skills = engines.skills.skills();
    QString text = ForumTitleLine(CharacterTitle(engines.items, team, number, true), settings);

    const qsizetype lineFeed = character.CharacterText.indexOf(u'\n');
    if (lineFeed >= 0 && lineFeed + 1 < character.CharacterText.size())
        text += QStringLiteral("[b][i]") + character.CharacterText + QStringLiteral("[/i][/b]") + LineBreak;

    text += ForumCodeLine(QStringLiteral("Template code:"),
                          SkillTemplateCode(character.SkillTemplate, engines.oldFormat));

    if (character.HasEquipment) {
        if (const std::optional<QString> code = CharacterEquipmentCode(engines.items, character, 1, true,
                                                                       engines.messages, engines.oldFormat))
            text += ForumCodeLine(QStringLiteral("Equipment code:"), *code);
        for (int set = 2; set <= 4; ++set) {
            if (const std::optional<QString> code = CharacterEquipmentCode(
                    engines.items, character, set, false, engines.messages, engines.oldFormat))
                text += ForumCodeLine(QStringLiteral("Weapon set %1:").arg(set), *code);
        }
    }

    text += settings.simpleBBCode ? SimpleSkillBar(character.SkillTemplate, skills)
                                  : WikiBuildTag(character.SkillTemplate, skills, engines.attributes,
                                                 engines.items.professions);
    return text;
}

} // namespace

QString SkillNamesText(const TSkillTemplate& skillTemplate, const SkillTable& skills) {
    QStringList names;
    for (const int id : skillTemplate.Skills)
        names.append(SkillName(skills, id));
    return names.join(LineBreak);
}

QString AttributeListText(const TSkillTemplate& skillTemplate, const AttributeTable& attributes) {
    QStringList entries;
    const int count = AttributeEntryCount(skillTemplate);
    for (int rank = HighestListedRank; rank >= 1; --rank) {
        for (int i = 0; i < count; ++i) {
            const TSkillAttribute& entry = skillTemplate.Attributes[static_cast<std::size_t>(i)];
            if (entry.Rank == rank)
                entries.append(QString::number(rank) + u' ' + AttributeName(attributes, entry.AttributeID));
        }
    }
    return entries.isEmpty() ? QStringLiteral("None") : entries.join(QStringLiteral(", "));
}

QString WikiBuildTag(const TSkillTemplate& skillTemplate, const SkillTable& skills,
                     const AttributeTable& attributes, const ProfessionTable& professions) {
    QString tag = QStringLiteral("[build prof=") + TeamBuilderName(professions, skillTemplate.Primary) +
                  u'/' + TeamBuilderName(professions, skillTemplate.Secondary);
    const int count = AttributeEntryCount(skillTemplate);
    for (int i = 0; i < count; ++i) {
        const TSkillAttribute& entry = skillTemplate.Attributes[static_cast<std::size_t>(i)];
        tag += u' ' + AttributeWikiName(attributes, entry.AttributeID) + u'=' + QString::number(entry.Rank);
    }
    tag += u']';
    for (const int id : skillTemplate.Skills) {
        const TFertigkeitszuordnung* skill = SlotSkill(skills, id);
        tag += u'[' + (skill ? skill->WikiName : QString()) + u']';
    }
    return tag + QStringLiteral("[/build]");
}

QString TeamSkillNamesText(const TBank& team, const SkillTable& skills, const ItemDatabase& items) {
    QStringList lines;
    const int count = std::clamp(team.Count, 0, TBank::MaxCharacters);
    for (int number = 1; number <= count; ++number) {
        const TCharakter& character = team.Characters[static_cast<std::size_t>(number - 1)];
        QString line;
        for (const int id : character.SkillTemplate.Skills) {
            const TFertigkeitszuordnung* skill = SlotSkill(skills, id);
            line += QStringLiteral("[[") + (skill ? skill->Name : QString());
            const QString rank =
                CharacterRankWithBonus(items, team, number, skill ? skill->Attribute : Attribute::None);
            if (!rank.isEmpty())
                line += u'@' + rank;
            line += u']';
        }
        lines.append(line);
    }
    return lines.join(LineBreak);
}

ForumTextSettings ForumTextSettings::From(const TSettings& settings) {
    return {settings.GWBBcodeSize, settings.GWBBcodeBoldOnly, settings.SimpleBBC};
}

QString TeamForumText(const TBank& team, const TeamEngines& engines, const ForumTextSettings& settings) {
    QString text;
    const int count = std::clamp(team.Count, 0, TBank::MaxCharacters);
    for (int number = 1; number <= count; ++number)
        text += ForumCharacterText(team, number, engines, settings);
    // Every title line starts with an empty line; the first one does not.
    return text.mid(EmptyLine.size());
}

QString EquipItemsText(const ItemDatabase& items, const TEquipTemplate& equipment) {
    QStringList lines;
    for (const TEquipItem& item : ProgramSlotItems(equipment))
        lines.append(ItemFullName(items, item));
    return lines.join(LineBreak);
}

QString EquipPartsText(const ItemDatabase& items, const TEquipTemplate& equipment) {
    const EquipSlots slots = TemplateToSlots(items, equipment);
    QStringList blocks;
    for (int programSlot = 1; programSlot <= ProgramSlot::Count; ++programSlot) {
        const EquipSlot& slot = slots[static_cast<std::size_t>(programSlot)];
        if (!slot.InUse)
            continue;
        QStringList lines{ItemName(items, slot.ItemID)};
        for (const int upgrade : {slot.InscriptionID, slot.PrefixID, slot.SuffixID}) {
            if (upgrade != EmptySlotID)
                lines.append(UpgradeName(items, upgrade));
        }
        blocks.append(lines.join(LineBreak));
    }
    return blocks.join(EmptyLine);
}

QString EquipStatsText(const ItemDatabase& items, const TEquipTemplate& equipment) {
    const int profession = ProfessionIndexOf(items, TemplateProfession(items, equipment));
    QStringList blocks;
    for (const TEquipItem& item : ProgramSlotItems(equipment)) {
        QStringList lines{ItemFullName(items, item)};
        const QString stats = ItemStatsText(items, item, profession);
        if (!stats.isEmpty()) {
            for (const QString& line : stats.split(LineBreak))
                lines.append(StatsBullet + line);
        }
        blocks.append(lines.join(LineBreak));
    }
    return blocks.join(EmptyLine);
}

} // namespace tessel
