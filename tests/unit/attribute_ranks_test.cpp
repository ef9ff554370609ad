/*
 * Tests the attribute rules of the skills engine. They cover the point cost of each rank against a
 * 200-point budget, and title ranks read from settings with their stored modes and scaled onto the
 * values of skills. They also cover which attributes a character of two given professions may
 * raise, using the shipped data tables.
 */
#include "engine/base/game_ids.h"
#include "engine/skills/attribute_ranks.h"
#include "settings/ini_file.h"
#include "shipped_data_support.h"
#include "test_support.h"

#include <gtest/gtest.h>

using namespace tessel;

TEST(AttributeRanks, PointsAndBudget) {
    // The step between ranks grows by one up to rank 7 (cost 28), then by 9, 11, 13, 16 and 20.
    const int costs[] = {0, 1, 3, 6, 10, 15, 21, 28, 37, 48, 61, 77, 97};
    for (int rank = 0; rank <= 12; ++rank)
        EXPECT_EQ(attributePointCost(rank), costs[rank]) << rank;
    // Ranks outside 0..12 are clamped: below 0 costs nothing, above 12 costs as much as rank 12.
    EXPECT_EQ(attributePointCost(-3), 0);
    EXPECT_EQ(attributePointCost(15), 97) << "a rank only a made-up code holds costs at least rank 12";

    // 97 + 97 + 6 = 200, exactly the budget, which does not count as over it.
    PointsSpent spent{attributePointCost(12) + attributePointCost(12) + attributePointCost(3)};
    EXPECT_EQ(spent.text(), u"200 of 200 points spent");
    EXPECT_FALSE(spent.overBudget());
    // 97 × 2 + 10 = 204, four points past the 200 allowed.
    spent.points = attributePointCost(12) * 2 + attributePointCost(4);
    EXPECT_EQ(spent.points, 204);
    EXPECT_TRUE(spent.overBudget());
}

TEST(AttributeRanks, TitleRanksFromTheirStoredModes) {
    IniFile ini =
        IniFile::fromBytes("[Sunspear]\r\nRank=7\r\nMode=1\r\n[Lightbringer]\r\nRank=5\r\nMode=0\r\n"
                           "[Norn]\r\nRank=300\r\nMode=2\r\n[Kurzick]\r\nRank=9\r\nMode=3\r\n");
    const TitleRanks ranks = makeTitleRanks(readTitleSettings(ini));
    const TitleRank* sunspear = titleRankOfAttribute(ranks, -2);
    ASSERT_NE(sunspear, nullptr);
    EXPECT_EQ(sunspear->progressionText(), u"0..7..10") << "a stored 1 is the range with the rank";
    EXPECT_EQ(titleRankOfAttribute(ranks, -3)->progressionText(), u"0..8");
    EXPECT_EQ(titleRankOfAttribute(ranks, -9)->progressionText(), u"10")
        << "a stored 300 is the highest rank";
    EXPECT_EQ(titleRankOfAttribute(ranks, -5)->progressionText(), u"0..12")
        << "a stored 3 is the plain range";
    EXPECT_EQ(titleRankOfAttribute(ranks, -4)->maxRank(), 12);
    // Attribute 0 has no title track, so no rank is found.
    EXPECT_EQ(titleRankOfAttribute(ranks, 0), nullptr);
}

TEST(AttributeRanks, TitleRanksOnTheScaleOfSkillValues) {
    // Every title track, at its highest rank and at an odd one that shows the
    // truncation; Lightbringer and the attributes of professions keep the rank.
    struct Case {
        int attribute;
        int rank;
        int scaled;
    };
    // The expected values fit rank × 15 / track maximum, truncated: 7 of 10 gives 10 (from 10.5),
    // 7 of 12 gives 8 (from 8.75), and each highest rank lands on 15.
    const Case cases[] = {
        {Attribute::Sunspear, 0, 0},     {Attribute::Sunspear, 7, 10},     {Attribute::Sunspear, 10, 15},
        {Attribute::Asura, 5, 7},        {Attribute::Asura, 10, 15},       {Attribute::Deldrimor, 3, 4},
        {Attribute::Deldrimor, 10, 15},  {Attribute::EbonVanguard, 9, 13}, {Attribute::EbonVanguard, 10, 15},
        {Attribute::Norn, 1, 1},         {Attribute::Norn, 10, 15},        {Attribute::Luxon, 7, 8},
        {Attribute::Luxon, 12, 15},      {Attribute::Kurzick, 9, 11},      {Attribute::Kurzick, 12, 15},
        {Attribute::Lightbringer, 8, 8}, {Attribute::None, 9, 9},          {17, 12, 12},
    };
    for (const Case& c : cases)
        EXPECT_EQ(titleScaleRank(c.attribute, c.rank), c.scaled) << c.attribute << " " << c.rank;
}

TEST(AttributeRanks, WhichAttributesACharacterMayRaise) {
    const AttributeTable& attributes = test::ShippedData::get().base.attributes;
    // A Warrior/Monk: Strength and Tactics of the Warrior, the Monk's prayers but not Divine Favor.
    struct Case {
        int attribute;
        bool raisable;
    };
    // The professions are passed as text codes; an attribute number no table holds, such as 99, is
    // never raisable.
    for (const Case& c : {Case{17, true}, Case{21, true}, Case{13, true}, Case{15, true}, Case{16, false},
                          Case{0, false}, Case{-2, false}, Case{-1, false}, Case{99, false}})
        EXPECT_EQ(canRaiseAttribute(attributes, c.attribute, u"1"_qs, u"3"_qs), c.raisable) << c.attribute;
    EXPECT_TRUE(canRaiseAttribute(attributes, 16, u"3"_qs, QString())) << "the Monk's own primary attribute";
    // Without any profession, nothing is raisable.
    EXPECT_FALSE(canRaiseAttribute(attributes, 17, QString(), QString()));
}
