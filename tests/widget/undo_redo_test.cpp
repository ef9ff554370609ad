// Undo and Redo of the Edit menu: the focused text field first, then the
// active document's stack.
#include "started_main_window.h"

#include <QLineEdit>
#include <QMenu>
#include <QTabBar>
#include <QUndoGroup>
#include <QUndoStack>
#include <QVBoxLayout>

using namespace tessel;

namespace {

// An editor with an undo history of one number and a text field.
class UndoDocument : public FakeDocument {
public:
    // The layout is parented to the document and adopts the field, so the field fills the editor
    // and is found by its object name.
    UndoDocument(DocumentKind kind, const QString& name) : FakeDocument(kind, name) {
        auto* layout = new QVBoxLayout(this);
        field->setObjectName(QStringLiteral("Field"));
        layout->addWidget(field);
    }

    // Returning a stack is what puts this document into the main window's undo group. A plain
    // FakeDocument adds no stack there.
    QUndoStack* undoStack() override { return &stack; }
    // QUndoStack::push runs redo() at once, so value becomes next immediately. before is read at
    // push time: with value 0, setValue(7) stores 0 and 7, and undo() writes 0 back.
    void setValue(int next) {
        struct Change : QUndoCommand {
            Change(int& target, int next) : value(target), before(target), after(next) {}
            void undo() override { value = before; }
            void redo() override { value = after; }
            // The command writes through this reference into the document's own value, so it acts
            // on the document that pushed it.
            int& value;
            int before, after;
        };
        stack.push(new Change(value, next));
    }

    QUndoStack stack;
    int value = 0;
    QLineEdit* field = new QLineEdit(this);
};

// The key goes to whichever widget has focus, so the main window's routing decides between field
// and document, as it would for a user.
void press(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QWidget* focus = QApplication::focusWidget();
    QVERIFY(focus);
    QTest::keyClick(focus, key, modifiers);
}
void undoKey() {
    press(Qt::Key_Z, Qt::ControlModifier);
}
void redoKey() {
    press(Qt::Key_Y, Qt::ControlModifier);
}

} // namespace

class UndoRedoTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // M2000 is the Edit menu's component key. The size check guards the indexing below and
    // requires something after the separator.
    void menuHasUndoAndRedoOnTop() {
        StartedMainWindow p;
        const QList<QAction*> edit = p.form->component(QStringLiteral("M2000"))->menu()->actions();
        QVERIFY(edit.size() > 3);
        QCOMPARE(edit[0], p.form->action(Command::EditUndoDocument));
        QCOMPARE(edit[1], p.form->action(Command::EditRedoDocument));
        QVERIFY(edit[2]->isSeparator());
        QCOMPARE(edit[0]->shortcut(), QKeySequence(QStringLiteral("Ctrl+Z")));
        // Ctrl+Shift+Z comes first as the primary redo shortcut, and Ctrl+Y follows as the second
        // one.
        QCOMPARE(edit[1]->shortcuts(), (QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+Shift+Z")),
                                                            QKeySequence(QStringLiteral("Ctrl+Y"))}));
        QCOMPARE(edit[0]->text(), QStringLiteral("&Undo"));
        QCOMPARE(edit[1]->text(), QStringLiteral("R&edo"));
        QVERIFY(!edit[0]->icon().isNull());
        // The text fields' own Undo of the edit context menu stays its own command.
        QVERIFY(p.form->action(Command::EditUndo) != edit[0]);
    }

    void theActiveTabChoosesTheStack() {
        StartedMainWindow p;
        QUndoGroup* group = p.form->undoGroup();
        auto* first = p.open<UndoDocument>(DocumentKind::Skill, QStringLiteral("First"));
        auto* second = p.open<UndoDocument>(DocumentKind::Team, QStringLiteral("Second"));
        FakeDocument* plain = p.open(DocumentKind::Equipment, QStringLiteral("No history"));
        // Only the two documents with a history register a stack. The equipment document adds
        // none.
        QCOMPARE(group->stacks().size(), 2);
        // Opening documents does not activate a stack. Only activating a tab does.
        QCOMPARE(group->activeStack(), nullptr);
        p.form->documents().activate(second);
        QCOMPARE(group->activeStack(), &second->stack);
        p.form->documents().activate(first);
        QCOMPARE(group->activeStack(), &first->stack);
        p.form->documents().activate(p.browser);
        // The browser and a document without a history both leave the group with no active stack.
        QCOMPARE(group->activeStack(), nullptr);
        p.form->documents().activate(plain);
        QCOMPARE(group->activeStack(), nullptr);

        // Undo acts on the active document only.
        first->setValue(1);
        second->setValue(2);
        // second is pushed to while first stays the document the undo then acts on.
        p.form->documents().activate(first);
        p.form->action(Command::EditUndoDocument)->trigger();
        QCOMPARE(first->value, 0);
        QCOMPARE(second->value, 2);

        // Closing a document takes its stack out of the group.
        p.form->documents().close(first);
        QCOMPARE(group->stacks(), QList<QUndoStack*>{&second->stack});
    }

    void keysGoToTheFocusedFieldFirst() {
        StartedMainWindow p;
        auto* document = p.open<UndoDocument>(DocumentKind::Skill, QStringLiteral("Bar"));
        // Keyboard focus and key routing need a shown, active window.
        p.form->show();
        QVERIFY(QTest::qWaitForWindowActive(p.form.get()));
        document->setValue(7);
        document->field->setFocus();
        // Focus changes arrive through events, so the test waits for them.
        QTRY_COMPARE(QApplication::focusWidget(), document->field);
        QTest::keyClicks(document->field, QStringLiteral("ab"));
        QCOMPARE(document->field->text(), QStringLiteral("ab"));

        // One undo removes both typed letters and leaves the document's value alone.
        undoKey();
        QCOMPARE(document->field->text(), QString());
        QCOMPARE(document->value, 7);
        // With the field's history used up, the same key falls through to the document's stack
        // while focus stays in the field.
        undoKey(); // the field has nothing left to undo
        QCOMPARE(document->value, 0);
        QCOMPARE(QApplication::focusWidget(), document->field);

        redoKey(); // the field's own redo comes first
        QCOMPARE(document->field->text(), QStringLiteral("ab"));
        QCOMPARE(document->value, 0);
        // The field has nothing left to redo, so the second redo goes to the document.
        redoKey();
        QCOMPARE(document->value, 7);

        // Without a text field in focus the keys go straight to the document,
        // Ctrl+Shift+Z as well as Ctrl+Y.
        p.form->documents().tabBar()->setFocus();
        QTRY_VERIFY(!focusedIsField());
        undoKey();
        QCOMPARE(document->value, 0);
        QCOMPARE(document->field->text(), QStringLiteral("ab"));
        // Ctrl+Shift+Z is the other redo shortcut.
        press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(document->value, 7);
    }

    void enabledStatesFollowFieldAndDocument() {
        StartedMainWindow p;
        auto* document = p.open<UndoDocument>(DocumentKind::Skill, QStringLiteral("Bar"));
        p.form->show();
        QVERIFY(QTest::qWaitForWindowActive(p.form.get()));
        p.form->documents().tabBar()->setFocus();
        QTRY_VERIFY(!focusedIsField());
        // The states start disabled because the new document's stack is empty.
        QVERIFY(!p.enabled(Command::EditUndoDocument) && !p.enabled(Command::EditRedoDocument));
        document->setValue(3);
        QVERIFY(p.enabled(Command::EditUndoDocument) && !p.enabled(Command::EditRedoDocument));
        document->stack.undo();
        QVERIFY(!p.enabled(Command::EditUndoDocument) && p.enabled(Command::EditRedoDocument));

        // The browser has no history: only a text field could undo there.
        p.form->documents().activate(p.browser);
        QVERIFY(!p.enabled(Command::EditUndoDocument) && !p.enabled(Command::EditRedoDocument));
        p.form->documents().activate(document);
        QVERIFY(p.enabled(Command::EditRedoDocument));
        // clear() drops the undone command, so nothing is left to redo.
        document->stack.clear();
        QVERIFY(!p.enabled(Command::EditRedoDocument));

        document->field->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), document->field);
        // Once the field has focus, the states follow the field's history: nothing typed yet,
        // nothing to undo.
        QVERIFY(!p.enabled(Command::EditUndoDocument));
        QTest::keyClicks(document->field, QStringLiteral("x"));
        QVERIFY(p.enabled(Command::EditUndoDocument));
        undoKey();
        // After undoing in the field, redo is available from the field, not from the document,
        // whose stack is empty.
        QVERIFY(!p.enabled(Command::EditUndoDocument) && p.enabled(Command::EditRedoDocument));
        // Leaving the field leaves its history behind.
        p.form->documents().tabBar()->setFocus();
        QTRY_VERIFY(!focusedIsField());
        // Back on the tab bar, the cleared document stack decides again, and it has nothing to
        // redo.
        QVERIFY(!p.enabled(Command::EditRedoDocument));
    }

private:
    // Any focused line edit counts as a text field, whichever document it belongs to.
    static bool focusedIsField() { return qobject_cast<QLineEdit*>(QApplication::focusWidget()) != nullptr; }
};

QTEST_MAIN(UndoRedoTest)
#include "undo_redo_test.moc"
