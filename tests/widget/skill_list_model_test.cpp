// The skill editor's list: the model over the loaded database and the proxy
// that filters it by search criteria or tab listings and sorts its columns.
#include "engine/skills/skill_activation.h"
#include "engine/skills/skill_find.h"
#include "platform/message_service.h"
#include "program_machine.h"
#include "ui/editors/skill/skill_list_model.h"

#include <QAbstractItemModelTester>
#include <QMimeData>
#include <QPixmap>
#include <QTest>
#include <functional>
#include <memory>

using namespace tessel;

// Registers the criteria-editing function type with Qt's meta-type system, so that QTest data
// columns can hold a Change and QFETCH can read it back.
Q_DECLARE_METATYPE(std::function<void(tessel::SkillSearchCriteria&)>)

namespace {

using Change = std::function<void(SkillSearchCriteria&)>;

// Skills of the shipped database with the figures the cost columns show.
constexpr int HealingSignet = 1; // no cost, 2 s cast, 4 s recast
constexpr int VeratasAura = 88;  // 33 % sacrifice, ¾ s cast
constexpr int Gale = 162;        // 10 energy, extra cost 10
constexpr int LifeBond = 241;    // upkeep, no recast
constexpr int BattleRage = 317;  // 4 adrenaline, no cast time

} // namespace

// Engines start once for the whole run, but each test function gets a fresh model and proxy from
// init(). A filter or sort set in one test therefore never carries into the next.
class SkillListModelTest : public QObject {
    Q_OBJECT

    ProgramMachine machine_;
    // Copied from machine_ during construction, so machine_ must stay declared before engines_.
    Engines engines_ = machine_.engines();
    ScriptedMessageService messages_;
    // Both are recreated by init() before every test function and released by cleanup() after it.
    std::unique_ptr<SkillListModel> model_;
    std::unique_ptr<SkillFilterProxy> proxy_;

    // The same table feeds both the model and searchSkills, so expected ids come from the data the
    // list shows.
    const SkillTable& skills() const { return engines_.skills.skills(); }

    // The skill ids of the proxy's rows, top to bottom.
    std::vector<int> shownIds() const {
        // Reads SkillIdRole from column 0 of each proxy row, so the result reflects both the
        // proxy's filter and its current sort.
        std::vector<int> ids;
        for (int row = 0; row < proxy_->rowCount(); ++row)
            ids.push_back(proxy_->index(row, 0).data(SkillListModel::SkillIdRole).toInt());
        return ids;
    }
    // Looks the skill up in the source model, not in the proxy, so the cell does not depend on any
    // filter or sort.
    QModelIndex cell(int id, int column) const { return model_->index(model_->rowOfSkill(id), column); }

private Q_SLOTS:
    // Starting the engines loads the database every test reads. If it fails, the first function
    // fails and nothing after it can be trusted.
    void initTestCase() { QVERIFY(startEngines(engines_, messages_)); }

    // Qt calls this before each test function. The proxy only sees skills once the model is set as
    // its source.
    void init() {
        model_ = std::make_unique<SkillListModel>(engines_);
        proxy_ = std::make_unique<SkillFilterProxy>();
        proxy_->setSourceModel(model_.get());
    }
    // The proxy is released first, so it never outlives the model it filters.
    void cleanup() {
        proxy_.reset();
        model_.reset();
    }

    // The model must hold the engine's unfiltered search result in the same order, and rowOfSkill
    // must invert skillId for every row.
    void listsEverySkillOfTheDatabaseOnce() {
        const std::vector<int> all = searchSkills(skills(), {});
        // A floor on the count, so a database that loaded empty or only in part cannot pass.
        QVERIFY(all.size() > 1300);
        QCOMPARE(model_->rowCount(), int(all.size()));
        for (std::size_t row = 0; row < all.size(); ++row) {
            QCOMPARE(model_->skillId(int(row)), all[row]);
            QCOMPARE(model_->rowOfSkill(all[row]), int(row));
        }
        // Ids the list does not hold, in range or not.
        for (const int id : {0, -1, 4096, 31337})
            QCOMPARE(model_->rowOfSkill(id), -1);
        // Rows outside 0..rowCount-1 answer -1 instead of an id.
        QCOMPARE(model_->skillId(-1), -1);
        QCOMPARE(model_->skillId(model_->rowCount()), -1);
        // Until criteria or ids are set, the proxy accepts no rows.
        QCOMPARE(proxy_->rowCount(), 0); // a new proxy shows nothing
    }

