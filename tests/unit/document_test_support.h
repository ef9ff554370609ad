#pragma once

// What the document tests share: a log of the signals a document sends, and the
// check that one edit is done, undone and redone exactly.
#include <QStringList>
#include <QUndoStack>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace tessel::test {

// The signals a document sent, in the order they came; each test's log
// connects the signals of its document.
class SignalLogBase {
public:
    // What came since the last take, joined by ", ".
    QString take() {
        const QString joined = entries.join(QStringLiteral(", "));
        entries.clear();
        return joined;
    }

protected:
    QStringList entries;
};

// Runs the edit on the document, which holds the state shown as before: it is
// one undo step, the document then shows after and is modified; undone it shows
// before and is unmodified again; redone it shows after. The log holds exactly
// doneSignals after doing and redoing and undoneSignals after undoing.
template <typename Document>
void expectDoneUndoneRedone(Document& document, SignalLogBase& log,
                            const std::function<bool(Document&)>& edit,
                            const std::function<std::string()>& shown, const std::string& before,
                            const std::string& after, const QString& doneSignals,
                            const QString& undoneSignals) {
    ASSERT_TRUE(edit(document));
    EXPECT_EQ(document.undoStack()->count(), 1);
    EXPECT_TRUE(document.isModified());
    EXPECT_EQ(shown(), after);
    EXPECT_EQ(log.take(), doneSignals);

    document.undoStack()->undo();
    EXPECT_EQ(shown(), before);
    EXPECT_FALSE(document.isModified());
    EXPECT_EQ(log.take(), undoneSignals);

    document.undoStack()->redo();
    EXPECT_EQ(shown(), after);
    EXPECT_EQ(log.take(), doneSignals);
}

} // namespace tessel::test
