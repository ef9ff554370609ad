// Questions about one character: title, ranks and bonuses, the parts of the
// assignment field and text, and the equipment code for export.
#include "engine/base/base_engine.h"
#include "engine/base/base_tables.h"
#include "engine/equipment/equip_template.h"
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

const ItemDatabase& Db() {
    return test::ShippedData::Get().items;
}

// A Monk's staff, focus-less armour set with Survivor insignias and runes (public code).
const QString MonkEquipment = u"PkpBUnYjleqwmkI900mkIDLbikIHRvmkILhzmkINBA"_qs;

TEquipTemplate Decoded(const QString& code) {
    TEquipTemplate equipment;
    EXPECT_TRUE(DecodeEquipTemplate(code, equipment));
    return equipment;
}

TBank TeamWith(const TCharakter& character, int slot = 1) {
    TBank team;
    team.Count = 4;
    team.Characters[static_cast<std::size_t>(slot - 1)] = character;
    return team;
}

TCharakter Character(int primary, int secondary, std::vector<TSkillAttribute> attributes = {}) {
    TCharakter character;
    character.SkillTemplate.Primary = primary;
    character.SkillTemplate.Secondary = secondary;
    character.SkillTemplate.AttributeCount = static_cast<int>(attributes.size());
    for (std::size_t i = 0; i < attributes.size(); ++i)
        character.SkillTemplate.Attributes[i] = attributes[i];
    return character;
}

} // namespace

TEST(TeamCharacter, Titles) {
    const QString dash = QString(QChar(0x2013));
    struct Case {
        int primary;
        int secondary;
        QString text;
        int slot;
        QString plain;
        QString detailed;
    };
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
        TCharakter character = Character(c.primary, c.secondary);
        character.CharacterText = c.text;
        const TBank team = TeamWith(character, c.slot);
        EXPECT_EQ(CharacterTitle(Db(), team, c.slot, false), c.plain);
        EXPECT_EQ(CharacterTitle(Db(), team, c.slot, true), c.detailed);
    }
    for (const int outside : {0, 13, -1})
        EXPECT_EQ(CharacterTitle(Db(), TBank{}, outside, true), QString());
}

TEST(TeamCharacter, RanksAndBonuses) {
    // Elementalist: Air 8, Earth 9, Fire 10, Water 11, Energy Storage 12 take
    // places 1 to 5 of the bonus block.
    TCharakter character = Character(6, 5, {{10, 12}, {12, 9}, {0, 3}, {10, 11}});
    for (const auto& [attribute, bonus] : {std::pair{8, 1}, {9, 2}, {10, 3}, {11, 4}, {12, 5}})
        EXPECT_TRUE(SetCharacterBonus(Db(), character, attribute, bonus)) << attribute;
    EXPECT_EQ(character.AssignmentField, u"KcoAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"_qs);
    SetCharacterAssignee(character, u"Bob"_qs);
    EXPECT_TRUE(SetCharacterBonus(Db(), character, 10, 9)) << "cut to 7";
    EXPECT_FALSE(SetCharacterBonus(Db(), character, 0, 2)) << "Fast Casting is no Elementalist attribute";
    EXPECT_EQ(character.AssignmentField, u"K8oAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAABob"_qs);

    const TBank team = TeamWith(character, 2);
    struct Case {
        int attribute;
        QString rank;
        int bonus;
        QString withBonus;
    };
    const Case cases[] = {
        {10, u"11"_qs, 7, u"18"_qs}, // the last entry of an attribute counts
        {12, u"9"_qs, 5, u"14"_qs},   {8, u"0"_qs, 1, u"1"_qs},
        {0, u"3"_qs, 0, u"3"_qs}, // the secondary profession has no bonus
        {-8, u"0"_qs, 0, u"0"_qs},    {51, u"0"_qs, 0, u"0"_qs},
        {40000, u"0"_qs, 0, u"0"_qs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attribute);
        EXPECT_EQ(CharacterRank(team, 2, c.attribute), c.rank);
        EXPECT_EQ(CharacterBonus(Db(), team, 2, c.attribute), c.bonus);
        EXPECT_EQ(CharacterRankWithBonus(Db(), team, 2, c.attribute), c.withBonus);
    }

    // Without attribute entries there is no rank to show, bonus or not.
    TCharakter bare = Character(6, 0);
    bare.AssignmentField = character.AssignmentField;
    const TBank bareTeam = TeamWith(bare);
    EXPECT_EQ(CharacterRank(bareTeam, 1, 10), QString());
    EXPECT_EQ(CharacterRankWithBonus(Db(), bareTeam, 1, 10), QString());

    // Short, foreign or odd blocks and professions never read outside anything.
    for (const QString& field : {QString(), u"K"_qs, u"*!"_qs}) {
        TCharakter odd = Character(6, 0, {{12, 1}});
        odd.AssignmentField = field;
        EXPECT_EQ(CharacterBonus(Db(), TeamWith(odd), 1, 12), 0);
    }
    for (const int primary : {0, 11, 1023, -1})
        EXPECT_EQ(CharacterBonus(Db(), TeamWith(Character(primary, 0, {{8, 1}})), 1, 8), 0) << primary;
    EXPECT_EQ(CharacterRank(team, 13, 10), QString());
}

