/*
 * Turns the main window's file, edit, view and extras commands into actions on document windows,
 * the template browser and the clipboard. wire() binds each command to a method, hands the browser
 * and the parameter handler callbacks that lead back here, and builds the EditorContext given to
 * every new editor. Opening goes from openFile to openTemplate or openTeamFile, and every new
 * editor passes through addEditor, which records its cleaned absolute path so findOpen can bring
 * up an open copy instead of a second one. Saving, exporting, importing and renaming go through
 * file dialogs, the browser's bars and an inline tab editor, and fileMoved keeps each open
 * editor's path and name up to date.
 */
#include "ui/shell/document_commands.h"

#include "documents/equipment_document.h"
#include "documents/skill_document.h"
#include "documents/team_document.h"
#include "engine/base/file_helpers.h"
#include "engine/base/template_file.h"
#include "engine/base/template_file_operations.h"
#include "engine/browse/pasted_text.h"
#include "engine/engines.h"
#include "engine/equipment/equipment_template.h"
#include "engine/skills/skill_template.h"
#include "engine/teams/character_commands.h"
#include "engine/teams/team_character.h"
#include "engine/teams/team_file_format.h"
#include "engine/teams/tesl_code.h"
#include "platform/atomic_file.h"
#include "platform/message_service.h"
#include "ui/browser/browser_bars.h"
#include "ui/browser/copy_to_team_dialog.h"
#include "ui/browser/template_browser.h"
#include "ui/dialogs/settings/settings_dialog.h"
#include "ui/dialogs/team_screenshot_dialog.h"
#include "ui/editors/editor_context.h"
#include "ui/editors/equipment/equipment_editor.h"
#include "ui/editors/equipment/paste_equipment_dialog.h"
#include "ui/editors/skill/skill_editor.h"
#include "ui/editors/team/team_editor.h"
#include "ui/shell/character_commands.h"
#include "ui/shell/close_all_pass.h"
#include "ui/shell/dropped_files.h"
#include "ui/shell/main_window.h"
#include "ui/shell/parameter_handler.h"
#include "ui/widgets/skill_hover.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>

