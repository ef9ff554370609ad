/*
 * Tests the skill info popup over a small hand-made skill table loaded once into the engines. The
 * popup is recreated for every test, and compositions() counts how often it rebuilt its content.
 * That count shows it recomposes only for a changed request and otherwise just moves. Other tests
 * cover its placement beside the cursor and the screen edges, timer-driven following, which figure
 * widgets show, literal display of database text, and the cases that hide it. The last test drives
 * it through the browser's preview and menus in a full main window.
 */
#include "engine/skills/skill_template.h"
#include "platform/message_service.h"
#include "program_machine.h"
#include "started_main_window.h"
#include "ui/browser/skill_preview.h"
#include "ui/browser/template_list_model.h"
#include "ui/widgets/skill_info_popup.h"

#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QTest>
#include <memory>

using namespace tessel;

namespace {

// A hand-made skill table: markup in a name and a description, a skill with
// both energy and adrenaline, one without any cost or time, and an elite
// skill with upkeep, sacrifice and extra cost.
constexpr int MarkupSkill = 10;
// Each table line is one record in the loader's semicolon-separated form, with its first field
// being the id matching these constants.
constexpr int BareSkill = 11;
constexpr int EliteSkill = 12;
const QStringList HandMadeTable = {
    QStringLiteral(
        "10;<b>Not bold</b>;Not bold;<i>Hits</i> for 5..20 & more.;0;13;22;3;0;10;2;20;6;0;0;0;0;;;"),
    QStringLiteral("11;Bare Hands;Bare Hands;;0;-1;0;0;0;0;0;0;0;0;0;0;0;;;"),
    QStringLiteral("12;Blood Pact;Blood Pact;;1;4;22;4;-1;5;1;10;0;10;1;0;2;;;"),
};

// Monk/Elementalist: Word of Healing (Healing Prayers) first.
const QString HealerCode = QStringLiteral("OwYVAzG/YF46Qjb0fB0eADACA");
constexpr int WordOfHealing = 282;

// Collects the accessible names of child widgets named "Figure…" that are visible relative to the
// popup. The order is that of findChildren.
QStringList visibleFigures(const SkillInfoPopup& popup) {
    QStringList shown;
    for (const QWidget* child : popup.findChildren<QWidget*>()) {
        if (child->objectName().startsWith(u"Figure") && child->isVisibleTo(&popup))
            shown << child->accessibleName();
    }
    return shown;
}

// A missing label gives a text naming it, so a failed comparison shows which label was absent
// instead of dereferencing null.
QString labelText(const SkillInfoPopup& popup, const QString& name) {
    const auto* label = popup.findChild<QLabel*>(name);
    return label ? label->text() : QStringLiteral("<no label %1>").arg(name);
}

} // namespace

class SkillInfoPopupTest : public QObject {
    Q_OBJECT

private:
    // Declared before engines_, which is built from it; member order sets initialization order.
    ProgramMachine machine_;
    Engines engines_ = machine_.engines();
    ScriptedMessageService messages_;
    std::unique_ptr<SkillInfoPopup> popup_;

    // The available area leaves out space such as task bars, which the placement checks must
    // respect.
    QRect screenArea() const { return QGuiApplication::primaryScreen()->availableGeometry(); }

private Q_SLOTS:
    void initTestCase() {
        // The engines are started first; the hand-made table is loaded after that, and any loader
        // error is shown in the failure message.
        QVERIFY(startEngines(engines_, messages_));
        const Result<void> loaded = engines_.skills.loadSkillDatabaseLines(HandMadeTable);
        QVERIFY2(loaded.ok(), qPrintable(loaded.error()));
    }
    // A new popup per test, so every composition count starts from zero.
    void init() { popup_ = std::make_unique<SkillInfoPopup>(engines_); }
    void cleanup() { popup_.reset(); }

    void composesOnlyWhenTheRequestChanges() {
        const QPoint at = screenArea().topLeft() + QPoint(50, 50);
        const SkillPopupRequest first{MarkupSkill, QStringLiteral("9"), 3, 12};
        popup_->showSkill(first, at);
        QCOMPARE(popup_->compositions(), 1);
        QCOMPARE(popup_->shownSkill(), MarkupSkill);

        // The same request from elsewhere only moves the window.
        const QPoint elsewhere = at + QPoint(40, 10);
        popup_->showSkill(first, elsewhere);
        QCOMPARE(popup_->compositions(), 1);
        // The popup sits 32 pixels right of and below the cursor.
        QCOMPARE(popup_->pos(), elsewhere + QPoint(32, 32));

        struct Step {
            const char* what;
            SkillPopupRequest request;
        };
        // Each step changes one field of the request, so each must cause exactly one new
        // composition.
        const Step changes[] = {
            {"rank text", {MarkupSkill, QStringLiteral("0..12"), 3, 12}},
            {"primary profession", {MarkupSkill, QStringLiteral("0..12"), 4, 12}},
            {"primary rank", {MarkupSkill, QStringLiteral("0..12"), 4, 13}},
            {"skill", {BareSkill, QStringLiteral("0..12"), 4, 13}},
        };
        int expected = 1;
        for (const Step& step : changes) {
            popup_->showSkill(step.request, at);
            QVERIFY2(popup_->compositions() == ++expected, step.what);
        }
        // refresh() drops the shown skill, so even an unchanged request composes again.
        popup_->refresh();
        QCOMPARE(popup_->shownSkill(), 0);
        popup_->showSkill(changes[3].request, at);
        QCOMPARE(popup_->compositions(), ++expected);
    }

