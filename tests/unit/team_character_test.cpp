// Questions about one character: title, ranks and bonuses, the parts of the
// assignment field and text, and the equipment code for export.
#include "engine/base/base_engine.h"
#include "engine/base/base_tables.h"
#include "engine/equipment/equipment_template.h"
#include "engine/equipment/item_database.h"
#include "engine/equipment/item_texts.h"
#include "engine/teams/team_character.h"
#include "platform/data_libraries.h"
#include "platform/message_service.h"
#include "shipped_data_support.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <memory>

using namespace tessel;

namespace {

// This is the shipped English item database, shared by every test in this file.
const ItemDatabase& itemDatabase() {
    return test::ShippedData::get().items;
}

// A Monk's staff, focus-less armour set with Survivor insignias and runes (public code).
const QString MonkEquipment = u"PkpBUnYjleqwmkI900mkIDLbikIHRvmkILhzmkINBA"_qs;

// A code that does not decode fails the test, but the template is returned anyway.
EquipmentTemplate decodeCode(const QString& code) {
    EquipmentTemplate equipment;
    EXPECT_TRUE(decodeEquipTemplate(code, equipment));
    return equipment;
}

// slot is 1-based and goes to index slot − 1. The count is 4 whatever the slot, and every other
// character stays default.
Team teamWith(const TeamCharacter& character, int slot = 1) {
    Team team;
    team.count = 4;
    team.characters[static_cast<std::size_t>(slot - 1)] = character;
    return team;
}

// attributeCount is set to the number of entries given, and the entries are copied in order.
TeamCharacter makeCharacter(int primary, int secondary, std::vector<AttributeRank> attributes = {}) {
    TeamCharacter character;
    character.skillTemplate.primary = primary;
    character.skillTemplate.secondary = secondary;
    character.skillTemplate.attributeCount = static_cast<int>(attributes.size());
    for (std::size_t i = 0; i < attributes.size(); ++i)
        character.skillTemplate.attributes[i] = attributes[i];
    return character;
}

} // namespace

TEST(TeamCharacter, Titles) {
    // The detailed title puts an en dash (U+2013) between the slot and the professions.
    const QString dash = QString(QChar(0x2013));
    struct Case {
        int primary;
        int secondary;
        QString text;
        int slot;
        QString plain;
        QString detailed;
    };
    // The plain title is the first line of the text. If the first line is empty or there is no
    // line feed, the default name is used. The detailed title adds the slot, then the primary,
    // then "/secondary" when the secondary is not 0: slot 1 with 1/2 and "Tank" gives "1 – 1/2
    // Tank".
    const Case cases[] = {
        {3, 0, u"Healer\nStays behind."_qs, 3, u"Healer"_qs, u"3 "_qs + dash + u" 3 Healer"_qs},
        {1, 2, u"Tank\n"_qs, 1, u"Tank"_qs, u"1 "_qs + dash + u" 1/2 Tank"_qs},
        {10, 7, u"\n"_qs, 12, u"Unnamed tessel² character"_qs,
         u"12 "_qs + dash + u" 10/7 Unnamed tessel² character"_qs},
        {5, 6, u"no line feed"_qs, 2, u"Unnamed tessel² character"_qs,
         u"2 "_qs + dash + u" 5/6 Unnamed tessel² character"_qs},
        // Ids a code can carry but no profession has.
        {1023, 0, u"Odd\n"_qs, 4, u"Odd"_qs, u"4 "_qs + dash + u" 1023 Odd"_qs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.detailed.toStdString());
        TeamCharacter character = makeCharacter(c.primary, c.secondary);
        character.characterText = c.text;
        const Team team = teamWith(character, c.slot);
        EXPECT_EQ(characterTitle(itemDatabase(), team, c.slot, false), c.plain);
        EXPECT_EQ(characterTitle(itemDatabase(), team, c.slot, true), c.detailed);
    }
    // A slot outside 1 to 12 gives an empty title.
    for (const int outside : {0, 13, -1})
        EXPECT_EQ(characterTitle(itemDatabase(), Team{}, outside, true), QString());
}

