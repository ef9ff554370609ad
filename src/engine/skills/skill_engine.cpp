/*
 * Loads the skill engine's lookup tables from the CSV resources of csv.dll, and loads the skill
 * database and the icon library index into its skill table. Every loader parses into local values
 * first and assigns the engine's members only once the whole input has passed its checks, so a
 * failed load leaves the engine as it was. startSkillEngine is meant to run before the database
 * loads: the database load copies each slot's large-icon name and icon position over from the
 * current table. loadIconLibraryIndex may run before or after the database, since both keep icon
 * positions. Any parse failure returns a report that names the resource or file, the line and the
 * offending text.
 */
#include "engine/skills/skill_engine.h"

#include "engine/base/table_resource.h"
#include "engine/skills/skill_activation.h"
#include "platform/ansi_text.h"
#include "platform/data_libraries.h"

#include <QFile>
#include <memory>

namespace tessel {

namespace {

// Resource ids inside csv.dll's "CSV" resource type. resourceIds lists these seven, and
// startSkillEngine fails unless each of them is present.
constexpr int LargeIconNamesResource = 7;
constexpr int SkillTypesResource = 8;
constexpr int CampaignsResource = 9;
constexpr int TeamBuilderNamesResource1 = 10;
constexpr int TeamBuilderNamesResource2 = 11;
constexpr int TypeOverlaysResource = 22;
constexpr int SkillOverlaysResource = 23;

QString resourceName(int id) {
    return QStringLiteral("csv.dll resource %1").arg(id);
}

// An integer field within [low, high], or nothing.
std::optional<int> integerIn(const QString& field, int low, int high) {
    const std::optional<int> value = tableInteger(field);
    return value && *value >= low && *value <= high ? value : std::nullopt;
}

// Builds an overlay map from records of "key;picture". The key must lie in [0, maxKey] and the
// picture in [0, 65535]. Entries keep file order, and a repeated key is added again rather than
// replacing the first. The first bad record or an overfull map fails the whole map, naming the
// resource and the record's line.
Result<OverlayMap> readOverlayMap(const QByteArray& resource, int resourceId, int maxKey) {
    OverlayMap loaded;
    for (const TableRecord& record : readTableRecords(resource)) {
        const std::optional<int> key = integerIn(record.field(0), 0, maxKey);
        const std::optional<int> picture = integerIn(record.field(1), 0, 65535);
        if (!key || !picture)
            return Failure(
                QStringLiteral("%1, line %2: \"%3;%4\" is no pair of an id up to %5 and a picture id.")
                    .arg(resourceName(resourceId))
                    .arg(record.line)
                    .arg(record.field(0), record.field(1))
                    .arg(maxKey));
        // Checked before appending, so exactly Capacity entries load, and the record after them
        // fails.
        if (static_cast<int>(loaded.entries.size()) == OverlayMap::Capacity)
            return Failure(QStringLiteral("%1 holds more than %2 overlay pictures.")
                               .arg(resourceName(resourceId))
                               .arg(OverlayMap::Capacity));
        loaded.entries.emplace_back(*key, *picture);
    }
    return loaded;
}

// Column c of a database line as an integer within [low, high].
Result<int> readColumn(const QStringList& pieces, int column, int low, int high, int line) {
    // QStringList::value yields empty text for a column past the end, so a short line reaches the
    // range check instead of indexing out of bounds.
    const std::optional<int> parsed = integerIn(pieces.value(column), low, high);
    if (!parsed)
        return Failure(QStringLiteral("Line %1, column %2: \"%3\" is no number from %4 to %5.")
                           .arg(line)
                           .arg(column)
                           .arg(pieces.value(column))
                           .arg(low)
                           .arg(high));
    return *parsed;
}

} // namespace

const std::vector<int>& SkillEngine::resourceIds() {
    static const std::vector<int> ids = {
        LargeIconNamesResource,    SkillTypesResource,   CampaignsResource,    TeamBuilderNamesResource1,
        TeamBuilderNamesResource2, TypeOverlaysResource, SkillOverlaysResource};
    return ids;
}

// Absent resources are left out of the map rather than failing here, so the map overload reports
// the first missing id by name.
Result<void> SkillEngine::startSkillEngine(const DataLibraries& libraries) {
    std::map<int, QByteArray> resources;
    for (const int id : resourceIds()) {
        const std::optional<QByteArray> bytes =
            libraries.resource(QStringLiteral("csv.dll"), QStringLiteral("CSV"), id);
        if (bytes)
            resources[id] = *bytes;
    }
    return startSkillEngine(resources);
}

// Copies each required resource, failing on the first one missing in resourceIds order. It then
// parses skill types, campaigns, both overlay maps and large-icon names into locals, returning at
// the first bad record.
Result<void> SkillEngine::startSkillEngine(const std::map<int, QByteArray>& given) {
    std::map<int, QByteArray> resources;
    for (const int id : resourceIds()) {
        const auto it = given.find(id);
        if (it == given.end())
            return Failure(QStringLiteral("%1 is missing.").arg(resourceName(id)));
        resources[id] = it->second;
    }

    SkillTypeTable types{};
    for (const TableRecord& record : readTableRecords(resources[SkillTypesResource])) {
        const std::optional<int> id = integerIn(record.field(0), 0, SkillTypeSlotCount - 1);
        if (!id)
            return Failure(QStringLiteral("%1, line %2: \"%3\" is no skill type id from 0 to %4.")
                               .arg(resourceName(SkillTypesResource))
                               .arg(record.line)
                               .arg(record.field(0))
                               .arg(SkillTypeSlotCount - 1));
        // A repeated id overwrites the earlier record. Type ids the resource never names keep the
        // value-initialised record.
        types[static_cast<std::size_t>(*id)] = SkillTypeRecord{*id, record.field(1), record.field(2)};
    }

    CampaignTable campaigns{};
    for (const TableRecord& record : readTableRecords(resources[CampaignsResource])) {
        const std::optional<int> id = integerIn(record.field(0), Campaign::First, Campaign::Last);
        if (!id)
            return Failure(QStringLiteral("%1, line %2: \"%3\" is no campaign id from 0 to 4.")
                               .arg(resourceName(CampaignsResource))
                               .arg(record.line)
                               .arg(record.field(0)));
        campaigns[static_cast<std::size_t>(*id)] =
            CampaignRecord{*id, record.field(1), record.field(2), record.field(3)};
    }

    Result<OverlayMap> typeOverlays =
        readOverlayMap(resources[TypeOverlaysResource], TypeOverlaysResource, SkillTypeSlotCount - 1);
    if (!typeOverlays)
        return Failure(typeOverlays.error());
    Result<OverlayMap> skillOverlays =
        readOverlayMap(resources[SkillOverlaysResource], SkillOverlaysResource, SkillTable::MaxId);
    if (!skillOverlays)
        return Failure(skillOverlays.error());

    std::vector<std::pair<int, QString>> largeIcons;
    for (const TableRecord& record : readTableRecords(resources[LargeIconNamesResource])) {
        const std::optional<int> id = integerIn(record.field(0), 0, SkillTable::MaxId);
        if (!id)
            return Failure(QStringLiteral("%1, line %2: \"%3\" is no skill id.")
                               .arg(resourceName(LargeIconNamesResource))
                               .arg(record.line)
                               .arg(record.field(0)));
        largeIcons.emplace_back(*id, record.field(1));
    }

    // Assigned only after every table has parsed, so any failure above returns with all members
    // unchanged.
    skillTypes_ = std::move(types);
    campaigns_ = std::move(campaigns);
    typeOverlays_ = std::move(*typeOverlays);
    skillOverlays_ = std::move(*skillOverlays);
    // Only ids listed in the resource get a name. Other slots keep whatever name they held, even
    // from an earlier start.
    for (const auto& [id, name] : largeIcons)
        skills_.slot(id).japanIconName = name;
    teamBuilderNames1_ = splitTextLines(ansiToText(resources[TeamBuilderNamesResource1]));
    teamBuilderNames2_ = splitTextLines(ansiToText(resources[TeamBuilderNamesResource2]));
    return {};
}

// Splits the file into lines without their terminators. A trailing terminator adds no empty line,
// because the loop ends once start reaches the text's end.
Result<QStringList> readSkillDatabaseFile(const QString& csvPath) {
    QFile file(csvPath);
    if (!file.open(QIODevice::ReadOnly))
        return Failure(QStringLiteral("The skill database %1 cannot be read.").arg(csvPath));
    // The size is checked against the same cap that the read below uses.
    if (file.size() > MaxSkillDatabaseMegabytes * 1024 * 1024) {
        return Failure(QStringLiteral("The skill database %1 is larger than %2 MB.")
                           .arg(csvPath)
                           .arg(MaxSkillDatabaseMegabytes));
    }
    // Read no further than the cap, whatever the file claims, and split no
    // more lines than a database can have.
    const QString text = ansiToText(file.read(MaxSkillDatabaseMegabytes * 1024 * 1024));
    QStringList lines;
    qsizetype start = 0;
    while (start < text.size()) {
        // Checked before appending, so a file of exactly MaxSkillDatabaseLines lines loads, and
        // one more line fails.
        if (lines.size() == MaxSkillDatabaseLines) {
            return Failure(QStringLiteral("The skill database %1 has more than %2 lines.")
                               .arg(csvPath)
                               .arg(MaxSkillDatabaseLines));
        }
        qsizetype end = start;
        while (end < text.size() && text[end] != u'\r' && text[end] != u'\n')
            ++end;
        lines.append(text.sliced(start, end - start));
        // A CR directly followed by LF is skipped as one break, and any other CR or LF as one. For
        // example, "a\r\nb\rc\n\nd" gives "a", "b", "c", "" and "d".
        start = end + (end + 1 < text.size() && text[end] == u'\r' && text[end + 1] == u'\n' ? 2 : 1);
    }
    return lines;
}

Result<void> SkillEngine::loadSkillDatabase(const QString& csvPath) {
    const Result<QStringList> lines = readSkillDatabaseFile(csvPath);
    if (!lines)
        return Failure(lines.error());
    return loadSkillDatabaseLines(*lines);
}

Result<void> SkillEngine::loadSkillDatabaseLines(const QStringList& lines) {
    // A new table, so that a failure half-way leaves the loaded one alone. The
    // large-icon names and icon positions belong to the ids, not to the file.
    auto loaded = std::make_unique<SkillTable>();
    for (int id = 0; id < SkillTable::SlotCount; ++id) {
        const SkillRecord& old = skills_.slots()[static_cast<std::size_t>(id)];
        loaded->slot(id).japanIconName = old.japanIconName;
        loaded->slot(id).iconIndex = old.iconIndex;
    }
    // Counts blank lines too, since it is taken before they are skipped.
    loaded->lineCount = static_cast<int>(lines.size());

    for (qsizetype i = 0; i < lines.size(); ++i) {
        const int line = static_cast<int>(i);
        // Blank or whitespace-only lines are neither parsed nor a failure.
        if (lines.at(i).trimmed().isEmpty())
            continue;
        // Columns 0 to 15 must exist. Column 16 is optional.
        const QStringList pieces = splitRecordLine(lines.at(i));
        if (pieces.size() < 16)
            return Failure(
                QStringLiteral("Line %1: too few columns (%2 instead of 19).").arg(line).arg(pieces.size()));

        const Result<int> readId = readColumn(pieces, 0, 0, SkillTable::MaxId, line);
        if (!readId)
            return Failure(readId.error());
        const int id = *readId;
        // Starts from the slot's current record, so the carried-over icon name and position
        // survive. A later line with the same id replaces the earlier line's fields.
        SkillRecord skill = loaded->slot(id);
        skill.id = id;
        skill.name = pieces[1];
        skill.wikiName = pieces[2];
        skill.description = pieces[3];
        // Each entry points into the local skill above and is valid only for this iteration.
        // Columns are read in table order (4, 5, 6, 7, 9, 11, 12, 13), and the first one outside
        // its range fails the line.
        const struct {
            int column;
            int low;
            int high;
            int* field;
        } numbers[] = {
            {4, Campaign::First, Campaign::Last, &skill.campaign},
            {5, Attribute::MinId, Attribute::MaxId, &skill.attribute},
            {6, 0, SkillTypeSlotCount - 1, &skill.skillType},
            {7, Profession::None, Profession::Last, &skill.profession},
            {9, 0, 1000, &skill.energy},
            {11, 0, 100000, &skill.recharge},
            {12, 0, 1000, &skill.adrenaline},
            {13, 0, 100, &skill.sacrifice},
        };
        for (const auto& number : numbers) {
            const Result<int> value = readColumn(pieces, number.column, number.low, number.high, line);
            if (!value)
                return Failure(value.error());
            *number.field = *value;
        }
        // Upkeep is set only by the exact text "-1", and elite and PvE-only only by "1". Any other
        // text means false.
        skill.upkeep = pieces[8] == u"-1";
        skill.activation = activationText(pieces[10], useFractionGlyphs);
        skill.elite = pieces[14] == u"1";
        skill.pveOnly = pieces[15] == u"1";
        // An absent column 16, or text that tableInteger does not read as a number, gives 0.
        skill.extraCost = tableInteger(pieces.value(16)).value_or(0);
        loaded->slot(id) = std::move(skill);
    }
    // Reached only when every line parsed, so the previously loaded table is replaced whole or not
    // at all.
    skills_ = std::move(*loaded);
    return {};
}

// Line i names the skill whose icon sits at position i. For example, lines "12", "5" and "12" give
// skill 12 position 2 (the later line wins) and skill 5 position 1. Every other skill gets -1. A
// bad line fails before any slot changes.
Result<void> SkillEngine::loadIconLibraryIndex(const QString& indexPath) {
    const std::optional<QStringList> lines = readAnsiTextLines(indexPath);
    if (!lines)
        return Failure(QStringLiteral("The icon index %1 cannot be read.").arg(indexPath));
    std::vector<int> positions(SkillTable::SlotCount, -1);
    for (qsizetype i = 0; i < lines->size(); ++i) {
        const std::optional<int> id = integerIn(lines->at(i), 0, SkillTable::MaxId);
        if (!id)
            return Failure(
                QStringLiteral("Icon index, line %1: \"%2\" is no skill id.").arg(i).arg(lines->at(i)));
        positions[static_cast<std::size_t>(*id)] = static_cast<int>(i);
    }
    for (int id = 0; id < SkillTable::SlotCount; ++id)
        skills_.slot(id).iconIndex = positions[static_cast<std::size_t>(id)];
    return {};
}

} // namespace tessel