    void placement_data() {
        QTest::addColumn<QPoint>(
            "offset"); // from the available area's top left; negative: from its bottom right
        QTest::addColumn<bool>("left");
        QTest::addColumn<bool>("above");
        QTest::newRow("room right and below") << QPoint(100, 100) << false << false;
        QTest::newRow("at the right edge") << QPoint(-100, 100) << true << false;
        QTest::newRow("at the bottom edge") << QPoint(100, -100) << false << true;
        QTest::newRow("in the bottom right corner") << QPoint(-5, -5) << true << true;
    }
    void placement() {
        QFETCH(QPoint, offset);
        QFETCH(bool, left);
        QFETCH(bool, above);
        const QRect area = screenArea();
        // QRect's right() and bottom() are the last pixel inside, so -5 lands 5 pixels inside the
        // corner.
        const QPoint cursor(offset.x() >= 0 ? area.left() + offset.x() : area.right() + offset.x(),
                            offset.y() >= 0 ? area.top() + offset.y() : area.bottom() + offset.y());
        popup_->showSkill({BareSkill, QStringLiteral("0"), 0, 0}, cursor);
        const QSize size = popup_->size();
        QVERIFY(size.width() >= 480 && size.height() >= 128);
        // Flipped left, the popup ends 16 pixels short of the cursor; otherwise it starts 32
        // pixels past it. For example, a cursor at x 100 puts it at x 132.
        QCOMPARE(popup_->x(), left ? cursor.x() - size.width() - 16 : cursor.x() + 32);
        QCOMPARE(popup_->y(), above ? cursor.y() - size.height() - 16 : cursor.y() + 32);
        if (!left)
            QVERIFY(popup_->geometry().right() <= area.right());
        if (!above)
            QVERIFY(popup_->geometry().bottom() <= area.bottom());
    }

    void followsTheMouseOnATimer() {
        const QPoint at = screenArea().topLeft() + QPoint(50, 50);
        popup_->showSkill({BareSkill, QStringLiteral("0"), 0, 0}, at);
        // All five moves happen before the event loop runs, so only the last point is used when
        // the timer fires.
        for (int step = 1; step <= 5; ++step)
            popup_->followMouse(at + QPoint(step, 2 * step));
        QCOMPARE(popup_->pos(), at + QPoint(32, 32)); // not yet: one move per tick
        // The last move was (5, 10), plus the 32-pixel offset, within 200 ms; following never
        // recomposes.
        QTRY_COMPARE_WITH_TIMEOUT(popup_->pos(), at + QPoint(5 + 32, 10 + 32), 200);
        QCOMPARE(popup_->compositions(), 1);
    }

    void figures_data() {
        QTest::addColumn<int>("skill");
        QTest::addColumn<QStringList>("figures");
        QTest::newRow("energy and adrenaline: energy only")
            << MarkupSkill << QStringList{u"Energy 10"_qs, u"Activation 2"_qs, u"Recharge 20"_qs};
        QTest::newRow("no cost or time") << BareSkill << QStringList{};
        QTest::newRow("upkeep, sacrifice, extra cost")
            << EliteSkill << QStringList{u"Sacrifice 10%"_qs, u"ExtraCost 2"_qs,  u"Upkeep -1"_qs,
                                         u"Energy 5"_qs,      u"Activation 1"_qs, u"Recharge 10"_qs};
    }
    void figures() {
        QFETCH(int, skill);
        QFETCH(QStringList, figures);
        // A skill with more figures first, so that figures left over would show.
        popup_->showSkill({EliteSkill, QStringLiteral("0"), 0, 0}, screenArea().center());
        popup_->showSkill({skill, QStringLiteral("0"), 0, 0}, screenArea().center());
        QCOMPARE(visibleFigures(*popup_), figures);
    }

    void databaseTextIsShownLiterally() {
        popup_->showSkill({MarkupSkill, QStringLiteral("12"), 0, 0}, screenArea().center());
        const auto* name = popup_->findChild<QLabel*>(u"Name"_qs);
        QVERIFY(name);
        // The name is set as plain text, so the markup appears literally.
        QCOMPARE(name->text(), u"<b>Not bold</b>"_qs);
        QCOMPARE(name->textFormat(), Qt::PlainText);
        const QString description = labelText(*popup_, u"Description"_qs);
        // The description is rich text with the database text escaped, so the tags and the "&"
        // come out as entities.
        QVERIFY2(description.startsWith(u"&lt;i&gt;Hits&lt;/i&gt; for "_qs), qPrintable(description));
        QVERIFY2(description.contains(u"&amp; more."_qs), qPrintable(description));
        QCOMPARE(labelText(*popup_, u"SkillId"_qs), u"10"_qs);

        popup_->showSkill({EliteSkill, QStringLiteral("12"), 0, 0}, screenArea().center());
        QVERIFY2(labelText(*popup_, u"Type"_qs).startsWith(u"Elite "_qs),
                 qPrintable(labelText(*popup_, u"Type"_qs)));
    }

