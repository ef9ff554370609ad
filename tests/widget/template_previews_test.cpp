/*
 * Tests the skill bar, equipment and team preview widgets. Each test fills a preview through
 * showTemplate or showTeam, then clear. It reads the child widgets back by object name and checks
 * their accessible names, tooltips, label texts, geometry, and the skill the mouse rests on. All
 * tests share one ProgramMachine, whose engines initTestCase must start before any code is decoded
 * or any fixture team is loaded. The decoding helpers only warn when a read fails, so the
 * comparison that follows shows what came out wrong. The last test times repeated show-and-repaint
 * rounds, checks the sizes of the grabbed pictures and can save them.
 */
#include "engine/teams/team_character.h"
#include "engine/teams/team_file_format.h"
#include "platform/message_service.h"
#include "program_machine.h"
#include "ui/browser/equipment_preview.h"
#include "ui/browser/skill_preview.h"
#include "ui/browser/team_preview.h"
#include "ui/widgets/skill_hover.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHelpEvent>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>
#include <algorithm>

using namespace tessel;

namespace {

// Monk/Elementalist: Word of Healing, Dwayna's Kiss, Vigorous Spirit, Aegis,
// Divine Intervention, Meteor Shower, an empty slot, Resurrection Signet.
const QString HealerCode = QStringLiteral("OwYVAzG/YF46Qjb0fB0eADACA");
// Skill ids as the engines' skill table numbers them. They are compared with SkillHover::skill()
// and with signal arguments, where 0 stands for no skill.
constexpr int WordOfHealing = 282;
constexpr int DwaynasKiss = 283;
constexpr int ResurrectionSignet = 2;

// Monk: Holy Staff (Insightful, of Enchanting, "Aptitude not Attitude") and
// Canthan armour with Survivor insignia and runes; no off-hand item.
const QString MonkStaffCode = QStringLiteral("PkpBUnYjleqwmkI900mkIDLbikIHRvmkILhzmkINBA");

// Searches all descendants, not only direct children. A miss is logged with the object name, so a
// renamed widget shows up in the output next to the failing check.
QWidget* childNamed(QWidget& parent, const QString& objectName) {
    QWidget* child = parent.findChild<QWidget*>(objectName);
    if (!child)
        qWarning() << "no child" << objectName;
    return child;
}

// A missing label yields a placeholder naming it rather than an empty string. Empty is a text the
// tests expect after clear(), so a missing label must not pass as one.
QString labelText(QWidget& parent, const QString& objectName) {
    auto* label = parent.findChild<QLabel*>(objectName);
    return label ? label->text() : QStringLiteral("<no label %1>").arg(objectName);
}

// The prefix carries a %1 that is filled with 1 to count inclusive. A missing child adds an empty
// string, so each name keeps its slot's position in the list.
QStringList accessibleNames(QWidget& parent, const QString& prefix, int count) {
    QStringList names;
    for (int i = 1; i <= count; ++i) {
        QWidget* child = childNamed(parent, prefix.arg(i));
        names << (child ? child->accessibleName() : QString());
    }
    return names;
}

// The point is in the widget's own coordinates, which QTest mouse events and mapToGlobal both
// expect.
QPoint centreOf(QWidget* widget) {
    return widget->rect().center();
}

} // namespace

class TemplatePreviewsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // startEngines fills engines_ and messages_. If it fails, the whole test case stops before any
    // test uses the tables.
    void initTestCase() { QVERIFY(startEngines(engines_, messages_)); }

    void skillPreviewShowsTheBar();
    void skillPreviewReportsTheSkillUnderTheMouse();
    void equipmentPreviewNamesEachPosition();
    void equipmentPreviewShowsUnknownItemsAsSuch();
    void teamPreviewGrowsByColumnsOfFour_data();
    void teamPreviewGrowsByColumnsOfFour();
    void teamPreviewNamesEachCharacter();
    void teamPreviewReportsTheSkillUnderTheMouse();
    void previewsDrawQuickly();

