// The item and upgrade picker and the "Paste Equipment" dialog.
#include "platform/message_service.h"
#include "program_machine.h"
#include "ui/editors/equipment/item_picker_dialog.h"
#include "ui/editors/equipment/paste_equipment_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

using namespace tessel;

namespace {

// Items and an upgrade of the shipped tables (csv.dll 1 and 2).
constexpr int EnchanterFootwear = 1;
// The ids match entries of footwear below, so a test can pick one as the current id and know its
// row: Rogue is row 0, Enchanter row 2 and Theatrical row 3.
constexpr int TheatricalFootwear = 2;
constexpr int RogueFootwear = 3;
constexpr int IcyAxeHaft = 1; // upgrade with picture 101 of img4.dll

// Fills both option captions and a fixed slot and profession, and varies only the mode and the
// current id. Tests that need another caption or a secondEnabled flag change the returned copy
// afterwards.
PickerRequest request(PickerMode mode, int currentId) {
    PickerRequest request{};
    request.mode = mode;
    request.programSlot = 7;
    request.profession = 5;
    request.groupCaption = QStringLiteral("Apply to");
    request.firstOption = QStringLiteral("This set");
    request.secondOption = QStringLiteral("All sets");
    request.currentId = currentId;
    return request;
}

// Out of the given order on purpose, with an id beyond the tables.
const std::vector<PickerEntry> footwear = {
    {RogueFootwear, QStringLiteral("Rogue Footwear"), QStringLiteral("Armor: 60\r\nMesmer")},
    {32000, QStringLiteral("Unknown Footwear"), QString()},
    {EnchanterFootwear, QStringLiteral("Enchanter Footwear"), QStringLiteral("a\r\nb\r\nc\r\nd\r\ne")},
    {TheatricalFootwear, QStringLiteral("Theatrical Footwear"), QStringLiteral("Armor: 60")},
};

// How givesTheChoice ends the dialog; each value picks one branch of its switch.
enum class Action { Cancel, Escape, NoItem, Ok, DoubleClick };

} // namespace

// These types travel through QTest data columns and QFETCH, which need them declared as metatypes.
Q_DECLARE_METATYPE(Action)
Q_DECLARE_METATYPE(Qt::CheckState)
Q_DECLARE_METATYPE(tessel::PasteEquipmentBox)

class ItemPickerDialogTest : public QObject {
    Q_OBJECT

    ProgramMachine machine_;
    // Initialised from machine_, so machine_ must stay declared above it; members are built in
    // declaration order, and reordering them would read the machine before it is constructed.
    Engines engines_ = machine_.engines();
    // Passed to startEngines in initTestCase and kept for the whole run.
    ScriptedMessageService messages_;

    // Gives an invalid index unless exactly one row is selected, so a test that compares its row()
    // with an expected row fails on no selection or on several.
    static QModelIndex selected(const ItemPickerDialog& dialog) {
        const QModelIndexList rows = dialog.list()->selectionModel()->selectedRows();
        return rows.size() == 1 ? rows.first() : QModelIndex();
    }

private Q_SLOTS:
    // Runs once before every test slot; if it fails, QtTest skips the remaining tests, since each
    // dialog below is built on these engines.
    void initTestCase() { QVERIFY(startEngines(engines_, messages_)); }

    // The model must keep the order it is given, and must neither sort by id nor drop the id 32000
    // that lies outside the tables.
    void showsTheEntriesInTheOrderGiven() {
        const ItemPickerDialog dialog(engines_, request(PickerMode::Items, EmptySlotId), footwear);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Items"));
        QCOMPARE(dialog.noItemButton()->text(), QStringLiteral("Any Item"));
        const QAbstractItemModel* model = dialog.list()->model();
        QCOMPARE(model->rowCount(), 4);
        const QStringList names = {QStringLiteral("Rogue Footwear"), QStringLiteral("Unknown Footwear"),
                                   QStringLiteral("Enchanter Footwear"),
                                   QStringLiteral("Theatrical Footwear")};
        // The accessible text is the name, then a colon and the first line of the description
        // split at CRLF, so "a\r\nb\r\nc\r\nd\r\ne" gives "Enchanter Footwear: a". An empty
        // description leaves only the name, with no colon.
        const QStringList accessible = {
            QStringLiteral("Rogue Footwear: Armor: 60"), QStringLiteral("Unknown Footwear"),
            QStringLiteral("Enchanter Footwear: a"), QStringLiteral("Theatrical Footwear: Armor: 60")};
        for (int row = 0; row < 4; ++row) {
            QCOMPARE(model->index(row, 0).data().toString(), names[row]);
            QCOMPARE(model->index(row, 0).data(Qt::AccessibleTextRole).toString(), accessible[row]);
        }
        // A known item has its 64 px picture, an id outside the tables none.
        const QPixmap known = model->index(0, 0).data(Qt::DecorationRole).value<QPixmap>();
        QVERIFY(!known.isNull());
        QCOMPARE(known.width(), 64);
        QVERIFY(model->index(1, 0).data(Qt::DecorationRole).value<QPixmap>().isNull());
        // Nothing is selected when the current id is not listed: OK has nothing to give.
        QVERIFY(!selected(dialog).isValid());
        QVERIFY(!dialog.okButton()->isEnabled());
    }

