#include "engine/skills/skill_engine.h"

#include "engine/base/table_resource.h"
#include "engine/skills/skill_activation.h"
#include "platform/ansi_text.h"
#include "platform/data_libraries.h"

#include <memory>

namespace tessel {

namespace {

constexpr int LargeIconNamesResource = 7;
constexpr int SkillTypesResource = 8;
constexpr int CampaignsResource = 9;
constexpr int TeamBuilderNamesResource1 = 10;
constexpr int TeamBuilderNamesResource2 = 11;
constexpr int TypeOverlaysResource = 22;
constexpr int SkillOverlaysResource = 23;

bool Fail(QString* error, const QString& text) {
    if (error)
        *error = text;
    return false;
}

QString ResourceName(int id) {
    return QStringLiteral("csv.dll resource %1").arg(id);
}

// An integer field within [low, high], or nothing.
std::optional<int> IntegerIn(const QString& field, int low, int high) {
    const std::optional<int> value = TableInteger(field);
    return value && *value >= low && *value <= high ? value : std::nullopt;
}

bool ReadOverlayMap(const QByteArray& resource, int resourceId, int maxKey, OverlayMap& map, QString* error) {
    OverlayMap loaded;
    for (const TableRecord& record : ReadTableRecords(resource)) {
        const std::optional<int> key = IntegerIn(record.field(0), 0, maxKey);
        const std::optional<int> picture = IntegerIn(record.field(1), 0, 65535);
        if (!key || !picture)
            return Fail(
                error, QStringLiteral("%1, line %2: \"%3;%4\" is no pair of an id up to %5 and a picture id.")
                           .arg(ResourceName(resourceId))
                           .arg(record.line)
                           .arg(record.field(0), record.field(1))
                           .arg(maxKey));
        if (static_cast<int>(loaded.entries.size()) == OverlayMap::Capacity)
            return Fail(error, QStringLiteral("%1 holds more than %2 overlay pictures.")
                                   .arg(ResourceName(resourceId))
                                   .arg(OverlayMap::Capacity));
        loaded.entries.emplace_back(*key, *picture);
    }
    map = std::move(loaded);
    return true;
}

// Column c of a database line as an integer within [low, high].
bool ReadColumn(const QStringList& pieces, int column, int low, int high, int& value, int line,
                QString* error) {
    const std::optional<int> parsed = IntegerIn(pieces.value(column), low, high);
    if (!parsed)
        return Fail(error, QStringLiteral("Line %1, column %2: \"%3\" is no number from %4 to %5.")
                               .arg(line)
                               .arg(column)
                               .arg(pieces.value(column))
                               .arg(low)
                               .arg(high));
    value = *parsed;
    return true;
}

} // namespace

const std::vector<int>& TTesselSkillEngine::ResourceIds() {
    static const std::vector<int> ids = {
        LargeIconNamesResource,    SkillTypesResource,   CampaignsResource,    TeamBuilderNamesResource1,
        TeamBuilderNamesResource2, TypeOverlaysResource, SkillOverlaysResource};
    return ids;
}

bool TTesselSkillEngine::StartSkillEngine(const DataLibraries& libraries, QString* error) {
    std::map<int, QByteArray> resources;
    for (const int id : ResourceIds()) {
        const std::optional<QByteArray> bytes =
            libraries.resource(QStringLiteral("csv.dll"), QStringLiteral("CSV"), id);
        if (bytes)
            resources[id] = *bytes;
    }
    return StartSkillEngine(resources, error);
}

bool TTesselSkillEngine::StartSkillEngine(const std::map<int, QByteArray>& given, QString* error) {
    std::map<int, QByteArray> resources;
    for (const int id : ResourceIds()) {
        const auto it = given.find(id);
        if (it == given.end())
            return Fail(error, QStringLiteral("%1 is missing.").arg(ResourceName(id)));
        resources[id] = it->second;
    }

    SkillTypeTable types{};
    for (const TableRecord& record : ReadTableRecords(resources[SkillTypesResource])) {
        const std::optional<int> id = IntegerIn(record.field(0), 0, SkillTypeSlotCount - 1);
        if (!id)
            return Fail(error, QStringLiteral("%1, line %2: \"%3\" is no skill type id from 0 to %4.")
                                   .arg(ResourceName(SkillTypesResource))
                                   .arg(record.line)
                                   .arg(record.field(0))
                                   .arg(SkillTypeSlotCount - 1));
        types[static_cast<std::size_t>(*id)] = TTypzuordnung{*id, record.field(1), record.field(2)};
    }

    CampaignTable campaigns{};
    for (const TableRecord& record : ReadTableRecords(resources[CampaignsResource])) {
        const std::optional<int> id = IntegerIn(record.field(0), Campaign::First, Campaign::Last);
        if (!id)
            return Fail(error, QStringLiteral("%1, line %2: \"%3\" is no campaign id from 0 to 4.")
                                   .arg(ResourceName(CampaignsResource))
                                   .arg(record.line)
                                   .arg(record.field(0)));
        campaigns[static_cast<std::size_t>(*id)] =
            TSpiel{*id, record.field(1), record.field(2), record.field(3)};
    }

    OverlayMap typeOverlays;
    OverlayMap skillOverlays;
    if (!ReadOverlayMap(resources[TypeOverlaysResource], TypeOverlaysResource, SkillTypeSlotCount - 1,
                        typeOverlays, error) ||
        !ReadOverlayMap(resources[SkillOverlaysResource], SkillOverlaysResource, SkillTable::MaxId,
                        skillOverlays, error))
        return false;

    std::vector<std::pair<int, QString>> largeIcons;
    for (const TableRecord& record : ReadTableRecords(resources[LargeIconNamesResource])) {
        const std::optional<int> id = IntegerIn(record.field(0), 0, SkillTable::MaxId);
        if (!id)
            return Fail(error, QStringLiteral("%1, line %2: \"%3\" is no skill id.")
                                   .arg(ResourceName(LargeIconNamesResource))
                                   .arg(record.line)
                                   .arg(record.field(0)));
        largeIcons.emplace_back(*id, record.field(1));
    }

    skillTypes_ = std::move(types);
    campaigns_ = std::move(campaigns);
    typeOverlays_ = std::move(typeOverlays);
    skillOverlays_ = std::move(skillOverlays);
    for (const auto& [id, name] : largeIcons)
        skills_.slot(id).JapanIconName = name;
    teamBuilderNames1_ = SplitTextLines(AnsiToText(resources[TeamBuilderNamesResource1]));
    teamBuilderNames2_ = SplitTextLines(AnsiToText(resources[TeamBuilderNamesResource2]));
    return true;
}

bool TTesselSkillEngine::LoadSkillDatabase(const QString& csvPath, QString* error) {
    const std::optional<QStringList> lines = ReadAnsiTextLines(csvPath);
    if (!lines)
        return Fail(error, QStringLiteral("The skill database %1 cannot be read.").arg(csvPath));
    return LoadSkillDatabaseLines(*lines, error);
}

bool TTesselSkillEngine::LoadSkillDatabaseLines(const QStringList& lines, QString* error) {
    // A new table, so that a failure half-way leaves the loaded one alone. The
    // large-icon names and icon positions belong to the ids, not to the file.
    auto loaded = std::make_unique<SkillTable>();
    for (int id = 0; id < SkillTable::SlotCount; ++id) {
        const TFertigkeitszuordnung& old = skills_.slots()[static_cast<std::size_t>(id)];
        loaded->slot(id).JapanIconName = old.JapanIconName;
        loaded->slot(id).IconIndex = old.IconIndex;
    }
    loaded->lineCount = static_cast<int>(lines.size());

    for (qsizetype i = 0; i < lines.size(); ++i) {
        const int line = static_cast<int>(i);
        if (lines.at(i).trimmed().isEmpty())
            continue;
        const QStringList pieces = SplitRecordLine(lines.at(i));
        if (pieces.size() < 16)
            return Fail(
                error,
                QStringLiteral("Line %1: too few columns (%2 instead of 19).").arg(line).arg(pieces.size()));

        int id = 0;
        if (!ReadColumn(pieces, 0, 0, SkillTable::MaxId, id, line, error))
            return false;
        TFertigkeitszuordnung skill = loaded->slot(id);
        skill.ID = id;
        skill.Name = pieces[1];
        skill.WikiName = pieces[2];
        skill.Description = pieces[3];
        if (!ReadColumn(pieces, 4, Campaign::First, Campaign::Last, skill.Campaign, line, error) ||
            !ReadColumn(pieces, 5, Attribute::MinId, Attribute::MaxId, skill.Attribute, line, error) ||
            !ReadColumn(pieces, 6, 0, SkillTypeSlotCount - 1, skill.SkillType, line, error) ||
            !ReadColumn(pieces, 7, Profession::None, Profession::Last, skill.Profession, line, error) ||
            !ReadColumn(pieces, 9, 0, 1000, skill.Energy, line, error) ||
            !ReadColumn(pieces, 11, 0, 100000, skill.Recharge, line, error) ||
            !ReadColumn(pieces, 12, 0, 1000, skill.Adrenaline, line, error) ||
            !ReadColumn(pieces, 13, 0, 100, skill.Sacrifice, line, error))
            return false;
        skill.Upkeep = pieces[8] == u"-1";
        skill.Activation = ActivationText(pieces[10], UseFractionGlyphs);
        skill.Elite = pieces[14] == u"1";
        skill.PvEOnly = pieces[15] == u"1";
        skill.ExtraCost = TableInteger(pieces.value(16)).value_or(0);
        loaded->slot(id) = std::move(skill);
    }
    skills_ = std::move(*loaded);
    return true;
}

bool TTesselSkillEngine::LoadIconLibraryIndex(const QString& indexPath, QString* error) {
    const std::optional<QStringList> lines = ReadAnsiTextLines(indexPath);
    if (!lines)
        return Fail(error, QStringLiteral("The icon index %1 cannot be read.").arg(indexPath));
    std::vector<int> positions(SkillTable::SlotCount, -1);
    for (qsizetype i = 0; i < lines->size(); ++i) {
        const std::optional<int> id = IntegerIn(lines->at(i), 0, SkillTable::MaxId);
        if (!id)
            return Fail(
                error,
                QStringLiteral("Icon index, line %1: \"%2\" is no skill id.").arg(i).arg(lines->at(i)));
        positions[static_cast<std::size_t>(*id)] = static_cast<int>(i);
    }
    for (int id = 0; id < SkillTable::SlotCount; ++id)
        skills_.slot(id).IconIndex = positions[static_cast<std::size_t>(id)];
    return true;
}

} // namespace tessel
