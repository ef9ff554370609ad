#pragma once

#include "engine/skills/attribute_ranks.h"
#include "engine/skills/skill_tables.h"
#include "platform/result.h"
#include "settings/settings.h"

#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <vector>

namespace tessel {

// A skill database is about 1 MB of one line a skill; files larger than this,
// or with more lines, are none and are not read.
inline constexpr qint64 MaxSkillDatabaseMegabytes = 8;
inline constexpr qsizetype MaxSkillDatabaseLines = 10000;

// The lines of a skill database file (CR LF, LF or CR), Windows-1252. Fails,
// with the reason naming the file, when it cannot be read, is larger than
// 8 MB or has more than 10,000 lines.
Result<QStringList> readSkillDatabaseFile(const QString& csvPath);

class DataLibraries;

// The skill engine of a run: every skill of the loaded database by id, and the
// lookup tables of the data library (skill types, campaigns, overlay pictures,
// large-icon names, Team Builder skill names).
class SkillEngine {
public:
    SkillEngine() = default;

    // Reads the skill types, campaigns, overlay maps, large-icon names and Team
    // Builder name lists from csv.dll. Fails with a report when a resource is
    // missing or holds an id outside its table.
    Result<void> startSkillEngine(const DataLibraries& libraries);
    // The same from the resources themselves, by resource id.
    Result<void> startSkillEngine(const std::map<int, QByteArray>& resources);
    // The csv.dll resources the skill engine reads.
    static const std::vector<int>& resourceIds();

    // Loads a skill database file into a new table and takes it on success; on
    // failure (file unreadable, a malformed value, an id outside its range) the
    // table loaded before stays as it was and the report names the line.
    Result<void> loadSkillDatabase(const QString& csvPath);
    // The same from the lines of a database file.
    Result<void> loadSkillDatabaseLines(const QStringList& lines);

    // Gives each skill the position of its icon in the icon library: line i of
    // the index holds the id of the skill whose icon is icon i. Skills the index
    // does not name have no icon.
    Result<void> loadIconLibraryIndex(const QString& indexPath);

    const SkillTable& skills() const { return skills_; }
    const SkillTypeTable& skillTypes() const { return skillTypes_; }
    const CampaignTable& campaigns() const { return campaigns_; }
    const OverlayMap& typeOverlayMap() const { return typeOverlays_; }
    const OverlayMap& skillOverlayMap() const { return skillOverlays_; }
    // The Team Builder skill name lists, kept whole as the data library gives them.
    const QStringList& teamBuilderNames(int list) const {
        return list == 0 ? teamBuilderNames1_ : teamBuilderNames2_;
    }

    // The display settings the engine draws and writes with, read on every use
    // so that changes apply at once. Until they are given, the defaults apply.
    void setDisplaySettings(const Settings* settings) { settings_ = settings; }
    const Settings& displaySettings() const { return settings_ ? *settings_ : defaults_; }

    // The player's title ranks, which skills of the title tracks are shown at.
    void setTitleRanks(const TitleRanks* ranks) { titleRanks_ = ranks; }
    // The rank object of a title track's attribute id, or nullptr (also before
    // the ranks are given).
    const TitleRank* titleRank(int attribute) const {
        return titleRanks_ ? titleRankOfAttribute(*titleRanks_, attribute) : nullptr;
    }

    // Activation times show as ¼ ½ ¾ 1½ (the program's 8-bit text has those glyphs).
    bool useFractionGlyphs = true;

private:
    SkillTable skills_;
    SkillTypeTable skillTypes_{};
    CampaignTable campaigns_{};
    OverlayMap typeOverlays_;
    OverlayMap skillOverlays_;
    QStringList teamBuilderNames1_;
    QStringList teamBuilderNames2_;
    const Settings* settings_ = nullptr;
    const TitleRanks* titleRanks_ = nullptr;
    Settings defaults_;
};

} // namespace tessel
