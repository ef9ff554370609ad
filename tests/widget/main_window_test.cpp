// The main window: its commands, the text table, the skill database menu and
// the closing of documents.
#include "started_main_window.h"
#include "ui/dialogs/large_skill_icon_window.h"
#include "ui/editors/equipment/colour_menu.h"
#include "ui/editors/skill/skill_list_view.h"
#include "ui/shell/close_all_pass.h"
#include "ui/widgets/skill_hover.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using namespace tessel;

using Program = StartedMainWindow;

class MainWindowTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each command gets an action whose object name is the command's name. The menu bar has eight
    // menus, and the text table supplies captions, tooltips, icons and shortcuts.
    void menusCarryTheTextTable() {
        Program p;
        QCOMPARE(p.unknownComponents, QStringList()); // every key of the table names a menu entry
        for (int i = 0; i < CommandCount; ++i) {
            // Walks the enum by its integer values from 0 to CommandCount - 1.
            const auto command = static_cast<Command>(i);
            QAction* entry = p.form->action(command);
            QVERIFY2(entry && entry->objectName() == commandName(command), qPrintable(commandName(command)));
        }
        QStringList titles;
        for (QAction* menu : p.form->menuBar()->actions())
            titles << menu->text();
        QCOMPARE(titles.size(), 8);
        QVERIFY(!p.form->component(QStringLiteral("M9000"))->text().isEmpty());
        QVERIFY(!titles.contains(QStringLiteral("M1000"))); // every menu got its caption
        // Looking up a component by its table key and looking up the action by its command give
        // the same object.
        QAction* save = p.form->component(QStringLiteral("M1200"));
        QCOMPARE(save, p.form->action(Command::FileSave));
        QVERIFY(!save->text().isEmpty() && save->text() != u"FileSave");
        QVERIFY(!save->toolTip().contains(u'|'));
        QVERIFY(!save->icon().isNull());
        QCOMPARE(save->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
        QCOMPARE(p.form->action(Command::EditDeleteDelete)->shortcut(),
                 QKeySequence(QStringLiteral("Shift+Del")));
    }

    // applyUiTexts returns the keys it found no component for, and still applies the other
    // entries.
    void textTableLinesForUnknownComponentsAreReportedAndSkipped() {
        Program p;
        std::vector<UiTextEntry> entries = {
            {QStringLiteral("NoSuchThing"), -1, QStringLiteral("X"), QStringLiteral("Y")},
            {QStringLiteral("M6100"), -1, QStringLiteral("&Play"), QStringLiteral("Starts the game")}};
        QCOMPARE(p.form->applyUiTexts(entries), QStringList{QStringLiteral("NoSuchThing")});
        QAction* run = p.form->action(Command::ExtrasRunGW);
        QCOMPARE(run->text(), QStringLiteral("&Play"));
        // The tooltip is the caption without its '&' mnemonic marker, and the status tip is the
        // entry's second text.
        QCOMPARE(run->toolTip(), QStringLiteral("Play"));
        QCOMPARE(run->statusTip(), QStringLiteral("Starts the game"));
    }

    // WindowClose needs an active document other than the browser, and WindowCloseAll needs any
    // document besides it. The browser stays open and counts as one document, so closing the skill
    // leaves a count of 1.
    void statesFollowTheActiveTab() {
        Program p;
        QVERIFY(!p.enabled(Command::WindowClose));
        QVERIFY(!p.enabled(Command::WindowCloseAll));
        QVERIFY(p.enabled(Command::ExtrasRunGW));
        FakeDocument* skill = p.open(DocumentKind::Skill, QStringLiteral("Build"));
        QVERIFY(p.enabled(Command::WindowClose));
        QVERIFY(p.enabled(Command::WindowCloseAll));
        p.form->documents().activate(p.browser);
        QVERIFY(!p.enabled(Command::WindowClose));
        QVERIFY(p.enabled(Command::WindowCloseAll));
        p.form->documents().activate(skill);
        p.form->action(Command::WindowClose)->trigger();
        QCOMPARE(p.form->documents().count(), 1);
        QVERIFY(!p.enabled(Command::WindowCloseAll));
    }

    // With saveOnCloseAll off, one open document skips the question about closing windows, while
    // several documents are asked about by number, without counting the browser.
    void closeAllWithoutSaveQuestionAsksOnlyForSeveral() {
        Program p;
        p.engines.settings.saveOnCloseAll = false;
        p.open(DocumentKind::Skill, QStringLiteral("One"), true);
        // One document: no question about closing windows, only the editor's
        // own about its changes.
        p.messages.answer(MessageResult::No);
        p.form->action(Command::WindowCloseAll)->trigger();
        // Answering No to saving closes the document unsaved, leaving only the browser.
        QCOMPARE(p.form->documents().count(), 1);
        QCOMPARE(p.messages.shown().size(), std::size_t(1));
        QCOMPARE(p.messages.shown().front().text,
                 QStringLiteral("Do you want to save your changes to \u201cOne\u201d?"));
        p.messages.clear();

        p.open(DocumentKind::Skill, QStringLiteral("A"));
        p.open(DocumentKind::Team, QStringLiteral("B"));
        p.messages.answer(MessageResult::No);
        p.form->action(Command::WindowCloseAll)->trigger();
        QCOMPARE(p.form->documents().count(), 3);
        // Two documents besides the browser; answering No keeps all three open.
        QCOMPARE(p.messages.shown().back().text, QStringLiteral("Do you really want to close 2 windows?"));
        p.messages.answer(MessageResult::Yes);
        p.form->action(Command::WindowCloseAll)->trigger();
        QCOMPARE(p.form->documents().count(), 1);
    }

    // The chooser is offered only the modified documents, in opening order, and narrows the list
    // to Kept. All three still close, and the pass returns to CloseMode::None with no final pass
    // pending.
    void closeAllSavesWhatTheUserTicks() {
        Program p;
        QPointer<FakeDocument> kept = p.open(DocumentKind::Skill, QStringLiteral("Kept"), true);
        QPointer<FakeDocument> dropped = p.open(DocumentKind::Equipment, QStringLiteral("Dropped"), true);
        QPointer<FakeDocument> clean = p.open(DocumentKind::Team, QStringLiteral("Clean"));
        QStringList listed;
        p.form->closePass().setCloseAllChooser([&](std::vector<DocumentWindow*>& documents) {
            for (DocumentWindow* document : documents)
                listed << document->documentName();
            documents = {kept.data()};
            return true;
        });
        p.form->action(Command::WindowCloseAll)->trigger();
        QCOMPARE(listed, (QStringList{QStringLiteral("Kept"), QStringLiteral("Dropped")}));
        // Polled, so the documents may finish closing after the trigger returns.
        QTRY_VERIFY(kept.isNull() && dropped.isNull() && clean.isNull());
        QCOMPARE(p.form->documents().count(), 1);
        QCOMPARE(p.form->closePass().closeMode(), CloseMode::None);
        QVERIFY(!p.form->closePass().finalClosePass());
    }

    // A save that needs a file name stops the pass before the next document is saved, and leaves
    // every document open with the mode at CloseAll so the pass can be continued.
    void aSaveThatNeedsANameOrFailsStopsThePass() {
        Program p;
        QPointer<FakeDocument> unnamed = p.open(DocumentKind::Skill, QStringLiteral("New 1"), true);
        QPointer<FakeDocument> other = p.open(DocumentKind::Skill, QStringLiteral("Other"), true);
        unnamed->outcome = SaveOutcome::NeedsFileName;
        p.form->closePass().setCloseAllChooser([](std::vector<DocumentWindow*>&) { return true; });
        p.form->action(Command::WindowCloseAll)->trigger();
        QTRY_COMPARE(unnamed->saves, 1);
        // The wait shows that the second save does not come later either.
        QTest::qWait(150);
        QCOMPARE(other->saves, 0);
        QCOMPARE(p.form->documents().count(), 3);
        QCOMPARE(p.form->closePass().closeMode(), CloseMode::CloseAll);

        // The save bar got its name: the pass starts over.
        unnamed->outcome = SaveOutcome::Failed;
        // This time the save fails: the pass ends with nothing closed, both documents still
        // modified and the mode reset to None.
        p.form->closePass().continueCloseAll();
        QCOMPARE(p.form->documents().count(), 3);
        QVERIFY(unnamed->isModified() && other->isModified());
        QCOMPARE(p.form->closePass().closeMode(), CloseMode::None);
    }

    // A chooser that returns false cancels the quit: close() returns false and the window stays.
    void quittingWithUnsavedDocumentsCanBeCancelled() {
        Program p;
        p.open(DocumentKind::Skill, QStringLiteral("Draft"), true);
        p.form->closePass().setCloseAllChooser([](std::vector<DocumentWindow*>&) { return false; });
        p.form->show();
        QVERIFY(!p.form->close());
        QVERIFY(p.form->isVisible());
        QCOMPARE(p.form->closePass().closeMode(), CloseMode::None);
    }

    // A modified team counts as unsaved only when saveOnCloseAll is on. A joined team needs
    // saveChannelsOnCloseAll as well, a team that is still connecting does not count, and an
    // offline team counts.
    void unsavedTeamsFollowTheChannelSettings() {
        Program p;
        FakeDocument* team = p.open(DocumentKind::Team, QStringLiteral("T"), true);
        team->channel = ChannelState::Joined;
        p.engines.settings.saveChannelsOnCloseAll = false;
        QVERIFY(!p.form->closePass().hasUnsavedDocuments());
        p.engines.settings.saveChannelsOnCloseAll = true;
        QVERIFY(p.form->closePass().hasUnsavedDocuments());
        team->channel = ChannelState::ConnectingTeamBuilder;
        QVERIFY(!p.form->closePass().hasUnsavedDocuments());
        team->channel = ChannelState::Offline;
        QVERIFY(p.form->closePass().hasUnsavedDocuments());
        p.engines.settings.saveOnCloseAll = false;
        QVERIFY(!p.form->closePass().hasUnsavedDocuments());
    }

    // With askForSingleFiles off, askSaveChanges answers No without asking.
    void askSaveChangesFollowsTheSettings() {
        Program p;
        FakeDocument* skill = p.open(DocumentKind::Skill, QStringLiteral("Mine"), true);
        p.messages.answer(MessageResult::Cancel);
        QCOMPARE(p.form->closePass().askSaveChanges(skill), CloseAllPass::SaveAnswer::Cancel);
        QCOMPARE(p.messages.shown().back().text,
                 QStringLiteral("Do you want to save your changes to \u201cMine\u201d?"));
        p.engines.settings.askForSingleFiles = false;
        QCOMPARE(p.form->closePass().askSaveChanges(skill), CloseAllPass::SaveAnswer::No);
    }

    void skillDatabaseMenuSwitchesAndRedraws() {
        Program p;
        // The PvP database hides the Guild Wars wiki entry of the skill menu.
        const QString ini = p.machine.program() + QStringLiteral("/skilldata/en_classic_pvp.ini");
        QFile file(ini);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The database file is rewritten before the switch, so the switch reads the changed value.
        const QByteArray settings = file.readAll().replace("ShowGWW=True", "ShowGWW=False");
        file.close();
        ProgramMachine::write(ini, settings);
        FakeDocument* skill = p.open(DocumentKind::Skill, QStringLiteral("S"));
        FakeDocument* equipment = p.open(DocumentKind::Equipment, QStringLiteral("E"));
        QToolButton* button = p.form->toolButton(QStringLiteral("ChangeSkillDB"));
        QVERIFY(button && button->menu());
        QAction* pvp = nullptr;
        for (QAction* entry : button->menu()->actions())
            if (entry->objectName() == u"en_classic_pvp")
                pvp = entry;
        QVERIFY(pvp);
        QVERIFY(p.form->component(QStringLiteral("C4300"))->isVisible());
        QSignalSpy changed(p.form.get(), &MainWindow::skillDatabaseChanged);
        pvp->trigger();
        QCOMPARE(p.engines.skillDatabase, QStringLiteral("en_classic_pvp"));
        QCOMPARE(changed.size(), 1);
        // Only the skill document is refreshed; the equipment document is left alone.
        QCOMPARE(skill->refreshes, 1);
        QCOMPARE(equipment->refreshes, 0);
        QCOMPARE(button->menu()->defaultAction(), pvp);
        QCOMPARE(button->toolTip(), QStringLiteral("File: en_classic_pvp.csv"));
        QVERIFY(!p.form->component(QStringLiteral("C4300"))->isVisible());
    }

    // The new button takes on the last entry triggered from its menu, and closing the window
    // stores that entry's command name in the view settings.
    void toolButtonsRememberTheirLastCommand() {
        Program p;
        QToolButton* add = p.form->toolButton(QStringLiteral("NewButton"));
        QCOMPARE(add->defaultAction(), p.form->action(Command::FileNewSkill));
        // A no-op handler, so triggering the third menu entry, FileNewTeam, opens no document.
        p.form->setCommand(Command::FileNewTeam, [] {});
        add->menu()->actions().at(2)->trigger();
        QCOMPARE(add->defaultAction(), p.form->action(Command::FileNewTeam));
        p.form->close();
        QCOMPARE(p.engines.view.lastCreated, QStringLiteral("FileNewTeam"));
    }

    // C3930 sets the scope without emitting anything. C3400 then emits once, with the value 5 and
    // the scope chosen before it. Entries get captions and icons from the table instead of their
    // keys.
    void colourMenuDyesWithTheChosenScope() {
        Program p;
        QCOMPARE(p.form->popupMenu(QStringLiteral("ColorPopup")), &p.form->colourMenu());
        QSignalSpy dyed(&p.form->colourMenu(), &ColourMenu::dyeChosen);
        p.form->component(QStringLiteral("C3930"))->trigger(); // everything
        p.form->component(QStringLiteral("C3400"))->trigger(); // red
        QCOMPARE(dyed.size(), 1);
        QCOMPARE(dyed.at(0).at(0).toInt(), 5);
        QCOMPARE(dyed.at(0).at(1).value<DyeScope>(), DyeScope::Everything);
        QCOMPARE(p.form->colourMenu().scope(), DyeScope::Everything);
        QVERIFY(!p.form->component(QStringLiteral("C3100"))->text().startsWith(u'C'));
        QVERIFY(!p.form->component(QStringLiteral("C3100"))->icon().isNull());
        QVERIFY(!p.form->component(QStringLiteral("C3999"))->text().startsWith(u'C'));
    }

    // C4300 is enabled only while the hover reports a skill that the database knows. A leave for a
    // skill other than the current one is ignored, so the later enter wins.
    void skillLinksNeedASkill() {
        Program p;
        QMenu* skills = p.form->popupMenu(QStringLiteral("SkillPopup"));
        SkillHover& hover = p.form->skillHover();
        Q_EMIT skills->aboutToShow();
        QVERIFY(!p.form->component(QStringLiteral("C4300"))->isEnabled());
        hover.enter(1018);
        Q_EMIT skills->aboutToShow();
        QVERIFY(p.form->component(QStringLiteral("C4300"))->isEnabled());
        // No shipped skill has a large picture.
        QVERIFY(!p.form->component(QStringLiteral("C4700"))->isEnabled());
        // The mouse moved on to another slot before the first reported leaving.
        hover.enter(57);
        hover.leave(1018);
        QCOMPARE(hover.skill(), 57);
        hover.leave(57);
        Q_EMIT skills->aboutToShow();
        QVERIFY(!p.form->component(QStringLiteral("C4300"))->isEnabled());
        hover.enter(9999); // not in the database
        Q_EMIT skills->aboutToShow();
        QVERIFY(!p.form->component(QStringLiteral("C4300"))->isEnabled());
    }

    // The skill menu's large picture: a window over the main window for a known
    // skill, which asks no server when the skill has no picture and goes away
    // when closed.
    void largeSkillPictureWindow() {
        Program p;
        // An unknown id and 0 both give no window.
        QVERIFY(!p.form->showLargeSkillIcon(9999));
        QVERIFY(!p.form->showLargeSkillIcon(0));
        QPointer<LargeSkillIconWindow> window = p.form->showLargeSkillIcon(1018);
        QVERIFY(window);
        QVERIFY(window->isModal());
        QCOMPARE(window->parentWidget(), p.form.get());
        QTRY_COMPARE(window->status()->text(), NoLargeSkillIconText);
        QCOMPARE(window->windowTitle(), p.engines.skills.skills().find(1018)->name);
        QVERIFY(!window->isDownloading());
        QTest::keyClick(window, Qt::Key_Space);
        // Any key closes the window, and closing destroys it, which the QPointer sees.
        QTRY_VERIFY(window.isNull());
    }

    // A right click on a row of the skill list opens the skill menu over that
    // skill, though the list stops reporting the mouse's skill for the menu.
    void theSkillListsMenuActsOnItsRow() {
        Program p;
        p.form->show();
        p.form->action(Command::FileNewSkill)->trigger();
        auto* list = p.form->findChild<SkillListView*>();
        QVERIFY(list);
        QTRY_VERIFY(list->isVisible() && list->model()->rowCount() > 0);
        const QPoint row = list->visualRect(list->model()->index(0, 1)).center();
        const int skill = list->skillAt(row);
        QVERIFY(skill > 0);
        QContextMenuEvent click(QContextMenuEvent::Mouse, row, list->viewport()->mapToGlobal(row));
        QApplication::sendEvent(list->viewport(), &click);
        QMenu* menu = p.form->popupMenu(QStringLiteral("SkillPopup"));
        QTRY_VERIFY(menu->isVisible());
        QCOMPARE(p.form->skillHover().skill(), skill);
        QVERIFY(p.form->component(QStringLiteral("C4300"))->isEnabled());
        menu->hide();
    }

    void windowKeepsItsMinimumSize() {
        Program p;
        p.form->resize(300, 200);
        // Resizing below 1024 by 692 is held at that minimum.
        QVERIFY(p.form->width() >= 1024 && p.form->height() >= 692);
    }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
