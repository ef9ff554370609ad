#pragma once

#include <QRect>
#include <QString>
#include <optional>

namespace tessel {

class IniFile;

// Sort state of a list: the column it is sorted by and the direction.
struct ListSortState {
    int column = 0;
    bool descending = false;

    bool operator==(const ListSortState&) const = default;
};

// What view.ini keeps of the windows between runs. Sort columns are stored as
// read; the list that uses one checks it against its own columns.
struct ViewSettings {
    // [FileBrowser]
    ListSortState browserSort;
    QString browserViewMode; // "Icon", "SmallIcon", "List", "Report" or empty
    // [SkillBrowser]: the skill editor's list
    ListSortState skillListSort{1, false};
    bool skillListCheck = true;
    // [TeamSkillBrowser]: the team editor's list
    ListSortState teamSkillListSort{1, false};
    // [Window]: position and client size of the main window. Read only when all
    // four keys hold numbers and the size is not empty; written only when set, so
    // a maximized window keeps its last normal placement.
    std::optional<QRect> windowPlacement;
    bool maximized = false;
    // [Application]
    QString skillDatabase = QStringLiteral("en_classic_pve"); // CSVFile, without extension
    QString lastCreated = QStringLiteral("FileNewSkill");     // actions last used on the tool buttons
    QString lastCopy = QStringLiteral("EditCopyCode");
    QString lastPaste = QStringLiteral("EditPasteAsNew");

    bool operator==(const ViewSettings&) const = default;
};

ViewSettings readViewSettings(const IniFile& ini);
void writeViewSettings(IniFile& ini, const ViewSettings& view);

} // namespace tessel
