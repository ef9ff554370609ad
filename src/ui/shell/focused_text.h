#pragma once

class QLineEdit;
class QPlainTextEdit;
class QTextEdit;
class QWidget;

namespace tessel {

// The text field that has the focus, if any, and what it can do: a line edit
// (also the one inside a spin box or an editable combo box), a rich or a plain
// text edit. The edit menu's text commands and Undo/Redo act on it.
struct FocusedText {
    QLineEdit* line = nullptr;
    QTextEdit* rich = nullptr;
    QPlainTextEdit* plain = nullptr;

    bool any() const { return line || rich || plain; }
    bool hasSelection() const;
    bool canPaste() const;
    bool canUndo() const;
    bool canRedo() const;
    void undo() const;
    void redo() const;
};

// The text field behind a focus widget (the application's focus widget when
// none is given).
FocusedText focusedText(QWidget* focus);
FocusedText focusedText();

} // namespace tessel
