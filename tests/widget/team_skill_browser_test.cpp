// The team editor's skill browser over the shipped data: the professions and
// their attributes, the listings of the attribute list, the name search and a
// skill dropped on it, a reload after a change of the skill database, and the
// skill list both editors share (drag only, popup, skill menu, activation, sort).
#include "engine/skills/skill_databases.h"
#include "engine/skills/skill_engine.h"
#include "platform/message_service.h"
#include "program_machine.h"
#include "ui/editors/skill/skill_list_model.h"
#include "ui/editors/skill/skill_list_view.h"
#include "ui/editors/team/team_skill_browser.h"
#include "ui/shell/document_host.h"
#include "ui/widgets/skill_hover.h"
#include "ui/widgets/skill_info_popup.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <functional>
#include <memory>
#include <set>

using namespace tessel;

namespace {

using SkillRule = std::function<bool(const SkillRecord&)>;

// Skills of the shipped database.
constexpr int HealingSignet = 1;            // Warrior, no attribute
constexpr int ResurrectionSignet = 2;       // no profession, no attribute
constexpr int ArcaneMimicry = 65;           // Mesmer, no attribute
constexpr int Fireball = 186;               // Elementalist, Fire Magic
constexpr int Frenzy = 346;                 // Warrior, no attribute
constexpr int SunspearRebirthSignet = 1816; // Nightfall, PvE only, no profession
constexpr int ShadowSanctuaryLuxon = 1948;  // Factions, PvE only, Assassin
constexpr int SeedOfLife = 2105;            // Nightfall, PvE only, Monk
constexpr int GreatDwarfWeapon = 2219;      // Eye of the North, PvE only
constexpr int UrsanBlessing = 2374;         // Eye of the North, PvE only
constexpr int FireMagic = 10;

const QStringList FixedEntries = {
    QStringLiteral("No Attribute"),
    QStringLiteral("Factions PvE only (all professions)"),
    QStringLiteral("Nightfall PvE only (all professions)"),
    QStringLiteral("Eye of the North PvE only"),
};

} // namespace

class TeamSkillBrowserTest : public QObject {
    Q_OBJECT

    ProgramMachine machine_;
    Engines engines_ = machine_.engines();
    ScriptedMessageService messages_;
    std::unique_ptr<DocumentHost> host_;
    std::unique_ptr<SkillHover> hover_;
    std::unique_ptr<SkillInfoPopup> popup_;
    std::vector<std::pair<int, QPoint>> menus_; // the skill menus asked for
    std::unique_ptr<TeamSkillBrowser> browser_;

    const SkillTable& skills() const { return engines_.skills.skills(); }

