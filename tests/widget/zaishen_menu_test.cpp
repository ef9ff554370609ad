/*
 * Checks the menu fillZaishenMenu builds from a fixed model: one widget action holding a grid with
 * a column of disabled date labels and, past a vertical bar, a column of buttons per kind whose
 * rows line up with the dates. Buttons are found by tool tip, which the tests expect to hold each
 * item's address. Every address in the model is distinct, so each lookup names one cell. The other
 * tests check that a click passes the address to the callback and closes the menu, and that
 * filling again replaces the buttons.
 */
#include "engine/skills/zaishen_rotation.h"
#include "ui/shell/zaishen_menu.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QWidgetAction>
#include <algorithm>

using namespace tessel;

namespace {

// A model as the rotations give it, with captions that tell their place.
ZaishenUtils::MenuModel fixedModel() {
    // Each date, head and entry gets a caption and address built from its kind and day; for
    // example, kind 2, day 7 gives "Quest 2.7" and the address ending quest2_7.
    ZaishenUtils::MenuModel model;
    for (int day = 0; day < ZaishenUtils::DayCount; ++day)
        model.dates.append(QStringLiteral("starting %1 March, 17:00").arg(day + 1));
    for (int kind = 0; kind < ZaishenUtils::KindCount; ++kind) {
        ZaishenUtils::MenuColumn column;
        column.head = {ZaishenUtils::kindCaption(kind),
                       QStringLiteral("https://wiki.example/head%1").arg(kind)};
        for (int day = 0; day < ZaishenUtils::DayCount; ++day)
            column.entries.push_back({QStringLiteral("Quest %1.%2").arg(kind).arg(day),
                                      QStringLiteral("https://wiki.example/quest%1_%2").arg(kind).arg(day)});
        model.columns.push_back(column);
    }
    model.columns[1].entries[4].caption = QStringLiteral("Harn & Maxine");
    return model;
}

// Searches every QPushButton below the menu, including those inside the action's grid, and returns
// the first whose tool tip equals the address, or null if none does.
QPushButton* buttonFor(const QMenu& menu, const QString& address) {
    for (QPushButton* button : menu.findChildren<QPushButton*>()) {
        if (button->toolTip() == address)
            return button;
    }
    return nullptr;
}

} // namespace

class ZaishenMenuTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void showsDatesHeadsAndEntriesInColumns();
    void choosingAnItemOpensItsAddress();
    void fillingAgainReplacesTheItems();
};

