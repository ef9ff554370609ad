/*
 * Works out which tab-driven commands are enabled. For the browser, the states come from what it
 * reports about its root, folder and selection. For an editor, they come from its document kind,
 * file and channel state. computeActionStates then adds the commands that are always on and one of
 * Connect and Disconnect.
 */
#include "ui/shell/action_states.h"

namespace tessel {

namespace {

using enum Command;

ActionStates browserStates(const ActionStateInput& input) {
    const BrowserActionInput& b = input.browser;
    const bool teamRoot = b.root == TemplateRoot::Team;
    const bool equipmentRoot = b.root == TemplateRoot::Equipment;
    // A preview counts only with a selection, so the copy commands stay off while the tree's top
    // node is selected.
    const bool previewed = b.validPreview && b.hasSelection;
    ActionStates s;
    // Save As needs exactly one selected file outside the team root.
    s.set(FileSaveAs, b.selectedFiles == 1 && !teamRoot);
    s.set(FileCopyHither, b.insideRoot);
    s.set(FileExport, b.selectedFiles == 1);
    // Under the team root, only a .tesl team file's code can be copied.
    s.set(EditCopyCode, previewed && (!teamRoot || b.selectedIsTeamFile));
    // Chat codes and skill names apply to skill and equipment templates, not to team files.
    s.set({EditCopyChatcode, EditCopySkillsNames, EditCopySkillsNamesAttribs}, previewed && !teamRoot);
    s.set({EditCopyEquipItems, EditCopyEquipParts, EditCopyEquipStats}, previewed && equipmentRoot);
    // BBcode is offered for skills and teams, so for every root but equipment.
    s.set(EditCopySkillsBBcode, previewed && !equipmentRoot);
    s.set({SelectionEdit, SelectionCopyToTB}, previewed);
    s.set(EditNewFolder, !b.atTemplateFolder);
    s.set({EditRename, EditDeleteRecycler, EditDeleteDelete, SelectionMove}, b.hasSelection);
    s.set({ViewIcons, ViewSmallIcons, ViewList, ViewReport, ViewRefresh}, b.fileListVisible);
    // tabCount includes the browser, so 1 means no editor is open and Close All stays off.
    s.set(WindowCloseAll, input.tabCount > 1);
    return s;
}

ActionStates editorStates(const ActionStateInput& input) {
    const DocumentKind kind = input.kind;
    const bool equipment = kind == DocumentKind::Equipment;
    const bool skill = kind == DocumentKind::Skill;
    const bool team = kind == DocumentKind::Team;
    const ChannelState channel = input.document.channel;
    const bool joined = channel == ChannelState::Joined;
    const bool teamBuilder =
        channel == ChannelState::TeamBuilder || channel == ChannelState::ConnectingTeamBuilder;
    // Every editor starts with these seven commands on, whatever its kind.
    ActionStates s{FileSave, FileSaveAs, FileExport, ViewRefresh, WindowClose, WindowCloseAll, EditCopyCode};
    s.set(EditRename, input.document.fileExists);
    // A team's chat code needs a joined channel of the program's own server, while skills and
    // equipment need none.
    s.set(EditCopyChatcode, equipment || skill || (team && joined));
    s.set({EditCopyEquipItems, EditCopyEquipParts, EditCopyEquipStats}, equipment);
    s.set({EditCopySkillsNames, EditCopySkillsNamesAttribs}, skill);
    s.set(EditCopySkillsBBcode, skill || team);
    s.set(EditCopyScreenshot, team);
    // Part needs a channel: a joined one, or a Team Builder channel, even while it is still
    // connecting.
    s.set(ConnectPart, team && (joined || teamBuilder));
    return s;
}

} // namespace

// Each command that the computations below can set appears in this list, so the two must stay in
// step.
Commands tabDrivenCommands() {
    return {FileSave,
            FileSaveAs,
            FileCopyHither,
            FileExport,
            EditCopyCode,
            EditCopyChatcode,
            EditCopyEquipItems,
            EditCopyEquipParts,
            EditCopyEquipStats,
            EditCopySkillsNames,
            EditCopySkillsNamesAttribs,
            EditCopySkillsBBcode,
            EditCopyScreenshot,
            EditNewFolder,
            EditRename,
            EditDeleteRecycler,
            EditDeleteDelete,
            ViewToolbar,
            ViewStatusbar,
            ViewIcons,
            ViewSmallIcons,
            ViewList,
            ViewReport,
            ViewRefresh,
            SelectionEdit,
            SelectionMove,
            SelectionCopyToTB,
            ConnectConnect,
            ConnectDisconnect,
            ConnectPart,
            ExtrasRunGW,
            ExtrasSettings,
            WindowClose,
            WindowCloseAll};
}

// Example: an offline skill editor with no file on disk gets the seven base commands, Chatcode,
// the two skill-name copies and BBcode, then Toolbar, Statusbar, RunGW, Settings and Connect;
// Rename stays off.
ActionStates computeActionStates(const ActionStateInput& input) {
    ActionStates states = input.kind == DocumentKind::Browser ? browserStates(input) : editorStates(input);
    states.set({ViewToolbar, ViewStatusbar, ExtrasRunGW, ExtrasSettings}, true);
    states.set(input.connected ? ConnectDisconnect : ConnectConnect);
    return states;
}

} // namespace tessel
