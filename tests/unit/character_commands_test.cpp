// The commands of a team character's menus on the shipped tables: pasting an
// equipment template into a set, the profession changes with their question,
// and clearing skills, attributes, bonuses and equipment sets.
#include "engine/equipment/equipment_edit_rules.h"
#include "engine/equipment/item_database.h"
#include "engine/teams/character_commands.h"
#include "engine/teams/team_character.h"
#include "shipped_data_support.h"

#include <functional>
#include <gtest/gtest.h>
#include <initializer_list>
#include <vector>

using namespace tessel;

namespace {

// Shorthand for an empty upgrade slot in Part.
constexpr int None = EmptySlotId;

// Shipped ids the cases use.
namespace Id {
// Item ids in the shipped item table; the comments give the profession each item belongs to.
constexpr int HolyStaff = 336;      // no profession
constexpr int Sword = 158;          // no profession
constexpr int StrengthShield = 145; // no profession
constexpr int HealerScalp = 77;     // Monk
constexpr int CanthanVestments = 216, CanthanHandwraps = 217, CanthanPants = 218,
              CanthanSandals = 215;   // Monk
constexpr int KrytanAttire = 184;     // Mesmer chest
constexpr int SurvivorInsignia = 290; // any profession
} // namespace Id

namespace Attr {
// Attribute ids, used both as ranks in a skill template and as bonus targets.
constexpr int Domination = 2, Healing = 13, Smiting = 14, Protection = 15, DivineFavor = 16;
constexpr int Strength = 17, Swordsmanship = 20, Tactics = 21;
} // namespace Attr

namespace Skill {
// Skill ids, each annotated with the attribute it belongs to.
constexpr int HealingSignet = 1; // Tactics
constexpr int PowerBlock = 5;    // Domination
constexpr int HealOther = 286;   // Healing Prayers
constexpr int Frenzy = 346;      // no attribute
} // namespace Skill

// Profession values, so that cases can name the primary and secondary directly.
constexpr int Monk = Profession::Monk, Warrior = Profession::Warrior, Mesmer = Profession::Mesmer;

using Ranks = std::vector<AttributeRank>;

// The item table from the shipped data that test::ShippedData::get() provides; every helper and
// command below reads items through it.
const ItemDatabase& db() {
    return test::ShippedData::get().items;
}

// One slot of an equipment set as a case names it: the program slot number, the item, and optional
// prefix and suffix upgrade ids, with None meaning none.
struct Part {
    int programSlot;
    int item;
    int prefix = None;
    int suffix = None;
};

// Slots as a code keeps them (dye rules applied), so they compare with what a
// set holds.
EquipSlots normal(const EquipSlots& parts) {
    // A round trip through an equipment template applies the same rules a stored set went through,
    // so slots built by hand compare equal to what setOf reads back.
    return templateToSlots(db(), slotsToTemplate(db(), parts));
}

// Slot numbers index the array directly, and plus reads index ProgramSlot::Count, so EquipSlots
// holds Count + 1 entries and entry 0 is never set here. Each named slot is marked in use before
// the result is normalised.
EquipSlots slots(std::initializer_list<Part> parts) {
    EquipSlots result{};
    for (const Part& part : parts) {
        EquipSlot& slot = result[static_cast<std::size_t>(part.programSlot)];
        slot.itemId = part.item;
        slot.prefixId = part.prefix;
        slot.suffixId = part.suffix;
        slot.inUse = true;
    }
    return normal(result);
}

EquipmentTemplate equipment(const EquipSlots& parts) {
    return slotsToTemplate(db(), parts);
}

// In these sets, slot 1 holds the main weapon, slot 2 the shield and slots 3 to 7 the five monk
// armour pieces.
const EquipSlots NoParts = slots({});
const EquipSlots MonkArmor = slots({{3, Id::HealerScalp},
                                    {4, Id::CanthanVestments},
                                    {5, Id::CanthanHandwraps},
                                    {6, Id::CanthanPants},
                                    {7, Id::CanthanSandals}});
const EquipSlots Staff = slots({{1, Id::HolyStaff}});
const EquipSlots SwordAndShield = slots({{1, Id::Sword}, {2, Id::StrengthShield}});

// Overlays every in-use slot of b onto a, leaving a's other slots alone. For example,
// plus(MonkArmor, survivorScalp) differs from MonkArmor only in slot 3, which gains the insignia.
EquipSlots plus(EquipSlots a, const EquipSlots& b) {
    for (int slot = 1; slot <= ProgramSlot::Count; ++slot) {
        if (b[static_cast<std::size_t>(slot)].inUse)
            a[static_cast<std::size_t>(slot)] = b[static_cast<std::size_t>(slot)];
    }
    return normal(a);
}

// A set as a case states it: nullopt is not present.
using Set = std::optional<EquipSlots>;
constexpr std::nullopt_t Absent = std::nullopt;

// Maps set numbers 1 to 4 onto the main equipment and the three weapon sets. An absent set gives
// nullopt. The number must lie in 1..4, since it indexes both arrays.
Set setOf(const TeamCharacter& c, int set) {
    const bool present[] = {c.hasEquipment, c.hasWeaponSet2, c.hasWeaponSet3, c.hasWeaponSet4};
    const EquipmentTemplate* templates[] = {&c.equipment, &c.weaponSet2, &c.weaponSet3, &c.weaponSet4};
    if (!present[set - 1])
        return std::nullopt;
    return templateToSlots(db(), *templates[set - 1]);
}

// A Monk/Warrior whose set 1 and one weapon set are filled only when given. Each one is written
// through setCharacterEquipmentSet, which must report success.
TeamCharacter monk(const Set& main, int weaponSet = 2, const Set& weapons = std::nullopt) {
    TeamCharacter c;
    c.skillTemplate.primary = Monk;
    c.skillTemplate.secondary = Warrior;
    if (main) {
        EXPECT_TRUE(setCharacterEquipmentSet(c, 1, equipment(*main)));
    }
    if (weapons) {
        EXPECT_TRUE(setCharacterEquipmentSet(c, weaponSet, equipment(*weapons)));
    }
    return c;
}

// For example, "on three 2" means an enabled, three-state box whose preset is the integer 2.
QString describe(const PasteEquipmentBox& box) {
    return (box.enabled ? QStringLiteral("on ") : QStringLiteral("off ")) +
           (box.tristate ? QStringLiteral("three ") : QStringLiteral("two ")) +
           QString::number(static_cast<int>(box.preset));
}

// "weapons | armor | compatibility | title" of an offer, or "-" when none was made.
QString describe(const std::optional<PasteEquipmentOffer>& offer) {
    // No offer means the command never called the question.
    if (!offer)
        return QStringLiteral("-");
    const QString separator = QStringLiteral(" | ");
    return describe(offer->weapons) + separator + describe(offer->armor) + separator +
           (offer->professionsDiffer ? QStringLiteral("differ ") : QStringLiteral("match ")) +
           (offer->removeForeignParts ? QStringLiteral("remove") : QStringLiteral("keep")) + separator +
           offer->title;
}

// Each case builds the character, pastes, and checks four things: the single offer the question
// saw (if any), the outcome, set 1 and the targeted weapon set afterwards, and that the skill
// template is never touched.
TEST(CharacterCommands, PasteEquipmentIntoCharacter) {
    const EquipSlots survivorScalp = slots({{3, Id::HealerScalp, Id::SurvivorInsignia}});
    const EquipSlots mesmerChest = slots({{4, Id::KrytanAttire}});
    constexpr Qt::CheckState none = Qt::Unchecked, partial = Qt::PartiallyChecked, all = Qt::Checked;
    // The choice fields are the weapon box state, the armour box state, and whether parts foreign
    // to the primary are removed, in that order.
    const PasteEquipmentChoice weaponsOnly{all, none, false};
    const PasteEquipmentChoice armorOnly{none, all, false};
    // target is what the weapon set numbered by set holds at the start. answer is what the
    // question returns, where nullopt acts as a cancel.
    struct Case {
        const char* name;
        int set;
        Set main;
        Set target; // of a weapon set
        EquipSlots pasted;
        std::optional<PasteEquipmentChoice> answer;
        const char16_t* offer; // as describe() writes it
        Set mainAfter;
        Set targetAfter;
        PasteEquipmentOutcome outcome;
    };
    // clang-format off
    const Case cases[] = {
        // Nothing to paste, or no such set: nothing happens, nobody is asked.
        {"empty template", 1, Absent, Absent, NoParts, armorOnly,
         u"-", Absent, Absent, {false, false}},
        {"set 0", 0, Absent, Absent, MonkArmor, armorOnly,
         u"-", Absent, Absent, {false, false}},
        {"set 5", 5, Absent, Absent, MonkArmor, armorOnly,
         u"-", Absent, Absent, {false, false}},
        // Silent: the primary's equipment into an empty set 1 ...
        {"into empty set 1", 1, Absent, Absent, plus(Staff, MonkArmor), Absent,
         u"-", plus(Staff, MonkArmor), Absent, {true, true}},
        {"into set 1 without items", 1, NoParts, Absent, Staff, Absent,
         u"-", Staff, Absent, {true, true}},
        // ... and into an empty weapon set while set 1 has no armour: the
        // armour goes into set 1, beside the weapon it may hold.
        {"split into set 2", 2, SwordAndShield, Absent, plus(Staff, MonkArmor), Absent,
         u"-", plus(SwordAndShield, MonkArmor), Staff, {true, true}},
        {"weapons only into set 3", 3, Absent, Absent, Staff, Absent,
         u"-", Absent, Staff, {true, false}},
        {"armour only into set 4", 4, Absent, Absent, MonkArmor, Absent,
         u"-", MonkArmor, Absent, {true, true}},
        // Asked: set 1 holds something. The weapon box offers its partial
        // state as the pasted template lacks the off-hand the set holds.
        {"staff over sword and shield", 1, SwordAndShield, Absent, Staff, PasteEquipmentChoice{partial, none, false},
         u"on three 2 | off two 0 | match keep | Monk",
         slots({{1, Id::HolyStaff}, {2, Id::StrengthShield}}), Absent, {true, false}},
        {"staff replaces sword and shield", 1, SwordAndShield, Absent, Staff, weaponsOnly,
         u"on three 2 | off two 0 | match keep | Monk", Staff, Absent, {true, false}},
        {"cancelled", 1, SwordAndShield, Absent, Staff, Absent,
         u"on three 2 | off two 0 | match keep | Monk", SwordAndShield, Absent, {false, false}},
        // A weapon set while set 1 has armour: armour unchecked at first, with
        // its partial state as one piece is pasted over five.
        {"scalp updates the armour", 2, MonkArmor, Absent, plus(Staff, survivorScalp),
         PasteEquipmentChoice{all, partial, false},
         u"on two 2 | on three 0 | match keep | Monk", plus(MonkArmor, survivorScalp), Staff, {true, true}},
        {"scalp clears the armour", 2, MonkArmor, Absent, plus(Staff, survivorScalp), armorOnly,
         u"on two 2 | on three 0 | match keep | Monk", survivorScalp, Absent, {true, true}},
        {"weapons into a held weapon set", 3, NoParts, SwordAndShield, Staff, weaponsOnly,
         u"on three 2 | off two 0 | match keep | Monk", NoParts, Staff, {true, false}},
        // Another profession always asks, even into an empty set 1, and offers
        // to remove what the primary cannot wear (the chest becomes "any item").
        {"mesmer chest removed", 1, Absent, Absent, plus(Staff, mesmerChest), PasteEquipmentChoice{all, all, true},
         u"on two 2 | on two 2 | differ remove | Monk", slots({{1, Id::HolyStaff}, {4, 0}}), Absent, {true, true}},
        {"mesmer chest kept", 1, Absent, Absent, plus(Staff, mesmerChest), PasteEquipmentChoice{all, all, false},
         u"on two 2 | on two 2 | differ remove | Monk", plus(Staff, mesmerChest), Absent, {true, true}},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Names the failing case in every assertion message from this iteration.
        SCOPED_TRACE(c.name);
        TeamCharacter character = monk(c.main, c.set, c.target);
        const TeamCharacter before = character;
        std::optional<PasteEquipmentOffer> offered;
        const PasteEquipmentOutcome outcome = pasteEquipmentIntoCharacter(
            db(), character, c.set, equipment(c.pasted), u"Monk"_qs, [&](const PasteEquipmentOffer& offer) {
                EXPECT_FALSE(offered) << "asked twice";
                offered = offer;
                return c.answer;
            });
        EXPECT_EQ(describe(offered), QString::fromUtf16(c.offer));
        EXPECT_EQ(outcome, c.outcome);
        // The reported changed flag must match whether the character really differs from its copy.
        EXPECT_EQ(outcome.changed, character != before);
        EXPECT_EQ(setOf(character, 1), c.mainAfter);
        // Sets 0 and 5 are not valid indices for setOf, so the target set is checked only for 2 to
        // 4.
        if (c.set >= 2 && c.set <= 4) {
            EXPECT_EQ(setOf(character, c.set), c.targetAfter);
        }
        EXPECT_EQ(character.skillTemplate, before.skillTemplate);
    }
}

// A Monk/Warrior with the ranks, Healing +1, an assignee, and a staff and monk
// armour when asked for.
TeamCharacter professional(bool armor, const Ranks& ranks) {
    // Gives set 1 Staff plus MonkArmor only when armor is true. It sets the ranks, gives Healing a
    // +1 bonus, and writes the assignee "Bob" after the bonus block.
    TeamCharacter c = monk(armor ? Set(plus(Staff, MonkArmor)) : std::nullopt);
    c.skillTemplate.attributeCount = static_cast<int>(ranks.size());
    std::copy(ranks.begin(), ranks.end(), c.skillTemplate.attributes.begin());
    EXPECT_TRUE(setCharacterBonus(db(), c, Attr::Healing, 1));
    setCharacterAssignee(c, u"Bob"_qs);
    return c;
}

// Only the first attributeCount entries of the array are ranks; the rest are ignored.
Ranks ranksOf(const TeamCharacter& c) {
    return Ranks(c.skillTemplate.attributes.begin(),
                 c.skillTemplate.attributes.begin() + c.skillTemplate.attributeCount);
}

// Covers a new primary, a new secondary and a swap: who is asked, which ranks survive, when the
// bonus block is reset and how the armour follows the Yes, No or Cancel answer.
TEST(CharacterCommands, ProfessionChanges) {
    const Ranks ranks{{Attr::Healing, 12}, {Attr::DivineFavor, 10}, {Attr::Swordsmanship, 8}};
    const QString bonusBlock = characterBonusBlock(professional(false, ranks));
    // A cleared bonus block starts with "AAA" in place of its first three characters, and the rest
    // of the block is kept.
    const QString clearedBlock = u"AAA"_qs + bonusBlock.mid(3);
    // If the reference block already began with "AAA", a cleared block and a kept block could not
    // be told apart.
    ASSERT_NE(bonusBlock, clearedBlock);
    const EquipmentTemplate armor = equipment(plus(Staff, MonkArmor));
    // The expected equipment after Yes is the armour stripped of what the new primary cannot wear.
    // A Warrior primary needs its own stripped form.
    const EquipmentTemplate stripped = equipment(stripForeignArmor(db(), plus(Staff, MonkArmor), Mesmer));
    const EquipmentTemplate strippedForWarrior =
        equipment(stripForeignArmor(db(), plus(Staff, MonkArmor), Warrior));

    enum class Command { Primary, Secondary, Swap };
    struct Case {
        const char* name;
        Command command;
        int profession;
        bool armor;
        MessageResult answer;
        bool asked;
        bool changed;
        int primary;
        int secondary;
        Ranks ranks;
        QString block;
        EquipmentTemplate equipment;
    };
    // clang-format off
    const Case cases[] = {
        // A new primary: foreign attributes go, the bonuses go, the armour is
        // stripped on Yes, kept on No, and Cancel stops everything.
        {"primary yes", Command::Primary, Mesmer, true, MessageResult::Yes,
         true, true, Mesmer, Warrior, {{Attr::Swordsmanship, 8}}, clearedBlock, stripped},
        {"primary no", Command::Primary, Mesmer, true, MessageResult::No,
         true, true, Mesmer, Warrior, {{Attr::Swordsmanship, 8}}, clearedBlock, armor},
        {"primary cancel", Command::Primary, Mesmer, true, MessageResult::Cancel,
         true, false, Monk, Warrior, ranks, bonusBlock, armor},
        {"primary without equipment", Command::Primary, Mesmer, false, MessageResult::Cancel,
         false, true, Mesmer, Warrior, {{Attr::Swordsmanship, 8}}, clearedBlock, {}},
        {"primary unchanged", Command::Primary, Monk, true, MessageResult::Yes,
         false, false, Monk, Warrior, ranks, bonusBlock, armor},
        {"primary none", Command::Primary, Profession::None, true, MessageResult::Yes,
         false, false, Monk, Warrior, ranks, bonusBlock, armor},
        {"primary 11", Command::Primary, 11, true, MessageResult::Yes,
         false, false, Monk, Warrior, ranks, bonusBlock, armor},
        // The secondary's profession as primary swaps the two: Divine Favor is
        // the secondary's primary-only attribute then.
        {"primary is the secondary", Command::Primary, Warrior, true, MessageResult::Yes,
         true, true, Warrior, Monk, {{Attr::Healing, 12}, {Attr::Swordsmanship, 8}}, clearedBlock, strippedForWarrior},
        {"swap no", Command::Swap, 0, true, MessageResult::No,
         true, true, Warrior, Monk, {{Attr::Healing, 12}, {Attr::Swordsmanship, 8}}, clearedBlock, armor},
        {"swap cancel", Command::Swap, 0, true, MessageResult::Cancel,
         true, false, Monk, Warrior, ranks, bonusBlock, armor},
        // A secondary never asks and keeps the bonuses.
        {"secondary", Command::Secondary, Mesmer, true, MessageResult::Cancel,
         false, true, Monk, Mesmer, {{Attr::Healing, 12}, {Attr::DivineFavor, 10}}, bonusBlock, armor},
        {"secondary none", Command::Secondary, Profession::None, true, MessageResult::Cancel,
         false, true, Monk, Profession::None, {{Attr::Healing, 12}, {Attr::DivineFavor, 10}}, bonusBlock, armor},
        {"secondary is the primary", Command::Secondary, Monk, true, MessageResult::Yes,
         false, false, Monk, Warrior, ranks, bonusBlock, armor},
        {"secondary unchanged", Command::Secondary, Warrior, true, MessageResult::Yes,
         false, false, Monk, Warrior, ranks, bonusBlock, armor},
        {"secondary -1", Command::Secondary, -1, true, MessageResult::Yes,
         false, false, Monk, Warrior, ranks, bonusBlock, armor},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Every iteration starts from a fresh character, so no case depends on another.
        SCOPED_TRACE(c.name);
        TeamCharacter character = professional(c.armor, ranks);
        int asked = 0;
        // The only text a profession change may show is ChangePrimaryQuestion. The count lets each
        // case check whether it was asked once or not at all.
        const ProfessionQuestion question = [&](const QString& text) {
            EXPECT_EQ(text, ChangePrimaryQuestion);
            ++asked;
            return c.answer;
        };
        bool changed = false;
        switch (c.command) {
        case Command::Primary:
            changed =
                setCharacterProfession(db(), character, ProfessionRole::Primary, c.profession, question);
            break;
        case Command::Secondary:
            changed =
                setCharacterProfession(db(), character, ProfessionRole::Secondary, c.profession, question);
            break;
        case Command::Swap:
            changed = swapCharacterProfessions(db(), character, question);
            break;
        }
        EXPECT_EQ(asked, c.asked ? 1 : 0);
        EXPECT_EQ(changed, c.changed);
        EXPECT_EQ(character.skillTemplate.primary, c.primary);
        EXPECT_EQ(character.skillTemplate.secondary, c.secondary);
        EXPECT_EQ(ranksOf(character), c.ranks);
        // The assignee must follow the bonus block unchanged in every case, including those that
        // clear the bonuses.
        EXPECT_EQ(character.assignmentField, c.block + u"Bob"_qs);
        // Without set 1 there is no armour to compare, so the equipment field of such a case is
        // left default.
        if (c.armor) {
            EXPECT_EQ(character.equipment, c.equipment);
        }
    }

    // No secondary: nothing to swap.
    TeamCharacter single = professional(true, {{Attr::Healing, 12}});
    // Only a primary is left, so a swap has nothing to exchange.
    single.skillTemplate.secondary = Profession::None;
    const TeamCharacter before = single;
    // Even a Yes answer must not cause a change, and the character must compare equal to its copy.
    EXPECT_FALSE(swapCharacterProfessions(db(), single, [](const QString&) { return MessageResult::Yes; }));
    EXPECT_EQ(single, before);

    // Without a primary, the secondary can still be taken away.
    TeamCharacter fresh;
    fresh.skillTemplate.secondary = Monk;
    // An empty question is passed, so removing a secondary must not ask anything.
    EXPECT_TRUE(setCharacterProfession(db(), fresh, ProfessionRole::Secondary, Profession::None, {}));
    EXPECT_EQ(fresh.skillTemplate.secondary, Profession::None);
}

// Replacing the whole skill template asks only when the primary changes and set 1 holds armour of
// the old primary, or when the armour already belongs to another profession. Bonuses survive only
// when the primary stays the same.
TEST(CharacterCommands, SetSkillTemplate) {
    const Ranks ranks{{Attr::Healing, 12}};
    SkillTemplate mesmer;
    mesmer.primary = Mesmer;
    mesmer.attributeCount = 1;
    mesmer.attributes[0] = {Attr::Domination, 12};
    mesmer.skills[0] = Skill::PowerBlock;
    // Same skills as mesmer, but with a Monk primary and Healing 9, so the primary does not
    // change.
    SkillTemplate otherMonk = mesmer;
    otherMonk.primary = Monk;
    otherMonk.attributes[0] = {Attr::Healing, 9};
    const EquipSlots mesmerArmor = slots({{4, Id::KrytanAttire}});
    struct Case {
        const char* name;
        SkillTemplate skills;
        Set main;
        MessageResult answer;
        bool asked;
        bool changed;
        bool bonusesKept;
        Set mainAfter;
    };
    const Case cases[] = {
        {"yes strips", mesmer, plus(Staff, MonkArmor), MessageResult::Yes, true, true, false,
         normal(stripForeignArmor(db(), plus(Staff, MonkArmor), Mesmer))},
        {"no keeps", mesmer, plus(Staff, MonkArmor), MessageResult::No, true, true, false,
         plus(Staff, MonkArmor)},
        {"cancel", mesmer, plus(Staff, MonkArmor), MessageResult::Cancel, true, false, true,
         plus(Staff, MonkArmor)},
        {"no equipment", mesmer, std::nullopt, MessageResult::Cancel, false, true, false, std::nullopt},
        {"equipment of no profession", mesmer, Staff, MessageResult::Cancel, false, true, false, Staff},
        {"armour of the new primary", mesmer, mesmerArmor, MessageResult::Cancel, false, true, false,
         mesmerArmor},
        {"same primary", otherMonk, plus(Staff, MonkArmor), MessageResult::Cancel, false, true, true,
         plus(Staff, MonkArmor)},
        // The armour already names another profession than the bar's primary.
        {"same primary, foreign armour", otherMonk, mesmerArmor, MessageResult::Yes, true, true, true,
         normal(stripForeignArmor(db(), mesmerArmor, Monk))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TeamCharacter character = monk(c.main);
        character.skillTemplate.attributeCount = 1;
        character.skillTemplate.attributes[0] = ranks[0];
        // A +3 Healing bonus gives each case a bonus block that differs from a cleared one.
        ASSERT_TRUE(setCharacterBonus(db(), character, Attr::Healing, 3));
        setCharacterAssignee(character, u"Bob"_qs);
        const TeamCharacter before = character;
        int asked = 0;
        const bool changed = setCharacterSkillTemplate(db(), character, c.skills, [&](const QString& text) {
            EXPECT_EQ(text, ChangePrimaryQuestion);
            ++asked;
            return c.answer;
        });
        EXPECT_EQ(asked, c.asked ? 1 : 0);
        EXPECT_EQ(changed, c.changed);
        // On Cancel the old template stays; otherwise the new one is taken over as a whole.
        EXPECT_EQ(character.skillTemplate, c.changed ? c.skills : before.skillTemplate);
        EXPECT_EQ(characterAssignee(character), u"Bob");
        const QString block = characterBonusBlock(before);
        // Cleared bonuses show as "AAA" in place of the block's first three characters.
        EXPECT_EQ(characterBonusBlock(character), c.bonusesKept ? block : u"AAA"_qs + block.mid(3));
        EXPECT_EQ(setOf(character, 1), c.mainAfter);
    }
}

// Skills use Healing (Heal Other) and Tactics (Healing Signet). Frenzy has no attribute. Ranks not
// used by any skill are removed, except a primary-only attribute and a rank of 0. The bonuses of
// removed attributes are dropped as well.
TEST(CharacterCommands, DeleteUnusedAttributes) {
    const SkillTable& skills = test::ShippedData::get().skills().skills();
    TeamCharacter character = monk(std::nullopt);
    const Ranks ranks{{Attr::Healing, 10}, {Attr::Smiting, 8},  {Attr::DivineFavor, 9},
                      {Attr::Tactics, 6},  {Attr::Strength, 0}, {Attr::Swordsmanship, 7}};
    character.skillTemplate.attributeCount = static_cast<int>(ranks.size());
    std::copy(ranks.begin(), ranks.end(), character.skillTemplate.attributes.begin());
    character.skillTemplate.skills = {
        Skill::HealOther, Skill::HealingSignet, Skill::Frenzy, 0, 0, 0, 0, 30000};
    // Protection has a bonus but no rank, so its bonus is dropped too.
    for (const auto& [attribute, bonus] :
         {std::pair{Attr::Healing, 1}, {Attr::Smiting, 2}, {Attr::Protection, 3}, {Attr::DivineFavor, 4}})
        ASSERT_TRUE(setCharacterBonus(db(), character, attribute, bonus));
    setCharacterAssignee(character, u"Bob"_qs);

    ASSERT_TRUE(deleteUnusedAttributes(db(), skills, character));
    // Used (Healing, Tactics), primary-only (Divine Favor) and rank 0 stay.
    EXPECT_EQ(ranksOf(character),
              (Ranks{{Attr::Healing, 10}, {Attr::DivineFavor, 9}, {Attr::Tactics, 6}, {Attr::Strength, 0}}));
    // characterBonus reads a bonus through a team and a 1-based member number, so the character is
    // wrapped in a team of one.
    Team team;
    team.count = 1;
    team.characters[0] = character;
    for (const auto& [attribute, bonus] :
         {std::pair{Attr::Healing, 1}, {Attr::Smiting, 0}, {Attr::Protection, 0}, {Attr::DivineFavor, 4}})
        EXPECT_EQ(characterBonus(db(), team, 1, attribute), bonus) << attribute;
    EXPECT_EQ(characterAssignee(character), u"Bob");
    // The bonus block is written out in full before the three characters of "Bob".
    EXPECT_EQ(character.assignmentField.size(), BonusBlockLength + 3);

    // A second time finds nothing; a short assignment field is not padded for nothing.
    const TeamCharacter cleaned = character;
    EXPECT_FALSE(deleteUnusedAttributes(db(), skills, character));
    EXPECT_EQ(character, cleaned);
    // A field holding only Healing +1, with no assignee, is left as it is when no rank is removed.
    character.assignmentField = u"I"_qs; // Healing +1
    EXPECT_FALSE(deleteUnusedAttributes(db(), skills, character));
    EXPECT_EQ(character.assignmentField, u"I");
}

// Each small command is applied to a copy of a fully filled character. It must change exactly what
// the expected function changes and return true, then return false and change nothing when applied
// again.
TEST(CharacterCommands, SmallCommands) {
    TeamCharacter full = monk(plus(Staff, MonkArmor), 3, SwordAndShield);
    full.hasWeaponSet2 = true;
    full.weaponSet2 = equipment(Staff);
    full.hasWeaponSet4 = true;
    full.weaponSet4 = equipment(Staff);
    full.skillTemplate.attributeCount = 2;
    full.skillTemplate.attributes[0] = {Attr::Healing, 12};
    full.skillTemplate.attributes[1] = {Attr::Protection, 3};
    full.skillTemplate.skills = {Skill::HealOther, 0, 0, 0, 0, 0, 0, Skill::Frenzy};
    // The first three characters form the part a bonus reset turns into "AAA". The 40 'g'
    // characters and "Bob" must survive every command here.
    full.assignmentField = u"KEZ"_qs + QString(40, u'g') + u"Bob"_qs;
    // A deleted set is expected to hold this decoded template besides having its present flag
    // cleared.
    EquipmentTemplate peba;
    ASSERT_TRUE(decodeEquipTemplate(u"PEBA", peba));
    struct Case {
        const char* name;
        std::function<bool(TeamCharacter&)> command;
        std::function<void(TeamCharacter&)> expected; // what it does to a copy of full
    };
    // Builds the case for deleting set 1 to 4. The expected state clears that set's present flag
    // and stores peba in its template.
    const auto deleteSet = [&](const char* name, int set) {
        return Case{
            name, [set](TeamCharacter& c) { return deleteEquipmentSet(c, set); },
            [&, set](TeamCharacter& c) {
                bool* present[] = {&c.hasEquipment, &c.hasWeaponSet2, &c.hasWeaponSet3, &c.hasWeaponSet4};
                EquipmentTemplate* templates[] = {&c.equipment, &c.weaponSet2, &c.weaponSet3, &c.weaponSet4};
                *present[set - 1] = false;
                *templates[set - 1] = peba;
            }};
    };
    const Case cases[] = {
        {"bonuses", deleteAttributeBonuses,
         [](TeamCharacter& c) { c.assignmentField = u"AAA"_qs + QString(40, u'g') + u"Bob"_qs; }},
        {"attributes", deleteAttributes,
         [](TeamCharacter& c) {
             c.skillTemplate.attributeCount = 0;
             c.skillTemplate.attributes = {};
         }},
        {"skills", deleteSkills, [](TeamCharacter& c) { c.skillTemplate.skills = {}; }},
        deleteSet("set 1", 1),
        deleteSet("set 2", 2),
        deleteSet("set 3", 3),
        deleteSet("set 4", 4),
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TeamCharacter character = full;
        TeamCharacter expected = full;
        c.expected(expected);
        EXPECT_TRUE(c.command(character));
        EXPECT_EQ(character, expected);
        // Done already: nothing changes.
        EXPECT_FALSE(c.command(character));
        EXPECT_EQ(character, expected);
    }

    // A short bonus block is padded with "A", which reads as no bonus.
    TeamCharacter shortField = full;
    shortField.assignmentField = u"KE"_qs;
    EXPECT_TRUE(deleteAttributeBonuses(shortField));
    EXPECT_EQ(shortField.assignmentField, QString(BonusBlockLength, u'A'));
    // Set numbers outside 1..4 are rejected without touching the character.
    for (const int set : {0, 5, -1}) {
        TeamCharacter character = full;
        EXPECT_FALSE(deleteEquipmentSet(character, set)) << set;
        EXPECT_EQ(character, full);
    }
}

} // namespace
