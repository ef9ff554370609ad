/*
 * Converts between Command values and their names through one table of UTF-16 literals laid out in
 * enum order, so a value's number is its index. These names are used as the actions' object names
 * and as keys in stored files, so changing an entry changes what those files must contain.
 */
#include "ui/shell/command.h"

#include <array>

namespace tessel {

namespace {

// In the order of the enum.
constexpr std::array<const char16_t*, CommandCount> Names = {
    u"FileNewEquip",
    u"FileNewSkill",
    u"FileNewTeam",
    u"FileSave",
    u"FileSaveAs",
    u"FileCopyHither",
    u"FileImport",
    u"FileExport",
    u"FileExit",
    u"EditUndoDocument",
    u"EditRedoDocument",
    u"EditCopyCode",
    u"EditCopyChatcode",
    u"EditCopyEquipItems",
    u"EditCopyEquipParts",
    u"EditCopyEquipStats",
    u"EditCopySkillsNames",
    u"EditCopySkillsNamesAttribs",
    u"EditCopySkillsBBcode",
    u"EditCopyScreenshot",
    u"EditPasteAsNew",
    u"EditNewFolder",
    u"EditRename",
    u"EditDeleteRecycler",
    u"EditDeleteDelete",
    u"ViewToolbar",
    u"ViewStatusbar",
    u"ViewIcons",
    u"ViewSmallIcons",
    u"ViewList",
    u"ViewReport",
    u"ViewRefresh",
    u"SelectionEdit",
    u"SelectionMove",
    u"SelectionCopyToTB",
    u"ConnectConnect",
    u"ConnectDisconnect",
    u"ConnectJoin",
    u"ConnectPart",
    u"ConnectImportTBChannel",
    u"ExtrasRunGW",
    u"ExtrasSettings",
    u"WindowClose",
    u"WindowCloseAll",
    u"HelpHelp",
    u"HelpUpdateApplication",
    u"HelpUpdateSkilldata",
    u"HelpUpdateRecreateSkillicons",
    u"HelpAbout",
    u"HelpAgoraNews",
    u"HelpAgoraForum",
    u"HelpAgoraSupport",
    u"EditUndo",
    u"EditCut",
    u"EditCopy",
    u"EditPaste",
    u"EditDelete",
    u"EditSelectAll",
    u"HiddenCopyAction",
    u"HiddenPasteAction",
    u"HiddenFindAction",
    u"SkillWikiPage",
    u"SkillWikiEdit",
    u"SkillGWWPage",
    u"SkillWikiaPage",
    u"SkillCCSearch",
    u"SkillSkillDBSearch",
    u"SkillJapanPic",
};

} // namespace

// Indexes by the enum's underlying value: FileSave is 3, so Names[3] gives "FileSave". Adding an
// enum value without a matching table entry shifts every later name.
QString commandName(Command command) {
    return QString::fromUtf16(Names[static_cast<std::size_t>(command)]);
}

// Linear, exact, case-sensitive search. The first match's position is cast back to Command, so
// "FileSaveAs" at index 4 gives FileSaveAs. An unknown name gives nullopt.
std::optional<Command> commandNamed(QStringView name) {
    for (std::size_t i = 0; i < Names.size(); ++i)
        if (name == QStringView(Names[i]))
            return static_cast<Command>(i);
    return std::nullopt;
}

} // namespace tessel
