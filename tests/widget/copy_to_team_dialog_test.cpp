// "Copy to Team Build": the dialog's columns and boxes in its three modes, what
// OK writes into the chosen team window (only what changed, never beyond the
// team's count, one undo step), and the browser command that opens it.
#include "documents/team_document.h"
#include "engine/teams/team_character.h"
#include "engine/teams/team_file_format.h"
#include "started_main_window.h"
#include "ui/browser/copy_to_team_dialog.h"
#include "ui/editors/team/team_channel_link.h"
#include "ui/editors/team/team_editor.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QUndoStack>

using namespace tessel;

namespace {

const QString MonkCode = QStringLiteral("OwES0YYGZEkiMAAAAAAA");
const QString EquipmentCode = QStringLiteral("PERaS");

EquipmentTemplate equipmentOf(const QString& code) {
    EquipmentTemplate equipment;
    decodeEquipTemplate(code, equipment);
    return equipment;
}

// An Elementalist/Monk named name with three skills.
TeamCharacter character(const QString& name) {
    TeamCharacter character;
    SkillTemplate& bar = character.skillTemplate;
    bar.primary = 6;
    bar.secondary = 3;
    bar.attributeCount = 1;
    bar.attributes[0] = {10, 12};
    bar.skills = {192, 0, 194, 0, 0, 0, 0, 288};
    // The name set here is what characterName reads back, and namesOf and RecordingMerges identify
    // characters only by it.
    setCharacterText(character, name, QString());
    return character;
}

// Slots 0 to count-1 get the names "prefix 1" to "prefix count", so teamOf(4) holds "Fire 1" to
// "Fire 4"; slots past count stay default-constructed.
Team teamOf(int count, const QString& prefix = QStringLiteral("Fire")) {
    Team team;
    team.count = count;
    for (int i = 0; i < count; ++i)
        team.characters[std::size_t(i)] = character(QStringLiteral("%1 %2").arg(prefix).arg(i + 1));
    return team;
}

// Reads only the document's first count() characters, so characters past a shrunk count are not
// listed.
QStringList namesOf(const TeamDocument& document) {
    QStringList names;
    for (int i = 0; i < document.count(); ++i)
        names << characterName(document.character(i));
    return names;
}

// Merges that replace what they are given and note whom they were called for.
struct RecordingMerges {
    // One entry per merge call, in call order, as "name: skills" or "name: set N", where N is the
    // 1-based set number the dialog passed.
    QStringList calls;

    // Both lambdas capture this, so the recorder must outlive the returned merges; each test case
    // keeps it alive until after OK is clicked. putSkills reports a change only when the template
    // differed, and putEquipment leaves that answer to setCharacterEquipmentSet.
    CopyMerges merges() {
        CopyMerges merges;
        merges.putSkills = [this](TeamCharacter& target, const SkillTemplate& skills) {
            calls << characterName(target) + QStringLiteral(": skills");
            const bool changed = target.skillTemplate != skills;
            target.skillTemplate = skills;
            return changed;
        };
        merges.putEquipment = [this](TeamCharacter& target, int set, const EquipmentTemplate& equipment) {
            calls << characterName(target) + QStringLiteral(": set %1").arg(set);
            return setCharacterEquipmentSet(target, set, equipment);
        };
        return merges;
    }
};

// A Team Builder session: the team shows only what the channel answers, and
// the channel holds as many characters as it has.
struct TeamBuilderChannel : TeamChannelLink {
    ChannelState state() const override { return ChannelState::TeamBuilder; }
    bool showsOwnChanges() const override { return false; }
    // Records every index and count handed to the channel, so a test can see what reached the
    // session instead of what the document holds.
    void sendCharacter(int index, const TeamCharacter&, const TeamCharacter&) override { sent << index; }
    void sendCharacterCount(int count) override { counts << count; }
    void sendRemoveCharacter(int) override {}
    QList<int> sent;
    QList<int> counts;
};

// The temporary folder and the team files saved into it are deleted when the Program goes out of
// scope.
struct Program : StartedMainWindow {
    QTemporaryDir files;

