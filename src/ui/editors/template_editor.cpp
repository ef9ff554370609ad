/*
 * Saves a skill or equipment template either to a template file or, when linked, into a team
 * character through the team editor's undoable change. Linking connects to the team document's
 * insert, remove and move signals and to the host's close signal. Each change rewrites the link
 * with followTeamChange. All these connections are kept in following_ and dropped together when
 * the link breaks or is made again, so an editor follows at most one team.
 */
#include "ui/editors/template_editor.h"

#include "documents/team_document.h"
#include "engine/base/template_file.h"
#include "ui/editors/document_save.h"
#include "ui/editors/team/team_editor.h"
#include "ui/shell/document_host.h"

namespace tessel {

TemplateEditor::TemplateEditor(DocumentKind kind, const EditorContext& context, Document* document,
                               QWidget* parent)
    : DocumentWindow(kind, parent), context_(context), document_(document) {
    // As a Qt child, the document is deleted with the editor.
    document_->setParent(this);
    // The tab starts with the document's current modified state, and the connection below keeps it
    // in step.
    setModified(document_->isModified());
    connect(document_, &Document::modifiedChanged, this, &DocumentWindow::setModified);
}

TemplateEditor::~TemplateEditor() = default;

SaveOutcome TemplateEditor::save() {
    // A broken link still counts as linked, so it goes to saveIntoTeam and fails there instead of
    // writing a file.
    if (teamLink().linked())
        return saveIntoTeam();
    return saveDocumentFile(*this, *document_, context_.messages,
                            [this](const QString& path) { return writeTemplateFile(path, code()); });
}

Result<void> TemplateEditor::exportTo(const QString& path) const {
    return writeTemplateFile(path, code());
}

void TemplateEditor::markSaved() {
    document_->markSaved();
}

QUndoStack* TemplateEditor::undoStack() {
    return document_->undoStack();
}

void TemplateEditor::linkToTeam(TeamEditor& team, int slot, int set) {
    // The old connections go first, so that linking again does not leave the editor following two
    // teams.
    stopFollowing();
    setTeamLink(TeamSlotLink{team.id(), slot, set});
    const TeamDocument* document = &team.document();
    following_ << connect(document, &TeamDocument::characterInserted, this, [this](int index) {
        followTeam({TeamOrderChange::Kind::Inserted, index});
    });
    following_ << connect(document, &TeamDocument::characterRemoved, this, [this](int index) {
        followTeam({TeamOrderChange::Kind::Removed, index});
    });
    following_ << connect(document, &TeamDocument::characterMoved, this, [this](int from, int to) {
        followTeam({TeamOrderChange::Kind::Moved, from, to});
    });
    // Only the closing of the linked team breaks the link; other documents closing are ignored.
    following_ << connect(&context_.host, &DocumentHost::documentClosed, this, [this](DocumentId id) {
        if (id == teamLink().team) {
            setTeamLink(brokenLink(teamLink()));
            stopFollowing();
        }
    });
}

SaveOutcome TemplateEditor::saveIntoTeam() {
    const TeamSlotLink link = teamLink();
    auto* team = dynamic_cast<TeamEditor*>(context_.host.find(link.team));
    // Besides a broken link, this refuses when the host no longer has the team as a TeamEditor, or
    // when the slot lies past the team's count (slot 4 of a three-character team).
    if (team == nullptr || isBrokenLink(link) || link.slot > team->document().count()) {
        showSaveMessage(context_.messages, LinkBrokenText);
        return SaveOutcome::Failed;
    }
    const int index = link.slot - 1;
    TeamCharacter character = team->document().character(index);
    // putIntoCharacter changes only this copy; the team sees nothing until applyCharacterChange
    // accepts it.
    if (!putIntoCharacter(character, link.set))
        return SaveOutcome::Failed; // the user stopped it; the document stays modified
    const QString text = kind() == DocumentKind::Skill ? QStringLiteral("Change Skill Template")
                                                       : QStringLiteral("Change Equipment");
    if (!team->applyCharacterChange(index, character, text)) {
        showSaveMessage(context_.messages,
                        SaveFileErrorText + QStringLiteral("\r\nThe team build cannot hold this template."));
        return SaveOutcome::Failed;
    }
    // The template is marked saved only after the team has taken the change.
    document_->markSaved();
    return SaveOutcome::Saved;
}

void TemplateEditor::followTeam(const TeamOrderChange& change) {
    setTeamLink(followTeamChange(teamLink(), change));
    // Once the link is broken, no later team change can mend it, so the connections are dropped.
    if (isBrokenLink(teamLink()))
        stopFollowing();
}

void TemplateEditor::stopFollowing() {
    for (const QMetaObject::Connection& connection : std::as_const(following_))
        disconnect(connection);
    following_.clear();
}

} // namespace tessel