    // The tester follows model and proxy through every change the editor makes.
    void modelsStayConsistent() {
        // Each tester checks the model's invariants on every signal it emits. QtTest mode turns a
        // broken invariant into a failure of this test.
        QAbstractItemModelTester modelTester(model_.get(),
                                             QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester proxyTester(proxy_.get(),
                                             QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The steps run in sequence: sort, filter by name, narrow to elite skills, resort
        // descending, switch to a tab listing, reload underneath the proxy, show nothing, then
        // show all. The testers watch the signals of every step.
        proxy_->sort(SkillListModel::NameColumn);
        SkillSearchCriteria criteria;
        criteria.name = QStringLiteral("sig");
        proxy_->setCriteria(criteria);
        QVERIFY(proxy_->rowCount() > 0);
        criteria.elite = Requirement::With;
        proxy_->setCriteria(criteria);
        proxy_->sort(SkillListModel::CostColumn, Qt::DescendingOrder);
        proxy_->setSkillIds(noAttributeTabSkills(skills(), Profession::Warrior, Profession::Monk));
        QVERIFY(proxy_->rowCount() > 0);
        proxy_->sort(SkillListModel::IconColumn);
        // Reloads the source while the proxy holds a listing; the listing must still show rows
        // afterwards.
        model_->reload();
        QVERIFY(proxy_->rowCount() > 0);
        proxy_->showNothing();
        QCOMPARE(proxy_->rowCount(), 0);
        // Default criteria accept every skill, so the proxy must match the model row for row.
        proxy_->setCriteria({});
        QCOMPARE(proxy_->rowCount(), model_->rowCount());
        model_->reload();
        QCOMPARE(proxy_->rowCount(), model_->rowCount());
    }

    // The proxy shows exactly what the engine's search finds.
    void criteriaAgreeWithTheEngine_data() {
        // Each row edits default criteria through a lambda. The comma operator lets one expression
        // set two fields.
        QTest::addColumn<Change>("change");
        QTest::newRow("name inside") << Change([](auto& c) { c.name = QStringLiteral("aura"); });
        QTest::newRow("name at the start")
            << Change([](auto& c) { c.name = QStringLiteral("aura"), c.nameMode = NameMode::StartsWith; });
        QTest::newRow("initials") << Change(
            [](auto& c) { c.name = QStringLiteral("sof"), c.nameMode = NameMode::Initials; });
        QTest::newRow("skill type") << Change([](auto& c) { c.skillType = 22; });
        QTest::newRow("attribute") << Change([](auto& c) { c.byAttribute = true, c.attribute = 17; });
        QTest::newRow("professions") << Change(
            [](auto& c) { c.profession = Profession::Monk, c.secondProfession = Profession::Ritualist; });
        QTest::newRow("campaign") << Change([](auto& c) { c.campaign = 3; });
        QTest::newRow("energy range") << Change([](auto& c) { c.minEnergy = 10, c.maxEnergy = 15; });
        QTest::newRow("cast up to") << Change([](auto& c) { c.maxActivation = 0.75; });
        QTest::newRow("recast from") << Change([](auto& c) { c.minRecharge = 30; });
        QTest::newRow("sacrifice") << Change([](auto& c) { c.sacrifice = Requirement::With; });
        QTest::newRow("upkeep") << Change([](auto& c) { c.upkeep = Requirement::With; });
        QTest::newRow("elite, not PvE-only")
            << Change([](auto& c) { c.elite = Requirement::With, c.pveOnly = Requirement::Without; });
        QTest::newRow("PvE-only") << Change([](auto& c) { c.pveOnly = Requirement::With; });
    }
    // The expected ids come from searchSkills with the same criteria. The proxy must show exactly
    // those ids, in that order.
    void criteriaAgreeWithTheEngine() {
        QFETCH(Change, change);
        SkillSearchCriteria criteria;
        change(criteria);
        const std::vector<int> expected = searchSkills(skills(), criteria);
        QVERIFY(!expected.empty());
        // The search must find something, but not everything, so the filter is known to narrow the
        // list.
        QVERIFY(expected.size() < std::size_t(model_->rowCount()));
        // The icon column sorts by id (see the number key in columnsSortByTheirKeys). The proxy's
        // order can only equal the engine's result if that result is in the same order.
        proxy_->sort(SkillListModel::IconColumn);
        proxy_->setCriteria(criteria);
        QCOMPARE(shownIds(), expected);
    }

    // A tab listing shows its skills in its own order under the icon column,
    // and ids the list does not hold are left out.
    void skillIdsShowTheListing() {
        const std::vector<int> listing =
            noAttributeTabSkills(skills(), Profession::Monk, Profession::Warrior);
        QVERIFY(!std::is_sorted(listing.begin(), listing.end())); // no profession, then Monk, then Warrior
        // The sort is set before the listing. Under ascending icon sort the proxy keeps the
        // listing's own order rather than id order.
        proxy_->sort(SkillListModel::IconColumn);
        proxy_->setSkillIds(listing);
        QCOMPARE(shownIds(), listing);
        // Descending on the icon column reverses the listing instead of sorting it.
        proxy_->sort(SkillListModel::IconColumn, Qt::DescendingOrder);
        QCOMPARE(shownIds(), std::vector<int>(listing.rbegin(), listing.rend()));

        // The ids 0, 4096 and -5 are not rows of the model, so only Gale and Veratas's Aura
        // remain.
        proxy_->setSkillIds({VeratasAura, 0, 4096, -5, Gale});
        proxy_->sort(SkillListModel::NameColumn);
        // The extra parentheses stop the comma in the braced vector from splitting the macro's
        // arguments.
        QCOMPARE(shownIds(), (std::vector<int>{Gale, VeratasAura}));
        proxy_->showNothing();
        QCOMPARE(proxy_->rowCount(), 0);
    }

    // Each column sorts all skills by its key, both ways; the expected keys are
    // worked out here from the records.
    void columnsSortByTheirKeys_data() {
        // One data row per column index, named from the array below.
        QTest::addColumn<int>("column");
        const char* names[] = {"icon",        "name", "type",   "attribute", "campaign",
                               "description", "cost", "energy", "cast",      "recast"};
        // Adding a column without a name here stops compilation, so the two cannot drift apart.
        static_assert(std::size(names) == SkillListModel::ColumnCount);
        for (int column = 0; column < SkillListModel::ColumnCount; ++column)
            QTest::newRow(names[column]) << column;
    }
    void columnsSortByTheirKeys() {
        QFETCH(int, column);
        const auto& types = engines_.skills.skillTypes();
        const auto& campaigns = engines_.skills.campaigns();
        // Numbers for the number columns; texts compare as texts.
        const auto number = [&](const SkillRecord& s) -> std::pair<int, double> {
            // The first member of the pair ranks the kind of cost, so whole groups order before
            // their amounts. In the cost column: Healing Signet {0,0}, Veratas's Aura {1,33}, Life
            // Bond {2,-1}, Gale {3,10}.
            switch (column) {
            case SkillListModel::IconColumn:
                // The icon column has no figure of its own, so its key is the skill id.
                return {0, s.id};
            case SkillListModel::CostColumn: // none, sacrifice, upkeep, extra cost
                return s.sacrifice   ? std::pair{1, double(s.sacrifice)}
                       : s.upkeep    ? std::pair{2, -1.0}
                       : s.extraCost ? std::pair{3, double(s.extraCost)}
                                     : std::pair{0, 0.0};
            // In the energy column, Battle Rage gives {1,4} and Gale gives {2,10}, so adrenaline
            // skills come before energy skills whatever the amounts.
            case SkillListModel::EnergyColumn: // none, adrenaline, energy
                return s.adrenaline ? std::pair{1, double(s.adrenaline)}
                       : s.energy   ? std::pair{2, double(s.energy)}
                                    : std::pair{0, 0.0};
            case SkillListModel::CastColumn:
                // The cast column compares by the number activationValue gives for the record's
                // activation.
                return {0, activationValue(s.activation)};
            case SkillListModel::RecastColumn:
                return {0, double(s.recharge)};
            default:
                // Text columns reach here; their number key is never used because compare takes
                // the text path for them.
                return {0, 0};
            }
        };
        const auto text = [&](const SkillRecord& s) {
            switch (column) {
            case SkillListModel::NameColumn:
                return s.name;
            case SkillListModel::TypeColumn:
                // The type's name is found by using the record's skillType as an index into the
                // engine's type list.
                return types[std::size_t(s.skillType)].name;
            case SkillListModel::AttributeColumn: {
                const AttributeRecord* attribute = engines_.base.attributes.find(s.attribute);
                // A skill whose attribute is not found compares as an empty string, which orders
                // before every name.
                return attribute ? attribute->name : QString();
            }
            case SkillListModel::CampaignColumn:
                return campaigns[std::size_t(s.campaign)].name;
            case SkillListModel::DescriptionColumn:
                return s.description;
            default:
                return QString();
            }
        };
        // -1, 0 or 1 as the left record's key compares to the right one's.
        const auto compare = [&](const SkillRecord& a, const SkillRecord& b) {
            // This relies on Name through Description being consecutive column numbers. Those
            // columns compare case-sensitively; all others compare the number pairs.
            if (column >= SkillListModel::NameColumn && column <= SkillListModel::DescriptionColumn)
                return QString::compare(text(a), text(b), Qt::CaseSensitive);
            const auto ka = number(a), kb = number(b);
            // std::pair compares lexicographically, so the group rank decides first and the amount
            // only breaks ties within a group.
            return ka < kb ? -1 : kb < ka ? 1 : 0;
        };

        // Empty criteria put every skill in the proxy, so the walk covers the whole database.
        proxy_->setCriteria({});
        for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
            proxy_->sort(column, order);
            const std::vector<int> ids = shownIds();
            QCOMPARE(int(ids.size()), model_->rowCount());
            int steps = 0; // places where the key grows
            for (std::size_t i = 1; i < ids.size(); ++i) {
                const int c = compare(*skills().find(ids[i - 1]), *skills().find(ids[i]));
                // In ascending order a left key greater than the right (1) fails; in descending
                // order a smaller one (-1) fails. Equal keys may appear in either order.
                if (c == (order == Qt::AscendingOrder ? 1 : -1))
                    QFAIL(qPrintable(QStringLiteral("%1 before %2").arg(ids[i - 1]).arg(ids[i])));
                // Counts the places where adjacent keys differ. With zero such places, a column
                // that never sorts would still pass the check above.
                steps += c != 0;
            }
            if (column != SkillListModel::DescriptionColumn) // the shipped database has no descriptions
                QVERIFY(steps > 0);
        }
    }

    // The figures and their pictures as the columns show them.
    void cellsShowTheFigures_data() {
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("picture");
        // Each row gives a skill, a column, the expected DisplayRole text and whether a
        // DecorationRole picture is set. Veratas's Aura sacrifices 33, shown as "33%".
        QTest::newRow("sacrifice") << VeratasAura << int(SkillListModel::CostColumn) << u"33%"_qs << true;
        // An upkeep skill shows -1 in the cost column, the same value its sort key uses.
        QTest::newRow("upkeep") << LifeBond << int(SkillListModel::CostColumn) << u"-1"_qs << true;
        QTest::newRow("extra cost") << Gale << int(SkillListModel::CostColumn) << u"10"_qs << true;
        QTest::newRow("no cost") << HealingSignet << int(SkillListModel::CostColumn) << QString() << false;
        QTest::newRow("adrenaline") << BattleRage << int(SkillListModel::EnergyColumn) << u"4"_qs << true;
        QTest::newRow("energy") << Gale << int(SkillListModel::EnergyColumn) << u"10"_qs << true;
        QTest::newRow("no energy") << HealingSignet << int(SkillListModel::EnergyColumn) << QString()
                                   << false;
        // The ¾ s cast shows as a single fraction character, not as a decimal.
        QTest::newRow("fraction") << VeratasAura << int(SkillListModel::CastColumn) << u"\u00be"_qs << true;
        QTest::newRow("no cast") << BattleRage << int(SkillListModel::CastColumn) << QString() << false;
        QTest::newRow("recast") << HealingSignet << int(SkillListModel::RecastColumn) << u"4"_qs << true;
        QTest::newRow("no recast") << LifeBond << int(SkillListModel::RecastColumn) << QString() << false;
        QTest::newRow("name") << Gale << int(SkillListModel::NameColumn) << u"Gale"_qs << false;
        QTest::newRow("attribute") << Gale << int(SkillListModel::AttributeColumn) << u"Air Magic"_qs << true;
        QTest::newRow("campaign") << Gale << int(SkillListModel::CampaignColumn) << u"Core"_qs << false;
    }
    // Reads the source model directly through cell(), so no proxy filter is involved.
    void cellsShowTheFigures() {
        QFETCH(int, id);
        QFETCH(int, column);
        QFETCH(QString, text);
        QFETCH(bool, picture);
        const QModelIndex index = cell(id, column);
        QCOMPARE(index.data().toString(), text);
        const QVariant decoration = index.data(Qt::DecorationRole);
        QCOMPARE(decoration.isValid(), picture);
        // Figure pictures are 16×16, unlike the 24×24 skill icon.
        if (picture)
            QCOMPARE(decoration.value<QPixmap>().size(), QSize(16, 16));
    }

    void iconAndNameNameTheSkill() {
        const QModelIndex icon = cell(Gale, SkillListModel::IconColumn);
        QCOMPARE(icon.data().toString(), QString());
        // The icon cell carries no text, only a 24×24 picture of the skill.
        QCOMPARE(icon.data(Qt::DecorationRole).value<QPixmap>().size(), QSize(24, 24));
        for (const int column : {int(SkillListModel::IconColumn), int(SkillListModel::NameColumn)}) {
            // Both the icon and the name cell give the skill name as tooltip and accessible text,
            // so either column announces the skill.
            QCOMPARE(cell(Gale, column).data(Qt::ToolTipRole).toString(), u"Gale");
            QCOMPARE(cell(Gale, column).data(Qt::AccessibleTextRole).toString(), u"Gale");
        }
        QStringList headers;
        for (int column = 0; column < SkillListModel::ColumnCount; ++column)
            headers << model_->headerData(column, Qt::Horizontal).toString();
        // The icon column's header is empty, which is why the joined string starts with the
        // separator.
        QCOMPARE(headers.join(u'|'),
                 u"|Name|Type|Attribute|Campaign|Description|Sac./Deg.|En./Adr.|Cast time|Recast");
    }

    // A drag carries the first row's skill: its id and its name.
    void dragCarriesTheSkill() {
        // Name cells must allow dragging for the drag test to mean anything.
        QVERIFY(model_->flags(cell(Gale, SkillListModel::NameColumn)) & Qt::ItemIsDragEnabled);
        proxy_->setSkillIds({Gale, LifeBond});
        proxy_->sort(SkillListModel::NameColumn);
        // Sorted by name, Gale is row 0 and Life Bond is row 1. The list puts row 1 first, so the
        // mime data follows the first index given, not the topmost row.
        const QModelIndexList selected = {proxy_->index(1, SkillListModel::NameColumn),
                                          proxy_->index(0, SkillListModel::IconColumn)};
        // The caller owns the mime data the proxy returns; the unique_ptr releases it.
        const std::unique_ptr<QMimeData> mime(proxy_->mimeData(selected));
        QVERIFY(mime);
        // The skill's own mime type carries the id as decimal text; the plain text carries the
        // name.
        QCOMPARE(mime->data(SkillMimeType), QByteArray::number(LifeBond));
        QCOMPARE(mime->text(), u"Life Bond");
        QVERIFY(proxy_->mimeTypes().contains(SkillMimeType));
        // With no indexes to read, the model returns no mime data.
        QVERIFY(!model_->mimeData({}));
    }
};

QTEST_MAIN(SkillListModelTest)
#include "skill_list_model_test.moc"