    void hiding() {
        const QPoint at = screenArea().center();
        const SkillPopupRequest request{MarkupSkill, QStringLiteral("0"), 0, 0};
        // hidePopup both hides the window and resets the shown skill to 0.
        popup_->showSkill(request, at);
        QVERIFY(popup_->isVisible());
        popup_->hidePopup();
        QVERIFY(!popup_->isVisible());
        QCOMPARE(popup_->shownSkill(), 0);

        // The mouse over the popup itself.
        popup_->showSkill(request, at);
        // Local, scene and global positions of a mouse entering the popup; this alone hides it.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(popup_->mapToGlobal(QPoint(5, 5))));
        QApplication::sendEvent(popup_.get(), &enter);
        QCOMPARE(popup_->shownSkill(), 0);

        // A skill the database does not have.
        popup_->showSkill(request, at);
        // An id the table lacks hides the popup without composing. Re-showing the same request
        // after hiding did not compose again either, so the count stays at 1.
        popup_->showSkill({4000, QStringLiteral("0"), 0, 0}, at);
        QCOMPARE(popup_->shownSkill(), 0);
        QCOMPARE(popup_->compositions(), 1);
    }

    void requestOfATemplate() {
        // Monk/Elementalist with Healing Prayers 9 and Divine Favor 12.
        SkillTemplate bar;
        bar.primary = 3;
        bar.secondary = 6;
        bar.attributeCount = 2;
        bar.attributes[0] = {13, 9};
        bar.attributes[1] = {16, 12};
        // The rank text is the template's rank of the skill's attribute. The primary rank is taken
        // from attribute 16 at rank 12.
        QCOMPARE(skillPopupRequest(engines_, bar, MarkupSkill),
                 (SkillPopupRequest{MarkupSkill, QStringLiteral("9"), 3, 12}));
        // The skill's attribute is not in the template.
        QCOMPARE(skillPopupRequest(engines_, bar, EliteSkill).rankText, u"0"_qs);
        // A primary profession without its primary attribute in the template.
        bar.attributes[1] = {};
        // Only the first attributeCount entries count, so the count is lowered along with clearing
        // the entry.
        bar.attributeCount = 1;
        QCOMPARE(skillPopupRequest(engines_, bar, MarkupSkill).primaryRank, 0);
    }

    void theBrowsersPreviewShowsItAndMenusHideIt() {
        StartedMainWindow p;
        const QString skills = p.machine.templates() + QStringLiteral("/Skills");
        ProgramMachine::write(skills + QStringLiteral("/Healer.txt"),
                              (HealerCode + QStringLiteral("\r\n")).toUtf8());
        QVERIFY(p.browser->selectFolder(skills));
        // The folder's templates are decoded in the background, so the test waits before selecting
        // a file.
        QTRY_VERIFY(p.browser->listModel().isFullyDecoded());
        QVERIFY(p.browser->selectFile(skills + QStringLiteral("/Healer.txt")));
        auto* preview = p.browser->findChild<SkillPreview*>();
        QVERIFY(preview);
        SkillInfoPopup& popup = p.form->skillPopup();
        const QPoint at = screenArea().topLeft() + QPoint(20, 20);

        Q_EMIT preview->skillHovered(WordOfHealing, at);
        QCOMPARE(popup.shownSkill(), WordOfHealing);
        // At the template's Healing Prayers rank, not the whole range.
        const QString description = labelText(popup, u"Description"_qs);
        // The description shows the template's rank in place of a range.
        QVERIFY2(description.contains(u"(Attrib.: 12 Healing Prayers)"_qs), qPrintable(description));
        // A hover with id 0 hides the popup.
        Q_EMIT preview->skillHovered(0, QPoint());
        QCOMPARE(popup.shownSkill(), 0);

        Q_EMIT preview->skillHovered(WordOfHealing, at);
        QMenu* menu = p.form->popupMenu(u"SkillPopup"_qs);
        QVERIFY(menu);
        // Any menu about to show hides the popup.
        Q_EMIT menu->aboutToShow();
        QCOMPARE(popup.shownSkill(), 0);

        Q_EMIT preview->skillHovered(WordOfHealing, at);
        const int compositions = popup.compositions();
        // A changed skill database hides the popup and forces the same request to compose again.
        Q_EMIT p.form->skillDatabaseChanged();
        QCOMPARE(popup.shownSkill(), 0);
        Q_EMIT preview->skillHovered(WordOfHealing, at);
        QCOMPARE(popup.compositions(), compositions + 1);
    }
};

// Supplies main() for this test class.
QTEST_MAIN(SkillInfoPopupTest)
#include "skill_info_popup_test.moc"