private:
    // decodeSkillTemplate needs the loaded skill table. On failure the default-constructed
    // template is returned.
    SkillTemplate skillTemplate(const QString& code) {
        SkillTemplate decoded;
        const Result<void> read = decodeSkillTemplate(code, engines_.skills.skills(), decoded);
        if (!read)
            qWarning() << read.error();
        return decoded;
    }
    // Static because decoding an equipment code takes no engine tables.
    static EquipmentTemplate equipmentTemplate(const QString& code) {
        EquipmentTemplate decoded;
        if (!decodeEquipTemplate(code, decoded))
            qWarning() << "not an equipment code" << code;
        return decoded;
    }
    // TeamEngines bundles the skill, item and attribute engines with the message service that
    // receives any load complaints. The path is built on the TESSEL_FIXTURES prefix.
    Team fiveCharacters() {
        Team team;
        const TeamEngines teamEngines{engines_.skills, engines_.items, engines_.base.attributes, messages_};
        const Result<void> read =
            loadTeamFile(QStringLiteral(TESSEL_FIXTURES "/teams/myt/five.myt"), teamEngines, team);
        if (!read)
            qWarning() << read.error();
        return team;
    }

    ProgramMachine machine_;
    // Members are initialised in declaration order, so machine_ must stay declared above engines_,
    // which is copied from it.
    Engines engines_ = machine_.engines();
    ScriptedMessageService messages_;
};

// One preview is reused across three contents, to show that each showTemplate fully replaces the
// previous one and that clear() empties everything.
void TemplatePreviewsTest::skillPreviewShowsTheBar() {
    SkillHover hover;
    SkillPreview preview(engines_, hover);
    const QString slot = QStringLiteral("SkillSlot%1");

    preview.showTemplate(skillTemplate(HealerCode));
    const QStringList healer = {
        QStringLiteral("Skill 1: Word of Healing"),
        QStringLiteral("Skill 2: Dwayna's Kiss"),
        QStringLiteral("Skill 3: Vigorous Spirit"),
        QStringLiteral("Skill 4: Aegis"),
        QStringLiteral("Skill 5: Divine Intervention"),
        QStringLiteral("Skill 6: Meteor Shower"),
        QStringLiteral("Skill 7: empty"),
        QStringLiteral("Skill 8: Resurrection Signet"),
    };
    // Slot 7 holds no skill and is named "empty". Its tooltip is checked to be empty, while a
    // filled slot's tooltip is the bare skill name.
    QCOMPARE(accessibleNames(preview, slot, 8), healer);
    QCOMPARE(childNamed(preview, slot.arg(2))->toolTip(), QStringLiteral("Dwayna's Kiss"));
    QCOMPARE(childNamed(preview, slot.arg(7))->toolTip(), QString());
    QCOMPARE(labelText(preview, QStringLiteral("Professions")), QStringLiteral("Monk/Elementalist"));
    // The rank-0 entry and the rank above 12 are left out.
    QCOMPARE(labelText(preview, QStringLiteral("Attributes")),
             QStringLiteral("12 Healing Prayers, 12 Protection Prayers, 9 Divine Favor"));

    // The next file replaces everything; no secondary profession, no skills.
    preview.showTemplate(skillTemplate(newSkillTemplateCode(Profession::Warrior)));
    // filter keeps the names containing ": empty". All 8 must match once the skill-less template
    // has replaced the healer bar.
    QCOMPARE(accessibleNames(preview, slot, 8).filter(QStringLiteral(": empty")).size(), 8);
    QCOMPARE(childNamed(preview, slot.arg(2))->toolTip(), QString());
    QCOMPARE(labelText(preview, QStringLiteral("Professions")), QStringLiteral("Warrior"));
    QCOMPARE(labelText(preview, QStringLiteral("Attributes")), QStringLiteral("None"));

    preview.showTemplate(skillTemplate(HealerCode));
    // Clearing after a filled bar leaves both labels empty, whereas the blank Warrior template
    // showed "Warrior" and "None".
    preview.clear();
    QCOMPARE(accessibleNames(preview, slot, 8).filter(QStringLiteral(": empty")).size(), 8);
    QCOMPARE(childNamed(preview, slot.arg(1))->toolTip(), QString());
    QCOMPARE(labelText(preview, QStringLiteral("Professions")), QString());
    QCOMPARE(labelText(preview, QStringLiteral("Attributes")), QString());
}

