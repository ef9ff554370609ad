// The tab bar: which presses close which tab, captions, the browser's place.
#include "fake_document.h"
#include "ui/shell/document_host.h"

#include <QPointer>
#include <QTabBar>
#include <QTest>

using namespace tessel;

namespace {

// Shows a host holding the browser and two fake editors. The QPointer members become null once a
// closed tab's document is deleted, which lets tests wait for a close.
struct Host {
    DocumentHost host;
    // The host's clock returns this value, so tests move time by hand to place presses inside or
    // outside the double-press window.
    std::int64_t now = 0;
    DocumentWindow* browser = new FakeDocument(DocumentKind::Browser, QString());
    QPointer<FakeDocument> skill = new FakeDocument(DocumentKind::Skill, QStringLiteral("Fire & Ice"));
    QPointer<FakeDocument> team = new FakeDocument(DocumentKind::Team, QStringLiteral("Speed"));

    Host() {
        host.setClock([this] { return now; });
        host.resize(800, 300);
        host.add(browser);
        host.add(skill);
        host.add(team);
        host.show();
        // Tab rectangles, and so the press positions, can only be relied on once the window is
        // exposed.
        QVERIFY(QTest::qWaitForWindowExposed(&host));
    }
    QPoint tabCentre(int index) const { return host.tabBar()->tabRect(index).center(); }
    void press(Qt::MouseButton button, QPoint at) { QTest::mousePress(host.tabBar(), button, {}, at); }
};

} // namespace

class DocumentHostTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void browserIsFirstAndTabsFollowNames() {
        Host h;
        QCOMPARE(h.host.count(), 3);
        QCOMPARE(h.host.documents().front(), h.browser);
        // Ampersands are doubled in the tab text so that they are shown as text and not taken as
        // mnemonics, and this follows later renames.
        QCOMPARE(h.host.tabBar()->tabText(1), QStringLiteral("Fire && Ice"));
        h.skill->setDocumentName(QStringLiteral("A&B&C"));
        QCOMPARE(h.host.tabBar()->tabText(1), QStringLiteral("A&&B&&C"));
        QVERIFY(h.skill->id() != h.team->id());
        QCOMPARE(h.host.find(h.team->id()), h.team.data());
    }

    void middleClickClosesTheActiveEditorButNeverTheBrowser() {
        Host h;
        // Middle-clicking the browser's tab, even while it is active, leaves all three tabs open.
        h.host.activate(h.browser);
        h.press(Qt::MiddleButton, h.tabCentre(0));
        QCOMPARE(h.host.count(), 3);
        h.host.activate(h.team);
        h.press(Qt::MiddleButton, h.tabCentre(2));
        QTRY_VERIFY(h.team.isNull());
        QCOMPARE(h.host.count(), 2);
    }

    void twoPressesAtOnePixelWithinASecondClose() {
        Host h;
        const QPoint at = h.tabCentre(1);
        h.press(Qt::LeftButton, at);
        QCOMPARE(h.host.active(), h.skill.data());
        // After 400 ms, a press one pixel away does not close the tab; it starts over. A press 999
        // ms later at that same point does close it, so the interval counts from the previous
        // press.
        h.now += 400;
        h.press(Qt::LeftButton, at + QPoint(1, 0)); // another pixel starts over
        QCOMPARE(h.host.count(), 3);
        h.now += 999;
        h.press(Qt::LeftButton, at + QPoint(1, 0));
        QTRY_VERIFY(h.skill.isNull());
    }

    void slowSecondPressOrBrowserDoesNotClose() {
        Host h;
        const QPoint at = h.tabCentre(2);
        h.press(Qt::LeftButton, at);
        // A second press exactly 1000 ms later is already too slow, so a full second does not
        // count as within the window.
        h.now += 1000;
        h.press(Qt::LeftButton, at);
        QCOMPARE(h.host.count(), 3);
        const QPoint browserTab = h.tabCentre(0);
        h.press(Qt::LeftButton, browserTab);
        h.press(Qt::LeftButton, browserTab);
        QCOMPARE(h.host.count(), 3);
        // The browser also refuses a direct close, besides ignoring double presses on its tab.
        QVERIFY(!h.host.close(h.browser));
    }

    void editorMayRefuseToClose() {
        Host h;
        h.skill->allowClose = false;
        QVERIFY(!h.host.close(h.skill));
        // DontAsk closes the tab even though the document's own close question refuses.
        QVERIFY(h.host.close(h.skill, DocumentHost::CloseQuestion::DontAsk));
        QTRY_VERIFY(h.skill.isNull());
    }
};

QTEST_MAIN(DocumentHostTest)
#include "document_host_test.moc"
