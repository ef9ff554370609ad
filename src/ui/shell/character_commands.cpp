/*
 * Drives the character and profession popup menus of team windows. Opening a menu records the team
 * editor, the character index and the profession role. It then refreshes which items are enabled,
 * checked and visible before the menu pops up. Most handlers change a copy of the current
 * character with an engine function and pass it back through the team editor's
 * applyCharacterChange with an undo text. The others copy codes to the clipboard, decode pasted
 * codes, or activate the browser with its template or save bar.
 */
#include "ui/shell/character_commands.h"

#include "documents/team_document.h"
#include "engine/base/file_helpers.h"
#include "engine/engines.h"
#include "engine/teams/character_commands.h"
#include "engine/teams/team_character.h"
#include "platform/message_service.h"
#include "ui/browser/template_browser.h"
#include "ui/editors/equipment/paste_equipment_dialog.h"
#include "ui/editors/team/select_character_dialog.h"
#include "ui/editors/team/team_editor.h"
#include "ui/shell/main_window.h"

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QUndoStack>

namespace tessel {

namespace {

using enum Command;

const QString ClearAssignmentsQuestion = QStringLiteral("Do you really want to clear all assignments?");
const QString NoSkillCodeText = QStringLiteral("The clipboard holds no skill template code.");

// Per equipment set 1 to 4: the commands that need the set to be there.
constexpr Command OpenSet[] = {CharOpenEquipment, CharOpenWeaponSet2, CharOpenWeaponSet3, CharOpenWeaponSet4};
// The four set arrays share one order, indexed by set − 1, so wire() and updateCharacterItems()
// pair each set's commands by position.
constexpr Command CopySet[] = {CharCopyEquipmentCode, CharCopyWeaponSet2Code, CharCopyWeaponSet3Code,
                               CharCopyWeaponSet4Code};
constexpr Command ChatSet[] = {CharCopyEquipmentChatLink, CharCopyWeaponSet2ChatLink,
                               CharCopyWeaponSet3ChatLink, CharCopyWeaponSet4ChatLink};
constexpr Command PasteSet[] = {CharPasteEquipmentCode, CharPasteWeaponSet2Code, CharPasteWeaponSet3Code,
                                CharPasteWeaponSet4Code};
constexpr Command DeleteSet[] = {CharDeleteEquipment, CharDeleteWeaponSet2, CharDeleteWeaponSet3,
                                 CharDeleteWeaponSet4};
constexpr Command SaveSet[] = {CharSaveEquipmentCode, CharSaveWeaponSet2Code, CharSaveWeaponSet3Code,
                               CharSaveWeaponSet4Code};
// Indexed by profession number 0 to 10, with ProfNone at 0, so Professions[n] is the item for
// profession n.
constexpr Command Professions[] = {ProfNone,        ProfWarrior, ProfRanger,       ProfMonk,
                                   ProfNecromancer, ProfMesmer,  ProfElementalist, ProfAssassin,
                                   ProfRitualist,   ProfParagon, ProfDervish};

bool hasSet(const TeamCharacter& character, int set) {
    return characterEquipmentSet(character, set) != nullptr;
}

// A chat link's name may hold neither the separator nor the closing bracket.
QString chatLinkName(QString name) {
    // Example: the title "A;B]" becomes "AB".
    name.remove(u';');
    name.remove(u']');
    return name;
}

} // namespace

// Parented to the main window, the object is deleted with it; all commands are wired once, here.
CharacterCommands::CharacterCommands(MainWindow& form, TemplateBrowser& browser, Engines& engines,
                                     MessageService& messages)
    : QObject(&form), form_(form), browser_(browser), engines_(engines), messages_(messages) {
    wire();
}

CharacterCommands::~CharacterCommands() = default;

void CharacterCommands::wire() {
    // Does nothing when no team is current or the team window is gone.
    const auto properties = [this](CharacterPage page) {
        if (TeamEditor* team = team_.data())
            team->openCharacterProperties(index_, page);
    };
    form_.setCommand(CharProperties, [properties] { properties(CharacterPage::NameComment); });
    form_.setCommand(CharAssign, [properties] { properties(CharacterPage::Assignment); });
    // Assigning oneself needs the own name of a channel; offline the item is off.
    form_.setCommand(CharAssignToMyself, [] {});
    form_.setCommand(CharAssignToNobody, [this] {
        changeCharacter(QStringLiteral("Assign to Nobody"),
                        [](TeamCharacter& c) { setCharacterAssignee(c, QString()); });
    });
    form_.setCommand(CharClearAssignments, [this] { clearAllAssignments(); });
    // The mode travels as an int and is cast back to SelectCharacterDialog::Mode in selectAnother.
    form_.setCommand(CharSwitchWith, [this] { selectAnother(int(SelectCharacterDialog::Mode::Swap)); });
    form_.setCommand(CharMoveTo, [this] { selectAnother(int(SelectCharacterDialog::Mode::Move)); });
    form_.setCommand(CharCopyTo, [this] { selectAnother(int(SelectCharacterDialog::Mode::Copy)); });
    form_.setCommand(CharDelete, [this] {
        if (TeamEditor* team = team_.data())
            team->removeSlot(index_);
    });
    form_.setCommand(CharOpenSkills, [this] {
        if (TeamEditor* team = team_.data())
            team->openCharacterTemplate(index_, 0);
    });
    form_.setCommand(CharCopySkillCode, [this] { copyCode(0, false); });
    form_.setCommand(CharCopySkillChatLink, [this] { copyCode(0, true); });
    form_.setCommand(CharPasteSkillCode, [this] { pasteSkillCode(); });
    form_.setCommand(CharSaveSkillCode, [this] { saveCodeToFile(0); });
    // Each lambda captures its own set (1 to 4) by value, so every command keeps its set after the
    // loop.
    for (int set = 1; set <= 4; ++set) {
        form_.setCommand(OpenSet[set - 1], [this, set] {
            if (TeamEditor* team = team_.data())
                team->openCharacterTemplate(index_, set);
        });
        form_.setCommand(CopySet[set - 1], [this, set] { copyCode(set, false); });
        form_.setCommand(ChatSet[set - 1], [this, set] { copyCode(set, true); });
        form_.setCommand(PasteSet[set - 1], [this, set] { pasteEquipmentCode(set); });
        form_.setCommand(SaveSet[set - 1], [this, set] { saveCodeToFile(set); });
        form_.setCommand(DeleteSet[set - 1], [this, set] {
            // Set 1 is the equipment itself, and sets 2 to 4 are weapon sets; the undo text
            // follows that split.
            changeCharacter(set == 1 ? QStringLiteral("Delete Equipment")
                                     : QStringLiteral("Delete Weapon Set"),
                            [set](TeamCharacter& c) { deleteEquipmentSet(c, set); });
        });
    }
    form_.setCommand(CharDeleteSkills, [this] {
        changeCharacter(QStringLiteral("Delete Skills"), [](TeamCharacter& c) { deleteSkills(c); });
    });
    form_.setCommand(CharDeleteAttributes, [this] {
        changeCharacter(QStringLiteral("Delete Attributes"), [](TeamCharacter& c) { deleteAttributes(c); });
    });
    form_.setCommand(CharDeleteBonuses, [this] {
        changeCharacter(QStringLiteral("Delete Attribute Bonuses"),
                        [](TeamCharacter& c) { deleteAttributeBonuses(c); });
    });
    form_.setCommand(CharDeleteUnusedAttributes, [this] {
        changeCharacter(QStringLiteral("Delete Unused Attributes"), [this](TeamCharacter& c) {
            deleteUnusedAttributes(engines_.items, engines_.skills.skills(), c);
        });
    });
    form_.setCommand(CharOpenFromFile, [this] { openFromFile(); });
    // Professions 0 to 10 cover all eleven entries of the array.
    for (int profession = 0; profession <= 10; ++profession)
        form_.setCommand(Professions[profession], [this, profession] { chooseProfession(profession); });
    form_.setCommand(ProfSwap, [this] { swapProfessions(); });
}

// The current character ------------------------------------------------------------------

void CharacterCommands::setCurrent(TeamEditor* team, int index, int which) {
    // The state is stored before the updates, because both read the character through character()
    // and which_.
    team_ = team;
    index_ = index;
    which_ = which;
    updateCharacterItems();
    updateProfessionItems();
}

// Returns a copy. It is nullopt when there is no team, the window is gone, or the index lies
// outside the team, for example after removals shrank it.
std::optional<TeamCharacter> CharacterCommands::character() const {
    const TeamEditor* team = team_.data();
    if (!team || index_ < 0 || index_ >= team->document().count())
        return std::nullopt;
    return team->document().character(index_);
}

void CharacterCommands::apply(const TeamCharacter& character, const QString& text) {
    // The range is checked again here, so a stale index never reaches applyCharacterChange.
    if (TeamEditor* team = team_.data(); team && index_ >= 0 && index_ < team->document().count())
        team->applyCharacterChange(index_, character, text);
}

void CharacterCommands::changeCharacter(const QString& text,
                                        const std::function<void(TeamCharacter&)>& change) {
    // Changes are made on a copy and reach the team only through apply; with no current character
    // nothing happens.
    std::optional<TeamCharacter> changed = character();
    if (!changed)
        return;
    change(*changed);
    apply(*changed, text);
}

ProfessionQuestion CharacterCommands::professionQuestion() {
    // The engine's profession functions call this to ask a Yes/No/Cancel question through the
    // message service.
    return [this](const QString& text) {
        return messages_.showMessageBox(text, productDisplayName(), MessageButtons::YesNoCancel);
    };
}

void CharacterCommands::status(const QString& text) {
    form_.showHint(text);
}

void CharacterCommands::showCharacterMenu(TeamEditor& team, int index, const QPoint& globalPos) {
    setCurrent(&team, index);
    if (QMenu* menu = form_.popupMenu(QStringLiteral("CharPopup")))
        menu->popup(globalPos);
}

void CharacterCommands::showProfessionMenu(TeamEditor& team, int index, int which, const QPoint& globalPos) {
    setCurrent(&team, index, which);
    if (QMenu* menu = form_.popupMenu(QStringLiteral("ProfPopup")))
        menu->popup(globalPos);
}

void CharacterCommands::updateCharacterItems() {
    const std::optional<TeamCharacter> current = character();
    // Without a team the menu behaves as offline.
    const ChannelState channel = team_ ? team_->channelState() : ChannelState::Offline;
    const bool teamBuilder =
        channel == ChannelState::TeamBuilder || channel == ChannelState::ConnectingTeamBuilder;
    // inChannel leaves out ConnectingTeamBuilder, while teamBuilder includes it, so while
    // connecting both pasting and Assign to Myself are off.
    const bool inChannel = channel == ChannelState::Joined || channel == ChannelState::TeamBuilder;
    for (int set = 1; set <= 4; ++set) {
        // Example: a character with equipment and weapon set 2 has the items of sets 1 and 2 on
        // and those of sets 3 and 4 off. Pasting stays on for all four unless the team is in Team
        // Builder.
        const bool present = current && hasSet(*current, set);
        for (const Command command :
             {OpenSet[set - 1], CopySet[set - 1], ChatSet[set - 1], DeleteSet[set - 1], SaveSet[set - 1]})
            form_.action(command)->setEnabled(present);
        form_.action(PasteSet[set - 1])->setEnabled(current.has_value() && !teamBuilder);
    }
    form_.action(CharAssignToMyself)->setEnabled(current && inChannel);
    for (const Command command : {CharDelete, CharDeleteAttributes, CharDeleteBonuses})
        form_.action(command)->setEnabled(current && !teamBuilder);
}

void CharacterCommands::updateProfessionItems() {
    const std::optional<TeamCharacter> current = character();
    // which_ 0 reads the primary profession and any other value the secondary; -1 without a
    // character leaves every item unchecked.
    const int shown =
        current ? (which_ == 0 ? current->skillTemplate.primary : current->skillTemplate.secondary) : -1;
    for (int profession = 0; profession <= 10; ++profession) {
        QAction* item = form_.action(Professions[profession]);
        item->setCheckable(true);
        item->setChecked(profession == shown);
        // No Profession is shown only in the secondary menu (which_ == 1).
        item->setVisible(profession > 0 || which_ == 1);
    }
    // Swapping needs a secondary profession above 0.
    form_.action(ProfSwap)->setEnabled(current && current->skillTemplate.secondary > 0);
    if (QMenu* menu = form_.popupMenu(QStringLiteral("ProfPopup")); menu && shown >= 0)
        menu->setActiveAction(form_.action(Professions[std::clamp(shown, 0, 10)]));
}

// Commands ---------------------------------------------------------------------------------

void CharacterCommands::clearAllAssignments() {
    // Nothing changes unless the user answers Yes.
    TeamEditor* team = team_.data();
    if (!team)
        return;
    if (messages_.showMessageBox(ClearAssignmentsQuestion, productDisplayName(), MessageButtons::YesNo) !=
        MessageResult::Yes)
        return;
    QUndoStack* stack = team->undoStack();
    // The macro makes all cleared assignments one undo step. Characters without an assignee are
    // skipped, so no change is pushed for them.
    stack->beginMacro(QStringLiteral("Clear All Assignments"));
    for (int index = 0; index < team->document().count(); ++index) {
        TeamCharacter character = team->document().character(index);
        if (characterAssignee(character).isEmpty())
            continue;
        setCharacterAssignee(character, QString());
        team->applyCharacterChange(index, character, QStringLiteral("Clear All Assignments"));
    }
    stack->endMacro();
}

void CharacterCommands::selectAnother(int mode) {
    TeamEditor* team = team_.data();
    // character() already returned nullopt for a missing team, so team is valid past this check.
    if (!character())
        return;
    SelectCharacterDialog dialog(engines_, team->document().team(), index_,
                                 static_cast<SelectCharacterDialog::Mode>(mode), &form_);
    // The modal dialog runs the event loop, so the team window is checked again before it is used.
    if (dialog.exec() != QDialog::Accepted || !team_)
        return;
    const std::vector<int> targets = dialog.targets();
    if (targets.empty())
        return;
    switch (dialog.mode()) {
    case SelectCharacterDialog::Mode::Swap:
        // Swap and Move use only the first target; Copy gets all of them.
        team->swapCharacters(index_, targets.front());
        break;
    case SelectCharacterDialog::Mode::Move:
        team->moveCharacter(index_, targets.front());
        break;
    case SelectCharacterDialog::Mode::Copy:
        team->copyCharacter(index_, targets);
        break;
    }
}

std::optional<QString> CharacterCommands::codeOf(int set) {
    TeamEditor* team = team_.data();
    const std::optional<TeamCharacter> current = character();
    if (!current)
        return std::nullopt;
    // Set 0 is the skill code as the team editor exports it. Sets 1 to 4 are equipment codes built
    // with the armor and old-format settings.
    if (set == 0)
        return team->skillCodeForExport(index_);
    return characterEquipmentCode(engines_.items, *current, set, engines_.settings.alwaysCopyArmor, messages_,
                                  engines_.settings.oldFormat);
}

void CharacterCommands::copyCode(int set, bool chatLink) {
    const std::optional<QString> code = codeOf(set);
    // An empty code is treated as nothing to copy.
    if (!code || code->isEmpty())
        return;
    QString text = *code;
    if (chatLink) {
        const QString title = characterTitle(engines_.items, team_->document().team(), index_ + 1, true);
        // The title is cleaned so the link parses: the title "A;B]" with code X gives "[AB;X]".
        text = u'[' + chatLinkName(title) + u';' + *code + u']';
    }
    QGuiApplication::clipboard()->setText(text);
}

void CharacterCommands::pasteSkillCode() {
    std::optional<TeamCharacter> changed = character();
    if (!changed)
        return;
    SkillTemplate pasted;
    // The clipboard text is trimmed and passed through stripLinkName before decoding.
    const QString text = stripLinkName(QGuiApplication::clipboard()->text().trimmed());
    // When decoding fails, the character stays unchanged and only a hint is shown.
    if (!decodeSkillTemplate(text, engines_.skills.skills(), pasted)) {
        status(NoSkillCodeText);
        return;
    }
    // The bonuses belong to the attributes of the primary profession.
    if (pasted.primary != changed->skillTemplate.primary)
        deleteAttributeBonuses(*changed);
    // The whole skill template is replaced, not merged.
    changed->skillTemplate = pasted;
    apply(*changed, QStringLiteral("Paste Skill Template"));
}

void CharacterCommands::pasteEquipmentCode(int set) {
    std::optional<TeamCharacter> changed = character();
    if (!changed)
        return;
    EquipmentTemplate pasted;
    const QString text = stripLinkName(QGuiApplication::clipboard()->text().trimmed());
    if (!decodeEquipTemplate(text, pasted)) {
        status(NoEquipmentCodeText);
        return;
    }
    const QString title = characterTitle(engines_.items, team_->document().team(), index_ + 1, true);
    // Merging may ask the user through askPasteEquipment, and the team is changed only when the
    // outcome reports a change.
    const PasteEquipmentOutcome outcome = pasteEquipmentIntoCharacter(
        engines_.items, *changed, set, pasted, title,
        [this](const PasteEquipmentOffer& offer) { return askPasteEquipment(offer, &form_); });
    if (outcome.changed)
        apply(*changed, QStringLiteral("Paste Equipment"));
}

void CharacterCommands::openFromFile() {
    TeamEditor* team = team_.data();
    if (!character())
        return;
    // The template bar takes the 1-based slot, so index 0 is slot 1.
    browser_.showTemplateBar(team, index_ + 1);
    form_.documents().activate(&browser_);
}

void CharacterCommands::saveCodeToFile(int set) {
    const std::optional<QString> code = codeOf(set);
    if (!code || code->isEmpty())
        return;
    // Skill codes default to the Skills folder and equipment codes to Equipment, both under the
    // template folder.
    const QString kindFolder =
        QDir(browser_.templateFolder())
            .filePath(set == 0 ? QStringLiteral("Skills") : QStringLiteral("Equipment"));
    const QString current = QDir::cleanPath(browser_.currentFolder());
    // Example: with kind folder T/Skills, the current folder T/Skills/PvP counts as below and gets
    // the file. T/Equipment or T/SkillsOld do not, so the file goes into T/Skills; the "/" keeps
    // T/SkillsOld out.
    const bool below =
        current == QDir::cleanPath(kindFolder) || current.startsWith(QDir::cleanPath(kindFolder) + u'/');
    const QString name = characterTitle(engines_.items, team_->document().team(), index_ + 1, false);
    const QString path =
        QDir(below ? current : kindFolder).filePath(safeFileName(name) + QStringLiteral(".txt"));
    // Nothing is written here; the save bar shows the code and proposed path for the user to
    // confirm.
    browser_.showSaveBar(*code, path, nullptr);
    form_.documents().activate(&browser_);
}

void CharacterCommands::chooseProfession(int profession) {
    std::optional<TeamCharacter> changed = character();
    if (!changed)
        return;
    const ProfessionRole role = which_ == 0 ? ProfessionRole::Primary : ProfessionRole::Secondary;
    // The engine may ask questions through professionQuestion(), and the change is applied only
    // when it reports done.
    const bool done =
        setCharacterProfession(engines_.items, *changed, role, profession, professionQuestion());
    if (done)
        apply(*changed, QStringLiteral("Change Profession"));
}

void CharacterCommands::swapProfessions() {
    std::optional<TeamCharacter> changed = character();
    if (!changed)
        return;
    // As with chooseProfession, a question declined by the user leaves the team unchanged.
    const bool done = swapCharacterProfessions(engines_.items, *changed, professionQuestion());
    if (done)
        apply(*changed, QStringLiteral("Swap Professions"));
}

} // namespace tessel
