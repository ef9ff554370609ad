/*
 * Builds the shared skill fixtures: a numbered resource map the engine can start from, a small
 * attribute table, an engine started on that map with the small fixture database loaded, and the
 * Assassin/Warrior bar. These helpers return values, so they report problems with EXPECT rather
 * than ASSERT, because gtest's fatal asserts can only be used in functions that return void.
 */
#include "skill_test_support.h"

#include "test_support.h"

#include <gtest/gtest.h>

namespace tessel::test {

std::map<int, QByteArray> skillEngineResources() {
    // Each table is semicolon-separated with a header row, CR LF line endings and a closing "END".
    // This one lists types 0 to 34, which is 35 rows.
    QByteArray types = "ID;Name;Name2\r\n";
    for (int id = 0; id <= 34; ++id)
        types += QByteArray::number(id) + ";Type " + QByteArray::number(id) + ";Typ\r\n";
    types += "END";
    return {
        {7, "ID;Name\r\n1018;UnseenFuryLarge\r\nEND"},
        {8, types},
        {9,
         "ID;Tag;Name;Extra\r\n0;Core;Core;The Mists\r\n1;Prophecies;Prophecies;Tyria\r\n2;Factions;Factions;"
         "Cantha\r\n3;Nightfall;Nightfall;Elona\r\n4;EotN;Eye of the North;Tyria\r\nEND"},
        {10, "Healing Signet\r\nPower Block\r\n"},
        {11, "Arcane Echo\r\n"},
        {22, "Type;Picture\r\n23;24\r\n20;29\r\nEND"},
        {23, "Skill;Picture\r\n1018;37\r\nEND"},
    };
}

AttributeTable fixtureAttributes() {
    AttributeTable table;
    // The ids include negative values (-8 and -1) next to ordinary ones, and the table must load;
    // a failure is reported but the table is still returned.
    EXPECT_TRUE(table.load("ID;Wiki;Name;Short;Key;Primary;Remark\r\n"
                           "-8;Ebon Vanguard rank;Ebon Vanguard rank;EV;0;0;x\r\n"
                           "-1;No Attribute;No Attribute;-;-;0;x\r\n"
                           "0;Fast Casting;Fast Casting;FC;5;1;x\r\n"
                           "2;Domination Magic;Domination Magic;Dom;5;0;x\r\n"
                           "13;Healing Prayers;Healing Prayers;Heal;3;0;x\r\n"
                           "17;Strength;Strength;Str;1;1;x\r\n"
                           "29;Dagger Mastery;Dagger Mastery;Dagger;7;0;x\r\n"
                           "31;Shadow Arts;Shadow Arts;Shadow;7;0;x\r\n"
                           "35;Critical Strikes;Critical Strikes;Crit;7;1;x\r\n"
                           "END"));
    return table;
}

SkillEngine fixtureSkillEngine() {
    SkillEngine engine;
    QString error;
    // The engine is returned even when a step fails; the EXPECT has already marked the test as
    // failed.
    EXPECT_TRUE((error = test::failureOf(engine.startSkillEngine(skillEngineResources()))).isEmpty())
        << error.toStdString();
    EXPECT_TRUE(
        (error = test::failureOf(engine.loadSkillDatabase(fixturePath(u"skills/small.csv"_qs)))).isEmpty())
        << error.toStdString();
    return engine;
}

SkillTemplate assassinBar() {
    SkillTemplate bar;
    // Width codes 0, 2 and 4 are what fitting gives for these ids: 4-bit professions, 6-bit
    // attribute ids up to 35 and 12-bit skill ids up to 2,356.
    bar.professionBitsCode = 0;
    bar.attributeBitsCode = 2;
    bar.skillBitsCode = 4;
    bar.primary = 7;
    bar.secondary = 1;
    bar.attributeCount = 3;
    bar.attributes[0] = {29, 12};
    bar.attributes[1] = {31, 3};
    bar.attributes[2] = {35, 12};
    // Slot 7 stays 0, an empty slot.
    bar.skills = {782, 952, 1018, 5, 25, 57, 2356, 0};
    return bar;
}

} // namespace tessel::test
