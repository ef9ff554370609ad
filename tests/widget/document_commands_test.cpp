// The document commands: opening by kind, new documents, paste, copy, export,
// import, renaming a tab.
#include "documents/team_document.h"
#include "engine/teams/team_file_format.h"
#include "started_main_window.h"
#include "ui/browser/browser_bars.h"
#include "ui/editors/equipment/equipment_editor.h"
#include "ui/editors/skill/skill_editor.h"
#include "ui/editors/team/team_editor.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace tessel;

namespace {

// Shared by several tests: written into .txt files with a CRLF ending, and pasted either bare or
// inside chat brackets. The tests only check which editor and name the code lands in, never what
// it contains.
const QString MonkCode = QStringLiteral("OwES0YYGZEkiMAAAAAAA");
const QString EquipmentCode = QStringLiteral("PERaS");

// Wraps the started main window with shortcuts. skills() and teams() build folders under the
// machine's template root, which is where the browser and rename tests place their files.
struct Program : StartedMainWindow {
    QString skills() const { return machine.templates() + QStringLiteral("/Skills"); }
    QString teams() const { return machine.templates() + QStringLiteral("/Teambuilds"); }
    static void writeFile(const QString& path, const QByteArray& bytes) {
        ProgramMachine::write(path, bytes);
    }
    // Returns an empty array when the file cannot be opened, so a comparison with the expected
    // bytes fails instead of reading from a closed file.
    static QByteArray readFile(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    DocumentWindow* active() const { return form->documents().active(); }
    int count() const { return form->documents().count(); }
    // Gives an empty string when no message has been shown, so a test can compare the text without
    // first checking the count.
    QString lastMessage() const {
        return messages.shown().empty() ? QString() : messages.shown().back().text;
    }
    // Puts the text on the system clipboard before asking the commands to paste, so each test goes
    // through the same path as the menu command.
    void paste(const QString& text) {
        QGuiApplication::clipboard()->setText(text);
        commands->pasteAsNew();
    }
};

} // namespace

class DocumentCommandsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each file opens in the editor of its kind. The .gpb player file is the odd case: it opens as
    // a new, unsaved skill template with no path, which is why its hasFile is false.
    void filesOpenInTheEditorOfTheirKind() {
        Program p;
        QTemporaryDir folder;
        const QString skill = folder.filePath(QStringLiteral("Healer.txt"));
        const QString equipment = folder.filePath(QStringLiteral("Boots.txt"));
        const QString team = folder.filePath(QStringLiteral("Two.tesl"));
        const QString player = folder.filePath(QStringLiteral("Player.gpb"));
        const QString other = folder.filePath(QStringLiteral("notes.txt"));
        Program::writeFile(skill, (MonkCode + QStringLiteral("\r\n")).toUtf8());
        Program::writeFile(equipment, (EquipmentCode + QStringLiteral("\r\n")).toUtf8());
        QVERIFY(QFile::copy(QStringLiteral(TESSEL_FIXTURES "/teams/tesl/two_characters.tesl"), team));
        QVERIFY(QFile::copy(QStringLiteral(TESSEL_FIXTURES "/teams/gpb/player.gpb"), player));
        Program::writeFile(other, "Dear diary\r\n");

        struct Case {
            QString path;
            DocumentKind kind;
            QString name;
            bool hasFile;
        };
        // For the three cases backed by a file, the tab name is the file name without its
        // extension; for example, Healer.txt gives Healer.
        const Case cases[] = {
            {skill, DocumentKind::Skill, QStringLiteral("Healer"), true},
            {equipment, DocumentKind::Equipment, QStringLiteral("Boots"), true},
            {team, DocumentKind::Team, QStringLiteral("Two"), true},
            {player, DocumentKind::Skill, QStringLiteral("Player"), false}, // a new template from the bar
        };
        for (const Case& c : cases) {
            p.commands->openFile(c.path);
            QVERIFY2(p.active()->kind() == c.kind, qPrintable(c.path));
            QCOMPARE(p.active()->documentName(), c.name);
            // A document with a file keeps its path and starts unmodified. One without a file has
            // no path and is already modified, so both comparisons use !hasFile.
            QCOMPARE(p.active()->filePath().isEmpty(), !c.hasFile);
            QCOMPARE(p.active()->isModified(), !c.hasFile);
        }
        const int open = p.count();
        // With the second argument set, an unsupported file fails without any message. Without it,
        // the message names the file. Neither call adds a tab.
        p.commands->openFile(other, true);
        QCOMPARE(p.messages.shown().size(), std::size_t(0));
        p.commands->openFile(other);
        QCOMPARE(p.lastMessage(),
                 QStringLiteral("The format of the file named \u201cnotes.txt\u201d is not supported."));
        QCOMPARE(p.count(), open);
    }

