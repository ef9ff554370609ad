#pragma once

#include "platform/result.h"
#include "ui/editors/editor_context.h"
#include "ui/shell/document_window.h"

#include <QString>

class QAbstractButton;
class QTableWidget;

namespace tessel {

class TeamDocument;
struct Team;
struct TeamEngines;

// A team build shown read-only: a table of its characters (name, professions,
// skills, assignee; attributes when asked) over a TeamDocument. It saves in
// the format of its file's extension, exports to any team format and gives the
// team's TESL code. Skill and equipment editors opened from a character save
// back into it (TemplateEditor).
class TeamEditor : public DocumentWindow {
    Q_OBJECT

public:
    TeamEditor(const EditorContext& context, const Team& team, QWidget* parent = nullptr);
    ~TeamEditor() override;

    TeamDocument& document() { return *document_; }
    const TeamDocument& document() const { return *document_; }

    // Whether saves and exports keep the characters' assignees (on at first).
    bool saveAssignments() const;
    void setSaveAssignments(bool save);
    // Whether the table shows the characters' attributes.
    bool showAttributes() const;
    void setShowAttributes(bool show);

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

private:
    TeamEngines teamEngines() const;
    void fillTable();

    EditorContext context_;
    TeamDocument* document_;
    QTableWidget* table_;
    QAbstractButton* saveAssignments_;
    QAbstractButton* showAttributes_;
};

} // namespace tessel
