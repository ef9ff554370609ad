#include "settings/view_settings.h"

#include "settings/ini_file.h"

namespace tessel {

namespace {

constexpr QStringView kWindow = u"Window";
constexpr QStringView kApplication = u"Application";

ListSortState ReadSort(const IniFile& ini, QStringView section, const ListSortState& defaults) {
    return {ini.readInteger(section, u"Sort", defaults.column),
            ini.readBool(section, u"InvSort", defaults.descending)};
}

void WriteSort(IniFile& ini, QStringView section, const ListSortState& sort) {
    ini.writeInteger(section, u"Sort", sort.column);
    ini.writeBool(section, u"InvSort", sort.descending);
}

std::optional<QRect> ReadPlacement(const IniFile& ini) {
    std::optional<std::int32_t> values[4];
    const QStringView keys[4] = {u"Left2", u"Top2", u"CWidth2", u"CHeight2"};
    for (int i = 0; i < 4; ++i) {
        if (!ini.hasKey(kWindow, keys[i]))
            return std::nullopt;
        values[i] = ParseIniInteger(ini.readString(kWindow, keys[i]));
        if (!values[i])
            return std::nullopt;
    }
    if (*values[2] <= 0 || *values[3] <= 0)
        return std::nullopt;
    return QRect(*values[0], *values[1], *values[2], *values[3]);
}

} // namespace

ViewSettings ReadViewSettings(const IniFile& ini) {
    const ViewSettings defaults;
    ViewSettings view;
    view.browserSort = ReadSort(ini, u"FileBrowser", defaults.browserSort);
    view.browserViewMode = ini.readString(u"FileBrowser", u"ViewMode", defaults.browserViewMode);
    view.skillListSort = ReadSort(ini, u"SkillBrowser", defaults.skillListSort);
    view.skillListCheck = ini.readBool(u"SkillBrowser", u"Check", defaults.skillListCheck);
    view.teamSkillListSort = ReadSort(ini, u"TeamSkillBrowser", defaults.teamSkillListSort);
    view.windowPlacement = ReadPlacement(ini);
    view.maximized = ini.readBool(kWindow, u"Maximized", defaults.maximized);
    view.skillDatabase = ini.readString(kApplication, u"CSVFile", defaults.skillDatabase);
    view.lastCreated = ini.readString(kApplication, u"LastCreated", defaults.lastCreated);
    view.lastCopy = ini.readString(kApplication, u"LastCopy", defaults.lastCopy);
    view.lastPaste = ini.readString(kApplication, u"LastPaste", defaults.lastPaste);
    return view;
}

void WriteViewSettings(IniFile& ini, const ViewSettings& view) {
    ini.writeString(kApplication, u"LastCreated", view.lastCreated);
    ini.writeString(kApplication, u"LastCopy", view.lastCopy);
    ini.writeString(kApplication, u"LastPaste", view.lastPaste);
    ini.writeString(kApplication, u"CSVFile", view.skillDatabase);
    WriteSort(ini, u"FileBrowser", view.browserSort);
    ini.writeString(u"FileBrowser", u"ViewMode", view.browserViewMode);
    WriteSort(ini, u"SkillBrowser", view.skillListSort);
    ini.writeBool(u"SkillBrowser", u"Check", view.skillListCheck);
    WriteSort(ini, u"TeamSkillBrowser", view.teamSkillListSort);
    ini.writeBool(kWindow, u"Maximized", view.maximized);
    if (const auto& placement = view.windowPlacement) {
        ini.writeInteger(kWindow, u"Left2", placement->x());
        ini.writeInteger(kWindow, u"Top2", placement->y());
        ini.writeInteger(kWindow, u"CWidth2", placement->width());
        ini.writeInteger(kWindow, u"CHeight2", placement->height());
    }
}

} // namespace tessel