namespace tessel {

namespace {

const QString UnsupportedFormatText =
    QStringLiteral("The format of the file named \u201c%1\u201d is not supported.");
const QString UnableToOpenText = QStringLiteral("Unable to open file.");
const QString InvalidTeslText = QStringLiteral("The TESL code is invalid and could not be decoded.");
const QString MajorProblemCaption = QStringLiteral("Error 19: Major Problem");
const QString ExportErrorText =
    QStringLiteral("There was an error during the export procedure.\r\nThis is usually a result of using an "
                   "unsupported file extension.");
const QString UnableToReadText = QStringLiteral("Unable to read file!");
const QString RenameGoneText = QStringLiteral("The file you were trying to rename does not exist anymore.");
const QString TabRenameFailedText = QStringLiteral(
    "Could not rename the file! Make sure that you have the required access rights and no other "
    "file exists with that name.");
const QString TeamBuilderFolderQuestion =
    QStringLiteral("Do you want to change to Guild Wars Team Builder's default build directory?");

// Each team filter is listed at the same index as its suffix in TeamSuffixes, and export relies on
// that order: filter i is paired with suffix i.
const QStringList EquipmentFilters = {QStringLiteral("Equipment Templates (*.txt)")};
const QStringList SkillFilters = {QStringLiteral("Skill Templates (*.txt)")};
const QStringList TeamFilters = {QStringLiteral("tessel\u00b2 Team Builds (*.tesl)"),
                                 QStringLiteral("Team Builder XML Files (*.gtb)"),
                                 QStringLiteral("MyTeammanager Files (*.myt)")};
const QStringList TeamSuffixes = {QStringLiteral("tesl"), QStringLiteral("gtb"), QStringLiteral("myt")};
// Index 3 here is the *.gtb *.gpb entry, which is the index importFiles watches to offer the
// default build folder.
const QStringList ImportFilters = {
    QStringLiteral("Supported files (*.txt *.tesl *.gtb *.myt *.gpb)"),
    QStringLiteral("Template files (*.txt)"),
    QStringLiteral("tessel\u00b2 team builds (*.tesl)"),
    QStringLiteral("Team Builder XML files (*.gtb *.gpb)"),
    QStringLiteral("MyTeammanager files (*.myt)"),
    QStringLiteral("All files (*)"),
};

// Maps a path's suffix, in any case, to its index in TeamSuffixes. For example "x.MYT" gives 2,
// while "x.txt" or a name with no suffix gives -1 and falls back to 0, the .tesl filter.
int teamFilterOf(const QString& path) {
    const int index = int(TeamSuffixes.indexOf(QFileInfo(path).suffix().toLower()));
    return index < 0 ? 0 : index;
}

// Team Builder keeps its builds in the user's profile; under Wine that is the
// prefix's user folder, natively the home folder.
QString teamBuilderFolder(const Engines& engines) {
    // The candidates are checked in this order: USERPROFILE if it is set, then the home folder,
    // then the configured prefix's user folder for $USER. The prefix is only added when a prefix
    // folder is configured.
    QStringList candidates;
    const QString profile = qEnvironmentVariable("USERPROFILE");
    if (!profile.isEmpty())
        candidates << profile;
    candidates << QDir::homePath();
    if (!engines.wine.folder().isEmpty())
        candidates << engines.wine.folder() + QStringLiteral("/drive_c/users/") +
                          qEnvironmentVariable("USER");
    // The first candidate that holds a .gwteambuilder/builds directory wins. If there is none, the
    // result is empty, and callers treat empty as "nothing to offer".
    for (const QString& base : candidates) {
        const QString folder = base + QStringLiteral("/.gwteambuilder/builds");
        if (QFileInfo(folder).isDir())
            return folder;
    }
    return {};
}

// Bundles the engines and message service that the team file loaders and savers need, together
// with the user's old-format setting.
TeamEngines teamEnginesOf(Engines& engines, MessageService& messages) {
    return TeamEngines{engines.skills, engines.items, engines.base.attributes, messages,
                       engines.settings.oldFormat};
}

// Only skill and equipment editors have a template code; every other window, the browser included,
// gives an empty string.
QString templateCodeOf(DocumentWindow* window) {
    if (auto* skill = qobject_cast<SkillEditor*>(window))
        return skill->code();
    if (auto* equipment = qobject_cast<EquipmentEditor*>(window))
        return equipment->code();
    return {};
}

// How "Copy to Team Build" puts a previewed template into a character: for
// now the skill template or the equipment set is replaced as it is.
// The merges of "Copy to Team Build": they ask before a template breaks a
// character's equipment or meets equipment already there.
CopyMerges copyToTeamMerges(const Engines& engines, MessageService& messages, QWidget* parent) {
    // The skill merge passes a Yes/No/Cancel question box to setCharacterSkillTemplate, so the
    // user decides before a skill template disturbs the character's equipment. The equipment merge
    // asks through the paste dialog and reports only whether the character changed.
    CopyMerges merges;
    merges.putSkills = [&engines, &messages](TeamCharacter& character, const SkillTemplate& skills) {
        return setCharacterSkillTemplate(engines.items, character, skills, [&messages](const QString& text) {
            return messages.showMessageBox(text, productDisplayName(), MessageButtons::YesNoCancel);
        });
    };
    merges.putEquipment = [&engines, parent](TeamCharacter& character, int set,
                                             const EquipmentTemplate& equipment) {
        return pasteEquipmentIntoCharacter(
                   engines.items, character, set, equipment, QString(),
                   [parent](const PasteEquipmentOffer& offer) { return askPasteEquipment(offer, parent); })
            .changed;
    };
    return merges;
}

// The %1 is filled by nextName with the form's next number for the document kind.
const QString NewTemplateName = QStringLiteral("New tessel\u00b2 Template %1");

} // namespace

// With the main window as its QObject parent, this object is deleted along with the window. Wiring
// happens in the constructor, so the commands are live as soon as the object exists.
DocumentCommands::DocumentCommands(MainWindow& form, TemplateBrowser& browser, Engines& engines,
                                   MessageService& messages, ParameterHandler& parameters)
    : QObject(&form), form_(form), browser_(browser), engines_(engines), messages_(messages),
      parameters_(parameters), characterCommands_(new CharacterCommands(form, browser, engines, messages)) {
    wire();
}

DocumentCommands::~DocumentCommands() = default;

void DocumentCommands::wire() {
    // Each command of the form gets a lambda that captures this. These lambdas therefore assume
    // this object lives as long as the form's actions do, which the parent relationship provides.
    form_.setCommand(Command::FileNewEquip, [this] { newDocument(DocumentKind::Equipment); });
    form_.setCommand(Command::FileNewSkill, [this] { newDocument(DocumentKind::Skill); });
    form_.setCommand(Command::FileNewTeam, [this] { newDocument(DocumentKind::Team); });
    form_.setCommand(Command::FileSave, [this] { save(); });
    form_.setCommand(Command::FileSaveAs, [this] {
        DocumentWindow* active = form_.documents().active();
        saveAs(active);
    });
    form_.setCommand(Command::FileExport, [this] { exportDocument(); });
    form_.setCommand(Command::FileImport, [this] { importFiles(); });
    form_.setCommand(Command::FileCopyHither, [this] { copyIntoTemplateFolder(); });
    form_.setCommand(Command::EditCopyCode, [this] { copyCode(); });
    form_.setCommand(Command::EditCopyChatcode, [this] { copyChatCode(); });
    form_.setCommand(Command::EditPasteAsNew, [this] { pasteAsNew(); });
    form_.setCommand(Command::EditRename, [this] { rename(); });
    form_.setCommand(Command::EditNewFolder, [this] { browser_.showNewFolderBar(); });
    form_.setCommand(Command::EditDeleteRecycler, [this] { browser_.deleteSelection(true); });
    form_.setCommand(Command::EditDeleteDelete, [this] { browser_.deleteSelection(false); });
    form_.setCommand(Command::SelectionEdit, [this] { browser_.openSelection(); });
    form_.setCommand(Command::SelectionMove, [this] { browser_.showMoveBar(); });
    form_.setCommand(Command::SelectionCopyToTB, [this] { copyToTeamBuild(); });
    form_.setCommand(Command::EditCopyScreenshot, [this] { showTeamScreenshot(); });
    form_.setCommand(Command::ExtrasSettings, [this] {
        SettingsDialogTargets targets;
        targets.browserRoot = [this] { return browser_.templateFolder(); };
        targets.rerootBrowser = [this](const QString& folder) { browser_.setTemplateFolder(folder); };
        // Choosing the loaded skill database again draws every open editor and
        // the browser's preview anew.
        targets.redrawSkillPictures = [this] { form_.selectSkillDatabase(engines_.skillDatabase, true); };
        SettingsDialog dialog(engines_, messages_, std::move(targets), &form_);
        dialog.exec();
    });
    // Pairs each view command with the style name the browser uses. Only the action whose name
    // matches the browser's current style starts out checked.
    const std::pair<Command, const char16_t*> styles[] = {{Command::ViewIcons, u"Icon"},
                                                          {Command::ViewSmallIcons, u"SmallIcon"},
                                                          {Command::ViewList, u"List"},
                                                          {Command::ViewReport, u"Report"}};
    for (const auto& [command, style] : styles) {
        const QString name = QString::fromUtf16(style);
        form_.setCommand(command, [this, name] { browser_.setViewStyle(name); });
        if (browser_.viewStyle() == name)
            form_.action(command)->setChecked(true);
    }

    // The browser calls back here to open files, to report save-bar results to the close-all pass,
    // to show the skill menu, to start an import and to announce moved files. fileMoved then keeps
    // open editors pointing at the new paths.
    BrowserTargets targets;
    targets.openTemplate = [this](DocumentKind kind, const QString& code, const QString& path) {
        openTemplate(kind, code, QFileInfo(path).completeBaseName(), path);
    };
    targets.openTeamFile = [this](const QString& path) { openTeamFile(path); };
    targets.barSaved = [this](DocumentWindow* target) { form_.closePass().barSaved(target); };
    targets.barsCancelled = [this](DocumentWindow* target) { form_.closePass().barCancelled(target); };
    targets.skillMenu = [this](int skill, const QPoint& at) { showSkillMenu(skill, at); };
    targets.importFile = [this] { importFiles(); };
    targets.fileMoved = [this](const QString& from, const QString& to) { fileMoved(from, to); };
    browser_.setTargets(std::move(targets));
    browser_.setSkillPopup(&form_.skillPopup());

    // Files of the browser are not decoded while the skill database changes.
    connect(&form_, &MainWindow::skillDatabaseAboutToChange, &browser_, &TemplateBrowser::pauseDecoding);
    connect(&form_, &MainWindow::skillDatabaseChanged, &browser_, &TemplateBrowser::resumeDecoding);

    // Command-line parameters and pasted links reach openFile and openTemplate through these
    // targets. A link opens with an empty path, so it is always a new, unsaved editor.
    ParameterTargets parameterTargets;
    parameterTargets.openFile = [this](const QString& path) { openFile(path); };
    parameterTargets.openTemplate = [this](DocumentKind kind, const QString& code, const QString& title) {
        // A link without a title opens under a new template's name, not an empty tab.
        openTemplate(kind, code, title.isEmpty() ? nextName(kind, NewTemplateName) : title, QString());
    };
    parameters_.setTargets(std::move(parameterTargets));
}

// Only a positive skill id is handed to the hover. The popup is shown either way, as long as the
// form has a menu named "SkillPopup".
void DocumentCommands::showSkillMenu(int skill, const QPoint& at) {
    if (skill > 0)
        form_.skillHover().enter(skill);
    if (QMenu* menu = form_.popupMenu(QStringLiteral("SkillPopup")))
        menu->popup(at);
}

// When the browser selection gives no copy source, nothing happens. Otherwise a modal dialog
// copies into an open team using the merges built above.
void DocumentCommands::copyToTeamBuild() {
    const std::optional<CopySource> source = copySourceOf(browser_);
    if (!source)
        return;
    CopyToTeamDialog dialog(engines_, form_.documents(), *source,
                            copyToTeamMerges(engines_, messages_, &form_), &form_);
    dialog.exec();
}

// Works only when the active window is a team editor. The screenshot is rendered before the dialog
// is made. The dialog is non-modal and deletes itself on close, so nothing here holds on to it.
void DocumentCommands::showTeamScreenshot() {
    auto* team = qobject_cast<TeamEditor*>(form_.documents().active());
    if (!team)
        return;
    auto* dialog =
        new TeamScreenshotDialog(team->renderScreenshot(), team->documentName(), engines_, messages_, &form_);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

// A new context is built on each call, so every editor gets callbacks bound to this object and to
// the form's shared popup, hover and colour menu.
EditorContext DocumentCommands::editorContext() {
    EditorContext context{engines_, messages_, form_.documents()};
    context.skillPopup = &form_.skillPopup();
    context.skillHover = &form_.skillHover();
    context.colourMenu = &form_.colourMenu();
    context.skillMenu = [this](int skill, const QPoint& at) { showSkillMenu(skill, at); };
    // Templates opened from inside an editor are also activated. A null result means the code did
    // not decode.
    context.openTemplate = [this](DocumentKind kind, const QString& code, const QString& name) {
        DocumentWindow* window = openTemplate(kind, code, name, QString());
        if (window)
            form_.documents().activate(window);
        return window;
    };
    context.characterMenu = [this](TeamEditor& team, int index, const QPoint& at) {
        characterCommands_->showCharacterMenu(team, index, at);
    };
    context.professionMenu = [this](TeamEditor& team, int index, int which, const QPoint& at) {
        characterCommands_->showProfessionMenu(team, index, which, at);
    };
    // Importing into a team switches to the browser tab and opens its import bar aimed at that
    // team window.
    context.importInto = [this](DocumentWindow* team) {
        form_.documents().activate(form_.documents().browser());
        browser_.showImportBar(team);
    };
    return context;
}

// An empty caption falls back to the product's display name. The box only has an OK button.
void DocumentCommands::message(const QString& text, const QString& caption) {
    messages_.showMessageBox(text, caption.isEmpty() ? productDisplayName() : caption, MessageButtons::Ok);
}

// Fills the pattern's %1 with the form's next number for that kind, so a next number of 3 gives
// "New tessel² Template 3".
QString DocumentCommands::nextName(DocumentKind kind, const QString& pattern) {
    return pattern.arg(form_.nextNewDocumentNumber(kind));
}

// Opening -----------------------------------------------------------------------

DocumentWindow* DocumentCommands::findOpen(const QString& path) const {
    // Unsaved documents have no path and are never matched. The path is made absolute and cleaned
    // in the same way addEditor stores it, so relative and absolute spellings of one file find the
    // same window. The browser is skipped.
    if (path.isEmpty())
        return nullptr;
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    for (DocumentWindow* window : form_.documents().documents())
        if (window->kind() != DocumentKind::Browser && !window->filePath().isEmpty() &&
            QDir::cleanPath(window->filePath()) == clean)
            return window;
    return nullptr;
}

DocumentWindow* DocumentCommands::addEditor(DocumentWindow* window, const QString& name,
                                            const QString& path) {
    // An empty path is stored as empty, which marks the document as never saved. Any other path is
    // stored absolute and cleaned so findOpen can compare it.
    window->setDocumentName(name);
    window->setFilePath(path.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    // When the document needs a file name, for example on saving a new one, it goes through the
    // same Save As flow as the menu command.
    connect(window, &DocumentWindow::fileNameNeeded, this, [this, window] { saveAs(window); });
    form_.documents().add(window);
    return window;
}

void DocumentCommands::openFile(const QString& path, bool silent) {
    // A file that is already open is only brought to the front.
    if (DocumentWindow* open = findOpen(path)) {
        form_.documents().activate(open);
        return;
    }
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"tesl" || suffix == u"gtb" || suffix == u"myt") {
        openTeamFile(path);
        return;
    }
    if (suffix == u"gpb") {
        // A Team Builder player file holds one skill bar; it opens as a new
        // skill template named after the file.
        Team team;
        // Loading reports go to this separate service instead of messages_. A failure is shown
        // only once, below, and only when silent is false.
        ScriptedMessageService quiet;
        if (!loadTeamFile(path, teamEnginesOf(engines_, quiet), team) || team.count < 1) {
            if (!silent)
                message(UnsupportedFormatText.arg(QFileInfo(path).fileName()));
            return;
        }
        // Only the first character's skill bar is used, and it opens with no path, so the result
        // counts as a new, unsaved skill template.
        const QString code = skillTemplateCode(team.characters[0].skillTemplate, engines_.settings.oldFormat);
        openTemplate(DocumentKind::Skill, code, QFileInfo(path).completeBaseName(), QString());
        return;
    }
    // An unreadable file gives an empty code, which then fails both decoders and ends in the
    // unsupported-format message unless silent is set.
    const QString code = readTemplateFile(path).value_or(QString());
    SkillTemplate skill;
    // The skill decoder is tried first, so a code that both decoders accept opens as a skill
    // template. The decoded template is thrown away here because openTemplate decodes again.
    if (decodeSkillTemplate(code, engines_.skills.skills(), skill)) {
        openTemplate(DocumentKind::Skill, code, QFileInfo(path).completeBaseName(), path);
        return;
    }
    EquipmentTemplate equipment;
    if (decodeEquipTemplate(code, equipment)) {
        openTemplate(DocumentKind::Equipment, code, QFileInfo(path).completeBaseName(), path);
        return;
    }
    if (!silent)
        message(UnsupportedFormatText.arg(QFileInfo(path).fileName()));
}

DocumentWindow* DocumentCommands::openTemplate(DocumentKind kind, const QString& code, const QString& name,
                                               const QString& path) {
    // Because findOpen ignores empty paths, templates opened with no path always make a new
    // editor.
    if (DocumentWindow* open = findOpen(path)) {
        form_.documents().activate(open);
        return open;
    }
    const EditorContext context = editorContext();
    DocumentWindow* window = nullptr;
    if (kind == DocumentKind::Skill) {
        SkillTemplate skill;
        // An undecodable code makes no editor and returns null without any message. Callers that
        // need a message show it themselves.
        if (!decodeSkillTemplate(code, engines_.skills.skills(), skill))
            return nullptr;
        auto* editor = new SkillEditor(context, skill);
        // Without a path the editor starts marked unsaved, so closing it asks whether to save.
        if (path.isEmpty())
            editor->document().markUnsaved();
        window = editor;
    } else if (kind == DocumentKind::Equipment) {
        EquipmentTemplate equipment;
        if (!decodeEquipTemplate(code, equipment))
            return nullptr;
        auto* editor = new EquipmentEditor(context, equipment);
        if (path.isEmpty())
            editor->document().markUnsaved();
        window = editor;
    } else {
        // Team and browser kinds are not opened here; teams go through openTeamFile or
        // openTeamCode.
        return nullptr;
    }
    return addEditor(window, name, path);
}

DocumentWindow* DocumentCommands::openTeamFile(const QString& path) {
    if (DocumentWindow* open = findOpen(path)) {
        form_.documents().activate(open);
        return open;
    }
    Team team;
    // Load problems go to the real message service, and a failed load also shows the generic
    // "Unable to open file." box.
    if (!loadTeamFile(path, teamEnginesOf(engines_, messages_), team)) {
        message(UnableToOpenText);
        return nullptr;
    }
    auto* editor = new TeamEditor(editorContext(), team);
    const QString suffix = QFileInfo(path).suffix().toLower();
    // Editors of .gtb and .myt files hide attributes. Anything else, in practice .tesl, saves
    // assignments again only if at least one character has an assignee.
    if (suffix == u"gtb" || suffix == u"myt") {
        editor->setShowAttributes(false);
    } else {
        bool assigned = false;
        // Once assigned is true, the || stops calling characterAssignee for the remaining
        // characters.
        for (int i = 0; i < team.count; ++i)
            assigned = assigned || !characterAssignee(team.characters[static_cast<std::size_t>(i)]).isEmpty();
        editor->setSaveAssignments(assigned);
    }
    return addEditor(editor, QFileInfo(path).completeBaseName(), path);
}

DocumentWindow* DocumentCommands::openTeamCode(const QString& text, const QString& name) {
    Team team;
    // A code that fails to decode still opens an editor, starting from an empty team.
    const Result<void> decoded = decodeTeslCode(text, engines_.skills.skills(), team);
    if (!decoded)
        team = Team{};
    // A team with no characters is given eight, the same size a new team starts with.
    if (team.count == 0)
        team.count = 8;
    auto* editor = new TeamEditor(editorContext(), team);
    editor->document().markUnsaved();
    bool assigned = false;
    for (int i = 0; i < team.count; ++i)
        assigned = assigned || !characterAssignee(team.characters[static_cast<std::size_t>(i)]).isEmpty();
    editor->setSaveAssignments(assigned);
    addEditor(editor, name, QString());
    // The error is reported after the editor is added, so the empty team is already on screen
    // behind the message.
    if (!decoded)
        message(InvalidTeslText);
    return editor;
}

DocumentWindow* DocumentCommands::newDocument(DocumentKind kind) {
    const QString name = nextName(kind, NewTemplateName);
    switch (kind) {
    case DocumentKind::Equipment:
        // A new equipment template starts from this fixed code. If it ever fails to decode,
        // openTemplate returns null and no tab appears.
        return openTemplate(kind, QStringLiteral("PEBA"), name, QString());
    case DocumentKind::Skill:
        return openTemplate(kind, newSkillTemplateCode(), name, QString());
    // A new team has no code to decode; it is built directly with eight characters and marked
    // unsaved.
    case DocumentKind::Team: {
        Team team;
        team.count = 8;
        auto* editor = new TeamEditor(editorContext(), team);
        editor->document().markUnsaved();
        return addEditor(editor, name, QString());
    }
    case DocumentKind::Browser:
        break;
    }
    return nullptr;
}

// Saving ---------------------------------------------------------------------------

void DocumentCommands::save() {
    // Saving the browser does nothing. Each document window saves itself, and a new one asks for a
    // name through fileNameNeeded.
    DocumentWindow* active = form_.documents().active();
    if (!active || active->kind() == DocumentKind::Browser)
        return;
    active->save();
}

// Nothing here writes files. Each case opens a browser bar where the user picks the name, and the
// browser becomes the active tab.
void DocumentCommands::saveAs(DocumentWindow* window) {
    if (!window)
        return;
    switch (window->kind()) {
    case DocumentKind::Browser: {
        // From the browser, only a single selected template file can be saved again, and never
        // under the team root. These early returns skip the activation at the end.
        const QStringList files = browser_.selectedFiles();
        if (files.size() != 1 || browser_.root() == TemplateRoot::Team)
            return;
        browser_.showSaveBar(readTemplateFile(files.first()).value_or(QString()), files.first(), &browser_);
        break;
    }
    case DocumentKind::Skill:
    case DocumentKind::Equipment: {
        // An unsaved document offers its document name as the start of the file name.
        const QString path = window->filePath().isEmpty() ? window->documentName() : window->filePath();
        browser_.showSaveBar(templateCodeOf(window), path, window);
        break;
    }
    case DocumentKind::Team: {
        const QString path = window->filePath().isEmpty() ? window->documentName() : window->filePath();
        browser_.showFileNameBar(path, window);
        break;
    }
    }
    form_.documents().activate(&browser_);
}

// When fileDialog_ is set, it answers instead of a real dialog, and the request is handed over
// unchanged.
QStringList DocumentCommands::runFileDialog(const FileDialogRequest& request) {
    if (fileDialog_)
        return fileDialog_(request);
    QFileDialog dialog(&form_, request.caption);
    dialog.setOption(QFileDialog::DontUseNativeDialog, false);
    dialog.setNameFilters(request.filters);
    // An out-of-range filter index, such as -1, leaves the dialog's own default filter selected.
    if (request.filter >= 0 && request.filter < request.filters.size())
        dialog.selectNameFilter(request.filters[request.filter]);
    dialog.setDefaultSuffix(request.defaultSuffix);
    if (request.mode == FileDialogRequest::Mode::Save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.selectFile(request.path);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(request.mode == FileDialogRequest::Mode::OpenMany ? QFileDialog::ExistingFiles
                                                                             : QFileDialog::ExistingFile);
        if (!request.path.isEmpty())
            dialog.setDirectory(request.path);
    }
    // The lambda captures the request and the dialog by reference. Both live until exec() returns,
    // which is the only time the signal can fire.
    connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& filter) {
        // A filter with no matching entry in suffixes keeps the previous default suffix.
        const int index = int(request.filters.indexOf(filter));
        if (index >= 0 && index < request.suffixes.size())
            dialog.setDefaultSuffix(request.suffixes[index]);
        if (request.folderForFilter) {
            const QString folder = request.folderForFilter(index);
            // The dialog changes its folder in place: nothing is closed and
            // opened again behind the user's back.
            if (!folder.isEmpty() && QDir(folder) != dialog.directory() &&
                messages_.showMessageBox(TeamBuilderFolderQuestion, productDisplayName(),
                                         MessageButtons::YesNo) == MessageResult::Yes)
                dialog.setDirectory(folder);
        }
    });
    // A cancelled dialog gives an empty list, and every caller treats that as "do nothing".
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}