void TemplatePreviewsTest::skillPreviewReportsTheSkillUnderTheMouse() {
    SkillHover hover;
    SkillPreview preview(engines_, hover);
    QSignalSpy menus(&preview, &SkillPreview::skillMenuRequested);
    QSignalSpy hovered(&preview, &SkillPreview::skillHovered);
    preview.showTemplate(skillTemplate(HealerCode));
    preview.show();
    // Mouse moves only reach a widget once its window is exposed.
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    QWidget* second = childNamed(preview, QStringLiteral("SkillSlot2"));
    QWidget* empty = childNamed(preview, QStringLiteral("SkillSlot7"));
    QWidget* last = childNamed(preview, QStringLiteral("SkillSlot8"));

    QTest::mouseMove(second, centreOf(second));
    // QTRY_COMPARE polls the event loop until the hover reaches the skill or the default timeout
    // runs out.
    QTRY_COMPARE(hover.skill(), DwaynasKiss);
    QVERIFY(!hovered.isEmpty());
    QCOMPARE(hovered.last().at(0).toInt(), DwaynasKiss);
    // The signal carries the skill id and the global position of the mouse point, here the slot's
    // centre.
    QCOMPARE(hovered.last().at(1).toPoint(), second->mapToGlobal(centreOf(second)));

    // Another file under a resting mouse: the slot's new skill (none) counts.
    preview.showTemplate(skillTemplate(newSkillTemplateCode(Profession::Warrior)));
    // A plain QCOMPARE is used here because showTemplate updates the hover without any further
    // mouse event or event-loop turn.
    QCOMPARE(hover.skill(), 0);
    QCOMPARE(hovered.last().at(0).toInt(), 0);
    preview.showTemplate(skillTemplate(HealerCode));
    QCOMPARE(hover.skill(), DwaynasKiss);

    QTest::mouseMove(empty, centreOf(empty));
    QTRY_COMPARE(hover.skill(), 0);

    // A right click on an empty slot and a left click on a filled one are both expected to request
    // no menu.
    QTest::mouseClick(empty, Qt::RightButton, {}, centreOf(empty));
    QTest::mouseClick(last, Qt::LeftButton, {}, centreOf(last));
    QCOMPARE(menus.size(), 0);
    // The local point (5, 7) is reported back mapped to global coordinates. This shows the menu
    // position follows the click, not the slot's centre.
    QTest::mouseClick(last, Qt::RightButton, {}, QPoint(5, 7));
    QCOMPARE(menus.size(), 1);
    QCOMPARE(menus.at(0).at(0).toInt(), ResurrectionSignet);
    QCOMPARE(menus.at(0).at(1).toPoint(), last->mapToGlobal(QPoint(5, 7)));
}

