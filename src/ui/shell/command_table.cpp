/*
 * Holds the fixed data the main window builds its actions and menus from: a shortcut list per
 * command, the menu bar tree, three popup menus and four tool-button drop-downs. Each table is a
 * function-local static, built on the first call and handed out by const reference for the rest of
 * the program. Menus are trees of MenuEntry values made by three helpers: an item carries a key
 * and a command, a submenu a key and its children, and a separator neither. The same command may
 * sit in several trees, each time under its own key.
 */
#include "ui/shell/command_table.h"

namespace tessel {

namespace {

// A leaf: key and command, and the empty braces give it no children.
MenuEntry menuItem(const char16_t* key, Command command) {
    return {QString::fromUtf16(key), command, {}};
}
// std::nullopt for the command is what tells a submenu from an item; its children are moved in
// rather than copied.
MenuEntry sub(const char16_t* key, std::vector<MenuEntry> items) {
    return {QString::fromUtf16(key), std::nullopt, std::move(items)};
}
// A default-constructed entry with no key, no command and no children, used as a separator line.
MenuEntry separatorEntry() {
    return {};
}

} // namespace

// Pairs each command from FileNewEquip to SkillJapanPic, in enum order, with its shortcut text.
// QString() means no shortcut, and EditRedoDocument carries a second shortcut, Ctrl+Y, after
// Ctrl+Shift+Z. The character and profession commands have no entry here.
const std::vector<CommandDefinition>& commandDefinitions() {
    static const std::vector<CommandDefinition> commands = {
        {Command::FileNewEquip, QStringLiteral("Ctrl+Alt+N")},
        {Command::FileNewSkill, QStringLiteral("Shift+Ctrl+N")},
        {Command::FileNewTeam, QStringLiteral("Shift+Ctrl+Alt+N")},
        {Command::FileSave, QStringLiteral("Ctrl+S")},
        {Command::FileSaveAs, QStringLiteral("F12")},
        {Command::FileCopyHither, QString()},
        {Command::FileImport, QStringLiteral("Ctrl+O")},
        {Command::FileExport, QStringLiteral("F11")},
        {Command::FileExit, QStringLiteral("Alt+F4")},
        // Undo and Redo of the document (or of the text field that has the focus).
        {Command::EditUndoDocument, QStringLiteral("Ctrl+Z")},
        {Command::EditRedoDocument, QStringLiteral("Ctrl+Shift+Z"), QStringLiteral("Ctrl+Y")},
        {Command::EditCopyCode, QString()},
        {Command::EditCopyChatcode, QString()},
        {Command::EditCopyEquipItems, QString()},
        {Command::EditCopyEquipParts, QString()},
        {Command::EditCopyEquipStats, QString()},
        {Command::EditCopySkillsNames, QString()},
        {Command::EditCopySkillsNamesAttribs, QString()},
        {Command::EditCopySkillsBBcode, QString()},
        {Command::EditCopyScreenshot, QString()},
        {Command::EditPasteAsNew, QString()},
        {Command::EditNewFolder, QString()},
        {Command::EditRename, QStringLiteral("F2")},
        {Command::EditDeleteRecycler, QStringLiteral("Ctrl+Del")},
        {Command::EditDeleteDelete, QStringLiteral("Shift+Del")},
        {Command::ViewToolbar, QString()},
        {Command::ViewStatusbar, QString()},
        {Command::ViewIcons, QString()},
        {Command::ViewSmallIcons, QString()},
        {Command::ViewList, QString()},
        {Command::ViewReport, QString()},
        {Command::ViewRefresh, QStringLiteral("F5")},
        {Command::SelectionEdit, QString()},
        {Command::SelectionMove, QString()},
        {Command::SelectionCopyToTB, QString()},
        {Command::ConnectConnect, QString()},
        {Command::ConnectDisconnect, QString()},
        {Command::ConnectJoin, QString()},
        {Command::ConnectPart, QString()},
        {Command::ConnectImportTBChannel, QString()},
        {Command::ExtrasRunGW, QString()},
        {Command::ExtrasSettings, QString()},
        {Command::WindowClose, QStringLiteral("Ctrl+F4")},
        {Command::WindowCloseAll, QStringLiteral("Shift+Ctrl+F4")},
        {Command::HelpHelp, QStringLiteral("F1")},
        {Command::HelpUpdateApplication, QString()},
        {Command::HelpUpdateSkilldata, QString()},
        {Command::HelpUpdateRecreateSkillicons, QString()},
        {Command::HelpAbout, QString()},
        {Command::HelpAgoraNews, QString()},
        {Command::HelpAgoraForum, QString()},
        {Command::HelpAgoraSupport, QString()},
        {Command::EditUndo, QString()},
        {Command::EditCut, QString()},
        {Command::EditCopy, QString()},
        {Command::EditPaste, QString()},
        {Command::EditDelete, QString()},
        {Command::EditSelectAll, QString()},
        {Command::HiddenCopyAction, QStringLiteral("Ctrl+C")},
        {Command::HiddenPasteAction, QStringLiteral("Ctrl+V")},
        {Command::HiddenFindAction, QStringLiteral("Ctrl+F")},
        {Command::SkillWikiPage, QString()},
        {Command::SkillWikiEdit, QString()},
        {Command::SkillGWWPage, QString()},
        {Command::SkillWikiaPage, QString()},
        {Command::SkillCCSearch, QString()},
        {Command::SkillSkillDBSearch, QString()},
        {Command::SkillJapanPic, QString()},
    };
    // The static is initialised once, on the first call, and that initialisation is thread-safe
    // under C++11 rules; every later call returns the same vector.
    return commands;
}

// The menu bar has nine top-level submenus, M1000 to M9000, shown in the order listed here.
// Children also follow the listed order rather than their keys, so M1700 sits between M1300 and
// M1400. M9000 has no entries in this table. SelectionCopyToTB is reachable only from the browser
// popup, and HelpUpdateRecreateSkillicons appears in none of these menus.
const std::vector<MenuEntry>& mainMenus() {
    static const std::vector<MenuEntry> menus = {
        sub(u"M1000", {sub(u"M1100", {menuItem(u"M1110", Command::FileNewSkill),
                                      menuItem(u"M1120", Command::FileNewEquip),
                                      menuItem(u"M1130", Command::FileNewTeam)}),
                       menuItem(u"M1200", Command::FileSave), menuItem(u"M1300", Command::FileSaveAs),
                       separatorEntry(), menuItem(u"M1700", Command::FileCopyHither), separatorEntry(),
                       menuItem(u"M1400", Command::FileImport), menuItem(u"M1500", Command::FileExport),
                       separatorEntry(), menuItem(u"M1600", Command::FileExit)}),
        sub(u"M2000", {menuItem(u"M2100", Command::EditUndoDocument),
                       menuItem(u"M2150", Command::EditRedoDocument), separatorEntry(),
                       sub(u"M2200", {menuItem(u"M2210", Command::EditCopyCode),
                                      menuItem(u"M2220", Command::EditCopyChatcode), separatorEntry(),
                                      menuItem(u"M2230", Command::EditCopyEquipItems),
                                      menuItem(u"M2240", Command::EditCopyEquipParts),
                                      menuItem(u"M2250", Command::EditCopyEquipStats), separatorEntry(),
                                      menuItem(u"M2260", Command::EditCopySkillsNames),
                                      menuItem(u"M2270", Command::EditCopySkillsNamesAttribs),
                                      separatorEntry(), menuItem(u"M2280", Command::EditCopySkillsBBcode),
                                      separatorEntry(), menuItem(u"M2290", Command::EditCopyScreenshot)}),
                       sub(u"M2300", {menuItem(u"M2310", Command::EditPasteAsNew)}), separatorEntry(),
                       menuItem(u"M2400", Command::EditNewFolder), menuItem(u"M2500", Command::EditRename),
                       sub(u"M2600", {menuItem(u"M2610", Command::EditDeleteRecycler),
                                      menuItem(u"M2620", Command::EditDeleteDelete)})}),
        sub(u"M3000", {menuItem(u"M3100", Command::ViewToolbar), menuItem(u"M3200", Command::ViewStatusbar),
                       separatorEntry(), menuItem(u"M3300", Command::ViewIcons),
                       menuItem(u"M3400", Command::ViewSmallIcons), menuItem(u"M3500", Command::ViewList),
                       menuItem(u"M3600", Command::ViewReport), separatorEntry(),
                       menuItem(u"M3700", Command::ViewRefresh)}),
        sub(u"M4000", {menuItem(u"M4100", Command::SelectionEdit), separatorEntry(),
                       menuItem(u"M4200", Command::SelectionMove)}),
        sub(u"M5000", {menuItem(u"M5100", Command::ConnectConnect),
                       menuItem(u"M5200", Command::ConnectDisconnect), separatorEntry(),
                       menuItem(u"M5400", Command::ConnectJoin), menuItem(u"M5500", Command::ConnectPart),
                       separatorEntry(), menuItem(u"M5700", Command::ConnectImportTBChannel)}),
        sub(u"M6000", {menuItem(u"M6100", Command::ExtrasRunGW), separatorEntry(),
                       menuItem(u"M6200", Command::ExtrasSettings)}),
        sub(u"M7000",
            {menuItem(u"M7100", Command::WindowClose), menuItem(u"M7200", Command::WindowCloseAll)}),
        sub(u"M8000",
            {menuItem(u"M8100", Command::HelpHelp), separatorEntry(),
             menuItem(u"M8400", Command::HelpAgoraNews), menuItem(u"M8500", Command::HelpAgoraForum),
             menuItem(u"M8600", Command::HelpAgoraSupport), separatorEntry(),
             sub(u"M8700", {menuItem(u"M8710", Command::HelpUpdateApplication),
                            menuItem(u"M8720", Command::HelpUpdateSkilldata)}),
             separatorEntry(), menuItem(u"M8800", Command::HelpAbout)}),
        sub(u"M9000", {}),
    };
    // Separators are entries in their own right in a children list, so positions within a menu
    // count them.
    return menus;
}

// Three context menus, each a submenu entry whose key names the popup itself. FileSaveAs, for
// example, appears here under C2400 and in the File menu under M1300: the same command with a
// separate key for each place.
const std::vector<MenuEntry>& popupMenus() {
    static const std::vector<MenuEntry> popups = {
        sub(u"EditContextMenu",
            {menuItem(u"C1100", Command::EditUndo), separatorEntry(), menuItem(u"C1200", Command::EditCut),
             menuItem(u"C1300", Command::EditCopy), menuItem(u"C1400", Command::EditPaste),
             menuItem(u"C1500", Command::EditDelete), separatorEntry(),
             menuItem(u"C1600", Command::EditSelectAll)}),
        sub(u"BrowserContextMenu",
            {menuItem(u"C2100", Command::SelectionEdit), separatorEntry(),
             menuItem(u"C2600", Command::SelectionCopyToTB), separatorEntry(),
             menuItem(u"C2400", Command::FileSaveAs), menuItem(u"C2500", Command::FileExport),
             separatorEntry(), menuItem(u"C2200", Command::EditRename),
             sub(u"C2300", {menuItem(u"C2310", Command::EditDeleteRecycler),
                            menuItem(u"C2320", Command::EditDeleteDelete)})}),
        sub(u"SkillPopup",
            {menuItem(u"C4100", Command::SkillWikiPage), menuItem(u"C4200", Command::SkillWikiEdit),
             separatorEntry(), menuItem(u"C4300", Command::SkillGWWPage),
             menuItem(u"C4400", Command::SkillWikiaPage), separatorEntry(),
             menuItem(u"C4500", Command::SkillCCSearch), menuItem(u"C4600", Command::SkillSkillDBSearch),
             separatorEntry(), menuItem(u"C4700", Command::SkillJapanPic)}),
    };
    return popups;
}

// The New tool button's drop-down; it lists equipment before skill, while the File menu's New
// submenu lists the skill first.
const ToolDropDown& newDropDown() {
    static const ToolDropDown menu{QStringLiteral("NewDropDownMenu"),
                                   {menuItem(u"C5100", Command::FileNewEquip),
                                    menuItem(u"C5200", Command::FileNewSkill),
                                    menuItem(u"C5300", Command::FileNewTeam)}};
    return menu;
}

// Repeats the Edit menu's Copy submenu, with its own keys and without the screenshot item.
const ToolDropDown& copyDropDown() {
    static const ToolDropDown menu{
        QStringLiteral("CopyDropDownMenu"),
        {menuItem(u"C6100", Command::EditCopyCode), menuItem(u"C6200", Command::EditCopyChatcode),
         separatorEntry(), menuItem(u"C6300", Command::EditCopyEquipItems),
         menuItem(u"C6400", Command::EditCopyEquipParts), menuItem(u"C6500", Command::EditCopyEquipStats),
         separatorEntry(), menuItem(u"C6600", Command::EditCopySkillsNames),
         menuItem(u"C6700", Command::EditCopySkillsNamesAttribs), separatorEntry(),
         menuItem(u"C6800", Command::EditCopySkillsBBcode)}};
    return menu;
}

// One item, the same command as the Edit menu's Paste submenu.
const ToolDropDown& pasteDropDown() {
    static const ToolDropDown menu{QStringLiteral("PasteDropDownMenu"),
                                   {menuItem(u"C7100", Command::EditPasteAsNew)}};
    return menu;
}

// Both delete commands, as in the Edit menu's Delete submenu and the browser popup.
const ToolDropDown& deleteDropDown() {
    static const ToolDropDown menu{
        QStringLiteral("DeleteDropDownMenu"),
        {menuItem(u"C10100", Command::EditDeleteRecycler), menuItem(u"C10200", Command::EditDeleteDelete)}};
    return menu;
}

} // namespace tessel
