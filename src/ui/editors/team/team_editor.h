#pragma once

#include "engine/teams/team_edit_rules.h"
#include "platform/result.h"
#include "ui/editors/editor_context.h"
#include "ui/editors/team/character_properties_dialog.h"
#include "ui/shell/document_window.h"

#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <array>
#include <memory>
#include <optional>

class QAbstractButton;
class QLabel;
class QPushButton;
class QScrollArea;
class QTimer;

namespace tessel {

using CharacterPage = CharacterPropertiesDialog::Page;

class TeamChannelLink;
class TeamDocument;
class TeamRowWidget;
class TeamSkillBrowser;
class TeamSkillCell;
struct SkillDescriptionLists;
struct TeamEngines;

// The team build editor: one row per character (professions, name, assignee,
// description and equipment, the eight skills and the attribute ribbon) beside
// a skill browser. Skills are dragged from the browser onto the rows, between
// cells (a swap; with Ctrl a copy across rows) and off the bar (removed); the
// mouse wheel over a skill changes its attribute. Every change of a character
// goes through applyCharacterChange, and from there through the TeamDocument
// (undo and redo) or, in a channel, through the channel. The game's rules are
// engine functions (team_edit_rules.h).
class TeamEditor : public DocumentWindow {
    Q_OBJECT

public:
    static constexpr int MaxRows = 12;

    TeamEditor(const EditorContext& context, const Team& team, QWidget* parent = nullptr);
    ~TeamEditor() override;

    TeamDocument& document() { return *document_; }
    const TeamDocument& document() const { return *document_; }

    // Whether saves and exports keep the characters' assignees (on at first).
    bool saveAssignments() const;
    void setSaveAssignments(bool save);
    // Whether the rows show their attribute ribbons; the wheel edits
    // attributes only while they show (on at first).
    bool showAttributes() const;
    void setShowAttributes(bool show);

    // The team as a picture to post, as the window shows it now: the rows
    // carry their attribute ribbons while "Show attributes" is down. The
    // design and text size follow the settings.
    QImage renderScreenshot() const;

    // The team's TESL code, its lines joined by CR LF. When a field is too long
    // for the code, the encoder has already said which ("TESL error") and the
    // failure only tells the caller that there is nothing to copy: showing its
    // message as well would repeat the box.
    Result<QString> teslCodeText() const;

    // Writes the team in the format its file's extension names.
    SaveOutcome save() override;
    // Writes the team in the format the path's extension names; the document
    // keeps its file and its modified state.
    Result<void> exportTo(const QString& path) const override;
    void markSaved() override;
    TeamDocument* teamDocument() override { return document_; }
    QUndoStack* undoStack() override;
    void refresh() override;
    ChannelState channelState() const override;

    // The one way a character changes. Offline the character goes into the
    // document (one undo step; a step with a mergeKey joins the step before it
    // on the same character with the same key). In a channel it goes to the
    // channel. False when refused.
    bool applyCharacterChange(int index, const TeamCharacter& character, const QString& text) override;
    bool applyCharacterChange(int index, const TeamCharacter& character, const QString& text, int mergeKey);
    // Several characters as one undo step.
    bool applyCharacterChanges(const std::vector<CharacterChange>& changes, const QString& text);
    // What the team holds from now on for this character (offline: the same
    // as applying it; in a channel: the channel's answer).
    bool storeReceivedCharacter(int index, const TeamCharacter& character, const QString& text,
                                int mergeKey = 0);
    bool setCharacterCount(int count) override;
    // Shares the team in a channel (null: offline). The link must outlive the
    // editor or be unset first.
    void setChannel(TeamChannelLink* channel);