// Each of the seven positions is named "<Position>Slot" and has an accessible name of the form
// "Position: item" or "Position: empty".
void TemplatePreviewsTest::equipmentPreviewNamesEachPosition() {
    EquipmentPreview preview(engines_);
    const QString slot = QStringLiteral("%1Slot");
    const QStringList positions = {
        QStringLiteral("Weapon"), QStringLiteral("Offhand"), QStringLiteral("Headpiece"),
        QStringLiteral("Chest"),  QStringLiteral("Gloves"),  QStringLiteral("Leggings"),
        QStringLiteral("Boots"),
    };
    // The lambda reads the names afresh on each call, so the same helper checks the state both
    // before and after clear().
    const auto names = [&] {
        QStringList result;
        for (const QString& position : positions)
            result << childNamed(preview, slot.arg(position))->accessibleName();
        return result;
    };

    preview.showTemplate(equipmentTemplate(MonkStaffCode));
    QCOMPARE(names(), (QStringList{
                          QStringLiteral("Weapon: Insightful Holy Staff of Enchanting"),
                          QStringLiteral("Offhand: empty"),
                          QStringLiteral("Headpiece: Survivor Healer Scalp Design of Minor Healing Prayers"),
                          QStringLiteral("Chest: Survivor Canthan Vestments of Superior Vigor"),
                          QStringLiteral("Gloves: Survivor Canthan Handwraps of Minor Divine Favor"),
                          QStringLiteral("Leggings: Survivor Canthan Pants of Vitae"),
                          QStringLiteral("Boots: Survivor Canthan Sandals of Minor Protection Prayers"),
                      }));
    // The description, five em dashes and the details for the Monk, one a line.
    QCOMPARE(childNamed(preview, slot.arg(QStringLiteral("Weapon")))->toolTip(),
             QStringLiteral("Insightful Holy Staff of Enchanting\n\u2014\u2014\u2014\u2014\u2014\n"
                            "Holy Dmg: 11-22 (Requires 9 Healing Prayers)\nEnergy +10\n"
                            "\"Aptitude not Attitude\"\n"
                            "Halves casting time of spells of the item's attribute (chance 20%)\n"
                            "Energy +5\nEnchantments last 20% longer"));
    QCOMPARE(childNamed(preview, slot.arg(QStringLiteral("Leggings")))->toolTip(),
             QStringLiteral("Survivor Canthan Pants of Vitae\n\u2014\u2014\u2014\u2014\u2014\n"
                            "Armor: 60\nHealth +10\nHealth +10 (stacking)"));
    // The code has no off-hand item, so its slot gets an empty tooltip rather than a description.
    QCOMPARE(childNamed(preview, slot.arg(QStringLiteral("Offhand")))->toolTip(), QString());

    preview.clear();
    for (const QString& name : names())
        QVERIFY2(name.endsWith(QStringLiteral(": empty")), qPrintable(name));
    QCOMPARE(childNamed(preview, slot.arg(QStringLiteral("Weapon")))->toolTip(), QString());
}

void TemplatePreviewsTest::equipmentPreviewShowsUnknownItemsAsSuch() {
    // Ids a code can carry that the tables do not hold: the largest, and an unused one.
    EquipmentTemplate equipment;
    // Only the first itemCount entries are read, so every other position stays empty.
    equipment.itemCount = 2;
    // codeSlotOfProgramSlot turns the preview's position into the slot numbering the code uses.
    equipment.items[0] = {codeSlotOfProgramSlot(ProgramSlot::Weapon), MaxCodeId, 0, 0, {}};
    equipment.items[1] = {codeSlotOfProgramSlot(ProgramSlot::Chest), 400, 0, 0, {}};
    EquipmentPreview preview(engines_);
    preview.showTemplate(equipment);
    QCOMPARE(childNamed(preview, QStringLiteral("WeaponSlot"))->accessibleName(),
             QStringLiteral("Weapon: Error: Unknown Item"));
    QCOMPARE(childNamed(preview, QStringLiteral("ChestSlot"))->accessibleName(),
             QStringLiteral("Chest: Error: Unknown Item"));
    // Painting an unknown item must still give a real picture.
    QVERIFY(!preview.grab().isNull());
}

// The width grows by 234 for each column of four characters: 233 for 1 to 4, 233 + 234 = 467 for 5
// to 8, and 467 + 234 = 701 for 9 to 12.
void TemplatePreviewsTest::teamPreviewGrowsByColumnsOfFour_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("width");
    QTest::newRow("one") << 1 << 233;
    QTest::newRow("four") << 4 << 233;
    QTest::newRow("five") << 5 << 467;
    QTest::newRow("eight") << 8 << 467;
    QTest::newRow("nine") << 9 << 701;
    QTest::newRow("twelve") << 12 << 701;
}

// Only count is set, so the rows show default-constructed characters. The height stays 119 for
// every count.
void TemplatePreviewsTest::teamPreviewGrowsByColumnsOfFour() {
    QFETCH(int, count);
    QFETCH(int, width);
    Team team;
    team.count = count;
    SkillHover hover;
    TeamPreview preview(engines_, hover);
    preview.showTeam(team);
    QCOMPARE(preview.width(), width);
    QCOMPARE(preview.height(), 119);
    int shown = 0;
    // isVisibleTo works before the preview is shown. Rows past count must be hidden, not merely
    // blank.
    for (int i = 1; i <= Team::MaxCharacters; ++i)
        shown += childNamed(preview, QStringLiteral("Character%1").arg(i))->isVisibleTo(&preview) ? 1 : 0;
    QCOMPARE(shown, count);
    // Row r of column c starts at c × 234.
    QWidget* last = childNamed(preview, QStringLiteral("Character%1").arg(count));
    // For count 5, x = 4 / 4 × 234 = 234 and y = 4 + 0 × 28 = 4. For count 4, x = 0 and y = 4 + 3
    // × 28 = 88.
    QCOMPARE(last->x(), (count - 1) / 4 * 234);
    QCOMPARE(last->y(), 4 + (count - 1) % 4 * 28);
}

