/*
 * Tests skill searching on the fixture database: every criterion narrows the result on its own,
 * criteria combine by intersection, and names can be matched by initials. The search helper starts
 * from default criteria and applies a single change. It joins the returned ids with commas, so one
 * string comparison checks both which skills are listed and their order.
 */
#include "engine/skills/skill_search.h"
#include "skill_test_support.h"
#include "test_support.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace tessel;

TEST(SkillSearch, EachCriterionRestrictsTheList) {
    const SkillEngine engine = test::fixtureSkillEngine();
    // `change` is a generic lambda that edits the criteria, so each call below sets only the
    // fields it tests.
    const auto search = [&](auto change) {
        SkillSearchCriteria criteria;
        change(criteria);
        QStringList ids;
        for (const int id : searchSkills(engine.skills(), criteria))
            ids << QString::number(id);
        return ids.join(u',');
    };
    // Ids 1 to 4,095 with a skill type other than 0: 4096 lies beyond them.
    EXPECT_EQ(search([](auto&) {}), u"1,5,25,57,782,952,1018,2356,3000");
    // Skill 57 matches "de" under the default name mode but not under StartsWith, so the default
    // mode does not require the text at the start.
    EXPECT_EQ(search([](auto& c) { c.name = u"de"_qs; }), u"57,952");
    EXPECT_EQ(search([](auto& c) {
                  c.name = u"de"_qs;
                  c.nameMode = NameMode::StartsWith;
              }),
              u"952");
    EXPECT_EQ(search([](auto& c) { c.description = u"heal yourself"_qs; }), u"1");
    EXPECT_EQ(search([](auto& c) { c.skillType = 23; }), u"782,1018,3000");
    EXPECT_EQ(search([](auto& c) {
                  // byAttribute has to be set; the attribute field alone would leave the list
                  // unfiltered.
                  c.byAttribute = true;
                  c.attribute = 2;
              }),
              u"5,25,57");
    // A Monk primary with a Ranger secondary also lists the skills of no profession.
    EXPECT_EQ(search([](auto& c) {
                  c.profession = 3;
                  c.secondProfession = 2;
              }),
              u"2356,3000");
    EXPECT_EQ(search([](auto& c) {
                  c.profession = 7;
                  c.secondProfession = 5;
              }),
              u"5,25,57,782,952,1018,2356");
    EXPECT_EQ(search([](auto& c) { c.campaign = 2; }), u"782,952,1018");
    // Setting minimum and maximum to the same value asks for an exact energy cost.
    EXPECT_EQ(search([](auto& c) {
                  c.minEnergy = 10;
                  c.maxEnergy = 10;
              }),
              u"782,3000");
    EXPECT_EQ(search([](auto& c) { c.maxActivation = 0.75; }), u"5,57,952,2356");
    EXPECT_EQ(search([](auto& c) {
                  c.minActivation = 1.5;
                  c.maxActivation = 1.5;
              }),
              u"3000");
    EXPECT_EQ(search([](auto& c) { c.minRecharge = 20; }), u"5,25,2356");
    EXPECT_EQ(search([](auto& c) { c.sacrifice = Requirement::With; }), u"3000");
    EXPECT_EQ(search([](auto& c) { c.upkeep = Requirement::With; }), u"3000");
    EXPECT_EQ(search([](auto& c) { c.elite = Requirement::With; }), u"5,1018");
    // All three restrictions must hold at once; only 25 and 57 pass every one.
    EXPECT_EQ(search([](auto& c) {
                  c.elite = Requirement::Without;
                  c.pveOnly = Requirement::Without;
                  c.campaign = 0;
              }),
              u"25,57");
    EXPECT_EQ(search([](auto& c) { c.pveOnly = Requirement::With; }), u"2356");
}

// A match requires the needle to be a prefix of the initials of the name or of the wiki name. For
// the name, quotes and punctuation are skipped and "Life-Draining" gives two initials, which
// yields F B O L D. Case and spaces in the needle are ignored. "fbl" fails because it skips the O,
// "bold" fails because it does not start at the first initial, and "fa" fails because only
// initials count. "zv" matches through the wiki name.
TEST(SkillSearch, InitialsBeginTheInitialsOfTheNameOrWikiName) {
    SkillRecord skill;
    skill.name = u"\"Fall Back!\" of Life-Draining"_qs;
    skill.wikiName = u"Zealous Vow"_qs;
    const struct {
        const char16_t* needle;
        bool matches;
    } cases[] = {
        {u"fbold", true}, {u"F B O L D", true}, {u"fbo", true},   {u"f", true},   {u"zv", true},
        {u"fbl", false},  {u"fboldx", false},   {u"bold", false}, {u"fa", false}, {u"zvx", false},
    };
    for (const auto& c : cases) {
        SkillSearchCriteria criteria;
        criteria.name = QString::fromUtf16(c.needle);
        criteria.nameMode = NameMode::Initials;
        EXPECT_EQ(skillMatches(skill, criteria), c.matches) << criteria.name.toStdString();
    }
}
