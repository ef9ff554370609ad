/*
 * Finds the text field behind a focus widget and answers the edit menu's questions for it.
 * focusedText sets at most one of the three pointers, since no widget is two of these classes. A
 * focused spin box or editable combo box stands for its inner line edit.
 */
#include "ui/shell/focused_text.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace tessel {

bool FocusedText::hasSelection() const {
    return (line && line->hasSelectedText()) || (rich && rich->textCursor().hasSelection()) ||
           (plain && plain->textCursor().hasSelection());
}

bool FocusedText::canPaste() const {
    return (line && !line->isReadOnly()) || (rich && !rich->isReadOnly()) || (plain && !plain->isReadOnly());
}

bool FocusedText::canUndo() const {
    // A read-only rich or plain edit reports no undo even when its document keeps a history; a
    // line edit is asked without a read-only check.
    return (line && line->isUndoAvailable()) ||
           (rich && !rich->isReadOnly() && rich->document()->isUndoAvailable()) ||
           (plain && !plain->isReadOnly() && plain->document()->isUndoAvailable());
}

bool FocusedText::canRedo() const {
    return (line && line->isRedoAvailable()) ||
           (rich && !rich->isReadOnly() && rich->document()->isRedoAvailable()) ||
           (plain && !plain->isReadOnly() && plain->document()->isRedoAvailable());
}

void FocusedText::undo() const {
    // The else-if chain acts on the first pointer that is set.
    if (line)
        line->undo();
    else if (rich)
        rich->undo();
    else if (plain)
        plain->undo();
}

void FocusedText::redo() const {
    if (line)
        line->redo();
    else if (rich)
        rich->redo();
    else if (plain)
        plain->redo();
}

FocusedText focusedText(QWidget* focus) {
    if (!focus)
        return {};
    // The spin box's inner line edit is looked up among its children.
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(focus))
        return {spin->findChild<QLineEdit*>(), nullptr, nullptr};
    // A combo box that cannot be edited gives an empty result, so any() is false.
    if (auto* combo = qobject_cast<QComboBox*>(focus))
        return {combo->isEditable() ? combo->lineEdit() : nullptr, nullptr, nullptr};
    return {qobject_cast<QLineEdit*>(focus), qobject_cast<QTextEdit*>(focus),
            qobject_cast<QPlainTextEdit*>(focus)};
}

FocusedText focusedText() {
    // With no widget in focus, the result is empty.
    return focusedText(QApplication::focusWidget());
}

} // namespace tessel