void TemplatePreviewsTest::teamPreviewNamesEachCharacter() {
    Team team = fiveCharacters();
    QCOMPARE(team.count, 5);
    // characters[1] is row 2. Its name replaces the profession pair, with the primary profession
    // shown in parentheses, and the second text does not appear in the accessible name.
    setCharacterText(team.characters[1], QStringLiteral("Healer"), QStringLiteral("Stays behind"));
    SkillHover hover;
    TeamPreview preview(engines_, hover);
    preview.showTeam(team);
    // Five characters need a second column, so the width is 467.
    QCOMPARE(preview.width(), 467);
    QCOMPARE(
        accessibleNames(preview, QStringLiteral("Character%1"), 5),
        (QStringList{
            QStringLiteral(
                "Character 1: Warrior/Monk, Frenzy, \"Charge!\", Sever Artery, Resurrection Signet"),
            QStringLiteral("Character 2: Healer (Monk), Healing Signet, Orison of Healing, Word of Healing, "
                           "Dwayna's Kiss, Healing Breeze"),
            QStringLiteral("Character 3: Ranger/Warrior"),
            QStringLiteral("Character 4: Necromancer/Mesmer"),
            QStringLiteral("Character 5: Mesmer/Necromancer"),
        }));

    preview.clear();
    // clear() hides every row and shrinks the preview back to the one-column width.
    QCOMPARE(preview.width(), 233);
    for (int i = 1; i <= Team::MaxCharacters; ++i)
        QVERIFY(!childNamed(preview, QStringLiteral("Character%1").arg(i))->isVisibleTo(&preview));
}

void TemplatePreviewsTest::teamPreviewReportsTheSkillUnderTheMouse() {
    SkillHover hover;
    TeamPreview preview(engines_, hover);
    QSignalSpy menus(&preview, &TeamPreview::skillMenuRequested);
    preview.showTeam(fiveCharacters());
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    QWidget* healer = childNamed(preview, QStringLiteral("Character2"));
    // Skill i of a row lies at 34 + (i − 1) × 25, 24 pixels wide, 2 pixels down.
    const QPoint thirdSkill(34 + 2 * 25 + 12, 14);

    QTest::mouseMove(healer, thirdSkill);
    QTRY_COMPARE(hover.skill(), WordOfHealing);
    // The third skill ends at x 107 and the fourth starts at 109, so x 108 falls on no skill.
    QTest::mouseMove(healer, QPoint(34 + 3 * 25 - 1, 14)); // the gap after it
    QTRY_COMPARE(hover.skill(), 0);
    // x 110 lies inside the fourth skill, which spans 109 to 132.
    QTest::mouseMove(healer, QPoint(34 + 3 * 25 + 1, 14));
    QTRY_COMPARE(hover.skill(), DwaynasKiss);
    // x 8 is left of the first skill, which starts at 34.
    QTest::mouseMove(healer, QPoint(8, 14)); // the professions
    QTRY_COMPARE(hover.skill(), 0);

    // The tooltip names the skill under the mouse.
    QHelpEvent help(QEvent::ToolTip, thirdSkill, healer->mapToGlobal(thirdSkill));
    QApplication::sendEvent(healer, &help);
    QTRY_COMPARE(QToolTip::text(), QStringLiteral("Word of Healing"));

    QTest::mouseClick(healer, Qt::RightButton, {}, QPoint(8, 14));
    QCOMPARE(menus.size(), 0);
    QTest::mouseClick(healer, Qt::RightButton, {}, thirdSkill);
    QCOMPARE(menus.size(), 1);
    QCOMPARE(menus.at(0).at(0).toInt(), WordOfHealing);
    QCOMPARE(menus.at(0).at(1).toPoint(), healer->mapToGlobal(thirdSkill));
}

