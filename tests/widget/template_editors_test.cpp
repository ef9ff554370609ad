// The first editors of the three document kinds: what they show, how they save
// to their file (or refuse to, keeping the document modified), how a template
// opened from a team character saves back into it, and their exports.
#include "../unit/ordinary_file_access.h"
#include "documents/equipment_document.h"
#include "documents/skill_document.h"
#include "documents/team_document.h"
#include "engine/base/template_file.h"
#include "engine/equipment/item_texts.h"
#include "engine/teams/team_character.h"
#include "engine/teams/team_file_format.h"
#include "engine/teams/tesl_code.h"
#include "started_main_window.h"
#include "ui/editors/document_save.h"
#include "ui/editors/equipment/equipment_editor.h"
#include "ui/editors/equipment/paste_equipment_dialog.h"
#include "ui/editors/skill/skill_bar_widget.h"
#include "ui/editors/skill/skill_editor.h"
#include "ui/editors/team/team_editor.h"
#include "ui/editors/team_slot_link.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QUndoStack>
#include <functional>

using namespace tessel;

namespace {

// Game ids of the shipped data.
namespace Id {
// Ids of different kinds share values (Warrior and Healing Signet are both 1), so each is
// meaningful only in its own field.
constexpr int Elementalist = 6;
constexpr int Warrior = 1;
constexpr int Ranger = 2;
constexpr int Monk = 3;
constexpr int FireMagic = 10;
constexpr int EnergyStorage = 12;
constexpr int HealingSignet = 1;
constexpr int MeteorShower = 192;
constexpr int Flare = 194;
constexpr int FireWand = 141;
constexpr int FlamesEye = 74;          // Elementalist headgear
constexpr int MinorFireMagicRune = 31; // Elementalist Rune of Minor Fire Magic
} // namespace Id

// Contents that each test file starts with; after a failed save the file must hold exactly these
// bytes.
const QByteArray OldFileBytes = "old contents\r\n";

// For a file that can't be read, returns a marker that no expected contents equal, so comparisons
// fail visibly.
QByteArray readBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

// A started program, its editor context and a folder for the files the editors write.
struct Program : StartedMainWindow {
    // Built from the window's engines, messages and document host, which the base class has
    // already set up.
    EditorContext context{engines, messages, form->documents()};
    // Each Program gets its own temporary folder, which goes away with it.
    QTemporaryDir files;

    DocumentHost& host() { return form->documents(); }
    // Bundles the engines and the message sink that loading a team file takes.
    TeamEngines teamEngines() {
        return TeamEngines{engines.skills, engines.items, engines.base.attributes, messages, false};
    }
    // Writes the bytes, OldFileBytes by default, to a file of that name in the temporary folder
    // and returns its path, replacing any earlier file.
    QString file(const QString& name, const QByteArray& bytes = OldFileBytes) const {
        const QString path = files.filePath(name);
        ProgramMachine::write(path, bytes);
        return path;
    }

    // Elementalist/Monk with Fire Magic 12 and Energy Storage 9: Meteor Shower,
    // nothing, Flare. Decoded from its code, so its field widths are a code's.
    SkillTemplate elementalist() const {
        SkillTemplate bar;
        bar.primary = Id::Elementalist;
        bar.secondary = Id::Monk;
        bar.attributeCount = 2;
        bar.attributes[0] = {Id::FireMagic, 12};
        bar.attributes[1] = {Id::EnergyStorage, 9};
        bar.skills = {Id::MeteorShower, 0, Id::Flare, 0, 0, 0, 0, 0};
        // The round trip through a code gives the fields what decoding produces, so later
        // comparisons with decoded templates match. If decoding fails, the template is empty.
        SkillTemplate decoded;
        const Result<void> read =
            decodeSkillTemplate(skillTemplateCode(bar, false), engines.skills.skills(), decoded);
        return read ? decoded : SkillTemplate{};
    }

    // A fire wand and an Elementalist headpiece with a rune.
    EquipmentTemplate fireGear() const {
        EquipSlots slots;
        slots[ProgramSlot::Weapon] = {Id::FireWand, DyeColor::Gray, EmptySlotId,
                                      EmptySlotId,  EmptySlotId,    true};
        // The rune takes the last field before the in-use flag, the one the editor later shows as
        // the suffix upgrade.
        slots[ProgramSlot::Headgear] = {Id::FlamesEye, DyeColor::Red,          EmptySlotId,
                                        EmptySlotId,   Id::MinorFireMagicRune, true};
        return slotsToTemplate(engines.items, slots);
    }

