/*
 * Tests how skill descriptions are rendered and composed. Ranges such as 5..50 are replaced by the
 * values at given attribute ranks and wrapped in [VARIABLE] markers. Composing a description adds
 * sentences for the primary attribute, changed costs and times, creature lines and longer weapon
 * spell durations. Most tests use one shared fixture engine, loaded with hand-written skill lines,
 * and hand-written classification lists. A second fixture runs the same code on the public skill
 * data set when a copy is present, and its tests skip otherwise. The HTML and plain forms, which
 * style or strip the markers, are checked too.
 */
#include "engine/skills/attribute_ranks.h"
#include "engine/skills/skill_description.h"
#include "engine/skills/skilldata_import.h"
#include "platform/ansi_text.h"
#include "skill_test_support.h"
#include "test_support.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace tessel {
namespace {

const QString Open = QStringLiteral("[VARIABLE]");
const QString Close = QStringLiteral("[/VARIABLE]");
// U+2026 separates the values when the rank text asks for several ranks.
const QChar Dots = QChar(0x2026);

// Wraps values in the markers that renderSkillDescription puts around each replaced range.
QString v(const QString& values) {
    return Open + values + Close;
}

SkillEngine& skillEngine() {
    // Built once and shared by every test, so a test that changes its state, such as the title
    // ranks, has to undo the change.
    static SkillEngine engine = [] {
        SkillEngine started = test::fixtureSkillEngine();
        QString error;
        // ID;Name;Wiki;Description;Campaign;Attribute;Type;Profession;Upkeep;Energy;Activation;Recharge;...
        const QStringList lines{
            u"100;Signet;Signet;Lose all hexes.;0;0;21;5;0;0;2;20;0;0;0;0;0;;;"_qs,
            u"101;Spell;Spell;Deals 5..50 damage.;0;0;22;5;0;10;2;30;0;0;0;0;0;;;"_qs,
            u"102;Horror;Horror;Exploit a corpse to create a level 10 bone horror.;0;-1;22;4;0;10;3;5;0;0;0;0;0;;;"_qs,
            u"103;Spirit;Spirit;Create a level 10 spirit.;0;-1;19;2;0;10;3;5;0;0;0;0;0;;;"_qs,
            u"122;Golem;Golem;Exploit a corpse to create a level 10 bone horror.;0;-1;22;4;0;10;3;5;0;0;0;0;0;;;"_qs,
            u"104;Weapon;Weapon;For 5..20 seconds, attacks deal more damage.;0;-1;27;8;0;5;1;10;0;0;0;0;0;;;"_qs,
            u"105;Ranger;Ranger;Shoot.;0;-1;22;2;0;10;1;10;0;0;0;0;0;;;"_qs,
            u"106;Attack;Attack;Hit.;0;-1;3;1;0;0;0;10;5;0;0;0;0;;;"_qs,
            u"107;Heal;Heal;Heal yourself.;0;-1;22;3;0;5;1;10;0;0;0;0;0;;;"_qs,
            u"108;Title;Title;Deals 10..40 damage.;0;-8;22;0;0;5;1;10;0;0;0;0;0;;;"_qs,
            u"109;Empty;Empty;;0;-1;22;0;0;5;1;10;0;0;0;0;0;;;"_qs,
        };
        // Skill 122 differs from 102 only in id and name, which lets the creature tests show that
        // the id, not the text, decides the creature line.
        EXPECT_TRUE((error = test::failureOf(started.loadSkillDatabaseLines(lines))).isEmpty())
            << error.toStdString();
        return started;
    }();
    return engine;
}

const SkillDescriptionLists& descriptionLists() {
    // Keys are resource ids; each value is a small CSV ending in END, in the form
    // SkillDescriptionLists::read takes.
    static const SkillDescriptionLists lists = SkillDescriptionLists::read({
        {13, "ID\r\n2\r\n3\r\nEND"},
        {14, "ID\r\n3\r\n19\r\nEND"},
        {15, "ID\r\nEND"},
        {16, "ID;Kind\r\n107;S\r\nEND"},
        {17, "Type;Kind\r\n21;S\r\n22;Z\r\nEND"},
        {18, "Fragment\r\nCreate a level\r\ncreate a level\r\nEND"},
        {19, "Fragment\r\nhorror\r\nEND"},
        {20, "Fragment\r\nspirit\r\nEND"},
        {21, "ID\r\n20\r\nEND"},
    });
    return lists;
}

// p is the primary profession and r the rank of its primary attribute, as the sentences show. For
// example, 5 with 12 gives the Mesmer Fast Casting sentences, 3 gives the Monk health sentence and
// 2 gives the Ranger energy sentence.
SkillDescription compose(int id, const QString& ranks, int p, int r) {
    static const AttributeTable attributes = test::fixtureAttributes();
    return composeSkillDescription(skillEngine(), descriptionLists(), attributes, id, ranks, p, r);
}

// The value at a rank is low + (high − low) × rank / 15, rounded to the nearest whole number. For
// example, 5..50 at rank 12 gives 5 + 45 × 12 / 15 = 41, and 50..5 at rank 12 gives 14. For
// 3000000000..6000000000 at rank 99999999, the sum is 3000000000 + 3000000000 × 99999999 / 15 =
// 20000002800000000, which shows that ranks above 15 are not capped.
TEST(RenderSkillDescription, ReplacesRangesByTheValuesAtTheRanks) {
    struct Case {
        QString text;
        QString ranks;
        QString expected;
    };
    const Case cases[] = {
        {u"Deals 5..50 damage."_qs, u"12"_qs, u"Deals "_qs + v(u"41"_qs) + u" damage."_qs},
        {u"Deals 5..50 damage."_qs, u"0..12..15"_qs,
         u"Deals "_qs + v(u"5"_qs + Dots + u"41"_qs + Dots + u"50"_qs) + u" damage."_qs},
        {u"1..3"_qs, u"8"_qs, v(u"2"_qs)},
        // Values between whole numbers go to the nearest one (1.47 and 1.53;
        // 7.33 and 6.67 on a falling range; 43.8 and 53.4).
        {u"1..2"_qs, u"7..8"_qs, v(u"1"_qs + Dots + u"2"_qs)},
        {u"10..0"_qs, u"4..5"_qs, v(u"7"_qs + Dots + u"7"_qs)},
        {u"Heals for 15..63 Health."_qs, u"0..9..12..15"_qs,
         u"Heals for "_qs + v(u"15"_qs + Dots + u"44"_qs + Dots + u"53"_qs + Dots + u"63"_qs) +
             u" Health."_qs},
        // A falling range, two ranges, junk pieces in the rank text.
        {u"Lose 50..5, gain 1..16."_qs, u"x..12.."_qs,
         u"Lose "_qs + v(u"14"_qs) + u", gain "_qs + v(u"13"_qs) + u"."_qs},
        // Dots without a digit on both sides stay.
        {u"Wait... then 5.. or ..5 and 1...2"_qs, u"12"_qs, u"Wait... then 5.. or ..5 and 1...2"_qs},
        {u"Ends in 5.."_qs, u"12"_qs, u"Ends in 5.."_qs},
        {u"1..2..3"_qs, u"0"_qs, v(u"1"_qs) + u"..3"_qs},
        // No blanks around the range.
        {u"Deals5..50damage"_qs, u"12"_qs, u"Deals"_qs + v(u"41"_qs) + u"damage"_qs},
        // Leading zeros: the range is replaced where it stands, not where its
        // re-printed numbers "5..50" first occur.
        {u"05..050 then 5..50"_qs, u"12"_qs, v(u"41"_qs) + u" then "_qs + v(u"41"_qs)},
        {u"x 000..000"_qs, u"12"_qs, u"x "_qs + v(u"0"_qs)},
        // Beyond 32 bits.
        {u"3000000000..6000000000"_qs, u"12..99999999"_qs,
         v(u"5400000000"_qs + Dots + u"20000002800000000"_qs)},
        // A digit run too long for any number is no range.
        {u"1234567890123456789..2 and 1..16"_qs, u"15"_qs, u"1234567890123456789..2 and "_qs + v(u"16"_qs)},
    };
    for (const Case& c : cases) {
        // Attribute 0 is no title track, so the given rank text is used as it stands.
        EXPECT_EQ(renderSkillDescription(c.text, c.ranks, 0, skillEngine()), c.expected)
            << c.text.toStdString() << " @ " << c.ranks.toStdString();
    }
}

TEST(RenderSkillDescription, RankTextWithoutRanksGivesError) {
    // The 12-digit rank is refused, while the 8-digit 99999999 in the previous test was accepted.
    for (const QString& ranks : {u"abc"_qs, QString(), u".."_qs, u"-3"_qs, u"999999999999"_qs})
        EXPECT_EQ(renderSkillDescription(u"Deals 5..50 damage."_qs, ranks, 0, skillEngine()), u"Error"_qs);
    // Without any range the text stays whatever the ranks.
    EXPECT_EQ(renderSkillDescription(QString(), u"12"_qs, 0, skillEngine()), QString());
}

TEST(RenderSkillDescription, TitleTracksUseTheTitleRank) {
    TitleRanks ranks;
    ranks[0] = std::make_unique<TitleRank12>(TitleMode::RankOnly, 12);   // Luxon
    ranks[2] = std::make_unique<TitleRank10>(TitleMode::RankInRange, 7); // Sunspear
    ranks[3] = std::make_unique<TitleRank8>(TitleMode::WholeRange, 5);   // Lightbringer
    ranks[6] = std::make_unique<TitleRank10>(TitleMode::RankOnly, 10);   // Ebon Vanguard
    // Every track needs a rank object, so the tracks not set above get a default TitleRank10.
    for (int i = 0; i < TitleTrackCount; ++i) {
        if (!ranks[static_cast<std::size_t>(i)])
            ranks[static_cast<std::size_t>(i)] = std::make_unique<TitleRank10>();
    }
    SkillEngine& engine = skillEngine();
    engine.setTitleRanks(&ranks);
    const QString text = u"Deals 0..15 damage."_qs;
    // The caller's rank text is ignored; the ranks are scaled onto 0..15.
    EXPECT_EQ(renderSkillDescription(text, u"3"_qs, Attribute::Luxon, engine),
              u"Deals "_qs + v(u"15"_qs) + u" damage."_qs);
    EXPECT_EQ(renderSkillDescription(text, u"3"_qs, Attribute::Sunspear, engine),
              u"Deals "_qs + v(u"0"_qs + Dots + u"10"_qs + Dots + u"15"_qs) + u" damage."_qs);
    EXPECT_EQ(renderSkillDescription(text, u"3"_qs, Attribute::Lightbringer, engine),
              u"Deals "_qs + v(u"0"_qs + Dots + u"8"_qs) + u" damage."_qs);

    // Skill 108 takes its rank from the Ebon Vanguard track, where 10 of 10 gives the top of
    // 10..40. The suffix names the title rank, not the rank text.
    const SkillDescription title = compose(108, u"3"_qs, 0, 0);
    EXPECT_EQ(title.text, u"Deals "_qs + v(u"40"_qs) + u" damage."_qs);
    EXPECT_EQ(title.attributeSuffix, u" (Title: 10 Ebon Vanguard rank)"_qs);
    // Clears the pointer so that the shared engine does not keep pointing at this test's local
    // ranks.
    engine.setTitleRanks(nullptr);
}

TEST(ComposeSkillDescription, FastCastingChangesCastingTimes) {
    EXPECT_EQ(fastCastingPercent(12), 57);
    EXPECT_EQ(fastCastingPercent(0), 100);

    // A 2-second signet at 64% takes 2 × 0.64 = 1.28 seconds. The shown value comes first and the
    // base value follows in parentheses.
    const SkillDescription signet = compose(100, u"0"_qs, 5, 12);
    EXPECT_EQ(signet.primarySentence, u"This signet has 64% of its base casting time."_qs);
    EXPECT_TRUE(signet.primaryApplies);
    EXPECT_EQ(signet.activation.text(), u"1.28 (2)"_qs);
    EXPECT_FALSE(signet.recharge.changed);
    EXPECT_EQ(signet.attributeSuffix, u" (Attrib.: 0..12..15 Fast Casting)"_qs);

    const SkillDescription spell = compose(101, u"12"_qs, 5, 12);
    EXPECT_EQ(spell.text, u"Deals "_qs + v(u"41"_qs) + u" damage."_qs);
    EXPECT_EQ(spell.primarySentence,
              u"This spell has 57% activation time, as well as 64% recharge in PvE."_qs);
    EXPECT_EQ(spell.activation.text(), u"1.15 (2)"_qs);
    // The 30-second recharge at 64% gives 30 × 0.64 = 19.2.
    EXPECT_EQ(spell.recharge.text(), u"19.2 (30)"_qs);

    // A one-second spell of another profession gets the general sentence.
    const SkillDescription other = compose(105, u"12"_qs, 5, 12);
    EXPECT_EQ(other.primarySentence, u"(Spell cast 57%, signet cast 64%; PvE Mesmer recharge 64%.)"_qs);
    EXPECT_FALSE(other.primaryApplies);
    EXPECT_FALSE(other.activation.changed);
}

TEST(ComposeSkillDescription, PrimarySentencesForEnergyAndHealth) {
    const SkillDescription ranger = compose(105, u"12"_qs, 2, 10);
    EXPECT_EQ(ranger.primarySentence, u"This skill costs 40% less energy."_qs);
    // The 10 energy, 40% lower at rank 10, gives 6.
    EXPECT_EQ(ranger.energy.text(), u"6 (10)"_qs);

    // An adrenaline attack: Expertise applies, but there is no energy to lower.
    const SkillDescription attack = compose(106, u"12"_qs, 2, 10);
    EXPECT_EQ(attack.primarySentence, u"(Ranger, Touch, Ritual and Attack skills cost -40% energy.)"_qs);
    EXPECT_TRUE(attack.primaryApplies);
    // Skill 106 costs 0 energy, so there is nothing to lower.
    EXPECT_FALSE(attack.energy.changed);
    EXPECT_EQ(compose(106, u"12"_qs, 1, 10).primarySentence, u"This attack has +10% armor penetration."_qs);

    EXPECT_EQ(compose(107, u"12"_qs, 3, 12).primarySentence, u"You gain 38 health."_qs);
    const SkillDescription notMonk = compose(105, u"12"_qs, 3, 12);
    EXPECT_EQ(notMonk.primarySentence, u"(Monk spells give 38 health.)"_qs);
    EXPECT_FALSE(notMonk.primaryApplies);

    // No primary rank, no sentence.
    EXPECT_TRUE(compose(105, u"12"_qs, 2, 0).primarySentence.isEmpty());
    // An id the engine lacks gives found false rather than an error.
    EXPECT_FALSE(compose(4000, u"12"_qs, 2, 10).found);
}

TEST(ComposeSkillDescription, CreatureLines) {
    const QString withSp =
        u"Exploit a corpse to create a level 10 bone horror. A creature from this skill has "_qs +
        v(u"280"_qs) + u" (without SP: "_qs + v(u"200"_qs) + u") maximum health and an armor rating of "_qs +
        v(u"63"_qs) + u"."_qs;
    // At rank 10 the creature gets 40% more health: 200 × 1.4 = 280. The 63 armor is the figure
    // for level 10.
    const SkillDescription minion = compose(102, u"12"_qs, 8, 10);
    EXPECT_EQ(minion.text, withSp);
    EXPECT_EQ(minion.primarySentence, u"This creature has +40% maximum health."_qs);

    const QString plain =
        u"Exploit a corpse to create a level 10 bone horror. A creature from this skill has "_qs +
        v(u"200"_qs) + u" maximum health and an armor rating of "_qs + v(u"63"_qs) + u"."_qs;
    EXPECT_EQ(compose(102, u"12"_qs, 1, 10).text, plain);
    // Skill 122 has the same text and profession as 102 but gets no "without SP" part.
    EXPECT_EQ(compose(122, u"12"_qs, 8, 10).text.count(u"without SP:"_qs), 0);

    // The spirit's 280 base health also grows by 40%: 280 × 1.4 = 392.
    EXPECT_EQ(compose(103, u"12"_qs, 8, 10).text,
              u"Create a level 10 spirit. A creature from this skill has "_qs + v(u"392"_qs) +
                  u" (without SP: "_qs + v(u"280"_qs) + u") maximum health."_qs);

    // Level lists from a range, and a fragment with no level after it.
    const SkillDescriptionLists& lists = descriptionLists();
    // The 4 is the creature class that creatureClassOf gives for minions. Health is 20 per level
    // and armor is 6 per level plus 3, so level 1 gives 20 and 9, and level 17 gives 340 and 105.
    EXPECT_EQ(
        creatureLine(u"Create a level "_qs + v(u"1"_qs + Dots + u"17"_qs) + u" horror."_qs, 4, 0, 1, lists),
        u" A creature from this skill has "_qs + v(u"20"_qs + Dots + u"340"_qs) +
            u" maximum health and an armor rating of "_qs + v(u"9"_qs + Dots + u"105"_qs) + u"."_qs);
    // A level fragment with no level number after it gives no creature line.
    EXPECT_EQ(creatureLine(u"Create a level horror."_qs, 4, 10, 1, lists), QString());
}

TEST(ComposeSkillDescription, WeaponSpellDurationIsLengthened) {
    // Rank 12 on 5..20 gives 17, and 40% longer at rank 10 gives 17 × 1.4 = 23.8, shown as 24.
    const SkillDescription weapon = compose(104, u"12"_qs, 8, 10);
    EXPECT_EQ(weapon.text, u"For "_qs + v(u"24"_qs) + u" (without SP: "_qs + v(u"17"_qs) +
                               u") seconds, attacks deal more damage."_qs);
    EXPECT_EQ(weapon.primarySentence, u"This weapon spell lasts 40% longer."_qs);
    // Outside a value span, and a run at the very end.
    EXPECT_EQ(lengthenWeaponSpellDuration(u"For 10 seconds."_qs, 10), u"For 14 (without SP: 10) seconds."_qs);
    EXPECT_EQ(lengthenWeaponSpellDuration(u"Lasts 10"_qs, 10), u"Lasts 14 (without SP: 10)"_qs);
    EXPECT_EQ(lengthenWeaponSpellDuration(u"No number."_qs, 10), u"No number."_qs);
}

TEST(ComposeSkillDescription, EmptyDescriptionsAreSound) {
    const SkillDescription empty = compose(109, u"0"_qs, 8, 12);
    EXPECT_TRUE(empty.found);
    EXPECT_TRUE(empty.text.isEmpty());
    // At rank 12 both bonuses are 48%, that is 4% per rank, the same as the 40% at rank 10 above.
    EXPECT_EQ(empty.primarySentence,
              u"(Animated creatures maximum health +48%, Weapon Spell duration +48%.)"_qs);
    EXPECT_TRUE(empty.attributeSuffix.isEmpty());
    // Without the classification lists every sentence is the general one.
    const SkillDescription bare = composeSkillDescription(skillEngine(), SkillDescriptionLists{},
                                                          test::fixtureAttributes(), 107, u"12"_qs, 3, 12);
    EXPECT_FALSE(bare.primaryApplies);
}

TEST(SkillDescriptionHtml, MarksValuesAndKeepsTheRestOfTheText) {
    const QString marked = u"a < b "_qs + v(u"41"_qs) + u" c"_qs;
    // '<' is escaped, and the value is set in bold and in the default colour, which is written as
    // #007000.
    EXPECT_EQ(skillDescriptionHtml(marked, true, true, Settings::DefaultVarColor),
              u"a &lt; b <span style=\"color:#007000\"><b>41</b></span> c"_qs);
    EXPECT_EQ(skillDescriptionHtml(marked, false, false, 0), u"a &lt; b 41 c"_qs);
    EXPECT_EQ(skillDescriptionHtml(marked, true, false, 0), u"a &lt; b <b>41</b> c"_qs);
    // A system colour has no fixed value: the default colour is used.
    EXPECT_EQ(skillDescriptionHtml(v(u"1"_qs), false, true, SystemColorFlag | 5),
              u"<span style=\"color:#007000\">1</span>"_qs);
    // An unclosed marker is dropped and the rest printed as it stands.
    EXPECT_EQ(skillDescriptionHtml(u"x "_qs + v(u"1"_qs) + u" "_qs + Open + u"2 & more"_qs, true, false, 0),
              u"x <b>1</b> 2 &amp; more"_qs);
    // The plain form drops the markers and keeps their content, including the content after the
    // unclosed marker.
    EXPECT_EQ(skillDescriptionPlain(u"x "_qs + v(u"1"_qs) + u" "_qs + Open + u"2"_qs), u"x 1 2"_qs);
}

} // namespace
} // namespace tessel

