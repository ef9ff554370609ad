/*
 * A team window: the character rows in a scroll area, a hint line and buttons on the left, and a
 * skill browser on the right, all over one TeamDocument it owns. Edits go through
 * applyCharacterChange(s), setCharacterCount, addSlot, removeSlot and moveCharacter; with a
 * channel set they are sent to it, and unless the channel shows its own changes the document only
 * changes when the answer comes back through storeReceivedCharacter. The document's signals drive
 * refreshRow, refreshCharacters and showCount, which rebuild each row's view from the team using
 * cached skill and profession pixmaps. connectRow turns each row's drags, wheel steps, menus and
 * clicks into these edits, into the hover popup or into the properties dialog.
 */
#include "ui/editors/team/team_editor.h"

#include "documents/team_document.h"
#include "engine/base/game_ids.h"
#include "engine/base/picture_helpers.h"
#include "engine/engines.h"
#include "engine/skills/skill_description.h"
#include "engine/skills/skill_pictures.h"
#include "engine/skills/skill_template.h"
#include "engine/teams/character_commands.h"
#include "engine/teams/team_character.h"
#include "engine/teams/team_file_format.h"
#include "engine/teams/team_screenshot.h"
#include "engine/teams/tesl_code.h"
#include "platform/message_service.h"
#include "ui/dialogs/tab_select_dialog.h"
#include "ui/editors/document_save.h"
#include "ui/editors/editor_texts.h"
#include "ui/editors/equipment/paste_equipment_dialog.h"
#include "ui/editors/skill/skill_editor.h"
#include "ui/editors/skill/skill_list_view.h"
#include "ui/editors/team/team_channel_link.h"
#include "ui/editors/team/team_row_widget.h"
#include "ui/editors/team/team_skill_browser.h"
#include "ui/editors/team/team_skill_cell.h"
#include "ui/editors/template_editor.h"
#include "ui/widgets/skill_drag.h"
#include "ui/widgets/skill_hover.h"
#include "ui/widgets/skill_info_popup.h"

#include <QCursor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QUndoStack>
#include <QVBoxLayout>

