// The equipment editor over real templates: rows and panel, the status strip,
// the pickers (their answers given by the test), dyes, professions, unknown
// ids, and undo of each kind of edit.
#include "documents/equipment_document.h"
#include "engine/equipment/equipment_template.h"
#include "started_main_window.h"
#include "ui/editors/equipment/equipment_editor.h"
#include "ui/editors/equipment/vitals_bar.h"

#include <QCheckBox>
#include <QLabel>
#include <QTest>
#include <QToolButton>
#include <QUndoStack>

using namespace tessel;

namespace {

// A Monk's holy staff and five pieces of Canthan armour with Survivor
// insignias, a superior and three minor Monk runes and a rune of Vitae.
const QString MonkCode = QStringLiteral("PkpBUnYjleqwmkI900mkIDLbikIHRvmkILhzmkINBA");

// Writes the code into a template file and opens it through the commands. It records the code as
// the editor writes it right after opening, so later checks compare with that and not with the
// public string.
struct Editor : StartedMainWindow {
    EquipmentEditor* editor = nullptr;
    QString opened; // the code as the editor writes it, right after opening
    int pickerCalls = 0;
    PickerRequest lastRequest{};
    PickerResult answer;

    explicit Editor(const QString& code = MonkCode) {
        const QString file = machine.templates() + QStringLiteral("/Equipment/Test.txt");
        ProgramMachine::write(file, (code + QStringLiteral("\r\n")).toUtf8());
        commands->openFile(file);
        editor = qobject_cast<EquipmentEditor*>(form->documents().active());
        if (editor)
            opened = editor->code();
        // The picker hook counts its calls, records the request and returns whatever answer the
        // test has set. No hook is installed if the file did not open as an equipment editor.
        if (editor)
            editor->setPicker([this](const PickerRequest& request, const std::vector<PickerEntry>&) {
                ++pickerCalls;
                lastRequest = request;
                return answer;
            });
    }
    const EquipSlot& slot(int programSlot) const { return editor->document().equipSlot(programSlot); }
};

} // namespace

class EquipmentEditorTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aNewTemplateShowsUnusedRowsAndTheBaseVitals() {
        Editor p(QStringLiteral("PEBA"));
        QVERIFY(p.editor);
        // Slot numbers run from 1 to Count inclusive, and every row of an empty template reads as
        // empty.
        for (int slot = 1; slot <= ProgramSlot::Count; ++slot)
            QCOMPARE(p.editor->rowWidget(slot)->accessibleName(),
                     programSlotName(slot) + QStringLiteral(": empty"));
        // These are the base vitals of a template with nothing equipped and no profession.
        QCOMPARE(p.editor->status().health, 480);
        QCOMPARE(p.editor->status().energy, 20);
        QCOMPARE(p.editor->status().energyRegeneration, 2);
        QCOMPARE(p.editor->energyBar()->text(), QStringLiteral(" 20 >>"));
        QCOMPARE(p.editor->healthBar()->accessibleName(), QStringLiteral("Health: 480, regeneration 0"));
        QCOMPARE(p.editor->bonusesLabel()->text(), QStringLiteral("None"));

