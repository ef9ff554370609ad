// The equipment document: each edit of the seven slots done, undone and redone
// exactly with a signal for each slot it touched, several slots dyed as one
// step, and edits refused as a whole.
#include "document_test_support.h"
#include "documents/equipment_document.h"

#include <QStringList>
#include <QUndoStack>
#include <functional>
#include <gtest/gtest.h>

using namespace tessel;

namespace {

// Checks the equipment document's undoable edits by rendering its slots to text and recording the
// slot signals it emits. The first test runs each edit on a fresh document built from
// swordAndArmor and builds the expected slots by patching a copy of that start. It then passes the
// before text, the after text and the signal text to test::expectDoneUndoneRedone. The second test
// puts the save point after one edit and follows isModified across three undos. The third checks
// that refused or no-op edits return their flag and push no command, leaving the slots, the
// modified flag and the signal log as they were.
std::string describe(const EquipSlots& slots) {
    QStringList parts;
    // Index 0 is rendered as well, so any write outside the program slots also shows up in a
    // comparison.
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const EquipSlot& s = slots[i];
        // Each field has its own placeholder, so two slots that differ in a single upgrade id
        // render differently; " in use" is added only when the flag is set.
        parts << QStringLiteral("%1: item %2 dye %3 upgrades %4/%5/%6%7")
                     .arg(i)
                     .arg(s.itemId)
                     .arg(s.color)
                     .arg(s.prefixId)
                     .arg(s.suffixId)
                     .arg(s.inscriptionId)
                     .arg(s.inUse ? QStringLiteral(" in use") : QString());
    }
    // Returned as std::string so that a failed EXPECT_EQ prints both renderings in full.
    return parts.join(u"; ").toStdString();
}

// A sword with prefix, suffix and inscription, an empty off-hand and three
// dyed armour pieces; hands and feet unused.
EquipSlots swordAndArmor() {
    // Value-initialised, so index 0 and the Offhand, Hands and Feet slots not assigned below keep
    // the defaults EquipSlots{} gives them.
    EquipSlots slots{};
    slots[ProgramSlot::Weapon] = {1, DyeColor::Gray, 10, 30, 20, true};
    // Headgear is Red, which the refused-edits case "the colour the slot has" relies on when it
    // dyes slot 3 Red and expects no command.
    slots[ProgramSlot::Headgear] = {101, DyeColor::Red, 200, EmptySlotId, 210, true};
    slots[ProgramSlot::Chest] = {102, DyeColor::Blue, 200, EmptySlotId, 211, true};
    // The four assigned slots are in use and the Offhand is not, which gives the setInUse cases
    // one slot to switch off (Weapon) and one to switch on (Offhand).
    slots[ProgramSlot::Legs] = {104, DyeColor::Gray, EmptySlotId, EmptySlotId, EmptySlotId, true};
    return slots;
}

// Turns each slotChanged into "slot N" and each slotsReplaced into "replaced"; the expected signal
// texts in the cases are these entries as SignalLogBase returns them through take().
class SignalLog : public test::SignalLogBase {
public:
    explicit SignalLog(EquipmentDocument& document) {
        // No context object is passed, so the lambdas stay connected for the document's lifetime;
        // each test declares the log after its document, so the log is destroyed first.
        QObject::connect(&document, &EquipmentDocument::slotChanged,
                         [this](int slot) { entries << QStringLiteral("slot %1").arg(slot); });
        QObject::connect(&document, &EquipmentDocument::slotsReplaced,
                         [this] { entries << QStringLiteral("replaced"); });
    }
};

} // namespace

