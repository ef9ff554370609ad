/*
 * Tests skill search over skill tables. criteriaFromFindBar turns a find bar state plus two
 * professions into optional criteria, and searchSkills runs those criteria over the fixture table.
 * The tab and team browser listing functions pick ids from small hand-built tables. joined prints
 * each result as comma-separated ids, so every expectation is a single string.
 */
#include "engine/skills/skill_find.h"
#include "engine/skills/skill_tables.h"
#include "skill_test_support.h"

#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

using namespace tessel;

namespace {

// An empty list gives an empty string, which the tests keep apart from the "none" printed when
// there are no criteria.
QString joined(const std::vector<int>& ids) {
    QStringList texts;
    for (const int id : ids)
        texts << QString::number(id);
    return texts.join(u',');
}

} // namespace

// Each field of the find bar through the criteria it makes, searched in the
// fixture database for an Assassin/Mesmer; "none" where nothing restricts.
TEST(SkillFind, FindBarFieldsBecomeCriteria) {
    const SkillEngine engine = test::fixtureSkillEngine();
    struct Case {
        const char* label;
        std::function<void(FindBarState&)> change; // from the scope All with nothing else set
        QString expected;
    };
    // A name under three characters or a description under five sets no criterion. A number field
    // needs both a mode and a value: energy takes only whole non-negative numbers, so "-1", "2.5",
    // "ten" and empty give none. Cast takes decimals, but "inf" and "1,000" still give none.
    const Case cases[] = {
        {"an untouched bar", [](auto&) {}, u"none"_qs},
        {"the character's professions (and of none)",
         [](auto& s) { s.scope = FindBarState::Scope::CharacterProfessions; },
         u"5,25,57,782,952,1018,2356"_qs},
        {"one profession", [](auto& s) { s.scope = FindBarState::Scope::Profession, s.scopeId = 3; },
         u"2356,3000"_qs},
        {"one attribute", [](auto& s) { s.scope = FindBarState::Scope::Attribute, s.scopeId = 2; },
         u"5,25,57"_qs},
        {"a name of two characters", [](auto& s) { s.name = u"de"_qs; }, u"none"_qs},
        {"a name of three, any case", [](auto& s) { s.name = u"DEA"_qs; }, u"952"_qs},
        {"inside the name", [](auto& s) { s.name = u"ref"_qs; }, u"782"_qs},
        {"at the start only", [](auto& s) { s.name = u"ref"_qs, s.nameMode = NameMode::StartsWith; }, u""_qs},
        {"initials", [](auto& s) { s.name = u"PB"_qs, s.nameMode = NameMode::Initials; }, u"5"_qs},
        {"initials with a blank", [](auto& s) { s.name = u"s d"_qs, s.nameMode = NameMode::Initials; },
         u"57"_qs},
        {"initials past quotes", [](auto& s) { s.name = u"fh"_qs, s.nameMode = NameMode::Initials; },
         u"2356"_qs},
        {"one initial", [](auto& s) { s.name = u"p  "_qs, s.nameMode = NameMode::Initials; }, u"none"_qs},
        {"a skill type", [](auto& s) { s.skillType = 23; }, u"782,1018,3000"_qs},
        {"the first campaign", [](auto& s) { s.campaign = 0; }, u"25,57"_qs},
        {"a campaign", [](auto& s) { s.campaign = 2; }, u"782,952,1018"_qs},
        {"energy from", [](auto& s) { s.energyMode = NumberMode::Min, s.energy = u" 10 "_qs; },
         u"5,25,782,3000"_qs},
        {"energy up to", [](auto& s) { s.energyMode = NumberMode::Max, s.energy = u"5"_qs; },
         u"1,57,952,1018,2356"_qs},
        {"energy without a mode", [](auto& s) { s.energy = u"10"_qs; }, u"none"_qs},
        {"negative energy", [](auto& s) { s.energyMode = NumberMode::Min, s.energy = u"-1"_qs; }, u"none"_qs},
        {"energy with decimals", [](auto& s) { s.energyMode = NumberMode::Min, s.energy = u"2.5"_qs; },
         u"none"_qs},
        {"energy of letters", [](auto& s) { s.energyMode = NumberMode::Max, s.energy = u"ten"_qs; },
         u"none"_qs},
        {"an empty energy", [](auto& s) { s.energyMode = NumberMode::Max, s.energy.clear(); }, u"none"_qs},
        {"cast up to, decimals", [](auto& s) { s.castMode = NumberMode::Max, s.cast = u"0.75"_qs; },
         u"5,57,952,2356"_qs},
        {"cast from", [](auto& s) { s.castMode = NumberMode::Min, s.cast = u"1.5"_qs; }, u"1,25,3000"_qs},
        {"an endless cast", [](auto& s) { s.castMode = NumberMode::Min, s.cast = u"inf"_qs; }, u"none"_qs},
        {"a cast in thousands", [](auto& s) { s.castMode = NumberMode::Max, s.cast = u"1,000"_qs; },
         u"none"_qs},
        {"recast from", [](auto& s) { s.recastMode = NumberMode::Min, s.recast = u"20"_qs; },
         u"5,25,2356"_qs},
        {"recast up to", [](auto& s) { s.recastMode = NumberMode::Max, s.recast = u"4"_qs; }, u"1"_qs},
        {"a description of four", [](auto& s) { s.description = u"heal"_qs; }, u"none"_qs},
        {"a description of five or more", [](auto& s) { s.description = u"HEAL YOURSELF"_qs; }, u"1"_qs},
        {"with sacrifice", [](auto& s) { s.sacrifice = Requirement::With; }, u"3000"_qs},
        {"without upkeep", [](auto& s) { s.upkeep = Requirement::Without; },
         u"1,5,25,57,782,952,1018,2356"_qs},
        {"not elite", [](auto& s) { s.elite = Requirement::Without; }, u"1,25,57,782,952,2356,3000"_qs},
        {"PvE only", [](auto& s) { s.pveOnly = Requirement::With; }, u"2356"_qs},
        {"fields together",
         [](auto& s) {
             // Scope, type 22 and energy up to 5 must all hold at once, which leaves only 57 and
             // 952.
             s.scope = FindBarState::Scope::CharacterProfessions;
             s.skillType = 22, s.energyMode = NumberMode::Max, s.energy = u"5"_qs;
         },
         u"57,952"_qs},
    };
    for (const Case& c : cases) {
        // The scope is reset to All before each change, so a case that leaves it alone restricts
        // nothing by profession.
        FindBarState state;
        state.scope = FindBarState::Scope::All;
        c.change(state);
        // 7 and 5 are the two professions the CharacterProfessions scope draws on. An empty
        // optional means that no field restricts the search.
        const std::optional<SkillSearchCriteria> criteria = criteriaFromFindBar(state, 7, 5);
        // Absent criteria print "none", while criteria that match nothing print an empty string,
        // as the "at the start only" case expects.
        const QString found = criteria ? joined(searchSkills(engine.skills(), *criteria)) : u"none"_qs;
        EXPECT_EQ(found, c.expected) << c.label;
    }
}

