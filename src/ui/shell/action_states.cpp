#include "ui/shell/action_states.h"

namespace tessel {

namespace {

void SetAll(ActionStates& states, std::initializer_list<const char16_t*> names, bool enabled) {
    for (const char16_t* name : names)
        states[QString::fromUtf16(name)] = enabled;
}

ActionStates BrowserStates(const ActionStateInput& input) {
    const BrowserActionInput& b = input.browser;
    const bool teamRoot = b.root == TemplateRoot::Team;
    const bool equipmentRoot = b.root == TemplateRoot::Equipment;
    const bool previewed = b.validPreview && b.hasSelection;
    ActionStates s;
    s[QStringLiteral("FileSave")] = false;
    s[QStringLiteral("FileSaveAs")] = b.selectedFiles == 1 && !teamRoot;
    s[QStringLiteral("FileCopyHither")] = b.insideRoot;
    s[QStringLiteral("FileExport")] = b.selectedFiles == 1;
    SetAll(s, {u"EditCopyScreenshot", u"WindowClose", u"ConnectPart"}, false);
    s[QStringLiteral("EditCopyCode")] = previewed && (!teamRoot || b.selectedIsTeamFile);
    SetAll(s, {u"EditCopyChatcode", u"EditCopySkillsNames", u"EditCopySkillsNamesAttribs"},
           previewed && !teamRoot);
    SetAll(s, {u"EditCopyEquipItems", u"EditCopyEquipParts", u"EditCopyEquipStats"},
           previewed && equipmentRoot);
    s[QStringLiteral("EditCopySkillsBBcode")] = previewed && !equipmentRoot;
    SetAll(s, {u"SelectionEdit", u"SelectionCopyToTB"}, previewed);
    s[QStringLiteral("EditNewFolder")] = !b.atTemplateFolder;
    SetAll(s, {u"EditRename", u"EditDeleteRecycler", u"EditDeleteDelete", u"SelectionMove"}, b.hasSelection);
    SetAll(s, {u"ViewIcons", u"ViewSmallIcons", u"ViewList", u"ViewReport", u"ViewRefresh"},
           b.fileListVisible);
    s[QStringLiteral("WindowCloseAll")] = input.tabCount > 1;
    return s;
}

ActionStates EditorStates(const ActionStateInput& input) {
    const DocumentKind kind = input.kind;
    const bool equipment = kind == DocumentKind::Equipment;
    const bool skill = kind == DocumentKind::Skill;
    const bool team = kind == DocumentKind::Team;
    const ChannelState channel = input.document.channel;
    const bool joined = channel == ChannelState::Joined;
    const bool teamBuilder =
        channel == ChannelState::TeamBuilder || channel == ChannelState::ConnectingTeamBuilder;
    ActionStates s;
    SetAll(s, {u"FileSave", u"FileSaveAs", u"FileExport"}, true);
    s[QStringLiteral("FileCopyHither")] = false;
    s[QStringLiteral("EditRename")] = input.document.fileExists;
    SetAll(s,
           {u"EditDeleteRecycler", u"EditDeleteDelete", u"ViewIcons", u"ViewSmallIcons", u"ViewList",
            u"ViewReport", u"EditNewFolder", u"SelectionEdit", u"SelectionMove", u"SelectionCopyToTB"},
           false);
    SetAll(s, {u"ViewRefresh", u"WindowClose", u"WindowCloseAll"}, true);
    s[QStringLiteral("EditCopyCode")] = true;
    s[QStringLiteral("EditCopyChatcode")] = equipment || skill || (team && joined);
    SetAll(s, {u"EditCopyEquipItems", u"EditCopyEquipParts", u"EditCopyEquipStats"}, equipment);
    SetAll(s, {u"EditCopySkillsNames", u"EditCopySkillsNamesAttribs"}, skill);
    s[QStringLiteral("EditCopySkillsBBcode")] = skill || team;
    s[QStringLiteral("EditCopyScreenshot")] = team;
    s[QStringLiteral("ConnectPart")] = team && (joined || teamBuilder);
    return s;
}

} // namespace

ActionStates ComputeActionStates(const ActionStateInput& input) {
    ActionStates states = input.kind == DocumentKind::Browser ? BrowserStates(input) : EditorStates(input);
    SetAll(states, {u"ViewToolbar", u"ViewStatusbar", u"ExtrasRunGW", u"ExtrasSettings"}, true);
    states[QStringLiteral("ConnectConnect")] = !input.connected;
    states[QStringLiteral("ConnectDisconnect")] = input.connected;
    return states;
}

} // namespace tessel