QString DocumentCommands::browserSelectedFile() const {
    const QStringList files = browser_.selectedFiles();
    // Gives an empty string unless exactly one file is selected, so callers treat both no
    // selection and multiple selection as nothing to act on.
    return files.size() == 1 ? files.first() : QString();
}

void DocumentCommands::exportDocument() {
    DocumentWindow* active = form_.documents().active();
    if (!active)
        return;
    FileDialogRequest request;
    request.mode = FileDialogRequest::Mode::Save;
    request.caption = QStringLiteral("Export");
    request.defaultSuffix = QStringLiteral("txt");
    // Picks the team filter and default suffix from the path's suffix. For example "/b/x.gtb"
    // selects filter 1 and suffix "gtb", while an unsaved name without a suffix falls back to
    // .tesl.
    const auto useTeamFilters = [&](const QString& path) {
        request.filters = TeamFilters;
        request.suffixes = TeamSuffixes;
        request.filter = teamFilterOf(path);
        request.defaultSuffix = TeamSuffixes[request.filter];
    };
    if (active->kind() == DocumentKind::Browser) {
        const QString file = browserSelectedFile();
        if (file.isEmpty())
            return;
        request.path = file;
        if (browser_.root() == TemplateRoot::Team)
            useTeamFilters(file);
        else
            request.filters = browser_.root() == TemplateRoot::Equipment ? EquipmentFilters : SkillFilters;
        const QStringList chosen = runFileDialog(request);
        if (!chosen.isEmpty())
            exportFromBrowser(chosen.first());
        return;
    }
    // An unsaved document offers its document name as the start of the file name.
    const QString name = active->filePath().isEmpty() ? active->documentName() : active->filePath();
    if (active->kind() == DocumentKind::Team) {
        useTeamFilters(name);
        // A team keeps its own extension. For example an unsaved "New tessel² Template 3" becomes
        // "New tessel² Template 3.tesl".
        request.path = QFileInfo(name).completeBaseName() + u'.' + request.defaultSuffix;
    } else {
        request.filters = active->kind() == DocumentKind::Equipment ? EquipmentFilters : SkillFilters;
        request.path = QFileInfo(name).completeBaseName() + QStringLiteral(".txt");
    }
    // A saved document's dialog opens in the document's own folder. An unsaved one gets only a
    // bare file name.
    if (!active->filePath().isEmpty())
        request.path = QFileInfo(active->filePath()).absolutePath() + u'/' + request.path;
    const QStringList chosen = runFileDialog(request);
    if (chosen.isEmpty())
        return;
    // Team export failures get the longer explanation under the major-problem caption. Template
    // failures show only the writer's error text.
    if (const Result<void> written = active->exportTo(chosen.first()); !written) {
        if (active->kind() == DocumentKind::Team)
            message(ExportErrorText + QStringLiteral("\r\n\r\n") + written.error(), MajorProblemCaption);
        else
            message(written.error());
    }
}