    // Four characters: the Elementalist bar with its equipment, then a Monk
    // (Anna's), a Warrior and a Ranger with empty bars.
    Team team() const {
        Team team;
        team.count = 4;
        const QString names[] = {QStringLiteral("Fire"), QStringLiteral("Healer"), QStringLiteral("Third"),
                                 QStringLiteral("Fourth")};
        const int professions[] = {Id::Elementalist, Id::Monk, Id::Warrior, Id::Ranger};
        for (int i = 0; i < team.count; ++i) {
            TeamCharacter& character = team.characters[static_cast<std::size_t>(i)];
            // Each character gets a name, an empty second text and only its primary profession.
            // The first character is then given the full bar and the gear.
            setCharacterText(character, names[i], QString());
            character.skillTemplate.primary = professions[i];
        }
        team.characters[0].skillTemplate = elementalist();
        team.characters[0].hasEquipment = true;
        team.characters[0].equipment = fireGear();
        // The second character gets an assignee; the export tests check whether it is kept or
        // dropped.
        setCharacterAssignee(team.characters[1], QStringLiteral("Anna"));
        return team;
    }

    // Gives every editor the name "Test" and the path (empty for no file) before the host takes
    // it.
    template <typename Editor> Editor* add(Editor* editor, const QString& path = QString()) {
        editor->setDocumentName(QStringLiteral("Test"));
        editor->setFilePath(path);
        host().add(editor);
        return editor;
    }
    SkillEditor* openSkill(const QString& path = QString()) {
        return add(new SkillEditor(context, elementalist()), path);
    }
    EquipmentEditor* openEquipment(const QString& path = QString()) {
        return add(new EquipmentEditor(context, fireGear()), path);
    }
    TeamEditor* openTeam(const QString& path = QString()) {
        return add(new TeamEditor(context, team()), path);
    }

    // Compares teams through their tesl code lines: two teams match when they encode alike. A team
    // that can't be encoded gives a fixed marker text.
    QString teslText(const Team& team) {
        const std::optional<QStringList> lines = encodeTeslCode(team, messages);
        return lines ? lines->join(u'\n') : QStringLiteral("(no code)");
    }
};

// One editor of each kind, opened on a file, with an edit to make and a check
// of what its file holds.
struct Opened {
    DocumentWindow* window = nullptr;
    std::function<void()> edit;
    // Empty when the file holds exactly what the document holds now.
    std::function<QString(const QString& path)> fileDiffers;
};

// For each kind, returns the editor, an edit that changes one value through its document (and so
// onto its undo stack), and a checker that reads the file back. The default branch serves the Team
// kind.
Opened open(Program& p, DocumentKind kind, const QString& path) {
    switch (kind) {
    case DocumentKind::Skill: {
        SkillEditor* editor = p.openSkill(path);
        // Slot 1 is the second slot, which is empty in the Elementalist bar, so the edit always
        // changes the code.
        return {editor, [editor] { QVERIFY(editor->document().setSkill(1, Id::HealingSignet)); },
                [editor, &p](const QString& file) {
                    // Skill and equipment files must hold exactly the code plus CR LF and also
                    // decode to the same skills or slots.
                    if (readBytes(file) != editor->code().toLatin1() + "\r\n")
                        return QStringLiteral("not the code and CR LF: ") +
                               QString::fromLatin1(readBytes(file));
                    SkillTemplate read;
                    if (!decodeSkillTemplate(*readTemplateFile(file), p.engines.skills.skills(), read) ||
                        read.skills != editor->document().skillTemplate().skills)
                        return QStringLiteral("another bar");
                    return QString();
                }};
    }
    case DocumentKind::Equipment: {
        EquipmentEditor* editor = p.openEquipment(path);
        return {editor, [editor] { QVERIFY(editor->document().setDye(ProgramSlot::Weapon, DyeColor::Blue)); },
                [editor, &p](const QString& file) {
                    if (readBytes(file) != editor->code().toLatin1() + "\r\n")
                        return QStringLiteral("not the code and CR LF: ") +
                               QString::fromLatin1(readBytes(file));
                    EquipmentTemplate read;
                    if (!decodeEquipTemplate(*readTemplateFile(file), read) ||
                        templateToSlots(p.engines.items, read) != editor->document().equipSlots())
                        return QStringLiteral("other equipment");
                    return QString();
                }};
    }
    default: {
        TeamEditor* editor = p.openTeam(path);
        return {editor, [editor] { QVERIFY(editor->document().setName(2, QStringLiteral("Renamed"))); },
                [editor, &p](const QString& file) {
                    Team read;
                    // The loader's own error text is returned, so a failed comparison shows why.
                    if (const Result<void> loaded = loadTeamFile(file, p.teamEngines(), read); !loaded)
                        return loaded.error();
                    return p.teslText(read) == p.teslText(editor->document().team())
                               ? QString()
                               : QStringLiteral("another team");
                }};
    }
    }
}

// Shared data columns: the kind goes in as an int and each test casts it back, next to a file name
// with that kind's extension.
void addKinds() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("skill") << int(DocumentKind::Skill) << QStringLiteral("bar.txt");
    QTest::newRow("equipment") << int(DocumentKind::Equipment) << QStringLiteral("gear.txt");
    QTest::newRow("team") << int(DocumentKind::Team) << QStringLiteral("team.tesl");
}

} // namespace

class TemplateEditorsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void skillEditorShowsTheTemplate() {
        Program p;
        SkillEditor* editor = p.openSkill();
        // Slot indices are 0-based while the accessible names count from 1.
        const auto slotName = [editor](int slot) { return editor->bar().slotWidget(slot)->accessibleName(); };
        QCOMPARE(slotName(0), QStringLiteral("Skill 1: Meteor Shower"));
        QCOMPARE(slotName(1), QStringLiteral("Skill 2: empty"));
        QCOMPARE(slotName(2), QStringLiteral("Skill 3: Flare"));
        QCOMPARE(slotName(7), QStringLiteral("Skill 8: empty"));
        QCOMPARE(editor->primaryCombo().currentText(), QStringLiteral("Elementalist"));
        QCOMPARE(editor->secondaryCombo().currentText(), QStringLiteral("Monk"));
        QCOMPARE(editor->kind(), DocumentKind::Skill);
        QVERIFY(!editor->isModified());

        // A slot the document changes is shown, and the code follows it.
        const QString before = editor->code();
        QVERIFY(editor->document().setSkill(1, Id::HealingSignet));
        QCOMPARE(slotName(1), QStringLiteral("Skill 2: Healing Signet"));
        QVERIFY(editor->code() != before);
        QVERIFY(editor->isModified());
        // Undo restores both the slot and the code, and the document is unmodified again.
        editor->undoStack()->undo();
        QCOMPARE(slotName(1), QStringLiteral("Skill 2: empty"));
        QCOMPARE(editor->code(), before);
        QVERIFY(!editor->isModified());
    }

    void equipmentEditorShowsTheTemplate() {
        Program p;
        EquipmentEditor* editor = p.openEquipment();
        // The headpiece's full name comes from the item engine and may hold more than the item's
        // own name. So it is checked with contains and then used as the expected row text.
        const auto headpiece = slotTemplateItem(editor->document().equipSlots(), ProgramSlot::Headgear);
        QVERIFY(headpiece);
        const QString headpieceName = itemFullName(p.engines.items, *headpiece);
        QVERIFY2(headpieceName.contains(QStringLiteral("Flame's Eye")), qPrintable(headpieceName));
        QCOMPARE(editor->rowWidget(ProgramSlot::Weapon)->accessibleName(),
                 QStringLiteral("Weapon: Fire Wand"));
        QCOMPARE(editor->rowWidget(ProgramSlot::Offhand)->accessibleName(),
                 QStringLiteral("Offhand Item: empty"));
        QCOMPARE(editor->rowWidget(ProgramSlot::Headgear)->accessibleName(),
                 QStringLiteral("Headgear: ") + headpieceName);
        QCOMPARE(editor->rowWidget(ProgramSlot::Feet)->accessibleName(), QStringLiteral("Footwear: empty"));
        // Selecting the headgear row fills the upgrade buttons, and the rune shows on the suffix
        // line.
        editor->selectSlot(ProgramSlot::Headgear);
        QCOMPARE(editor->upgradeButton(UpgradeLine::Suffix)->text(),
                 QStringLiteral("Elementalist Rune of Minor Fire Magic"));
        QCOMPARE(editor->profession(), 6); // Elementalist
        QCOMPARE(editor->kind(), DocumentKind::Equipment);
        QCOMPARE(editor->code(), equipTemplateCode(p.fireGear(), false));
    }

    void saveWritesTheFileAndClearsModified_data() { addKinds(); }
    void saveWritesTheFileAndClearsModified() {
        QFETCH(int, kind);
        QFETCH(QString, fileName);
        Program p;
        const QString path = p.file(fileName);
        Opened opened = open(p, DocumentKind(kind), path);
        QVERIFY(!opened.window->isModified());
        opened.edit();
        QVERIFY(opened.window->isModified());

        // A successful save rewrites the file in place. Afterwards the folder, hidden files
        // included, holds only that one file, so no temporary or backup copy is left.
        QCOMPARE(opened.window->save(), SaveOutcome::Saved);
        QVERIFY(!opened.window->isModified());
        QCOMPARE(opened.fileDiffers(path), QString());
        QCOMPARE(p.messages.shown().size(), std::size_t(0));
        QCOMPARE(QDir(p.files.path()).entryList(QDir::Files | QDir::Hidden), QStringList(fileName));

        // Undoing past the save makes the document modified again.
        opened.window->undoStack()->undo();
        QVERIFY(opened.window->isModified());
    }

    // Permissions stop only an ordinary user; a superuser's test runs as one.
    void failedSaveKeepsTheFileAndTheChanges_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<bool>("folderReadOnly"); // else the file is
        // Six rows: each kind with either its folder or its own file locked.
        for (const bool folder : {true, false}) {
            const char* where = folder ? "read-only folder" : "read-only file";
            QTest::addRow("skill, %s", where)
                << int(DocumentKind::Skill) << QStringLiteral("bar.txt") << folder;
            QTest::addRow("equipment, %s", where)
                << int(DocumentKind::Equipment) << QStringLiteral("gear.txt") << folder;
            QTest::addRow("team, %s", where)
                << int(DocumentKind::Team) << QStringLiteral("team.tesl") << folder;
        }
    }
    void failedSaveKeepsTheFileAndTheChanges() {
        QFETCH(int, kind);
        QFETCH(QString, fileName);
        QFETCH(bool, folderReadOnly);
        Program p;
        const QString path = p.file(fileName);
        Opened opened = open(p, DocumentKind(kind), path);
        opened.edit();

        SaveOutcome outcome = SaveOutcome::Saved;
        {
            const test::OrdinaryFileAccess ordinary(p.files.path());
            if (!ordinary.failure().isEmpty())
                QSKIP(qPrintable(ordinary.failure()));
            // Owner read and search only. With the folder locked, no new file can be created
            // there; with the file locked, the file can't be opened for writing.
            const QString locked = folderReadOnly ? p.files.path() : path;
            QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
            // Confirms that the folder lock actually stops writes before the save is tried.
            if (folderReadOnly)
                QVERIFY(!test::OrdinaryFileAccess::canWrite(locked));
            outcome = opened.window->save();
            // Write access comes back before the checks, since a failing QCOMPARE returns at once
            // and would leave the lock in place.
            QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        QCOMPARE(outcome, SaveOutcome::Failed);
        QVERIFY(opened.window->isModified());
        QCOMPARE(readBytes(path), OldFileBytes);
        QCOMPARE(QDir(p.files.path()).entryList(QDir::Files | QDir::Hidden), QStringList(fileName));
        QCOMPARE(p.messages.shown().size(), std::size_t(1));
        const auto& shown = p.messages.shown().front();
        // The message must be the save error text, CR LF, and some detail after it; the 2 counts
        // the CR LF.
        QVERIFY2(shown.text.startsWith(SaveFileErrorText + QStringLiteral("\r\n")) &&
                     shown.text.size() > SaveFileErrorText.size() + 2,
                 qPrintable(shown.text));
        QCOMPARE(shown.caption, productDisplayName());
    }

    // A document without a file asks for a name; a title is never taken as a path.
    void saveWithoutAFileAsksForAName_data() { addKinds(); }
    void saveWithoutAFileAsksForAName() {
        QFETCH(int, kind);
        QFETCH(QString, fileName);
        Program p;
        Opened opened = open(p, DocumentKind(kind), QString());
        opened.window->setDocumentName(p.files.filePath(fileName));
        opened.edit();
        // The spy shows that save emits fileNameNeeded exactly once and writes nothing, even
        // though the name looks like a path.
        QSignalSpy asked(opened.window, &DocumentWindow::fileNameNeeded);
        QCOMPARE(opened.window->save(), SaveOutcome::NeedsFileName);
        QCOMPARE(asked.size(), 1);
        QVERIFY(opened.window->isModified());
        QCOMPARE(QDir(p.files.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
        QCOMPARE(p.messages.shown().size(), std::size_t(0));
    }

    // Slot 3 is character index 2, "Third". The save writes the bar into that character as one
    // team undo step, keeps the character's name, and leaves the editor's own file untouched.
    void linkedSkillSaveGoesIntoItsCharacter() {
        Program p;
        TeamEditor* team = p.openTeam(p.file(QStringLiteral("team.tesl")));
        SkillEditor* editor = p.openSkill(p.file(QStringLiteral("never.txt")));
        editor->linkToTeam(*team, 3);
        const SkillTemplate before = team->document().character(2).skillTemplate;
        QVERIFY(editor->document().setSkill(1, Id::HealingSignet));

        QCOMPARE(editor->save(), SaveOutcome::Saved);
        QVERIFY(!editor->isModified());
        QCOMPARE(team->document().character(2).skillTemplate, editor->document().skillTemplate());
        QCOMPARE(characterName(team->document().character(2)), QStringLiteral("Third"));
        QCOMPARE(readBytes(p.files.filePath(QStringLiteral("never.txt"))), OldFileBytes);
        QVERIFY(team->isModified());
        QCOMPARE(team->undoStack()->count(), 1);
        team->undoStack()->undo();
        QCOMPARE(team->document().character(2).skillTemplate, before);
        QVERIFY(!team->isModified());
    }

    void linkedEquipmentSaveGoesIntoItsSet() {
        Program p;
        TeamEditor* team = p.openTeam();
        EquipmentEditor* editor = p.openEquipment();
        // Slot 1 is character index 0; the link targets that character's weapon set 3.
        editor->linkToTeam(*team, 1, 3);
        QVERIFY(editor->document().setDye(ProgramSlot::Headgear, DyeColor::Blue));

        // The character has armour already: the merge asks, and by default
        // the weapon set takes the weapons and the armour stays.
        bool asked = false;
        // The merge dialog is modal and save waits on it. A zero-delay timer fires from the
        // dialog's event loop, checks its default choices and answers it.
        QTimer::singleShot(0, [&asked] {
            auto* dialog = qobject_cast<PasteEquipmentDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            asked = true;
            QVERIFY(dialog->weaponsBox()->isChecked() && !dialog->armorBox()->isChecked());
            dialog->okButton()->click();
        });
        QCOMPARE(editor->save(), SaveOutcome::Saved);
        QVERIFY(asked);
        const TeamCharacter& character = team->document().character(0);
        QVERIFY(character.hasWeaponSet3);
        const EquipSlots set3 = templateToSlots(p.engines.items, character.weaponSet3);
        // Only the weapon comes from the editor; the headgear is not in use in set 3.
        QCOMPARE(set3[ProgramSlot::Weapon], editor->document().equipSlots()[ProgramSlot::Weapon]);
        QVERIFY(!set3[ProgramSlot::Headgear].inUse);
        // The character's main equipment keeps the original gear, and weapon sets 2 and 4 stay
        // unset.
        QCOMPARE(character.equipment, p.fireGear()); // the other sets stay
        QVERIFY(!character.hasWeaponSet2 && !character.hasWeaponSet4);
        QVERIFY(!editor->isModified());
        team->undoStack()->undo();
        QVERIFY(!team->document().character(0).hasWeaponSet3);

        // Cancel saves nothing and keeps the editor's changes.
        QVERIFY(editor->document().setDye(ProgramSlot::Headgear, DyeColor::Red));
        QTimer::singleShot(0, [] {
            auto* dialog = qobject_cast<PasteEquipmentDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            dialog->cancelButton()->click();
        });
        // Cancelling the merge counts as a failed save: the editor stays modified and weapon set 3
        // stays unset.
        QCOMPARE(editor->save(), SaveOutcome::Failed);
        QVERIFY(editor->isModified());
        QVERIFY(!team->document().character(0).hasWeaponSet3);
    }

    void theLinkFollowsItsCharacter() {
        Program p;
        TeamEditor* team = p.openTeam();
        SkillEditor* editor = p.openSkill();
        // Slot 2 is index 1. Moving index 1 to 3 gives Fire, Third, Fourth, Healer; inserting at
        // index 0 pushes Healer to index 4, slot 5.
        editor->linkToTeam(*team, 2); // "Healer"
        TeamDocument& document = team->document();
        QVERIFY(document.moveCharacter(1, 3));
        QVERIFY(document.insertCharacter(0));
        QCOMPARE(editor->teamLink().slot, 5);
        QVERIFY(editor->document().setSkill(7, Id::Flare));
        QCOMPARE(editor->save(), SaveOutcome::Saved);
        // The save lands on Healer at index 4, not on whoever now sits at index 1.
        QCOMPARE(characterName(document.character(4)), QStringLiteral("Healer"));
        QCOMPARE(document.character(4).skillTemplate.skills[7], Id::Flare);
        QVERIFY(document.character(1).skillTemplate.skills[7] != Id::Flare);
    }

    void aBrokenLinkRefusesToSave_data() {
        QTest::addColumn<bool>("closeTheTeam"); // else the character is removed
        QTest::newRow("character removed") << false;
        QTest::newRow("team window closed") << true;
    }
    void aBrokenLinkRefusesToSave() {
        QFETCH(bool, closeTheTeam);
        Program p;
        TeamEditor* team = p.openTeam();
        QVERIFY(team->document().appendCharacter()); // five, so one can go
        EquipmentEditor* editor = p.openEquipment(p.file(QStringLiteral("gear.txt")));
        // Slot 2 is character index 1, weapon set 1.
        editor->linkToTeam(*team, 2, 1);
        QVERIFY(editor->document().setDye(ProgramSlot::Weapon, DyeColor::Blue));
        if (closeTheTeam) {
            QVERIFY(p.host().close(team, DocumentHost::CloseQuestion::DontAsk));
        } else {
            QVERIFY(team->document().removeCharacter(1));
            team->undoStack()->undo(); // the character is back, but the link stays broken
        }
        QVERIFY(isBrokenLink(editor->teamLink()));

        // A broken link refuses before anything is written. The editor's own file keeps its old
        // bytes, and exactly one message shows LinkBrokenText.
        QCOMPARE(editor->save(), SaveOutcome::Failed);
        QVERIFY(editor->isModified());
        QCOMPARE(p.messages.shown().size(), std::size_t(1));
        QCOMPARE(p.messages.shown().front().text, LinkBrokenText);
        QCOMPARE(p.messages.shown().front().caption, productDisplayName());
        QCOMPARE(readBytes(p.files.filePath(QStringLiteral("gear.txt"))), OldFileBytes);
        // After the undo the restored character still gets no equipment from the refused save.
        if (!closeTheTeam)
            QVERIFY(!team->document().character(1).hasEquipment);
    }

    // Export writes the code plus CR LF but leaves the modified flag and the empty file path as
    // they were. A path in a folder that doesn't exist fails with an error text.
    void templateExportWritesTheCodeLine() {
        Program p;
        SkillEditor* skill = p.openSkill();
        QVERIFY(skill->document().setSkill(1, Id::HealingSignet));
        const QString path = p.files.filePath(QStringLiteral("exported.txt"));
        QVERIFY(skill->exportTo(path));
        QCOMPARE(readBytes(path), skill->code().toLatin1() + "\r\n");
        QVERIFY(skill->isModified()); // an export is no save
        QCOMPARE(skill->filePath(), QString());

        EquipmentEditor* equipment = p.openEquipment();
        QVERIFY(equipment->exportTo(path));
        QCOMPARE(readBytes(path), equipment->code().toLatin1() + "\r\n");

        const Result<void> failed = skill->exportTo(p.files.filePath(QStringLiteral("missing/folder/x.txt")));
        QVERIFY(!failed && !failed.error().isEmpty());
    }

    // The format follows the extension; the assignees follow the button.
    void teamExportWritesTheFormatOfTheExtension_data() {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("start"); // of the file
        QTest::addColumn<bool>("saveAssignments");
        // Expected start of each file: "tesl" text or an XML declaration. The .myt row's empty
        // prefix is one every file starts with.
        QTest::newRow("tessel, with assignees") << QStringLiteral("t.tesl") << QByteArray("tesl") << true;
        QTest::newRow("tessel, without") << QStringLiteral("t.tesl") << QByteArray("tesl") << false;
        QTest::newRow("Team Builder") << QStringLiteral("t.gtb") << QByteArray("<?xml") << true;
        QTest::newRow("MyTeammanager") << QStringLiteral("t.myt") << QByteArray() << true;
    }
    void teamExportWritesTheFormatOfTheExtension() {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, start);
        QFETCH(bool, saveAssignments);
        Program p;
        TeamEditor* editor = p.openTeam();
        editor->setSaveAssignments(saveAssignments);
        // The button named SaveAssignments must follow the setting.
        QCOMPARE(editor->findChild<QAbstractButton*>(QStringLiteral("SaveAssignments"))->isChecked(),
                 saveAssignments);
        const QString path = p.files.filePath(fileName);
        QVERIFY(editor->exportTo(path));
        QVERIFY(readBytes(path).startsWith(start));
        // The team was unmodified, and exporting keeps it so.
        QVERIFY(!editor->isModified());

        // Read back by the same extension: every format keeps the bars.
        Team read;
        const Result<void> loaded = loadTeamFile(path, p.teamEngines(), read);
        QVERIFY2(loaded, qPrintable(loaded.error()));
        QCOMPARE(read.characters[0].skillTemplate.skills, p.elementalist().skills);
        QCOMPARE(read.characters[1].skillTemplate.primary, Id::Monk);
        // Assignees are checked only for .tesl, the format whose rows differ in that setting.
        if (fileName.endsWith(QStringLiteral(".tesl")))
            QCOMPARE(characterAssignee(read.characters[1]),
                     saveAssignments ? QStringLiteral("Anna") : QString());
    }

    void teamExportRefusesAnUnknownExtension() {
        Program p;
        TeamEditor* editor = p.openTeam();
        const QString path = p.files.filePath(QStringLiteral("team.doc"));
        // An unknown extension fails and creates no file.
        QVERIFY(!editor->exportTo(path));
        QVERIFY(!QFile::exists(path));
    }

    void teamCodeTextRoundTrips() {
        Program p;
        TeamEditor* editor = p.openTeam();
        const Result<QString> text = editor->teslCodeText();
        QVERIFY(text);
        // The text starts with "tesl" and holds CR LF line ends, and decoding it gives back the
        // same team, assignee included.
        QVERIFY(text->startsWith(QStringLiteral("tesl")));
        QVERIFY(text->contains(QStringLiteral("\r\n")));
        Team read;
        QVERIFY(decodeTeslCode(*text, p.engines.skills.skills(), read));
        QCOMPARE(p.teslText(read), p.teslText(editor->document().team()));
        QCOMPARE(characterAssignee(read.characters[1]), QStringLiteral("Anna"));

        // A description longer than the code can announce is refused, with the code's own message.
        QVERIFY(editor->document().setDescription(0, QString(TeslMaxTextField, u'x')));
        const Result<QString> refused = editor->teslCodeText();
        QVERIFY(!refused && !refused.error().isEmpty());
        QCOMPARE(p.messages.shown().size(), std::size_t(1));
        // The code's own message is shown once under TeslErrorCaption, as well as being returned
        // as the error.
        QCOMPARE(p.messages.shown().front().caption, TeslErrorCaption);
    }
};

// QTEST_MAIN, because the editors are real widgets.
QTEST_MAIN(TemplateEditorsTest)
#include "template_editors_test.moc"