    void pasteOpensWhatTheClipboardHolds() {
        Program p;
        // In bracketed chat code, the text before the semicolon becomes the tab name.
        p.paste(QStringLiteral("[Healer;%1]").arg(MonkCode));
        QCOMPARE(p.active()->kind(), DocumentKind::Skill);
        QCOMPARE(p.active()->documentName(), QStringLiteral("Healer"));
        QVERIFY(p.active()->isModified() && p.active()->filePath().isEmpty());

        // A bare code is named by the counter New uses as well.
        p.paste(MonkCode + QStringLiteral("\n"));
        // A bare code has no name, so it gets the Clipboard Content counter. The New that follows
        // shows Template 2, so the counter is shared with New. The later equipment paste starts
        // again at 1, so each kind keeps its own count.
        QCOMPARE(p.active()->documentName(), QStringLiteral("Clipboard Content 1"));
        p.form->action(Command::FileNewSkill)->trigger();
        QCOMPARE(p.active()->documentName(), QStringLiteral("New tessel\u00b2 Template 2"));
        p.paste(EquipmentCode);
        QCOMPARE(p.active()->kind(), DocumentKind::Equipment);
        QCOMPARE(p.active()->documentName(), QStringLiteral("Clipboard Content 1"));

        // The chat code of a team channel goes to the channel link's handling.
        const int open = p.count();
        // A channel link inside chat brackets is handed to the channel handling and opens no tab.
        // The test only checks that the message names the channel.
        p.paste(QStringLiteral("[tesl://channel/Guild:5f4dcc3b5aa765d61d8327deb882cf99;PEB]"));
        QVERIFY(p.lastMessage().contains(QStringLiteral("\u201cGuild\u201d")));
        QCOMPARE(p.count(), open);
        // Clearing the messages here lets the next check prove that the short text shows no
        // message at all.
        p.messages.clear();

        // Text this short is ignored without a message. Longer text with no code in it shows an
        // error. Neither opens a tab.
        p.paste(QStringLiteral("ab"));
        QCOMPARE(p.count(), open);
        QCOMPARE(p.messages.shown().size(), std::size_t(0));
        p.paste(QStringLiteral("no code at all"));
        QCOMPARE(p.lastMessage(), QStringLiteral("Clipboard contains unsupported data!"));
        QCOMPARE(p.count(), open);
    }

    void pastedTeslCodeOpensATeamWithoutAnyFile() {
        Program p;
        // The source team comes from a fixture, and its TESL code is read back and pasted. The
        // result must be a separate tab with the same count, no file and a modified state.
        auto* source = qobject_cast<TeamEditor*>(
            p.commands->openTeamFile(QStringLiteral(TESSEL_FIXTURES "/teams/tesl/two_characters.tesl")));
        QVERIFY(source);
        // Result converts to true only when the code text was produced, and the dereference at the
        // paste relies on this check.
        const Result<QString> code = source->teslCodeText();
        QVERIFY(code);
        p.paste(*code);
        auto* pasted = qobject_cast<TeamEditor*>(p.active());
        QVERIFY(pasted && pasted != source);
        QCOMPARE(pasted->document().count(), source->document().count());
        QVERIFY(pasted->filePath().isEmpty());
        QVERIFY(pasted->isModified());

        // An invalid code leaves an empty team open, after saying so.
        p.paste(QStringLiteral("tesl0001 garbage"));
        // A code that cannot be decoded still leaves a Team tab active, after the error message is
        // shown.
        QCOMPARE(p.lastMessage(), QStringLiteral("The TESL code is invalid and could not be decoded."));
        QCOMPARE(p.active()->kind(), DocumentKind::Team);
    }

    // A link without a title opens under a new template's name; with one, under it.
    void aLinkNamesItsTab() {
        Program p;
        // The link carries a code but no title, so the tab takes the first name from the
        // new-template counter.
        p.parameters->handle(QStringLiteral("tesl://code/") + MonkCode);
        QVERIFY(p.active()->kind() == DocumentKind::Skill);
        QCOMPARE(p.active()->tabCaption(), QStringLiteral("New tessel\u00b2 Template 1"));
    }