    // Writes the team to a file and opens it through the program's own command. It returns nullptr
    // if saving fails or the opened window is not a TeamEditor, which is why callers check the
    // result.
    TeamEditor* open(const Team& team, const QString& name = QStringLiteral("team.tesl")) {
        const QString path = files.filePath(name);
        const TeamEngines teamEngines{engines.skills, engines.items, engines.base.attributes, messages,
                                      false};
        if (!saveTeamFile(path, team, true, teamEngines))
            return nullptr;
        return qobject_cast<TeamEditor*>(commands->openTeamFile(path));
    }
    // The dialog gets the form's document list, so it offers the team windows opened by open().
    // The default merges are empty.
    std::unique_ptr<CopyToTeamDialog> dialog(const CopySource& source, CopyMerges merges = {}) {
        return std::make_unique<CopyToTeamDialog>(engines, form->documents(), source, std::move(merges));
    }
};

} // namespace

class CopyToTeamDialogTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A four-character team shows rows 0 to 3 and hides row 4, whichever mode the dialog is in.
    void columnsAndBoxesFollowTheMode() {
        Program p;
        Team team = teamOf(4);
        // Character 1 has armour and weapon set 2; character 2 has nothing.
        team.characters[0].hasEquipment = true;
        team.characters[0].equipment = equipmentOf(EquipmentCode);
        team.characters[0].hasWeaponSet2 = true;
        team.characters[0].weaponSet2 = equipmentOf(EquipmentCode);
        QVERIFY(p.open(team));

        struct Case {
            const char* name;
            CopySource source;
            QStringList captions;
            QStringList hints;
            // Character 1's boxes, then character 2's first box.
            QList<Qt::CheckState> states;
            QList<bool> threeState;
            QString lastBoxName;
        };
        // In equipment mode, character 1's armour and set 2 exist, so they start grey and
        // three-state; its sets 3 and 4 and all of character 2's sets start unticked. Team mode
        // has no columns at all.
        const Case cases[] = {
            {"skills",
             SkillTemplate{},
             {QStringLiteral("S")},
             {QStringLiteral("Skills")},
             {Qt::Unchecked, Qt::Unchecked},
             {false, false},
             QStringLiteral("Skills of character 4")},
            {"equipment",
             equipmentOf(EquipmentCode),
             {QStringLiteral("A"), QStringLiteral("S2"), QStringLiteral("S3"), QStringLiteral("S4")},
             {QStringLiteral("Armor & Weapon Set 1"), QStringLiteral("Weapon Set 2"),
              QStringLiteral("Weapon Set 3"), QStringLiteral("Weapon Set 4")},
             {Qt::PartiallyChecked, Qt::PartiallyChecked, Qt::Unchecked, Qt::Unchecked, Qt::Unchecked},
             {true, true, false, false, false},
             QStringLiteral("Weapon Set 4 of character 4")},
            {"team", teamOf(6), {}, {}, {}, {}, QString()},
        };
        // Each case starts a new dialog with no window chosen: OK is disabled, Refresh is hidden,
        // and there is no box one column past the last.
        for (const Case& c : cases) {
            auto dialog = p.dialog(c.source);
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Copy to Team Build"));
            QCOMPARE(dialog->windowList()->count(), 1);
            QVERIFY(!dialog->okButton()->isEnabled());
            QVERIFY(dialog->refreshButton()->isHidden());
            QCOMPARE(dialog->columnCount(), c.captions.size());
            QVERIFY(!dialog->box(0, int(c.captions.size())));
            // Row 0 is the only team window, and choosing it enables OK and shows Refresh.
            dialog->windowList()->setCurrentRow(0);
            QVERIFY(dialog->okButton()->isEnabled());
            QVERIFY(!dialog->refreshButton()->isHidden());

            for (int column = 0; column < c.captions.size(); ++column) {
                QCOMPARE(dialog->columnHeader(column)->text(), c.captions[column]);
                QCOMPARE(dialog->columnHeader(column)->toolTip(), c.hints[column]);
                // Rows 1 to the team's count.
                QVERIFY(!dialog->box(3, column)->isHidden());
                QVERIFY(dialog->box(4, column)->isHidden());
            }
            for (int i = 0; i < c.states.size(); ++i) {
                // Entries before the column count are character 1's boxes and the next one is
                // character 2's first box; in equipment mode, i = 0..3 read row 0 and i = 4 reads
                // box(1, 0).
                QCheckBox* box = i < c.captions.size() ? dialog->box(0, i) : dialog->box(1, 0);
                QVERIFY2(box->checkState() == c.states[i], c.name);
                QVERIFY2(box->isTristate() == c.threeState[i], c.name);
            }
            // Row indices are 0-based but the accessible name counts from 1: row 3 is "character
            // 4".
            if (!c.captions.isEmpty())
                QCOMPARE(dialog->box(3, int(c.captions.size()) - 1)->accessibleName(), c.lastBoxName);
        }

        // Equipment: a present set goes grey → ticked → grey; an absent one
        // ticked → unticked.
        auto dialog = p.dialog(equipmentOf(EquipmentCode));
        dialog->windowList()->setCurrentRow(0);
        // present is character 1's armour box, which starts grey; absent is its set 3 box, which
        // starts unticked.
        QCheckBox* present = dialog->box(0, 0);
        QCheckBox* absent = dialog->box(0, 2);
        const QList<Qt::CheckState> presentSteps = {Qt::Checked, Qt::PartiallyChecked, Qt::Checked};
        const QList<Qt::CheckState> absentSteps = {Qt::Checked, Qt::Unchecked};
        // Grey goes to ticked, grey, then ticked again, ending ticked; the absent box goes ticked,
        // then unticked. So only the armour box remains chosen, as target {0, 1}: character 0, set
        // 1 (column plus one).
        for (Qt::CheckState expected : presentSteps) {
            present->click();
            QCOMPARE(present->checkState(), expected);
        }
        for (Qt::CheckState expected : absentSteps) {
            absent->click();
            QCOMPARE(absent->checkState(), expected);
        }
        // Only fully ticked boxes are chosen.
        QCOMPARE(dialog->selection().targets, (std::vector<CopyTarget>{{0, 1}}));
    }

    // Writing a six-character source into an eight-character team sets the count to 6. It changes
    // only slots 3 to 5, so it returns 3 and signals just those indices; slots 0 to 2 are equal
    // and not rewritten.
    void teamModeTakesTheCountAndWritesWhatChangedWithinIt() {
        Program p;
        TeamEditor* editor = p.open(teamOf(8));
        QVERIFY(editor);
        TeamDocument& document = editor->document();
        const Team before = document.team();
        // Characters 1 to 3 as they are, 4 to 6 other ones.
        Team source = before;
        source.count = 6;
        for (int i = 3; i < 6; ++i)
            setCharacterText(source.characters[std::size_t(i)], QStringLiteral("Other %1").arg(i + 1), {});
        QSignalSpy changed(&document, &TeamDocument::characterChanged);

        QCOMPARE(applyCopyToTeam(*editor, CopySelection{source, {}}, {}), 3);
        QCOMPARE(document.count(), 6);
        QCOMPARE(namesOf(document), (QStringList{QStringLiteral("Fire 1"), QStringLiteral("Fire 2"),
                                                 QStringLiteral("Fire 3"), QStringLiteral("Other 4"),
                                                 QStringLiteral("Other 5"), QStringLiteral("Other 6")}));
        QList<int> changedIndices;
        for (const QList<QVariant>& signal : changed)
            changedIndices << signal.at(0).toInt();
        QCOMPARE(changedIndices, (QList<int>{3, 4, 5}));

        // One undo takes count and characters back; the same team again writes nothing.
        editor->undoStack()->undo();
        QCOMPARE(document.team().count, 8);
        QVERIFY(document.team().characters == before.characters);
        QVERIFY(!editor->isModified());
        const int steps = editor->undoStack()->count();
        // A source equal to the current team changes nothing: it returns 0 and pushes no undo
        // step.
        QCOMPARE(applyCopyToTeam(*editor, CopySelection{before, {}}, {}), 0);
        QCOMPARE(editor->undoStack()->count(), steps);
    }

    void teamModeIntoATeamThatCannotGrowWritesOnlyWhatFits() {
        // Declared before p, so it is destroyed after p and its editor, which still points at it.
        TeamBuilderChannel channel; // outlives the editor
        Program p;
        TeamEditor* editor = p.open(teamOf(4));
        QVERIFY(editor);
        editor->setChannel(&channel);
        // Characters 2 and 4 differ, and 5 and 6 are new.
        Team source = editor->document().team();
        source.count = 6;
        for (int i : {1, 3, 4, 5})
            source.characters[std::size_t(i)] = character(QStringLiteral("Other %1").arg(i + 1));

        // The count 6 is sent, but with showsOwnChanges false the document stays at four. Slots 4
        // and 5 have nowhere to go, and of slots 0 to 3 only 1 and 3 differ.
        applyCopyToTeam(*editor, CopySelection{source, {}}, {});
        QCOMPARE(channel.counts, QList<int>{6});
        // The channel has not grown the team: characters 5 and 6 go nowhere, and
        // the unchanged ones are not sent.
        QCOMPARE(channel.sent, (QList<int>{1, 3}));
    }

    void skillAndEquipmentModesWriteTheTickedBoxesOnly() {
        Program p;
        Team team = teamOf(4);
        team.characters[0].hasEquipment = true;
        team.characters[0].equipment = equipmentOf(EquipmentCode);
        TeamEditor* editor = p.open(team);
        QVERIFY(editor);
        TeamDocument& document = editor->document();
        const Team before = document.team();

        SkillTemplate skills;
        QVERIFY(decodeSkillTemplate(MonkCode, p.engines.skills.skills(), skills));
        EquipmentTemplate equipment = equipmentOf(EquipmentCode);
        // Changing item 0's colour makes this set differ from character 1's present armour, so
        // writing set 1 over it counts as a change.
        equipment.items[0].color = 5;

        struct Tick {
            int character;
            int column;
            int clicks;
        };
        struct Case {
            const char* name;
            CopySource source;
            QList<Tick> ticks;
            QStringList calls;
            QList<int> written;
        };
        // In the equipment case, character 1's armour goes grey, ticked, then grey again and is
        // kept. Its set 3 and character 2's sets 2 and 4 are written, calling the merges in
        // character order, then set order.
        const Case cases[] = {
            {"skills of characters 1 and 3",
             skills,
             {{0, 0, 1}, {2, 0, 1}},
             {QStringLiteral("Fire 1: skills"), QStringLiteral("Fire 3: skills")},
             {0, 2}},
            {"a box ticked twice is unticked", skills, {{1, 0, 2}}, {}, {}},
            // Character 1's armour box clicked twice is grey again: the armour is kept.
            {"equipment",
             equipment,
             {{0, 0, 2}, {0, 2, 1}, {1, 1, 1}, {1, 3, 1}},
             {QStringLiteral("Fire 1: set 3"), QStringLiteral("Fire 2: set 2"),
              QStringLiteral("Fire 2: set 4")},
             {0, 1}},
            {"equipment over a present set", equipment, {{0, 0, 1}}, {QStringLiteral("Fire 1: set 1")}, {0}},
        };
        // Each case gets its own recorder and dialog, and the undo at the end puts the team back,
        // so every case starts from the same characters.
        for (const Case& c : cases) {
            RecordingMerges recorder;
            auto dialog = p.dialog(c.source, recorder.merges());
            dialog->windowList()->setCurrentRow(0);
            for (const Tick& tick : c.ticks)
                for (int i = 0; i < tick.clicks; ++i)
                    dialog->box(tick.character, tick.column)->click();
            QSignalSpy changed(&document, &TeamDocument::characterChanged);
            // index is used rather than count because, after an earlier case's undo, count still
            // includes that undone step while index has moved back.
            const int steps = editor->undoStack()->index();
            dialog->okButton()->click();

            QCOMPARE(recorder.calls, c.calls);
            QList<int> written;
            for (const QList<QVariant>& signal : changed)
                written << signal.at(0).toInt();
            QVERIFY2(written == c.written, c.name);
            for (int i = 0; i < 4; ++i) {
                const TeamCharacter& now = document.character(i);
                // A character must differ from the saved team exactly when its index was
                // signalled; none outside the ticked boxes may change.
                QVERIFY2((now != before.characters[std::size_t(i)]) == c.written.contains(i), c.name);
                if (c.written.contains(i) && std::holds_alternative<SkillTemplate>(c.source))
                    QVERIFY(now.skillTemplate == skills);
            }
            // Everything one OK wrote is one undo step.
            QCOMPARE(editor->undoStack()->index(), steps + (c.written.isEmpty() ? 0 : 1));
            if (!c.written.isEmpty())
                editor->undoStack()->undo();
            QVERIFY2(document.team().characters == before.characters, c.name);
        }
    }

    // declining changes the character but returns false, while unchanged returns true but changes
    // nothing. Since both write 0 characters, a write needs the merge to return true and the
    // character to actually differ.
    void mergesThatChangeNothingWriteNothing() {
        Program p;
        TeamEditor* editor = p.open(teamOf(4));
        QVERIFY(editor);
        SkillTemplate skills;
        QVERIFY(decodeSkillTemplate(MonkCode, p.engines.skills.skills(), skills));
        CopyMerges declining;
        declining.putSkills = [](TeamCharacter& target, const SkillTemplate& given) {
            target.skillTemplate = given; // changed, but the user declined: false
            return false;
        };
        CopyMerges unchanged;
        unchanged.putSkills = [](TeamCharacter&, const SkillTemplate&) { return true; };
        // The undo count stays 0 after both passes, so neither merge pushed a step.
        for (const CopyMerges& merges : {declining, unchanged}) {
            QCOMPARE(applyCopyToTeam(*editor, CopySelection{skills, {{0, 0}, {1, 0}}}, merges), 0);
            QCOMPARE(editor->undoStack()->count(), 0);
        }
    }

    // After the editor grows to five characters, the dialog keeps showing four rows until Refresh
    // is clicked. The earlier tick on character 1 survives the redraw.
    void refreshRedrawsTheChosenTeam() {
        Program p;
        TeamEditor* editor = p.open(teamOf(4));
        QVERIFY(editor);
        auto dialog = p.dialog(SkillTemplate{});
        dialog->windowList()->setCurrentRow(0);
        dialog->box(0, 0)->click();
        QVERIFY(editor->setCharacterCount(5));
        QVERIFY(dialog->box(4, 0)->isHidden());
        dialog->refreshButton()->click();
        QCOMPARE(dialog->picture()->shownTeam()->count, 5);
        QVERIFY(!dialog->box(4, 0)->isHidden());
        QCOMPARE(dialog->box(0, 0)->checkState(), Qt::Checked); // the user's ticks stay
        QCOMPARE(dialog->selection().targets, (std::vector<CopyTarget>{{0, 0}}));
    }

    // The skill window opened between the two teams must not be listed. A window's caption is its
    // file name without the extension, with the ampersand shown as written.
    void theBrowserCommandCopiesThePreviewIntoTheChosenWindow() {
        Program p;
        TeamEditor* first = p.open(teamOf(4), QStringLiteral("First & Best.tesl"));
        p.commands->openTemplate(DocumentKind::Skill, MonkCode, QStringLiteral("Healer"), {});
        TeamEditor* second = p.open(teamOf(4), QStringLiteral("Second.tesl"));
        QVERIFY(first && second);
        // The browser's skill folder gets the code as a one-line file. QTRY_VERIFY retries
        // selectFile until it succeeds or times out, so the file need not be listed at once.
        const QString skillFolder = p.machine.templates() + QStringLiteral("/Skills");
        ProgramMachine::write(skillFolder + QStringLiteral("/Healer.txt"),
                              (MonkCode + QStringLiteral("\r\n")).toUtf8());
        QVERIFY(p.browser->selectFolder(skillFolder));
        QTRY_VERIFY(p.browser->selectFile(skillFolder + QStringLiteral("/Healer.txt")));
        // The browser must be the active document for the copy command to act on its selection.
        p.form->documents().activate(p.browser);
        QAction* action = p.form->action(Command::SelectionCopyToTB);
        QVERIFY(action->isEnabled());

        QStringList listed;
        // The zero-delay timer fires from inside the modal dialog's event loop once trigger has
        // opened it. That lets this lambda pick the second window and tick character 2's skills
        // before pressing OK.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<CopyToTeamDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            // Team windows only, in tab order, by their tab caption.
            for (int i = 0; i < dialog->windowList()->count(); ++i)
                listed << dialog->windowList()->item(i)->text();
            QCOMPARE(dialog->columnCount(), 1);
            dialog->windowList()->setCurrentRow(1);
            dialog->box(1, 0)->click();
            dialog->okButton()->click();
        });
        action->trigger();
        QCOMPARE(listed, (QStringList{QStringLiteral("First & Best"), QStringLiteral("Second")}));
        // Only character 2 of "Second" receives the previewed skills; character 1 keeps its own
        // bar, and the first team is left unmodified.
        QVERIFY(second->document().character(1).skillTemplate == *p.browser->previewSkill());
        QVERIFY(second->document().character(0).skillTemplate != *p.browser->previewSkill());
        QVERIFY(!first->isModified());
    }
};

// The moc include below is needed because the Q_OBJECT test class is declared in this .cpp file.
QTEST_MAIN(CopyToTeamDialogTest)
#include "copy_to_team_dialog_test.moc"