        // Saving an empty row's item gives it "[Previous Item]"; one undo step.
        p.editor->inUseBox(ProgramSlot::Chest)->click();
        QCOMPARE(p.slot(ProgramSlot::Chest).itemId, 0);
        QVERIFY(p.slot(ProgramSlot::Chest).inUse);
        p.editor->undoStack()->undo();
        QCOMPARE(p.slot(ProgramSlot::Chest).itemId, EmptySlotId);
        QVERIFY(!p.editor->isModified());
    }

    void aRealTemplateShowsItsItemsAndStatus() {
        Editor p;
        QVERIFY(p.editor);
        QCOMPARE(p.editor->profession(), 3); // Monk
        QVERIFY(p.editor->rowWidget(ProgramSlot::Weapon)
                    ->accessibleName()
                    .contains(QStringLiteral("Holy Staff")));
        QVERIFY(p.editor->rowWidget(ProgramSlot::Chest)
                    ->accessibleName()
                    .contains(QStringLiteral("Canthan Vestments")));
        QCOMPARE(p.editor->rowWidget(ProgramSlot::Offhand)->accessibleName(),
                 QStringLiteral("Offhand Item: empty"));
        QVERIFY(p.editor->status().health > 480); // Vigor, Vitae and the insignias add health
        QVERIFY(p.editor->status().attributeBonuses.contains(QStringLiteral("Healing Prayers")));
        p.editor->selectSlot(ProgramSlot::Chest);
        // Selecting a slot fills the side panel's item and upgrade buttons from that slot.
        QVERIFY(p.editor->itemButton()->accessibleName().contains(QStringLiteral("Canthan Vestments")));
        QVERIFY(p.editor->upgradeButton(UpgradeLine::Prefix)->text().contains(QStringLiteral("Survivor")));
        QCOMPARE(p.editor->upgradeButton(UpgradeLine::Inscription)->text(),
                 QStringLiteral("Cannot be upgraded with an inscription"));
        QVERIFY(!p.editor->isModified());
        // The public code carries one more padding character than a code needs.
        QCOMPARE(p.opened + u'A', MonkCode);
    }

    void cancelInThePickerChangesNothing() {
        Editor p;
        p.editor->selectSlot(ProgramSlot::Weapon);
        // An answer carrying EmptySlotId is taken as a cancel by both the item and the upgrade
        // picker. The picker is still called each time, and the last request's caption names the
        // line that was asked for.
        p.answer = {EmptySlotId, false};
        p.editor->chooseItem();
        p.editor->chooseUpgrade(UpgradeLine::Suffix);
        QCOMPARE(p.pickerCalls, 2);
        QCOMPARE(p.lastRequest.formCaption, QStringLiteral("Select Weapon Suffix"));
        QVERIFY(!p.editor->isModified());
        QCOMPARE(p.editor->code(), p.opened);
    }

    void aChosenItemGoesInAndUndoes() {
        Editor p;
        p.editor->selectSlot(ProgramSlot::Weapon);
        // After the pick the weapon holds 330; undo puts back the 336 it had when opened, and with
        // it the opened code.
        p.answer = {330, false}; // Holy Rod
        p.editor->chooseItem();
        QCOMPARE(p.lastRequest.formCaption, QStringLiteral("Select a Weapon"));
        QCOMPARE(p.slot(ProgramSlot::Weapon).itemId, 330);
        QVERIFY(p.editor->rowWidget(ProgramSlot::Weapon)->accessibleName().contains(QStringLiteral("Rod")));
        p.editor->undoStack()->undo();
        QCOMPARE(p.slot(ProgramSlot::Weapon).itemId, 336);
        QCOMPARE(p.editor->code(), p.opened);
    }

    void armourNeedsAProfessionFirst() {
        Editor p(QStringLiteral("PEBA"));
        QCOMPARE(p.editor->profession(), 0);
        p.editor->selectSlot(ProgramSlot::Chest);
        p.editor->chooseItem();
        // Without a profession the armour picker is never opened; a message explains why instead.
        QCOMPARE(p.pickerCalls, 0);
        QCOMPARE(
            p.messages.shown().back().text,
            QStringLiteral("The armor arts you can choose depend on the template's intended profession."));
    }

    void dyesFollowTheirScopeAsOneStep() {
        Editor p;
        p.editor->selectSlot(ProgramSlot::Chest);
        // Armour scope dyes every slot from FirstArmor to Count and leaves the weapon alone.
        // OnlyThis then changes just the selected chest. Each dye is one undo step, so two undos
        // bring back the opened code.
        p.editor->dyeSlots(DyeColor::Red, DyeScope::Armour);
        for (int slot = ProgramSlot::FirstArmor; slot <= ProgramSlot::Count; ++slot)
            QCOMPARE(p.slot(slot).color, int(DyeColor::Red));
        QVERIFY(p.slot(ProgramSlot::Weapon).color != int(DyeColor::Red));
        QVERIFY(p.editor->dyeButton()->accessibleName().contains(QStringLiteral("red")));
        p.editor->dyeSlots(DyeColor::Blue, DyeScope::OnlyThis);
        QCOMPARE(p.slot(ProgramSlot::Chest).color, int(DyeColor::Blue));
        QCOMPARE(p.slot(ProgramSlot::Legs).color, int(DyeColor::Red));
        p.editor->undoStack()->undo();
        p.editor->undoStack()->undo();
        QCOMPARE(p.editor->code(), p.opened);
    }

    void anotherProfessionTakesTheArmourOfThisOne() {
        Editor p;
        // Changing the profession replaces each armour piece with one whose profession code is X
        // or P, or with id 0, all as one undoable step.
        p.editor->setProfession(5); // Mesmer
        for (int slot = ProgramSlot::FirstArmor; slot <= ProgramSlot::Count; ++slot) {
            const ItemRecord* item = p.engines.items.items.find(p.slot(slot).itemId);
            QVERIFY(item);
            QVERIFY2(item->professionCode == u"X" || item->professionCode == u"P" || p.slot(slot).itemId == 0,
                     qPrintable(programSlotName(slot)));
        }
        QVERIFY(p.editor->isModified());
        p.editor->undoStack()->undo();
        QCOMPARE(p.editor->code(), p.opened);
    }

    void unknownIdsShowAnErrorAndNeverIndexTheTables() {
        Editor p;
        // Ids with no table entry are set straight on the document, bypassing the pickers. The row
        // and the upgrade button must show error text, and the status is still computed.
        QVERIFY(p.editor->document().setItem(ProgramSlot::Weapon, 600));
        QVERIFY(p.editor->document().setUpgrade(ProgramSlot::Chest, UpgradeField::Suffix, 30000));
        p.editor->selectSlot(ProgramSlot::Weapon);
        QVERIFY(p.editor->rowWidget(ProgramSlot::Weapon)
                    ->accessibleName()
                    .contains(QStringLiteral("Error: Unknown Item")));
        p.editor->selectSlot(ProgramSlot::Chest);
        QCOMPARE(p.editor->upgradeButton(UpgradeLine::Suffix)->text(),
                 QStringLiteral("Error: Unknown Upgrade"));
        QVERIFY(p.editor->status().health > 0);
    }
};

// QTEST_MAIN gives the widgets under test a QApplication.
QTEST_MAIN(EquipmentEditorTest)
#include "equipment_editor_test.moc"
