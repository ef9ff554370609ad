/*
 * Routes the edit menu's text commands to the focused text field, and splits Ctrl+C / Ctrl+V
 * between that field and the document. textEdit asks focusedText for the focused line edit, rich
 * text editor or plain text editor and runs the same member on whichever is set. hiddenCopy and
 * hiddenPaste use textEdit when the field can take the action; otherwise they trigger the enabled
 * default action of the tool bar's copy or paste button.
 */
#include "ui/shell/focused_text.h"
#include "ui/shell/main_window.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QToolButton>

// The standard text-field commands of the edit menu, and Ctrl+C / Ctrl+V that
// act on a text field when it can take them and on the document otherwise.

namespace tessel {

void MainWindow::textEdit(Command command) {
    const FocusedText text = focusedText();
    if (!text.any())
        return;
    // Exactly one handler runs: the line edit is checked first, then the rich editor, and the
    // plain branch runs whenever neither is set.
    const auto run = [&](auto&& onLine, auto&& onRich, auto&& onPlain) {
        if (text.line)
            onLine(text.line);
        else if (text.rich)
            onRich(text.rich);
        else
            onPlain(text.plain);
    };
// Each generic lambda is instantiated for its own widget type, so one member name serves all three
// classes. Delete is spelled out below because the two editors have no del() and remove the
// selection through a text cursor.
#define TESSEL_TEXT_COMMAND(member)                                                                          \
    run([](auto* w) { w->member(); }, [](auto* w) { w->member(); }, [](auto* w) { w->member(); })
    if (command == Command::EditUndo)
        TESSEL_TEXT_COMMAND(undo);
    else if (command == Command::EditCut)
        TESSEL_TEXT_COMMAND(cut);
    else if (command == Command::EditCopy)
        TESSEL_TEXT_COMMAND(copy);
    else if (command == Command::EditPaste)
        TESSEL_TEXT_COMMAND(paste);
    else if (command == Command::EditSelectAll)
        TESSEL_TEXT_COMMAND(selectAll);
    else if (command == Command::EditDelete)
        run([](QLineEdit* w) { w->del(); }, [](QTextEdit* w) { w->textCursor().removeSelectedText(); },
            [](QPlainTextEdit* w) { w->textCursor().removeSelectedText(); });
#undef TESSEL_TEXT_COMMAND
}

void MainWindow::hiddenCopy() {
    if (focusedText().hasSelection()) {
        textEdit(Command::EditCopy);
        return;
    }
    // With no selection, the copy goes to the document through whatever command the copy button
    // currently carries, and only when that action is enabled.
    QToolButton* copy = toolButton(QStringLiteral("CopyButton"));
    if (copy && copy->defaultAction() && copy->defaultAction()->isEnabled())
        copy->defaultAction()->trigger();
}

void MainWindow::hiddenPaste() {
    // A clipboard without text is offered to the paste button's command instead of the text field.
    if (focusedText().canPaste() && !QApplication::clipboard()->text().isEmpty()) {
        textEdit(Command::EditPaste);
        return;
    }
    QToolButton* paste = toolButton(QStringLiteral("PasteButton"));
    if (paste && paste->defaultAction() && paste->defaultAction()->isEnabled())
        paste->defaultAction()->trigger();
}

} // namespace tessel
