#pragma once

#include <QString>
#include <vector>

namespace tessel {

// Every command of the main window: its name (also its key in the
// user-interface text table) and its shortcut.
struct CommandDefinition {
    QString name;
    QString shortcut; // portable text of a QKeySequence; empty for none
};
const std::vector<CommandDefinition>& commandDefinitions();

// One entry of a menu: a separator (no key), a command, or a submenu (items).
struct MenuEntry {
    QString key;     // the component name the text table gives texts to
    QString command; // empty for a submenu or a separator
    std::vector<MenuEntry> items;

    bool isSeparator() const { return key.isEmpty(); }
    bool isSubmenu() const { return command.isEmpty() && !key.isEmpty(); }
};

// The menu bar's menus in order (File to Zaishen quests), then the popup menus
// the main window lends to the browser and the editors.
const std::vector<MenuEntry>& mainMenus();
const std::vector<MenuEntry>& popupMenus();

// The drop-down buttons of the tool bar: the menu they open and the commands
// the button may carry.
struct ToolDropDown {
    QString key; // "NewDropDownMenu" and so on
    std::vector<MenuEntry> items;
};
const ToolDropDown& newDropDown();
const ToolDropDown& copyDropDown();
const ToolDropDown& pasteDropDown();
const ToolDropDown& deleteDropDown();

} // namespace tessel
