#include "engine/skills/skill_bar_rules.h"
#include "shipped_data_support.h"
#include "test_support.h"

#include <gtest/gtest.h>

using namespace tessel;

namespace {

using Bar = std::array<int, SkillTemplate::SlotCount>;

// Skills of the shipped English database the cases use.
namespace Skill {
constexpr int Capture = 3;      // Signet of Capture: PvE-only, of no profession
constexpr int Smite = 240;      // Monk, Smiting Prayers, Prophecies
constexpr int LifeBond = 241;   // Monk, Protection Prayers, Core
constexpr int Balthazar = 242;  // Balthazar's Spirit: Monk, Smiting Prayers, Prophecies
constexpr int Deflection = 259; // Shield of Deflection: Monk elite
constexpr int Faith = 260;      // Aura of Faith: Monk elite
constexpr int Hunters = 391;    // Hunter's Shot: Ranger
constexpr int PinDown = 392;    // Ranger
constexpr int Gaze = 1814;      // Lightbringer's Gaze: PvE-only, Lightbringer rank, Nightfall
constexpr int LbSignet = 1815;  // Lightbringer Signet: PvE-only
constexpr int Rebirth = 1816;   // Sunspear Rebirth Signet: PvE-only
constexpr int Sneak = 2116;     // Sneak Attack: PvE-only
constexpr int Luxon = 1952;     // Selfless Spirit (Luxon): Monk, PvE-only, Luxon rank, Factions
constexpr int Kurzick = 2095;   // Selfless Spirit (Kurzick)
constexpr int Unknown = 4000;   // not in the database
} // namespace Skill

const SkillTable& shippedSkills() {
    return test::ShippedData::get().skills().skills();
}

SkillTemplate barOf(int primary, int secondary, const Bar& skills) {
    SkillTemplate bar;
    bar.primary = primary;
    bar.secondary = secondary;
    bar.skills = skills;
    return bar;
}

TEST(SkillBarRules, EnforceEmptiesWhatTheBarMayNotHold) {
    using namespace Skill;
    constexpr int Monk = Profession::Monk, Ranger = Profession::Ranger, Ele = Profession::Elementalist;
    struct Case {
        int primary;
        int secondary;
        Bar before;
        int changed;
        bool checkSkills;
        Bar after;
        std::vector<int> emptied;
    };
    const Case cases[] = {
        // A second elite empties the first; without the check both stay.
        {Monk, 0, {Deflection, Smite, Faith}, 2, true, {0, Smite, Faith}, {0}},
        {Monk, 0, {Deflection, Smite, Faith}, 2, false, {Deflection, Smite, Faith}, {}},
        // PvE-only skills in slots 1 to 3, a fourth dropped on slot 5: slot 3 goes.
        {Monk, 0, {Gaze, LbSignet, Rebirth, Smite, Sneak}, 4, true, {Gaze, LbSignet, 0, Smite, Sneak}, {2}},
        // The Kurzick form dropped empties the Luxon slot; of two forms
        // elsewhere on the bar the later one goes.
        {Monk, 0, {Luxon, Smite, Kurzick}, 2, true, {0, Smite, Kurzick}, {0}},
        {Monk, 0, {Smite, Kurzick, LifeBond, Luxon}, 0, true, {Smite, Kurzick, LifeBond, 0}, {3}},
        // The same for two copies of one skill.
        {Monk, 0, {Smite, LifeBond, Smite}, 2, true, {0, LifeBond, Smite}, {0}},
        {Monk, 0, {LifeBond, Smite, Balthazar, Smite}, 2, true, {LifeBond, Smite, Balthazar, 0}, {3}},
        // Signet of Capture may fill several slots.
        {Monk, 0, {Capture, Capture, Smite, Capture}, 1, true, {Capture, Capture, Smite, Capture}, {}},
        // A new secondary: the old one's skills go, with the check or without.
        {Monk, Ele, {Smite, Hunters, PinDown, LifeBond}, 0, true, {Smite, 0, 0, LifeBond}, {1, 2}},
        {Monk, 0, {Hunters, Smite}, 1, false, {0, Smite}, {0}},
        {Monk, Ranger, {Smite, Hunters, PinDown}, 0, true, {Smite, Hunters, PinDown}, {}},
        // Ids the database lacks are left alone.
        {Monk, 0, {Unknown, Smite, Unknown}, 0, true, {Unknown, Smite, Unknown}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << &c - cases);
        SkillTemplate bar = barOf(c.primary, c.secondary, c.before);
        EXPECT_EQ(enforceSkillRules(shippedSkills(), bar, c.changed, c.checkSkills), c.emptied);
        EXPECT_EQ(bar.skills, c.after);
    }
}

TEST(SkillBarRules, UsedCampaignsAndAttributes) {
    using namespace Skill;
    const test::ShippedData& data = test::ShippedData::get();
    struct Case {
        Bar skills;
        QString campaigns;
        QString attributes;
        QString shortened;
    };
    const Case cases[] = {
        // Ties keep the order of first appearance; skills without an attribute
        // and Core skills show in neither label.
        {{LifeBond, Luxon, Smite, Gaze, 0, Balthazar, Capture},
         u"Prophecies, Factions, Nightfall"_qs,
         u"2× Smiting Prayers, 1× Protection Prayers, 1× Luxon rank, 1× Lightbringer rank"_qs,
         u"2× Smiting, 1× Protection, 1× Luxon, 1× Lightbr."_qs},
        {{Capture, LifeBond}, u"None"_qs, u"1× Protection Prayers"_qs, u"1× Protection"_qs},
        {{}, u"None"_qs, u"None"_qs, u"None"_qs},
    };
    for (const Case& c : cases) {
        const SkillTemplate bar = barOf(Profession::Monk, 0, c.skills);
        EXPECT_EQ(usedCampaignsText(bar, shippedSkills(), data.skills().campaigns()), c.campaigns);
        EXPECT_EQ(usedAttributesText(bar, shippedSkills(), data.base.attributes, false), c.attributes);
        EXPECT_EQ(usedAttributesText(bar, shippedSkills(), data.base.attributes, true), c.shortened);
    }
}

TEST(SkillBarRules, AttributePanelsOfTwoProfessions) {
    const test::ShippedData& data = test::ShippedData::get();
    struct Case {
        int primary;
        int secondary;
        AttributePanels panels;
    };
    const Case cases[] = {
        // Monk: four attributes, so panel 5 stays unused.
        {Profession::Monk, Profession::None, {{16, 13, 14, 15}, {}}},
        // The primary attribute comes first however small its id; the
        // secondary's primary attribute (Divine Favor, Soul Reaping) has no panel.
        {Profession::Warrior, Profession::Monk, {{17, 18, 19, 20, 21}, {13, 14, 15}}},
        {Profession::Elementalist, Profession::Necromancer, {{12, 8, 9, 10, 11}, {4, 5, 7}}},
        {Profession::Mesmer, Profession::Mesmer, {{0, 1, 2, 3}, {}}},
    };
    for (const Case& c : cases) {
        const Result<AttributePanels> panels =
            attributePanels(data.base.attributes, data.items, c.primary, c.secondary);
        ASSERT_TRUE(panels) << panels.error().toStdString();
        EXPECT_EQ(*panels, c.panels) << c.primary << "/" << c.secondary;
    }
}

TEST(SkillBarRules, AttributePanelsRefuseWhatThePanelsCannotHold) {
    const test::ShippedData& data = test::ShippedData::get();
    AttributeTable crowded;
    ASSERT_TRUE(crowded.load("ID;Wiki;Name;Short;Key;Primary;Remark\r\n"
                             "0;Fast Casting;Fast Casting;FC;5;1;x\r\n"
                             "17;Strength;Strength;Str;1;1;x\r\n"
                             "18;Axe;Axe;Axe;1;0;x\r\n"
                             "19;Hammer;Hammer;Ham;1;0;x\r\n"
                             "20;Swords;Swords;Sw;1;0;x\r\n"
                             "21;Tactics;Tactics;Tac;1;0;x\r\n"
                             "22;Shields;Shields;Sh;1;0;x\r\n"
                             "13;Healing;Healing;Heal;3;0;x\r\n"
                             "14;Smiting;Smiting;Smi;3;0;x\r\n"
                             "15;Protection;Protection;Pro;3;0;x\r\n"
                             "16;Favor;Favor;Fav;3;0;x\r\n"
                             "23;Light;Light;Li;3;0;x\r\n"
                             "END"));
    struct Case {
        int primary;
        int secondary;
        const AttributeTable* attributes;
        QString message;
    };
    const Case cases[] = {
        {Profession::Warrior, Profession::None, &crowded,
         u"The attribute table gives Warrior 6 attributes; a primary profession has at most 5."_qs},
        {Profession::Mesmer, Profession::Monk, &crowded,
         u"The attribute table gives Monk 5 attributes besides its primary attribute; "
         u"a secondary profession has at most 4."_qs},
        {Profession::Monk, Profession::None, &crowded,
         u"The attribute table gives Monk no primary attribute."_qs},
        {Profession::None, Profession::Monk, &data.base.attributes,
         u"The attribute table gives No Profession no primary attribute."_qs},
        {11, Profession::None, &data.base.attributes, u"Profession 11 is not in the profession table."_qs},
        {Profession::Monk, -1, &data.base.attributes, u"Profession -1 is not in the profession table."_qs},
    };
    for (const Case& c : cases)
        EXPECT_EQ(test::failureOf(attributePanels(*c.attributes, data.items, c.primary, c.secondary)),
                  c.message);
}

TEST(SkillBarRules, PanelRanksAndPointsSpent) {
    // Warrior/Monk: panels Strength, Axe, Hammer, Swordsmanship, Tactics;
    // Healing, Smiting, Protection.
    const AttributePanels panels{{17, 18, 19, 20, 21}, {13, 14, 15}};
    SkillTemplate stale = barOf(Profession::Warrior, Profession::Monk, {Skill::Hunters});
    stale.attributeCount = 3;
    stale.attributes[0] = {30, 9}; // Deadly Arts: no panel any more
    stale.attributes[1] = {17, 4};
    stale.attributes[2] = {13, 2};
    struct Case {
        std::map<int, int> ranks;
        std::vector<AttributeRank> attributes;
        int points;
        bool over;
    };
    const Case cases[] = {
        {{{17, 12}, {20, 12}}, {{17, 12}, {20, 12}}, 194, false},
        {{{13, 3}, {17, 12}, {20, 12}}, {{17, 12}, {20, 12}, {13, 3}}, 200, false},
        {{{17, 12}, {20, 12}, {14, 4}}, {{17, 12}, {20, 12}, {14, 4}}, 204, true},
        // Rank 0 and attributes without a panel leave the list; no code holds a rank above 15.
        {{{30, 9}, {18, 0}, {19, 16}}, {{19, 15}}, 97, false},
        {{}, {}, 0, false},
    };
    for (const Case& c : cases) {
        const SkillTemplate ranked = withPanelRanks(stale, panels, c.ranks);
        SkillTemplate expected = stale;
        expected.attributes = {};
        std::copy(c.attributes.begin(), c.attributes.end(), expected.attributes.begin());
        expected.attributeCount = static_cast<int>(c.attributes.size());
        EXPECT_EQ(ranked, expected) << c.points;
        const PointsSpent spent = attributePointsSpent(ranked);
        EXPECT_EQ(spent.points, c.points);
        EXPECT_EQ(spent.overBudget(), c.over) << c.points;
    }
    EXPECT_EQ(attributePointsSpent(withPanelRanks(stale, panels, {{17, 12}, {20, 12}})).text(),
              u"194 of 200 points spent");
}

TEST(SkillBarRules, AttributeRankTextForThePopup) {
    const std::map<int, int> effective{{0, 12}, {14, 15}};
    const std::pair<int, QString> cases[] = {
        {Attribute::None, u"0"_qs},
        {Attribute::Lightbringer, u"0"_qs},
        {Attribute::Sunspear, u"0..10"_qs},
        {Attribute::Luxon, u"0..12"_qs},
        {Attribute::Kurzick, u"0..12"_qs},
        {Attribute::Asura, u"0..10"_qs},
        {Attribute::Norn, u"0..10"_qs},
        {Attribute::MinId, u"0..10"_qs},
        {0, u"12"_qs},
        {14, u"15"_qs},
        {20, u"0"_qs},
    };
    for (const auto& [attribute, text] : cases)
        EXPECT_EQ(attributeRankText(attribute, effective), text) << attribute;
}

} // namespace
