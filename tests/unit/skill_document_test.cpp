// The skill template document: each edit done, undone and redone exactly, the
// signals an editor repaints by, the modified flag following saves, rank steps
// merging into one undo step, and edits refused without a trace.
#include "document_test_support.h"
#include "documents/skill_document.h"
#include "skill_test_support.h"

#include <QStringList>
#include <QUndoStack>
#include <functional>
#include <gtest/gtest.h>

using namespace tessel;
using test::assassinBar;

namespace {

// Every field, the unused attribute entries included: the code is written in
// array order, so the order and the entries past the count matter.
std::string describe(const SkillTemplate& t) {
    QStringList parts;
    parts << QStringLiteral("type %1 header %2 widths %3/%4/%5")
                 .arg(t.templateType)
                 .arg(t.headerBits)
                 .arg(t.professionBitsCode)
                 .arg(t.attributeBitsCode)
                 .arg(t.skillBitsCode);
    parts << QStringLiteral("professions %1/%2").arg(t.primary).arg(t.secondary);
    QStringList attributes;
    for (const AttributeRank& entry : t.attributes)
        attributes << QStringLiteral("%1:%2").arg(entry.attributeId).arg(entry.rank);
    parts << QStringLiteral("attributes %1 [%2]").arg(t.attributeCount).arg(attributes.join(u' '));
    QStringList skills;
    for (const int id : t.skills)
        skills << QString::number(id);
    parts << QStringLiteral("skills [%1]").arg(skills.join(u' '));
    // Joined into one std::string so that gtest prints the whole template whenever two differ.
    return parts.join(u"; ").toStdString();
}

// The signals in the order they came.
class SignalLog : public test::SignalLogBase {
public:
    // Each signal appends one text to entries, with slotChanged carrying its slot number, so a
    // test can compare the exact sequence that came.
    explicit SignalLog(SkillDocument& document) {
        QObject::connect(&document, &SkillDocument::slotChanged,
                         [this](int slot) { entries << QStringLiteral("slot %1").arg(slot); });
        QObject::connect(&document, &SkillDocument::attributesChanged,
                         [this] { entries << QStringLiteral("attributes"); });
        QObject::connect(&document, &SkillDocument::professionsChanged,
                         [this] { entries << QStringLiteral("professions"); });
        QObject::connect(&document, &SkillDocument::templateReplaced,
                         [this] { entries << QStringLiteral("replaced"); });
    }
};

} // namespace