void DocumentCommands::exportFromBrowser(const QString& target) {
    const QString source = browserSelectedFile();
    if (source.isEmpty())
        return;
    // Under a template root, the file's stored code is written as it is. A read failure turns into
    // an "Unable to read file!" error without any write being tried.
    if (browser_.root() != TemplateRoot::Team) {
        // The selected file itself, whatever the preview shows.
        const std::optional<QString> code = readTemplateFile(source);
        const Result<void> written =
            code ? writeTemplateFile(target, *code) : Result<void>(Failure(UnableToReadText));
        if (!written)
            message(written.error());
        return;
    }
    Team team;
    const TeamEngines teamEngines = teamEnginesOf(engines_, messages_);
    // A team file is loaded and then saved to the target, so the saver, given the target path,
    // decides the written format. The save is only tried after a successful load, and one message
    // covers a failure in either step.
    Result<void> done = loadTeamFile(source, teamEngines, team);
    if (done)
        done = saveTeamFile(target, team, true, teamEngines);
    if (!done)
        message(ExportErrorText + QStringLiteral("\r\n\r\n") + done.error(), MajorProblemCaption);
}

void DocumentCommands::importFiles() {
    // While the browser's import bar is showing, a single file is loaded into the bar. Otherwise
    // several files may be picked and each one opened.
    const bool intoBar = !browser_.importBar().isHidden();
    FileDialogRequest request;
    request.mode = intoBar ? FileDialogRequest::Mode::Open : FileDialogRequest::Mode::OpenMany;
    request.caption = QStringLiteral("Import");
    request.path = QDir::homePath();
    request.filters = ImportFilters;
    request.filter = 0;
    // Choosing filter 3, the .gtb and .gpb entry, offers to switch to the default build folder
    // when one is found.
    request.folderForFilter = [this](int filter) {
        return filter == 3 ? teamBuilderFolder(engines_) : QString();
    };
    const QStringList chosen = runFileDialog(request);
    if (chosen.isEmpty())
        return;
    if (intoBar) {
        if (!browser_.loadImportFile(chosen.first()))
            message(UnableToReadText, MajorProblemCaption);
        return;
    }
    for (const QString& file : chosen)
        openFile(file, false);
}

