// The commands of a team character's menu and of its profession menu, on the
// sample team "Balanced Eight": which items a character offers, what each does
// to the character (one undo step), the clipboard's codes and chat links, the
// browser's bars, and the question before a profession change breaks the
// equipment.
#include "documents/team_document.h"
#include "engine/teams/team_character.h"
#include "started_main_window.h"
#include "ui/browser/browser_bars.h"
#include "ui/editors/team/select_character_dialog.h"
#include "ui/editors/team/team_editor.h"
#include "ui/editors/team/team_row_widget.h"
#include "ui/shell/character_commands.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QUndoStack>

using namespace tessel;

namespace {

namespace Id {
// Profession numbers as the skill template stores them. The tests compare primary and secondary
// against these after a change.
constexpr int Warrior = 1;
constexpr int Monk = 3;
constexpr int Mesmer = 5;
constexpr int Elementalist = 6;
} // namespace Id

// Characters of the sample team (0-based).
constexpr int AxeWarrior = 0;
constexpr int FireNuker = 2; // Elementalist/Monk with equipment and a second weapon set
// Has equipment but no weapon set 2; this is the contrasting case in theItemsFollowTheCharacter.
constexpr int PanicMesmer = 3;
// Monk/Mesmer; its skill code is HealerSkills.
constexpr int Healer = 6;

// Expected clipboard text after copying the Healer's skills. pastingCodes and the chat-link check
// reuse it.
const QString HealerSkills = QStringLiteral("OwUS0YITaEbENgeEfE1EoAyE"); // Monk/Mesmer
// Expected text after copying Fire Nuker's equipment. pastingCodes pastes it back into an emptied
// set 1.
const QString FireNukerEquipment = QStringLiteral("PgphmXe9rPVeYNypMxsGJOoSWjEsVBrR6JLj1IBL");

// A started main window with a copy of the sample team open. Tests change the copy in the
// temporary folder, never the sample.
struct Program : StartedMainWindow {
    QTemporaryDir files;
    TeamEditor* team = nullptr;
    CharacterCommands* characters = nullptr;

    Program() {
        const QString path = files.filePath(QStringLiteral("Balanced Eight.tesl"));
        QFile::copy(QStringLiteral(TESSEL_DATA_DIR "/samples/Templates/Teambuilds/Balanced Eight.tesl"),
                    path);
        // QFile::copy carries over the source's permissions, so the copy is made writable by its
        // owner even if the sample is read-only.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        // The cast yields null if the opened document is not a team editor; theSampleTeamIsThere
        // checks for that.
        team = qobject_cast<TeamEditor*>(commands->openTeamFile(path));
        characters = &commands->characterCommands();
    }
    const TeamCharacter& character(int index) const { return team->document().character(index); }
    // Makes the character current and requires the command to be enabled before triggering it. A
    // disabled item therefore fails with the command's name instead of silently doing nothing.
    void run(int index, Command command) {
        characters->setCurrent(team, index);
        QVERIFY2(form->action(command)->isEnabled(), qPrintable(commandName(command)));
        form->action(command)->trigger();
    }
};

} // namespace

class CharacterCommandsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theSampleTeamIsThere() {
        Program p;
        QVERIFY(p.team);
        QCOMPARE(p.team->document().count(), 8);
        QCOMPARE(characterName(p.character(FireNuker)), QStringLiteral("Fire Nuker"));
        // Fire Nuker is the only character here checked to carry both main equipment and a second
        // weapon set, which the enable and delete tests rely on.
        QVERIFY(p.character(FireNuker).hasEquipment && p.character(FireNuker).hasWeaponSet2);
        QVERIFY(!p.character(PanicMesmer).hasWeaponSet2);
    }

    void theItemsFollowTheCharacter() {
        Program p;
        // Reads the form's action state after setCurrent, which updates every character command
        // for the chosen row.
        const auto enabled = [&p](Command command) { return p.form->action(command)->isEnabled(); };
        p.characters->setCurrent(p.team, FireNuker);
        // Fire Nuker has set 2 but no set 3: the set 2 items are on, and pasting into the absent
        // set 3 is still offered.
        for (const Command command : {Command::CharOpenEquipment, Command::CharOpenWeaponSet2,
                                      Command::CharCopyWeaponSet2Code, Command::CharDeleteWeaponSet2,
                                      Command::CharSaveWeaponSet2Code, Command::CharPasteWeaponSet3Code})
            QVERIFY2(enabled(command), qPrintable(commandName(command)));
        // Opening, copying or deleting absent sets is off, and so is assigning to oneself.
        for (const Command command : {Command::CharOpenWeaponSet3, Command::CharCopyWeaponSet3ChatLink,
                                      Command::CharDeleteWeaponSet4, Command::CharAssignToMyself})
            QVERIFY2(!enabled(command), qPrintable(commandName(command)));
        p.characters->setCurrent(p.team, PanicMesmer);
        // For Panic Mesmer, set 2's item turns off while equipment stays on, so the enablement
        // follows the current row.
        QVERIFY(!enabled(Command::CharOpenWeaponSet2) && enabled(Command::CharOpenEquipment));

        // The profession menu: "None" only for the secondary, the current one checked.
        p.characters->setCurrent(p.team, FireNuker, 0);
        QVERIFY(!p.form->action(Command::ProfNone)->isVisible());
        QVERIFY(p.form->action(Command::ProfElementalist)->isChecked());
        // The third argument picks the profession slot: 0 is the primary, 1 the secondary.
        p.characters->setCurrent(p.team, FireNuker, 1);
        QVERIFY(p.form->action(Command::ProfNone)->isVisible());
        QVERIFY(p.form->action(Command::ProfMonk)->isChecked());
    }

    void theRowOpensTheMenus() {
        Program p;
        p.form->show();
        // Popups only become active once the window is exposed on screen.
        QVERIFY(QTest::qWaitForWindowExposed(p.form.get()));
        TeamRowWidget* row = p.team->row(Healer);
        // A mouse context-menu event on the name button stands for a right-click. It must both
        // open the character popup and make the Healer the current row.
        QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(5, 5), row->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(row->nameButton(), &menuEvent);
        // QTRY_COMPARE keeps polling while the event loop runs, because the popup may not be
        // active straight after the event.
        QTRY_COMPARE(QApplication::activePopupWidget(), p.form->popupMenu(QStringLiteral("CharPopup")));
        QCOMPARE(p.characters->currentIndex(), Healer);
        // The first popup is closed before the second is opened, since only one popup can be
        // active at a time.
        p.form->popupMenu(QStringLiteral("CharPopup"))->close();
        // Button 1 is the secondary profession. The Healer's secondary is Mesmer, so that item
        // must be checked.
        row->professionButton(1)->click();
        QTRY_COMPARE(QApplication::activePopupWidget(), p.form->popupMenu(QStringLiteral("ProfPopup")));
        QVERIFY(p.form->action(Command::ProfMesmer)->isChecked());
        p.form->popupMenu(QStringLiteral("ProfPopup"))->close();
    }

    // Each row is a delete command. The test checks that the whole character differs from before
    // only in the part that command targets.
    void partsAreDeleted_data() {
        QTest::addColumn<int>("command");
        QTest::newRow("skills") << int(Command::CharDeleteSkills);
        QTest::newRow("equipment") << int(Command::CharDeleteEquipment);
        QTest::newRow("weapon set 2") << int(Command::CharDeleteWeaponSet2);
        QTest::newRow("attributes") << int(Command::CharDeleteAttributes);
        QTest::newRow("assignee") << int(Command::CharAssignToNobody);
    }
    void partsAreDeleted() {
        QFETCH(int, command);
        Program p;
        // An assignee is set first, as its own undo step, so the assignee row has something to
        // clear and every row ends with two steps.
        TeamCharacter before = p.character(FireNuker);
        setCharacterAssignee(before, QStringLiteral("Anna"));
        QVERIFY(p.team->applyCharacterChange(FireNuker, before, QStringLiteral("Assign")));
        p.run(FireNuker, static_cast<Command>(command));
        const TeamCharacter& after = p.character(FireNuker);
        TeamCharacter expected = before;
        // Builds the expected character from the one before by changing only the targeted part;
        // any other difference fails the QCOMPARE below.
        switch (static_cast<Command>(command)) {
        case Command::CharDeleteSkills:
            expected.skillTemplate.skills = {};
            break;
        case Command::CharDeleteEquipment:
            // A deleted set leaves a template with no items. Its remaining fields are copied from
            // the result because only the item count is checked.
            QCOMPARE(after.equipment.itemCount, 0);
            expected.hasEquipment = false;
            expected.equipment = after.equipment;
            break;
        case Command::CharDeleteWeaponSet2:
            QCOMPARE(after.weaponSet2.itemCount, 0);
            expected.hasWeaponSet2 = false;
            expected.weaponSet2 = after.weaponSet2;
            break;
        case Command::CharDeleteAttributes:
            expected.skillTemplate.attributes = {};
            expected.skillTemplate.attributeCount = 0;
            break;
        default:
            // Clearing the assignee keeps the leading bonus block of the field and drops the name
            // that follows it.
            expected.assignmentField = before.assignmentField.left(BonusBlockLength);
            break;
        }
        QCOMPARE(after, expected);
        // Two steps: the assignment above and the deletion. Undoing once must bring back the
        // assigned character.
        QCOMPARE(p.team->undoStack()->count(), 2);
        p.team->undoStack()->undo();
        QCOMPARE(p.character(FireNuker), before);
    }

    void deletingACharacterStopsAtFour() {
        Program p;
        // Deleting index 0 shifts the next character, Interrupt Ranger, into index 0.
        p.run(AxeWarrior, Command::CharDelete);
        QCOMPARE(p.team->document().count(), 7);
        QCOMPARE(characterName(p.character(AxeWarrior)), QStringLiteral("Interrupt Ranger"));
        for (int i = 0; i < 3; ++i)
            p.run(0, Command::CharDelete);
        QCOMPARE(p.team->document().count(), 4);
        // Drops earlier messages so that only the refusal is counted.
        p.messages.clear();
        p.run(0, Command::CharDelete);
        QCOMPARE(p.team->document().count(), 4);
        QCOMPARE(p.messages.shown().size(), std::size_t(1));
        QCOMPARE(p.messages.shown().front().text,
                 QStringLiteral("Team builds cannot have less than 4 characters."));
    }

    void clearingAllAssignmentsAsksFirst() {
        Program p;
        for (const int index : {AxeWarrior, Healer}) {
            TeamCharacter assigned = p.character(index);
            setCharacterAssignee(assigned, QStringLiteral("Player%1").arg(index));
            QVERIFY(p.team->applyCharacterChange(index, assigned, QStringLiteral("Assign")));
        }
        // answer() presets the reply to the next question. No must leave both assignments as they
        // were.
        p.messages.answer(MessageResult::No);
        p.run(FireNuker, Command::CharClearAssignments);
        QCOMPARE(characterAssignee(p.character(Healer)), QStringLiteral("Player6"));
        p.messages.answer(MessageResult::Yes);
        p.run(FireNuker, Command::CharClearAssignments);
        QCOMPARE(p.messages.shown().back().text,
                 QStringLiteral("Do you really want to clear all assignments?"));
        QCOMPARE(characterAssignee(p.character(AxeWarrior)), QString());
        QCOMPARE(characterAssignee(p.character(Healer)), QString());
        p.team->undoStack()->undo(); // one step for all
        QCOMPARE(characterAssignee(p.character(AxeWarrior)), QStringLiteral("Player0"));
        QCOMPARE(characterAssignee(p.character(Healer)), QStringLiteral("Player6"));
    }

    void codesGoToTheClipboard() {
        Program p;
        QClipboard* clipboard = QGuiApplication::clipboard();
        p.run(Healer, Command::CharCopySkillCode);
        QCOMPARE(clipboard->text(), HealerSkills);
        p.run(FireNuker, Command::CharCopyEquipmentCode);
        QCOMPARE(clipboard->text(), FireNukerEquipment);
        // The chat link's name loses what would end it early.
        TeamCharacter named = p.character(Healer);
        setCharacterText(named, QStringLiteral("Heal;er]"), QString());
        QVERIFY(p.team->applyCharacterChange(Healer, named, QStringLiteral("Rename")));
        p.run(Healer, Command::CharCopySkillChatLink);
        // The link is [row – primary/secondary name;code]. Row 7 is index 6, 3/5 are Monk and
        // Mesmer, and "Heal;er]" loses its ';' and ']' to become "Healer".
        QCOMPARE(clipboard->text(), QStringLiteral("[7 \u2013 3/5 Healer;") + HealerSkills + u']');
    }

    void pastingCodes() {
        Program p;
        QClipboard* clipboard = QGuiApplication::clipboard();
        // No code: the status bar says so and nothing changes.
        clipboard->setText(QStringLiteral("not a code"));
        const TeamCharacter before = p.character(PanicMesmer);
        // A failed paste leaves the character untouched; the reason appears only in the hint
        // panel.
        p.run(PanicMesmer, Command::CharPasteSkillCode);
        QCOMPARE(p.character(PanicMesmer), before);
        QCOMPARE(p.form->findChild<QLabel*>(QStringLiteral("HintPanel"))->text(),
                 QStringLiteral("The clipboard holds no skill template code."));
        p.run(PanicMesmer, Command::CharPasteEquipmentCode);
        QCOMPARE(p.form->findChild<QLabel*>(QStringLiteral("HintPanel"))->text(),
                 QStringLiteral("The clipboard holds no equipment code."));

        // A chat link of a Monk bar: another primary, so the bonuses go.
        TeamCharacter bonused = p.character(PanicMesmer);
        // Sets the field's first three characters to BAA, so a reset to AAA is visible after the
        // paste.
        bonused.assignmentField = QStringLiteral("BAA") + bonused.assignmentField.mid(3);
        QVERIFY(p.team->applyCharacterChange(PanicMesmer, bonused, QStringLiteral("Bonus")));
        // A chat link with a name is accepted as well as a bare code.
        clipboard->setText(QStringLiteral("[Healer;") + HealerSkills + u']');
        p.run(PanicMesmer, Command::CharPasteSkillCode);
        // The pasted code's Monk primary replaces Mesmer. The changed primary resets the bonus
        // characters to A.
        QCOMPARE(p.character(PanicMesmer).skillTemplate.primary, Id::Monk);
        QVERIFY(p.character(PanicMesmer).assignmentField.startsWith(QStringLiteral("AAA")));

        // Equipment of the same profession into an empty set 1: no question.
        TeamCharacter bare = p.character(FireNuker);
        // Set 1 is the main equipment, and nullopt removes it, so the paste below fills an empty
        // set.
        setCharacterEquipmentSet(bare, 1, std::nullopt);
        QVERIFY(p.team->applyCharacterChange(FireNuker, bare, QStringLiteral("Bare")));
        clipboard->setText(FireNukerEquipment);
        p.messages.clear();
        p.run(FireNuker, Command::CharPasteEquipmentCode);
        QVERIFY(p.character(FireNuker).hasEquipment);
        // No question is asked: the profession matches and there is nothing to overwrite.
        QCOMPARE(p.messages.shown().size(), std::size_t(0));
    }

    // The dialog lists the seven characters other than Interrupt Ranger at index 1. List row 0 is
    // index 0, and row r for r of 1 or more is index r+1.
    void swappingMovingAndCopying_data() {
        QTest::addColumn<int>("command");
        QTest::addColumn<QList<int>>("targets"); // rows of the dialog's list
        QTest::addColumn<QStringList>("names");  // the first five names afterwards
        // Row 2 is index 3, Panic Mesmer, which trades places with Interrupt Ranger.
        QTest::newRow("swap") << int(Command::CharSwitchWith) << QList<int>{2}
                              << QStringList{QStringLiteral("Axe Warrior"), QStringLiteral("Panic Mesmer"),
                                             QStringLiteral("Fire Nuker"), QStringLiteral("Interrupt Ranger"),
                                             QStringLiteral("Minion Master")};
        // Row 3 is index 4. Interrupt Ranger moves there, and the characters in between each shift
        // up one.
        QTest::newRow("move") << int(Command::CharMoveTo) << QList<int>{3}
                              << QStringList{QStringLiteral("Axe Warrior"), QStringLiteral("Fire Nuker"),
                                             QStringLiteral("Panic Mesmer"), QStringLiteral("Minion Master"),
                                             QStringLiteral("Interrupt Ranger")};
        // Rows 0 and 3 are indexes 0 and 4. Both are overwritten with copies of Interrupt Ranger,
        // and the source stays at index 1.
        QTest::newRow("copy") << int(Command::CharCopyTo) << QList<int>{0, 3}
                              << QStringList{QStringLiteral("Interrupt Ranger"),
                                             QStringLiteral("Interrupt Ranger"), QStringLiteral("Fire Nuker"),
                                             QStringLiteral("Panic Mesmer"),
                                             QStringLiteral("Interrupt Ranger")};
    }
    void swappingMovingAndCopying() {
        QFETCH(int, command);
        QFETCH(QList<int>, targets);
        QFETCH(QStringList, names);
        Program p;
        bool shown = false;
        // The dialog runs modally, so the selection is made from a zero-delay timer that fires
        // inside the dialog's own event loop.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<SelectCharacterDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            shown = true;
            QCOMPARE(dialog->list()->count(), 7); // every other character
            dialog->list()->clearSelection();
            for (const int row : targets)
                dialog->list()->item(row)->setSelected(true);
            dialog->okButton()->click();
        });
        p.run(1, static_cast<Command>(command)); // Interrupt Ranger
        // Confirms the timer found the dialog, because a failing QVERIFY inside the lambda returns
        // only from the lambda.
        QVERIFY(shown);
        QStringList after;
        for (int i = 0; i < 5; ++i)
            after << characterName(p.character(i));
        QCOMPARE(after, names);
        // Swap, move and copy each push one undo step, even when copying to two targets.
        QCOMPARE(p.team->undoStack()->count(), 1);
    }

    void theBrowsersBarsTakeACharacter() {
        Program p;
        // Opening from file makes the browser the active document and shows its template bar.
        p.run(Healer, Command::CharOpenFromFile);
        QCOMPARE(p.form->documents().active(), static_cast<DocumentWindow*>(p.browser));
        QVERIFY(!p.browser->findChild<TemplateBar*>()->isHidden());

        p.run(Healer, Command::CharSaveSkillCode);
        // Saving the skill code opens the browser's save bar, filled with the code and the
        // character's name.
        auto* bar = p.browser->findChild<SaveBar*>();
        QVERIFY(bar && !bar->isHidden());
        QCOMPARE(bar->contentField()->text(), HealerSkills);
        QCOMPARE(bar->nameField()->text(), QStringLiteral("Healer"));
    }

    void changingTheProfessionAsksAboutTheEquipment() {
        Program p;
        // The same profession again: nothing, no question.
        p.characters->setCurrent(p.team, FireNuker, 0);
        // Picking the profession already set pushes no undo step and asks nothing.
        p.form->action(Command::ProfElementalist)->trigger();
        QCOMPARE(p.team->undoStack()->count(), 0);
        QCOMPARE(p.messages.shown().size(), std::size_t(0));

        // A Warrior primary would break the Elementalist armour: Cancel keeps all.
        p.messages.answer(MessageResult::Cancel);
        p.form->action(Command::ProfWarrior)->trigger();
        QCOMPARE(p.character(FireNuker).skillTemplate.primary, Id::Elementalist);
        QCOMPARE(p.messages.shown().size(), std::size_t(1));
        // No changes the profession anyway and keeps the equipment.
        p.messages.answer(MessageResult::No);
        p.form->action(Command::ProfWarrior)->trigger();
        QCOMPARE(p.character(FireNuker).skillTemplate.primary, Id::Warrior);
        QVERIFY(p.character(FireNuker).hasEquipment);

        // The secondary: none is allowed.
        p.characters->setCurrent(p.team, Healer, 1);
        // None is offered only for the secondary. Here it clears the secondary to 0 and leaves the
        // Monk primary alone.
        p.form->action(Command::ProfNone)->trigger();
        QCOMPARE(p.character(Healer).skillTemplate.secondary, 0);
        QCOMPARE(p.character(Healer).skillTemplate.primary, Id::Monk);
        // Swapping makes the Mesmer armour another profession's: asked too.
        p.characters->setCurrent(p.team, PanicMesmer, 0);
        // Panic Mesmer starts as Mesmer/Elementalist; the swap must give Elementalist/Mesmer after
        // the question.
        p.messages.answer(MessageResult::No);
        p.form->action(Command::ProfSwap)->trigger();
        QCOMPARE(p.character(PanicMesmer).skillTemplate.primary, Id::Elementalist);
        QCOMPARE(p.character(PanicMesmer).skillTemplate.secondary, Id::Mesmer);
    }
};

QTEST_MAIN(CharacterCommandsTest)
#include "character_commands_test.moc"