TEST(EquipmentDocument, EachEditIsDoneUndoneAndRedoneExactly) {
    struct Case {
        const char* name;
        std::function<bool(EquipmentDocument&)> edit;
        // Patches a copy of the start slots into the state the document must show after the edit
        // and again after redo.
        std::function<void(EquipSlots&)> expected;
        QString signalsEmitted; // the same on do, undo and redo
    };
    const EquipSlots start = swordAndArmor();
    const Case cases[] = {
        {"an item, the slot's use left alone",
         [](EquipmentDocument& d) { return d.setItem(ProgramSlot::Hands, 103); },
         [](EquipSlots& s) { s[5].itemId = 103; }, QStringLiteral("slot 5")},
        {"a prefix", [](EquipmentDocument& d) { return d.setUpgrade(1, UpgradeField::Prefix, 11); },
         [](EquipSlots& s) { s[1].prefixId = 11; }, QStringLiteral("slot 1")},
        {"a rune", [](EquipmentDocument& d) { return d.setUpgrade(6, UpgradeField::Suffix, 215); },
         [](EquipSlots& s) { s[6].suffixId = 215; }, QStringLiteral("slot 6")},
        {"an inscription removed",
         [](EquipmentDocument& d) { return d.setUpgrade(1, UpgradeField::Inscription, EmptySlotId); },
         [](EquipSlots& s) { s[1].inscriptionId = EmptySlotId; }, QStringLiteral("slot 1")},
        {"one dye", [](EquipmentDocument& d) { return d.setDye(3, DyeColor::Yellow); },
         [](EquipSlots& s) { s[3].color = DyeColor::Yellow; }, QStringLiteral("slot 3")},
        {"the armour dyed; slots already that colour stay quiet",
         [](EquipmentDocument& d) {
             // Legs (slot 6) is already Gray, so only four slots change, and the expected text
             // lists four slotChanged signals with none for slot 6.
             return d.dyeSlots({3, 4, 5, 6, 7}, DyeColor::Gray);
         },
         [](EquipSlots& s) {
             // The expectation paints all five slots, slot 6 included, because setting Gray on a
             // Gray slot leaves it as it was.
             for (int i = 3; i <= 7; ++i)
                 s[static_cast<std::size_t>(i)].color = DyeColor::Gray;
         },
         QStringLiteral("slot 3, slot 4, slot 5, slot 7")},
        {"the weapons dyed",
         [](EquipmentDocument& d) {
             // The scope is given out of order, yet the expected signals run slot 1 then slot 2.
             return d.dyeSlots({2, 1}, DyeColor::Purple);
         },
         [](EquipSlots& s) { s[1].color = s[2].color = DyeColor::Purple; }, QStringLiteral("slot 1, slot 2")},
        {"a slot taken into use", [](EquipmentDocument& d) { return d.setInUse(ProgramSlot::Offhand, true); },
         [](EquipSlots& s) { s[2].inUse = true; }, QStringLiteral("slot 2")},
        {"a slot left unused", [](EquipmentDocument& d) { return d.setInUse(ProgramSlot::Weapon, false); },
         [](EquipSlots& s) { s[1].inUse = false; }, QStringLiteral("slot 1")},
        {"a whole slot",
         [](EquipmentDocument& d) {
             // Feet (slot 7) is replaced whole and reports one slotChanged, not slotsReplaced,
             // which only the replaceSlots case expects.
             return d.setSlot(ProgramSlot::Feet, {105, DyeColor::Green, 201, EmptySlotId, 212, true});
         },
         [](EquipSlots& s) { s[7] = {105, DyeColor::Green, 201, EmptySlotId, 212, true}; },
         QStringLiteral("slot 7")},
        {"everything replaced", [](EquipmentDocument& d) { return d.replaceSlots(EquipSlots{}); },
         [](EquipSlots& s) { s = EquipSlots{}; }, QStringLiteral("replaced")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh document and log for each case keep undo history and signal entries from
        // carrying over between cases.
        EquipmentDocument document(start);
        SignalLog log(document);
        EquipSlots expected = start;
        c.expected(expected);

        // The getter lambda re-renders the live slots each time it is called, so the helper sees
        // the state after each step; describe(start) and describe(expected) are the texts before
        // and after the edit.
        test::expectDoneUndoneRedone<EquipmentDocument>(
            document, log, c.edit, [&] { return describe(document.equipSlots()); }, describe(start),
            describe(expected), c.signalsEmitted, c.signalsEmitted);
    }
}

// The save point comes after the first edit and two more edits follow, so the saved state is
// reached by undoing exactly two commands.
TEST(EquipmentDocument, UndoingBackToTheSavedSlotsMakesItUnmodified) {
    EquipmentDocument document(swordAndArmor());
    ASSERT_TRUE(document.setItem(1, 2));
    document.markSaved();
    // All seven slots are dyed in one call, and two undos below reach the save point, so this dye
    // counts as a single command.
    ASSERT_TRUE(document.dyeSlots({1, 2, 3, 4, 5, 6, 7}, DyeColor::Orange));
    ASSERT_TRUE(document.setInUse(7, true));
    EXPECT_TRUE(document.isModified());
    document.undoStack()->undo();
    document.undoStack()->undo();
    // Back at the save point the document reports unmodified, although the undo stack still holds
    // all three commands.
    EXPECT_FALSE(document.isModified());
    EXPECT_EQ(document.equipSlot(1).itemId, 2);
    // Chest is Blue again, as in swordAndArmor, so undoing the dye restored each slot's own
    // earlier colour rather than one shared colour.
    EXPECT_EQ(document.equipSlot(4).color, DyeColor::Blue);
    // A third undo steps behind the save point and takes back the setItem, so the document is
    // modified again.
    document.undoStack()->undo();
    EXPECT_TRUE(document.isModified());
}

TEST(EquipmentDocument, RefusedAndEmptyEditsPushNothing) {
    EquipSlots wideId = swordAndArmor();
    // The out-of-range id sits in the last slot, so refusing the paste needs a check that reaches
    // slot 7.
    wideId[ProgramSlot::Feet].suffixId = MaxCodeId + 1; // the last slot
    struct Case {
        const char* name;
        std::function<bool(EquipmentDocument&)> edit;
        bool accepted; // an edit that changes nothing is accepted
    };
    const Case cases[] = {
        {"slot 0", [](EquipmentDocument& d) { return d.setItem(0, 1); }, false},
        {"slot 8", [](EquipmentDocument& d) { return d.setInUse(8, true); }, false},
        {"a negative item id", [](EquipmentDocument& d) { return d.setItem(1, -1); }, false},
        {"an upgrade id no code can carry",
         [](EquipmentDocument& d) { return d.setUpgrade(3, UpgradeField::Prefix, MaxCodeId + 1); }, false},
        {"a negative colour", [](EquipmentDocument& d) { return d.setDye(3, -1); }, false},
        {"one slot of the scope out of range: none dyed",
         [](EquipmentDocument& d) {
             // Slots 3 and 4 are valid and only 8 is not, yet the whole call is refused and
             // neither 3 nor 4 is dyed.
             return d.dyeSlots({3, 4, 8}, DyeColor::Red);
         },
         false},
        {"a whole slot with an id out of range",
         [](EquipmentDocument& d) {
             // The item id is the field that is out of range here.
             return d.setSlot(1, {MaxCodeId + 1, 0, 0, 0, 0, true});
         },
         false},
        {"a paste with an id out of range", [&](EquipmentDocument& d) { return d.replaceSlots(wideId); },
         false},
        {"the same item", [](EquipmentDocument& d) { return d.setItem(1, 1); }, true},
        {"the colour the slot has", [](EquipmentDocument& d) { return d.setDye(3, DyeColor::Red); }, true},
        {"an empty scope", [](EquipmentDocument& d) { return d.dyeSlots({}, DyeColor::Red); }, true},
        {"a paste of the same slots", [](EquipmentDocument& d) { return d.replaceSlots(swordAndArmor()); },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EquipmentDocument document(swordAndArmor());
        SignalLog log(document);
        // Refused edits and accepted edits that change nothing differ only in this returned flag;
        // both must leave no command, no modified flag, the original slots and an empty signal
        // log.
        EXPECT_EQ(c.edit(document), c.accepted);
        EXPECT_EQ(document.undoStack()->count(), 0);
        EXPECT_FALSE(document.isModified());
        EXPECT_EQ(describe(document.equipSlots()), describe(swordAndArmor()));
        EXPECT_EQ(log.take(), QString());
    }
}