void DocumentCommands::copyIntoTemplateFolder() {
    // This only runs while the browser's file list is visible.
    if (!browser_.isListVisible())
        return;
    FileDialogRequest request;
    request.mode = FileDialogRequest::Mode::OpenMany;
    request.caption = QStringLiteral("Copy into the template folder");
    request.path = QDir::homePath();
    const TemplateRoot root = browser_.root();
    request.filters = root == TemplateRoot::Team        ? TeamFilters
                      : root == TemplateRoot::Equipment ? EquipmentFilters
                                                        : SkillFilters;
    if (root == TemplateRoot::Team) {
        // Prepending the combined filter moves every team filter up by one, so index 2 is now the
        // .gtb filter that folderForFilter watches.
        request.filters.prepend(QStringLiteral("Team builds (*.tesl *.gtb *.myt)"));
        request.folderForFilter = [this](int filter) {
            return filter == 2 ? teamBuilderFolder(engines_) : QString();
        };
    }
    const QStringList chosen = runFileDialog(request);
    if (chosen.isEmpty())
        return;
    TransferOptions options;
    options.mode = TransferMode::Copy;
    options.showSourceSize = true;
    options.failureText = CopyFileFailedText;
    // The picked files are copied into the browser's current folder, and the list is refreshed
    // afterwards to show them.
    transferFiles(chosen, browser_.currentFolder(), options, messages_);
    browser_.refresh();
}

