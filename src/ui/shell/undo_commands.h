#pragma once

#include <QObject>

class QAction;
class QUndoGroup;
class QUndoStack;
class QWidget;

namespace tessel {

class DocumentWindow;

// Undo and Redo of the Edit menu. They act on the text field that has the
// focus when it has something to undo (redo), otherwise on the active
// document's undo stack; their enabled state follows the same rule. The
// documents' stacks join one QUndoGroup whose active stack is the active tab's.
class UndoCommands : public QObject {
    Q_OBJECT

public:
    UndoCommands(QAction* undo, QAction* redo, QObject* parent);
    ~UndoCommands() override;

    QUndoGroup* group() const { return group_; }

    // A document came or goes: its stack (if it has one) joins or leaves the group.
    void addDocument(DocumentWindow* window);
    void removeDocument(DocumentWindow* window);
    // The active tab changed.
    void setActiveDocument(DocumentWindow* window);

    void undo();
    void redo();
    // Enables the two actions for the focus and the active stack.
    void updateStates();

protected:
    // The text fields take Ctrl+Z for themselves even with nothing to undo;
    // then the key goes to the document instead.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void followFocus(QWidget* focus);

    QAction* undo_;
    QAction* redo_;
    QUndoGroup* group_;
    // The focused field's changes, followed for the enabled states.
    QMetaObject::Connection fieldChanges_[2];
};

} // namespace tessel
