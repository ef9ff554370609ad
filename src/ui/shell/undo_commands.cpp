/*
 * Routes Undo and Redo between the focused text field and a group of document undo stacks, and
 * keeps both actions' enabled states current. The constructor follows the application's focus
 * changes and installs an application-wide event filter. followFocus connects the newly focused
 * field's signals, and every change ends in updateStates. The filter lets the actions' shortcuts
 * run when the focused field has nothing to undo or redo.
 */
#include "ui/shell/undo_commands.h"

#include "ui/shell/document_window.h"
#include "ui/shell/focused_text.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QUndoGroup>
#include <QUndoStack>

namespace tessel {

namespace {

bool matches(const QAction* action, const QKeyEvent* key) {
    // The whole key combination is compared with each shortcut, so only a shortcut of exactly that
    // one key combination matches.
    const QKeySequence pressed(key->keyCombination());
    for (const QKeySequence& shortcut : action->shortcuts())
        if (shortcut == pressed)
            return true;
    return false;
}

} // namespace

UndoCommands::UndoCommands(QAction* undo, QAction* redo, QObject* parent)
    : QObject(parent), undo_(undo), redo_(redo), group_(new QUndoGroup(this)) {
    connect(group_, &QUndoGroup::canUndoChanged, this, &UndoCommands::updateStates);
    connect(group_, &QUndoGroup::canRedoChanged, this, &UndoCommands::updateStates);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { followFocus(now); });
    qApp->installEventFilter(this);
    // Sets up the states for whatever widget already has the focus.
    followFocus(QApplication::focusWidget());
}

UndoCommands::~UndoCommands() {
    // The filter sits on the application, which outlives this object, so it must be removed here.
    qApp->removeEventFilter(this);
}

void UndoCommands::addDocument(DocumentWindow* window) {
    if (QUndoStack* stack = window ? window->undoStack() : nullptr)
        group_->addStack(stack);
}

void UndoCommands::removeDocument(DocumentWindow* window) {
    if (QUndoStack* stack = window ? window->undoStack() : nullptr)
        group_->removeStack(stack);
    // Updated even without a stack, so the actions reflect the stacks that remain.
    updateStates();
}

void UndoCommands::setActiveDocument(DocumentWindow* window) {
    group_->setActiveStack(window ? window->undoStack() : nullptr);
    updateStates();
}

void UndoCommands::undo() {
    const FocusedText text = focusedText();
    // The focused field comes first; the document's stack acts only when the field has nothing to
    // undo.
    if (text.canUndo())
        text.undo();
    else
        group_->undo();
    updateStates();
}

void UndoCommands::redo() {
    const FocusedText text = focusedText();
    if (text.canRedo())
        text.redo();
    else
        group_->redo();
    updateStates();
}

void UndoCommands::updateStates() {
    const FocusedText text = focusedText();
    undo_->setEnabled(text.canUndo() || group_->canUndo());
    redo_->setEnabled(text.canRedo() || group_->canRedo());
}

void UndoCommands::followFocus(QWidget* focus) {
    // Drops the connections to the previously focused field; an empty connection is simply
    // skipped.
    for (QMetaObject::Connection& connection : fieldChanges_)
        disconnect(connection);
    const FocusedText text = focusedText(focus);
    if (text.line) {
        // QLineEdit offers no undo or redo availability signals, so every text change triggers a
        // refresh instead.
        fieldChanges_[0] = connect(text.line, &QLineEdit::textChanged, this, &UndoCommands::updateStates);
    } else if (text.rich) {
        fieldChanges_[0] = connect(text.rich, &QTextEdit::undoAvailable, this, &UndoCommands::updateStates);
        fieldChanges_[1] = connect(text.rich, &QTextEdit::redoAvailable, this, &UndoCommands::updateStates);
    } else if (text.plain) {
        fieldChanges_[0] =
            connect(text.plain, &QPlainTextEdit::undoAvailable, this, &UndoCommands::updateStates);
        fieldChanges_[1] =
            connect(text.plain, &QPlainTextEdit::redoAvailable, this, &UndoCommands::updateStates);
    }
    updateStates();
}

bool UndoCommands::eventFilter(QObject* watched, QEvent* event) {
    // This applies only when a text field has the focus and cannot undo (redo) while the action is
    // enabled; in every other case the field gets the event and keeps the key.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const FocusedText text = focusedText();
        // Unaccepted, the override lets the shortcut of the action run.
        if (text.any() && ((matches(undo_, key) && !text.canUndo() && undo_->isEnabled()) ||
                           (matches(redo_, key) && !text.canRedo() && redo_->isEnabled())))
            return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace tessel
