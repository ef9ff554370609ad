// The team build editor's rules: skill cells of the bar pictures, dragging
// skills between rows, the mouse wheel on attributes, the attribute ribbon and
// copying the build of another team.
#include "engine/equipment/item_database.h"
#include "engine/skills/skill_description.h"
#include "engine/teams/team_character.h"
#include "engine/teams/team_edit_rules.h"
#include "shipped_data_support.h"
#include "skill_test_support.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <vector>

using namespace tessel;

namespace {

using Ranks = std::vector<AttributeRank>;
using Bonuses = std::vector<std::pair<int, int>>; // attribute, bonus

// Game ids of the attributes and skills used below (en_classic_pve).
namespace Attr {
constexpr int Domination = 2, Healing = 13, Smiting = 14, Protection = 15, DivineFavor = 16;
constexpr int Strength = 17, Axe = 18, Swordsmanship = 20, Tactics = 21;
} // namespace Attr
constexpr int HealingSignet = 1, PowerBlock = 5, HealOther = 286, HolyStrike = 312, ProtectiveSpirit = 245,
              Frenzy = 346;
constexpr int Monk = 3, Warrior = 1;

const test::ShippedData& shipped() {
    return test::ShippedData::get();
}

// Copies the ranks in order, duplicates and zero ranks included, and sets attributeCount to their
// number. Each bonus goes through setCharacterBonus and must succeed; the EXPECT_TRUE records any
// failure in the calling test.
TeamCharacter character(int primary, int secondary, const Ranks& ranks, const Bonuses& bonuses = {}) {
    TeamCharacter c;
    c.skillTemplate.primary = primary;
    c.skillTemplate.secondary = secondary;
    c.skillTemplate.attributeCount = static_cast<int>(ranks.size());
    std::copy(ranks.begin(), ranks.end(), c.skillTemplate.attributes.begin());
    for (const auto& [attribute, bonus] : bonuses)
        EXPECT_TRUE(setCharacterBonus(shipped().items, c, attribute, bonus));
    return c;
}

// Only the first attributeCount entries are returned, so entries past the count never take part in
// a comparison.
Ranks ranksOf(const TeamCharacter& c) {
    return Ranks(c.skillTemplate.attributes.begin(),
                 c.skillTemplate.attributes.begin() + c.skillTemplate.attributeCount);
}

// characterBonus reads from a team, so the character is wrapped as the only member of a
// one-character team.
int bonusOf(const TeamCharacter& c, int attribute) {
    Team team;
    team.count = 1;
    team.characters[0] = c;
    return characterBonus(shipped().items, team, 1, attribute);
}

// Rows whose bars hold 10 * row + 1 to 10 * row + 8.
Team numberedTeam(int count) {
    Team team;
    team.count = count;
    for (int row = 0; row < Team::MaxCharacters; ++row) {
        for (int p = 0; p < SkillTemplate::SlotCount; ++p)
            team.characters[row].skillTemplate.skills[p] = 10 * row + p + 1;
    }
    return team;
}

// From the rectangles checked in the next test, CellWidth is 66 and CellHeight 68: position 7 of
// row 2 starts at 462, 136. A hit runs from a cell's edge through offset 64, and a gap follows. So
// x 65 is a gap, x 66 starts position 1, y 65 to 67 are gaps and y 68 starts row 1. With a row
// count of 2, y = 2 * CellHeight falls outside, and x = 8 * CellWidth lies past the eighth
// position.
TEST(TeamEditRules, skillCellAtFindsCellsAndGaps) {
    constexpr int Last = 7 * CellWidth; // left edge of position 7
    struct Case {
        QPoint point;
        std::optional<SkillCell> cell;
    };
    const std::vector<Case> cases{
        {{0, 0}, SkillCell{0, 0}},
        {{63, 63}, SkillCell{0, 0}},
        {{64, 64}, SkillCell{0, 0}},
        {{65, 10}, std::nullopt},
        {{66, 10}, SkillCell{0, 1}},
        {{Last, 10}, SkillCell{0, 7}},
        {{Last + 64, 10}, SkillCell{0, 7}},
        {{Last + 65, 10}, std::nullopt},
        {{8 * CellWidth, 10}, std::nullopt},
        {{10, 65}, std::nullopt},
        {{10, 67}, std::nullopt},
        {{10, 68}, SkillCell{1, 0}},
        {{Last + 63, 68 + 63}, SkillCell{1, 7}},
        {{10, 2 * CellHeight}, std::nullopt},
        {{-1, 10}, std::nullopt},
        {{10, -1}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(skillCellAt(c.point, 2), c.cell) << c.point.x() << "," << c.point.y();
}

// Each rectangle is the 64 by 64 icon at its cell's origin. With a row count of 12, its top-left
// and bottom-right points map back to the same cell, including in row 11.
TEST(TeamEditRules, skillCellRectIsTheIconAndHitsItsCell) {
    EXPECT_EQ(skillCellRect({0, 0}), QRect(0, 0, 64, 64));
    EXPECT_EQ(skillCellRect({2, 7}), QRect(462, 136, 64, 64));
    for (const SkillCell cell : {SkillCell{0, 0}, SkillCell{3, 7}, SkillCell{11, 4}}) {
        const QRect r = skillCellRect(cell);
        for (const QPoint corner : {r.topLeft(), r.bottomRight()})
            EXPECT_EQ(skillCellAt(corner, 12), cell);
    }
}

// A DragSource is a row, a position and a skill, with row -1 for a skill taken from the list. Each
// expected change is a row together with its whole new bar.
TEST(TeamEditRules, dropSkillSwapsCopiesOrSets) {
    struct Expected {
        int row;
        std::array<int, 8> skills;
    };
    struct Case {
        const char* name;
        DragSource source;
        SkillCell target;
        bool ctrl;
        std::vector<Expected> changes;
    };
    // A skill from the list is set into the target cell. Between rows, the two cells swap, while
    // Ctrl copies into the target only; within one row they swap even with Ctrl. Dropping on its
    // own cell, on a row at or past the count of 4, from such a row, or on position 8 gives no
    // change.
    const std::vector<Case> cases{
        {"from the list", {-1, -1, 99}, {1, 2}, false, {{1, {11, 12, 99, 14, 15, 16, 17, 18}}}},
        {"swap between rows",
         {0, 0, 1},
         {1, 3},
         false,
         {{0, {14, 2, 3, 4, 5, 6, 7, 8}}, {1, {11, 12, 13, 1, 15, 16, 17, 18}}}},
        {"copy with ctrl", {0, 0, 1}, {1, 3}, true, {{1, {11, 12, 13, 1, 15, 16, 17, 18}}}},
        {"same row swaps even with ctrl", {0, 0, 1}, {0, 7}, true, {{0, {8, 2, 3, 4, 5, 6, 7, 1}}}},
        {"own cell", {2, 4, 25}, {2, 4}, false, {}},
        {"target row beyond the count", {0, 0, 1}, {4, 0}, false, {}},
        {"source row beyond the count", {5, 0, 51}, {0, 0}, false, {}},
        {"target position outside the bar", {-1, -1, 99}, {0, 8}, false, {}},
    };
    const Team team = numberedTeam(4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Changes are compared in order; in a swap between rows the source row comes first.
        const std::vector<CharacterChange> changes = dropSkill(team, c.source, c.target, c.ctrl);
        ASSERT_EQ(changes.size(), c.changes.size());
        for (std::size_t i = 0; i < changes.size(); ++i) {
            EXPECT_EQ(changes[i].row, c.changes[i].row);
            EXPECT_EQ(changes[i].character.skillTemplate.skills, c.changes[i].skills);
        }
    }
}

// Dropping row 2's position 5 off the bar sets that cell to 0 and changes only row 2. With Ctrl,
// from the list, or from row 6 past the count, nothing changes.
TEST(TeamEditRules, dropSkillOffBarEmptiesOnlyARowCellWithoutCtrl) {
    const Team team = numberedTeam(4);
    const std::vector<CharacterChange> changes = dropSkillOffBar(team, {2, 5, 26}, false);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].row, 2);
    EXPECT_EQ(changes[0].character.skillTemplate.skills, (std::array<int, 8>{21, 22, 23, 24, 25, 0, 27, 28}));
    EXPECT_TRUE(dropSkillOffBar(team, {2, 5, 26}, true).empty());
    EXPECT_TRUE(dropSkillOffBar(team, {-1, -1, 26}, false).empty());
    EXPECT_TRUE(dropSkillOffBar(team, {6, 0, 61}, false).empty());
}

// The description lists are static, so one instance serves every call; the other engines come from
// the shipped data.
WheelEngines shippedEngines() {
    static const SkillDescriptionLists lists;
    return {shipped().skills(), lists, shipped().base.attributes, shipped().items};
}

TEST(TeamEditRules, wheelAttributeChangesRankOrBonus) {
    // A Monk/Warrior whose list holds a duplicate (Healing 8, then 10), an
    // attribute of neither profession, the Warrior's primary attribute and a rank 0.
    const TeamCharacter start = character(Monk, Warrior,
                                          {{Attr::Healing, 8},
                                           {Attr::Domination, 5},
                                           {Attr::DivineFavor, 12},
                                           {Attr::Strength, 4},
                                           {Attr::Smiting, 0},
                                           {Attr::Tactics, 12},
                                           {Attr::Healing, 10}},
                                          {{Attr::DivineFavor, 3}, {Attr::Protection, 2}});
    // The start's list as built. Cases that only move a bonus expect it untouched, with nothing
    // merged or dropped.
    const Ranks raw = ranksOf(start);
    struct Case {
        const char* name;
        int skill;
        WheelModifier modifier;
        int step;
        bool overscroll;
        std::optional<Ranks> ranks; // nullopt: nothing changes
        int divineFavorBonus = 3;
        int protectionBonus = 2;
        int healingBonus = 0;
    };
    using M = WheelModifier;
    // Any rank change rewrites the list. The duplicate Healing keeps its later rank, 10;
    // Domination, Strength and the rank-0 Smiting are removed; the rest keep their order. So rank
    // up gives Healing 11, Divine Favor 12 and Tactics 12, and Holy Strike's Smiting comes back
    // appended at rank 1. The bonus fields default to the start's bonuses of 3, 2 and 0.
    const std::vector<Case> cases{
        {"rank up", HealOther, M::None, 1, true, Ranks{{13, 11}, {16, 12}, {21, 12}}},
        {"rank down", HealOther, M::None, -1, true, Ranks{{13, 9}, {16, 12}, {21, 12}}},
        {"a wheel notch of several steps is one step", HealOther, M::None, -3, true,
         Ranks{{13, 9}, {16, 12}, {21, 12}}},
        {"an absent attribute is added", HolyStrike, M::None, 1, true,
         Ranks{{13, 10}, {16, 12}, {21, 12}, {14, 1}}},
        {"secondary attribute", HealingSignet, M::None, -1, true, Ranks{{13, 10}, {16, 12}, {21, 11}}},
        {"secondary at 12 has no bonus", HealingSignet, M::None, 1, true, std::nullopt},
        {"ctrl: the primary attribute", HealOther, M::Ctrl, -1, true, Ranks{{13, 10}, {16, 11}, {21, 12}}},
        {"overscroll up at 12 raises the bonus", HealOther, M::Ctrl, 1, true, raw, 4},
        {"no overscroll: 12 stays", HealOther, M::Ctrl, 1, false, std::nullopt},
        {"overscroll down at 0 lowers the bonus", ProtectiveSpirit, M::None, -1, true, raw, 3, 1},
        {"no overscroll: 0 stays", ProtectiveSpirit, M::None, -1, false, std::nullopt},
        {"overscroll down at 0 without a bonus", HolyStrike, M::None, -1, true, std::nullopt},
        {"shift: the skill attribute's bonus", HealOther, M::Shift, 1, true, raw, 3, 2, 1},
        {"shift-ctrl: the primary attribute's bonus", HealingSignet, M::ShiftCtrl, -1, true, raw, 2},
        {"no bonus below 0", HealOther, M::Shift, -1, true, std::nullopt},
        {"no bonus for a secondary attribute", HealingSignet, M::Shift, 1, true, std::nullopt},
        {"no attribute", Frenzy, M::None, 1, true, std::nullopt},
        {"another profession's attribute", PowerBlock, M::None, 1, true, std::nullopt},
        {"no skill", 0, M::None, 1, true, std::nullopt},
    };
    // No modifier steps the skill's attribute, and Ctrl steps the primary attribute. Shift and
    // Shift-Ctrl move those attributes' bonuses instead. With overscroll, a step past 12 going up
    // or below 0 going down moves the bonus. A secondary attribute gets no bonus either way.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<TeamCharacter> changed =
            wheelAttribute(shippedEngines(), start, c.skill, c.modifier, c.step, c.overscroll);
        // When nothing would change, wheelAttribute returns no character at all.
        ASSERT_EQ(changed.has_value(), c.ranks.has_value());
        if (!changed)
            continue;
        EXPECT_EQ(ranksOf(*changed), *c.ranks);
        EXPECT_EQ(bonusOf(*changed, Attr::DivineFavor), c.divineFavorBonus);
        EXPECT_EQ(bonusOf(*changed, Attr::Protection), c.protectionBonus);
        EXPECT_EQ(bonusOf(*changed, Attr::Healing), c.healingBonus);
    }
}

