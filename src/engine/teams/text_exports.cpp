/*
 * Builds the plain, wiki and BBCode forum texts for skill templates, teams and equipment templates
 * out of the skill, attribute, profession and item tables. Every table lookup goes through a small
 * helper that turns an id the table lacks into an empty name or the tables' unknown-item text.
 * Team texts walk characters 1 to the team count clamped to Team::MaxCharacters. Equipment texts
 * visit program slots 1 to ProgramSlot::Count in that order and skip the slots the template does
 * not hold.
 */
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

// Every line separator in these texts is CR LF.
const QString LineBreak = QStringLiteral("\r\n");
// Two line breaks make one empty line. It separates blocks, and it opens each forum title.
const QString EmptyLine = QStringLiteral("\r\n\r\n");
// The ranks an attribute list shows.
constexpr int HighestListedRank = 12;
// The bullet of a stats line: a middle dot and a blank.
const QString StatsBullet = QStringLiteral("\u00B7 ");

// Clamping keeps the loops over attributes inside the vector. A count of 5 with 3 stored entries
// gives 3, and a count of -1 gives 0.
int attributeEntryCount(const SkillTemplate& skillTemplate) {
    return std::clamp(skillTemplate.attributeCount, 0, static_cast<int>(skillTemplate.attributes.size()));
}

// The skill of a slot: an empty slot, or an id the table lacks, is skill 0.
const SkillRecord* slotSkill(const SkillTable& skills, int id) {
    const SkillRecord* skill = skills.find(id);
    // When skill 0 is missing as well, the result is null, so every caller checks for null.
    return skill ? skill : skills.find(0);
}

QString skillName(const SkillTable& skills, int id) {
    const SkillRecord* skill = slotSkill(skills, id);
    // The name is empty only when even skill 0 is missing from the table.
    return skill ? skill->name : QString();
}

QString attributeName(const AttributeTable& attributes, int id) {
    const AttributeRecord* attribute = attributes.find(id);
    return attribute ? attribute->name : QString();
}

// The blanks are removed because the build tag separates its name=rank pairs with blanks.
QString attributeWikiName(const AttributeTable& attributes, int id) {
    const AttributeRecord* attribute = attributes.find(id);
    if (!attribute)
        return {};
    QString name = attribute->wikiName;
    name.remove(u' ');
    return name;
}

QString teamBuilderName(const ProfessionTable& professions, int id) {
    const ProfessionRecord* profession = professions.find(id);
    return profession ? profession->teamBuilderName : QString();
}

QString itemName(const ItemDatabase& items, int id) {
    const ItemRecord* item = items.items.find(id);
    // An unknown id shows UnknownItemText, not an empty line, so the slot still shows in the text.
    return item ? item->name : UnknownItemText;
}

QString upgradeName(const ItemDatabase& items, int id) {
    const UpgradeRecord* upgrade = items.upgrades.find(id);
    // An unknown upgrade id shows UnknownUpgradeText.
    return upgrade ? upgrade->name : UnknownUpgradeText;
}

// The items the template holds, one per program slot 1 to 7 in that order.
std::vector<EquipmentItem> programSlotItems(const EquipmentTemplate& equipment) {
    std::vector<EquipmentItem> held;
    // The items come out in program slot order, whatever order the codes use. Each program slot is
    // mapped to its code slot, and a slot the template lacks adds nothing.
    for (int programSlot = 1; programSlot <= ProgramSlot::Count; ++programSlot) {
        if (const std::optional<EquipmentItem> item =
                findTemplateItem(equipment, codeSlotOfProgramSlot(programSlot)))
            held.push_back(*item);
    }
    return held;
}

QString bold(const QString& text) {
    return QStringLiteral("[b]") + text + QStringLiteral("[/b]");
}

// With boldOnly, no size tag is written. For example, size 15 and title T give an empty line, then
// "[size=15][b]T[/b][/size]" and a line break. The leading empty line separates this character
// from the one before it.
QString forumTitleLine(const QString& title, const ForumTextSettings& settings) {
    if (settings.boldOnly)
        return EmptyLine + bold(title) + LineBreak;
    return EmptyLine + QStringLiteral("[size=") + QString::number(settings.titleSize) + u']' + bold(title) +
           QStringLiteral("[/size]") + LineBreak;
}