    void copyCodeAndChatCodeFollowTheActiveTab() {
        Program p;
        // The title "Heal; party]" holds both characters that chat code uses as delimiters. The
        // expected chat code drops the ";" and the "]", leaving "Heal party" before the code's own
        // semicolon.
        p.commands->openTemplate(DocumentKind::Skill, MonkCode, QStringLiteral("Heal; party]"), {});
        p.commands->copyCode();
        // copyCode copies the editor's current code, as the editor writes it, and not the constant
        // that was passed in.
        QCOMPARE(QGuiApplication::clipboard()->text(), qobject_cast<SkillEditor*>(p.active())->code());
        p.commands->copyChatCode();
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QStringLiteral("[Heal party;%1]").arg(qobject_cast<SkillEditor*>(p.active())->code()));

        // The browser copies the selected file's own code.
        Program::writeFile(p.skills() + QStringLiteral("/Healer.txt"),
                           (MonkCode + QStringLiteral("\r\n")).toUtf8());
        QVERIFY(p.browser->selectFolder(p.skills()));
        // The folder listing may finish after selectFolder returns, so selecting the file is
        // retried until it succeeds.
        QTRY_VERIFY(p.browser->selectFile(p.skills() + QStringLiteral("/Healer.txt")));
        // With the browser tab active, the chat code is built from the selected file, so its name
        // comes from the file name Healer.
        p.form->documents().activate(p.browser);
        p.commands->copyChatCode();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("[Healer;%1]").arg(MonkCode));
    }

    void exportFromTheBrowserWritesTheSelectedFileItself() {
        Program p;
        QVERIFY(QFile::copy(QStringLiteral(TESSEL_FIXTURES "/teams/myt/five.myt"),
                            p.teams() + QStringLiteral("/Five.myt")));
        // The second team file holds text that cannot be read as a team, so its preview is
        // invalid.
        Program::writeFile(p.teams() + QStringLiteral("/Broken.tesl"), "nothing");
        QVERIFY(p.browser->selectFolder(p.teams()));
        QTRY_VERIFY(p.browser->selectFile(p.teams() + QStringLiteral("/Five.myt")));
        QVERIFY(p.browser->hasValidPreview());
        // Export follows the current selection. Here the broken file is selected after the valid
        // one has been previewed.
        QVERIFY(p.browser->selectFile(p.teams() + QStringLiteral("/Broken.tesl")));
        QVERIFY(!p.browser->hasValidPreview());
        QTemporaryDir out;
        const QString target = out.filePath(QStringLiteral("Copy.tesl"));
        FileDialogRequest asked;
        // The dialog hook records each request and always answers with the same target, so both
        // exports would write Copy.tesl.
        p.commands->setFileDialog([&](const FileDialogRequest& request) {
            asked = request;
            return QStringList{target};
        });
        p.form->documents().activate(p.browser);
        p.commands->exportDocument();
        // For the broken .tesl selection, the dialog is asked for filter 0 with the tesl suffix,
        // yet nothing may be written to the target.
        QCOMPARE(asked.filter, 0);
        QCOMPARE(asked.defaultSuffix, QStringLiteral("tesl"));
        // The broken file cannot be exported; the team previewed before it is
        // never written in its place.
        QVERIFY(!QFile::exists(target));
        QCOMPARE(p.messages.shown().back().caption, QStringLiteral("Error 19: Major Problem"));

        QVERIFY(p.browser->selectFile(p.teams() + QStringLiteral("/Five.myt")));
        p.commands->exportDocument();
        // For the .myt selection, the filter index is 2. The written file is then loaded back with
        // the program's engines and must hold five characters.
        QCOMPARE(asked.filter, 2);
        Team exported;
        // A separate scripted service keeps any messages from this loading out of the main
        // window's record.
        ScriptedMessageService quiet;
        QVERIFY(loadTeamFile(target,
                             TeamEngines{p.engines.skills, p.engines.items, p.engines.base.attributes, quiet},
                             exported));
        QCOMPARE(exported.count, 5);
    }

    void importOpensEveryChosenFile() {
        Program p;
        QTemporaryDir folder;
        Program::writeFile(folder.filePath(QStringLiteral("A.txt")),
                           (MonkCode + QStringLiteral("\r\n")).toUtf8());
        Program::writeFile(folder.filePath(QStringLiteral("B.txt")),
                           (EquipmentCode + QStringLiteral("\r\n")).toUtf8());
        p.commands->setFileDialog([&](const FileDialogRequest& request) {
            // On failure QCOMPARE returns from the function it sits in. Wrapping it in a void
            // lambda lets the outer lambda still return the file list.
            [&] { QCOMPARE(request.mode, FileDialogRequest::Mode::OpenMany); }();
            return QStringList{folder.filePath(QStringLiteral("A.txt")),
                               folder.filePath(QStringLiteral("B.txt"))};
        });
        p.commands->importFiles();
        // There are three tabs: the browser plus one per chosen file. The last one chosen, B.txt,
        // is left active.
        QCOMPARE(p.count(), 3);
        QCOMPARE(p.active()->kind(), DocumentKind::Equipment);
    }

    void renamingATabRenamesItsFileAndRefusesBadNames() {
        Program p;
        const QString file = p.skills() + QStringLiteral("/Healer.txt");
        Program::writeFile(file, (MonkCode + QStringLiteral("\r\n")).toUtf8());
        // Taken.txt already holds a name the rename will try, so that rename must fail and leave
        // this file untouched.
        Program::writeFile(p.skills() + QStringLiteral("/Taken.txt"), "x\r\n");
        p.commands->openFile(file);
        DocumentWindow* editor = p.active();
        p.commands->rename();
        // rename() shows a field on the tab, filled in with the current document name.
        QLineEdit* field = p.commands->tabRenameField();
        QVERIFY(field && field->isVisibleTo(p.form.get()));
        QCOMPARE(field->text(), QStringLiteral("Healer"));

        // A character not allowed in file names is refused as it is typed, with a message, and
        // never reaches the field.
        QTest::keyClicks(field, QStringLiteral(":"));
        QVERIFY(p.lastMessage().startsWith(
            QStringLiteral("Following characters are not allowed in file names:")));
        QCOMPARE(field->text(), QStringLiteral("Healer")); // the ":" never got in

        field->setText(QStringLiteral("Taken"));
        QTest::keyClick(field, Qt::Key_Return);
        // Renaming onto an existing file shows an error. The other file's bytes and the editor's
        // path both stay as they were.
        QVERIFY(p.lastMessage().startsWith(QStringLiteral("Could not rename the file!")));
        QCOMPARE(Program::readFile(p.skills() + QStringLiteral("/Taken.txt")), QByteArray("x\r\n"));
        QCOMPARE(editor->filePath(), file);

        // Spaces are allowed. A successful rename hides the field, moves the file while keeping
        // its .txt extension, and renames the document.
        field->setText(QStringLiteral("Healer of the party"));
        QTest::keyClick(field, Qt::Key_Return);
        QVERIFY(!field->isVisibleTo(p.form.get()));
        QCOMPARE(editor->filePath(), p.skills() + QStringLiteral("/Healer of the party.txt"));
        QCOMPARE(editor->documentName(), QStringLiteral("Healer of the party"));
        QVERIFY(!QFile::exists(file));
    }

    void closingAModifiedNewTemplateWaitsForTheSaveBar() {
        Program p;
        QVERIFY(p.browser->selectFolder(p.skills()));
        DocumentWindow* editor = p.commands->newDocument(DocumentKind::Skill);
        // The Yes answer is queued before the close, so the save question is answered without user
        // input.
        p.messages.answer(MessageResult::Yes); // save the changes
        // The new template has no file, so answering Yes makes close return false and show the
        // browser's save bar instead of closing.
        QVERIFY(!p.form->documents().close(editor));
        QVERIFY(p.browser->saveBar().isVisibleTo(p.browser));
        p.browser->saveBar().nameField()->setText(QStringLiteral("Kept"));
        QTest::mouseClick(p.browser->saveBar().okButton(), Qt::LeftButton);
        QVERIFY(QFile::exists(p.skills() + QStringLiteral("/Kept.txt")));
        // The tab closes only after the save bar has saved the file, which may happen later, so
        // the count is polled until only the browser remains.
        QTRY_COMPARE(p.count(), 1); // saved, then closed
    }
};

// QTEST_MAIN creates a full QApplication, which the widgets and clipboard in these tests need.
QTEST_MAIN(DocumentCommandsTest)
#include "document_commands_test.moc"