// A hand-made table: id, profession, attribute, PvE-only; skill type 1 except
// where a 0 says the line is no skill.
TEST(SkillFind, TabListingsTakeTheirSkillsInOrder) {
    SkillTable skills;
    struct Line {
        int id, profession, attribute;
        bool pveOnly;
        int skillType = 1;
    };
    const Line lines[] = {
        {10, 2, -1, false}, {11, 0, -1, false},    {12, 1, -1, false}, {13, 0, -1, true}, {14, 3, -1, false},
        {15, 1, 17, false}, {16, 1, -1, false, 0}, {17, 1, 17, true},  {18, 3, -1, true}, {19, 2, 23, false},
    };
    for (const Line& line : lines) {
        // slot gives the record to fill for an id. Only the fields the listings read are set.
        SkillRecord& skill = skills.slot(line.id);
        skill.id = line.id;
        skill.profession = line.profession;
        skill.attribute = line.attribute;
        skill.pveOnly = line.pveOnly;
        skill.skillType = line.skillType;
    }
    // The attribute tab lists every skill of that attribute in id order, PvE-only 17 included.
    // Attribute 5 has no skills.
    EXPECT_EQ(joined(attributeTabSkills(skills, 17)), u"15,17");
    EXPECT_EQ(joined(attributeTabSkills(skills, 5)), u"");

    // No profession first, then the primary (Warrior), then the secondary (Ranger).
    EXPECT_EQ(joined(noAttributeTabSkills(skills, 1, 2)), u"11,13,12,10");
    // Tracing professions 1 and 2: profession 0 gives 11 and 13. Profession 1 with no attribute
    // gives 12, since 16 is no skill and 15 and 17 have an attribute. Profession 2 gives 10, since
    // 19 has attribute 23. Swapping the arguments swaps the last two groups.
    EXPECT_EQ(joined(noAttributeTabSkills(skills, 2, 1)), u"11,13,10,12");
    // A profession named twice, or no secondary, lists its skills once.
    EXPECT_EQ(joined(noAttributeTabSkills(skills, 1, 1)), u"11,13,12");
    // A secondary of 0 names the no-profession group that is already listed first, so nothing is
    // added.
    EXPECT_EQ(joined(noAttributeTabSkills(skills, 1, 0)), u"11,13,12");

    // The PvE-only tab for professions 1 and 2 gives 13, of no profession, and 17, of profession
    // 1. For professions 2 and 3 it gives 13 and 18, since 17 belongs to neither.
    EXPECT_EQ(joined(pveOnlyTabSkills(skills, 1, 2)), u"13,17");
    EXPECT_EQ(joined(pveOnlyTabSkills(skills, 2, 3)), u"13,18");
}