TEST(TeamCharacter, RanksAndBonuses) {
    // Elementalist: Air 8, Earth 9, Fire 10, Water 11, Energy Storage 12 take
    // places 1 to 5 of the bonus block.
    TeamCharacter character = makeCharacter(6, 5, {{10, 12}, {12, 9}, {0, 3}, {10, 11}});
    for (const auto& [attribute, bonus] : {std::pair{8, 1}, {9, 2}, {10, 3}, {11, 4}, {12, 5}})
        EXPECT_TRUE(setCharacterBonus(itemDatabase(), character, attribute, bonus)) << attribute;
    // Five bonuses change only the start of the 43-character block; the rest stays 'A'.
    EXPECT_EQ(character.assignmentField, u"KcoAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"_qs);
    setCharacterAssignee(character, u"Bob"_qs);
    // A bonus of 9 is accepted but stored as 7, so the rank with bonus below is 11 + 7 = 18.
    EXPECT_TRUE(setCharacterBonus(itemDatabase(), character, 10, 9)) << "cut to 7";
    EXPECT_FALSE(setCharacterBonus(itemDatabase(), character, 0, 2))
        << "Fast Casting is no Elementalist attribute";
    // Setting bonuses keeps the assignee "Bob" after the block.
    EXPECT_EQ(character.assignmentField, u"K8oAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAABob"_qs);

    const Team team = teamWith(character, 2);
    struct Case {
        int attribute;
        int rank;
        int bonus;
        int withBonus;
    };
    // rank + bonus = withBonus in each case, for example 9 + 5 = 14 for attribute 12. Attribute 10
    // has entries 12 and 11, and the later one gives rank 11.
    const Case cases[] = {
        {10, 11, 7, 18},               // the last entry of an attribute counts
        {12, 9, 5, 14},  {8, 0, 1, 1}, // an attribute without an entry has rank 0, bonus included
        {0, 3, 0, 3},                  // the secondary profession has no bonus
        {-8, 0, 0, 0},   {51, 0, 0, 0}, {40000, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attribute);
        EXPECT_EQ(characterRank(team, 2, c.attribute), c.rank);
        EXPECT_EQ(characterBonus(itemDatabase(), team, 2, c.attribute), c.bonus);
        EXPECT_EQ(characterRankWithBonus(itemDatabase(), team, 2, c.attribute), c.withBonus);
    }

    // Without attribute entries there is no rank to show, bonus or not.
    TeamCharacter bare = makeCharacter(6, 0);
    // The bare character copies the filled block, so only the missing attribute entries decide the
    // nullopt.
    bare.assignmentField = character.assignmentField;
    const Team bareTeam = teamWith(bare);
    EXPECT_EQ(characterRank(bareTeam, 1, 10), std::nullopt);
    EXPECT_EQ(characterRankWithBonus(itemDatabase(), bareTeam, 1, 10), std::nullopt);

    // Short, foreign or odd blocks and professions never read outside anything.
    for (const QString& field : {QString(), u"K"_qs, u"*!"_qs}) {
        TeamCharacter odd = makeCharacter(6, 0, {{12, 1}});
        odd.assignmentField = field;
        EXPECT_EQ(characterBonus(itemDatabase(), teamWith(odd), 1, 12), 0);
    }
    // Primaries outside 1 to 10 give bonus 0 even when they have an attribute entry.
    for (const int primary : {0, 11, 1023, -1})
        EXPECT_EQ(characterBonus(itemDatabase(), teamWith(makeCharacter(primary, 0, {{8, 1}})), 1, 8), 0)
            << primary;
    for (const int outside : {0, 13, -1})
        EXPECT_EQ(characterRank(team, outside, 10), std::nullopt) << outside;
}

TEST(TeamCharacter, AssignmentFieldAndText) {
    TeamCharacter character;
    EXPECT_EQ(characterAssignee(character), QString());
    // The name is cut to 20 characters and stored after a 43-character block of 'A', so the field
    // is 63 characters.
    setCharacterAssignee(character, u"A Name Of Twenty-Five Chars"_qs);
    EXPECT_EQ(character.assignmentField.size(), 63);
    EXPECT_EQ(characterAssignee(character), u"A Name Of Twenty-Fiv"_qs);
    // A block of only 'A' gives a key of 32 'A'.
    EXPECT_EQ(assignmentKey(character), QString(32, u'A'));

    // A block shorter than 43 characters is padded with 'A' before the name goes after it: "KE"
    // plus 41 'A'.
    character.assignmentField = u"KE"_qs; // shorter than a block: padded
    setCharacterAssignee(character, u"Bob"_qs);
    EXPECT_EQ(character.assignmentField, u"KE"_qs + QString(41, u'A') + u"Bob"_qs);
    EXPECT_EQ(characterBonusBlock(character), u"KE"_qs + QString(41, u'A'));

    struct Case {
        QString text;
        QString name;
        QString description;
    };
    // The name is the text before the first line feed and the description is the rest. With no
    // line feed, the whole text is the description.
    for (const Case& c : {Case{u"\n"_qs, QString(), QString()},
                          Case{u"Tank\nLine 1\nLine 2"_qs, u"Tank"_qs, u"Line 1\nLine 2"_qs},
                          Case{u"no name"_qs, QString(), u"no name"_qs}}) {
        character.characterText = c.text;
        EXPECT_EQ(characterName(character), c.name);
        EXPECT_EQ(characterDescription(character), c.description);
    }
    // CRLF in the description becomes LF, and the name and description are joined by one line
    // feed.
    setCharacterText(character, u"Tank"_qs, u"Line 1\r\nLine 2"_qs);
    EXPECT_EQ(character.characterText, u"Tank\nLine 1\nLine 2"_qs);
    // An empty name and description still leave "\n", the form expectOnlySkillBar checks.
    setCharacterText(character, QString(), QString());
    EXPECT_EQ(character.characterText, u"\n"_qs);
}