// At a bonus of 7, neither Ctrl nor Shift-Ctrl can raise it, even with overscroll.
TEST(TeamEditRules, wheelAttributeBonusStopsAtSeven) {
    const TeamCharacter maxed = character(Monk, 0, {{Attr::DivineFavor, 12}}, {{Attr::DivineFavor, 7}});
    EXPECT_FALSE(wheelAttribute(shippedEngines(), maxed, HealOther, WheelModifier::Ctrl, 1, true));
    EXPECT_FALSE(wheelAttribute(shippedEngines(), maxed, HealOther, WheelModifier::ShiftCtrl, 1, true));
}

TEST(TeamEditRules, wheelAttributeDropsThePrimaryAttributeOfTheSecondary) {
    // A Warrior/Monk cannot keep Divine Favor; a step on Tactics drops it.
    const TeamCharacter start = character(Warrior, Monk, {{Attr::DivineFavor, 6}, {Attr::Tactics, 3}});
    const auto changed = wheelAttribute(shippedEngines(), start, HealingSignet, WheelModifier::None, 1, true);
    ASSERT_TRUE(changed);
    EXPECT_EQ(ranksOf(*changed), (Ranks{{Attr::Tactics, 4}}));
}

TEST(TeamEditRules, wheelWithAltJumpsToTheNextDescriptionChange) {
    // "Heal for 0..3 Health." reads 0 at ranks 1-2, 1 at 3-7, 2 at 8-12, 3 from 13;
    // rank text "0" shows the whole range, so rank 0 reads apart from all.
    SkillEngine engine;
    // The engine is started on its own and given only the Heal Other line, so the description here
    // is the quoted one whatever the shipped data holds.
    ASSERT_EQ(test::failureOf(engine.startSkillEngine(test::skillEngineResources())), QString());
    ASSERT_EQ(test::failureOf(engine.loadSkillDatabaseLines(
                  {u"286;Heal Other;Heal Other;Heal for 0..3 Health.;1;13;22;3;0;10;.75;3;0;0;0;0;0;;;"_qs})),
              QString());
    const SkillDescriptionLists lists;
    const WheelEngines engines{engine, lists, shipped().base.attributes, shipped().items};
    struct Case {
        int rank;
        int bonus;
        int step;
        std::optional<int> expected;
    };
    // Alt moves to the first rank of the neighbouring range of the description's number, counting
    // rank plus bonus. Going up, 1 gives 3, and 3 or 5 give 8. From 8 the next range starts at 13,
    // out of reach, but with bonus 1 that 13 is rank 12. Going down, 10 gives 3, 7 or 3 give 1,
    // and 1 gives 0; with bonus 1, 10 goes to rank 2.
    const std::vector<Case> cases{
        {0, 0, 1, 1},   {1, 0, 1, 3},  {3, 0, 1, 8},  {5, 0, 1, 8},  {8, 0, 1, std::nullopt},  {8, 1, 1, 12},
        {10, 0, -1, 3}, {7, 0, -1, 1}, {3, 0, -1, 1}, {1, 0, -1, 0}, {0, 0, -1, std::nullopt}, {10, 1, -1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "rank " << c.rank << " bonus " << c.bonus << " step " << c.step);
        // A rank of 0 is written as no entry at all, and an expected rank of 0 is compared the
        // same way.
        const Ranks ranks = c.rank > 0 ? Ranks{{Attr::Healing, c.rank}} : Ranks{};
        const Bonuses bonuses = c.bonus > 0 ? Bonuses{{Attr::Healing, c.bonus}} : Bonuses{};
        const TeamCharacter start = character(Monk, 0, ranks, bonuses);
        const auto changed = wheelAttribute(engines, start, HealOther, WheelModifier::Alt, c.step, true);
        ASSERT_EQ(changed.has_value(), c.expected.has_value());
        if (!changed)
            continue;
        const Ranks expected = *c.expected > 0 ? Ranks{{Attr::Healing, *c.expected}} : Ranks{};
        EXPECT_EQ(ranksOf(*changed), expected);
        // Alt leaves the bonus as it was in every case.
        EXPECT_EQ(bonusOf(*changed, Attr::Healing), c.bonus);
    }
}

