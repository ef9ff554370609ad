// The template browser on a real Templates folder: folders and roots, opening
// the selection, the bars, renaming, moving, dropping and deleting files.
#include "../unit/ordinary_file_access.h"
#include "documents/team_document.h"
#include "started_main_window.h"
#include "ui/browser/browser_bars.h"
#include "ui/browser/template_list_model.h"
#include "ui/editors/skill/skill_editor.h"
#include "ui/editors/team/team_editor.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QUndoStack>

using namespace tessel;

namespace {

// Template codes written as file contents; the tests treat MonkCode and WarriorCode as valid skill
// codes. Every file written from them ends with CR LF.
const QString MonkCode = QStringLiteral("OwES0YYGZEkiMAAAAAAA");
const QString WarriorCode = QStringLiteral("OQMRE5QrBAAAAAAAAAA");
const QString EquipmentCode = QStringLiteral("PERaS");

// Test fixture on a started main window, with paths to the Skills, Equipment and Teambuilds roots
// under the machine's Templates folder.
struct Browser : StartedMainWindow {
    QString skills() const { return machine.templates() + QStringLiteral("/Skills"); }
    QString equipment() const { return machine.templates() + QStringLiteral("/Equipment"); }
    QString teams() const { return machine.templates() + QStringLiteral("/Teambuilds"); }

    // Creates any missing parent folders first, so a file in a nested folder can be written in one
    // call.
    static void writeFile(const QString& path, const QString& text) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        ProgramMachine::write(path, text.toUtf8());
    }
    // Gives an empty string when the file can't be opened, so a comparison against the expected
    // text fails instead of reading garbage.
    static QString readFile(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    // Shows the folder and waits until every row is decoded.
    void show(const QString& folder) {
        QVERIFY(browser->selectFolder(folder));
        // QTRY_VERIFY keeps running the event loop until decoding finishes, so later checks of
        // columns or previews see final values.
        QTRY_VERIFY(browser->listModel().isFullyDecoded());
    }
    void selectAll() { browser->fileView()->selectAll(); }
    // Counts the open document windows of one kind; each window adds 1 if its kind matches and 0
    // otherwise.
    int editors(DocumentKind kind) const {
        int count = 0;
        for (DocumentWindow* window : form->documents().documents())
            count += window->kind() == kind;
        return count;
    }
    // Texts of every message shown so far, in order, for comparing the whole list, its first or
    // its last entry.
    QStringList shownTexts() const {
        QStringList texts;
        for (const auto& shown : messages.shown())
            texts << shown.text;
        return texts;
    }
};

} // namespace

class TemplateBrowserTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A folder under Templates but outside the three roots hides the list and keeps the plain
    // "Browser" caption. A folder nested two levels inside Skills still reports the Skill root.
    void foldersOutsideTheRootsShowTheLogoAndDeeperFoldersKeepTheirRoot() {
        Browser p;
        QVERIFY(QDir().mkpath(p.machine.templates() + QStringLiteral("/Other")));
        QVERIFY(QDir().mkpath(p.skills() + QStringLiteral("/Monk/Healers")));
        p.writeFile(p.skills() + QStringLiteral("/Monk/Healers/Healer.txt"),
                    MonkCode + QStringLiteral("\r\n"));
        QVERIFY(p.browser->selectFolder(p.machine.templates() + QStringLiteral("/Other")));
        QVERIFY(!p.browser->isListVisible());
        QCOMPARE(p.browser->windowCaption(), QStringLiteral("Browser"));
        QCOMPARE(p.browser->tabCaption(), QStringLiteral("Browser"));

        // Because the Skill root carries over, column 2 is the skill list's Secondary Profession
        // header, and the tab shows only the last folder name.
        p.show(p.skills() + QStringLiteral("/Monk/Healers"));
        QVERIFY(p.browser->isListVisible());
        QCOMPARE(p.browser->root(), TemplateRoot::Skill);
        QCOMPARE(p.browser->tabCaption(), QStringLiteral("Healers"));
        QCOMPARE(p.browser->listModel().rowCount(), 1);
        QCOMPARE(p.browser->listModel().headerData(2, Qt::Horizontal).toString(),
                 QStringLiteral("Secondary Profession"));
        // At the root folder itself, the window caption names the root.
        p.show(p.skills());
        QCOMPARE(p.browser->windowCaption(), QStringLiteral("Browser: Skill Templates"));
    }

    // A decodable file gives a preview and enables editing the selection; an undecodable one
    // clears both.
    void selectingAFilePreviewsItAndAnErroneousOneDoesNot() {
        Browser p;
        p.writeFile(p.skills() + QStringLiteral("/Healer.txt"), MonkCode + QStringLiteral("\r\n"));
        p.writeFile(p.skills() + QStringLiteral("/Broken.txt"), QStringLiteral("not a code\r\n"));
        p.show(p.skills());
        QVERIFY(p.browser->selectFile(p.skills() + QStringLiteral("/Healer.txt")));
        QVERIFY(p.browser->hasValidPreview());
        QVERIFY(p.browser->previewSkill().has_value());
        QVERIFY(p.enabled(Command::SelectionEdit));
        QVERIFY(p.browser->selectFile(p.skills() + QStringLiteral("/Broken.txt")));
        QVERIFY(!p.browser->hasValidPreview());
        QVERIFY(!p.enabled(Command::SelectionEdit));
    }

    // Clicking the first row must select it in all four view styles. The FileSaveAs command
    // turning on shows that the selection reached the commands.
    void aFileClickedInAnyViewStyleIsSelected() {
        Browser p;
        p.writeFile(p.skills() + QStringLiteral("/Healer.txt"), MonkCode + QStringLiteral("\r\n"));
        p.show(p.skills());
        p.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(p.form.get()));
        for (const char16_t* style : {u"Icon", u"SmallIcon", u"List", u"Report"}) {
            p.browser->setViewStyle(QString::fromUtf16(style));
            QAbstractItemView* view = p.browser->fileView();
            view->clearSelection();
            // Right after a style change the item's rectangle may still be empty until layout
            // runs, so the test waits before clicking its centre.
            QTRY_VERIFY(!view->visualRect(view->model()->index(0, 0)).isEmpty());
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                              view->visualRect(view->model()->index(0, 0)).center());
            QCOMPARE(p.browser->selectedFiles(), QStringList{p.skills() + QStringLiteral("/Healer.txt")});
            QVERIFY2(p.enabled(Command::FileSaveAs), qPrintable(QString::fromUtf16(style)));
        }
    }

    void openingMoreThanTwentyFilesAsksFirst() {
        Browser p;
        // Names are zero-padded to two digits, Bar 00 to Bar 20, so the last one can be removed by
        // name below.
        for (int i = 0; i < 21; ++i)
            p.writeFile(p.skills() + QStringLiteral("/Bar %1.txt").arg(i, 2, 10, QLatin1Char('0')),
                        MonkCode + QStringLiteral("\r\n"));
        p.show(p.skills());
        p.selectAll();
        p.browser->openSelection(); // answered No
        // With 21 files selected, the browser asks before opening; no editor opens on that No.
        QCOMPARE(p.messages.shown().back().text,
                 QStringLiteral("You are going to open 21 elements. Continue?"));
        QCOMPARE(p.editors(DocumentKind::Skill), 0);

        // With exactly 20 files the browser opens all of them without asking, so the question
        // comes only above twenty.
        QVERIFY(QFile::remove(p.skills() + QStringLiteral("/Bar 20.txt")));
        p.browser->refresh();
        QTRY_COMPARE(p.browser->listModel().rowCount(), 20);
        // Cleared so that the size check below counts only messages from this open.
        p.messages.clear();
        p.selectAll();
        p.browser->openSelection();
        QCOMPARE(p.messages.shown().size(), std::size_t(0));
        QCOMPARE(p.editors(DocumentKind::Skill), 20);
        // A file already open is shown again, not opened twice.
        p.browser->openSelection();
        QCOMPARE(p.editors(DocumentKind::Skill), 20);
    }

    // An empty equipment file is listed as "Erroneous Template" in column 1. Opening it names its
    // base name in curly quotes and opens no editor.
    void anInvalidFileIsNamedAndNotOpened() {
        Browser p;
        p.writeFile(p.equipment() + QStringLiteral("/Empty.txt"), QString());
        p.show(p.equipment());
        QCOMPARE(p.browser->listModel().index(0, 1).data().toString(), QStringLiteral("Erroneous Template"));
        p.selectAll();
        p.browser->openSelection();
        QCOMPARE(p.shownTexts(),
                 QStringList{QStringLiteral("\u201cEmpty\u201d is not a valid Equipment Template.")});
        QCOMPARE(p.editors(DocumentKind::Equipment), 0);
    }

    // A new skill editor has no file, so saving hands over to the browser's save bar. The bar
    // becomes active, is prefilled with the document name, and offers a "create copy" box that is
    // unticked but enabled.
    void theSaveBarSavesANewTemplateAndTheEditorTakesTheFile() {
        Browser p;
        p.show(p.skills());
        DocumentWindow* editor = p.commands->newDocument(DocumentKind::Skill);
        QVERIFY(editor && editor->isModified());
        QCOMPARE(editor->save(), SaveOutcome::NeedsFileName); // no file yet: the save bar asks
        SaveBar& bar = p.browser->saveBar();
        QVERIFY(bar.isVisibleTo(p.browser));
        QCOMPARE(p.form->documents().active(), p.browser);
        QCOMPARE(bar.nameField()->text(), editor->documentName());
        QVERIFY(!bar.createCopy()->isChecked() && bar.createCopy()->isEnabled());

        bar.nameField()->setText(QStringLiteral("My: bar")); // a name no file may have
        QTest::mouseClick(bar.okButton(), Qt::LeftButton);
        // The bar stays open after a refused name, so the name can be corrected.
        QVERIFY(p.shownTexts().back().startsWith(QStringLiteral("Following characters are not allowed")));
        QVERIFY(bar.isVisibleTo(p.browser));
        bar.nameField()->setText(QStringLiteral("   ")); // nothing is never ".txt"
        QTest::mouseClick(bar.okButton(), Qt::LeftButton);
        // A blank name must not produce a file called ".txt", and the bar stays.
        QVERIFY(!QFile::exists(p.skills() + QStringLiteral("/.txt")));
        QVERIFY(bar.isVisibleTo(p.browser));

        // On success the file holds the editor's code plus CR LF, and the bar closes. The editor
        // takes the path and the name without extension, becomes active and is no longer modified.
        bar.nameField()->setText(QStringLiteral("Healer"));
        QTest::mouseClick(bar.okButton(), Qt::LeftButton);
        const QString file = p.skills() + QStringLiteral("/Healer.txt");
        QCOMPARE(Browser::readFile(file),
                 qobject_cast<SkillEditor*>(editor)->code() + QStringLiteral("\r\n"));
        QVERIFY(!bar.isVisibleTo(p.browser));
        QCOMPARE(editor->filePath(), file);
        QCOMPARE(editor->documentName(), QStringLiteral("Healer"));
        QVERIFY(!editor->isModified());
        QCOMPARE(p.form->documents().active(), editor);
    }

    void theSaveBarAsksBeforeReplacingAndKeepsTheBarWhenTheWriteFails() {
        Browser p;
        const QString file = p.skills() + QStringLiteral("/Healer.txt");
        p.writeFile(file, WarriorCode + QStringLiteral("\r\n"));
        p.show(p.skills());
        // Opened from a code with no file, so saveAs goes through the save bar.
        DocumentWindow* editor =
            p.commands->openTemplate(DocumentKind::Skill, MonkCode, QStringLiteral("Pasted"), {});
        p.commands->saveAs(editor);
        SaveBar& bar = p.browser->saveBar();
        bar.nameField()->setText(QStringLiteral("Healer"));
        QTest::mouseClick(bar.okButton(), Qt::LeftButton); // "overwrite?" answered No
        QCOMPARE(p.shownTexts().back(),
                 QStringLiteral("Do you want to overwrite the existing file with the same name?"));
        // Declining the overwrite leaves the existing file's contents as they were and the bar
        // open.
        QCOMPARE(Browser::readFile(file), WarriorCode + QStringLiteral("\r\n"));
        QVERIFY(bar.isVisibleTo(p.browser));

        // A folder nobody may write to: the write fails, says so, and nothing
        // is taken as saved.
        const auto open =
            QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
        // The owner keeps full access to both parents and everyone else may pass through, so the
        // locked Skills folder below can still be reached.
        QFile::setPermissions(p.machine.root(), open); // the way down to the folder
        QFile::setPermissions(p.machine.templates(), open);
        {
            // When ordinary file access can't be arranged, its failure text explains why, and the
            // test is skipped rather than failed.
            const test::OrdinaryFileAccess ordinary(p.skills());
            if (!ordinary.failure().isEmpty())
                QSKIP(qPrintable(ordinary.failure()));
            // Read and search but no write on the folder, so Another.txt can't be created there.
            QVERIFY(QFile::setPermissions(p.skills(), QFile::ReadOwner | QFile::ExeOwner));
            bar.nameField()->setText(QStringLiteral("Another"));
            QTest::mouseClick(bar.okButton(), Qt::LeftButton);
            // Write access comes back right after the click and before any check, so a failing
            // check doesn't leave the folder locked for later steps and cleanup.
            QFile::setPermissions(p.skills(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        // After the failed write the bar stays, the editor stays modified and gets no file path.
        QVERIFY(p.shownTexts().back().startsWith(QStringLiteral("Error while saving file!")));
        QVERIFY(bar.isVisibleTo(p.browser));
        QVERIFY(editor->isModified());
        QVERIFY(editor->filePath().isEmpty());

        // Cancelling closes the bar and hands activation back to the editor.
        QTest::mouseClick(bar.cancelButton(), Qt::LeftButton);
        QVERIFY(!bar.isVisibleTo(p.browser));
        QCOMPARE(p.form->documents().active(), editor);
    }

    // FileSave on a new team shows the file-name bar in the Teambuilds folder. The saved file gets
    // the .tesl extension and becomes the editor's path.
    void theFileNameBarSavesATeamAsTesl() {
        Browser p;
        DocumentWindow* team = p.commands->newDocument(DocumentKind::Team);
        p.form->documents().activate(team);
        p.form->action(Command::FileSave)->trigger();
        FileNameBar& bar = p.browser->fileNameBar();
        QVERIFY(bar.isVisibleTo(p.browser));
        QCOMPARE(p.browser->currentFolder(), p.teams());
        bar.nameField()->setText(QStringLiteral("Eight"));
        QTest::mouseClick(bar.okButton(), Qt::LeftButton);
        const QString file = p.teams() + QStringLiteral("/Eight.tesl");
        QVERIFY(QFile::exists(file));
        QCOMPARE(team->filePath(), file);
        QVERIFY(!team->isModified());
    }

    // Renaming through the model's setData refuses another file's name and leaves both files
    // untouched.
    void renamingRefusesAnotherFilesNameButChangesTheCase() {
        Browser p;
        p.writeFile(p.skills() + QStringLiteral("/Healer.txt"), MonkCode + QStringLiteral("\r\n"));
        p.writeFile(p.skills() + QStringLiteral("/Warrior.txt"), WarriorCode + QStringLiteral("\r\n"));
        p.show(p.skills());
        TemplateListModel& model = p.browser->listModel();
        const int healer = model.rowOfPath(p.skills() + QStringLiteral("/Healer.txt"));
        QVERIFY(healer >= 0);
        QVERIFY(!model.setData(model.index(healer, 0), QStringLiteral("Warrior")));
        QCOMPARE(p.shownTexts().back(), QStringLiteral("There is a file with that name."));
        QCOMPARE(Browser::readFile(p.skills() + QStringLiteral("/Warrior.txt")),
                 WarriorCode + QStringLiteral("\r\n"));
        QVERIFY(QFile::exists(p.skills() + QStringLiteral("/Healer.txt")));

        p.messages.clear();
        // A change of letter case alone goes through without any message.
        model.setData(model.index(healer, 0), QStringLiteral("healer"));
        QCOMPARE(p.messages.shown().size(), std::size_t(0));
        // The renamed row appears once the model reloads, hence the retry.
        QTRY_VERIFY(model.rowOfPath(p.skills() + QStringLiteral("/healer.txt")) >= 0);
        QCOMPARE(Browser::readFile(p.skills() + QStringLiteral("/healer.txt")),
                 MonkCode + QStringLiteral("\r\n"));
    }

    void theNewFolderBarMakesAFolderInTheCurrentOne() {
        Browser p;
        p.show(p.skills());
        p.form->action(Command::EditNewFolder)->trigger();
        NewFolderBar& bar = p.browser->newFolderBar();
        QVERIFY(bar.isVisibleTo(p.browser));
        // A colon is refused, and no folder is made.
        bar.nameField()->setText(QStringLiteral("Heal:ers"));
        QTest::mouseClick(bar.okButton(), Qt::LeftButton);
        QVERIFY(p.shownTexts().back().startsWith(QStringLiteral("Following characters are not allowed")));
        QCOMPARE(QDir(p.skills()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList());
        bar.nameField()->setText(QStringLiteral("Healers"));
        QTest::mouseClick(bar.okButton(), Qt::LeftButton);
        QVERIFY(QFileInfo(p.skills() + QStringLiteral("/Healers")).isDir());
        // The bar closes after a folder is created, so it is shown again below before a second
        // name is typed.
        QVERIFY(!bar.isVisibleTo(p.browser)); // "Close bar after creating" is ticked
        p.browser->showNewFolderBar();
        bar.nameField()->setText(QStringLiteral("Healers"));
        QTest::mouseClick(bar.okButton(), Qt::LeftButton); // there already: nothing is merged
        QCOMPARE(p.shownTexts().back(), QStringLiteral("Could not create the folder!"));
    }

    // While the move bar is open, choosing a folder moves the selection there. A folder under
    // another root is refused with exactly one message and the file stays. A folder under the same
    // root takes the file, closes the bar and becomes the current folder.
    void theMoveBarRefusesAFolderOfAnotherKindAndMovesIntoTheSameKind() {
        Browser p;
        p.writeFile(p.skills() + QStringLiteral("/Healer.txt"), MonkCode + QStringLiteral("\r\n"));
        QVERIFY(QDir().mkpath(p.skills() + QStringLiteral("/Monk")));
        p.show(p.skills());
        p.selectAll();
        p.browser->showMoveBar();
        p.browser->selectFolder(p.equipment());
        QCOMPARE(p.messages.shown().size(), std::size_t(1));
        QCOMPARE(
            p.shownTexts().back(),
            QStringLiteral(
                "You cannot move files from to a directory that contains files from of a different type."));
        QVERIFY(QFile::exists(p.skills() + QStringLiteral("/Healer.txt")));

        p.selectAll();
        p.browser->selectFolder(p.skills() + QStringLiteral("/Monk"));
        QVERIFY(QFile::exists(p.skills() + QStringLiteral("/Monk/Healer.txt")));
        QVERIFY(!QFile::exists(p.skills() + QStringLiteral("/Healer.txt")));
        QVERIFY(!p.browser->moveBar().isVisibleTo(p.browser));
        QCOMPARE(p.browser->currentFolder(), p.skills() + QStringLiteral("/Monk"));
    }

    // Each drop asks first whether to copy (No, per the queued answers) and then whether to
    // replace a file of the same name. The .doc file is not a template and is not taken.
    void droppedFilesAreCopiedAfterTheQuestionsAndOthersAreLeftOut() {
        Browser p;
        QTemporaryDir outside;
        const QString bar = outside.filePath(QStringLiteral("Healer.txt"));
        Browser::writeFile(bar, MonkCode + QStringLiteral("\r\n"));
        Browser::writeFile(outside.filePath(QStringLiteral("notes.doc")), QStringLiteral("x"));
        p.writeFile(p.skills() + QStringLiteral("/Healer.txt"), WarriorCode + QStringLiteral("\r\n"));
        p.show(p.skills());
        p.messages.answer(MessageResult::No); // copy
        p.messages.answer(MessageResult::No); // do not replace the Healer already there
        // The first round declines the replacement, so the Warrior code stays.
        p.browser->dropFiles({bar, outside.filePath(QStringLiteral("notes.doc"))});
        QCOMPARE(Browser::readFile(p.skills() + QStringLiteral("/Healer.txt")),
                 WarriorCode + QStringLiteral("\r\n"));
        QVERIFY(!QFile::exists(p.skills() + QStringLiteral("/notes.doc")));
        // The source file stays where it was after a copy.
        QVERIFY(QFile::exists(bar));

        // Second round: copy again, and this time replace.
        p.messages.answer(MessageResult::No);  // copy
        p.messages.answer(MessageResult::Yes); // replace
        p.browser->dropFiles({bar});
        QCOMPARE(Browser::readFile(p.skills() + QStringLiteral("/Healer.txt")),
                 MonkCode + QStringLiteral("\r\n"));
        QVERIFY(QFile::exists(bar));
    }

    void deletingSendsTheFilesToTheTrash() {
        QTemporaryDir data;
        // XDG_DATA_HOME is pointed at a temporary folder before the window starts, so deleted
        // files land in its Trash/files folder, where the test can find them.
        qputenv("XDG_DATA_HOME", data.path().toUtf8());
        Browser p;
        p.writeFile(p.skills() + QStringLiteral("/Healer.txt"), MonkCode + QStringLiteral("\r\n"));
        p.writeFile(p.skills() + QStringLiteral("/Warrior.txt"), WarriorCode + QStringLiteral("\r\n"));
        p.show(p.skills());
        p.selectAll();
        // The queued Yes answers the confirmation that the Delete key brings up.
        p.messages.answer(MessageResult::Yes);
        QTest::keyClick(p.browser->fileView(), Qt::Key_Delete); // Del: to the trash
        QCOMPARE(p.shownTexts().front(), QStringLiteral("Do you want to move 2 files to your recycle bin?"));
        QVERIFY(!QFile::exists(p.skills() + QStringLiteral("/Healer.txt")));
        QVERIFY(QFile::exists(data.filePath(QStringLiteral("Trash/files/Healer.txt"))));
        // The list empties once the model notices that the files are gone.
        QTRY_COMPARE(p.browser->listModel().rowCount(), 0);
        qunsetenv("XDG_DATA_HOME");
    }

    // The import bar loads a team file into an open team editor. A file that isn't a team build is
    // refused with a message, and the new team keeps its 8 characters.
    void theImportBarTakesOnlyATeamReadFromItsOwnFile() {
        Browser p;
        // TESSEL_FIXTURES is the fixture folder given at build time; the copy puts a
        // five-character team into Teambuilds.
        QVERIFY(QFile::copy(QStringLiteral(TESSEL_FIXTURES "/teams/myt/five.myt"),
                            p.teams() + QStringLiteral("/Five.myt")));
        p.writeFile(p.teams() + QStringLiteral("/Broken.tesl"), QStringLiteral("nothing"));
        auto* team = qobject_cast<TeamEditor*>(p.commands->newDocument(DocumentKind::Team));
        QVERIFY(team);
        p.browser->showImportBar(team);
        QTRY_VERIFY(p.browser->listModel().isFullyDecoded());
        ImportBar& bar = p.browser->importBar();

        QVERIFY(p.browser->selectFile(p.teams() + QStringLiteral("/Five.myt")));
        // Selecting the broken file after the good one makes the field show the last selection's
        // base name.
        QVERIFY(p.browser->selectFile(p.teams() + QStringLiteral("/Broken.tesl")));
        QCOMPARE(bar.fileField()->text(), QStringLiteral("Broken"));
        QTest::mouseClick(bar.okButton(), Qt::LeftButton);
        QCOMPARE(p.shownTexts().back(),
                 QStringLiteral("You must select a team build to load it into a team build channel!"));
        QCOMPARE(team->document().count(), 8);

        QVERIFY(p.browser->selectFile(p.teams() + QStringLiteral("/Five.myt")));
        QTest::mouseClick(bar.okButton(), Qt::LeftButton);
        // The good file replaces the team with its five characters in one step that undo takes
        // back.
        QCOMPARE(team->document().count(), 5);
        QVERIFY(!bar.isVisibleTo(p.browser));
        team->document().undoStack()->undo(); // one step
        QCOMPARE(team->document().count(), 8);
    }
};

// QTEST_MAIN, because these tests drive real widgets.
QTEST_MAIN(TemplateBrowserTest)
#include "template_browser_test.moc"
