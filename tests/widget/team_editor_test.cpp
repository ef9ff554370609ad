// The team build editor: its rows follow the team, skills are dropped, swapped,
// copied and removed, the wheel edits attributes with each modifier key, slots
// are added and removed within 4 to 12, a build is copied from another tab,
// linked editors save back, and every team format survives an edit and a save.
#include "documents/equipment_document.h"
#include "documents/skill_document.h"
#include "documents/team_document.h"
#include "engine/equipment/item_texts.h"
#include "engine/teams/team_character.h"
#include "engine/teams/team_file_format.h"
#include "started_main_window.h"
#include "ui/browser/browser_bars.h"
#include "ui/dialogs/tab_select_dialog.h"
#include "ui/editors/equipment/equipment_editor.h"
#include "ui/editors/skill/skill_editor.h"
#include "ui/editors/skill/skill_list_model.h"
#include "ui/editors/skill/skill_list_view.h"
#include "ui/editors/team/team_channel_link.h"
#include "ui/editors/team/team_editor.h"
#include "ui/editors/team/team_row_widget.h"
#include "ui/editors/team/team_skill_browser.h"
#include "ui/editors/team/team_skill_cell.h"
#include "ui/widgets/skill_drag.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QUndoStack>

using namespace tessel;

namespace {

namespace Id {
// Profession, attribute and skill ids live here side by side but index different tables. That is
// why Warrior and HealingSignet can both be 1.
constexpr int Warrior = 1;
constexpr int Monk = 3;
constexpr int Elementalist = 6;
constexpr int FireMagic = 10;
constexpr int EnergyStorage = 12;
constexpr int HealingSignet = 1; // Warrior, no attribute in the table's sense of a profession line
constexpr int MeteorShower = 192;
constexpr int Flare = 194;
constexpr int Fireball = 186;
constexpr int HealingBreeze = 288; // Monk
} // namespace Id

// Elementalist/Monk, Fire Magic 12 and Energy Storage 9, Meteor Shower and Flare.
TeamCharacter fireCharacter(const QString& name) {
    // Creates one stock character; the tests below read and compare against its layout.
    TeamCharacter character;
    SkillTemplate& bar = character.skillTemplate;
    bar.primary = Id::Elementalist;
    bar.secondary = Id::Monk;
    // Only the first attributeCount entries of the attributes array are used.
    bar.attributeCount = 2;
    bar.attributes[0] = {Id::FireMagic, 12};
    bar.attributes[1] = {Id::EnergyStorage, 9};
    // Eight skill slots, where 0 is empty: Meteor Shower in slot 1, Flare in slot 3 and Healing
    // Breeze in slot 8.
    bar.skills = {Id::MeteorShower, 0, Id::Flare, 0, 0, 0, 0, Id::HealingBreeze};
    setCharacterText(character, name, QString());
    return character;
}

Team teamOf(int count) {
    Team team;
    team.count = count;
    for (int i = 0; i < count; ++i)
        team.characters[static_cast<std::size_t>(i)] = fireCharacter(QStringLiteral("Fire %1").arg(i + 1));
    // For count 4 the characters are named "Fire 1" to "Fire 4"; entries past count stay
    // default-constructed.
    return team;
}

// Reads the editor's document, so it shows the result of whatever edit came before.
std::array<int, 8> skills(const TeamEditor* editor, int index) {
    return editor->document().character(index).skillTemplate.skills;
}

// characterRank takes a team and a 1-based position, so the character is placed alone in a team at
// position 1. A missing rank reads as 0.
int rankOf(const TeamCharacter& character, int attribute) {
    Team team;
    team.count = 1;
    team.characters[0] = character;
    return characterRank(team, 1, attribute).value_or(0);
}

// A channel that shows only what it answers, as a Team Builder session does.
struct AnsweringChannel : TeamChannelLink {
    ChannelState state() const override { return ChannelState::TeamBuilder; }
    bool showsOwnChanges() const override { return false; }
    void sendCharacter(int index, const TeamCharacter&, const TeamCharacter& after) override {
        sent.push_back({index, after});
    }
    void sendCharacterCount(int count) override { counts.push_back(count); }
    void sendRemoveCharacter(int index) override { removed.push_back(index); }
    std::vector<int> removed;
    std::vector<CharacterChange> sent;
    std::vector<int> counts;
};

// Adds a temporary folder for the team files that the tests write and reopen.
struct Program : StartedMainWindow {
    QTemporaryDir files;

