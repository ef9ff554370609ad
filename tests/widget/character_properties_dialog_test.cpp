// The character properties dialog: the shared length of name and description,
// Apply writing only what the user changed onto the character as the team
// holds it now (after moves, not after a removal), the equipment pages' copy,
// paste and delete, the assignee with its padded bonus block, and undo.
#include "documents/team_document.h"
#include "engine/teams/team_character.h"
#include "started_main_window.h"
#include "ui/browser/equipment_preview.h"
#include "ui/editors/editor_context.h"
#include "ui/editors/team/character_properties_dialog.h"
#include "ui/editors/team/team_channel_link.h"
#include "ui/editors/team/team_editor.h"

#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QUndoStack>

using namespace tessel;
using Page = CharacterPropertiesDialog::Page;

namespace {

namespace Id {
// Numbers as the skill template and equipment slots use them; the tests rely only on the roles
// named alongside each.
constexpr int Elementalist = 6;
constexpr int Monk = 3;
constexpr int FireWand = 141;
constexpr int FlamesEye = 74;          // Elementalist headgear
constexpr int MinorFireMagicRune = 31; // Elementalist Rune of Minor Fire Magic
} // namespace Id

// Monk: Holy Staff (Insightful, of Enchanting, "Aptitude not Attitude") and
// Canthan armour; used as a pasted code and, staff only, as a weapon set.
const QString MonkStaffCode = QStringLiteral("PkpBUnYjleqwmkI900mkIDLbikIHRvmkILhzmkINBA");
// The accessible name the preview gives the staff in its weapon slot.
const QString StaffName = QStringLiteral("Weapon: Insightful Holy Staff of Enchanting");

// A channel that shows only what it answers, as a Team Builder session does.
struct TeamBuilderChannel : TeamChannelLink {
    ChannelState state() const override { return ChannelState::TeamBuilder; }
    // Returning false means the team's copy does not change when the dialog sends; it only records
    // the send.
    bool showsOwnChanges() const override { return false; }
    // Keeps the row and the character after the change, and ignores the character before.
    void sendCharacter(int index, const TeamCharacter&, const TeamCharacter& after) override {
        sent.push_back({index, after});
    }
    void sendCharacterCount(int) override {}
    void sendRemoveCharacter(int) override {}
    std::vector<CharacterChange> sent;
};

struct Program : StartedMainWindow {
    // Built from the started window's engines, message box and documents, so TeamEditors can be
    // created directly in tests.
    EditorContext context{engines, messages, form->documents()};
    // What the paste function was asked, and whether it changes the character.
    std::vector<int> pastedSets;
    bool pasteChanges = true;

    // Main equipment: a fire wand and the Elementalist headgear with a rune, both in use, turned
    // into a template through the item engine.
    EquipmentTemplate fireGear() const {
        EquipSlots slots;
        slots[ProgramSlot::Weapon] = {Id::FireWand, DyeColor::Gray, EmptySlotId,
                                      EmptySlotId,  EmptySlotId,    true};
        slots[ProgramSlot::Headgear] = {Id::FlamesEye, DyeColor::Red,          EmptySlotId,
                                        EmptySlotId,   Id::MinorFireMagicRune, true};
        return slotsToTemplate(engines.items, slots);
    }
    // Decodes the Monk code, then marks every slot from Offhand up to Count as unused, so the
    // template keeps only the staff.
    EquipmentTemplate staffOnly() const {
        EquipmentTemplate monk;
        decodeEquipTemplate(MonkStaffCode, monk);
        EquipSlots slots = templateToSlots(engines.items, monk);
        for (int slot = ProgramSlot::Offhand; slot <= ProgramSlot::Count; ++slot)
            slots[static_cast<std::size_t>(slot)].inUse = false;
        return slotsToTemplate(engines.items, slots);
    }