// Clipboard --------------------------------------------------------------------

void DocumentCommands::copyCode() {
    DocumentWindow* active = form_.documents().active();
    if (!active)
        return;
    QString text;
    if (active->kind() == DocumentKind::Browser) {
        const QString file = browserSelectedFile();
        if (file.isEmpty())
            return;
        // Under a template root the file's stored code is copied. Under the team root only .tesl
        // files of at most 1 MiB (1048576 bytes) are read as UTF-8; other team files leave the
        // text empty.
        if (browser_.root() != TemplateRoot::Team) {
            text = readTemplateFile(file).value_or(QString());
        } else if (file.endsWith(QStringLiteral(".tesl"), Qt::CaseInsensitive)) {
            QFile tesl(file);
            if (tesl.size() <= 1024 * 1024 && tesl.open(QIODevice::ReadOnly))
                text = QString::fromUtf8(tesl.readAll());
        }
    } else if (auto* team = qobject_cast<TeamEditor*>(active)) {
        // A code that cannot be made has been reported by the encoder.
        const Result<QString> code = team->teslCodeText();
        if (!code)
            return;
        text = *code;
    } else {
        text = templateCodeOf(active);
    }
    // An empty text never replaces the clipboard, so a failed read leaves what was there before.
    if (!text.isEmpty())
        QGuiApplication::clipboard()->setText(text);
}