// The team browser's listings over a hand-made table: id, profession,
// campaign, PvE-only; skill type 1 except where a 0 says the line is no skill.
TEST(SkillFind, BrowserListingsTakeOneProfessionOrOneCampaign) {
    SkillTable skills;
    struct Line {
        int id, profession, campaign;
        bool pveOnly;
        int skillType = 1;
    };
    const Line lines[] = {
        {20, 1, 2, true},    {21, 0, 2, true}, {22, 1, 2, false}, {23, 5, 3, true},
        {24, 1, 4, true, 0}, {25, 2, 4, true}, {26, 1, 0, false}, {27, 10, 4, true},
    };
    for (const Line& line : lines) {
        SkillRecord& skill = skills.slot(line.id);
        skill.id = line.id;
        skill.profession = line.profession;
        skill.campaign = line.campaign;
        skill.pveOnly = line.pveOnly;
        skill.skillType = line.skillType;
    }
    struct Case {
        const char* label;
        std::vector<int> listed;
        QString expected;
    };
    // professionSkills(1) skips 24 because it is no skill, and it leaves out the profession 0
    // skill. Campaign 4 lists 25 and 27 but not 24. Campaign 0 holds only 26, which is not
    // PvE-only.
    const Case cases[] = {
        {"a profession, without the skills of none", professionSkills(skills, 1), u"20,22,26"_qs},
        {"no profession", professionSkills(skills, 0), u"21"_qs},
        {"a profession without skills", professionSkills(skills, 3), u""_qs},
        {"a profession out of range", professionSkills(skills, 11), u""_qs},
        {"Factions PvE-only, of a profession and of none", campaignPveOnlySkills(skills, 2), u"20,21"_qs},
        {"Nightfall PvE-only", campaignPveOnlySkills(skills, 3), u"23"_qs},
        {"Eye of the North PvE-only", campaignPveOnlySkills(skills, 4), u"25,27"_qs},
        {"a campaign without PvE-only skills", campaignPveOnlySkills(skills, 0), u""_qs},
    };
    for (const Case& c : cases)
        EXPECT_EQ(joined(c.listed), c.expected) << c.label;
}