void ZaishenMenuTest::showsDatesHeadsAndEntriesInColumns() {
    QMenu menu(QStringLiteral("Zaishen quests"));
    fillZaishenMenu(menu, fixedModel(), {});

    // The whole grid sits in a single QWidgetAction, so the menu holds exactly one action and the
    // grid is that action's default widget.
    QCOMPARE(menu.actions().size(), 1);
    auto* action = qobject_cast<QWidgetAction*>(menu.actions().constFirst());
    QVERIFY(action);
    QWidget* grid = action->defaultWidget();
    QVERIFY(grid);

    // The date column: a blank, then the dates, all disabled, in order and
    // above each other.
    QStringList dates;
    QList<QLabel*> labels = grid->findChildren<QLabel*>();
    // Labels are gathered before the menu is shown, but positions are read only once it is exposed
    // and laid out; sorting by y puts them in row order.
    menu.popup(QPoint(0, 0));
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    std::sort(labels.begin(), labels.end(), [](QLabel* a, QLabel* b) { return a->y() < b->y(); });
    for (QLabel* label : labels) {
        QVERIFY(!label->isEnabled());
        dates.append(label->text());
    }
    QCOMPARE(dates.size(), 1 + ZaishenUtils::DayCount);
    // The top label is blank and level with the heads, so date d sits on the row of entry d.
    QVERIFY(dates.takeFirst().isEmpty());
    QCOMPARE(dates, fixedModel().dates);

    // Each kind: its head above its ten entries, in a column right of the
    // previous one; rows line up with the dates.
    const ZaishenUtils::MenuModel model = fixedModel();
    // Each column must begin right of the previous column's right edge, starting from the date
    // column.
    int previousX = labels.constFirst()->geometry().right();
    for (const ZaishenUtils::MenuColumn& column : model.columns) {
        QPushButton* head = buttonFor(menu, column.head.hint);
        QVERIFY(head);
        QCOMPARE(head->text(), column.head.caption);
        QVERIFY(head->x() > previousX);
        // Heads share the blank label's row, and entry day d shares the row of label d + 1.
        QCOMPARE(head->y(), labels[0]->y());
        for (int day = 0; day < ZaishenUtils::DayCount; ++day) {
            QPushButton* entry = buttonFor(menu, column.entries[static_cast<std::size_t>(day)].hint);
            QVERIFY(entry);
            QCOMPARE(entry->x(), head->x());
            QCOMPARE(entry->y(), labels[day + 1]->y());
        }
        previousX = head->geometry().right();
    }
    // "&" is shown, not taken as a mnemonic.
    QCOMPARE(buttonFor(menu, model.columns[1].entries[4].hint)->text(), QStringLiteral("Harn && Maxine"));

    // A vertical bar between the dates and the first kind.
    bool bar = false;
    // Any VLine frame lying between the date column's right edge and the first head's left edge
    // counts as the bar.
    for (QFrame* frame : grid->findChildren<QFrame*>()) {
        if (frame->frameShape() == QFrame::VLine)
            bar = bar || (frame->x() >= labels[0]->geometry().right() &&
                          frame->geometry().right() <= buttonFor(menu, model.columns[0].head.hint)->x());
    }
    QVERIFY(bar);
    menu.close();
}

void ZaishenMenuTest::choosingAnItemOpensItsAddress() {
    QMenu menu(QStringLiteral("Zaishen quests"));
    QStringList opened;
    fillZaishenMenu(menu, fixedModel(), [&opened](const QString& address) { opened.append(address); });
    menu.popup(QPoint(0, 0));
    QVERIFY(QTest::qWaitForWindowExposed(&menu));

    QPushButton* entry = buttonFor(menu, QStringLiteral("https://wiki.example/quest2_7"));
    QVERIFY(entry);
    QTest::mouseClick(entry, Qt::LeftButton);
    QCOMPARE(opened, QStringList{QStringLiteral("https://wiki.example/quest2_7")});
    // The menu may close after the click returns, so this polls until it is hidden.
    QTRY_VERIFY(!menu.isVisible());

    // The menu is shown again to check that heads, not only entries, pass on their address.
    menu.popup(QPoint(0, 0));
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    QPushButton* head = buttonFor(menu, QStringLiteral("https://wiki.example/head3"));
    QVERIFY(head);
    QTest::mouseClick(head, Qt::LeftButton);
    QCOMPARE(opened.size(), 2);
    QCOMPARE(opened.constLast(), QStringLiteral("https://wiki.example/head3"));
}

void ZaishenMenuTest::fillingAgainReplacesTheItems() {
    QMenu menu;
    fillZaishenMenu(menu, fixedModel(), {});
    ZaishenUtils::MenuModel other = fixedModel();
    other.columns[0].entries[0] = {QStringLiteral("Augury Rock"),
                                   QStringLiteral("https://wiki.example/other")};
    fillZaishenMenu(menu, other, {});
    // These counts hold only if the first fill's buttons are no longer children of the menu; the
    // changed address must be present and the replaced one gone.
    QCOMPARE(menu.actions().size(), 1);
    QCOMPARE(menu.findChildren<QPushButton*>().size(),
             ZaishenUtils::KindCount * (1 + ZaishenUtils::DayCount));
    QVERIFY(buttonFor(menu, QStringLiteral("https://wiki.example/other")));
    QVERIFY(!buttonFor(menu, QStringLiteral("https://wiki.example/quest0_0")));
}

QTEST_MAIN(ZaishenMenuTest)
#include "zaishen_menu_test.moc"
