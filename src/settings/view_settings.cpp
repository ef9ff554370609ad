/*
 * Moves ViewSettings to and from view.ini. This covers three list sort states, the file browser's
 * view mode, the skill list check, the main window's placement and maximized flag, and the
 * Application section's database and last-used actions. Every key read falls back to the matching
 * ViewSettings default. The placement has no default and stays empty unless all four of its keys
 * parse.
 */
#include "settings/view_settings.h"

#include "settings/ini_file.h"

namespace tessel {

namespace {

constexpr QStringView Window = u"Window";
constexpr QStringView Application = u"Application";

// Each list keeps its sort in two keys of its own section: Sort holds the column and InvSort the
// direction. readSort and writeSort use this pair for all three lists.
ListSortState readSort(const IniFile& ini, QStringView section, const ListSortState& defaults) {
    return {ini.readInteger(section, u"Sort", defaults.column),
            ini.readBool(section, u"InvSort", defaults.descending)};
}

void writeSort(IniFile& ini, QStringView section, const ListSortState& sort) {
    ini.writeInteger(section, u"Sort", sort.column);
    ini.writeBool(section, u"InvSort", sort.descending);
}

std::optional<QRect> readPlacement(const IniFile& ini) {
    std::optional<std::int32_t> values[4];
    const QStringView keys[4] = {u"Left2", u"Top2", u"CWidth2", u"CHeight2"};
    // A missing key or text that parseIniInteger rejects drops the whole placement, so a
    // half-written rectangle is never used.
    for (int i = 0; i < 4; ++i) {
        if (!ini.hasKey(Window, keys[i]))
            return std::nullopt;
        values[i] = parseIniInteger(ini.readString(Window, keys[i]));
        if (!values[i])
            return std::nullopt;
    }
    // A width or height of 0 or less, such as CWidth2=0, gives no placement. Left and top may be
    // negative.
    if (*values[2] <= 0 || *values[3] <= 0)
        return std::nullopt;
    return QRect(*values[0], *values[1], *values[2], *values[3]);
}

} // namespace

ViewSettings readViewSettings(const IniFile& ini) {
    const ViewSettings defaults;
    ViewSettings view;
    view.browserSort = readSort(ini, u"FileBrowser", defaults.browserSort);
    view.browserViewMode = ini.readString(u"FileBrowser", u"ViewMode", defaults.browserViewMode);
    view.skillListSort = readSort(ini, u"SkillBrowser", defaults.skillListSort);
    view.skillListCheck = ini.readBool(u"SkillBrowser", u"Check", defaults.skillListCheck);
    view.teamSkillListSort = readSort(ini, u"TeamSkillBrowser", defaults.teamSkillListSort);
    view.windowPlacement = readPlacement(ini);
    view.maximized = ini.readBool(Window, u"Maximized", defaults.maximized);
    view.skillDatabase = ini.readString(Application, u"CSVFile", defaults.skillDatabase);
    view.lastCreated = ini.readString(Application, u"LastCreated", defaults.lastCreated);
    view.lastCopy = ini.readString(Application, u"LastCopy", defaults.lastCopy);
    view.lastPaste = ini.readString(Application, u"LastPaste", defaults.lastPaste);
    return view;
}

void writeViewSettings(IniFile& ini, const ViewSettings& view) {
    ini.writeString(Application, u"LastCreated", view.lastCreated);
    ini.writeString(Application, u"LastCopy", view.lastCopy);
    ini.writeString(Application, u"LastPaste", view.lastPaste);
    ini.writeString(Application, u"CSVFile", view.skillDatabase);
    writeSort(ini, u"FileBrowser", view.browserSort);
    ini.writeString(u"FileBrowser", u"ViewMode", view.browserViewMode);
    writeSort(ini, u"SkillBrowser", view.skillListSort);
    ini.writeBool(u"SkillBrowser", u"Check", view.skillListCheck);
    writeSort(ini, u"TeamSkillBrowser", view.teamSkillListSort);
    ini.writeBool(Window, u"Maximized", view.maximized);
    // Without a placement the four Window keys are not written, so whatever the file already holds
    // for them stays.
    if (const auto& placement = view.windowPlacement) {
        ini.writeInteger(Window, u"Left2", placement->x());
        ini.writeInteger(Window, u"Top2", placement->y());
        ini.writeInteger(Window, u"CWidth2", placement->width());
        ini.writeInteger(Window, u"CHeight2", placement->height());
    }
}

} // namespace tessel