TEST(TeamEditRules, attributeRibbonOrdersAndCountsPoints) {
    struct Case {
        const char* name;
        TeamCharacter character;
        QString text;
        int points;
        bool overBudget;
    };
    // The ribbon puts the primary attribute first, then the primary profession's other attributes
    // by rank from high to low. The secondary's attributes follow by rank, with ties broken by id:
    // Swordsmanship, 20, comes before Tactics, 21. Spent points out of 200 close the text. Zero
    // ranks and attributes the character cannot raise are left out, while a bonus shows as
    // rank+bonus and even brings in Protection at 0+2.
    const std::vector<Case> cases{
        {"primary attribute, primary by rank, secondary by rank then id",
         character(Monk, Warrior,
                   {{Attr::Healing, 10},
                    {Attr::Axe, 2},
                    {Attr::Tactics, 3},
                    {Attr::Smiting, 11},
                    {Attr::Swordsmanship, 3},
                    {Attr::DivineFavor, 4}}),
         u"Divine Favor: 4, Smiting Prayers: 11, Healing Prayers: 10, Swordsmanship: 3, Tactics: 3, "
         u"Axe Mastery: 2 [163/200]"_qs,
         163, false},
        {"bonuses, nothing at 0, nothing the character cannot raise",
         character(Monk, Warrior,
                   {{Attr::DivineFavor, 12}, {Attr::Strength, 5}, {Attr::Domination, 3}, {Attr::Healing, 0}},
                   {{Attr::DivineFavor, 1}, {Attr::Protection, 2}}),
         u"Divine Favor: 12+1, Protection Prayers: 0+2 [97/200]"_qs, 97, false},
        {"200 points",
         character(Monk, 0, {{Attr::DivineFavor, 12}, {Attr::Healing, 12}, {Attr::Protection, 3}}),
         u"Divine Favor: 12, Healing Prayers: 12, Protection Prayers: 3 [200/200]"_qs, 200, false},
        {"201 points",
         character(Monk, 0,
                   {{Attr::DivineFavor, 12}, {Attr::Healing, 12}, {Attr::Protection, 3}, {Attr::Smiting, 1}}),
         u"Divine Favor: 12, Healing Prayers: 12, Protection Prayers: 3, Smiting Prayers: 1 [201/200]"_qs,
         201, true},
        {"nothing", character(Monk, Warrior, {}), u" [0/200]"_qs, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The character sits in row 2 of a four-row team, and attributeRibbon reads that row.
        Team team;
        team.count = 4;
        team.characters[2] = c.character;
        const AttributeRibbon ribbon = attributeRibbon(shipped().items, shipped().base.attributes, team, 2);
        EXPECT_EQ(ribbon.text, c.text);
        EXPECT_EQ(ribbon.points, c.points);
        EXPECT_EQ(ribbon.overBudget, c.overBudget);
    }
}

TEST(TeamEditRules, attributeRibbonOfARowOutsideTheTeamIsEmpty) {
    Team team;
    team.count = 4;
    team.characters[4] = character(Monk, 0, {{Attr::Healing, 5}});
    // Row 4 holds a character but lies at the count, so, like row -1, it gives an empty text.
    EXPECT_EQ(attributeRibbon(shipped().items, shipped().base.attributes, team, 4).text, QString());
    EXPECT_EQ(attributeRibbon(shipped().items, shipped().base.attributes, team, -1).text, QString());
}

// A team of count characters named prefix + number, each with its own bonus
// block letter and assignee, and one more hidden character beyond the count.
Team namedTeam(const QString& prefix, int count, QChar blockLetter) {
    Team team;
    team.count = count;
    // Runs to count inclusive, which fills the hidden extra place, and stops at the last place
    // when count is 12.
    for (int i = 0; i <= count && i < Team::MaxCharacters; ++i) {
        TeamCharacter& c = team.characters[i];
        c.skillTemplate.primary = 1 + i % 10;
        setCharacterText(c, prefix + QString::number(i), QString());
        // BonusBlockLength copies of blockLetter, then prefix, "player" and the row number, e.g.
        // 'T' block + "tgtplayer2".
        c.assignmentField =
            QString(BonusBlockLength, blockLetter) + prefix + u"player"_qs + QString::number(i);
    }
    return team;
}

TEST(TeamEditRules, copyBuildTakesTheSourceAndKeepsAssignees) {
    struct Slot {
        QString name; // empty: a fresh character
        QString assignmentField;
    };
    const QString fresh(BonusBlockLength, u'A');
    const QString s(BonusBlockLength, u'S');
    struct Case {
        const char* name;
        int targetCount;
        int sourceCount;
        bool keep;
        int count;
        std::vector<Slot> slots;
    };
    // The count, names and skill templates come from the source. Without keep, every assignment
    // field does too. With keep, rows below the target's count take the target's assignee after
    // the source's bonus block. A source of two is padded with fresh characters up to four; these
    // carry a fresh 'A' block and the target's assignee.
    const std::vector<Case> cases{
        {"without assignments",
         6,
         5,
         false,
         5,
         {{u"src0"_qs, s + u"srcplayer0"_qs},
          {u"src1"_qs, s + u"srcplayer1"_qs},
          {u"src2"_qs, s + u"srcplayer2"_qs},
          {u"src3"_qs, s + u"srcplayer3"_qs},
          {u"src4"_qs, s + u"srcplayer4"_qs}}},
        {"keeping assignments",
         4,
         6,
         true,
         6,
         {{u"src0"_qs, s + u"tgtplayer0"_qs},
          {u"src1"_qs, s + u"tgtplayer1"_qs},
          {u"src2"_qs, s + u"tgtplayer2"_qs},
          {u"src3"_qs, s + u"tgtplayer3"_qs},
          {u"src4"_qs, s + u"srcplayer4"_qs},
          {u"src5"_qs, s + u"srcplayer5"_qs}}},
        {"a short source gets fresh characters",
         8,
         2,
         true,
         4,
         {{u"src0"_qs, s + u"tgtplayer0"_qs},
          {u"src1"_qs, s + u"tgtplayer1"_qs},
          {QString(), fresh + u"tgtplayer2"_qs},
          {QString(), fresh + u"tgtplayer3"_qs}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Team target = namedTeam(u"tgt"_qs, c.targetCount, u'T');
        const Team source = namedTeam(u"src"_qs, c.sourceCount, u'S');
        const Team copy = copyBuild(target, source, c.keep);
        EXPECT_EQ(copy.count, c.count);
        for (int i = 0; i < Team::MaxCharacters; ++i) {
            SCOPED_TRACE(i);
            const TeamCharacter& got = copy.characters[i];
            // Places past the listed slots must be fresh, which covers both teams' hidden extra
            // character and the target's rows past the new count.
            const Slot slot = i < static_cast<int>(c.slots.size()) ? c.slots[i] : Slot{QString(), fresh};
            EXPECT_EQ(characterName(got), slot.name);
            // Named places must carry the source's skill template from the same row, and fresh
            // places a default one.
            EXPECT_EQ(got.skillTemplate,
                      slot.name.isEmpty() ? SkillTemplate{} : source.characters[i].skillTemplate);
            EXPECT_EQ(got.assignmentField, slot.assignmentField);
        }
    }
}

} // namespace