    // The skills the list shows, as a set.
    std::set<int> shownIds() const {
        std::set<int> ids;
        const SkillFilterProxy& proxy = browser_->proxy();
        for (int row = 0; row < proxy.rowCount(); ++row)
            ids.insert(proxy.index(row, 0).data(SkillListModel::SkillIdRole).toInt());
        return ids;
    }
    // The skills of the loaded database that keep the rule.
    std::set<int> skillsWhere(const SkillRule& rule) const {
        std::set<int> ids;
        for (int id = 1; id < SkillTable::MaxId; ++id)
            if (const SkillRecord* skill = skills().find(id); skill && skill->skillType != 0 && rule(*skill))
                ids.insert(id);
        return ids;
    }
    static SkillRule namedLike(const QString& text) {
        return [text](const SkillRecord& s) {
            return s.name.contains(text, Qt::CaseInsensitive) ||
                   s.wikiName.contains(text, Qt::CaseInsensitive);
        };
    }
    QStringList attributeTexts() const {
        QStringList texts;
        for (int row = 0; row < browser_->attributeList().count(); ++row)
            texts << browser_->attributeList().item(row)->text();
        return texts;
    }
    int attributeRow(const QString& text) const { return int(attributeTexts().indexOf(text)); }
    void click(QListWidget& list, int row, bool twice = false) {
        const QPoint at = list.visualItemRect(list.item(row)).center();
        // A double click is a click, then the second press as a double click.
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
        if (twice)
            QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, at);
    }
    QString csvPath() const {
        const std::optional<SkillDatabaseFile> loaded =
            chooseSkillDatabase(engines_.skillDatabases, engines_.skillDatabase);
        return loaded ? loaded->csvPath : QString();
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(startEngines(engines_, messages_));
        host_ = std::make_unique<DocumentHost>();
        hover_ = std::make_unique<SkillHover>();
        popup_ = std::make_unique<SkillInfoPopup>(engines_);
    }
    void init() {
        EditorContext context(engines_, messages_, *host_);
        context.skillHover = hover_.get();
        context.skillPopup = popup_.get();
        context.skillMenu = [this](int skill, const QPoint& at) { menus_.emplace_back(skill, at); };
        browser_ = std::make_unique<TeamSkillBrowser>(context);
        browser_->resize(360, 700);
        browser_->show();
        QVERIFY(QTest::qWaitForWindowExposed(browser_.get()));
        menus_.clear();
    }
    void cleanup() {
        browser_.reset();
        popup_->hidePopup();
    }
    void cleanupTestCase() {
        popup_.reset();
        hover_.reset();
        host_.reset();
    }

    // Ten professions with their pictures; a profession's attributes with its
    // primary attribute first, then the fixed entries; the list stays.
    void professionsFillTheAttributes() {
        QListWidget& professions = browser_->professionList();
        QCOMPARE(professions.count(), 10);
        QCOMPARE(professions.item(0)->text(), u"Warrior");
        QCOMPARE(professions.item(9)->text(), u"Dervish");
        for (int row = 0; row < professions.count(); ++row)
            QVERIFY(!professions.item(row)->icon().isNull());

        struct Case {
            int profession;
            QStringList attributes;
        };
        const Case cases[] = {
            // Energy Storage has the highest id of the five.
            {Profession::Elementalist,
             {u"Energy Storage"_qs, u"Air Magic"_qs, u"Earth Magic"_qs, u"Fire Magic"_qs, u"Water Magic"_qs}},
            {Profession::Warrior,
             {u"Strength"_qs, u"Axe Mastery"_qs, u"Hammer Mastery"_qs, u"Swordsmanship"_qs, u"Tactics"_qs}},
            {Profession::Mesmer,
             {u"Fast Casting"_qs, u"Illusion Magic"_qs, u"Domination Magic"_qs, u"Inspiration Magic"_qs}},
            {0, {}},
            {11, {}},
        };
        browser_->showProfessionSkills(Profession::Monk);
        const std::set<int> listed = shownIds();
        for (const Case& c : cases) {
            browser_->selectProfession(c.profession);
            QCOMPARE(attributeTexts(), c.attributes + FixedEntries);
            QCOMPARE(browser_->selectedProfession(), c.attributes.isEmpty() ? 0 : c.profession);
            QCOMPARE(shownIds(), listed);
        }
        // A click selects as well.
        click(professions, Profession::Dervish - 1);
        QCOMPARE(browser_->selectedProfession(), int(Profession::Dervish));
        QCOMPARE(attributeTexts().first(), u"Mysticism");

        for (QWidget* control : std::initializer_list<QWidget*>{
                 &professions, &browser_->attributeList(), &browser_->searchBox(), &browser_->skillList()})
            QVERIFY2(!control->accessibleName().isEmpty(), qPrintable(control->objectName()));
    }

    // What a click on an entry, or a double click on a profession, lists: every
    // skill that keeps the entry's rule and nothing else.
    void entriesListTheirSkills_data() {
        QTest::addColumn<int>("profession");
        QTest::addColumn<QString>("entry"); // empty: a double click on the profession
        QTest::addColumn<SkillRule>("rule");
        QTest::addColumn<QList<int>>("listed");
        QTest::addColumn<QList<int>>("notListed");
        QTest::newRow("an attribute")
            << int(Profession::Elementalist) << u"Fire Magic"_qs
            << SkillRule([](const SkillRecord& s) { return s.attribute == FireMagic; })
            << QList<int>{Fireball} << QList<int>{};
        QTest::newRow("no attribute, a profession")
            << int(Profession::Mesmer) << u"No Attribute"_qs << SkillRule([](const SkillRecord& s) {
                   return s.attribute == Attribute::None &&
                          (s.profession == Profession::None || s.profession == Profession::Mesmer);
               })
            << QList<int>{ResurrectionSignet, ArcaneMimicry} << QList<int>{Frenzy, HealingSignet};
        QTest::newRow("no attribute, no profession")
            << 0 << u"No Attribute"_qs << SkillRule([](const SkillRecord& s) {
                   return s.attribute == Attribute::None && s.profession == Profession::None;
               })
            << QList<int>{ResurrectionSignet} << QList<int>{ArcaneMimicry, Frenzy};
        QTest::newRow("Factions PvE only")
            << int(Profession::Warrior) << u"Factions PvE only (all professions)"_qs
            << SkillRule([](const SkillRecord& s) { return s.campaign == 2 && s.pveOnly; })
            << QList<int>{ShadowSanctuaryLuxon} << QList<int>{SeedOfLife, Frenzy};
        QTest::newRow("Nightfall PvE only")
            << int(Profession::Warrior) << u"Nightfall PvE only (all professions)"_qs
            << SkillRule([](const SkillRecord& s) { return s.campaign == 3 && s.pveOnly; })
            << QList<int>{SeedOfLife, SunspearRebirthSignet} << QList<int>{ShadowSanctuaryLuxon};
        QTest::newRow("Eye of the North PvE only")
            << int(Profession::Warrior) << u"Eye of the North PvE only"_qs
            << SkillRule([](const SkillRecord& s) { return s.campaign == 4 && s.pveOnly; })
            << QList<int>{UrsanBlessing, GreatDwarfWeapon} << QList<int>{SeedOfLife};
        QTest::newRow("every skill of a profession")
            << int(Profession::Warrior) << QString()
            << SkillRule([](const SkillRecord& s) { return s.profession == Profession::Warrior; })
            << QList<int>{HealingSignet, Frenzy} << QList<int>{ResurrectionSignet, ArcaneMimicry};
    }
    void entriesListTheirSkills() {
        QFETCH(int, profession);
        QFETCH(QString, entry);
        QFETCH(SkillRule, rule);
        QFETCH(QList<int>, listed);
        QFETCH(QList<int>, notListed);
        browser_->selectProfession(profession);
        QListWidget& attributes = browser_->attributeList();
        if (entry.isEmpty()) {
            click(attributes, 0); // a selected attribute is let go
            click(browser_->professionList(), profession - 1, true);
            QCOMPARE(attributes.currentRow(), -1);
        } else {
            const int row = attributeRow(entry);
            QVERIFY(row >= 0);
            click(attributes, row);
            QCOMPARE(attributes.currentRow(), row);
        }
        const std::set<int> shown = shownIds();
        QVERIFY(!shown.empty());
        QCOMPARE(shown, skillsWhere(rule));
        for (const int id : listed)
            QVERIFY2(shown.count(id), qPrintable(QString::number(id)));
        for (const int id : notListed)
            QVERIFY2(!shown.count(id), qPrintable(QString::number(id)));
    }

    // Typing waits for a pause; three characters or more list the skills
    // whose name holds the text, in any case, and let the attribute go.
    void theSearchListsNamesAfterAPause() {
        browser_->selectProfession(Profession::Elementalist);
        browser_->showAttributeRow(attributeRow(u"Fire Magic"_qs));
        const std::set<int> fireMagic = shownIds();
        QLineEdit& search = browser_->searchBox();
        QCOMPARE(search.placeholderText(), u"Search");

        QTest::keyClicks(&search, u"fi"_qs);
        QTest::qWait(400);
        browser_->runSearch();
        QCOMPARE(shownIds(), fireMagic); // two characters search nothing

        QTest::keyClicks(&search, u"REB"_qs);
        QCOMPARE(shownIds(), fireMagic); // not yet
        QTRY_VERIFY(shownIds() != fireMagic);
        QCOMPARE(shownIds(), skillsWhere(namedLike(u"fireb"_qs)));
        QVERIFY(shownIds().count(Fireball));
        QCOMPARE(browser_->attributeList().currentRow(), -1);

        // A search that finds nothing lists nothing.
        search.setText(u"no such skill"_qs);
        browser_->runSearch();
        QVERIFY(shownIds().empty());
    }

    // A skill dropped on the search box becomes the search, whatever the box held.
    void aSkillDroppedOnTheSearchBoxIsSearched() {
        QLineEdit& search = browser_->searchBox();
        search.setText(u"abc"_qs);
        search.setCursorPosition(1);
        const std::unique_ptr<QMimeData> data(
            skillMimeData(ShadowSanctuaryLuxon, u"Shadow Sanctuary (Luxon)"_qs));
        const QPoint at = search.rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&search, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(at), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&search, &drop);
        QVERIFY(drop.isAccepted());
        QCOMPARE(search.text(), u"Shadow Sanctuary (Luxon)");
        QCOMPARE(shownIds(), skillsWhere(namedLike(u"Shadow Sanctuary (Luxon)"_qs)));
        QVERIFY(shownIds().count(ShadowSanctuaryLuxon));
    }

    // After the database changes, each listing is made again from the new
    // table: Fireball becomes a Mesmer's Water Magic skill. The columns the
    // browser hides stay hidden.
    void reloadShowsTheSameListingAgain_data() {
        QTest::addColumn<std::function<void(TeamSkillBrowser&)>>("listing");
        QTest::addColumn<SkillRule>("rule");
        QTest::addColumn<bool>("fireballListed");
        QTest::newRow("attribute") << std::function<void(TeamSkillBrowser&)>([](TeamSkillBrowser& b) {
            b.selectProfession(Profession::Elementalist);
            b.showAttributeRow(3);
        }) << SkillRule([](const SkillRecord& s) { return s.attribute == FireMagic; })
                                   << false;
        QTest::newRow("profession") << std::function<void(TeamSkillBrowser&)>([](TeamSkillBrowser& b) {
            b.showProfessionSkills(Profession::Mesmer);
        }) << SkillRule([](const SkillRecord& s) { return s.profession == Profession::Mesmer; })
                                    << true;
        QTest::newRow("search") << std::function<void(TeamSkillBrowser&)>([](TeamSkillBrowser& b) {
            b.searchBox().setText(u"fireb"_qs);
            b.runSearch();
            b.searchBox().setText(u"xy"_qs); // typed, not searched yet
        }) << namedLike(u"fireb"_qs)
                                << true;
    }
    void reloadShowsTheSameListingAgain() {
        QFETCH(std::function<void(TeamSkillBrowser&)>, listing);
        QFETCH(SkillRule, rule);
        QFETCH(bool, fireballListed);
        listing(*browser_);
        const QString path = csvPath();
        const Result<QStringList> lines = readSkillDatabaseFile(path);
        QVERIFY(lines);
        QStringList changed = *lines;
        const auto found = std::find_if(changed.begin(), changed.end(),
                                        [](const QString& l) { return l.startsWith(u"186;Fireball;"); });
        const qsizetype line = found - changed.begin();
        QVERIFY2(line < changed.size(), qPrintable(path));
        QStringList fields = changed[line].split(u';');
        fields[5] = QStringLiteral("11"); // Water Magic
        fields[7] = QString::number(Profession::Mesmer);
        changed[line] = fields.join(u';');
        // The shipped table comes back for the other tests, whatever happens here.
        const std::unique_ptr<void, std::function<void(void*)>> restore(this, [this, path](void*) {
            QVERIFY(engines_.skills.loadSkillDatabase(path));
            browser_->reload();
        });
        QVERIFY(engines_.skills.loadSkillDatabaseLines(changed));
        browser_->reload();
        const std::set<int> shown = shownIds();
        QCOMPARE(shown.count(Fireball) == 1, fireballListed);
        QCOMPARE(shown, skillsWhere(rule));
        SkillListView& list = browser_->skillList();
        for (const int column : {SkillListModel::TypeColumn, SkillListModel::AttributeColumn,
                                 SkillListModel::CampaignColumn, SkillListModel::DescriptionColumn})
            QVERIFY(list.isColumnHidden(column));
        for (const int column :
             {SkillListModel::IconColumn, SkillListModel::NameColumn, SkillListModel::CostColumn,
              SkillListModel::EnergyColumn, SkillListModel::CastColumn, SkillListModel::RecastColumn})
            QVERIFY(!list.isColumnHidden(column));
    }

    // The list is a drag source only: a drag carries the selected skill, and a
    // drop on the list goes to the window around it.
    void theListDragsButTakesNoDrops() {
        browser_->showProfessionSkills(Profession::Warrior);
        SkillListView& list = browser_->skillList();
        QVERIFY(list.dragEnabled());
        QVERIFY(!list.acceptDrops());
        QVERIFY(!list.viewport()->acceptDrops());
        list.setCurrentIndex(list.model()->index(2, SkillListModel::NameColumn));
        const int skill = list.currentSkill();
        QVERIFY(skill > 0);
        const std::unique_ptr<QMimeData> data(
            list.model()->mimeData(list.selectionModel()->selectedIndexes()));
        QVERIFY(data);
        QCOMPARE(data->data(SkillMimeType), QByteArray::number(skill));
        QCOMPARE(data->text(), skills().find(skill)->name);
    }

    // Hovering shows the skill's popup and reports it, leaving hides both; the
    // context menu is the skill menu of the row (mouse) or the current row
    // (keyboard); Enter and a double click activate the skill.
    void theListShowsPopupMenuAndActivates() {
        browser_->showProfessionSkills(Profession::Warrior);
        SkillListView& list = browser_->skillList();
        const auto skillOfRow = [&](int row) {
            return list.model()->index(row, 0).data(SkillListModel::SkillIdRole).toInt();
        };
        const auto rowCentre = [&](int row) { return list.visualRect(list.model()->index(row, 1)).center(); };

        QMouseEvent move(QEvent::MouseMove, rowCentre(1), list.viewport()->mapToGlobal(rowCentre(1)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(list.viewport(), &move);
        QCOMPARE(list.skillAt(rowCentre(1)), skillOfRow(1));
        QCOMPARE(popup_->shownSkill(), skillOfRow(1));
        QCOMPARE(hover_->skill(), skillOfRow(1));
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(list.viewport(), &leave);
        QCOMPARE(popup_->shownSkill(), 0);
        QCOMPARE(hover_->skill(), 0);

        QContextMenuEvent mouseMenu(QContextMenuEvent::Mouse, rowCentre(3),
                                    list.viewport()->mapToGlobal(rowCentre(3)));
        QCoreApplication::sendEvent(list.viewport(), &mouseMenu);
        list.setCurrentIndex(list.model()->index(4, 0));
        QContextMenuEvent keyMenu(QContextMenuEvent::Keyboard, QPoint(), QPoint());
        QCoreApplication::sendEvent(&list, &keyMenu);
        QCOMPARE(menus_.size(), std::size_t(2));
        QCOMPARE(menus_[0].first, skillOfRow(3));
        QCOMPARE(menus_[1].first, skillOfRow(4));

        QSignalSpy activated(&list, &SkillListView::skillActivated);
        QTest::keyClick(&list, Qt::Key_Return);
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, rowCentre(6));
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, rowCentre(6));
        QCOMPARE(activated.size(), 2);
        QCOMPARE(activated[0][0].toInt(), skillOfRow(4));
        QCOMPARE(activated[1][0].toInt(), skillOfRow(6));
    }

    // The browser starts sorted by name and keeps its sort apart from the skill
    // editor's: a click on the sorted column turns it round, another column
    // sorts ascending.
    void headerClicksSort() {
        const ListSortState editorSort = engines_.view.skillListSort;
        browser_->showProfessionSkills(Profession::Warrior);
        SkillListView& list = browser_->skillList();
        const auto column = [&](int c) {
            QStringList texts;
            for (int row = 0; row < list.model()->rowCount(); ++row)
                texts << list.model()->index(row, c).data(SkillListModel::SortKeyRole).toString();
            return texts;
        };
        const auto sorted = [](QStringList texts, bool descending) {
            std::stable_sort(texts.begin(), texts.end(),
                             [&](const QString& a, const QString& b) { return descending ? b < a : a < b; });
            return texts;
        };
        QCOMPARE(column(SkillListModel::NameColumn), sorted(column(SkillListModel::NameColumn), false));
        QCOMPARE(list.header()->sortIndicatorSection(), int(SkillListModel::NameColumn));
        Q_EMIT list.header()->sectionClicked(SkillListModel::NameColumn);
        QCOMPARE(column(SkillListModel::NameColumn), sorted(column(SkillListModel::NameColumn), true));
        QCOMPARE(list.header()->sortIndicatorOrder(), Qt::DescendingOrder);
        Q_EMIT list.header()->sectionClicked(SkillListModel::RecastColumn);
        QCOMPARE(list.header()->sortIndicatorSection(), int(SkillListModel::RecastColumn));
        QCOMPARE(list.header()->sortIndicatorOrder(), Qt::AscendingOrder);
        std::vector<double> recasts;
        for (int row = 0; row < list.model()->rowCount(); ++row)
            recasts.push_back(list.model()
                                  ->index(row, SkillListModel::RecastColumn)
                                  .data(SkillListModel::SortKeyRole)
                                  .toDouble());
        QVERIFY(std::is_sorted(recasts.begin(), recasts.end()));
        QVERIFY(recasts.front() < recasts.back());
        QCOMPARE(engines_.view.skillListSort, editorSort);
    }
};

QTEST_MAIN(TeamSkillBrowserTest)
#include "team_skill_browser_test.moc"
