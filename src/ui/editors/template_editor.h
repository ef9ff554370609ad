#pragma once

#include "platform/result.h"
#include "ui/editors/editor_context.h"
#include "ui/editors/team_slot_link.h"
#include "ui/shell/document_window.h"

#include <QList>
#include <QMetaObject>

namespace tessel {

class Document;
class TeamDocument;
class TeamEditor;
struct TeamCharacter;

// What the skill and equipment editors share: a document whose modified state
// the tab shows, a template code saved to a template file, and a link to the
// team character the template was opened from.
//
// A linked editor saves into its character, never into a file. The link
// follows its character while the team inserts, removes and moves characters;
// when the character is removed or the team window closes the link is broken,
// and save() refuses with a message and leaves the document modified (Save As
// keeps the template in a file). Undoing the removal in the team does not
// mend it.
class TemplateEditor : public DocumentWindow {
    Q_OBJECT

public:
    ~TemplateEditor() override;

    // The template's code as it is saved.
    virtual QString code() const = 0;

    SaveOutcome save() override;
    // The code as the file's one line followed by CR LF, written atomically;
    // the document keeps its file and its modified state.
    Result<void> exportTo(const QString& path) const override;
    void markSaved() override;
    QUndoStack* undoStack() override;

    // Links the editor to character slot (1-based) of the team window, for set
    // (equipment: 1 the equipment, 2 to 4 the weapon sets; skills: 0), and
    // follows that character from now on. The team window must be one of the
    // host's documents.
    void linkToTeam(TeamEditor& team, int slot, int set = 0);

protected:
    // Takes the document as its child.
    TemplateEditor(DocumentKind kind, const EditorContext& context, Document* document, QWidget* parent);

    const EditorContext& context() const { return context_; }

    // Puts the template into the character: the skill template, or equipment
    // set 1 to 4 (merged, which may ask the user). False when the user
    // stopped it.
    virtual bool putIntoCharacter(TeamCharacter& character, int set) = 0;

private:
    SaveOutcome saveIntoTeam();
    void followTeam(const TeamOrderChange& change);
    void stopFollowing();

    EditorContext context_;
    Document* document_;
    QList<QMetaObject::Connection> following_;
};

} // namespace tessel