namespace tessel {
namespace {

// The English descriptions of the public skill data set, when a copy lies
// beside the repository.
class RealDescriptions : public ::testing::Test {
protected:
    // The data set lies outside the repository. When it is absent, nothing is built, engine_ stays
    // null and SetUp skips every test of the suite.
    static void SetUpTestSuite() {
        const QString root = QStringLiteral(TESSEL_FIXTURES) + u"/../../"_qs;
        const QString dataSet = root + u"../shared/data/gw-skilldata"_qs;
        if (!QFileInfo::exists(dataSet + u"/skilldesc-en.json"_qs))
            return;
        const Result<SkillDatabaseSet> set = buildSkillDatabases(dataSet, SkillTexts::WithDescriptions);
        ASSERT_TRUE(set.ok()) << set.error().toStdString();
        // Databases come in the order of skillDatabaseBaseNames, so the index of en_classic_pve
        // there picks the English PvE one.
        const qsizetype en = skillDatabaseBaseNames().indexOf(u"en_classic_pve"_qs);
        engine_ = new SkillEngine(test::fixtureSkillEngine());
        QString error;
        // The built CSV is ANSI bytes; it is turned into text and split into lines before loading.
        ASSERT_TRUE((error = test::failureOf(engine_->loadSkillDatabaseLines(
                         splitTextLines(ansiToText(set->databases[static_cast<std::size_t>(en)].csv)))))
                        .isEmpty())
            << error.toStdString();
        std::map<int, QByteArray> resources;
        // Every resource list must be present beside the data set; a missing file fails the setup.
        for (const int id : SkillDescriptionLists::resourceIds()) {
            QFile file(root + u"data/csv/CSV/%1.csv"_qs.arg(id));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            resources[id] = file.readAll();
        }
        lists_ = new SkillDescriptionLists(SkillDescriptionLists::read(resources));
    }
    static void TearDownTestSuite() {
        // Deleting the objects and setting both pointers to null leaves the suite in the same
        // state as when no data set was found.
        delete engine_;
        delete lists_;
        engine_ = nullptr;
        lists_ = nullptr;
    }
    void SetUp() override {
        if (!engine_)
            GTEST_SKIP() << "no copy of the skill data set";
    }
    // Same as the free compose(), but on the data set's engine and lists.
    static SkillDescription compose(int id, const QString& ranks, int p, int r) {
        static const AttributeTable attributes = test::fixtureAttributes();
        return composeSkillDescription(*engine_, *lists_, attributes, id, ranks, p, r);
    }