// The label is bold and is followed by one blank and the code.
QString forumCodeLine(const QString& label, const QString& code) {
    return bold(label) + u' ' + code + LineBreak;
}

// Used instead of the wiki build tag when simpleBBCode is set. All names go on one comma-separated
// line.
QString simpleSkillBar(const SkillTemplate& skillTemplate, const SkillTable& skills) {
    QStringList names;
    for (const int id : skillTemplate.skills)
        names.append(skillName(skills, id));
    return names.join(QStringLiteral(", "));
}

QString forumCharacterText(const Team& team, int number, const TeamEngines& engines,
                           const ForumTextSettings& settings) {
    // number is 1-based. teamForumText keeps it within the clamped team count.
    const TeamCharacter& character = team.characters[static_cast<std::size_t>(number - 1)];
    const SkillTable& skills = engines.skills.skills();
    QString text = forumTitleLine(characterTitle(engines.items, team, number, true), settings);

    const qsizetype lineFeed = character.characterText.indexOf(u'\n');
    // The character text is written only when a line feed is followed by at least one more
    // character. "Name\nHealer" is written, while "Name" and "Name\n" are not. The text keeps its
    // own line feeds.
    if (lineFeed >= 0 && lineFeed + 1 < character.characterText.size())
        text += QStringLiteral("[b][i]") + character.characterText + QStringLiteral("[/i][/b]") + LineBreak;

    text += forumCodeLine(QStringLiteral("Template code:"),
                          skillTemplateCode(character.skillTemplate, engines.oldFormat));

    if (character.hasEquipment) {
        // Set 1 is the main equipment code, written with true. Sets 2 to 4 are written with false
        // and labelled as weapon sets. An absent code drops only that line.
        if (const std::optional<QString> code = characterEquipmentCode(engines.items, character, 1, true,
                                                                       engines.messages, engines.oldFormat))
            text += forumCodeLine(QStringLiteral("Equipment code:"), *code);
        for (int set = 2; set <= 4; ++set) {
            if (const std::optional<QString> code = characterEquipmentCode(
                    engines.items, character, set, false, engines.messages, engines.oldFormat))
                text += forumCodeLine(QStringLiteral("Weapon set %1:").arg(set), *code);
        }
    }

    // The skill bar ends without a line break. The next character's title supplies the empty line
    // between blocks.
    text += settings.simpleBBCode ? simpleSkillBar(character.skillTemplate, skills)
                                  : wikiBuildTag(character.skillTemplate, skills, engines.attributes,
                                                 engines.items.professions);
    return text;
}

} // namespace

QString skillNamesText(const SkillTemplate& skillTemplate, const SkillTable& skills) {
    QStringList names;
    for (const int id : skillTemplate.skills)
        names.append(skillName(skills, id));
    return names.join(LineBreak);
}

// Ranks above 12, and 0 or below, are never listed.
QString attributeListText(const SkillTemplate& skillTemplate, const AttributeTable& attributes) {
    QStringList entries;
    const int count = attributeEntryCount(skillTemplate);
    // The outer loop counts ranks down from 12 to 1, so entries come out sorted by rank, and ties
    // keep template order. Entries Fire 9 and Energy 12 give Energy first, then Fire.
    for (int rank = HighestListedRank; rank >= 1; --rank) {
        for (int i = 0; i < count; ++i) {
            const AttributeRank& entry = skillTemplate.attributes[static_cast<std::size_t>(i)];
            if (entry.rank == rank)
                entries.append(QString::number(rank) + u' ' + attributeName(attributes, entry.attributeId));
        }
    }
    return entries.isEmpty() ? QStringLiteral("None") : entries.join(QStringLiteral(", "));
}

QString wikiBuildTag(const SkillTemplate& skillTemplate, const SkillTable& skills,
                     const AttributeTable& attributes, const ProfessionTable& professions) {
    // A profession the table lacks gives an empty name on its side of the slash.
    QString tag = QStringLiteral("[build prof=") + teamBuilderName(professions, skillTemplate.primary) +
                  u'/' + teamBuilderName(professions, skillTemplate.secondary);
    const int count = attributeEntryCount(skillTemplate);
    for (int i = 0; i < count; ++i) {
        const AttributeRank& entry = skillTemplate.attributes[static_cast<std::size_t>(i)];
        tag += u' ' + attributeWikiName(attributes, entry.attributeId) + u'=' + QString::number(entry.rank);
    }
    tag += u']';
    // Each slot becomes "[wikiName]". If even skill 0 is missing, the slot shows as "[]".
    for (const int id : skillTemplate.skills) {
        const SkillRecord* skill = slotSkill(skills, id);
        tag += u'[' + (skill ? skill->wikiName : QString()) + u']';
    }
    return tag + QStringLiteral("[/build]");
}