    TeamEngines teamEngines() {
        return TeamEngines{engines.skills, engines.items, engines.base.attributes, messages, false};
    }
    // The team written to a file and opened the way the user opens one.
    TeamEditor* open(const Team& team, const QString& name = QStringLiteral("team.tesl")) {
        const QString path = files.filePath(name);
        if (!saveTeamFile(path, team, true, teamEngines()))
            return nullptr;
        return qobject_cast<TeamEditor*>(commands->openTeamFile(path));
    }
};

// Each notch is 120 units of vertical angle delta, Qt's size of one wheel step. The point (10, 10)
// lies inside the target widget.
void sendWheel(QWidget* target, int notches, Qt::KeyboardModifiers modifiers) {
    const QPointF at(10, 10);
    QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                      modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &wheel);
}

} // namespace

class TeamEditorTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void rowsShowTheCharactersAndFollowTheTeam() {
        Program p;
        Team team = teamOf(4);
        setCharacterAssignee(team.characters[1], QStringLiteral("Anna"));
        // A character with an empty name shows "(unnamed)" on its button, and its row's accessible
        // name has no name part.
        setCharacterText(team.characters[3], QString(), QString());
        TeamEditor* editor = p.open(team);
        QVERIFY(editor);
        QCOMPARE(editor->row(0)->accessibleName(), QStringLiteral("Character 1: Fire 1"));
        QCOMPARE(editor->row(3)->accessibleName(), QStringLiteral("Character 4"));
        QCOMPARE(editor->row(3)->nameButton()->text(), QStringLiteral("(unnamed)"));
        QCOMPARE(editor->row(1)->assigneeButton()->text(), QStringLiteral("Anna"));
        QCOMPARE(editor->row(0)->assigneeButton()->text(), QStringLiteral("(unassigned)"));
        // First and last cell of a row.
        QCOMPARE(editor->cell({0, 0})->accessibleName(),
                 QStringLiteral("Character 1, skill 1: Meteor Shower"));
        // Slot 2 is 0 in the stock bar, so the cell reads as empty.
        QCOMPARE(editor->cell({0, 1})->accessibleName(), QStringLiteral("Character 1, skill 2: empty"));
        QCOMPARE(editor->cell({2, 7})->accessibleName(),
                 QStringLiteral("Character 3, skill 8: Healing Breeze"));
        QVERIFY(
            editor->row(0)->professionButton(0)->accessibleName().endsWith(QStringLiteral("Elementalist")));
        // A four-character team shows rows 0 to 3 and keeps the rest hidden.
        QVERIFY(!editor->row(3)->isHidden() && editor->row(4)->isHidden());
        // The browser opens on the first character's profession, its skills listed.
        QCOMPARE(editor->skillBrowser().selectedProfession(), int(Profession::Elementalist));
        // The list's accessible name carries the profession; the message shows it if the check
        // fails.
        QVERIFY2(editor->skillBrowser().skillList().accessibleName().contains(QStringLiteral("Elementalist")),
                 qPrintable(editor->skillBrowser().skillList().accessibleName()));
        QVERIFY(editor->skillBrowser().proxy().rowCount() > 50);

        // The ribbon: primary attribute first, then by rank.
        const QList<QLabel*>& ribbon = editor->row(0)->ribbonLabels();
        QVERIFY(editor->showAttributes() && !editor->row(0)->ribbon()->isHidden());
        QCOMPARE(ribbon[0]->accessibleName(), QStringLiteral("Character 1, Energy Storage: 9"));
        QCOMPARE(ribbon[1]->accessibleName(), QStringLiteral("Character 1, Fire Magic: 12"));
        QVERIFY(ribbon[2]->accessibleName().startsWith(QStringLiteral("Character 1, attribute points: ")));
        // Hiding attributes hides every ribbon and shows a hint in their place.
        editor->setShowAttributes(false);
        QVERIFY(editor->row(0)->ribbon()->isHidden());
        QCOMPARE(editor->hintLabel()->text(),
                 QStringLiteral("To work with attributes, click the \u201CShow Attributes\u201D button"));

