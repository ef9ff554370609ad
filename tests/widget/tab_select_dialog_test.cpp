// "Select Tab": the other documents of one kind; OK only with a choice.
#include "fake_document.h"
#include "ui/dialogs/tab_select_dialog.h"
#include "ui/shell/document_host.h"

#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace tessel;

class TabSelectFormTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The host holds a browser, two team documents and a skill document. The dialog asked for by
    // the team "Asking" lists only the other team, so it shows one entry.
    void listsTheOtherDocumentsOfTheKind() {
        DocumentHost host;
        host.add(new FakeDocument(DocumentKind::Browser, QString()));
        auto* asking = new FakeDocument(DocumentKind::Team, QStringLiteral("Asking"));
        auto* first = new FakeDocument(DocumentKind::Team, QStringLiteral("Speed & Clear"));
        host.add(asking);
        host.add(new FakeDocument(DocumentKind::Skill, QStringLiteral("Not a team")));
        host.add(first);
        TabSelectDialog form(host, DocumentKind::Team, asking);
        QCOMPARE(form.windowTitle(), QStringLiteral("Select Tab"));
        QCOMPARE(form.list()->count(), 1);
        // The ampersand in the document's name appears doubled in the item text.
        QCOMPARE(form.list()->item(0)->text(), QStringLiteral("Speed && Clear"));
        // OK stays disabled, and selected() stays null, until a row is current.
        QVERIFY(!form.okButton()->isEnabled());
        QCOMPARE(form.selected(), nullptr);
        form.list()->setCurrentRow(0);
        QVERIFY(form.okButton()->isEnabled());
        QCOMPARE(form.selected(), first);
        // Clearing the selection disables OK again, even though the row was chosen before.
        form.list()->clearSelection();
        QVERIFY(!form.okButton()->isEnabled());
        // With nothing to choose, no dialog and no document.
        QCOMPARE(selectTab(host, DocumentKind::Equipment, nullptr, nullptr), nullptr);
    }
};

QTEST_MAIN(TabSelectFormTest)
#include "tab_select_dialog_test.moc"
