#include "ui/shell/action_states.h"

namespace tessel {

namespace {

void setAll(ActionStates& states, std::initializer_list<const char16_t*> names, bool enabled) {
    for (const char16_t* name : names)
        states[QString::fromUtf16(name)] = enabled;
}

ActionStates browserStates(const ActionStateInput& input) {
    const BrowserActionInput& b = input.browser;
    const bool teamRoot = b.root == TemplateRoot::Team;
    const bool equipmentRoot = b.root == TemplateRoot::Equipment;
    const bool previewed = b.validPreview && b.hasSelection;
    ActionStates s;
    s[QStringLiteral("FileSave")] = false;
    s[QStringLiteral("FileSaveAs")] = b.selectedFiles == 1 && !teamRoot;
    s[QStringLiteral("FileCopyHither")] = b.insideRoot;
    s[QStringLiteral("FileExport")] = b.selectedFiles == 1;
    setAll(s, {u"EditCopyScreenshot", u"WindowClose", u"ConnectPart"}, false);
    s[QStringLiteral("EditCopyCode")] = previewed && (!teamRoot || b.selectedIsTeamFile);
    setAll(s, {u"EditCopyChatcode", u"EditCopySkillsNames", u"EditCopySkillsNamesAttribs"},
           previewed && !teamRoot);
    setAll(s, {u"EditCopyEquipItems", u"EditCopyEquipParts", u"EditCopyEquipStats"},
           previewed && equipmentRoot);
    s[QStringLiteral("EditCopySkillsBBcode")] = previewed && !equipmentRoot;
    setAll(s, {u"SelectionEdit", u"SelectionCopyToTB"}, previewed);
    s[QStringLiteral("EditNewFolder")] = !b.atTemplateFolder;
    setAll(s, {u"EditRename", u"EditDeleteRecycler", u"EditDeleteDelete", u"SelectionMove"}, b.hasSelection);
    setAll(s, {u"ViewIcons", u"ViewSmallIcons", u"ViewList", u"ViewReport", u"ViewRefresh"},
           b.fileListVisible);
    s[QStringLiteral("WindowCloseAll")] = input.tabCount > 1;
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
    ActionStates s;
    setAll(s, {u"FileSave", u"FileSaveAs", u"FileExport"}, true);
    s[QStringLiteral("FileCopyHither")] = false;
    s[QStringLiteral("EditRename")] = input.document.fileExists;
    setAll(s,
           {u"EditDeleteRecycler", u"EditDeleteDelete", u"ViewIcons", u"ViewSmallIcons", u"ViewList",
            u"ViewReport", u"EditNewFolder", u"SelectionEdit", u"SelectionMove", u"SelectionCopyToTB"},
           false);
    setAll(s, {u"ViewRefresh", u"WindowClose", u"WindowCloseAll"}, true);
    s[QStringLiteral("EditCopyCode")] = true;
    s[QStringLiteral("EditCopyChatcode")] = equipment || skill || (team && joined);
    setAll(s, {u"EditCopyEquipItems", u"EditCopyEquipParts", u"EditCopyEquipStats"}, equipment);
    setAll(s, {u"EditCopySkillsNames", u"EditCopySkillsNamesAttribs"}, skill);
    s[QStringLiteral("EditCopySkillsBBcode")] = skill || team;
    s[QStringLiteral("EditCopyScreenshot")] = team;
    s[QStringLiteral("ConnectPart")] = team && (joined || teamBuilder);
    return s;
}

} // namespace

ActionStates computeActionStates(const ActionStateInput& input) {
    ActionStates states = input.kind == DocumentKind::Browser ? browserStates(input) : editorStates(input);
    setAll(states, {u"ViewToolbar", u"ViewStatusbar", u"ExtrasRunGW", u"ExtrasSettings"}, true);
    states[QStringLiteral("ConnectConnect")] = !input.connected;
    states[QStringLiteral("ConnectDisconnect")] = input.connected;
    return states;
}

} // namespace tessel