    // Four characters "One" to "Four"; the first an Elementalist with fire
    // gear as main equipment and the staff as weapon set 2.
    TeamEditor* openTeam() {
        Team team;
        team.count = 4;
        const QString names[] = {QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three"),
                                 QStringLiteral("Four")};
        for (int i = 0; i < team.count; ++i) {
            TeamCharacter& character = team.characters[static_cast<std::size_t>(i)];
            setCharacterText(character, names[i], QStringLiteral("About %1").arg(names[i]));
            character.skillTemplate.primary = Id::Elementalist;
            character.skillTemplate.secondary = Id::Monk;
        }
        team.characters[0].hasEquipment = true;
        team.characters[0].equipment = fireGear();
        team.characters[0].hasWeaponSet2 = true;
        team.characters[0].weaponSet2 = staffOnly();
        auto* editor = new TeamEditor(context, team);
        editor->setDocumentName(QStringLiteral("Test"));
        form->documents().add(editor);
        return editor;
    }

    // The callback records the requested set and writes the pasted template only while
    // pasteChanges is true. Its return value tells the dialog whether anything changed. The dialog
    // is shown so that visibility checks hold.
    std::unique_ptr<CharacterPropertiesDialog> dialog(TeamEditor* editor, int index,
                                                      Page page = Page::NameComment) {
        auto paste = [this](TeamCharacter& character, int set, const EquipmentTemplate& pasted) {
            pastedSets.push_back(set);
            if (pasteChanges)
                setCharacterEquipmentSet(character, set, pasted);
            return pasteChanges;
        };
        auto dialog =
            std::make_unique<CharacterPropertiesDialog>(engines, messages, *editor, index, page, paste);
        dialog->show();
        return dialog;
    }
};

// A string of length copies of c: for example, text(3) is "nnn". It fills fields to exact lengths.
QString text(int length, QChar c = u'n') {
    return QString(length, c);
}

// Reads the accessible names of the WeaponSlot and HeadpieceSlot widgets, in that order; a missing
// slot widget crashes at the dereference.
QStringList previewNames(EquipmentPreview* preview) {
    QStringList names;
    for (const QString& position : {QStringLiteral("Weapon"), QStringLiteral("Headpiece")})
        names << preview->findChild<QWidget*>(position + QStringLiteral("Slot"))->accessibleName();
    return names;
}

} // namespace

class CharacterPropertiesDialogTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // One Program serves every test. Each test opens a new team editor in it rather than a new
    // window.
    void initTestCase() { p_ = std::make_unique<Program>(); }
    // Resets the shared message log and the paste recording, so no test sees another test's
    // messages or paste calls.
    void init() {
        p_->messages.clear();
        p_->pastedSets.clear();
        p_->pasteChanges = true;
    }

    // The limit is 250 together. nameMax is 250 minus the description's length, and descriptionMax
    // is 250 minus the name's, but neither drops below what its field already holds.
    void lengthMaths_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("description");
        QTest::addColumn<int>("together");
        QTest::addColumn<int>("nameMax");
        QTest::addColumn<int>("descriptionMax");
        QTest::newRow("empty") << QString() << QString() << 0 << 250 << 250;
        QTest::newRow("long name") << text(200) << QString() << 200 << 250 << 50;
        // Three lines of 20 visible characters: two breaks count two.
        QTest::newRow("CR LF counts one")
            << text(5) << QStringLiteral("abcdefg\r\nhijklmn\r\nopqrst") << 27 << 228 << 245;
        QTest::newRow("LF counts one")
            << text(5) << QStringLiteral("abcdefg\nhijklmn\nopqrst") << 27 << 228 << 245;
        // a, CR and b count three, which leaves 247 for the name.
        QTest::newRow("lone CR counts one") << QString() << QStringLiteral("a\rb") << 3 << 247 << 250;
        // Exactly 250 together: each field's maximum is what it already holds.
        QTest::newRow("full") << text(100) << text(150, u'd') << 250 << 100 << 150;
        // From a file: over the limit, each field keeps what it holds.
        QTest::newRow("over the limit") << text(200) << text(100, u'd') << 300 << 200 << 100;
    }
    void lengthMaths() {
        QFETCH(QString, name);
        QFETCH(QString, description);
        QFETCH(int, together);
        QFETCH(int, nameMax);
        QFETCH(int, descriptionMax);
        const CharacterTextLimits limits = characterTextLimits(name, description);
        QCOMPARE(limits.together, together);
        QCOMPARE(limits.nameMax, nameMax);
        QCOMPARE(limits.descriptionMax, descriptionMax);

        // The dialog over a character with that text opens whole and counts alike.
        TeamEditor* editor = p_->openTeam();
        TeamCharacter character = editor->document().character(1);
        setCharacterText(character, name, description);
        QVERIFY(editor->document().replaceCharacter(1, character));
        const auto dialog = p_->dialog(editor, 1);
        QCOMPARE(dialog->nameField()->text(), name);
        // The editor's text is as long as characterTextLength says, so each CR LF arrives as a
        // single break.
        QCOMPARE(dialog->descriptionField()->toPlainText().size(), characterTextLength(description));
        QCOMPARE(dialog->counterLabel()->text(), QStringLiteral("Together: %1/250 characters").arg(together));
        QCOMPARE(dialog->nameField()->maxLength(), nameMax);
        // Opening changes nothing, so Apply starts disabled.
        QVERIFY(!dialog->applyButton()->isEnabled());
    }

    void typingStopsAtTheSharedLimit() {
        TeamEditor* editor = p_->openTeam();
        const auto dialog = p_->dialog(editor, 1);
        QLineEdit* name = dialog->nameField();
        QPlainTextEdit* description = dialog->descriptionField();
        description->clear();
        // A 244-character name leaves 6 for the description: 3 letters, 1 break and 2 more
        // letters.
        name->setText(text(244));
        QTest::keyClicks(description, QStringLiteral("abc"));
        QTest::keyClick(description, Qt::Key_Return);
        QTest::keyClicks(description, QStringLiteral("defgh"));
        // 244 + "abc" + the line break leave room for "de" alone.
        QCOMPARE(description->toPlainText(), QStringLiteral("abc\nde"));
        QCOMPARE(dialog->counterLabel()->text(), QStringLiteral("Together: 250/250 characters"));
        // At 250 even a further break is refused.
        QTest::keyClick(description, Qt::Key_Return);
        QCOMPARE(description->toPlainText(), QStringLiteral("abc\nde"));
        // The name cannot grow while the description fills the rest.
        QCOMPARE(name->maxLength(), 244);
        QTest::keyClicks(name, QStringLiteral("x"));
        QCOMPARE(name->text(), text(244));

        // A paste is cut to what is left, its CR LF one break each.
        description->clear();
        // "12", CR LF, "34", CR LF, "56" count 8 against the 6 left, and "12\n34\n" fills exactly
        // 6.
        QGuiApplication::clipboard()->setText(QStringLiteral("12\r\n34\r\n56"));
        description->paste();
        QCOMPARE(description->toPlainText(), QStringLiteral("12\n34\n"));
        // Making room lets the name grow again, and the name takes no line break.
        description->clear();
        // With the description emptied, the 244-character name can grow to 246.
        QTest::keyClicks(name, QStringLiteral("xy"));
        QCOMPARE(name->text(), text(244) + QStringLiteral("xy"));
        name->clear();
        QGuiApplication::clipboard()->setText(QStringLiteral("first\nsecond"));
        // Multi-line text pasted into the name must not bring a line break into it.
        name->paste();
        QVERIFY(!name->text().contains(u'\n'));
    }

    void singleLineFeedStaysOne() {
        TeamEditor* editor = p_->openTeam();
        TeamCharacter character = editor->document().character(2);
        // A character text made of just a line feed is read as an empty name and an empty
        // description.
        character.characterText = QStringLiteral("\n");
        QVERIFY(editor->document().replaceCharacter(2, character));
        const auto dialog = p_->dialog(editor, 2);
        QCOMPARE(dialog->nameField()->text(), QString());
        QCOMPARE(dialog->descriptionField()->toPlainText(), QString());
        QVERIFY(!dialog->applyButton()->isEnabled());
        QTest::keyClicks(dialog->nameField(), QStringLiteral("x"));
        QVERIFY(dialog->applyButton()->isEnabled());
        // Typing and deleting enables Apply, although the name is back to empty. Applying must
        // still leave the stored text as the single line feed.
        QTest::keyClick(dialog->nameField(), Qt::Key_Backspace);
        QTest::mouseClick(dialog->applyButton(), Qt::LeftButton);
        QVERIFY(!dialog->applyButton()->isEnabled());
        QCOMPARE(editor->document().character(2).characterText, QStringLiteral("\n"));
    }

    void applyWritesOnlyWhatTheUserChanged() {
        TeamEditor* editor = p_->openTeam();
        TeamDocument& document = editor->document();
        const auto dialog = p_->dialog(editor, 0);
        // The title shows the 1-based row, then the primary/secondary numbers 6/3, then the name.
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Character Properties - 1 \u2013 6/3 One"));
        dialog->descriptionField()->setPlainText(QStringLiteral("line 1\nline 2"));

        // Meanwhile the team changes the name, the assignee and the main equipment.
        QVERIFY(document.setName(0, QStringLiteral("Renamed")));
        QVERIFY(document.setAssignee(0, QStringLiteral("Bea")));
        QVERIFY(document.setEquipmentSet(0, 1, std::nullopt));
        // Untouched fields and the caption follow; the edited one stays the user's.
        QCOMPARE(dialog->nameField()->text(), QStringLiteral("Renamed"));
        QCOMPARE(dialog->assigneeField()->text(), QStringLiteral("Bea"));
        QCOMPARE(dialog->descriptionField()->toPlainText(), QStringLiteral("line 1\nline 2"));
        QVERIFY(dialog->windowTitle().endsWith(QStringLiteral("Renamed")));
        // The team removed set 1, so that page now shows its absent label.
        QVERIFY(!dialog->absentLabel(1)->isHidden());

        const TeamCharacter before = document.character(0);
        QVERIFY(dialog->apply());
        // Expected result: the team's current character with only the user's description written.
        // The name stays "Renamed", and assignee Bea and the removed set 1 remain.
        TeamCharacter expected = before;
        setCharacterText(expected, QStringLiteral("Renamed"), QStringLiteral("line 1\nline 2"));
        QCOMPARE(document.character(0), expected);
        // After Apply nothing differs from the character, so Apply turns off again.
        QVERIFY(!dialog->applyButton()->isEnabled());

        // One Apply is one undo step, however many fields it wrote.
        dialog->nameField()->setText(QStringLiteral("Again"));
        dialog->assigneeField()->setText(QStringLiteral("Cleo"));
        QVERIFY(dialog->apply());
        QCOMPARE(characterName(document.character(0)), QStringLiteral("Again"));
        QCOMPARE(characterAssignee(document.character(0)), QStringLiteral("Cleo"));
        // Undo reverts both fields at once, and the untouched name field follows back to
        // "Renamed".
        document.undoStack()->undo();
        QCOMPARE(document.character(0), expected);
        QCOMPARE(dialog->nameField()->text(), QStringLiteral("Renamed"));
        document.undoStack()->redo();
        QCOMPARE(characterAssignee(document.character(0)), QStringLiteral("Cleo"));
    }

    // Each row is a change made while the dialog edits row 1, "Two", of five characters, paired
    // with the row where Two should end up. For example, "insert 0" pushes Two to 2, and "remove
    // 0" brings it to 0.
    void applyFollowsTheCharacter_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("index");
        // "move 1 3" moves Two itself to index 3.
        QTest::newRow("moved itself") << QStringLiteral("move 1 3") << 3;
        QTest::newRow("moved to the front") << QStringLiteral("move 1 0") << 0;
        QTest::newRow("one before moved behind") << QStringLiteral("move 0 2") << 0;
        // "move 3 0" puts Four before Two, pushing it to index 2.
        QTest::newRow("one behind moved before") << QStringLiteral("move 3 0") << 2;
        QTest::newRow("others swapped behind") << QStringLiteral("move 2 3") << 1;
        QTest::newRow("inserted before") << QStringLiteral("insert 0") << 2;
        QTest::newRow("inserted behind") << QStringLiteral("insert 2") << 1;
        QTest::newRow("removed before") << QStringLiteral("remove 0") << 0;
    }
    void applyFollowsTheCharacter() {
        QFETCH(QString, change);
        QFETCH(int, index);
        TeamEditor* editor = p_->openTeam();
        TeamDocument& document = editor->document();
        QVERIFY(document.appendCharacter()); // five, so one can go
        const auto dialog = p_->dialog(editor, 1);
        // Only the name is edited, so Apply has something to write; the description must stay
        // "About Two".
        QTest::keyClicks(dialog->nameField(), QStringLiteral("!"));

        // Change text is "verb first [second]". Move uses both numbers; insert and remove use only
        // the first.
        const QStringList words = change.split(u' ');
        const int first = words[1].toInt();
        if (words[0] == QStringLiteral("move"))
            QVERIFY(document.moveCharacter(first, words[2].toInt()));
        else if (words[0] == QStringLiteral("insert"))
            QVERIFY(document.insertCharacter(first));
        else
            QVERIFY(document.removeCharacter(first));

        QCOMPARE(dialog->index(), index);
        QCOMPARE(characterName(document.character(index)), QStringLiteral("Two"));
        // The title holds the 1-based row, so it must follow the move too.
        QVERIFY(dialog->windowTitle().contains(QStringLiteral("- %1 \u2013").arg(index + 1)));
        QVERIFY(dialog->apply());
        QCOMPARE(characterName(document.character(index)), QStringLiteral("Two!"));
        // Apply wrote only the edited name onto the character at its new row.
        QCOMPARE(characterDescription(document.character(index)), QStringLiteral("About Two"));
    }

    void removedCharacterClosesTheDialog() {
        TeamEditor* editor = p_->openTeam();
        TeamDocument& document = editor->document();
        QVERIFY(document.appendCharacter());
        const auto dialog = p_->dialog(editor, 2);
        dialog->nameField()->setText(QStringLiteral("Lost"));
        // Snapshot taken before the removal, so the undo below can be compared against it.
        const Team before = document.team();
        QVERIFY(document.removeCharacter(2));
        // Removing the dialog's own character rejects and closes the dialog, with one message
        // explaining why.
        QVERIFY(!dialog->isVisible());
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
        QCOMPARE(p_->messages.shown().size(), std::size_t(1));
        QCOMPARE(p_->messages.shown().front().text, CharacterRemovedText);
        // A closed dialog's apply() returns false and writes nothing.
        QVERIFY(!dialog->apply());
        // Undoing the removal brings the character back as it was, and the
        // dialog, closed, writes nothing onto whoever took its place.
        document.undoStack()->undo();
        QCOMPARE(document.team().characters, before.characters);
    }

    void equipmentPages() {
        TeamEditor* editor = p_->openTeam();
        TeamDocument& document = editor->document();
        // Opening on WeaponSet2 selects tab 2. Tab 1 is set 1 and tab 5 the Assignment page.
        const auto dialog = p_->dialog(editor, 0, Page::WeaponSet2);
        QCOMPARE(dialog->tabs()->currentIndex(), 2);
        QCOMPARE(dialog->tabs()->tabText(1), QStringLiteral("Armor/Weapon Set 1"));
        QCOMPARE(dialog->tabs()->tabText(5), QStringLiteral("Assignment"));

        // Set 1 as it is; set 2 with the main armour merged in; set 3 absent.
        const QStringList main = previewNames(dialog->preview(1));
        QCOMPARE(main[0], QStringLiteral("Weapon: Fire Wand"));
        QVERIFY2(main[1].contains(QStringLiteral("Flame's Eye")), qPrintable(main[1]));
        // Set 2's preview shows its own staff with set 1's headgear merged in.
        QCOMPARE(previewNames(dialog->preview(2)), (QStringList{StaffName, main[1]}));
        QVERIFY(dialog->preview(3)->isHidden());
        QVERIFY(!dialog->absentLabel(3)->isHidden());
        QCOMPARE(dialog->absentLabel(3)->text(), QStringLiteral("There is no equipment assigned here."));
        // An absent set offers only Paste.
        QVERIFY(!dialog->copyButton(3)->isEnabled());
        QVERIFY(!dialog->deleteButton(3)->isEnabled());
        QVERIFY(dialog->pasteButton(3)->isEnabled());

        // Copy gives the set's code: the weapon alone, as the setting leaves out armour.
        QGuiApplication::clipboard()->clear();
        QTest::mouseClick(dialog->copyButton(2), Qt::LeftButton);
        EquipmentTemplate copied;
        QVERIFY(decodeEquipTemplate(QGuiApplication::clipboard()->text(), copied));
        QVERIFY(sameEquipTemplate(p_->engines.items, copied, p_->staffOnly(), true));

        // Text that is no code says so and changes nothing.
        QGuiApplication::clipboard()->setText(QStringLiteral("no code here"));
        // The clipboard holds no code, so the paste callback is never called and the set's message
        // shows why.
        QTest::mouseClick(dialog->pasteButton(3), Qt::LeftButton);
        QVERIFY(!dialog->pasteMessage(3)->isHidden());
        QCOMPARE(dialog->pasteMessage(3)->text(), NoEquipmentCodeText);
        QVERIFY(p_->pastedSets.empty());
        QVERIFY(!dialog->applyButton()->isEnabled());

        // A paste the merge refuses changes nothing either.
        QGuiApplication::clipboard()->setText(QStringLiteral("[Monk;%1]").arg(MonkStaffCode));
        // The callback refuses, so set 3 stays absent and Apply stays off, even though the call
        // for set 3 is recorded.
        p_->pasteChanges = false;
        QTest::mouseClick(dialog->pasteButton(3), Qt::LeftButton);
        QCOMPARE(p_->pastedSets, std::vector<int>{3});
        QVERIFY(dialog->preview(3)->isHidden());
        QVERIFY(!dialog->applyButton()->isEnabled());

        // A chat link's code pasted into the absent set shows it.
        p_->pasteChanges = true;
        // This time the callback writes the pasted template, so set 3 appears and Copy and Apply
        // turn on.
        QTest::mouseClick(dialog->pasteButton(3), Qt::LeftButton);
        QVERIFY(dialog->pasteMessage(3)->isHidden());
        QVERIFY(!dialog->preview(3)->isHidden());
        QCOMPARE(previewNames(dialog->preview(3))[0], StaffName);
        QVERIFY(dialog->copyButton(3)->isEnabled());
        QVERIFY(dialog->applyButton()->isEnabled());

        // Delete takes set 2 away, and only set 2.
        QTest::mouseClick(dialog->deleteButton(2), Qt::LeftButton);
        // Deleting set 2 shows its absent label and turns its Copy off.
        QVERIFY(!dialog->absentLabel(2)->isHidden());
        QVERIFY(!dialog->copyButton(2)->isEnabled());

        // Meanwhile the team puts a weapon set 4 in: it survives the Apply.
        QVERIFY(document.setEquipmentSet(0, 4, p_->staffOnly()));
        QVERIFY(!dialog->preview(4)->isHidden());
        QVERIFY(dialog->apply());
        const TeamCharacter& applied = document.character(0);
        QVERIFY(applied.hasEquipment);
        // Set 1 was not touched in the dialog, so it stays the fire gear.
        QCOMPARE(applied.equipment, p_->fireGear());
        QVERIFY(!applied.hasWeaponSet2);
        QVERIFY(applied.hasWeaponSet3);
        EquipmentTemplate monk;
        QVERIFY(decodeEquipTemplate(MonkStaffCode, monk));
        // Set 3 holds the full decoded Monk code as pasted, not the staff-only template.
        QCOMPARE(applied.weaponSet3, monk);
        QVERIFY(applied.hasWeaponSet4);
        QCOMPARE(characterName(applied), QStringLiteral("One"));
    }

    // field is the stored assignment field before, typed is what the user enters, stored is the
    // expected field after. The first 43 characters are the bonus block: a shorter block is padded
    // with A, and the name is cut to 20 characters.
    void assigneeKeepsTheBonusBlock_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        const QString block = QStringLiteral("BCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQR");
        QTest::newRow("empty field") << QString() << QStringLiteral("Anna")
                                     << text(43, u'A') + QStringLiteral("Anna");
        QTest::newRow("short block padded with A")
            << QStringLiteral("Bc") << QStringLiteral("Anna")
            << QStringLiteral("Bc") + text(41, u'A') + QStringLiteral("Anna");
        QTest::newRow("twenty characters kept")
            << block + QStringLiteral("Old") << QStringLiteral("abcdefghijklmnopqrstuvwxyz")
            << block + QStringLiteral("abcdefghijklmnopqrst");
        // Clearing the assignee keeps the 43-character block and adds nothing after it.
        QTest::newRow("cleared") << block + QStringLiteral("Old") << QString() << block;
    }
    void assigneeKeepsTheBonusBlock() {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        TeamEditor* editor = p_->openTeam();
        TeamCharacter character = editor->document().character(3);
        character.assignmentField = field;
        QVERIFY(editor->document().replaceCharacter(3, character));
        const auto dialog = p_->dialog(editor, 3, Page::Assignment);
        QCOMPARE(dialog->tabs()->currentIndex(), 5);
        dialog->assigneeField()->clear();
        QTest::keyClicks(dialog->assigneeField(), typed);
        // OK applies the change and accepts the dialog.
        QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        QCOMPARE(editor->document().character(3).assignmentField, stored);
    }

    void okAppliesCancelKeepsWhatWasApplied() {
        TeamEditor* editor = p_->openTeam();
        TeamDocument& document = editor->document();
        auto dialog = p_->dialog(editor, 1);
        dialog->nameField()->setText(QStringLiteral("Applied"));
        QTest::mouseClick(dialog->applyButton(), Qt::LeftButton);
        dialog->nameField()->setText(QStringLiteral("Not applied"));
        // Cancel closes without applying the second edit, and the earlier Apply remains.
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        QVERIFY(!dialog->isVisible());
        QCOMPARE(characterName(document.character(1)), QStringLiteral("Applied"));

        // OK with nothing changed pushes nothing.
        const int steps = document.undoStack()->count();
        dialog = p_->dialog(editor, 1);
        // OK with nothing changed still closes the dialog, but pushes no undo step.
        QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
        QVERIFY(!dialog->isVisible());
        QCOMPARE(document.undoStack()->count(), steps);
    }

    void teamBuilderWindowKeepsOnePageAndSendsTheChange() {
        TeamEditor* editor = p_->openTeam();
        TeamBuilderChannel channel;
        editor->setChannel(&channel);
        const auto dialog = p_->dialog(editor, 1, Page::Assignment);
        // With the channel in the TeamBuilder state, only tab 5, the Assignment page, is enabled.
        for (int page = 0; page < dialog->tabs()->count(); ++page)
            QCOMPARE(dialog->tabs()->isTabEnabled(page), page == 5);
        dialog->assigneeField()->setText(QStringLiteral("Dora"));
        QVERIFY(dialog->apply());
        // Apply sends exactly one change, for row 1, carrying the new assignee.
        QCOMPARE(channel.sent.size(), std::size_t(1));
        QCOMPARE(channel.sent.front().row, 1);
        QCOMPARE(characterAssignee(channel.sent.front().character), QStringLiteral("Dora"));
        // The team holds the change only when the channel answers; the dialog shows what it sent.
        QCOMPARE(characterAssignee(editor->document().character(1)), QString());
        QCOMPARE(dialog->assigneeField()->text(), QStringLiteral("Dora"));
        // Detaches the local channel before it goes out of scope, since the editor stays in the
        // shared Program.
        editor->setChannel(nullptr);
    }

private:
    // Created in initTestCase and shared by all tests; init() resets its message and paste state.
    std::unique_ptr<Program> p_;
};

QTEST_MAIN(CharacterPropertiesDialogTest)
#include "character_properties_dialog_test.moc"