    // In Upgrades mode the picture comes by icon index: the listed upgrade gets one, while -1 and
    // 513 get a null pixmap and the dialog is still built.
    void upgradesTakeTheirPictureFromTheIconIndex() {
        PickerRequest upgrades = request(PickerMode::Upgrades, IcyAxeHaft);
        // In Upgrades mode the window title comes from formCaption. In Items mode the title is the
        // fixed "Items".
        upgrades.formCaption = QStringLiteral("Upgrades");
        const std::vector<PickerEntry> entries = {{IcyAxeHaft, QStringLiteral("Icy Axe Haft"), {}},
                                                  {-1, QStringLiteral("Broken"), {}},
                                                  {513, QStringLiteral("Beyond"), {}}};
        const ItemPickerDialog dialog(engines_, upgrades, entries);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Upgrades"));
        QCOMPARE(dialog.noItemButton()->text(), QStringLiteral("No Upgrade"));
        const QAbstractItemModel* model = dialog.list()->model();
        QVERIFY(!model->index(0, 0).data(Qt::DecorationRole).value<QPixmap>().isNull());
        QVERIFY(model->index(1, 0).data(Qt::DecorationRole).value<QPixmap>().isNull());
        QVERIFY(model->index(2, 0).data(Qt::DecorationRole).value<QPixmap>().isNull());
        // The current id IcyAxeHaft is listed first, so row 0 is preselected.
        QCOMPARE(selected(dialog).row(), 0);
    }

    // The current id is selected and scrolled into view once the dialog is shown. Down and Up then
    // move the selection even while focus is on a button.
    void selectsTheCurrentIdAndMovesWithTheArrowKeys() {
        ItemPickerDialog dialog(engines_, request(PickerMode::Items, EnchanterFootwear), footwear);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Enchanter is the third entry given, so its row is 2, not its id 1.
        QCOMPARE(selected(dialog).row(), 2);
        QVERIFY(dialog.okButton()->isEnabled());
        QVERIFY(dialog.list()->viewport()->rect().intersects(dialog.list()->visualRect(selected(dialog))));
        QTest::keyClick(dialog.list(), Qt::Key_Down);
        // Down moves the selection from row 2 to row 3.
        QCOMPARE(selected(dialog).row(), 3);
        // From a button too: the arrows always move in the list.
        QTest::keyClick(dialog.okButton(), Qt::Key_Up);
        QTest::keyClick(dialog.okButton(), Qt::Key_Up);
        // Two steps up from row 3 land on row 1, the entry with id 32000. OK then returns that id
        // even though the tables do not know it.
        QCOMPARE(selected(dialog).row(), 1);
        dialog.okButton()->click();
        QCOMPARE(dialog.result().id, 32000);
    }