void DocumentCommands::copyChatCode() {
    DocumentWindow* active = form_.documents().active();
    if (!active)
        return;
    QString text;
    if (active->kind() == DocumentKind::Browser) {
        const QString file = browserSelectedFile();
        // Team files and team editors have no chat code, and nothing is copied for them.
        if (file.isEmpty() || browser_.root() == TemplateRoot::Team)
            return;
        text = chatCode(QFileInfo(file).completeBaseName(), readTemplateFile(file).value_or(QString()));
    } else if (active->kind() == DocumentKind::Skill || active->kind() == DocumentKind::Equipment) {
        // The tab caption gives the name shown in the chat code.
        text = chatCode(active->tabCaption(), templateCodeOf(active));
    }
    if (!text.isEmpty())
        QGuiApplication::clipboard()->setText(text);
}

void DocumentCommands::pasteAsNew() {
    // The clipboard text is sorted into a kind using the skill list, and each kind goes to its own
    // opener below.
    const PastedText pasted =
        classifyPastedText(QGuiApplication::clipboard()->text(), engines_.skills.skills());
    switch (pasted.kind) {
    case PastedTextKind::Ignore:
        return;
    case PastedTextKind::Link:
        // Links are handled the same way as command-line parameters and end up in the targets set
        // in wire().
        parameters_.handle(pasted.code);
        return;
    case PastedTextKind::TeslCode:
        // Decoded in memory: no file in a shared temporary folder.
        openTeamCode(pasted.code, nextName(DocumentKind::Team, QStringLiteral("Clipboard Content %1")));
        return;
    case PastedTextKind::SkillCode:
    case PastedTextKind::EquipmentCode: {
        const DocumentKind kind =
            pasted.kind == PastedTextKind::SkillCode ? DocumentKind::Skill : DocumentKind::Equipment;
        // A name carried by the pasted text is kept. Otherwise the editor is numbered like
        // "Clipboard Content 2".
        const QString name =
            pasted.name.isEmpty() ? nextName(kind, QStringLiteral("Clipboard Content %1")) : pasted.name;
        openTemplate(kind, pasted.code, name, QString());
        return;
    }
    case PastedTextKind::Unsupported:
        message(UnsupportedClipboardText);
        return;
    }
}

// Renaming -------------------------------------------------------------------------

