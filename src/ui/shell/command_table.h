#pragma once

#include "ui/shell/command.h"

#include <QString>
#include <optional>
#include <vector>

namespace tessel {

// Every command of the main window with its shortcuts.
struct CommandDefinition {
    Command command;
    QString shortcut;         // portable text of a QKeySequence; empty for none
    QString secondShortcut{}; // a further key, empty for none
};
const std::vector<CommandDefinition>& commandDefinitions();

// One entry of a menu: a separator (no key), a command, or a submenu (items).
struct MenuEntry {
    QString key;                    // the component name the text table gives texts to
    std::optional<Command> command; // none for a submenu or a separator
    std::vector<MenuEntry> items;

    bool isSeparator() const { return key.isEmpty(); }
    bool isSubmenu() const { return !command && !key.isEmpty(); }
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