TEST(SkillDocument, EachEditIsDoneUndoneAndRedoneExactly) {
    struct Case {
        const char* name;
        std::function<bool(SkillDocument&)> edit;
        std::function<void(SkillTemplate&)> expected;
        QString signalsEmitted; // the same on do, undo and redo
    };
    const SkillTemplate bar = assassinBar();
    // The cases pin down the start bar. Skills 952, 1018 and 25 sit in slots 1, 2 and 4, and slot
    // 7 is empty. Attributes 29, 31 and 35 fill entries 0 to 2. The professions are 7 and 1.
    const Case cases[] = {
        {"set a skill into the empty slot", [](SkillDocument& d) { return d.setSkill(7, 1018); },
         [](SkillTemplate& t) { t.skills[7] = 1018; }, QStringLiteral("slot 7")},
        {"replace a skill", [](SkillDocument& d) { return d.setSkill(2, 25); },
         [](SkillTemplate& t) { t.skills[2] = 25; }, QStringLiteral("slot 2")},
        {"clear a slot", [](SkillDocument& d) { return d.clearSlot(0); },
         [](SkillTemplate& t) { t.skills[0] = 0; }, QStringLiteral("slot 0")},
        {"swap two slots", [](SkillDocument& d) { return d.swapSlots(6, 1); },
         [](SkillTemplate& t) { std::swap(t.skills[1], t.skills[6]); }, QStringLiteral("slot 1, slot 6")},
        {"move a skill to the empty slot", [](SkillDocument& d) { return d.moveSkill(1, 7); },
         [](SkillTemplate& t) { t.skills[7] = 952, t.skills[1] = 0; }, QStringLiteral("slot 1, slot 7")},
        {"move a skill over another", [](SkillDocument& d) { return d.moveSkill(4, 0); },
         [](SkillTemplate& t) { t.skills[0] = 25, t.skills[4] = 0; }, QStringLiteral("slot 0, slot 4")},
        {"change a rank where it stands", [](SkillDocument& d) { return d.setAttributeRank(31, 9); },
         [](SkillTemplate& t) { t.attributes[1].rank = 9; }, QStringLiteral("attributes")},
        {"add an attribute after the others", [](SkillDocument& d) { return d.setAttributeRank(17, 4); },
         [](SkillTemplate& t) {
             // A new attribute goes after the three already held, into entry 3, and the count
             // grows from 3 to 4.
             t.attributes[3] = {17, 4}, t.attributeCount = 4;
         },
         QStringLiteral("attributes")},
        {"rank 0 removes an attribute from the middle",
         [](SkillDocument& d) { return d.setAttributeRank(31, 0); },
         [](SkillTemplate& t) {
             // Removing 31 from entry 1 shifts 35 down into it and resets entry 2 to a default
             // AttributeRank. The held entries stay packed at the front, with a count of 2.
             t.attributes[1] = {35, 12}, t.attributes[2] = {}, t.attributeCount = 2;
         },
         QStringLiteral("attributes")},
        {"set both professions", [](SkillDocument& d) { return d.setProfessions(3, 0); },
         [](SkillTemplate& t) { t.primary = 3, t.secondary = 0; }, QStringLiteral("professions")},
        {"set the secondary alone", [](SkillDocument& d) { return d.setProfessions(7, 6); },
         [](SkillTemplate& t) { t.secondary = 6; }, QStringLiteral("professions")},
        {"swap the professions", [](SkillDocument& d) { return d.swapProfessions(); },
         [](SkillTemplate& t) { t.primary = 1, t.secondary = 7; }, QStringLiteral("professions")},
        {"replace the whole template",
         [](SkillDocument& d) {
             SkillTemplate pasted;
             pasted.templateType = 0;
             pasted.headerBits = 4;
             pasted.primary = 5;
             pasted.attributeCount = 1;
             pasted.attributes[0] = {0, 12};
             pasted.skills[3] = 1;
             return d.replaceTemplate(pasted);
         },
         [](SkillTemplate& t) {
             // Starting from a default SkillTemplate shows that nothing of the bar survives a
             // replace: every field the paste leaves unset takes its default.
             t = SkillTemplate{};
             t.templateType = 0;
             t.headerBits = 4;
             t.primary = 5;
             t.attributeCount = 1;
             t.attributes[0] = {0, 12};
             t.skills[3] = 1;
         },
         QStringLiteral("replaced")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh document per case keeps one case's edit and undo history out of the next.
        SkillDocument document(bar);
        // Two-slot edits log the lower slot first whatever the argument order, as swapSlots(6, 1)
        // and moveSkill(4, 0) expect.
        SignalLog log(document);
        SkillTemplate expected = bar;
        c.expected(expected);

        // The state is read through a lambda so the helper can sample it at each step. The same
        // signal text is passed twice, matching the case comment that do, undo and redo all emit
        // alike.
        test::expectDoneUndoneRedone<SkillDocument>(
            document, log, c.edit, [&] { return describe(document.skillTemplate()); }, describe(bar),
            describe(expected), c.signalsEmitted, c.signalsEmitted);
    }
}

TEST(SkillDocument, AnAttributeHeldTwiceChangesAndGoesEverywhere) {
    // A hand-made code may name an attribute twice; readers take the last entry.
    SkillTemplate bar = assassinBar();
    // Entry 3 repeats attribute 31, so 31 is held at entries 1 and 3, with a count of 4.
    bar.attributes[3] = {31, 5};
    bar.attributeCount = 4;
    SkillDocument document(bar);

    // One edit rewrites every entry for the attribute, not just one of them.
    ASSERT_TRUE(document.setAttributeRank(31, 7));
    EXPECT_EQ(document.skillTemplate().attributes[1], (AttributeRank{31, 7}));
    EXPECT_EQ(document.skillTemplate().attributes[3], (AttributeRank{31, 7}));

    // Rank 0 removes both copies: 35 moves up from entry 2 to entry 1 and the count drops from 4
    // to 2. That is the same result as removing 31 from the plain bar.
    ASSERT_TRUE(document.setAttributeRank(31, 0));
    SkillTemplate expected = assassinBar();
    expected.attributes[1] = {35, 12};
    expected.attributes[2] = {};
    expected.attributeCount = 2;
    EXPECT_EQ(describe(document.skillTemplate()), describe(expected));

    // Going back to index 0 undoes both steps and must restore the doubled entry exactly, not a
    // packed version of it.
    document.undoStack()->setIndex(0);
    EXPECT_EQ(describe(document.skillTemplate()), describe(bar));
}

TEST(SkillDocument, RankStepsOfOneAttributeUndoAsOne) {
    const SkillTemplate bar = assassinBar();
    SkillDocument document(bar);
    // Five rank steps of attribute 31 merge into one undo command, which leaves a count of 1 and
    // the last rank, 8.
    for (int rank = 4; rank <= 8; ++rank)
        ASSERT_TRUE(document.setAttributeRank(31, rank));
    EXPECT_EQ(document.undoStack()->count(), 1);
    EXPECT_EQ(document.skillTemplate().attributes[1].rank, 8);

    // Another attribute, or another edit between, starts a new step.
    ASSERT_TRUE(document.setAttributeRank(29, 11));
    ASSERT_TRUE(document.setAttributeRank(29, 10));
    ASSERT_TRUE(document.setSkill(7, 1));
    ASSERT_TRUE(document.setAttributeRank(29, 9));
    EXPECT_EQ(document.undoStack()->count(), 4);

    // The first two undos remove rank 9 and the skill in slot 7, which leaves 10, the merged
    // step's last rank. The third undo restores 29's start rank of 12.
    document.undoStack()->undo();
    document.undoStack()->undo();
    EXPECT_EQ(document.skillTemplate().attributes[0].rank, 10);
    document.undoStack()->undo();
    EXPECT_EQ(document.skillTemplate().attributes[0].rank, 12);
    document.undoStack()->undo();
    EXPECT_EQ(describe(document.skillTemplate()), describe(bar));
    // Back at index 0, the state the document opened with counts as unmodified.
    EXPECT_FALSE(document.isModified());

    // Redo reapplies the whole merged step of attribute 31 at once, straight to rank 8.
    document.undoStack()->redo();
    EXPECT_EQ(document.skillTemplate().attributes[1].rank, 8);
}

TEST(SkillDocument, RankStepsBackToTheStartLeaveNothingToUndo) {
    // Up to a new attribute and back to 0: the attribute comes and goes again.
    SkillDocument document(assassinBar());
    // Steps 1, 2, 1 and 0 on the absent attribute 17 merge into one step. Because that step ends
    // where the bar began, no command remains on the stack.
    for (const int rank : {1, 2, 1, 0})
        ASSERT_TRUE(document.setAttributeRank(17, rank));
    EXPECT_EQ(document.undoStack()->count(), 0);
    EXPECT_FALSE(document.isModified());
    EXPECT_EQ(describe(document.skillTemplate()), describe(assassinBar()));
}

TEST(SkillDocument, ModifiedFollowsTheSavedState) {
    SkillDocument document(assassinBar());
    QList<bool> changes;
    QObject::connect(&document, &Document::modifiedChanged,
                     [&changes](bool modified) { changes << modified; });

    ASSERT_TRUE(document.setAttributeRank(31, 4));
    // The current undo index becomes the saved state, as the undo back to it below confirms.
    document.markSaved();
    EXPECT_FALSE(document.isModified());

    // A save ends the merging of rank steps: the step after it undoes alone.
    ASSERT_TRUE(document.setAttributeRank(31, 5));
    EXPECT_EQ(document.undoStack()->count(), 2);
    document.undoStack()->undo();
    EXPECT_FALSE(document.isModified()) << "back at the saved state";
    EXPECT_EQ(document.skillTemplate().attributes[1].rank, 4);
    document.undoStack()->undo();
    EXPECT_TRUE(document.isModified()) << "before the saved state";
    document.undoStack()->redo();
    EXPECT_FALSE(document.isModified());
    // Tracing modifiedChanged: the first rank edit gives true, markSaved false, the rank 5 edit
    // true, the first undo false, the second undo true and the redo false. Each flip emits once.
    EXPECT_EQ(changes, (QList<bool>{true, false, true, false, true, false}));

    // A document no file holds stays modified whatever is undone.
    document.markUnsaved();
    EXPECT_TRUE(document.isModified());
    document.undoStack()->setIndex(0);
    EXPECT_TRUE(document.isModified());
    document.markSaved();
    EXPECT_FALSE(document.isModified());
}

TEST(SkillDocument, RefusedAndEmptyEditsPushNothing) {
    SkillTemplate full = assassinBar();
    // Entries from 3 onward get ids 4 and up at rank 1, so every entry up to MaxAttributes is held
    // and no new attribute fits.
    full.attributeCount = SkillTemplate::MaxAttributes;
    for (int i = 3; i < SkillTemplate::MaxAttributes; ++i)
        full.attributes[static_cast<std::size_t>(i)] = {i + 1, 1};
    SkillTemplate noSecondary = assassinBar();
    noSecondary.secondary = 0;
    SkillTemplate tooManyAttributes = assassinBar();
    // Only the count changes: a paste claiming 16 attributes is refused even though its entries
    // are the bar's.
    tooManyAttributes.attributeCount = 16;

    struct Case {
        const char* name;
        SkillTemplate start;
        std::function<bool(SkillDocument&)> edit;
        bool accepted; // an edit that changes nothing is accepted
    };
    // The refusals cover slots outside 0 to 7, negative or too-wide skill ids (1 << 23 is
    // refused), ranks of 16 or below 0, profession 11 and negative ids. The accepted cases change
    // nothing and still return true.
    const Case cases[] = {
        {"slot -1", assassinBar(), [](SkillDocument& d) { return d.setSkill(-1, 1); }, false},
        {"slot 8", assassinBar(), [](SkillDocument& d) { return d.clearSlot(8); }, false},
        {"negative skill id", assassinBar(), [](SkillDocument& d) { return d.setSkill(0, -1); }, false},
        {"skill id wider than its field", assassinBar(),
         [](SkillDocument& d) { return d.setSkill(0, 1 << 23); }, false},
        {"swap with slot 8", assassinBar(), [](SkillDocument& d) { return d.swapSlots(0, 8); }, false},
        {"move from slot -1", assassinBar(), [](SkillDocument& d) { return d.moveSkill(-1, 0); }, false},
        {"rank 16", assassinBar(), [](SkillDocument& d) { return d.setAttributeRank(31, 16); }, false},
        {"negative rank", assassinBar(), [](SkillDocument& d) { return d.setAttributeRank(31, -1); }, false},
        {"negative attribute id", assassinBar(), [](SkillDocument& d) { return d.setAttributeRank(-2, 3); },
         false},
        {"a sixteenth attribute", full, [](SkillDocument& d) { return d.setAttributeRank(40, 1); }, false},
        {"profession 11", assassinBar(), [](SkillDocument& d) { return d.setProfessions(11, 1); }, false},
        {"negative secondary", assassinBar(), [](SkillDocument& d) { return d.setProfessions(7, -1); },
         false},
        {"swap without a secondary", noSecondary, [](SkillDocument& d) { return d.swapProfessions(); },
         false},
        {"paste of 16 attributes", assassinBar(),
         [&](SkillDocument& d) { return d.replaceTemplate(tooManyAttributes); }, false},
        {"the same skill", assassinBar(), [](SkillDocument& d) { return d.setSkill(2, 1018); }, true},
        {"move to its own slot", assassinBar(), [](SkillDocument& d) { return d.moveSkill(3, 3); }, true},
        {"swap a slot with itself", assassinBar(), [](SkillDocument& d) { return d.swapSlots(7, 7); }, true},
        {"the same rank", assassinBar(), [](SkillDocument& d) { return d.setAttributeRank(29, 12); }, true},
        {"rank 0 of an absent attribute", assassinBar(),
         [](SkillDocument& d) { return d.setAttributeRank(17, 0); }, true},
        {"the same rank with fifteen held", full, [](SkillDocument& d) { return d.setAttributeRank(4, 1); },
         true},
        {"the same professions", assassinBar(), [](SkillDocument& d) { return d.setProfessions(7, 1); },
         true},
        {"paste of the same template", assassinBar(),
         [](SkillDocument& d) { return d.replaceTemplate(assassinBar()); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SkillDocument document(c.start);
        SignalLog log(document);
        // Whether refused or accepted, the edit must leave no undo command and no modified flag,
        // an unchanged template and an empty signal log.
        EXPECT_EQ(c.edit(document), c.accepted);
        EXPECT_EQ(document.undoStack()->count(), 0);
        EXPECT_FALSE(document.isModified());
        EXPECT_EQ(describe(document.skillTemplate()), describe(c.start));
        EXPECT_EQ(log.take(), QString());
    }
}
