// The team document: each character edit and each change of the team's
// order done, undone and redone exactly, with the signals an editor (and later
// a channel) follows; the limits of 4 and 12 characters; refused edits.
#include "document_test_support.h"
#include "documents/team_document.h"
#include "engine/teams/team_character.h"

#include <QStringList>
#include <QUndoStack>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

using namespace tessel;

namespace {

// Writes the template's header fields, then each item as slot/id/color/modifier count followed by
// its three modifiers. Comparing two descriptions therefore compares every field, and a failing
// check prints the field that differs.
QString describe(const EquipmentTemplate& e) {
    QStringList items;
    // Walks the whole items array, not just the first itemCount entries, so a leftover value in an
    // unused item also makes two descriptions differ.
    for (const EquipmentItem& item : e.items)
        items << QStringLiteral("%1/%2/%3/%4:%5,%6,%7")
                     .arg(item.codeSlot)
                     .arg(item.itemId)
                     .arg(item.color)
                     .arg(item.modifierCount)
                     .arg(item.modifiers[0])
                     .arg(item.modifiers[1])
                     .arg(item.modifiers[2]);
    return QStringLiteral("%1/%2/%3/%4/%5 [%6]")
        .arg(e.templateType)
        .arg(e.headerBits)
        .arg(e.itemBits)
        .arg(e.modifierBits)
        .arg(e.itemCount)
        .arg(items.join(u' '));
}

// Puts a character's text, its assignment field, every skill template field and all four equipment
// templates into one line; the team description is built from these lines.
QString describe(const TeamCharacter& c) {
    const SkillTemplate& s = c.skillTemplate;
    QStringList attributes;
    // As with items, every attribute entry is written, including those past attributeCount.
    for (const AttributeRank& entry : s.attributes)
        attributes << QStringLiteral("%1:%2").arg(entry.attributeId).arg(entry.rank);
    QStringList skills;
    for (const int id : s.skills)
        skills << QString::number(id);
    // Each set is written with + or - for its presence flag, and its template is written even when
    // absent. A set that is taken away must therefore also have its template reset, as the "main
    // equipment taken away" case expects.
    const auto set = [](bool present, const EquipmentTemplate& e) {
        return (present ? QStringLiteral("+") : QStringLiteral("-")) + describe(e);
    };
    // Placeholders are filled in order: %1 and %2 take the two texts, %3 to %10 the eight skill
    // template numbers, and %11 to %16 the attribute list, the skill list and the four sets.
    return QStringLiteral("text \"%1\" assignment \"%2\" skills %3/%4/%5/%6/%7 %8/%9 %10 [%11] [%12] sets "
                          "%13 %14 %15 %16")
        .arg(c.characterText, c.assignmentField)
        .arg(s.templateType)
        .arg(s.headerBits)
        .arg(s.professionBitsCode)
        .arg(s.attributeBitsCode)
        .arg(s.skillBitsCode)
        .arg(s.primary)
        .arg(s.secondary)
        .arg(s.attributeCount)
        .arg(attributes.join(u' '), skills.join(u' '), set(c.hasEquipment, c.equipment),
             set(c.hasWeaponSet2, c.weaponSet2), set(c.hasWeaponSet3, c.weaponSet3),
             set(c.hasWeaponSet4, c.weaponSet4));
}

// Every place, the unused ones too: they must hold fresh characters.
std::string describe(const Team& team) {
    // The count comes first, then one line per place of the fixed character array. Two teams
    // describe equal only if their counts and all their places match.
    QStringList parts{QStringLiteral("count %1").arg(team.count)};
    for (const TeamCharacter& character : team.characters)
        parts << describe(character);
    // The lines are joined with line feeds and turned into std::string so EXPECT_EQ can compare
    // them and print both teams on a mismatch.
    return parts.join(QStringLiteral("\n")).toStdString();
}

// A one-item equipment template that differs from a default EquipmentTemplate, used wherever a
// case gives a set and must see it arrive.
EquipmentTemplate staff() {
    EquipmentTemplate e;
    e.templateType = 15;
    e.headerBits = 8;
    e.itemBits = 10;
    e.modifierBits = 10;
    e.itemCount = 1;
    e.items[0] = {0, 512, DyeColor::Gray, 1, {300, 0, 0}};
    return e;
}

// Every filled field depends on number, so the rows of a test team differ from each other and a
// character landing in the wrong place changes the description.
TeamCharacter member(int number) {
    TeamCharacter c;
    // The stored characterText is the name, a line feed and the description, as the rename case's
    // "Healer\nPlays role 1" shows.
    setCharacterText(c, QStringLiteral("Member %1").arg(number), QStringLiteral("Plays role %1").arg(number));
    // The assignee is stored after a bonus block of BonusBlockLength 'A' characters, as the
    // assignee case expects.
    setCharacterAssignee(c, QStringLiteral("Player%1").arg(number));
    c.skillTemplate.primary = number + 1;
    c.skillTemplate.attributeCount = 1;
    c.skillTemplate.attributes[0] = {number, 10};
    c.skillTemplate.skills[0] = 100 + number;
    return c;
}

// Five members; the first carries a main equipment set.
Team fiveMembers() {
    Team team;
    team.count = 5;
    // Only places 0 to 4 are filled; places 5 to 11 keep default characters.
    for (int i = 0; i < team.count; ++i)
        team.characters[static_cast<std::size_t>(i)] = member(i);
    // Only the first member has main equipment, so giving equipment to row 4 and taking it from
    // row 0 both change the team.
    team.characters[0].hasEquipment = true;
    team.characters[0].equipment = staff();
    return team;
}

// Like fiveMembers but without equipment and for any count; the limits test opens it with two
// characters.
Team teamOf(int count) {
    Team team;
    team.count = count;
    for (int i = 0; i < count; ++i)
        team.characters[static_cast<std::size_t>(i)] = member(i);
    return team;
}

// The start's characters in a new order; -1 is a fresh character.
Team reordered(const Team& start, const std::vector<int>& order) {
    // The count becomes the order's length, and each place not listed stays a default character.
    // For example, {0, 1, -1, 2, 3, 4} on five members gives six characters, with a fresh one at 2
    // and old rows 2 to 4 moved to 3 to 5. Likewise, {0, 2, 3, 4} leaves place 4 fresh, so a
    // removal must clear the place it empties.
    Team team;
    team.count = static_cast<int>(order.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        team.characters[i] =
            order[i] < 0 ? TeamCharacter{} : start.characters[static_cast<std::size_t>(order[i])];
    return team;
}

TeamCharacter& at(Team& team, int index) {
    return team.characters[static_cast<std::size_t>(index)];
}

// Turns each document signal into one text entry in the order it is emitted: "changed i",
// "inserted i", "removed i", "moved from to" or "count n". The cases write the expected entries
// joined by a comma and a space.
class SignalLog : public test::SignalLogBase {
public:
    explicit SignalLog(TeamDocument& document) {
        QObject::connect(&document, &TeamDocument::characterChanged,
                         [this](int i) { entries << QStringLiteral("changed %1").arg(i); });
        QObject::connect(&document, &TeamDocument::characterInserted,
                         [this](int i) { entries << QStringLiteral("inserted %1").arg(i); });
        QObject::connect(&document, &TeamDocument::characterRemoved,
                         [this](int i) { entries << QStringLiteral("removed %1").arg(i); });
        QObject::connect(&document, &TeamDocument::characterMoved, [this](int from, int to) {
            entries << QStringLiteral("moved %1 %2").arg(from).arg(to);
        });
        QObject::connect(&document, &TeamDocument::countChanged,
                         [this](int count) { entries << QStringLiteral("count %1").arg(count); });
    }
};

} // namespace

TEST(TeamDocument, EachEditIsDoneUndoneAndRedoneExactly) {
    // edit returns whether the document accepted the change; expected turns the start team into
    // the team the edit should leave.
    struct Case {
        const char* name;
        std::function<bool(TeamDocument&)> edit;
        std::function<Team(Team)> expected; // given the start
        QString doneSignals;                // also those of redo
        QString undoneSignals;
    };
    // Built once; each document is constructed from it and each expected lambda receives its own
    // copy, so no case sees another's changes.
    const Team start = fiveMembers();
    const Case cases[] = {
        {"rename", [](TeamDocument& d) { return d.setName(1, QStringLiteral("Healer")); },
         [](Team t) {
             // Renaming replaces only the first line of characterText; the description line stays.
             at(t, 1).characterText = QStringLiteral("Healer\nPlays role 1");
             return t;
         },
         QStringLiteral("changed 1"), QStringLiteral("changed 1")},
        {"description with Windows line ends",
         [](TeamDocument& d) { return d.setDescription(2, QStringLiteral("Line one\r\nLine two")); },
         [](Team t) {
             // The description's Windows line end "\r\n" is stored as a single "\n".
             at(t, 2).characterText = QStringLiteral("Member 2\nLine one\nLine two");
             return t;
         },
         QStringLiteral("changed 2"), QStringLiteral("changed 2")},
        {"assignee, the bonus block kept",
         [](TeamDocument& d) { return d.setAssignee(0, QStringLiteral("SomeoneWithAVeryLongName")); },
         [](Team t) {
             // The first 20 characters.
             at(t, 0).assignmentField =
                 QString(BonusBlockLength, u'A') + QStringLiteral("SomeoneWithAVeryLong");
             // The 24-character input keeps only its first 20 characters, placed after the bonus
             // block, which stays as it was.
             return t;
         },
         QStringLiteral("changed 0"), QStringLiteral("changed 0")},
        {"skill template",
         [](TeamDocument& d) {
             SkillTemplate bar;
             bar.primary = 10;
             bar.skills[7] = 1500;
             return d.setSkillTemplate(3, bar);
         },
         [](Team t) {
             // The expected template starts from a default SkillTemplate rather than from member
             // 3's, so setSkillTemplate replaces the whole template and member 3's attribute and
             // first skill are gone.
             at(t, 3).skillTemplate = SkillTemplate{};
             at(t, 3).skillTemplate.primary = 10;
             at(t, 3).skillTemplate.skills[7] = 1500;
             return t;
         },
         QStringLiteral("changed 3"), QStringLiteral("changed 3")},
        {"main equipment given", [](TeamDocument& d) { return d.setEquipmentSet(4, 1, staff()); },
         [](Team t) {
             // Set number 1 is the main equipment, held in hasEquipment and equipment; set 3 is
             // weapon set 3.
             at(t, 4).hasEquipment = true;
             at(t, 4).equipment = staff();
             return t;
         },
         QStringLiteral("changed 4"), QStringLiteral("changed 4")},
        {"weapon set 3 given", [](TeamDocument& d) { return d.setEquipmentSet(0, 3, staff()); },
         [](Team t) {
             at(t, 0).hasWeaponSet3 = true;
             at(t, 0).weaponSet3 = staff();
             return t;
         },
         QStringLiteral("changed 0"), QStringLiteral("changed 0")},
        {"main equipment taken away", [](TeamDocument& d) { return d.setEquipmentSet(0, 1, std::nullopt); },
         [](Team t) {
             // Taking a set away clears its flag and also resets its template to a default one.
             at(t, 0).hasEquipment = false;
             at(t, 0).equipment = EquipmentTemplate{};
             return t;
         },
         QStringLiteral("changed 0"), QStringLiteral("changed 0")},
        {"a whole character replaced", [](TeamDocument& d) { return d.replaceCharacter(2, TeamCharacter{}); },
         [&](Team t) {
             // A default TeamCharacter replaces row 2 whole, including its text and assignment
             // field.
             return reordered(t, {0, 1, -1, 3, 4});
         },
         QStringLiteral("changed 2"), QStringLiteral("changed 2")},
        {"swap", [](TeamDocument& d) { return d.swapCharacters(0, 4); },
         [&](Team t) {
             // The done signals name the first argument's row first; undo emits them in the
             // opposite order.
             return reordered(t, {4, 1, 2, 3, 0});
         },
         QStringLiteral("changed 0, changed 4"), QStringLiteral("changed 4, changed 0")},
        {"copy over another", [](TeamDocument& d) { return d.copyCharacter(1, 3); },
         [&](Team t) {
             // The first argument is the source and the second the place overwritten, so row 1's
             // character ends up at both 1 and 3.
             return reordered(t, {0, 1, 2, 1, 4});
         },
         QStringLiteral("changed 3"), QStringLiteral("changed 3")},
        {"insert in the middle", [](TeamDocument& d) { return d.insertCharacter(2); },
         [&](Team t) {
             // Given no character, insertCharacter puts a default one at 2 and shifts rows 2 to 4
             // down by one. The insert is reported before the new count, and undo reports the
             // removal before the old count.
             return reordered(t, {0, 1, -1, 2, 3, 4});
         },
         QStringLiteral("inserted 2, count 6"), QStringLiteral("removed 2, count 5")},
        {"append a given character", [](TeamDocument& d) { return d.appendCharacter(member(9)); },
         [&](Team t) {
             // An append lands at the current count, 5, and raises the count to 6.
             t.count = 6;
             at(t, 5) = member(9);
             return t;
         },
         QStringLiteral("inserted 5, count 6"), QStringLiteral("removed 5, count 5")},
        {"remove", [](TeamDocument& d) { return d.removeCharacter(1); },
         [&](Team t) {
             // Rows after the removed one move up one place, and the emptied place 4 must become a
             // default character.
             return reordered(t, {0, 2, 3, 4});
         },
         QStringLiteral("removed 1, count 4"), QStringLiteral("inserted 1, count 5")},
        {"remove the last", [](TeamDocument& d) { return d.removeCharacter(4); },
         [&](Team t) {
             return reordered(t, {0, 1, 2, 3});
         },
         QStringLiteral("removed 4, count 4"), QStringLiteral("inserted 4, count 5")},
        {"move down", [](TeamDocument& d) { return d.moveCharacter(0, 3); },
         [&](Team t) {
             // Moving row 0 to 3 shifts rows 1 to 3 up one place. Only one moved signal is
             // emitted, and undo reports the reverse move from 3 to 0.
             return reordered(t, {1, 2, 3, 0, 4});
         },
         QStringLiteral("moved 0 3"), QStringLiteral("moved 3 0")},
        {"move up to the top", [](TeamDocument& d) { return d.moveCharacter(4, 0); },
         [&](Team t) {
             // Moving up shifts the rows in between down: row 4 goes to the top and rows 0 to 3
             // become 1 to 4.
             return reordered(t, {4, 0, 1, 2, 3});
         },
         QStringLiteral("moved 4 0"), QStringLiteral("moved 0 4")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new document and log, so no undo entry or signal carries over from an
        // earlier case.
        TeamDocument document(start);
        SignalLog log(document);
        const Team expected = c.expected(start);

        // The helper receives the edit, a reader of the document's current team text, the start
        // and expected texts, and both signal strings. Per the Case fields, redo must emit the
        // done signals again.
        test::expectDoneUndoneRedone<TeamDocument>(
            document, log, c.edit, [&] { return describe(document.team()); }, describe(start),
            describe(expected), c.doneSignals, c.undoneSignals);
    }
}

TEST(TeamDocument, EditsInARowUndoBackToTheSavedTeam) {
    // Characters past the count are dropped when the document opens, so the
    // team grows and shrinks back to exactly what it was.
    Team start = fiveMembers();
    // Place 8 lies past the count of 5, so this character is not part of the team.
    at(start, 8) = member(8);
    Team opened = start;
    // What the document should hold once opened: the same team with place 8 back to a default
    // character.
    at(opened, 8) = TeamCharacter{};

    TeamDocument document(start);
    EXPECT_EQ(describe(document.team()), describe(opened));
    ASSERT_TRUE(document.appendCharacter(member(7)));
    ASSERT_TRUE(document.moveCharacter(5, 0));
    // The saved point comes after two pushed commands, so it sits at undo index 2.
    document.markSaved();
    const Team saved = document.team();

    ASSERT_TRUE(document.removeCharacter(3));
    ASSERT_TRUE(document.swapCharacters(0, 1));
    ASSERT_TRUE(document.setName(4, QStringLiteral("Runner")));
    // Four more commands bring the stack to index 6; this insertCharacter overload is given the
    // character to insert.
    ASSERT_TRUE(document.insertCharacter(0, member(6)));
    EXPECT_TRUE(document.isModified());

    // Undoing back to index 2 reaches the saved point, so the document is unmodified and equals
    // the team taken at markSaved.
    document.undoStack()->setIndex(2);
    EXPECT_FALSE(document.isModified());
    EXPECT_EQ(describe(document.team()), describe(saved));
    // Going back before the saved point marks the document modified again. The team matches the
    // opened one, with place 8 still cleared rather than restored from the constructor's argument.
    document.undoStack()->setIndex(0);
    EXPECT_TRUE(document.isModified());
    EXPECT_EQ(describe(document.team()), describe(opened));
}

TEST(TeamDocument, AnEditedTeamKeepsFourToTwelveCharacters) {
    // A team read from a code may hold fewer than four: it can grow, not shrink.
    TeamDocument small(teamOf(2));
    // Two characters is below MinEditedCount, so removing is refused even at row 0.
    EXPECT_FALSE(small.canRemoveCharacter());
    EXPECT_FALSE(small.removeCharacter(0));
    EXPECT_TRUE(small.canInsertCharacter());
    // Ten appends take the count from 2 to Team::MaxCharacters, 12, each pushing one command.
    for (int count = 3; count <= Team::MaxCharacters; ++count)
        ASSERT_TRUE(small.appendCharacter()) << count;
    EXPECT_EQ(small.count(), 12);
    EXPECT_FALSE(small.canInsertCharacter());
    // At 12, both append and insert are refused without pushing, so the stack stays at 10.
    EXPECT_FALSE(small.appendCharacter());
    EXPECT_FALSE(small.insertCharacter(0));
    EXPECT_EQ(small.undoStack()->count(), 10);

    // Eight removals bring the count from 12 down to MinEditedCount, 4, which makes 10 + 8 = 18
    // commands.
    for (int count = 11; count >= TeamDocument::MinEditedCount; --count)
        ASSERT_TRUE(small.removeCharacter(0)) << count;
    EXPECT_EQ(small.count(), 4);
    // At four characters the next removal is refused and pushes nothing.
    EXPECT_FALSE(small.removeCharacter(0));
    EXPECT_EQ(small.undoStack()->count(), 18);
}

// A refused edit returns false and an edit that changes nothing returns true. Neither pushes a
// command, marks the document modified, changes the team or emits a signal.
TEST(TeamDocument, RefusedAndEmptyEditsPushNothing) {
    TeamCharacter sixteenAttributes = member(1);
    // Both replaceCharacter and insertCharacter refuse a character with an attributeCount of 16.
    sixteenAttributes.skillTemplate.attributeCount = 16;
    TeamCharacter eightItems = member(1);
    // The eight-item set is refused even though hasWeaponSet4 stays false, so the check also
    // covers a set that is not present.
    eightItems.weaponSet4.itemCount = 8;

    struct Case {
        const char* name;
        std::function<bool(TeamDocument&)> edit;
        bool accepted; // an edit that changes nothing is accepted
    };
    // With a count of 5, a row below 0 or at 5 and beyond is refused, as are set numbers outside 1
    // to 4 and names holding a line feed or a carriage return.
    const Case cases[] = {
        {"character -1", [](TeamDocument& d) { return d.setName(-1, QStringLiteral("A")); }, false},
        {"a character past the count",
         [](TeamDocument& d) { return d.setDescription(5, QStringLiteral("A")); }, false},
        {"assignee past the count", [](TeamDocument& d) { return d.setAssignee(5, QStringLiteral("A")); },
         false},
        {"skill template past the count", [](TeamDocument& d) { return d.setSkillTemplate(7, {}); }, false},
        {"equipment set 0", [](TeamDocument& d) { return d.setEquipmentSet(0, 0, staff()); }, false},
        {"equipment set 5", [](TeamDocument& d) { return d.setEquipmentSet(0, 5, staff()); }, false},
        {"a name with a line feed", [](TeamDocument& d) { return d.setName(0, QStringLiteral("A\nB")); },
         false},
        {"a name with a carriage return",
         [](TeamDocument& d) { return d.setName(0, QStringLiteral("A\rB")); }, false},
        {"a template of 16 attributes",
         [&](TeamDocument& d) { return d.replaceCharacter(0, sixteenAttributes); }, false},
        {"a set of 8 items", [&](TeamDocument& d) { return d.replaceCharacter(0, eightItems); }, false},
        {"inserting a character of 16 attributes",
         [&](TeamDocument& d) { return d.insertCharacter(0, sixteenAttributes); }, false},
        {"swap with one past the count", [](TeamDocument& d) { return d.swapCharacters(0, 5); }, false},
        {"copy from past the count", [](TeamDocument& d) { return d.copyCharacter(5, 0); }, false},
        {"copy over one past the count", [](TeamDocument& d) { return d.copyCharacter(0, 5); }, false},
        {"insert past the end", [](TeamDocument& d) { return d.insertCharacter(6); }, false},
        {"insert at -1", [](TeamDocument& d) { return d.insertCharacter(-1); }, false},
        {"remove past the count", [](TeamDocument& d) { return d.removeCharacter(5); }, false},
        {"move to past the count", [](TeamDocument& d) { return d.moveCharacter(0, 5); }, false},
        {"move from -1", [](TeamDocument& d) { return d.moveCharacter(-1, 0); }, false},
        {"the same name", [](TeamDocument& d) { return d.setName(3, QStringLiteral("Member 3")); }, true},
        {"no equipment taken from one without",
         [](TeamDocument& d) { return d.setEquipmentSet(3, 2, std::nullopt); }, true},
        {"swap with itself", [](TeamDocument& d) { return d.swapCharacters(2, 2); }, true},
        {"copy over itself", [](TeamDocument& d) { return d.copyCharacter(2, 2); }, true},
        {"move to its own place", [](TeamDocument& d) { return d.moveCharacter(4, 4); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from its own five-member document, so earlier cases cannot leave
        // commands or changes behind.
        TeamDocument document(fiveMembers());
        SignalLog log(document);
        EXPECT_EQ(c.edit(document), c.accepted);
        EXPECT_EQ(document.undoStack()->count(), 0);
        EXPECT_FALSE(document.isModified());
        EXPECT_EQ(describe(document.team()), describe(fiveMembers()));
        // take() must give an empty string, because no signal may be emitted by a refused or empty
        // edit.
        EXPECT_EQ(log.take(), QString());
    }
}