// Holding an arrow key in the browser's list shows a file per key repeat: the
// log gives the time of a show and a repaint once the pictures are kept.
// TESSEL_PREVIEW_SHOTS names a folder to save a picture of each preview in.
void TemplatePreviewsTest::previewsDrawQuickly() {
    SkillHover hover;
    SkillPreview skills(engines_, hover);
    EquipmentPreview equipment(engines_);
    TeamPreview team(engines_, hover);
    const SkillTemplate bars[] = {skillTemplate(HealerCode),
                                  skillTemplate(newSkillTemplateCode(Profession::Monk))};
    const EquipmentTemplate sets[] = {equipmentTemplate(MonkStaffCode), EquipmentTemplate{}};
    Team shuffled = fiveCharacters();
    // Reversing only the first count characters keeps count valid while making the second team
    // differ, so every alternate show is a real change.
    std::reverse(shuffled.characters.begin(), shuffled.characters.begin() + shuffled.count);
    const Team teams[] = {fiveCharacters(), shuffled};
    constexpr int Rounds = 200;
    // The first show and repaint are timed on their own, then the average over Rounds follows. The
    // result reads "average (first first)" in milliseconds, with 3 and 1 decimals.
    const auto timePerShow = [&](QWidget& preview, const auto& show) {
        QElapsedTimer timer;
        timer.start();
        show(0);
        // repaint() paints at once, unlike update(), so the timer includes the drawing.
        preview.repaint();
        const double first = double(timer.nsecsElapsed()) / 1e6;
        timer.restart();
        for (int i = 0; i < Rounds; ++i) {
            // i % 2 alternates between the two contents, so no round shows the same data twice in
            // a row.
            show(i % 2);
            preview.repaint();
        }
        return QStringLiteral("%1 (first %2)")
            .arg(double(timer.nsecsElapsed()) / Rounds / 1e6, 0, 'f', 3)
            .arg(first, 0, 'f', 1);
    };
    // Each preview is sized to its sizeHint before showing, so the grabbed sizes below come from
    // the hints.
    for (QWidget* preview : std::initializer_list<QWidget*>{&skills, &equipment, &team}) {
        preview->resize(preview->sizeHint());
        preview->show();
        QVERIFY(QTest::qWaitForWindowExposed(preview));
    }
    qInfo().noquote() << "ms per show and repaint: skill template"
                      << timePerShow(skills, [&](int i) { skills.showTemplate(bars[i]); })
                      << "equipment template"
                      << timePerShow(equipment, [&](int i) { equipment.showTemplate(sets[i]); }) << "team"
                      << timePerShow(team, [&](int i) { team.showTeam(teams[i]); });

    // The last timing round, i = 199, left content 1 showing. The first content is shown again so
    // the grabbed pictures match the checked sizes.
    skills.showTemplate(bars[0]);
    equipment.showTemplate(sets[0]);
    team.showTeam(teams[0]);
    const QPixmap shots[] = {skills.grab(), equipment.grab(), team.grab()};
    QCOMPARE(shots[0].height(), 134);
    QCOMPARE(shots[1].height(), 120);
    // The five-character team takes two columns: 467 × 119, as in the layout test.
    QCOMPARE(shots[2].size(), QSize(467, 119));
    const QString folder = qEnvironmentVariable("TESSEL_PREVIEW_SHOTS");
    // Pictures are saved only when the variable names a folder. mkpath creates any missing parent
    // folders.
    if (!folder.isEmpty()) {
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(shots[0].save(folder + QStringLiteral("/skill_preview.png")));
        QVERIFY(shots[1].save(folder + QStringLiteral("/equipment_preview.png")));
        QVERIFY(shots[2].save(folder + QStringLiteral("/team_preview.png")));
    }
}

// QTEST_MAIN supplies main() with a QApplication. The .moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_MAIN(TemplatePreviewsTest)
#include "template_previews_test.moc"