    // The columns are: the action that ends the dialog, whether the second option is clicked
    // first, the expected result id, and the expected option flag. Cancel and Escape give
    // EmptySlotId and a false flag even when the second option was clicked. The no-item button
    // gives id 0.
    void givesTheChoice_data() {
        QTest::addColumn<Action>("action");
        QTest::addColumn<bool>("second");
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("secondOption");
        QTest::newRow("cancel") << Action::Cancel << true << EmptySlotId << false;
        QTest::newRow("escape") << Action::Escape << false << EmptySlotId << false;
        QTest::newRow("any item") << Action::NoItem << false << 0 << false;
        QTest::newRow("any item, all sets") << Action::NoItem << true << 0 << true;
        QTest::newRow("ok") << Action::Ok << false << TheatricalFootwear << false;
        QTest::newRow("ok, all sets") << Action::Ok << true << TheatricalFootwear << true;
        QTest::newRow("double click") << Action::DoubleClick << true << RogueFootwear << true;
    }
    void givesTheChoice() {
        QFETCH(Action, action);
        QFETCH(bool, second);
        QFETCH(int, id);
        QFETCH(bool, secondOption);
        // The current id is Theatrical, so OK returns it. The double click hits row 0 and returns
        // Rogue.
        ItemPickerDialog dialog(engines_, request(PickerMode::Items, TheatricalFootwear), footwear);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // The first option is checked on opening, so a row with second false never touches the
        // radio buttons.
        QVERIFY(dialog.firstOption()->isChecked());
        if (second)
            dialog.secondOption()->click();
        switch (action) {
        case Action::Cancel:
            dialog.cancelButton()->click();
            break;
        case Action::Escape:
            QTest::keyClick(dialog.list(), Qt::Key_Escape);
            break;
        case Action::NoItem:
            dialog.noItemButton()->click();
            break;
        case Action::Ok:
            dialog.okButton()->click();
            break;
        case Action::DoubleClick: {
            const QModelIndex first = dialog.list()->model()->index(0, 0);
            dialog.list()->scrollTo(first);
            // Lets the scroll take effect before the test reads the row's geometry.
            QCoreApplication::processEvents();
            QVERIFY(dialog.list()->viewport()->rect().contains(dialog.list()->visualRect(first).center()));
            // As a mouse sends it: press, release, press, double click.
            QWidget* viewport = dialog.list()->viewport();
            const QPoint at = dialog.list()->visualRect(first).center();
            // The first click selects row 0, so the double click that follows acts on a selected
            // row, as a real double click does.
            QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
            QTest::mousePress(viewport, Qt::LeftButton, {}, at);
            QMouseEvent doubleClick(QEvent::MouseButtonDblClick, at, viewport->mapToGlobal(at),
                                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(viewport, &doubleClick);
            break;
        }
        }
        // Every action closes the dialog, whether it chooses or cancels.
        QCOMPARE(dialog.isVisible(), false);
        QCOMPARE(dialog.result().id, id);
        QCOMPARE(dialog.result().secondOption, secondOption);
    }

    // The columns are: the second option's text, its enabled flag, the expected caption and
    // whether it can be chosen. Either an empty text or secondEnabled false shows "not available"
    // as both text and accessible name, and disables the button.
    void secondOptionOnlyWhenTheRequestHasOne_data() {
        QTest::addColumn<QString>("option");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("available");
        QTest::newRow("offered") << QStringLiteral("All sets") << true << QStringLiteral("All sets") << true;
        QTest::newRow("disabled") << QStringLiteral("All sets") << false << QStringLiteral("not available")
                                  << false;
        QTest::newRow("no text") << QString() << true << QStringLiteral("not available") << false;
    }
    void secondOptionOnlyWhenTheRequestHasOne() {
        QFETCH(QString, option);
        QFETCH(bool, enabled);
        QFETCH(QString, shown);
        QFETCH(bool, available);
        PickerRequest asked = request(PickerMode::Upgrades, EmptySlotId);
        asked.secondOption = option;
        asked.secondEnabled = enabled;
        const ItemPickerDialog dialog(engines_, asked, footwear);
        QCOMPARE(dialog.firstOption()->text(), QStringLiteral("This set"));
        QVERIFY(dialog.firstOption()->isChecked());
        QCOMPARE(dialog.secondOption()->text(), shown);
        QCOMPARE(dialog.secondOption()->accessibleName(), shown);
        QCOMPARE(dialog.secondOption()->isEnabled(), available);
    }

    // With no entries, OK stays disabled and the arrow keys select nothing. The no-item button
    // still closes the dialog with id 0.
    void anEmptyListStillOffersNoItem() {
        ItemPickerDialog dialog(engines_, request(PickerMode::Upgrades, IcyAxeHaft), {});
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.list()->model()->rowCount(), 0);
        QVERIFY(!dialog.okButton()->isEnabled());
        // Down on an empty list must neither select a row nor enable OK.
        QTest::keyClick(dialog.list(), Qt::Key_Down);
        dialog.okButton()->click(); // disabled: nothing happens
        QVERIFY(dialog.isVisible());
        QVERIFY(dialog.noItemButton()->isEnabled());
        dialog.noItemButton()->click();
        QCOMPARE(dialog.result().id, 0);
    }

