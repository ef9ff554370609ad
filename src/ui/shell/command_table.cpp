#include "ui/shell/command_table.h"

namespace tessel {

namespace {

MenuEntry menuItem(const char16_t* key, const char16_t* command) {
    return {QString::fromUtf16(key), QString::fromUtf16(command), {}};
}
MenuEntry sub(const char16_t* key, std::vector<MenuEntry> items) {
    return {QString::fromUtf16(key), QString(), std::move(items)};
}
MenuEntry separatorEntry() {
    return {};
}

} // namespace

const std::vector<CommandDefinition>& commandDefinitions() {
    static const std::vector<CommandDefinition> commands = [] {
        const std::pair<const char16_t*, const char16_t*> table[] = {
            {u"FileNewEquip", u"Ctrl+Alt+N"},
            {u"FileNewSkill", u"Shift+Ctrl+N"},
            {u"FileNewTeam", u"Shift+Ctrl+Alt+N"},
            {u"FileSave", u"Ctrl+S"},
            {u"FileSaveAs", u"F12"},
            {u"FileCopyHither", u""},
            {u"FileImport", u"Ctrl+O"},
            {u"FileExport", u"F11"},
            {u"FileExit", u"Alt+F4"},
            {u"EditCopyCode", u""},
            {u"EditCopyChatcode", u""},
            {u"EditCopyEquipItems", u""},
            {u"EditCopyEquipParts", u""},
            {u"EditCopyEquipStats", u""},
            {u"EditCopySkillsNames", u""},
            {u"EditCopySkillsNamesAttribs", u""},
            {u"EditCopySkillsBBcode", u""},
            {u"EditCopyScreenshot", u""},
            {u"EditPasteAsNew", u""},
            {u"EditNewFolder", u""},
            {u"EditRename", u"F2"},
            {u"EditDeleteRecycler", u"Ctrl+Del"},
            {u"EditDeleteDelete", u"Shift+Del"},
            {u"ViewToolbar", u""},
            {u"ViewStatusbar", u""},
            {u"ViewIcons", u""},
            {u"ViewSmallIcons", u""},
            {u"ViewList", u""},
            {u"ViewReport", u""},
            {u"ViewRefresh", u"F5"},
            {u"SelectionEdit", u""},
            {u"SelectionMove", u""},
            {u"SelectionCopyToTB", u""},
            {u"ConnectConnect", u""},
            {u"ConnectDisconnect", u""},
            {u"ConnectJoin", u""},
            {u"ConnectPart", u""},
            {u"ConnectImportTBChannel", u""},
            {u"ExtrasRunGW", u""},
            {u"ExtrasSettings", u""},
            {u"WindowClose", u"Ctrl+F4"},
            {u"WindowCloseAll", u"Shift+Ctrl+F4"},
            {u"HelpHelp", u"F1"},
            {u"HelpUpdateApplication", u""},
            {u"HelpUpdateSkilldata", u""},
            {u"HelpUpdateRecreateSkillicons", u""},
            {u"HelpAbout", u""},
            {u"HelpAgoraNews", u""},
            {u"HelpAgoraForum", u""},
            {u"HelpAgoraSupport", u""},
            {u"EditUndo", u""},
            {u"EditCut", u""},
            {u"EditCopy", u""},
            {u"EditPaste", u""},
            {u"EditDelete", u""},
            {u"EditSelectAll", u""},
            {u"HiddenCopyAction", u"Ctrl+C"},
            {u"HiddenPasteAction", u"Ctrl+V"},
            {u"HiddenFindAction", u"Ctrl+F"},
            {u"SkillWikiPage", u""},
            {u"SkillWikiEdit", u""},
            {u"SkillGWWPage", u""},
            {u"SkillWikiaPage", u""},
            {u"SkillCCSearch", u""},
            {u"SkillSkillDBSearch", u""},
            {u"SkillJapanPic", u""},
        };
        std::vector<CommandDefinition> list;
        for (const auto& [name, shortcut] : table)
            list.push_back({QString::fromUtf16(name), QString::fromUtf16(shortcut)});
        return list;
    }();
    return commands;
}

const std::vector<MenuEntry>& mainMenus() {
    static const std::vector<MenuEntry> menus = {
        sub(u"M1000",
            {sub(u"M1100", {menuItem(u"M1110", u"FileNewSkill"), menuItem(u"M1120", u"FileNewEquip"),
                            menuItem(u"M1130", u"FileNewTeam")}),
             menuItem(u"M1200", u"FileSave"), menuItem(u"M1300", u"FileSaveAs"), separatorEntry(),
             menuItem(u"M1700", u"FileCopyHither"), separatorEntry(), menuItem(u"M1400", u"FileImport"),
             menuItem(u"M1500", u"FileExport"), separatorEntry(), menuItem(u"M1600", u"FileExit")}),
        sub(u"M2000",
            {sub(u"M2200",
                 {menuItem(u"M2210", u"EditCopyCode"), menuItem(u"M2220", u"EditCopyChatcode"),
                  separatorEntry(), menuItem(u"M2230", u"EditCopyEquipItems"),
                  menuItem(u"M2240", u"EditCopyEquipParts"), menuItem(u"M2250", u"EditCopyEquipStats"),
                  separatorEntry(), menuItem(u"M2260", u"EditCopySkillsNames"),
                  menuItem(u"M2270", u"EditCopySkillsNamesAttribs"), separatorEntry(),
                  menuItem(u"M2280", u"EditCopySkillsBBcode"), separatorEntry(),
                  menuItem(u"M2290", u"EditCopyScreenshot")}),
             sub(u"M2300", {menuItem(u"M2310", u"EditPasteAsNew")}), separatorEntry(),
             menuItem(u"M2400", u"EditNewFolder"), menuItem(u"M2500", u"EditRename"),
             sub(u"M2600",
                 {menuItem(u"M2610", u"EditDeleteRecycler"), menuItem(u"M2620", u"EditDeleteDelete")})}),
        sub(u"M3000",
            {menuItem(u"M3100", u"ViewToolbar"), menuItem(u"M3200", u"ViewStatusbar"), separatorEntry(),
             menuItem(u"M3300", u"ViewIcons"), menuItem(u"M3400", u"ViewSmallIcons"),
             menuItem(u"M3500", u"ViewList"), menuItem(u"M3600", u"ViewReport"), separatorEntry(),
             menuItem(u"M3700", u"ViewRefresh")}),
        sub(u"M4000",
            {menuItem(u"M4100", u"SelectionEdit"), separatorEntry(), menuItem(u"M4200", u"SelectionMove")}),
        sub(u"M5000",
            {menuItem(u"M5100", u"ConnectConnect"), menuItem(u"M5200", u"ConnectDisconnect"),
             separatorEntry(), menuItem(u"M5400", u"ConnectJoin"), menuItem(u"M5500", u"ConnectPart"),
             separatorEntry(), menuItem(u"M5700", u"ConnectImportTBChannel")}),
        sub(u"M6000",
            {menuItem(u"M6100", u"ExtrasRunGW"), separatorEntry(), menuItem(u"M6200", u"ExtrasSettings")}),
        sub(u"M7000", {menuItem(u"M7100", u"WindowClose"), menuItem(u"M7200", u"WindowCloseAll")}),
        sub(u"M8000",
            {menuItem(u"M8100", u"HelpHelp"), separatorEntry(), menuItem(u"M8400", u"HelpAgoraNews"),
             menuItem(u"M8500", u"HelpAgoraForum"), menuItem(u"M8600", u"HelpAgoraSupport"), separatorEntry(),
             sub(u"M8700",
                 {menuItem(u"M8710", u"HelpUpdateApplication"), menuItem(u"M8720", u"HelpUpdateSkilldata")}),
             separatorEntry(), menuItem(u"M8800", u"HelpAbout")}),
        sub(u"M9000", {}),
    };
    return menus;
}

const std::vector<MenuEntry>& popupMenus() {
    static const std::vector<MenuEntry> popups = {
        sub(u"EditContextMenu",
            {menuItem(u"C1100", u"EditUndo"), separatorEntry(), menuItem(u"C1200", u"EditCut"),
             menuItem(u"C1300", u"EditCopy"), menuItem(u"C1400", u"EditPaste"),
             menuItem(u"C1500", u"EditDelete"), separatorEntry(), menuItem(u"C1600", u"EditSelectAll")}),
        sub(u"BrowserContextMenu",
            {menuItem(u"C2100", u"SelectionEdit"), separatorEntry(), menuItem(u"C2600", u"SelectionCopyToTB"),
             separatorEntry(), menuItem(u"C2400", u"FileSaveAs"), menuItem(u"C2500", u"FileExport"),
             separatorEntry(), menuItem(u"C2200", u"EditRename"),
             sub(u"C2300",
                 {menuItem(u"C2310", u"EditDeleteRecycler"), menuItem(u"C2320", u"EditDeleteDelete")})}),
        sub(u"SkillPopup",
            {menuItem(u"C4100", u"SkillWikiPage"), menuItem(u"C4200", u"SkillWikiEdit"), separatorEntry(),
             menuItem(u"C4300", u"SkillGWWPage"), menuItem(u"C4400", u"SkillWikiaPage"), separatorEntry(),
             menuItem(u"C4500", u"SkillCCSearch"), menuItem(u"C4600", u"SkillSkillDBSearch"),
             separatorEntry(), menuItem(u"C4700", u"SkillJapanPic")}),
    };
    return popups;
}

const ToolDropDown& newDropDown() {
    static const ToolDropDown menu{QStringLiteral("NewDropDownMenu"),
                                   {menuItem(u"C5100", u"FileNewEquip"), menuItem(u"C5200", u"FileNewSkill"),
                                    menuItem(u"C5300", u"FileNewTeam")}};
    return menu;
}

const ToolDropDown& copyDropDown() {
    static const ToolDropDown menu{
        QStringLiteral("CopyDropDownMenu"),
        {menuItem(u"C6100", u"EditCopyCode"), menuItem(u"C6200", u"EditCopyChatcode"), separatorEntry(),
         menuItem(u"C6300", u"EditCopyEquipItems"), menuItem(u"C6400", u"EditCopyEquipParts"),
         menuItem(u"C6500", u"EditCopyEquipStats"), separatorEntry(),
         menuItem(u"C6600", u"EditCopySkillsNames"), menuItem(u"C6700", u"EditCopySkillsNamesAttribs"),
         separatorEntry(), menuItem(u"C6800", u"EditCopySkillsBBcode")}};
    return menu;
}

const ToolDropDown& pasteDropDown() {
    static const ToolDropDown menu{QStringLiteral("PasteDropDownMenu"),
                                   {menuItem(u"C7100", u"EditPasteAsNew")}};
    return menu;
}

const ToolDropDown& deleteDropDown() {
    static const ToolDropDown menu{
        QStringLiteral("DeleteDropDownMenu"),
        {menuItem(u"C10100", u"EditDeleteRecycler"), menuItem(u"C10200", u"EditDeleteDelete")}};
    return menu;
}

} // namespace tessel
