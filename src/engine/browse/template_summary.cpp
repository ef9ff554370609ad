/*
 * Builds the row that the template browser's file list shows for one file, choosing the equipment,
 * skill or team reader by the folder root the file came from. Equipment and skill files are read
 * as one template code and decoded; team files are recognised by extension and loaded whole
 * through the team loader. Each reader fills a TemplateSummary: image index, optional state image
 * and four column texts. Any read or decode failure ends in the same erroneous row built by
 * erroneousTemplate, except that a team file whose extension is known keeps its kind's picture and
 * caption.
 */
#include "engine/browse/template_summary.h"

#include "engine/base/base_tables.h"
#include "engine/base/template_file.h"
#include "engine/equipment/equipment_template.h"
#include "engine/equipment/item_database.h"
#include "engine/equipment/item_texts.h"
#include "engine/skills/skill_engine.h"
#include "engine/skills/skill_template.h"
#include "engine/teams/team_character.h"
#include "engine/teams/team_file_format.h"
#include "platform/message_service.h"

#include <QFileInfo>
#include <QStringList>
#include <algorithm>

namespace tessel {

namespace {

const QString ErroneousTemplateText = QStringLiteral("Erroneous Template");
const QString NoValueText = QStringLiteral("\u2014");
const QString ListSeparator = QStringLiteral(", ");

// The template file's first line; nothing for a file that cannot be read or
// is larger than a template file can be.
std::optional<QString> templateCode(const QFileInfo& file) {
    // The size comes from QFileInfo, so an oversized file is turned away before anything is opened
    // or read.
    if (file.size() > MaxTemplateFileSize)
        return std::nullopt;
    return readTemplateFile(file.filePath());
}

// decoded stays false, image keeps its default ErroneousTemplateImage and stateImage stays -1;
// only column 1 carries text, and columns 2 to 4 stay empty.
TemplateSummary erroneousTemplate() {
    TemplateSummary summary;
    summary.columns[0] = ErroneousTemplateText;
    return summary;
}

// An empty string, not an error, when the number has no record, so callers can put the result
// straight into a column.
QString professionName(const ItemDatabase& items, int profession) {
    const ProfessionRecord* record = items.professions.find(profession);
    return record ? record->name : QString();
}

// Empty when the template has no item in that slot; UnknownItemText when it has one whose id the
// database does not know, so the two cases look different in the list.
QString itemName(const ItemDatabase& items, const EquipmentTemplate& equipment, int programSlot) {
    const std::optional<EquipmentItem> item = findTemplateItem(equipment, codeSlotOfProgramSlot(programSlot));
    if (!item)
        return {};
    const ItemRecord* record = items.items.find(item->itemId);
    return record ? record->name : UnknownItemText;
}

TemplateSummary summarizeEquipment(const QFileInfo& file, const SummaryEngines& engines) {
    // Files of three bytes or fewer are rejected without being read; only equipment files get this
    // check.
    const std::optional<QString> code = file.size() > 3 ? templateCode(file) : std::nullopt;
    EquipmentTemplate equipment;
    if (!code || !decodeEquipTemplate(*code, equipment))
        return erroneousTemplate();

    const ItemDatabase& items = engines.items;
    TemplateSummary summary;
    summary.decoded = true;
    // "0", the profession's number, or an error text when the parts name
    // several professions (or unknown ones): then no profession, image 11.
    bool isNumber = false;
    const int profession = templateProfession(items, equipment).toInt(&isNumber);
    // Any text that is not a number, or a number outside None to Last, leaves the default
    // erroneous picture and an empty profession column while the row still counts as decoded.
    if (isNumber && profession >= Profession::None && profession <= Profession::Last) {
        summary.image = profession;
        summary.columns[0] = professionName(items, profession);
    }
    if (const std::optional<EquipmentItem> head =
            findTemplateItem(equipment, codeSlotOfProgramSlot(ProgramSlot::Headgear))) {
        const ItemRecord* record = items.items.find(head->itemId);
        // Column 2 shows the headgear's attribute and stays empty when the template has no
        // headgear or its item is unknown.
        summary.columns[1] = record ? record->attribute : QString();
    }
    summary.columns[2] = itemName(items, equipment, ProgramSlot::Weapon);
    summary.columns[3] = itemName(items, equipment, ProgramSlot::Offhand);
    return summary;
}

// The names of the attributes that are not primary-only and have the highest
// rank among those, in the template's order.
QString highestSecondaryAttributes(const SkillTemplate& skillTemplate, const AttributeTable& attributes) {
    // The count is clamped so a damaged attributeCount can never index past the fixed attributes
    // array.
    const int count = std::clamp(skillTemplate.attributeCount, 0, SkillTemplate::MaxAttributes);
    std::vector<std::pair<const AttributeRecord*, int>> candidates;
    int highest = -1;
    for (int i = 0; i < count; ++i) {
        const AttributeRank& entry = skillTemplate.attributes[static_cast<std::size_t>(i)];
        const AttributeRecord* record = attributes.find(entry.attributeId);
        if (!record || record->isPrimary)
            continue;
        // A repeated attribute is skipped, so the rank of its first entry is the one that counts.
        const bool known = std::any_of(candidates.begin(), candidates.end(),
                                       [&](const auto& candidate) { return candidate.first == record; });
        if (known)
            continue;
        candidates.emplace_back(record, entry.rank);
        // highest starts at -1, so a template with no secondary attribute leaves candidates empty
        // and the function returns an empty string.
        highest = std::max(highest, entry.rank);
    }
    QStringList names;
    // Ties are all kept: ranks A 12, B 9, C 12 give "A, C", in the template's order.
    for (const auto& [record, rank] : candidates) {
        if (rank == highest)
            names.append(record->name);
    }
    return names.join(ListSeparator);
}

QString firstEliteSkill(const SkillTemplate& skillTemplate, const SkillTable& skills) {
    // Scans in the template's skill order and stops at the first elite one; unknown ids are passed
    // over.
    for (const int id : skillTemplate.skills) {
        const SkillRecord* skill = skills.find(id);
        if (skill && skill->elite)
            return skill->name;
    }
    return {};
}

TemplateSummary summarizeSkills(const QFileInfo& file, const SummaryEngines& engines) {
    // Unlike equipment files, skill files have no minimum-size check before reading.
    const std::optional<QString> code = templateCode(file);
    SkillTemplate skillTemplate;
    if (!code || !decodeSkillTemplate(*code, engines.skills.skills(), skillTemplate))
        return erroneousTemplate();

    TemplateSummary summary;
    summary.decoded = true;
    // The profession numbers go to the images as decoded, without a range check here.
    summary.image = skillTemplate.primary;
    summary.stateImage = skillTemplate.secondary;
    summary.columns[0] = professionName(engines.items, skillTemplate.primary);
    summary.columns[1] = professionName(engines.items, skillTemplate.secondary);
    summary.columns[2] = highestSecondaryAttributes(skillTemplate, engines.attributes);
    summary.columns[3] = firstEliteSkill(skillTemplate, engines.skills.skills());
    return summary;
}

struct TeamFileKind {
    const char16_t* extension;
    int image;
    const char16_t* caption;
};
// Matched in this order against the path's ending, ignoring case; the first kind whose extension
// matches wins.
constexpr TeamFileKind TeamFileKinds[] = {
    {u".tesl", TeslImage, u"tessel\u00B2 Team Build"},
    {u".gtb", GtbImage, u"GW Team Builder File"},
    {u".myt", MytImage, u"myTeammanager File"},
};

QString teamProfessions(const Team& team, const ItemDatabase& items) {
    // Flags indexed by profession number, so a profession shared by several characters is listed
    // once, in profession order rather than character order.
    std::array<bool, Profession::Last + 1> present{};
    const int count = std::clamp(team.count, 0, Team::MaxCharacters);
    for (int i = 0; i < count; ++i) {
        const int primary = team.characters[static_cast<std::size_t>(i)].skillTemplate.primary;
        // Primaries outside First to Last are not named, but the character still counts in the
        // number before the dash.
        if (primary >= Profession::First && primary <= Profession::Last)
            present[static_cast<std::size_t>(primary)] = true;
    }
    QStringList names;
    for (int profession = Profession::First; profession <= Profession::Last; ++profession) {
        if (present[static_cast<std::size_t>(profession)])
            names.append(professionName(items, profession));
    }
    // For example, three characters whose primaries are professions 4, 4 and 1 give "3 – "
    // followed by the names of professions 1 and 4.
    return QString::number(count) + QStringLiteral(" \u2013 ") + names.join(ListSeparator);
}

// What at least half of the characters of a .tesl team have, in a fixed order.
QString commonTeslFeatures(const Team& team) {
    using Feature = bool (*)(const TeamCharacter&);
    // Each entry pairs the text that is shown with a test on one character; the list's order is
    // the order of the output.
    static constexpr std::pair<const char16_t*, Feature> Features[] = {
        {u"Attribs", [](const TeamCharacter& c) { return c.skillTemplate.attributeCount > 0; }},
        {u"Runes", [](const TeamCharacter& c) { return characterBonusBlock(c).left(3) != u"AAA"; }},
        {u"Names", [](const TeamCharacter& c) { return !characterName(c).isEmpty(); }},
        {u"Text",
         [](const TeamCharacter& c) {
             const qsizetype lineFeed = c.characterText.indexOf(u'\n');
             // A line feed counts only if at least one character follows it, so text that ends
             // right after its first line is not counted.
             return lineFeed >= 0 && lineFeed + 1 < c.characterText.size();
         }},
        {u"Set1/Armor", [](const TeamCharacter& c) { return c.hasEquipment; }},
        {u"Set2", [](const TeamCharacter& c) { return c.hasWeaponSet2; }},
        {u"Set3", [](const TeamCharacter& c) { return c.hasWeaponSet3; }},
        {u"Set4", [](const TeamCharacter& c) { return c.hasWeaponSet4; }},
        {u"Assignment", [](const TeamCharacter& c) { return !characterAssignee(c).isEmpty(); }},
    };
    const int count = std::clamp(team.count, 0, Team::MaxCharacters);
    QStringList common;
    for (const auto& [name, has] : Features) {
        // Only the first count characters are tested, so unused entries of the fixed array never
        // add to the tally.
        const auto having = std::count_if(team.characters.begin(), team.characters.begin() + count, has);
        // At least half: having ≥ count ÷ 2 without rounding.
        if (count > 0 && having * 2 >= count)
            common.append(QString::fromUtf16(name));
    }
    return common.isEmpty() ? NoValueText : common.join(ListSeparator);
}

QString teamCampaigns(const Team& team, const SkillEngine& skills) {
    std::array<bool, Campaign::SlotCount> used{};
    const int count = std::clamp(team.count, 0, Team::MaxCharacters);
    for (int i = 0; i < count; ++i) {
        for (const int id : team.characters[static_cast<std::size_t>(i)].skillTemplate.skills) {
            const SkillRecord* skill = skills.skills().find(id);
            if (skill && skill->campaign >= Campaign::First && skill->campaign <= Campaign::Last)
                used[static_cast<std::size_t>(skill->campaign)] = true;
        }
    }
    QStringList names;
    // Listing starts at campaign 1, so a flag at index 0 is never named and never counts toward
    // "all".
    for (int campaign = 1; campaign <= Campaign::Last; ++campaign) {
        if (used[static_cast<std::size_t>(campaign)])
            names.append(skills.campaigns()[static_cast<std::size_t>(campaign)].name);
    }
    // "all" when every campaign from 1 to Last was used; "Core only" when none of them was.
    if (names.size() == Campaign::Last)
        return QStringLiteral("all");
    return names.isEmpty() ? QStringLiteral("Core only") : names.join(ListSeparator);
}

TemplateSummary summarizeTeam(const QFileInfo& file, const SummaryEngines& engines) {
    TemplateSummary summary;
    const QString path = file.filePath();
    const auto kind =
        std::find_if(std::begin(TeamFileKinds), std::end(TeamFileKinds), [&](const TeamFileKind& k) {
            return path.endsWith(QString::fromUtf16(k.extension), Qt::CaseInsensitive);
        });
    // An unknown extension gives the plain erroneous row; from here on a failure keeps the kind's
    // picture and caption.
    if (kind == std::end(TeamFileKinds))
        return erroneousTemplate();
    summary.image = kind->image;
    summary.columns[0] = QString::fromUtf16(kind->caption);

    // Reading never asks anything; the service only keeps this call apart
    // from any service of the program's windows.
    ScriptedMessageService silent;
    const TeamEngines teamEngines{engines.skills, engines.items, engines.attributes, silent};
    Team team;
    if (!loadTeamFile(path, teamEngines, team)) {
        // A known team file that cannot be loaded stays undecoded, with "—" in the three data
        // columns.
        summary.columns[1] = summary.columns[2] = summary.columns[3] = NoValueText;
        return summary;
    }
    summary.decoded = true;
    summary.columns[1] = teamProfessions(team, engines.items);
    // Only .tesl teams are checked for shared features; .gtb and .myt rows show "—" there.
    summary.columns[2] = kind->image == TeslImage ? commonTeslFeatures(team) : NoValueText;
    summary.columns[3] = teamCampaigns(team, engines.skills);
    return summary;
}

} // namespace

TemplateSummary summarizeTemplateFile(const QString& path, TemplateRoot root, const SummaryEngines& engines) {
    const QFileInfo file(path);
    // TemplateRoot::None, and any value not listed in the switch, leaves the switch and ends in
    // the erroneous row.
    switch (root) {
    case TemplateRoot::Equipment:
        return summarizeEquipment(file, engines);
    case TemplateRoot::Skill:
        return summarizeSkills(file, engines);
    case TemplateRoot::Team:
        return summarizeTeam(file, engines);
    case TemplateRoot::None:
        break;
    }
    return erroneousTemplate();
}

} // namespace tessel