namespace tessel {

namespace {

// How long the change marks on freshly changed cells stay; each non-forced refresh that marks a
// cell restarts the single-shot timer, and its timeout clears the marks of every row.
constexpr int ChangeMarkMs = 1000;
constexpr int RowSpacing = 4;

const QString TooFewCharactersText = QStringLiteral("Team builds cannot have less than 4 characters.");
const QString KeepAssignmentsText = QStringLiteral("Do you want to keep the current assignments?");
const QString ForeignSkillsText =
    QStringLiteral("The build has skills that don't fit its professions.\r\n\r\n"
                   "Do you want to remove all incompatible skills in the export?\r\n"
                   "(If you select \u201CNo\u201D, you won't be able to load this file in Guild Wars.)");
const QString WheelHintText =
    QStringLiteral("Use your mouse wheel to change attributes \u2013 Ctrl: Primary "
                   "attribute \u2013 Shift: Attribute bonuses \u2013 Alt: Breakpoints");
const QString ShowAttributesHintText =
    QStringLiteral("To work with attributes, click the \u201CShow Attributes\u201D button");
const QString DragHintText = QStringLiteral("Hold Ctrl to copy this skill instead of moving it");

// Each window button gets its text as accessible name as well as the given object name.
QPushButton* button(const QString& text, const QString& objectName, QWidget* parent, bool checkable = false) {
    auto* made = new QPushButton(text, parent);
    made->setObjectName(objectName);
    made->setAccessibleName(text);
    made->setCheckable(checkable);
    return made;
}

// Shift takes precedence over Alt: Shift with Ctrl gives ShiftCtrl, Shift with Alt gives Shift,
// Alt with or without Ctrl gives Alt, Ctrl alone gives Ctrl.
WheelModifier wheelModifier(Qt::KeyboardModifiers modifiers) {
    const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
    const bool shift = modifiers.testFlag(Qt::ShiftModifier);
    if (shift)
        return ctrl ? WheelModifier::ShiftCtrl : WheelModifier::Shift;
    if (modifiers.testFlag(Qt::AltModifier))
        return WheelModifier::Alt;
    return ctrl ? WheelModifier::Ctrl : WheelModifier::None;
}

// The wheel steps of one attribute of one character join into one undo step.
int wheelMergeKey(WheelModifier modifier, int skillId) {
    // Each modifier gets its own block of 8192 ids and the 1 keeps every key above 0, the key the
    // three-argument applyCharacterChange passes; for a modifier of value 1 and skill 300 the key
    // is 1 + 8192 + 300 = 8493, distinct from other modifiers while skill ids stay below 8192.
    return 1 + static_cast<int>(modifier) * 8192 + skillId;
}

} // namespace

TeamEditor::TeamEditor(const EditorContext& context, const Team& team, QWidget* parent)
    : DocumentWindow(DocumentKind::Team, parent), context_(context), document_(new TeamDocument(team, this)) {
    setAcceptDrops(true);
    // Single-shot, so restarting it from refreshRow postpones the clearing until a full second
    // after the latest change.
    changeMarks_ = new QTimer(this);
    changeMarks_->setSingleShot(true);
    changeMarks_->setInterval(ChangeMarkMs);
    connect(changeMarks_, &QTimer::timeout, this, [this] {
        for (TeamRowWidget* row : rows_)
            row->clearChangeMarks();
    });

    auto* rows = new QWidget;
    rows->setObjectName(QStringLiteral("Characters"));
    rows->setAccessibleName(QStringLiteral("Characters"));
    auto* rowsLayout = new QVBoxLayout(rows);
    rowsLayout->setContentsMargins(4, 4, 4, 4);
    rowsLayout->setSpacing(RowSpacing);
    // All MaxRows rows are created once here; showCount only hides those past the count, so the
    // rows and the index each connection captures never change.
    for (int index = 0; index < MaxRows; ++index) {
        auto* row = new TeamRowWidget(index, rows);
        rows_[static_cast<std::size_t>(index)] = row;
        rowsLayout->addWidget(row);
        connectRow(row);
    }
    rowsLayout->addStretch();
    rowsArea_ = new QScrollArea(this);
    rowsArea_->setObjectName(QStringLiteral("CharacterRows"));
    rowsArea_->setWidget(rows);
    rowsArea_->setWidgetResizable(true);
    rowsArea_->setFrameShape(QFrame::NoFrame);
    rowsArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    hint_ = new QLabel(this);
    hint_->setObjectName(QStringLiteral("SkillBarHint"));
    hint_->setWordWrap(true);

    auto* left = new QVBoxLayout;
    left->addWidget(rowsArea_, 1);
    left->addWidget(hint_);
    left->addWidget(makeButtons());

    browser_ = new TeamSkillBrowser(context_, this);
    // Enter or a double click in the list fills the cell that had the focus last.
    connect(&browser_->skillList(), &SkillListView::skillActivated, this, [this](int skillId) {
        dropOnCell(currentCell_, DragSource{-1, -1, skillId}, false);
    });
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addWidget(browser_);

    // The document's modified state is passed straight on to the window.
    connect(document_, &Document::modifiedChanged, this, &DocumentWindow::setModified);
    // Every change of a character or of the order comes through these.
    connect(document_, &TeamDocument::characterChanged, this,
            [this](int index) { refreshRow(index, false); });
    connect(document_, &TeamDocument::countChanged, this, [this] { showCount(); });
    // An insert, removal or move shifts every later character, so all rows from the first affected
    // one are redrawn; forced, which skips the change-mark timer in refreshRow.
    connect(document_, &TeamDocument::characterInserted, this,
            [this](int index) { refreshCharacters(index, true); });
    connect(document_, &TeamDocument::characterRemoved, this,
            [this](int index) { refreshCharacters(index, true); });
    connect(document_, &TeamDocument::characterMoved, this,
            [this](int from, int to) { refreshCharacters(std::min(from, to), true); });
    // The first drawing is forced as well, so opening a team marks no cells as changed.
    refreshCharacters(0, true);
    showCount();
    showHint();
    // The browser opens on the first character's profession with its skills
    // listed, so the list is not empty before the first choice.
    if (document_->count() > 0) {
        const int primary = document_->character(0).skillTemplate.primary;
        browser_->selectProfession(primary);
        browser_->showProfessionSkills(primary);
    }
}

// Clears the hover state and hides the shared popup so it does not stay on screen for a window
// that is gone.
TeamEditor::~TeamEditor() {
    hidePopup();
}

QWidget* TeamEditor::makeButtons() {
    auto* box = new QWidget(this);
    auto* buttons = new QHBoxLayout(box);
    buttons->setContentsMargins(0, 0, 0, 0);
    addSlot_ = button(QStringLiteral("Add character slot"), QStringLiteral("SlotAdd"), box);
    auto* saveAssignments =
        button(QStringLiteral("Save assignments"), QStringLiteral("SaveAssignments"), box, true);
    auto* showAttributes =
        button(QStringLiteral("Show attributes"), QStringLiteral("ShowAttribs"), box, true);
    openBuildFile_ = button(QStringLiteral("Open build file"), QStringLiteral("CopyFromFile"), box);
    copyBuild_ = button(QStringLiteral("Copy build from other tab"), QStringLiteral("CopyFromOther"), box);
    // Both toggles start on: assignments are saved and attribute ribbons are shown.
    saveAssignments->setChecked(true);
    showAttributes->setChecked(true);
    saveAssignments_ = saveAssignments;
    showAttributes_ = showAttributes;
    for (QPushButton* each : {addSlot_, saveAssignments, showAttributes, openBuildFile_, copyBuild_})
        buttons->addWidget(each);
    buttons->addStretch();
    connect(addSlot_, &QPushButton::clicked, this, &TeamEditor::addSlot);
    connect(openBuildFile_, &QPushButton::clicked, this, &TeamEditor::openBuildFile);
    connect(copyBuild_, &QPushButton::clicked, this, &TeamEditor::copyBuildFromOtherTab);
    // The ribbons and wheel editing depend on showAttributes, so toggling redraws every row forced
    // and switches the hint text.
    connect(showAttributes, &QPushButton::toggled, this, [this] {
        refreshCharacters(0, true);
        showHint();
    });
    return box;
}

// Every lambda captures the row's fixed index, which is also the character's team index because
// rows are never reordered, only hidden.
void TeamEditor::connectRow(TeamRowWidget* row) {
    const int index = row->index();
    connect(row, &TeamRowWidget::cellHovered, this, [this, index](int position, const QPoint& at) {
        showCellPopup({index, position}, at);
    });
    connect(row, &TeamRowWidget::cellLeft, this, [this](int) { hidePopup(); });
    connect(row, &TeamRowWidget::cellDragStarted, this, [this](int) {
        hidePopup();
        hint_->setText(DragHintText);
    });
    connect(row, &TeamRowWidget::cellDropped, this,
            [this, index](int position, int skillId, const TeamSkillCell* sourceCell, bool ctrl) {
                // A drag from a cell of this window keeps its row and position and so moves the
                // skill; a drag from the list or another window gets row −1 and places a copy of
                // the skill id.
                const DragSource source = sourceOf(sourceCell).value_or(DragSource{-1, -1, skillId});
                dropOnCell({index, position}, source, ctrl);
            });
    connect(row, &TeamRowWidget::cellStepped, this,
            [this, index](int position, Qt::KeyboardModifiers modifiers, int steps) {
                stepAttribute({index, position}, modifiers, steps);
            });
    connect(row, &TeamRowWidget::cellMenuRequested, this, [this, index](int position, const QPoint& at) {
        showSkillMenu({index, position}, at);
    });
    // Clearing an occupied cell is a drop off the bar without Ctrl; an empty cell does nothing.
    connect(row, &TeamRowWidget::cellClearRequested, this, [this, index](int position) {
        const TeamSkillCell* source = cell({index, position});
        if (source && source->skill() > 0)
            dropOffBar({index, position, source->skill()}, false);
    });
    connect(row, &TeamRowWidget::cellFillRequested, this, [this, index](int position) {
        fillCell({index, position});
    });
    connect(row, &TeamRowWidget::cellFocused, this, [this, index](int position) {
        currentCell_ = {index, position};
    });
    // rows is the number of rows to move up or down; when the target falls outside the shown
    // characters the focus stays where it is.
    connect(row, &TeamRowWidget::cellFocusMoved, this, [this, index](int position, int rows) {
        const int target = index + rows;
        if (target >= 0 && target < document_->count())
            cell({target, position})->setFocus(Qt::TabFocusReason);
    });
    connect(row, &TeamRowWidget::professionClicked, this, [this, index](int which, const QPoint& at) {
        hidePopup();
        // index < count skips clicks on rows past the team's count, and nothing happens when the
        // host gave no menu.
        if (context_.professionMenu && index < document_->count())
            context_.professionMenu(*this, index, which, at);
    });
    // Clicking the name or the description opens the same page of the properties dialog.
    for (auto signal : {&TeamRowWidget::nameClicked, &TeamRowWidget::descriptionClicked})
        connect(row, signal, this,
                [this, index] { openCharacterProperties(index, CharacterPage::NameComment); });
    connect(row, &TeamRowWidget::assigneeClicked, this,
            [this, index] { openCharacterProperties(index, CharacterPage::Assignment); });
    connect(row, &TeamRowWidget::equipmentClicked, this,
            [this, index] { openCharacterProperties(index, CharacterPage::Equipment); });
    connect(row, &TeamRowWidget::menuRequested, this, [this, index](const QPoint& at) {
        hidePopup();
        if (context_.characterMenu && index < document_->count())
            context_.characterMenu(*this, index, at);
    });
}

// Settings of the window ---------------------------------------------------------------

bool TeamEditor::saveAssignments() const {
    return saveAssignments_->isChecked();
}

void TeamEditor::setSaveAssignments(bool save) {
    saveAssignments_->setChecked(save);
}

QImage TeamEditor::renderScreenshot() const {
    const Engines& engines = context_.engines;
    TeamScreenshotOptions options;
    options.dark = engines.settings.darkScreenshotDesign;
    options.largerText = engines.settings.fixFontSize;
    options.showAttributes = showAttributes();
    return renderTeamScreenshot({engines.skills, engines.libraries, engines.items, engines.base.attributes},
                                document_->team(), options);
}

bool TeamEditor::showAttributes() const {
    return showAttributes_->isChecked();
}

void TeamEditor::setShowAttributes(bool show) {
    showAttributes_->setChecked(show);
}

ChannelState TeamEditor::channelState() const {
    // Without a channel the window counts as offline.
    return channel_ ? channel_->state() : ChannelState::Offline;
}

void TeamEditor::setChannel(TeamChannelLink* channel) {
    // Adding slots is off in the TeamBuilder state and while connecting to it; showCount
    // recomputes the button on every count change from canInsertCharacter and the TeamBuilder
    // state only.
    channel_ = channel;
    addSlot_->setEnabled(channelState() != ChannelState::TeamBuilder &&
                         channelState() != ChannelState::ConnectingTeamBuilder);
}

// Saving ---------------------------------------------------------------------------

Result<QString> TeamEditor::teslCodeText() const {
    // encodeTeslCode gives no lines when some field cannot be carried; otherwise the lines are
    // joined with CR LF.
    const std::optional<QStringList> lines =
        encodeTeslCode(document_->team(), context_.messages, context_.engines.settings.oldFormat);
    if (!lines)
        return Failure(QStringLiteral("The team holds a field that a TESL code cannot carry."));
    return lines->join(QStringLiteral("\r\n"));
}

SaveOutcome TeamEditor::save() {
    // saveDocumentFile does the path handling and messages, and writes the file through exportTo.
    return saveDocumentFile(*this, *document_, context_.messages,
                            [this](const QString& path) { return exportTo(path); });
}

Result<void> TeamEditor::exportTo(const QString& path) const {
    // The state of the Save assignments toggle decides whether assignees go into the file.
    return saveTeamFile(path, document_->team(), saveAssignments(), teamEngines());
}

void TeamEditor::markSaved() {
    document_->markSaved();
}

QUndoStack* TeamEditor::undoStack() {
    return document_->undoStack();
}

void TeamEditor::refresh() {
    // Both picture caches are emptied so every picture loads again, then the browser reloads and
    // every row is redrawn forced.
    skillPictures_.clear();
    professionPictures_.clear();
    browser_->reload();
    refreshCharacters(0, true);
}

TeamEngines TeamEditor::teamEngines() const {
    Engines& engines = context_.engines;
    return TeamEngines{engines.skills, engines.items, engines.base.attributes, context_.messages,
                       engines.settings.oldFormat};
}

// Changing characters -----------------------------------------------------------------

bool TeamEditor::applyCharacterChange(int index, const TeamCharacter& character, const QString& text) {
    // Merge key 0 is passed, the key wheelMergeKey never produces.
    return applyCharacterChange(index, character, text, 0);
}

bool TeamEditor::applyCharacterChange(int index, const TeamCharacter& character, const QString& text,
                                      int mergeKey) {
    // An index outside the team is refused with false, and nothing is sent.
    if (index < 0 || index >= document_->count())
        return false;
    // With a channel, the change is sent with the character as the document holds it now as the
    // state before; only when the channel shows own changes is the document changed at once as
    // well.
    if (channel_) {
        channel_->sendCharacter(index, document_->character(index), character);
        if (!channel_->showsOwnChanges())
            return true; // the channel's answer changes the team
    }
    // Offline, the change goes straight into the document as one undo command.
    return storeReceivedCharacter(index, character, text, mergeKey);
}

// Several changes as one undo step; none when only the channel's answers
// change the team, so that no empty step is left behind.
TeamEditor::UndoStep::UndoStep(TeamEditor& editor, const QString& text)
    : stack_(editor.channel_ && !editor.channel_->showsOwnChanges() ? nullptr
                                                                    : editor.document_->undoStack()) {
    // The constructor opens a macro and the destructor closes it, so every command pushed while
    // the UndoStep lives joins one undo step; with a null stack both do nothing.
    if (stack_)
        stack_->beginMacro(text);
}

TeamEditor::UndoStep::~UndoStep() {
    if (stack_)
        stack_->endMacro();
}

bool TeamEditor::applyCharacterChanges(const std::vector<CharacterChange>& changes, const QString& text) {
    // An empty list counts as success and leaves no undo step.
    if (changes.empty())
        return true;
    // A single change skips the macro and stays one plain command, so its merge behaviour is not
    // wrapped.
    if (changes.size() == 1)
        return applyCharacterChange(changes.front().row, changes.front().character, text);
    const UndoStep step(*this, text);
    bool applied = true;
    // The call comes before && applied, so every change is tried even after one fails; the result
    // is false when any failed.
    for (const CharacterChange& change : changes)
        applied = applyCharacterChange(change.row, change.character, text) && applied;
    return applied;
}

bool TeamEditor::storeReceivedCharacter(int index, const TeamCharacter& character, const QString& text,
                                        int mergeKey) {
    // Bypasses the channel: the channel's answers come in here, and applyCharacterChange uses it
    // for changes applied locally.
    return document_->replaceCharacter(index, character, text, mergeKey);
}

bool TeamEditor::setCharacterCount(int count) {
    // Counts below TeamDocument::MinEditedCount or above Team::MaxCharacters are refused.
    if (count < TeamDocument::MinEditedCount || count > Team::MaxCharacters)
        return false;
    if (count == document_->count())
        return true;
    // With a channel only the request goes out and true is returned; the document keeps its count
    // until the channel answers.
    if (channel_) {
        channel_->sendCharacterCount(count);
        return true;
    }
    // One undo step named by direction; characters are appended or removed at the end one at a
    // time, so going from 6 to 8 appends two.
    const UndoStep step(*this, count > document_->count() ? QStringLiteral("Add Character")
                                                          : QStringLiteral("Remove Character"));
    while (document_->count() < count)
        document_->appendCharacter();
    while (document_->count() > count)
        document_->removeCharacter(document_->count() - 1);
    return true;
}

void TeamEditor::addSlot() {
    // At the maximum nothing happens, with a channel or without.
    if (!document_->canInsertCharacter())
        return;
    if (channel_) {
        // The channel is asked for one more character than the document holds now.
        channel_->sendCharacterCount(document_->count() + 1);
        return;
    }
    document_->appendCharacter();
}

void TeamEditor::removeSlot(int index) {
    if (index < 0 || index >= document_->count())
        return;
    // Below the minimum the user is told and nothing is removed or sent.
    if (!document_->canRemoveCharacter()) {
        context_.messages.showMessageBox(TooFewCharactersText, productDisplayName(), MessageButtons::Ok);
        return;
    }
    if (channel_) {
        channel_->sendRemoveCharacter(index);
        return;
    }
    document_->removeCharacter(index);
}

void TeamEditor::copyBuildFrom(const Team& source, bool keepAssignments) {
    // copyBuild works out the whole resulting team first; keepAssignments decides whether this
    // team's assignees stay.
    const Team copy = copyBuild(document_->team(), source, keepAssignments);
    // One step covers the count change and every replacement; setCharacterCount opens its own
    // macro, which QUndoStack nests inside this one.
    const UndoStep step(*this, QStringLiteral("Copy Build"));
    setCharacterCount(copy.count);
    // With a channel the count request is only sent, so the document may hold fewer characters
    // than copy.count; only those present now are replaced.
    for (int index = 0; index < copy.count && index < document_->count(); ++index)
        applyCharacterChange(index, copy.characters[static_cast<std::size_t>(index)],
                             QStringLiteral("Copy Build"));
}

void TeamEditor::copyBuildFromOtherTab() {
    DocumentWindow* other = selectTab(context_.host, DocumentKind::Team, this, this);
    TeamDocument* source = other ? other->teamDocument() : nullptr;
    if (!source)
        return;
    bool keep = false;
    // In the TeamBuilder state the question is not asked and assignments are not kept.
    if (channelState() != ChannelState::TeamBuilder) {
        const MessageResult answer = context_.messages.showMessageBox(
            KeepAssignmentsText, productDisplayName(), MessageButtons::YesNo);
        keep = answer == MessageResult::Yes;
    }
    copyBuildFrom(source->team(), keep);
}

void TeamEditor::openBuildFile() {
    if (context_.importInto)
        context_.importInto(this);
}

std::optional<QString> TeamEditor::skillCodeForExport(int index) {
    if (index < 0 || index >= document_->count())
        return std::nullopt;
    const SkillTable& skills = context_.engines.skills.skills();
    SkillTemplate bar = document_->character(index).skillTemplate;
    // Yes strips the skills that don't fit the professions, No exports them as they are, Cancel
    // gives no code.
    if (hasForeignSkills(skills, bar)) {
        const MessageResult answer = context_.messages.showMessageBox(ForeignSkillsText, productDisplayName(),
                                                                      MessageButtons::YesNoCancel);
        if (answer == MessageResult::Cancel)
            return std::nullopt;
        if (answer == MessageResult::Yes)
            bar = withoutForeignSkills(skills, bar);
    }
    return skillTemplateCode(bar, context_.engines.settings.oldFormat);
}

DocumentWindow* TeamEditor::openCharacterTemplate(int index, int set) {
    // set 0 is the skill bar, 1 the main equipment and 2 to 4 the weapon sets; anything else, or
    // no host callback, gives nullptr.
    if (index < 0 || index >= document_->count() || set < 0 || set > 4 || !context_.openTemplate)
        return nullptr;
    const TeamCharacter& character = document_->character(index);
    const Team& team = document_->team();
    const QString title = characterTitle(context_.engines.items, team, index + 1, true);
    DocumentWindow* window = nullptr;
    // The skill bar opens as a skill template, and when it opens in a SkillEditor that editor gets
    // the character's attribute bonuses from its items.
    if (set == 0) {
        const std::optional<QString> code = skillCodeForExport(index);
        if (!code)
            return nullptr;
        window = context_.openTemplate(DocumentKind::Skill, *code, title);
        if (auto* skills = qobject_cast<SkillEditor*>(window)) {
            std::map<int, int> bonuses;
            // Every attribute id from 0 to Attribute::MaxId inclusive is checked, and only bonuses
            // above 0 are put into the map.
            for (int attribute = 0; attribute <= Attribute::MaxId; ++attribute)
                if (const int bonus = characterBonus(context_.engines.items, team, index + 1, attribute);
                    bonus > 0)
                    bonuses[attribute] = bonus;
            skills->setBonuses(bonuses);
        }
    } else {
        // A set not present opens empty, to be filled and saved into the character.
        const std::optional<QString> code =
            characterEquipmentCode(context_.engines.items, character, set, set == 1, context_.messages,
                                   context_.engines.settings.oldFormat);
        window = context_.openTemplate(DocumentKind::Equipment, code.value_or(QStringLiteral("PEBA")),
                                       set == 1 ? title
                                                : QStringLiteral("%1 (weapon set %2)").arg(title).arg(set));
    }
    // The template editor is linked with the character's 1-based number and the set, so it can
    // write its template back into this character.
    if (auto* editor = qobject_cast<TemplateEditor*>(window))
        editor->linkToTeam(*this, index + 1, set);
    return window;
}

// Skill cells ----------------------------------------------------------------------

TeamSkillCell* TeamEditor::cell(SkillCell at) const {
    // Checked against MaxRows, not the team's count, so a cell of a hidden row can be returned.
    if (at.row < 0 || at.row >= MaxRows || at.position < 0 || at.position >= SkillTemplate::SlotCount)
        return nullptr;
    return row(at.row)->cell(at.position);
}

std::optional<DragSource> TeamEditor::sourceOf(const TeamSkillCell* sourceCell) const {
    if (!sourceCell)
        return std::nullopt;
    const int index = sourceCell->row().index();
    // index >= count also rejects cells of hidden rows.
    if (index >= document_->count() || rows_[static_cast<std::size_t>(index)] != &sourceCell->row())
        return std::nullopt; // a cell of another team window: a copy, as from the list
    return DragSource{index, sourceCell->position(), sourceCell->skill()};
}

void TeamEditor::dropOnCell(SkillCell target, DragSource source, bool ctrl) {
    dragged_ = true;
    // From the list (row −1) or with Ctrl the step is named Place Skill, otherwise Move Skill;
    // dropSkill works out which characters change.
    applyCharacterChanges(dropSkill(document_->team(), source, target, ctrl),
                          source.row < 0 || ctrl ? QStringLiteral("Place Skill")
                                                 : QStringLiteral("Move Skill"));
    // Puts back the hint that a started drag replaced with DragHintText.
    showHint();
}

void TeamEditor::dropOffBar(DragSource source, bool ctrl) {
    dragged_ = true;
    applyCharacterChanges(dropSkillOffBar(document_->team(), source, ctrl), QStringLiteral("Remove Skill"));
    showHint();
}

void TeamEditor::fillCell(SkillCell target) {
    // Uses the skill selected in the browser; with none selected (0 or below) nothing happens.
    const int skill = browser_->skillList().currentSkill();
    if (skill > 0)
        dropOnCell(target, DragSource{-1, -1, skill}, false);
}

void TeamEditor::stepAttribute(SkillCell at, Qt::KeyboardModifiers modifiers, int steps) {
    // Ignored when attributes are hidden, the row is past the team or no notch was reported.
    if (!showAttributes() || at.row < 0 || at.row >= document_->count() || steps == 0)
        return;
    const int skill =
        document_->character(at.row).skillTemplate.skills[static_cast<std::size_t>(at.position)];
    if (skill <= 0)
        return;
    Engines& engines = context_.engines;
    // The description lists are read once, on the first wheel step, and kept for later steps.
    if (!descriptionLists_)
        descriptionLists_ =
            std::make_unique<SkillDescriptionLists>(SkillDescriptionLists::read(engines.libraries));
    const WheelEngines wheel{engines.skills, *descriptionLists_, engines.base.attributes, engines.items};
    const WheelModifier modifier = wheelModifier(modifiers);
    TeamCharacter character = document_->character(at.row);
    bool changed = false;
    // A fast wheel reports several notches at once: they make one change.
    for (int step = 0; step < std::abs(steps); ++step) {
        // Each notch is one step in the direction of steps; the loop stops at the first step
        // wheelAttribute refuses, so 3 notches against a limit reached after one give a single
        // change.
        const std::optional<TeamCharacter> next = wheelAttribute(
            wheel, character, skill, modifier, steps > 0 ? 1 : -1, engines.settings.overscroll);
        if (!next)
            break;
        character = *next;
        changed = true;
    }
    if (!changed)
        return;
    // The merge key lets further wheel steps on the same attribute and modifier join the undo step
    // already made.
    applyCharacterChange(at.row, character, QStringLiteral("Change Attribute"),
                         wheelMergeKey(modifier, skill));
    // When the pointer is over this cell, the popup is shown again so it shows the new attribute
    // values.
    if (hovered_ && *hovered_ == at)
        showCellPopup(at, QCursor::pos());
}

void TeamEditor::showCellPopup(SkillCell at, const QPoint& globalPos) {
    if (at.row < 0 || at.row >= document_->count())
        return;
    const Team& team = document_->team();
    const TeamCharacter& character = team.characters[static_cast<std::size_t>(at.row)];
    const int skill = character.skillTemplate.skills[static_cast<std::size_t>(at.position)];
    if (context_.skillHover) {
        // The hover service is told to leave the previous skill only when it differs from the new
        // one, and to enter the new skill whenever the cell holds one.
        const int before = hovered_ ? cell(*hovered_)->skill() : 0;
        if (before > 0 && before != skill)
            context_.skillHover->leave(before);
        if (skill > 0)
            context_.skillHover->enter(skill);
    }
    // Set even when there is no popup, so hidePopup and stepAttribute know which cell is under the
    // pointer.
    hovered_ = at;
    if (!context_.skillPopup)
        return;
    // An empty cell hides the popup instead of showing one.
    if (skill <= 0) {
        context_.skillPopup->hidePopup();
        return;
    }
    const ItemDatabase& items = context_.engines.items;
    // Bonuses are asked for with the character's 1-based number.
    const SkillPopupRequest request =
        skillPopupRequest(context_.engines, character.skillTemplate, skill,
                          [&](int attribute) { return characterBonus(items, team, at.row + 1, attribute); });
    context_.skillPopup->showSkill(request, globalPos);
}

void TeamEditor::hidePopup() {
    if (context_.skillHover && hovered_) {
        // The leave goes out only when the cell still holds a skill, since an empty cell never had
        // an enter.
        if (TeamSkillCell* shown = cell(*hovered_); shown && shown->skill() > 0)
            context_.skillHover->leave(shown->skill());
    }
    hovered_.reset();
    if (context_.skillPopup)
        context_.skillPopup->hidePopup();
}

void TeamEditor::showSkillMenu(SkillCell at, const QPoint& globalPos) {
    hidePopup();
    const TeamSkillCell* shown = cell(at);
    if (shown && shown->skill() > 0 && context_.skillMenu)
        context_.skillMenu(shown->skill(), globalPos);
}

// Drops off the bar ---------------------------------------------------------------------

void TeamEditor::dragEnterEvent(QDragEnterEvent* event) {
    // Entering is judged by the same rule as moving.
    dragMoveEvent(event);
}

void TeamEditor::dragMoveEvent(QDragMoveEvent* event) {
    // A skill dragged from a row may be dropped anywhere else: it leaves the bar.
    if (droppedSkill(event->mimeData()) > 0 && sourceOf(qobject_cast<const TeamSkillCell*>(event->source())))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TeamEditor::dropEvent(QDropEvent* event) {
    // The drop leaves the bar; Ctrl at the moment of the drop is passed on to dropSkillOffBar.
    const std::optional<DragSource> source = sourceOf(qobject_cast<const TeamSkillCell*>(event->source()));
    if (!source) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    dropOffBar(*source, event->modifiers().testFlag(Qt::ControlModifier));
}

// Drawing ---------------------------------------------------------------------------

const QPixmap& TeamEditor::skillPicture(int skillId) {
    // Each picture is made once per skill id and kept until refresh clears the cache.
    auto found = skillPictures_.find(skillId);
    if (found == skillPictures_.end()) {
        const Engines& engines = context_.engines;
        found = skillPictures_.insert(
            skillId, QPixmap::fromImage(tessel::skillPicture(engines.skills, engines.libraries, skillId)));
    }
    return *found;
}

const QPixmap& TeamEditor::professionPicture(int profession) {
    auto found = professionPictures_.find(profession);
    if (found == professionPictures_.end()) {
        const QImage picture =
            loadPictureResource(context_.engines.libraries, QStringLiteral("design.dll"), 300 + profession)
                .value_or(QImage());
        found = professionPictures_.insert(profession, QPixmap::fromImage(picture));
    }
    return *found;
}

void TeamEditor::refreshCharacters(int first, bool forced) {
    // Negative starts are raised to 0, and rows past the team's count are not touched.
    for (int index = std::max(0, first); index < document_->count(); ++index)
        refreshRow(index, forced);
}

void TeamEditor::refreshRow(int index, bool forced) {
    if (index < 0 || index >= document_->count())
        return;
    const Engines& engines = context_.engines;
    const Team& team = document_->team();
    const TeamCharacter& character = team.characters[static_cast<std::size_t>(index)];
    const SkillTemplate& bar = character.skillTemplate;
    TeamRowView view;
    view.name = characterName(character);
    view.assignee = characterAssignee(character);
    view.professions = {bar.primary, bar.secondary};
    for (std::size_t which = 0; which < 2; ++which) {
        view.professionNames[which] = professionName(engines.items.professions, view.professions[which]);
        view.professionPictures[which] = professionPicture(view.professions[which]);
    }
    view.description = characterDescription(character);
    // The number of sets present, 0 to 4, counting the main equipment.
    view.equipmentSets = int(character.hasEquipment) + int(character.hasWeaponSet2) +
                         int(character.hasWeaponSet3) + int(character.hasWeaponSet4);
    const SkillTable& skills = engines.skills.skills();
    for (std::size_t position = 0; position < view.cells.size(); ++position) {
        TeamRowView::Cell& shown = view.cells[position];
        shown.skill = bar.skills[position];
        if (shown.skill > 0) {
            shown.name = skillName(skills, shown.skill);
            shown.picture = skillPicture(shown.skill);
            shown.foreign = isForeignSkill(skills, bar, shown.skill);
        }
    }
    // With attributes hidden the ribbon fields keep their TeamRowView defaults.
    if (showAttributes()) {
        const AttributeRibbon ribbon = attributeRibbon(engines.items, engines.base.attributes, team, index);
        view.showRibbon = !ribbon.entries.isEmpty();
        view.ribbonEntries = ribbon.entries;
        // A ribbon with 150 points spent shows as "[150/200]".
        view.ribbonPoints = QStringLiteral("[%1/200]").arg(ribbon.points);
        view.overBudget = ribbon.overBudget;
    }
    TeamRowWidget* shownRow = row(index);
    shownRow->showCharacter(view, forced);
    // Only a non-forced refresh looks for marked cells; the first one found restarts the timer
    // that clears all marks.
    for (int position = 0; position < SkillTemplate::SlotCount && !forced; ++position)
        if (shownRow->cell(position)->changeMarked()) {
            changeMarks_->start();
            break;
        }
}

void TeamEditor::showCount() {
    const int count = document_->count();
    // Showing and hiding rows happens only when the count really changed.
    if (count == shownCount_)
        return;
    shownCount_ = count;
    for (int index = 0; index < MaxRows; ++index)
        row(index)->setVisible(index < count);
    addSlot_->setEnabled(document_->canInsertCharacter() && channelState() != ChannelState::TeamBuilder);
}

void TeamEditor::showHint() {
    // The accessible name follows the text so screen readers read the current hint.
    hint_->setText(showAttributes() ? WheelHintText : ShowAttributesHintText);
    hint_->setAccessibleName(hint_->text());
}

// Characters as a whole --------------------------------------------------------------

void TeamEditor::openCharacterProperties(int index, CharacterPage page) {
    if (index < 0 || index >= document_->count())
        return;
    hidePopup();
    const ItemDatabase& items = context_.engines.items;
    QWidget* parent = this;
    // The paste callback asks the Paste Equipment question parented to this window and reports
    // only whether the character changed.
    const auto paste = [&items, parent](TeamCharacter& character, int set, const EquipmentTemplate& pasted) {
        return pasteEquipmentIntoCharacter(
                   items, character, set, pasted, QString(),
                   [parent](const PasteEquipmentOffer& offer) { return askPasteEquipment(offer, parent); })
            .changed;
    };
    // Modal: exec returns once the dialog closes, and the dialog itself follows changes of the
    // document and applies its own edits.
    CharacterPropertiesDialog dialog(context_.engines, context_.messages, *this, index, page, paste, this);
    dialog.exec();
}

void TeamEditor::swapCharacters(int first, int second) {
    if (first == second || first < 0 || second < 0 || first >= document_->count() ||
        second >= document_->count())
        return;
    const TeamCharacter a = document_->character(first);
    const TeamCharacter b = document_->character(second);
    // Both replacements form one undo step, or two sends to a channel.
    applyCharacterChanges({{first, b}, {second, a}}, QStringLiteral("Swap Characters"));
}

void TeamEditor::moveCharacter(int from, int to) {
    if (from == to || from < 0 || to < 0 || from >= document_->count() || to >= document_->count())
        return;
    // Moving from 1 to 4 sends 1←2, 2←3, 3←4 and 4←the old 1, all read from the document before
    // any change.
    if (channel_) {
        // A channel knows characters, not moves: the characters in between
        // take one step each.
        std::vector<CharacterChange> changes;
        const int step = from < to ? 1 : -1;
        for (int index = from; index != to; index += step)
            changes.push_back({index, document_->character(index + step)});
        changes.push_back({to, document_->character(from)});
        applyCharacterChanges(changes, QStringLiteral("Move Character"));
        return;
    }
    // Offline the document moves it, and linked editors follow.
    document_->moveCharacter(from, to);
}

void TeamEditor::copyCharacter(int from, const std::vector<int>& targets) {
    if (from < 0 || from >= document_->count())
        return;
    std::vector<CharacterChange> changes;
    // The source and indexes outside the team are skipped; with no target left
    // applyCharacterChanges returns without an undo step.
    for (const int target : targets)
        if (target != from && target >= 0 && target < document_->count())
            changes.push_back({target, document_->character(from)});
    applyCharacterChanges(changes, QStringLiteral("Copy Character"));
}

} // namespace tessel
