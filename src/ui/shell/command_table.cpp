#include "ui/shell/command_table.h"

namespace tessel {

namespace {

MenuEntry Item(const char16_t* key, const char16_t* command) {
    return {QString::fromUtf16(key), QString::fromUtf16(command), {}};
}
MenuEntry Sub(const char16_t* key, std::vector<MenuEntry> items) {
    return {QString::fromUtf16(key), QString(), std::move(items)};
}
MenuEntry Line() {
    return {};
}

} // namespace

const std::vector<CommandDefinition>& CommandDefinitions() {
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

const std::vector<MenuEntry>& MainMenus() {
    static const std::vector<MenuEntry> menus = {
        Sub(u"M1000", {Sub(u"M1100", {Item(u"M1110", u"FileNewSkill"), Item(u"M1120", u"FileNewEquip"),
                                      Item(u"M1130", u"FileNewTeam")}),
                       Item(u"M1200", u"FileSave"), Item(u"M1300", u"FileSaveAs"), Line(),
                       Item(u"M1700", u"FileCopyHither"), Line(), Item(u"M1400", u"FileImport"),
                       Item(u"M1500", u"FileExport"), Line(), Item(u"M1600", u"FileExit")}),
        Sub(u"M2000",
            {Sub(u"M2200",
                 {Item(u"M2210", u"EditCopyCode"), Item(u"M2220", u"EditCopyChatcode"), Line(),
                  Item(u"M2230", u"EditCopyEquipItems"), Item(u"M2240", u"EditCopyEquipParts"),
                  Item(u"M2250", u"EditCopyEquipStats"), Line(), Item(u"M2260", u"EditCopySkillsNames"),
                  Item(u"M2270", u"EditCopySkillsNamesAttribs"), Line(),
                  Item(u"M2280", u"EditCopySkillsBBcode"), Line(), Item(u"M2290", u"EditCopyScreenshot")}),
             Sub(u"M2300", {Item(u"M2310", u"EditPasteAsNew")}), Line(), Item(u"M2400", u"EditNewFolder"),
             Item(u"M2500", u"EditRename"),
             Sub(u"M2600", {Item(u"M2610", u"EditDeleteRecycler"), Item(u"M2620", u"EditDeleteDelete")})}),
        Sub(u"M3000",
            {Item(u"M3100", u"ViewToolbar"), Item(u"M3200", u"ViewStatusbar"), Line(),
             Item(u"M3300", u"ViewIcons"), Item(u"M3400", u"ViewSmallIcons"), Item(u"M3500", u"ViewList"),
             Item(u"M3600", u"ViewReport"), Line(), Item(u"M3700", u"ViewRefresh")}),
        Sub(u"M4000", {Item(u"M4100", u"SelectionEdit"), Line(), Item(u"M4200", u"SelectionMove")}),
        Sub(u"M5000", {Item(u"M5100", u"ConnectConnect"), Item(u"M5200", u"ConnectDisconnect"), Line(),
                       Item(u"M5400", u"ConnectJoin"), Item(u"M5500", u"ConnectPart"), Line(),
                       Item(u"M5700", u"ConnectImportTBChannel")}),
        Sub(u"M6000", {Item(u"M6100", u"ExtrasRunGW"), Line(), Item(u"M6200", u"ExtrasSettings")}),
        Sub(u"M7000", {Item(u"M7100", u"WindowClose"), Item(u"M7200", u"WindowCloseAll")}),
        Sub(u"M8000", {Item(u"M8100", u"HelpHelp"), Line(), Item(u"M8400", u"HelpAgoraNews"),
                       Item(u"M8500", u"HelpAgoraForum"), Item(u"M8600", u"HelpAgoraSupport"), Line(),
                       Sub(u"M8700", {Item(u"M8710", u"HelpUpdateApplication"),
                                      Item(u"M8720", u"HelpUpdateSkilldata")}),
                       Line(), Item(u"M8800", u"HelpAbout")}),
        Sub(u"M9000", {}),
    };
    return menus;
}

const std::vector<MenuEntry>& PopupMenus() {
    static const std::vector<MenuEntry> popups = {
        Sub(u"EditContextMenu", {Item(u"C1100", u"EditUndo"), Line(), Item(u"C1200", u"EditCut"),
                                 Item(u"C1300", u"EditCopy"), Item(u"C1400", u"EditPaste"),
                                 Item(u"C1500", u"EditDelete"), Line(), Item(u"C1600", u"EditSelectAll")}),
        Sub(u"BrowserContextMenu",
            {Item(u"C2100", u"SelectionEdit"), Line(), Item(u"C2600", u"SelectionCopyToTB"), Line(),
             Item(u"C2400", u"FileSaveAs"), Item(u"C2500", u"FileExport"), Line(),
             Item(u"C2200", u"EditRename"),
             Sub(u"C2300", {Item(u"C2310", u"EditDeleteRecycler"), Item(u"C2320", u"EditDeleteDelete")})}),
        Sub(u"SkillPopup", {Item(u"C4100", u"SkillWikiPage"), Item(u"C4200", u"SkillWikiEdit"), Line(),
                            Item(u"C4300", u"SkillGWWPage"), Item(u"C4400", u"SkillWikiaPage"), Line(),
                            Item(u"C4500", u"SkillCCSearch"), Item(u"C4600", u"SkillSkillDBSearch"), Line(),
                            Item(u"C4700", u"SkillJapanPic")}),
    };
    return popups;
}

const ToolDropDown& NewDropDown() {
    static const ToolDropDown menu{
        QStringLiteral("NewDropDownMenu"),
        {Item(u"C5100", u"FileNewEquip"), Item(u"C5200", u"FileNewSkill"), Item(u"C5300", u"FileNewTeam")}};
    return menu;
}

const ToolDropDown& CopyDropDown() {
    static const ToolDropDown menu{
        QStringLiteral("CopyDropDownMenu"),
        {Item(u"C6100", u"EditCopyCode"), Item(u"C6200", u"EditCopyChatcode"), Line(),
         Item(u"C6300", u"EditCopyEquipItems"), Item(u"C6400", u"EditCopyEquipParts"),
         Item(u"C6500", u"EditCopyEquipStats"), Line(), Item(u"C6600", u"EditCopySkillsNames"),
         Item(u"C6700", u"EditCopySkillsNamesAttribs"), Line(), Item(u"C6800", u"EditCopySkillsBBcode")}};
    return menu;
}

const ToolDropDown& PasteDropDown() {
    static const ToolDropDown menu{QStringLiteral("PasteDropDownMenu"), {Item(u"C7100", u"EditPasteAsNew")}};
    return menu;
}

const ToolDropDown& DeleteDropDown() {
    static const ToolDropDown menu{
        QStringLiteral("DeleteDropDownMenu"),
        {Item(u"C10100", u"EditDeleteRecycler"), Item(u"C10200", u"EditDeleteDelete")}};
    return menu;
}

} // namespace tessel