void DocumentCommands::rename() {
    DocumentWindow* active = form_.documents().active();
    if (!active)
        return;
    if (active->kind() == DocumentKind::Browser) {
        // Inside the browser, renaming acts on the selected file.
        browser_.renameSelection();
        return;
    }
    QTabBar* tabs = form_.documents().tabBar();
    const int index = tabs->currentIndex();
    if (index < 0)
        return;
    // The line edit is made once, as a child of the tab bar, and then reused for every rename. Its
    // "accepted" property holds the last text that passed the character check.
    if (!renameField_) {
        renameField_ = new QLineEdit(tabs);
        renameField_->setObjectName(QStringLiteral("TabRename"));
        renameField_->setAccessibleName(QStringLiteral("New name of the document"));
        renameField_->installEventFilter(this);
        connect(renameField_, &QLineEdit::textEdited, this, [this](const QString& text) {
            // A character no file name may hold is refused as it is typed.
            if (text != safeFileName(text) && !text.isEmpty()) {
                const QString before = renameField_->property("accepted").toString();
                renameField_->setText(before);
                message(ForbiddenNameCharactersText);
                return;
            }
            renameField_->setProperty("accepted", text);
        });
    }
    // The window is remembered so that finishTabRename acts on it even if another tab becomes
    // current.
    renamed_ = active;
    const QRect tab = tabs->tabRect(index);
    // The field sits over the current tab, inset from its left and top edges and never narrower
    // than 60 pixels. For example a tab 70 wide gives max(60, 42) = 60.
    renameField_->setGeometry(tab.left() + 28, tab.top() + 2, std::max(60, tab.width() - 28),
                              tab.height() - 4);
    renameField_->setText(active->tabCaption());
    renameField_->setProperty("accepted", active->tabCaption());
    renameField_->show();
    renameField_->setFocus();
    renameField_->selectAll();
}

void DocumentCommands::finishTabRename() {
    DocumentWindow* window = renamed_;
    // An invalid name shows a message and keeps the field open so the user can correct it.
    const QString name = renameField_->text().trimmed();
    if (const Result<void> valid = checkTemplateName(name); !valid) {
        message(valid.error());
        return;
    }
    // The window must still be listed under its id. Otherwise it was closed during the edit, and
    // the field simply closes.
    if (!window || form_.documents().find(window->id()) != window) {
        renameField_->hide();
        return;
    }
    // Only a document saved to a file that still exists can be renamed. An unsaved one gets the
    // same "does not exist" message.
    if (window->filePath().isEmpty() || !QFileInfo(window->filePath()).isFile()) {
        message(RenameGoneText);
        renameField_->hide();
        return;
    }
    const QString from = window->filePath();
    const Result<QString> renamed = renameTemplateFile(from, name);
    // When the rename fails, the field stays open with the typed name so the user can try again.
    if (!renamed) {
        message(TabRenameFailedText + QStringLiteral("\r\n\r\n") + renamed.error());
        return;
    }
    renameField_->hide();
    // Every open editor of the old path is moved to the new one. The browser refreshes only when
    // the file sits in the folder it shows.
    fileMoved(from, *renamed);
    if (QDir::cleanPath(QFileInfo(*renamed).absolutePath()) == browser_.currentFolder())
        browser_.refresh();
}

// Compares cleaned paths, so every non-browser window showing the old file gets the new path, and
// its name becomes the new base name.
void DocumentCommands::fileMoved(const QString& from, const QString& to) {
    for (DocumentWindow* window : form_.documents().documents()) {
        if (window->kind() == DocumentKind::Browser || window->filePath().isEmpty() ||
            QDir::cleanPath(window->filePath()) != QDir::cleanPath(from))
            continue;
        window->setFilePath(QDir::cleanPath(to));
        window->setDocumentName(QFileInfo(to).completeBaseName());
    }
}

// Drops on the tool bar ------------------------------------------------------------

void DocumentCommands::acceptToolBarDrops() {
    // The tool bar is found by its object name. If none exists, drops stay off and nothing is
    // watched.
    if (QToolBar* bar = form_.findChild<QToolBar*>(QStringLiteral("ToolBar"))) {
        bar->setAcceptDrops(true);
        bar->installEventFilter(this);
    }
}

bool DocumentCommands::eventFilter(QObject* watched, QEvent* event) {
    // Escape closes the field without renaming, and Return or Enter tries the rename. Both keys
    // are consumed so the line edit never sees them.
    if (watched == renameField_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape) {
            renameField_->hide();
            return true;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            finishTabRename();
            return true;
        }
    }
    // The check waits one turn of the event loop. If focus has come back by then, for example
    // after a message box closes, the field stays open.
    if (watched == renameField_ && event->type() == QEvent::FocusOut)
        QTimer::singleShot(0, renameField_, [this] {
            if (!renameField_->hasFocus())
                renameField_->hide();
        });
    if (qobject_cast<QToolBar*>(watched)) {
        if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
            auto* drag = static_cast<QDropEvent*>(event);
            // Drags that carry URLs are accepted on the tool bar. Anything else goes on to the
            // default handling.
            if (drag->mimeData()->hasUrls()) {
                drag->acceptProposedAction();
                return true;
            }
        }
        if (event->type() == QEvent::Drop) {
            auto* drop = static_cast<QDropEvent*>(event);
            // The file list is taken while the drop event is still valid. Opening waits one turn
            // of the event loop so message boxes do not appear in the middle of the drop.
            const QStringList files = droppedFiles(drop->mimeData());
            drop->acceptProposedAction();
            QTimer::singleShot(0, this, [this, files] {
                for (const QString& file : files)
                    openFile(file, false);
            });
            return true;
        }
    }
    // Events that were not consumed above, including the rename field's focus-out, go on to normal
    // handling.
    return QObject::eventFilter(watched, event);
}

} // namespace tessel
