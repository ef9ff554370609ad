// A template editor's link to its team character follows that character
// through the team's inserts, removes and moves, and breaks when it is removed.
#include "ui/editors/team_slot_link.h"

#include <QTest>

using namespace tessel;

// Registers TeamOrderChange with Qt's meta-type system so a QTest data column can hold it and
// QFETCH can read it back.
Q_DECLARE_METATYPE(tessel::TeamOrderChange)

namespace {

// Fixed team id and weapon set given to every link; each row checks that following a change leaves
// both untouched and only moves the slot.
constexpr DocumentId Team = 7;
constexpr int Set = 3;

// Builders for the three kinds of order change; every index they take is a document index, not a
// link slot.
TeamOrderChange inserted(int index) {
    return {TeamOrderChange::Kind::Inserted, index};
}
TeamOrderChange removed(int index) {
    return {TeamOrderChange::Kind::Removed, index};
}
// A move carries both its source and its destination index.
TeamOrderChange moved(int from, int to) {
    return {TeamOrderChange::Kind::Moved, from, to};
}

} // namespace

class TeamSlotLinkTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Slots are 1-based, the document's indices 0-based: slot 3 is index 2.
    void followsItsCharacter_data() {
        QTest::addColumn<int>("slot");
        // A column of this type works only because of the metatype declaration above.
        QTest::addColumn<TeamOrderChange>("change");
        // The other columns hold 1-based link slots.
        QTest::addColumn<int>("expected"); // 0: broken

        // Slot 3 is index 2: an insert at index 0 or at index 2 pushes the character to slot 4,
        // while an insert at index 3 lands after it and leaves slot 3.
        QTest::newRow("inserted before") << 3 << inserted(0) << 4;
        QTest::newRow("inserted at its place") << 3 << inserted(2) << 4;
        QTest::newRow("inserted after") << 3 << inserted(3) << 3;
        QTest::newRow("removed before") << 3 << removed(1) << 2;
        QTest::newRow("removed after") << 3 << removed(3) << 3;
        QTest::newRow("itself removed") << 3 << removed(2) << 0;
        QTest::newRow("first removed") << 1 << removed(0) << 0;
        // The linked character itself going from index 2 to index 5 ends at slot 6. Moving index 0
        // to index 2 takes one character away from in front of it, so it shifts to index 1, slot
        // 2.
        QTest::newRow("itself moved down") << 3 << moved(2, 5) << 6;
        QTest::newRow("itself moved up") << 3 << moved(2, 0) << 1;
        QTest::newRow("one before moved past it") << 3 << moved(0, 2) << 2;
        QTest::newRow("one before moved further") << 3 << moved(0, 7) << 2;
        // Moving index 4 to index 2 puts one more character in front of it, so it shifts to index
        // 3, slot 4.
        QTest::newRow("one after moved before it") << 3 << moved(4, 2) << 4;
        QTest::newRow("one after moved to the front") << 3 << moved(4, 0) << 4;
        QTest::newRow("one before moved, still before") << 3 << moved(0, 1) << 3;
        QTest::newRow("one after moved, still after") << 3 << moved(5, 3) << 3;
        // Slot 0 stands for broken, and no change brings a broken link back.
        QTest::newRow("a broken link stays broken") << 0 << inserted(0) << 0;
    }

    void followsItsCharacter() {
        QFETCH(int, slot);
        QFETCH(TeamOrderChange, change);
        QFETCH(int, expected);
        // Each row starts from a link to the fixed team and set, so only the slot may differ
        // afterwards.
        const TeamSlotLink next = followTeamChange(TeamSlotLink{Team, slot, Set}, change);
        QCOMPARE(next.team, Team);
        QCOMPARE(next.set, Set);
        QCOMPARE(next.slot, expected);
        // Being broken and having slot 0 must agree in every row.
        QCOMPARE(isBrokenLink(next), expected == 0);
    }

    void anUnlinkedEditorIsNeitherFollowedNorBroken() {
        // A default link is unlinked: following a change returns it unchanged, and it does not
        // count as broken.
        const TeamSlotLink none;
        QCOMPARE(followTeamChange(none, removed(0)), none);
        QVERIFY(!isBrokenLink(none));
        // Breaking a link to slot 2 gives a broken link that still reports linked().
        QVERIFY(isBrokenLink(brokenLink(TeamSlotLink{Team, 2, 0})));
        QVERIFY(brokenLink(TeamSlotLink{Team, 2, 0}).linked()); // it never saves to a file
    }
};

// Runs without a GUI because the link arithmetic needs no widgets.
QTEST_GUILESS_MAIN(TeamSlotLinkTest)
#include "team_slot_link_test.moc"
