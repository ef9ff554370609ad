#pragma once

#include "engine/browse/template_root.h"
#include "ui/shell/command.h"
#include "ui/shell/document_kind.h"

namespace tessel {

// A team document's place in a channel.
enum class ChannelState : std::uint8_t {
    Offline,
    Joined,                // a channel of the program's own server
    TeamBuilder,           // a Team Builder channel
    ConnectingTeamBuilder, // still connecting to a Team Builder channel
};

// What the browser tells the main window about itself.
struct BrowserActionInput {
    TemplateRoot root = TemplateRoot::None;
    bool insideRoot = false;         // the current folder lies inside one of the three roots
    bool validPreview = false;       // the selected file decoded into a preview
    bool hasSelection = false;       // a file is selected and the tree's top node is not
    int selectedFiles = 0;           // files selected in the list
    bool selectedIsTeamFile = false; // the selected file is a .tesl team build
    bool atTemplateFolder = true;    // the current folder is the template folder itself
    bool fileListVisible = false;    // the file list (not the logo) shows
};

// What an editor tab tells the main window about itself.
struct DocumentActionInput {
    bool fileExists = false; // the document's file is on disk (rename needs it)
    ChannelState channel = ChannelState::Offline;
};

struct ActionStateInput {
    DocumentKind kind = DocumentKind::Browser;
    BrowserActionInput browser;   // read when the browser is active
    DocumentActionInput document; // read when an editor is active
    bool connected = false;       // connected to the channel server
    int tabCount = 1;             // the browser counts
};

// The commands whose enabled state follows the active tab. The others are on
// whenever they have work (and Undo and Redo follow the focus and the document).
Commands tabDrivenCommands();

// Which of the tab-driven commands are enabled for this input.
using ActionStates = Commands;
ActionStates computeActionStates(const ActionStateInput& input);

} // namespace tessel
