#pragma once

#include <QObject>

class QUndoStack;

namespace tessel {

// An open template or team with its undo history. Every edit is a method of a
// document that pushes a command onto the undo stack; undoing and redoing run
// the commands, and the document announces what changed through its signals,
// so an editor repaints only that. The document is modified exactly when the
// stack is away from the state last saved.
class Document : public QObject {
    Q_OBJECT

public:
    explicit Document(QObject* parent = nullptr);
    ~Document() override;

    QUndoStack* undoStack() const { return undoStack_; }

    bool isModified() const;
    // What the document holds now is what its file holds: not modified, and
    // undoing or redoing back to this state later makes it unmodified again.
    void markSaved();
    // Modified until the next markSaved, whatever is undone or redone: for a
    // document that no file holds yet (new, pasted, opened from a link).
    void markUnsaved();

Q_SIGNALS:
    void modifiedChanged(bool modified);

private:
    QUndoStack* undoStack_;
};

} // namespace tessel