    static inline SkillEngine* engine_ = nullptr;
    static inline SkillDescriptionLists* lists_ = nullptr;
};

TEST_F(RealDescriptions, EveryRangeIsReplacedAndEveryMarkerClosed) {
    static const QRegularExpression range(u"\\d\\.\\.\\d"_qs);
    int ranges = 0;
    for (const SkillRecord& skill : engine_->skills().slots()) {
        // Only a slot whose record id equals its position is checked; any other slot is skipped.
        if (skill.id != &skill - engine_->skills().slots().data())
            continue;
        // This counts every "..", including dots that are not ranges. More than 1000 shows that
        // the data set gives the check real ranges to replace.
        ranges += static_cast<int>(skill.description.count(u".."_qs));
        for (const QString& ranks : {u"12"_qs, u"0..12..15"_qs}) {
            const QString text = compose(skill.id, ranks, 8, 12).text;
            // No digit..digit range may be left in the text after rendering.
            EXPECT_FALSE(text.contains(range)) << skill.id;
            EXPECT_EQ(text.count(u"[VARIABLE]"_qs), text.count(u"[/VARIABLE]"_qs)) << skill.id;
        }
    }
    EXPECT_GT(ranges, 1000);
}

TEST_F(RealDescriptions, KnownSkills) {
    EXPECT_TRUE(compose(1, u"12"_qs, 0, 0).text.startsWith(u"You gain "_qs + v(u"154"_qs) + u" Health."_qs));
    // Two minions of level 10 at rank 12.
    const QString minions = compose(85, u"12"_qs, 8, 10).text;
    EXPECT_TRUE(minions.endsWith(u" A creature from this skill has "_qs + v(u"280"_qs) +
                                 u" (without SP: "_qs + v(u"200"_qs) +
                                 u") maximum health and an armor rating of "_qs + v(u"63"_qs) + u"."_qs))
        << minions.toStdString();
    EXPECT_EQ(creatureClassOf(*engine_->skills().find(85), *lists_), 4);  // Animate Bone Minions
    EXPECT_EQ(creatureClassOf(*engine_->skills().find(462), *lists_), 5); // Winter
    EXPECT_EQ(creatureClassOf(*engine_->skills().find(1), *lists_), 0);
    // Expertise on a touch skill that is no Ranger skill.
    EXPECT_EQ(compose(157, u"12"_qs, 2, 12).energy.text(), u"3 (5)"_qs);
}

} // namespace
} // namespace tessel