TEST(TeamCharacter, AssignmentFieldAndText) {
    TCharakter character;
    EXPECT_EQ(CharacterAssignee(character), QString());
    SetCharacterAssignee(character, u"A Name Of Twenty-Five Chars"_qs);
    EXPECT_EQ(character.AssignmentField.size(), 63);
    EXPECT_EQ(CharacterAssignee(character), u"A Name Of Twenty-Fiv"_qs);
    EXPECT_EQ(AssignmentKey(character), QString(32, u'A'));

    character.AssignmentField = u"KE"_qs; // shorter than a block: padded
    SetCharacterAssignee(character, u"Bob"_qs);
    EXPECT_EQ(character.AssignmentField, u"KE"_qs + QString(41, u'A') + u"Bob"_qs);
    EXPECT_EQ(CharacterBonusBlock(character), u"KE"_qs + QString(41, u'A'));

    struct Case {
        QString text;
        QString name;
        QString description;
    };
    for (const Case& c : {Case{u"\n"_qs, QString(), QString()},
                          Case{u"Tank\nLine 1\nLine 2"_qs, u"Tank"_qs, u"Line 1\nLine 2"_qs},
                          Case{u"no name"_qs, QString(), u"no name"_qs}}) {
        character.CharacterText = c.text;
        EXPECT_EQ(CharacterName(character), c.name);
        EXPECT_EQ(CharacterDescription(character), c.description);
    }
    SetCharacterText(character, u"Tank"_qs, u"Line 1\r\nLine 2"_qs);
    EXPECT_EQ(character.CharacterText, u"Tank\nLine 1\nLine 2"_qs);
    SetCharacterText(character, QString(), QString());
    EXPECT_EQ(character.CharacterText, u"\n"_qs);
}

TEST(TeamCharacter, SameSkillTemplateComparesWhatTheGameSees) {
    TSkillTemplate a = Character(7, 1, {{29, 12}, {31, 3}}).SkillTemplate;
    a.Skills = {782, 952, 1018, 5, 0, 0, 0, 0};
    TSkillTemplate widths = a;
    widths.SkillBitsCode = 5;
    widths.AttributeBitsCode = 2;
    widths.Attributes[5] = {44, 1}; // beyond the count
    EXPECT_TRUE(SameSkillTemplate(a, widths));

    TSkillTemplate rank = a;
    rank.Attributes[1].Rank = 4;
    TSkillTemplate order = a;
    std::swap(order.Attributes[0], order.Attributes[1]);
    TSkillTemplate skill = a;
    skill.Skills[7] = 1;
    TSkillTemplate secondary = a;
    secondary.Secondary = 2;
    for (const TSkillTemplate& other : {rank, order, skill, secondary})
        EXPECT_FALSE(SameSkillTemplate(a, other));
}

TEST(TeamCharacter, EquipmentCodeForExport) {
    const TEquipTemplate monk = Decoded(MonkEquipment);
    const QString monkCode = EquipTemplateCode(monk, false);
    const QString stripped = EquipTemplateCode(StripForeignArmor(Db(), monk), false);
    ASSERT_NE(stripped, monkCode);

    // A weapon set: the Monk's staff alone.
    EquipSlots weaponSlots = TemplateToSlots(Db(), monk);
    for (int slot = ProgramSlot::FirstArmor; slot <= ProgramSlot::Count; ++slot)
        weaponSlots[static_cast<std::size_t>(slot)].InUse = false;
    const TEquipTemplate staff = SlotsToTemplate(Db(), weaponSlots);

    TCharakter character = Character(3, 0);
    character.HasEquipment = true;
    character.Equipment = monk;
    character.HasWeaponSet3 = true;
    character.WeaponSet3 = staff;
    character.WeaponSet4 = staff; // not present

    ScriptedMessageService messages;
    EXPECT_EQ(CharacterEquipmentCode(Db(), character, 1, true, messages), monkCode);
    EXPECT_EQ(CharacterEquipmentCode(Db(), character, 3, false, messages), EquipTemplateCode(staff, false));
    EXPECT_EQ(CharacterEquipmentCode(Db(), character, 3, true, messages),
              EquipTemplateCode(MergeWeaponSet(Db(), monk, staff), false));
    for (const int which : {0, 2, 4, 5})
        EXPECT_EQ(CharacterEquipmentCode(Db(), character, which, true, messages), std::nullopt) << which;
    EXPECT_TRUE(messages.shown().empty()) << "the armour fits the Monk";

    // A Warrior wearing it is asked.
    character.SkillTemplate.Primary = 1;
    struct Case {
        MessageResult answer;
        std::optional<QString> code;
    };
    for (const Case& c : {Case{MessageResult::Yes, stripped}, Case{MessageResult::No, monkCode},
                          Case{MessageResult::Cancel, std::nullopt}}) {
        messages.clear();
        messages.answer(c.answer);
        EXPECT_EQ(CharacterEquipmentCode(Db(), character, 1, true, messages), c.code);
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
    EXPECT_EQ(CharacterEquipmentCode(Db(), character, 3, false, messages), EquipTemplateCode(staff, false));
    EXPECT_TRUE(messages.shown().empty());
}