TEST(TeamCharacter, SameSkillTemplateComparesWhatTheGameSees) {
    SkillTemplate a = makeCharacter(7, 1, {{29, 12}, {31, 3}}).skillTemplate;
    a.skills = {782, 952, 1018, 5, 0, 0, 0, 0};
    // The bit-width codes and an attribute slot past attributeCount don't count toward sameness.
    SkillTemplate widths = a;
    widths.skillBitsCode = 5;
    widths.attributeBitsCode = 2;
    widths.attributes[5] = {44, 1}; // beyond the count
    EXPECT_TRUE(sameSkillTemplate(a, widths));

    SkillTemplate rank = a;
    rank.attributes[1].rank = 4;
    SkillTemplate order = a;
    std::swap(order.attributes[0], order.attributes[1]);
    SkillTemplate skill = a;
    skill.skills[7] = 1;
    SkillTemplate secondary = a;
    secondary.secondary = 2;
    // A different rank, a different attribute order, a different skill or a different secondary
    // each make the templates differ.
    for (const SkillTemplate& other : {rank, order, skill, secondary})
        EXPECT_FALSE(sameSkillTemplate(a, other));
}

TEST(TeamCharacter, EquipmentCodeForExport) {
    const EquipmentTemplate monk = decodeCode(MonkEquipment);
    const QString monkCode = equipTemplateCode(monk, false);
    // The stripped code must differ from the full one, or the Warrior cases below could not tell
    // Yes from No.
    const QString stripped = equipTemplateCode(stripForeignArmor(itemDatabase(), monk), false);
    ASSERT_NE(stripped, monkCode);

    // A weapon set: the Monk's staff alone.
    EquipSlots weaponSlots = templateToSlots(itemDatabase(), monk);
    // Turning off every slot from FirstArmor through Count leaves only the weapon slots, giving
    // the staff alone.
    for (int slot = ProgramSlot::FirstArmor; slot <= ProgramSlot::Count; ++slot)
        weaponSlots[static_cast<std::size_t>(slot)].inUse = false;
    const EquipmentTemplate staff = slotsToTemplate(itemDatabase(), weaponSlots);

    TeamCharacter character = makeCharacter(3, 0);
    character.hasEquipment = true;
    character.equipment = monk;
    character.hasWeaponSet3 = true;
    character.weaponSet3 = staff;
    // weaponSet4 is filled but hasWeaponSet4 stays false, so set 4 counts as absent.
    character.weaponSet4 = staff; // not present

    ScriptedMessageService messages;
    // Set 1 is the main equipment, exported unchanged for a Monk.
    EXPECT_EQ(characterEquipmentCode(itemDatabase(), character, 1, true, messages), monkCode);
    EXPECT_EQ(characterEquipmentCode(itemDatabase(), character, 3, false, messages),
              equipTemplateCode(staff, false));
    // With the flag true, set 3 is merged into the main armour through mergeWeaponSet. With it
    // false, set 3 is exported alone.
    EXPECT_EQ(characterEquipmentCode(itemDatabase(), character, 3, true, messages),
              equipTemplateCode(mergeWeaponSet(itemDatabase(), monk, staff), false));
    // Sets 2 and 4 are not present, and 0 and 5 lie outside the sets, so each gives nullopt.
    for (const int which : {0, 2, 4, 5})
        EXPECT_EQ(characterEquipmentCode(itemDatabase(), character, which, true, messages), std::nullopt)
            << which;
    EXPECT_TRUE(messages.shown().empty()) << "the armour fits the Monk";

    // A Warrior wearing it is asked.
    character.skillTemplate.primary = 1;
    struct Case {
        MessageResult answer;
        std::optional<QString> code;
    };
    // Yes gives the stripped code, No keeps the full code, and Cancel gives nullopt. Each answer
    // is asked for exactly once.
    for (const Case& c : {Case{MessageResult::Yes, stripped}, Case{MessageResult::No, monkCode},
                          Case{MessageResult::Cancel, std::nullopt}}) {
        // The list is cleared and the next answer set before each call.
        messages.clear();
        messages.answer(c.answer);
        EXPECT_EQ(characterEquipmentCode(itemDatabase(), character, 1, true, messages), c.code);
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.shown()[0].text,
                  u"This character's armor contains items or upgrades that don't fit its primary profession."
                  u"\r\n\r\nDo you want to remove these information in your export?\r\n"
                  u"(If you choose “No”, the character will not be able to use this equipment template)"_qs);
        EXPECT_EQ(messages.shown()[0].caption, u"Export Equipment Code");
        EXPECT_EQ(messages.shown()[0].buttons, MessageButtons::YesNoCancel);
    }

    // A weapon set without armour names no profession: nobody is asked.
    messages.clear();
    // Set 3 alone has no armour, so even a Warrior is not asked.
    EXPECT_EQ(characterEquipmentCode(itemDatabase(), character, 3, false, messages),
              equipTemplateCode(staff, false));
    EXPECT_TRUE(messages.shown().empty());
}
