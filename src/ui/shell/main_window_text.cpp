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

namespace {

// The text field that has the focus, if any, and what it can do.
struct FocusedText {
    QLineEdit* line = nullptr;
    QTextEdit* rich = nullptr;
    QPlainTextEdit* plain = nullptr;
    bool any() const { return line || rich || plain; }
    bool hasSelection() const {
        return (line && line->hasSelectedText()) || (rich && rich->textCursor().hasSelection()) ||
               (plain && plain->textCursor().hasSelection());
    }
    bool canPaste() const {
        return (line && !line->isReadOnly()) || (rich && !rich->isReadOnly()) ||
               (plain && !plain->isReadOnly());
    }
};

FocusedText focused() {
    QWidget* focus = QApplication::focusWidget();
    return {qobject_cast<QLineEdit*>(focus), qobject_cast<QTextEdit*>(focus),
            qobject_cast<QPlainTextEdit*>(focus)};
}

} // namespace

void MainWindow::textEdit(const QString& command) {
    const FocusedText text = focused();
    if (!text.any())
        return;
    const auto run = [&](auto&& onLine, auto&& onRich, auto&& onPlain) {
        if (text.line)
            onLine(text.line);
        else if (text.rich)
            onRich(text.rich);
        else
            onPlain(text.plain);
    };
#define TESSEL_TEXT_COMMAND(member)                                                                          \
    run([](auto* w) { w->member(); }, [](auto* w) { w->member(); }, [](auto* w) { w->member(); })
    if (command == u"EditUndo")
        TESSEL_TEXT_COMMAND(undo);
    else if (command == u"EditCut")
        TESSEL_TEXT_COMMAND(cut);
    else if (command == u"EditCopy")
        TESSEL_TEXT_COMMAND(copy);
    else if (command == u"EditPaste")
        TESSEL_TEXT_COMMAND(paste);
    else if (command == u"EditSelectAll")
        TESSEL_TEXT_COMMAND(selectAll);
    else if (command == u"EditDelete")
        run([](QLineEdit* w) { w->del(); }, [](QTextEdit* w) { w->textCursor().removeSelectedText(); },
            [](QPlainTextEdit* w) { w->textCursor().removeSelectedText(); });
#undef TESSEL_TEXT_COMMAND
}

void MainWindow::hiddenCopy() {
    if (focused().hasSelection()) {
        textEdit(QStringLiteral("EditCopy"));
        return;
    }
    QToolButton* copy = toolButton(QStringLiteral("CopyButton"));
    if (copy && copy->defaultAction() && copy->defaultAction()->isEnabled())
        copy->defaultAction()->trigger();
}

void MainWindow::hiddenPaste() {
    if (focused().canPaste() && !QApplication::clipboard()->text().isEmpty()) {
        textEdit(QStringLiteral("EditPaste"));
        return;
    }
    QToolButton* paste = toolButton(QStringLiteral("PasteButton"));
    if (paste && paste->defaultAction() && paste->defaultAction()->isEnabled())
        paste->defaultAction()->trigger();
}

} // namespace tessel
