#pragma once

#include "platform/result.h"
#include "ui/shell/action_states.h"
#include "ui/shell/document_kind.h"

#include <QString>
#include <QWidget>
#include <cstdint>

class QUndoStack;

namespace tessel {

class TeamDocument;
struct TeamCharacter;

// Identity of an open document for the run. Stays the same while the tab moves
// or is renamed, and is never reused, so a link held by an editor can tell that
// its team window has gone.
using DocumentId = std::uint64_t;
constexpr DocumentId NoDocument = 0;

// A skill or equipment editor opened from a team character saves back into that
// character instead of into a file.
struct TeamSlotLink {
    DocumentId team = NoDocument;
    int slot = 0; // 1-based character slot
    int set = 0;  // equipment: 1 the equipment code, 2 to 4 the weapon sets

    bool linked() const { return team != NoDocument; }
    bool operator==(const TeamSlotLink&) const = default;
};

// What a save of a document came to.
enum class SaveOutcome : std::uint8_t {
    Saved,
    NeedsFileName, // the browser's save bar has been asked for a name
    Failed,        // reported to the user; the document stays modified
};

// One tab of the main window: the browser or an editor. The window owns its
// document model; the shell reads and writes only what is declared here.
class DocumentWindow : public QWidget {
    Q_OBJECT

public:
    explicit DocumentWindow(DocumentKind kind, QWidget* parent = nullptr);

    DocumentKind kind() const { return kind_; }
    DocumentId id() const { return id_; }

    // The document's name as tabs and captions show it: the file name without
    // folder and extension, or the title a new document was opened with. Kept
    // apart from the path, so a title never becomes a path by accident.
    const QString& documentName() const { return name_; }
    void setDocumentName(const QString& name);
    // The file the document saves to; empty while it has none.
    const QString& filePath() const { return filePath_; }
    void setFilePath(const QString& path);

    bool isModified() const { return modified_; }
    void setModified(bool modified);

    // Marked by the "Close All Files" dialog; the save pass saves marked ones.
    bool saveRequested() const { return saveRequested_; }
    void setSaveRequested(bool requested) { saveRequested_ = requested; }

    const TeamSlotLink& teamLink() const { return teamLink_; }
    void setTeamLink(const TeamSlotLink& link) { teamLink_ = link; }

    // "Skill Template: %s" and so on; the browser gives its own.
    virtual QString windowCaption() const;
    // The name on the tab; the browser shows its folder.
    virtual QString tabCaption() const { return name_; }

    // Inputs of the main window's action states.
    virtual DocumentActionInput actionInput() const;
    virtual BrowserActionInput browserActionInput() const { return {}; }
    // Whether this document belongs to a channel (joined or Team Builder).
    virtual ChannelState channelState() const { return ChannelState::Offline; }

    // Writes the document to its file (or into its team slot).
    virtual SaveOutcome save() { return SaveOutcome::Failed; }
    // Writes the document into another file (Export, Save As), in the format
    // the file's extension names; the document's own file stays.
    virtual Result<void> exportTo(const QString& path) const;
    // What the document holds has been written to its file (by the browser's
    // bars): it is no longer modified.
    virtual void markSaved() { setModified(false); }
    // The team a team window shows; none for other documents. Read it there;
    // change it through the two calls below.
    virtual TeamDocument* teamDocument() { return nullptr; }
    // A team window: puts the character in place of character index (0-based).
    // Every change of a character takes this way, so that in a channel it goes
    // through the channel. False when refused, and for other documents.
    virtual bool applyCharacterChange(int /*index*/, const TeamCharacter& /*character*/,
                                      const QString& /*text*/) {
        return false;
    }
    // A team window: adds fresh characters at the end or removes the last ones
    // until the team has count characters (4 to 12). False when refused.
    virtual bool setCharacterCount(int /*count*/) { return false; }
    // The editor's own question before its tab closes; false keeps it open.
    virtual bool queryClose() { return true; }
    // Redraws after a change of the skill database or the display settings.
    virtual void refresh() {}
    // The document's undo history, which the main window's Undo and Redo act
    // on while the tab is active; none for the browser.
    virtual QUndoStack* undoStack() { return nullptr; }

Q_SIGNALS:
    // Name, path or modified flag changed: the tab caption and the action
    // states follow.
    void documentChanged();
    // Anything else the action states read changed (selection, preview).
    void actionInputChanged();
    // The document has no file to save to: the browser's save bar (or, for a
    // team, its file-name bar) is to ask for folder and name. save() returns
    // NeedsFileName after emitting it.
    void fileNameNeeded();

private:
    friend class DocumentHost;
    DocumentKind kind_;
    DocumentId id_ = NoDocument;
    QString name_;
    QString filePath_;
    bool modified_ = false;
    bool saveRequested_ = false;
    TeamSlotLink teamLink_;
};

} // namespace tessel