    // The columns are: the weapons and armour check states, and whether OK and the keep/remove
    // choice are enabled. Any state other than Unchecked enables OK, but only the armour box opens
    // the choice. For example, "weapons cleared" enables OK while the choice stays off.
    void pasteDialogEnablesByTheParts_data() {
        QTest::addColumn<Qt::CheckState>("weapons");
        QTest::addColumn<Qt::CheckState>("armor");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("compatibility");
        QTest::newRow("nothing") << Qt::Unchecked << Qt::Unchecked << false << false;
        QTest::newRow("weapons updated") << Qt::PartiallyChecked << Qt::Unchecked << true << false;
        QTest::newRow("weapons cleared") << Qt::Checked << Qt::Unchecked << true << false;
        QTest::newRow("armor updated") << Qt::Unchecked << Qt::PartiallyChecked << true << true;
        QTest::newRow("armor cleared") << Qt::Unchecked << Qt::Checked << true << true;
        QTest::newRow("both") << Qt::Checked << Qt::PartiallyChecked << true << true;
    }
    void pasteDialogEnablesByTheParts() {
        QFETCH(Qt::CheckState, weapons);
        QFETCH(Qt::CheckState, armor);
        QFETCH(bool, ok);
        QFETCH(bool, compatibility);
        // OK is the default button exactly when it is enabled; otherwise Cancel is the default.
        const auto check = [&](const PasteEquipmentDialog& dialog) {
            QCOMPARE(dialog.okButton()->isEnabled(), ok);
            QCOMPARE(dialog.okButton()->isDefault(), ok);
            QCOMPARE(dialog.cancelButton()->isDefault(), !ok);
            QCOMPARE(dialog.keepAllButton()->isEnabled(), compatibility);
            QCOMPARE(dialog.removeForeignButton()->isEnabled(), compatibility);
            QCOMPARE(dialog.compatibilityText()->isEnabled(), compatibility);
            QCOMPARE(dialog.choice().weapons, weapons);
            QCOMPARE(dialog.choice().armor, armor);
        };
        // Preset by the caller ...
        const PasteEquipmentDialog preset({weapons, armor, false});
        check(preset);
        QVERIFY(!preset.choice().removeForeignParts);
        QVERIFY(preset.keepAllButton()->isChecked());
        // ... or changed by the user from the usual start.
        PasteEquipmentDialog changed(PasteEquipmentChoice{Qt::Checked, Qt::Checked, true});
        QCOMPARE(changed.windowTitle(), QStringLiteral("Paste Equipment"));
        QVERIFY(changed.removeForeignButton()->isChecked());
        changed.weaponsBox()->setCheckState(weapons);
        changed.armorBox()->setCheckState(armor);
        check(changed);
        QVERIFY(changed.choice().removeForeignParts);
    }