        // Rows follow the document, whoever changes it.
        QVERIFY(editor->document().moveCharacter(0, 3));
        QCOMPARE(editor->row(3)->accessibleName(), QStringLiteral("Character 4: Fire 1"));
        QVERIFY(editor->document().appendCharacter());
        QVERIFY(!editor->row(4)->isHidden());
        QCOMPARE(editor->row(4)->accessibleName(), QStringLiteral("Character 5"));
        // The document change marks the editor as modified as well.
        QVERIFY(editor->isModified());
    }

    void changedAndForeignCellsAreMarked() {
        Program p;
        TeamEditor* editor = p.open(teamOf(4));
        // The first drawing marks no change; a Monk skill fits Elementalist/Monk.
        QVERIFY(!editor->cell({0, 0})->changeMarked());
        // Healing Breeze is a Monk skill and Monk is the secondary profession, so it is not
        // foreign.
        QVERIFY(!editor->cell({0, 7})->foreignMarked());

        // A drop from the skill list (source row and position -1) puts Healing Signet, a Warrior
        // skill, into an empty cell of an Elementalist/Monk character.
        editor->dropOnCell({0, 1}, DragSource{-1, -1, Id::HealingSignet}, false);
        TeamSkillCell* changed = editor->cell({0, 1});
        QVERIFY(changed->changeMarked() && changed->foreignMarked());
        QVERIFY(!editor->cell({0, 0})->changeMarked());
        // The change mark clears by itself; QTRY polls for up to 3000 ms before failing.
        QTRY_VERIFY_WITH_TIMEOUT(!changed->changeMarked(), 3000);
        QVERIFY(changed->foreignMarked());

        // Until the character's professions include it.
        TeamCharacter warrior = editor->document().character(0);
        // Replacing Monk with Warrior makes Healing Signet fit, and Healing Breeze becomes the
        // foreign skill.
        warrior.skillTemplate.secondary = Id::Warrior;
        QVERIFY(editor->applyCharacterChange(0, warrior, QStringLiteral("Change Profession")));
        QVERIFY(!changed->foreignMarked());
        QVERIFY(editor->cell({0, 7})->foreignMarked()); // the Monk skill now is foreign
    }

    void draggingSkills_data() {
        // A source row of -1 means the skill list, where the dragged skill is Fireball.
        QTest::addColumn<int>("sourceRow"); // -1: the skill list
        QTest::addColumn<int>("sourcePosition");
        QTest::addColumn<int>("targetRow");
        QTest::addColumn<int>("targetPosition");
        QTest::addColumn<bool>("ctrl");
        QTest::addColumn<bool>("offBar");
        QTest::addColumn<QList<int>>("row0");
        QTest::addColumn<QList<int>>("row1");
        const int M = Id::MeteorShower, F = Id::Flare, B = Id::HealingBreeze, X = Id::Fireball;
        const QList<int> same{M, 0, F, 0, 0, 0, 0, B};
        // Dropping from the list into an empty cell fills it, and the source bar is left as it
        // was.
        QTest::newRow("list to cell")
            << -1 << 0 << 1 << 1 << false << false << same << QList<int>{M, X, F, 0, 0, 0, 0, B};
        // Dropping from the list onto a filled cell replaces its skill.
        QTest::newRow("list to a full cell")
            << -1 << 0 << 0 << 0 << false << false << QList<int>{X, 0, F, 0, 0, 0, 0, B} << same;
        QTest::newRow("swap in a row")
            << 0 << 0 << 0 << 7 << false << false << QList<int>{B, 0, F, 0, 0, 0, 0, M} << same;
        // Ctrl within the same row still swaps: Meteor Shower and Flare trade places.
        QTest::newRow("swap in a row with ctrl")
            << 0 << 0 << 0 << 2 << true << false << QList<int>{F, 0, M, 0, 0, 0, 0, B} << same;
        // A swap across rows exchanges row 0 slot 1 (Meteor Shower) with row 1 slot 3 (Flare). Row
        // 0 becomes {F,0,F,...} and row 1 becomes {M,0,M,...}.
        QTest::newRow("swap across rows")
            << 0 << 0 << 1 << 2 << false << false << QList<int>{F, 0, F, 0, 0, 0, 0, B}
            << QList<int>{M, 0, M, 0, 0, 0, 0, B};
        // With Ctrl, Healing Breeze is copied into row 1 slot 2, and row 0 keeps its own copy.
        QTest::newRow("ctrl copies across rows")
            << 0 << 7 << 1 << 1 << true << false << same << QList<int>{M, B, F, 0, 0, 0, 0, B};
        // Dropping off the bar empties the source slot. With Ctrl, or from the list, nothing
        // changes.
        QTest::newRow("off the bar") << 0 << 2 << -1 << -1 << false << true
                                     << QList<int>{M, 0, 0, 0, 0, 0, 0, B} << same;
        QTest::newRow("off the bar with ctrl") << 0 << 2 << -1 << -1 << true << true << same << same;
        QTest::newRow("list off the bar") << -1 << 0 << -1 << -1 << false << true << same << same;
    }
    void draggingSkills() {
        QFETCH(int, sourceRow);
        QFETCH(int, sourcePosition);
        QFETCH(int, targetRow);
        QFETCH(int, targetPosition);
        QFETCH(bool, ctrl);
        QFETCH(bool, offBar);
        QFETCH(QList<int>, row0);
        QFETCH(QList<int>, row1);
        Program p;
        TeamEditor* editor = p.open(teamOf(4));
        const Team before = editor->document().team();
        // List drags carry Fireball; bar drags carry whatever the source slot holds.
        const int skill = sourceRow < 0 ? Id::Fireball
                                        : skills(editor, sourceRow)[static_cast<std::size_t>(sourcePosition)];
        const DragSource source{sourceRow, sourcePosition, skill};
        if (offBar)
            editor->dropOffBar(source, ctrl);
        else
            editor->dropOnCell({targetRow, targetPosition}, source, ctrl);

        const auto asList = [](const std::array<int, 8>& a) { return QList<int>(a.begin(), a.end()); };
        QCOMPARE(asList(skills(editor, 0)), row0);
        QCOMPARE(asList(skills(editor, 1)), row1);
        // One drop is one undo step, whatever it changed.
        const bool changed =
            row0 != QList<int>{Id::MeteorShower, 0, Id::Flare, 0, 0, 0, 0, Id::HealingBreeze} ||
            row1 != QList<int>{Id::MeteorShower, 0, Id::Flare, 0, 0, 0, 0, Id::HealingBreeze};
        // A drop that changed anything adds exactly one undo step, and a drop that changed nothing
        // adds none. The undo below restores the team in both cases, because undo on an empty
        // stack does nothing.
        QCOMPARE(editor->undoStack()->count(), changed ? 1 : 0);
        editor->undoStack()->undo();
        QCOMPARE(editor->document().team().characters, before.characters);
    }

    void aDropEventOnACellPlacesTheSkill() {
        Program p;
        TeamEditor* editor = p.open(teamOf(4));
        // Uses real drag and drop events on the widget instead of the editor's drop methods.
        TeamSkillCell* target = editor->cell({3, 7});
        QMimeData* data = skillMimeData(Id::Fireball, QStringLiteral("Fireball"));
        QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        // The enter event must be accepted first, or the widget would not get the drop.
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(20, 20), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        QVERIFY(drop.isAccepted());
        QCOMPARE(skills(editor, 3)[7], Id::Fireball);
        QCOMPARE(target->accessibleName(), QStringLiteral("Character 4, skill 8: Fireball"));
        // Qt's drag events do not take ownership of the mime data, so the test releases it.
        delete data;
    }

    void theKeyboardDoesWhatTheMouseDoes() {
        Program p;
        TeamEditor* editor = p.open(teamOf(4));
        // The window must be shown and exposed before key focus can land on a cell.
        p.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(p.form.get()));
        // Arrows move between cells, Delete empties one, + and - step its attribute.
        editor->cell({1, 2})->setFocus();
        // From cell (1,2), Up moves to (0,2) and two Lefts move to (0,0).
        QTRY_VERIFY(editor->cell({1, 2})->hasFocus());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QVERIFY(editor->cell({0, 2})->hasFocus());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
        QVERIFY(editor->cell({0, 0})->hasFocus());
        // Minus on Meteor Shower's cell lowers its attribute, Fire Magic, from 12 to 11.
        QTest::keyClick(editor->cell({0, 0}), Qt::Key_Minus);
        QCOMPARE(rankOf(editor->document().character(0), Id::FireMagic), 11);
        // Ctrl with Plus steps the primary attribute instead, raising Energy Storage from 9 to 10.
        QTest::keyClick(editor->cell({0, 0}), Qt::Key_Plus, Qt::ControlModifier);
        QCOMPARE(rankOf(editor->document().character(0), Id::EnergyStorage), 10);
        QTest::keyClick(editor->cell({0, 2}), Qt::Key_Delete);
        QCOMPARE(skills(editor, 0)[2], 0);

        // Enter in the skill list fills the cell that had the focus last.
        editor->cell({3, 5})->setFocus();
        // The focus must be on the cell before the search box takes it, so that (3,5) is the cell
        // remembered last.
        QTRY_VERIFY(editor->cell({3, 5})->hasFocus());
        QLineEdit& search = editor->skillBrowser().searchBox();
        search.setText(QStringLiteral("fireball"));
        editor->skillBrowser().runSearch();
        SkillListView& list = editor->skillBrowser().skillList();
        QVERIFY(list.model()->rowCount() > 0);
        list.setCurrentIndex(list.model()->index(0, 0));
        QCOMPARE(list.currentSkill(), Id::Fireball);
        // Return in the list fills cell (3,5) with the current skill, even though the list now has
        // the focus.
        QTest::keyClick(&list, Qt::Key_Return);
        QCOMPARE(skills(editor, 3)[5], Id::Fireball);
    }

    void theWheelEditsAttributes_data() {
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("notches");
        QTest::addColumn<int>("fireRank");
        QTest::addColumn<int>("fireBonus");
        QTest::addColumn<int>("storageRank");
        QTest::addColumn<int>("storageBonus");
        // Fire Magic starts at 12, Energy Storage at 9; the cell is Meteor Shower's.
        QTest::newRow("down") << int(Qt::NoModifier) << -2 << 10 << 0 << 9 << 0;
        // Each data row gives the modifiers, the signed notch count and the expected ranks and
        // bonuses afterwards. Three notches up at rank 12 leave the rank unchanged and add a bonus
        // of 3.
        QTest::newRow("up at 12 overscrolls into the bonus") << int(Qt::NoModifier) << 3 << 12 << 3 << 9 << 0;
        // Ctrl moves the primary attribute: Energy Storage goes from 9 to 11 and Fire Magic stays
        // at 12.
        QTest::newRow("ctrl: the primary attribute") << int(Qt::ControlModifier) << 2 << 12 << 0 << 11 << 0;
        QTest::newRow("shift: the bonus") << int(Qt::ShiftModifier) << 2 << 12 << 2 << 9 << 0;
        // Nine notches with Shift give a bonus of only 7.
        QTest::newRow("shift stops at 7") << int(Qt::ShiftModifier) << 9 << 12 << 7 << 9 << 0;
        QTest::newRow("shift ctrl: the primary bonus")
            << int(Qt::ShiftModifier | Qt::ControlModifier) << 1 << 12 << 0 << 9 << 1;
    }
    void theWheelEditsAttributes() {
        QFETCH(int, modifiers);
        QFETCH(int, notches);
        QFETCH(int, fireRank);
        QFETCH(int, fireBonus);
        QFETCH(int, storageRank);
        QFETCH(int, storageBonus);
        Program p;
        TeamEditor* editor = p.open(teamOf(4));
        const Team before = editor->document().team();
        // One notch an event, as a fast wheel sends them.
        for (int i = 0; i < std::abs(notches); ++i)
            sendWheel(editor->cell({1, 0}), notches > 0 ? 1 : -1, Qt::KeyboardModifiers(modifiers));
        // Notches are sent one at a time, each of size one. Cell (1,0) is Meteor Shower on the
        // second character, whose bonus position is 2.
        const Team& team = editor->document().team();
        QCOMPARE(rankOf(team.characters[1], Id::FireMagic), fireRank);
        QCOMPARE(characterBonus(p.engines.items, team, 2, Id::FireMagic), fireBonus);
        QCOMPARE(rankOf(team.characters[1], Id::EnergyStorage), storageRank);
        QCOMPARE(characterBonus(p.engines.items, team, 2, Id::EnergyStorage), storageBonus);
        QCOMPARE(team.characters[0].skillTemplate, before.characters[0].skillTemplate);
        // A turn of the wheel is one undo step.
        QCOMPARE(editor->undoStack()->count(), 1);
        // All notches of one turn form a single undo step, and undoing it restores every
        // character.
        editor->undoStack()->undo();
        QCOMPARE(editor->document().team().characters, before.characters);
    }

    void theWheelWithAltSeeksABreakpointAndOverscrollCanBeOff() {
        Program p;
        TeamEditor* editor = p.open(teamOf(4));
        // The shipped database has no descriptions yet: no rank reads
        // differently, so Alt finds no breakpoint and changes nothing.
        sendWheel(editor->cell({0, 0}), -1, Qt::AltModifier);
        // Fire Magic stays at 12 and no undo step is pushed.
        QCOMPARE(rankOf(editor->document().character(0), Id::FireMagic), 12);
        QCOMPARE(editor->undoStack()->count(), 0);

        // Changed directly in the settings; the next wheel event already reads the new value.
        p.engines.settings.overscroll = false;
        sendWheel(editor->cell({1, 0}), 1, Qt::NoModifier);
        // With overscroll off, a notch up at rank 12 adds no bonus.
        QCOMPARE(characterBonus(p.engines.items, editor->document().team(), 2, Id::FireMagic), 0);

        // Without the ribbons the wheel edits nothing; an empty cell neither.
        editor->setShowAttributes(false);
        // Character 2 is untouched, so its Fire Magic stays at 12 when the ribbons are hidden.
        sendWheel(editor->cell({2, 0}), -1, Qt::NoModifier);
        QCOMPARE(rankOf(editor->document().character(2), Id::FireMagic), 12);
        editor->setShowAttributes(true);
        // Slot 2 of the bar is empty, so a wheel over it has no attribute to change.
        sendWheel(editor->cell({2, 1}), -1, Qt::NoModifier);
        QCOMPARE(rankOf(editor->document().character(2), Id::FireMagic), 12);
    }

    void slotsStayWithinFourAndTwelve() {
        Program p;
        TeamEditor* editor = p.open(teamOf(12));
        // At 12 characters the add button is disabled, and addSlot leaves the count at 12.
        QVERIFY(!editor->addSlotButton()->isEnabled());
        editor->addSlot();
        QCOMPARE(editor->document().count(), 12);
        editor->removeSlot(0);
        QCOMPARE(editor->document().count(), 11);
        // Removing the first character moves "Fire 2" up to row 0.
        QCOMPARE(editor->row(0)->accessibleName(), QStringLiteral("Character 1: Fire 2"));
        QVERIFY(editor->addSlotButton()->isEnabled() && editor->row(11)->isHidden());
        editor->addSlotButton()->click();
        QCOMPARE(editor->document().count(), 12);
        // The new slot added by the button holds a character with an empty name.
        QCOMPARE(characterName(editor->document().character(11)), QString());

        TeamEditor* small = p.open(teamOf(4), QStringLiteral("small.tesl"));
        p.messages.clear();
        // Removing below four is refused with exactly one message, and the count stays 4.
        small->removeSlot(2);
        QCOMPARE(small->document().count(), 4);
        QCOMPARE(p.messages.shown().size(), std::size_t(1));
        QCOMPARE(p.messages.shown().front().text,
                 QStringLiteral("Team builds cannot have less than 4 characters."));
        QVERIFY(small->addSlotButton()->isEnabled());
        small->addSlot();
        QCOMPARE(small->document().count(), 5);
        // Adding a slot is one undo step; undoing it brings the count back to 4.
        small->undoStack()->undo();
        QCOMPARE(small->document().count(), 4);
    }

    void copyingABuildTakesTheSourcesCount_data() {
        QTest::addColumn<int>("targetCount");
        QTest::addColumn<int>("sourceCount");
        QTest::addColumn<bool>("keep");
        // Target 8 with source 5 and no keeping: the result has 5 characters and no assignees.
        // Target 6 with source 12 and keeping: characters 0 to 5 keep Old0 to Old5, and 6 to 11
        // have none.
        QTest::newRow("fewer") << 8 << 5 << false;
        QTest::newRow("more, keeping assignments") << 6 << 12 << true;
    }
    void copyingABuildTakesTheSourcesCount() {
        QFETCH(int, targetCount);
        QFETCH(int, sourceCount);
        QFETCH(bool, keep);
        Program p;
        Team target = teamOf(targetCount);
        for (int i = 0; i < targetCount; ++i)
            setCharacterAssignee(target.characters[static_cast<std::size_t>(i)],
                                 QStringLiteral("Old%1").arg(i));
        Team source = teamOf(sourceCount);
        for (int i = 0; i < sourceCount; ++i)
            setCharacterText(source.characters[static_cast<std::size_t>(i)], QStringLiteral("New%1").arg(i),
                             {});
        TeamEditor* editor = p.open(target);
        editor->copyBuildFrom(source, keep);

        const TeamDocument& document = editor->document();
        QCOMPARE(document.count(), sourceCount);
        for (int i = 0; i < sourceCount; ++i) {
            QCOMPARE(characterName(document.character(i)), QStringLiteral("New%1").arg(i));
            // An assignment survives only when it is kept and the target had a character at that
            // index.
            const QString assignee = keep && i < targetCount ? QStringLiteral("Old%1").arg(i) : QString();
            QCOMPARE(characterAssignee(document.character(i)), assignee);
        }
        // What the file gets is exactly what shows.
        QCOMPARE(editor->save(), SaveOutcome::Saved);
        // The saved file is read back to check that it holds the source's count.
        Team read;
        QVERIFY(loadTeamFile(editor->filePath(), p.teamEngines(), read));
        QCOMPARE(read.count, sourceCount);
        // The whole copy is a single undo step.
        QCOMPARE(editor->undoStack()->count(), 1);
    }

    void theButtonsReachTheBrowserAndTheOtherTab() {
        Program p;
        Team other = teamOf(6);
        setCharacterText(other.characters[0], QStringLiteral("Other"), {});
        TeamEditor* source = p.open(other, QStringLiteral("other.tesl"));
        Team mine = teamOf(4);
        setCharacterAssignee(mine.characters[0], QStringLiteral("Anna"));
        TeamEditor* editor = p.open(mine);
        QVERIFY(source && editor);

        // "Copy build from other tab": the tab is chosen, the assignments kept.
        p.messages.answer(MessageResult::Yes);
        // The answer for the question is queued before the click. The zero-delay timer runs inside
        // the dialog's own event loop, picks the only other team tab and confirms.
        QTimer::singleShot(0, [] {
            auto* dialog = qobject_cast<TabSelectDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            dialog->list()->setCurrentRow(0);
            dialog->okButton()->click();
        });
        editor->findChild<QPushButton*>(QStringLiteral("CopyFromOther"))->click();
        QCOMPARE(editor->document().count(), 6);
        // The build and name come from the other tab, while answering Yes kept Anna as the
        // assignee.
        QCOMPARE(characterName(editor->document().character(0)), QStringLiteral("Other"));
        QCOMPARE(characterAssignee(editor->document().character(0)), QStringLiteral("Anna"));
        QCOMPARE(p.messages.shown().back().text,
                 QStringLiteral("Do you want to keep the current assignments?"));

        // "Open build file": the browser's bar that loads a file into this team.
        editor->findChild<QPushButton*>(QStringLiteral("CopyFromFile"))->click();
        // The file button switches to the browser tab and opens its import bar.
        QCOMPARE(p.form->documents().active(), static_cast<DocumentWindow*>(p.browser));
        QVERIFY(!p.browser->importBar().isHidden());
    }

    void linkedEditorsSaveBackIntoTheirCharacter() {
        Program p;
        Team team = teamOf(4);
        team.characters[2].hasWeaponSet2 = false;
        // Character 3 starts without a second weapon set and with bonuses of 2 on Fire Magic and 1
        // on Energy Storage.
        QVERIFY(setCharacterBonus(p.engines.items, team.characters[2], Id::FireMagic, 2));
        QVERIFY(setCharacterBonus(p.engines.items, team.characters[2], Id::EnergyStorage, 1));
        TeamEditor* editor = p.open(team);
        auto* skills = qobject_cast<SkillEditor*>(editor->openCharacterTemplate(2, 0));
        QVERIFY(skills);
        // Character index 2 opens with team slot 3, the same 1-based position used by
        // characterBonus.
        QCOMPARE(skills->teamLink().slot, 3);
        QCOMPARE(skills->document().skillTemplate().skills, team.characters[2].skillTemplate.skills);
        // The bonuses come along and go back, the changed one changed.
        QCOMPARE(skills->bonusBox(Id::FireMagic)->value(), 2);
        // Only the Fire Magic bonus is changed. After saving, Energy Storage must still be 1.
        skills->bonusBox(Id::FireMagic)->setValue(3);
        QVERIFY(skills->document().setSkill(3, Id::Fireball));
        QCOMPARE(skills->save(), SaveOutcome::Saved);
        // Saving the linked editor writes the new skill straight back into the team and its cell.
        QCOMPARE(editor->document().character(2).skillTemplate.skills[3], Id::Fireball);
        QCOMPARE(characterBonus(p.engines.items, editor->document().team(), 3, Id::FireMagic), 3);
        QCOMPARE(characterBonus(p.engines.items, editor->document().team(), 3, Id::EnergyStorage), 1);
        QCOMPARE(editor->cell({2, 3})->accessibleName(), QStringLiteral("Character 3, skill 4: Fireball"));

        // A weapon set the character lacks opens empty and is added on saving.
        auto* weapons = qobject_cast<EquipmentEditor*>(editor->openCharacterTemplate(2, 2));
        // Template 2 is the weapon set. It opens empty because the character has none.
        QVERIFY(weapons);
        QVERIFY(weapons->document().setSlot(ProgramSlot::Weapon, EquipSlot{141, DyeColor::Gray, EmptySlotId,
                                                                           EmptySlotId, EmptySlotId, true}));
        QCOMPARE(weapons->save(), SaveOutcome::Saved);
        QVERIFY(editor->document().character(2).hasWeaponSet2);
        // Each linked save is its own undo step, so undoing once removes only the weapon set.
        QCOMPARE(editor->undoStack()->count(), 2);
        editor->undoStack()->undo();
        QVERIFY(!editor->document().character(2).hasWeaponSet2);
    }

    void foreignSkillsAreAskedAboutOnExport() {
        Program p;
        Team team = teamOf(4);
        team.characters[0].skillTemplate.skills[1] = Id::HealingSignet; // a Warrior skill
        TeamEditor* editor = p.open(team);
        // The three queued answers are used in order, one for each export that asks.
        for (const MessageResult answer : {MessageResult::Cancel, MessageResult::No, MessageResult::Yes})
            p.messages.answer(answer);
        // The first answer, Cancel, gives no code at all.
        QVERIFY(!editor->skillCodeForExport(0));
        const std::optional<QString> kept = editor->skillCodeForExport(0);
        const std::optional<QString> stripped = editor->skillCodeForExport(0);
        // The codes for No and Yes differ. The Yes code decodes with the Warrior skill's slot
        // emptied and the other slots kept.
        QVERIFY(kept && stripped && *kept != *stripped);
        SkillTemplate read;
        QVERIFY(decodeSkillTemplate(*stripped, p.engines.skills.skills(), read));
        QCOMPARE(read.skills[1], 0);
        QCOMPARE(read.skills[0], Id::MeteorShower);
        QCOMPARE(p.messages.shown().size(), std::size_t(3));
        // Character 1 has no foreign skill, so no question is asked and the message count stays at
        // 3.
        QVERIFY(editor->skillCodeForExport(1)); // nothing foreign: no question
        QCOMPARE(p.messages.shown().size(), std::size_t(3));
    }

    void aChannelThatAnswersGetsTheChangesInstead() {
        Program p;
        // A five-character team, so addSlot can be counted and removeSlot(2) stays above the
        // minimum.
        TeamEditor* editor = p.open(teamOf(5));
        AnsweringChannel channel;
        editor->setChannel(&channel);
        editor->dropOnCell({1, 1}, DragSource{-1, -1, Id::Fireball}, false);
        editor->addSlot();
        editor->removeSlot(2);
        editor->swapCharacters(0, 1);
        // Removal, count and character changes go to the channel separately. The drop gives the
        // first character change, for row 1 with Fireball in slot 2.
        QCOMPARE(channel.removed, std::vector<int>{2});
        QCOMPARE(channel.sent.size(), std::size_t(3));
        QCOMPARE(channel.sent.front().row, 1);
        QCOMPARE(channel.sent.front().character.skillTemplate.skills[1], Id::Fireball);
        QCOMPARE(channel.counts, std::vector<int>{6});
        // Nothing changed until the channel answers, and no empty undo step.
        QCOMPARE(skills(editor, 1)[1], 0);
        // Because the channel does not show its own changes, the document keeps its old skill and
        // count and gets no undo step.
        QCOMPARE(editor->document().count(), 5);
        QCOMPARE(editor->undoStack()->count(), 0);
        QVERIFY(
            editor->storeReceivedCharacter(1, channel.sent.front().character, QStringLiteral("Received")));
        // Storing the answered character is what finally applies the drop.
        QCOMPARE(skills(editor, 1)[1], Id::Fireball);
        // The editor is detached before the local channel is destroyed at the end of the test.
        editor->setChannel(nullptr);
    }

    void everyTeamFormatSurvivesAnEdit_data() {
        QTest::addColumn<QString>("fixture");
        // Each row names a fixture file in one of the team formats.
        QTest::newRow("tesl") << QStringLiteral("tesl/two_characters.tesl");
        QTest::newRow("gtb") << QStringLiteral("gtb/team_v11.gtb");
        QTest::newRow("myt") << QStringLiteral("myt/five.myt");
    }
    void everyTeamFormatSurvivesAnEdit() {
        QFETCH(QString, fixture);
        Program p;
        const QString path = p.files.filePath(QFileInfo(fixture).fileName());
        QVERIFY(QFile::copy(QStringLiteral(TESSEL_FIXTURES) + QStringLiteral("/teams/") + fixture, path));
        // The copy may keep the fixture's permissions, so the owner is given write access before
        // the editor saves over it.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        auto* editor = qobject_cast<TeamEditor*>(p.commands->openTeamFile(path));
        QVERIFY(editor);
        const int skill = Id::Fireball;
        editor->dropOnCell({0, 7}, DragSource{-1, -1, skill}, false);
        QCOMPARE(skills(editor, 0)[7], skill);
        // Saving must succeed in the file's own format and clear the modified flag.
        QCOMPARE(editor->save(), SaveOutcome::Saved);
        QVERIFY(!editor->isModified());

        Team read;
        QVERIFY(loadTeamFile(path, p.teamEngines(), read));
        QCOMPARE(read.count, editor->document().count());
        // Every character read back must have the skills the editor shows, not only the edited
        // one.
        for (int i = 0; i < read.count; ++i)
            QCOMPARE(read.characters[static_cast<std::size_t>(i)].skillTemplate.skills, skills(editor, i));
    }
};

// Creates the application object and runs the slots; the .moc include is needed for the Q_OBJECT
// class declared in this file.
QTEST_MAIN(TeamEditorTest)
#include "team_editor_test.moc"