QString teamSkillNamesText(const Team& team, const SkillTable& skills, const ItemDatabase& items) {
    QStringList lines;
    // Clamping keeps the character index inside the characters array, even for a negative or
    // oversized count.
    const int count = std::clamp(team.count, 0, Team::MaxCharacters);
    for (int number = 1; number <= count; ++number) {
        const TeamCharacter& character = team.characters[static_cast<std::size_t>(number - 1)];
        QString line;
        for (const int id : character.skillTemplate.skills) {
            const SkillRecord* skill = slotSkill(skills, id);
            line += QStringLiteral("[[") + (skill ? skill->name : QString());
            // When the skill record is missing, the rank is asked for Attribute::None. The "@rank"
            // part is added only when a rank comes back.
            const std::optional<int> rank =
                characterRankWithBonus(items, team, number, skill ? skill->attribute : Attribute::None);
            if (rank)
                line += u'@' + QString::number(*rank);
            line += u']';
        }
        lines.append(line);
    }
    return lines.join(LineBreak);
}

ForumTextSettings ForumTextSettings::from(const Settings& settings) {
    // Copies the three settings fields in member order: the title size, bold only, and simple
    // BBCode.
    return {settings.gwBbcodeSize, settings.gwBbcodeBoldOnly, settings.simpleBbc};
}

QString teamForumText(const Team& team, const TeamEngines& engines, const ForumTextSettings& settings) {
    QString text;
    // With a count of 0 the text stays empty, and cutting off its first empty line also gives an
    // empty text.
    const int count = std::clamp(team.count, 0, Team::MaxCharacters);
    for (int number = 1; number <= count; ++number)
        text += forumCharacterText(team, number, engines, settings);
    // Every title line starts with an empty line; the first one does not.
    return text.mid(EmptyLine.size());
}

QString equipItemsText(const ItemDatabase& items, const EquipmentTemplate& equipment) {
    QStringList lines;
    for (const EquipmentItem& item : programSlotItems(equipment))
        lines.append(itemFullName(items, item));
    return lines.join(LineBreak);
}

QString equipPartsText(const ItemDatabase& items, const EquipmentTemplate& equipment) {
    // The slots are indexed by program slot number, so index 0 is never visited here.
    const EquipSlots slots = templateToSlots(items, equipment);
    QStringList blocks;
    for (int programSlot = 1; programSlot <= ProgramSlot::Count; ++programSlot) {
        const EquipSlot& slot = slots[static_cast<std::size_t>(programSlot)];
        // Slots that are not in use give no block at all, not an empty block.
        if (!slot.inUse)
            continue;
        QStringList lines{itemName(items, slot.itemId)};
        // The upgrades are listed in the order inscription, prefix, suffix. Any that equals
        // EmptySlotId is left out.
        for (const int upgrade : {slot.inscriptionId, slot.prefixId, slot.suffixId}) {
            if (upgrade != EmptySlotId)
                lines.append(upgradeName(items, upgrade));
        }
        blocks.append(lines.join(LineBreak));
    }
    return blocks.join(EmptyLine);
}

QString equipStatsText(const ItemDatabase& items, const EquipmentTemplate& equipment) {
    // The stats are worked out for the profession the template itself names, not for a character's
    // profession.
    const int profession = professionIndexOf(items, templateProfession(items, equipment));
    QStringList blocks;
    for (const EquipmentItem& item : programSlotItems(equipment)) {
        QStringList lines{itemFullName(items, item)};
        const QString stats = itemStatsText(items, item, profession);
        // Empty stats leave only the name line. Otherwise each CR LF-separated stats line gets the
        // bullet.
        if (!stats.isEmpty()) {
            for (const QString& line : stats.split(LineBreak))
                lines.append(StatsBullet + line);
        }
        blocks.append(lines.join(LineBreak));
    }
    return blocks.join(EmptyLine);
}

} // namespace tessel
