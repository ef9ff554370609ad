// The skill template editor over a real template: professions, ranks and
// points, drops on the bar and the rules of "Check skills", the search, the
// keys, and undo of every kind of edit.
#include "documents/skill_document.h"
#include "engine/skills/skill_template.h"
#include "started_main_window.h"
#include "ui/editors/skill/skill_bar_widget.h"
#include "ui/editors/skill/skill_editor.h"
#include "ui/editors/skill/skill_list_model.h"

#include <QComboBox>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTest>
#include <QTreeView>
#include <QUndoStack>

using namespace tessel;

namespace {

// Monk/Warrior: Healing Prayers 12, Divine Favor 9; Orison of Healing,
// Healing Breeze, Mending, Healing Signet.
const QString MonkCode = QStringLiteral("OwES0YYGZEkiMAAAAAAA");
constexpr int OrisonOfHealing = 281;
constexpr int WordOfHealing = 282; // elite
constexpr int HealingBreeze = 288;
constexpr int HealingSignet = 1; // Warrior
constexpr int HealingPrayers = 13;
constexpr int DivineFavor = 16;

// The main-window fixture, with the skill editor of the opened template. Every test builds its
// own, so edits never leak between tests.
struct Editor : StartedMainWindow {
    SkillEditor* editor = nullptr;

    // Opened from a file of the Templates folder, so it starts unmodified.
    explicit Editor(const QString& code = MonkCode) {
        const QString file = machine.templates() + QStringLiteral("/Skills/Test.txt");
        ProgramMachine::write(file, (code + QStringLiteral("\r\n")).toUtf8());
        commands->openFile(file);
        // Null when the active document is not a SkillEditor; showsTheTemplateItWasOpenedWith
        // checks that first.
        editor = qobject_cast<SkillEditor*>(form->documents().active());
    }
    const SkillTemplate& bar() const { return editor->document().skillTemplate(); }
    // A skill id, with 0 for an empty slot, as the tests compare.
    int slot(int index) const { return bar().skills[static_cast<std::size_t>(index)]; }
    // Only the first attributeCount entries are searched. An attribute not in the template reads
    // as rank 0.
    int rank(int attribute) const {
        for (int i = 0; i < bar().attributeCount; ++i)
            if (bar().attributes[static_cast<std::size_t>(i)].attributeId == attribute)
                return bar().attributes[static_cast<std::size_t>(i)].rank;
        return 0;
    }
    // Another elite skill of the profession than the one given.
    int otherElite(int profession, int not_) const {
        const SkillTable& skills = engines.skills.skills();
        for (int id = 1; id <= SkillTable::MaxId; ++id)
            if (const SkillRecord* skill = skills.find(id); skill && skill->elite &&
                                                            skill->profession == profession && id != not_ &&
                                                            skill->skillType != 0)
                return id;
        return 0;
    }
    // A drop as the list makes it, delivered to the slot's widget.
    void dropFromList(int slotIndex, int skillId) {
        QMimeData data;
        // The payload is the skill id as decimal text under SkillMimeType.
        data.setData(SkillMimeType, QByteArray::number(skillId));
        QWidget* target = editor->bar().slotWidget(slotIndex);
        const QPoint at = target->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &drop);
        QVERIFY(drop.isAccepted());
    }
};

} // namespace

class SkillEditorTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void showsTheTemplateItWasOpenedWith() {
        Editor p;
        QVERIFY(p.editor);
        QCOMPARE(p.editor->primaryCombo().currentText(), QStringLiteral("Monk"));
        QCOMPARE(p.editor->secondaryCombo().currentText(), QStringLiteral("Warrior"));
        QCOMPARE(p.editor->bar().slotWidget(0)->accessibleName(),
                 QStringLiteral("Skill 1: Orison of Healing"));
        QCOMPARE(p.editor->bar().slotWidget(7)->accessibleName(), QStringLiteral("Skill 8: empty"));
        QVERIFY(p.editor->rankBox(HealingPrayers));
        QCOMPARE(p.editor->rankBox(HealingPrayers)->value(), 12);
        QCOMPARE(p.editor->rankBox(DivineFavor)->value(), 9);
        QVERIFY(p.editor->rankBox(HealingPrayers)->accessibleName().contains(QStringLiteral("rank 12")));
        QCOMPARE(p.editor->pointsLabel().text(), QStringLiteral("%1 of 200 points spent").arg(97 + 48));
        QCOMPARE(p.editor->code(), MonkCode);
        QVERIFY(!p.editor->isModified());
        // The list starts on the primary's first attribute, and its skills are of it.
        QTabBar& tabs = p.editor->attributeTabs();
        // The current tab is Healing Prayers, the first of the primary's attributes.
        QCOMPARE(tabs.tabText(tabs.currentIndex()), p.engines.base.attributes.find(HealingPrayers)->name);
        QAbstractItemModel* list = p.editor->skillList().model();
        QVERIFY(list->rowCount() > 10);
        // Every row of the list must resolve through SkillIdRole to a skill of that attribute.
        for (int row = 0; row < list->rowCount(); ++row) {
            const SkillRecord* skill =
                p.engines.skills.skills().find(list->index(row, 0).data(SkillListModel::SkillIdRole).toInt());
            QVERIFY(skill && skill->attribute == HealingPrayers);
        }
    }

    void ranksCostPointsAndUndoAsOneStep() {
        Editor p;
        QSpinBox* divine = p.editor->rankBox(DivineFavor);
        // Two changes to the same box merge into one undo step, as the second undo below shows.
        divine->setValue(10);
        divine->setValue(12);
        QCOMPARE(p.rank(DivineFavor), 12);
        QCOMPARE(p.editor->pointsLabel().text(), QStringLiteral("194 of 200 points spent"));
        QVERIFY(!p.editor->pointsLabel().font().bold());
        QVERIFY(p.editor->isModified());
        // A third attribute at 4 costs 10 more: over the budget, the text says so.
        QSpinBox* third = nullptr;
        // Whichever of the two attributes has a box is used; if both do, the last one wins.
        for (const int attribute : {14, 15}) // Smiting Prayers, Protection Prayers
            if (QSpinBox* box = p.editor->rankBox(attribute))
                third = box;
        QVERIFY(third);
        third->setValue(3);
        // Rank 3 of the third attribute brings the total from 194 to exactly 200, still in plain
        // type.
        QCOMPARE(p.editor->pointsLabel().text(), QStringLiteral("200 of 200 points spent"));
        third->setValue(4);
        // Rank 4 adds 4 more, to 204, and the bold font marks the overspending.
        QCOMPARE(p.editor->pointsLabel().text(), QStringLiteral("204 of 200 points spent"));
        QVERIFY(p.editor->pointsLabel().font().bold());
        QCOMPARE(third->maximum(), 12); // a thirteenth rank cannot be typed
        // The third attribute's two changes also undo as one step.
        p.editor->undoStack()->undo();  // the third attribute's steps
        p.editor->undoStack()->undo();  // Divine Favor 10 and 12, one step
        QCOMPARE(p.rank(DivineFavor), 9);
        QCOMPARE(divine->value(), 9);
        QCOMPARE(p.editor->code(), MonkCode);
        // Undoing back to the opened state clears the modified flag.
        QVERIFY(!p.editor->isModified());
        QVERIFY(p.editor->bonusBox(HealingPrayers));
        QCOMPARE(p.editor->bonusBox(HealingPrayers)->maximum(), 6);
    }

    void dropsFromTheListFollowTheRulesOfCheckSkills() {
        Editor p;
        // 3 is the primary profession as the template stores it.
        const int secondElite = p.otherElite(3, WordOfHealing);
        QVERIFY(secondElite > 0);
        p.dropFromList(5, WordOfHealing);
        QCOMPARE(p.slot(5), WordOfHealing);
        QCOMPARE(p.editor->bar().slotWidget(5)->accessibleName(), QStringLiteral("Skill 6: Word of Healing"));
        // With Check skills on, the bar keeps one elite: the earlier one is removed.
        p.dropFromList(6, secondElite); // one elite only: the first goes
        QCOMPARE(p.slot(6), secondElite);
        QCOMPARE(p.slot(5), 0);
        // Healing Breeze already sat in slot 1, so placing it in slot 7 empties slot 1.
        p.dropFromList(7, HealingBreeze); // no duplicates: the first goes
        QCOMPARE(p.slot(7), HealingBreeze);
        QCOMPARE(p.slot(1), 0);

        // With the rules off, neither the second elite nor a duplicate is removed.
        p.editor->checkSkillsButton().setChecked(false);
        p.dropFromList(5, WordOfHealing);
        QCOMPARE(p.slot(5), WordOfHealing);
        QCOMPARE(p.slot(6), secondElite); // both stay
        // Each drop undoes as one step, the rule's removals with it.
        p.editor->undoStack()->undo();
        p.editor->undoStack()->undo();
        QCOMPARE(p.slot(7), 0);
        QCOMPARE(p.slot(1), HealingBreeze);
    }

    void slotsSwapAndASkillDraggedOffLeavesTheBar() {
        Editor p;
        // placeSkill takes the target slot, the skill and the source slot, all counted from 0.
        p.editor->placeSkill(4, OrisonOfHealing, 0); // from slot 1 to the empty slot 5
        QCOMPARE(p.slot(4), OrisonOfHealing);
        QCOMPARE(p.slot(0), 0);
        p.editor->placeSkill(1, OrisonOfHealing, 4); // onto Healing Breeze: the two swap
        QCOMPARE(p.slot(1), OrisonOfHealing);
        QCOMPARE(p.slot(4), HealingBreeze);
        p.editor->bar().setCurrentSlot(4);
        // Delete empties the current slot; Right then moves the current slot one step on.
        QTest::keyClick(p.editor->bar().slotWidget(4), Qt::Key_Delete);
        QCOMPARE(p.slot(4), 0);
        QTest::keyClick(p.editor->bar().slotWidget(4), Qt::Key_Right);
        QCOMPARE(p.editor->bar().currentSlot(), 5);
    }

    void aNewSecondaryTakesTheOldOnesSkillsAndUndoBringsThemBack() {
        Editor p;
        QCOMPARE(p.slot(3), HealingSignet);
        p.editor->secondaryCombo().setCurrentIndex(4); // Necromancer
        // setCurrentIndex alone does not emit activated, so the signal is emitted by hand as a
        // user's choice would.
        Q_EMIT p.editor->secondaryCombo().activated(4);
        QCOMPARE(p.bar().secondary, 4);
        // The Warrior skill in slot 4 is removed with the old secondary.
        QCOMPARE(p.slot(3), 0);
        QCOMPARE(p.editor->secondaryCombo().currentText(), QStringLiteral("Necromancer"));
        // The primary cannot become the secondary.
        p.editor->primaryCombo().setCurrentIndex(3); // Necromancer too
        Q_EMIT p.editor->primaryCombo().activated(3);
        QCOMPARE(p.bar().primary, 3);
        // The change is refused: the primary keeps its value and the combo shows Monk again.
        QCOMPARE(p.editor->primaryCombo().currentText(), QStringLiteral("Monk"));
        // A single undo restores the secondary and its skill, so the refused primary change left
        // no undo step.
        p.editor->undoStack()->undo();
        QCOMPARE(p.bar().secondary, 1);
        QCOMPARE(p.slot(3), HealingSignet);
        QCOMPARE(p.editor->code(), MonkCode);
    }

    void theSearchFillsTheListAndSaysWhenNothingRestrictsIt() {
        Editor p;
        const int tabs = p.editor->attributeTabs().count();
        p.editor->findNameField().setText(QStringLiteral("heal"));
        p.editor->runSearch();
        // The search adds one tab of its own and makes it current.
        QCOMPARE(p.editor->attributeTabs().count(), tabs + 1);
        QCOMPARE(p.editor->attributeTabs().tabText(p.editor->attributeTabs().currentIndex()),
                 QStringLiteral("Search results"));
        QAbstractItemModel* list = p.editor->skillList().model();
        QVERIFY(list->rowCount() > 3);
        // Column 1 holds the name that is checked; the skill id is read from column 0 through
        // SkillIdRole.
        for (int row = 0; row < list->rowCount(); ++row)
            QVERIFY2(
                list->index(row, 1).data().toString().contains(QStringLiteral("heal"), Qt::CaseInsensitive),
                qPrintable(list->index(row, 1).data().toString()));
        // Enter in the list puts the chosen skill into the bar's current slot.
        p.editor->bar().setCurrentSlot(6);
        p.editor->skillList().setCurrentIndex(list->index(0, 0));
        // Return in the list places the chosen skill into the bar's current slot.
        QTest::keyClick(&p.editor->skillList(), Qt::Key_Return);
        QCOMPARE(p.slot(6), list->index(0, 0).data(SkillListModel::SkillIdRole).toInt());

        p.editor->findNameField().setText(QStringLiteral("he"));
        p.editor->findScopeCombo().setCurrentIndex(0); // "(all)"
        p.editor->runSearch();
        // "he" with the scope "(all)" counts as a search without parameters, so the label is
        // shown.
        QVERIFY(p.editor->noSearchLabel().isVisibleTo(p.editor));
        QCOMPARE(p.editor->noSearchLabel().text(), QStringLiteral("No search parameters!"));
    }
};

// Supplies main() for this test class.
QTEST_MAIN(SkillEditorTest)
#include "skill_editor_test.moc"