    // "Add character slot": nothing at 12 characters.
    void addSlot();
    // Removes a character; below 4 it says "Team builds cannot have less than
    // 4 characters." and keeps it.
    void removeSlot(int index);
    // "Copy build from other tab": the source's characters and count.
    void copyBuildFrom(const Team& source, bool keepAssignments);
    // Asks for the other team tab and whether to keep the assignments.
    void copyBuildFromOtherTab();
    // "Open build file": the browser's bar that loads a team file into this team.
    void openBuildFile();
    // Opens a character's skill template (set 0) or equipment set (1 to 4) in
    // a linked editor that saves back into the character.
    DocumentWindow* openCharacterTemplate(int index, int set);
    // The character's properties on a page.
    void openCharacterProperties(int index, CharacterPage page);
    // Whole characters (0-based): two change places; one moves and the others
    // close up behind it; one is copied over others.
    void swapCharacters(int first, int second);
    void moveCharacter(int from, int to);
    void copyCharacter(int from, const std::vector<int>& targets);
    // The skill code of a character for copying, saving or opening elsewhere.
    // Skills of a third profession: the user chooses to leave them out (Yes),
    // keep them (No) or stop (Cancel: none).
    std::optional<QString> skillCodeForExport(int index);

    // What the mouse and the keyboard do to a skill cell (also for tests).
    void dropOnCell(SkillCell target, DragSource source, bool ctrl);
    void dropOffBar(DragSource source, bool ctrl);
    // Wheel notches (up positive) over a skill cell with these modifier keys.
    void stepAttribute(SkillCell cell, Qt::KeyboardModifiers modifiers, int steps);
    // Puts the skill browser's selected skill into the cell.
    void fillCell(SkillCell cell);

    TeamRowWidget* row(int index) const { return rows_[static_cast<std::size_t>(index)]; }
    TeamSkillCell* cell(SkillCell cell) const;
    TeamSkillBrowser& skillBrowser() const { return *browser_; }
    QPushButton* addSlotButton() const { return addSlot_; }
    QLabel* hintLabel() const { return hint_; }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    class UndoStep {
    public:
        UndoStep(TeamEditor& editor, const QString& text);
        ~UndoStep();
        UndoStep(const UndoStep&) = delete;
        UndoStep& operator=(const UndoStep&) = delete;

    private:
        QUndoStack* stack_;
    };

    TeamEngines teamEngines() const;
    QWidget* makeButtons();
    void connectRow(TeamRowWidget* row);

    // Draws the rows from first on (all of them: 0); forced sets no change marks.
    void refreshCharacters(int first, bool forced);
    void refreshRow(int index, bool forced);
    void showCount();
    void showHint();
    const QPixmap& skillPicture(int skillId);
    const QPixmap& professionPicture(int profession);

    // The cell's source when it belongs to this editor.
    std::optional<DragSource> sourceOf(const TeamSkillCell* cell) const;
    void showCellPopup(SkillCell cell, const QPoint& globalPos);
    void hidePopup();
    void showSkillMenu(SkillCell cell, const QPoint& globalPos);

    EditorContext context_;
    TeamDocument* document_;
    TeamChannelLink* channel_ = nullptr;
    std::array<TeamRowWidget*, MaxRows> rows_{};
    QScrollArea* rowsArea_ = nullptr;
    TeamSkillBrowser* browser_ = nullptr;
    QPushButton* addSlot_ = nullptr;
    QAbstractButton* saveAssignments_ = nullptr;
    QAbstractButton* showAttributes_ = nullptr;
    QPushButton* openBuildFile_ = nullptr;
    QPushButton* copyBuild_ = nullptr;
    QLabel* hint_ = nullptr;
    QTimer* changeMarks_ = nullptr; // clears the change marks a moment after a change
    QHash<int, QPixmap> skillPictures_;
    QHash<int, QPixmap> professionPictures_;
    std::optional<SkillCell> hovered_;
    SkillCell currentCell_{0, 0}; // the cell that had the keyboard focus last
    int shownCount_ = -1;
    bool dragged_ = false; // a skill was dragged since the editor opened
    std::unique_ptr<SkillDescriptionLists>
        descriptionLists_; // the wheel's breakpoints, read when first needed
};

} // namespace tessel