    // The dialog as the paste command offers it: each box enabled or not, with
    // or without its partial state, preset; the keep/remove choice open only
    // for another profession's template while armour is pasted.
    void pasteDialogTakesTheOffer_data() {
        QTest::addColumn<PasteEquipmentBox>("weapons");
        QTest::addColumn<PasteEquipmentBox>("armor");
        QTest::addColumn<bool>("differ");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("compatibility");
        // Each box is written as enabled, tristate, preset, the three fields the loop below
        // compares against the check box.
        const PasteEquipmentBox checked{true, false, Qt::Checked};
        const PasteEquipmentBox unchecked{true, false, Qt::Unchecked};
        const PasteEquipmentBox threeStates{true, true, Qt::Unchecked};
        const PasteEquipmentBox off{false, false, Qt::Unchecked};
        // The keep/remove choice opens only when the professions differ and the armour box is
        // preset checked. "weapon set, armour unchecked" differs, but its armour is unchecked, so
        // the choice stays closed. The caption adds the title in parentheses only when the title
        // is non-empty.
        QTest::newRow("set 1, same profession")
            << checked << checked << false << QString() << QStringLiteral("Paste Equipment") << false;
        QTest::newRow("set 1, other profession")
            << checked << checked << true << QStringLiteral("1 \u2013 Mo/W Healer")
            << QStringLiteral("Paste Equipment (1 \u2013 Mo/W Healer)") << true;
        QTest::newRow("weapon set, armour unchecked")
            << checked << threeStates << true << QStringLiteral("Tank")
            << QStringLiteral("Paste Equipment (Tank)") << false;
        QTest::newRow("weapons only")
            << checked << off << true << QString() << QStringLiteral("Paste Equipment") << false;
        QTest::newRow("armour only") << off << unchecked << false << QString()
                                     << QStringLiteral("Paste Equipment") << false;
    }
    void pasteDialogTakesTheOffer() {
        QFETCH(PasteEquipmentBox, weapons);
        QFETCH(PasteEquipmentBox, armor);
        QFETCH(bool, differ);
        QFETCH(QString, title);
        QFETCH(QString, caption);
        QFETCH(bool, compatibility);
        // The same differ flag fills both flags of the offer.
        const PasteEquipmentOffer offer{weapons, armor, differ, differ, title};
        PasteEquipmentDialog dialog(offer);
        QCOMPARE(dialog.windowTitle(), caption);
        const std::pair<QCheckBox*, PasteEquipmentBox> boxes[] = {{dialog.weaponsBox(), weapons},
                                                                  {dialog.armorBox(), armor}};
        for (const auto& [box, expected] : boxes) {
            QCOMPARE(box->isEnabled(), expected.enabled);
            QCOMPARE(box->isTristate(), expected.tristate);
            QCOMPARE(box->checkState(), expected.preset);
        }
        QCOMPARE(dialog.keepAllButton()->isEnabled(), compatibility);
        QCOMPARE(dialog.removeForeignButton()->isEnabled(), compatibility);
        QCOMPARE(dialog.compatibilityText()->isEnabled(), compatibility);
        // Removal is preselected exactly when differ is set, even when the choice is disabled, as
        // in "weapons only".
        QCOMPARE(dialog.removeForeignButton()->isChecked(), differ);
        QCOMPARE(dialog.keepAllButton()->isChecked(), !differ);
        // OK follows the presets alone. "armour only" presets nothing checked, so OK starts
        // disabled.
        QCOMPARE(dialog.okButton()->isEnabled(),
                 weapons.preset != Qt::Unchecked || armor.preset != Qt::Unchecked);

        // A two-state box never reaches the partial state by clicks.
        for (const auto& [box, expected] : boxes) {
            if (!expected.enabled)
                continue;
            // Three clicks take a two-state box through checked and unchecked only. A tristate box
            // may also pass through the partial state.
            for (int click = 0; click < 3; ++click) {
                box->click();
                QVERIFY(expected.tristate || box->checkState() != Qt::PartiallyChecked);
            }
        }
        // Checking the armour opens the choice only for another profession.
        if (armor.enabled) {
            dialog.armorBox()->setCheckState(Qt::Checked);
            // Once the armour is checked, the choice depends only on differ. In "weapon set,
            // armour unchecked" it now opens, although the preset left it closed.
            QCOMPARE(dialog.removeForeignButton()->isEnabled(), differ);
        }
    }

    // askPasteEquipment blocks in a modal loop, so each answer is queued with a zero timer. The
    // timer fires inside that loop, finds the dialog as the active modal widget, edits it and
    // presses a button.
    void askPasteEquipmentShowsTheDialogModally() {
        const PasteEquipmentOffer offer{
            {true, true, Qt::Checked}, {true, false, Qt::Unchecked}, true, true, QStringLiteral("Tank")};
        const auto answer = [&](bool ok) {
            QTimer::singleShot(0, qApp, [ok] {
                auto* dialog = qobject_cast<PasteEquipmentDialog*>(QApplication::activeModalWidget());
                QVERIFY(dialog);
                QCOMPARE(dialog->windowTitle(), QStringLiteral("Paste Equipment (Tank)"));
                dialog->weaponsBox()->setCheckState(Qt::PartiallyChecked);
                dialog->armorBox()->setCheckState(Qt::Checked);
                dialog->keepAllButton()->setChecked(true);
                (ok ? dialog->okButton() : dialog->cancelButton())->click();
            });
            // Returns only after the queued click has closed the dialog.
            return askPasteEquipment(offer, nullptr);
        };
        // OK returns the edited states, with removal off because keep-all was checked over the
        // removal that the differing offer preselected.
        QVERIFY(answer(true) == PasteEquipmentChoice({Qt::PartiallyChecked, Qt::Checked, false}));
        // Cancel gives an empty answer, which tests false.
        QVERIFY(!answer(false));
    }
};

// Creates the QApplication that the widgets need and runs every private slot in order.
QTEST_MAIN(ItemPickerDialogTest)
#include "item_picker_dialog_test.moc"
