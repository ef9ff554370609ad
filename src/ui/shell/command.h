#pragma once

#include <QString>
#include <bitset>
#include <cstdint>
#include <initializer_list>
#include <optional>

namespace tessel {

// Every command of the main window, in the order of the command table. Each is
// one QAction whose object name is the command's name (commandName).
enum class Command : std::uint8_t {
    FileNewEquip,
    FileNewSkill,
    FileNewTeam,
    FileSave,
    FileSaveAs,
    FileCopyHither,
    FileImport,
    FileExport,
    FileExit,
    EditUndoDocument,
    EditRedoDocument,
    EditCopyCode,
    EditCopyChatcode,
    EditCopyEquipItems,
    EditCopyEquipParts,
    EditCopyEquipStats,
    EditCopySkillsNames,
    EditCopySkillsNamesAttribs,
    EditCopySkillsBBcode,
    EditCopyScreenshot,
    EditPasteAsNew,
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
    ConnectJoin,
    ConnectPart,
    ConnectImportTBChannel,
    ExtrasRunGW,
    ExtrasSettings,
    WindowClose,
    WindowCloseAll,
    HelpHelp,
    HelpUpdateApplication,
    HelpUpdateSkilldata,
    HelpUpdateRecreateSkillicons,
    HelpAbout,
    HelpAgoraNews,
    HelpAgoraForum,
    HelpAgoraSupport,
    EditUndo,
    EditCut,
    EditCopy,
    EditPaste,
    EditDelete,
    EditSelectAll,
    HiddenCopyAction,
    HiddenPasteAction,
    HiddenFindAction,
    SkillWikiPage,
    SkillWikiEdit,
    SkillGWWPage,
    SkillWikiaPage,
    SkillCCSearch,
    SkillSkillDBSearch,
    SkillJapanPic,
    // The character menu of a team window, on its current character.
    CharProperties,
    CharAssignToMyself,
    CharAssign,
    CharAssignToNobody,
    CharClearAssignments,
    CharSwitchWith,
    CharMoveTo,
    CharCopyTo,
    CharDelete,
    CharOpenSkills,
    CharOpenEquipment,
    CharOpenWeaponSet2,
    CharOpenWeaponSet3,
    CharOpenWeaponSet4,
    CharCopySkillCode,
    CharCopyEquipmentCode,
    CharCopyWeaponSet2Code,
    CharCopyWeaponSet3Code,
    CharCopyWeaponSet4Code,
    CharCopySkillChatLink,
    CharCopyEquipmentChatLink,
    CharCopyWeaponSet2ChatLink,
    CharCopyWeaponSet3ChatLink,
    CharCopyWeaponSet4ChatLink,
    CharPasteSkillCode,
    CharPasteEquipmentCode,
    CharPasteWeaponSet2Code,
    CharPasteWeaponSet3Code,
    CharPasteWeaponSet4Code,
    CharDeleteSkills,
    CharDeleteEquipment,
    CharDeleteWeaponSet2,
    CharDeleteWeaponSet3,
    CharDeleteWeaponSet4,
    CharDeleteAttributes,
    CharDeleteBonuses,
    CharDeleteUnusedAttributes,
    CharOpenFromFile,
    CharSaveSkillCode,
    CharSaveEquipmentCode,
    CharSaveWeaponSet2Code,
    CharSaveWeaponSet3Code,
    CharSaveWeaponSet4Code,
    // The profession menu of a team window: no profession, the ten, swap.
    ProfNone,
    ProfWarrior,
    ProfRanger,
    ProfMonk,
    ProfNecromancer,
    ProfMesmer,
    ProfElementalist,
    ProfAssassin,
    ProfRitualist,
    ProfParagon,
    ProfDervish,
    ProfSwap,
};
constexpr int CommandCount = static_cast<int>(Command::ProfSwap) + 1;

// The command's name: its action's object name, its key in view.ini and in the
// user-interface text table ("FileSave").
QString commandName(Command command);
// The command of that name; none for a name that is no command (names read
// from files are checked with it).
std::optional<Command> commandNamed(QStringView name);

// A set of commands: those enabled, those a tool button may carry, ...
class Commands {
public:
    Commands() = default;
    Commands(std::initializer_list<Command> commands) {
        for (const Command command : commands)
            set(command);
    }

    bool has(Command command) const { return bits_.test(static_cast<std::size_t>(command)); }
    Commands& set(Command command, bool on = true) {
        bits_.set(static_cast<std::size_t>(command), on);
        return *this;
    }
    Commands& set(const Commands& commands, bool on) {
        bits_ = on ? bits_ | commands.bits_ : bits_ & ~commands.bits_;
        return *this;
    }
    int count() const { return static_cast<int>(bits_.count()); }
    bool isEmpty() const { return bits_.none(); }

    friend Commands operator|(Commands a, const Commands& b) {
        a.bits_ |= b.bits_;
        return a;
    }
    friend Commands operator&(Commands a, const Commands& b) {
        a.bits_ &= b.bits_;
        return a;
    }
    bool operator==(const Commands&) const = default;

private:
    std::bitset<CommandCount> bits_;
};

} // namespace tessel
