// The text exports on the game data the build ships: skill names, attribute
// lists, wiki build tags, the team texts for chats and forums, and the three
// descriptions of an equipment template.
#include "engine/base/base_engine.h"
#include "engine/base/base_tables.h"
#include "engine/equipment/equipment_template.h"
#include "engine/equipment/item_database.h"
#include "engine/equipment/item_texts.h"
#include "engine/skills/skill_engine.h"
#include "engine/teams/team_file_format.h"
#include "engine/teams/text_exports.h"
#include "platform/data_libraries.h"
#include "platform/message_service.h"
#include "settings/settings.h"
#include "shipped_data_support.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <memory>

using namespace tessel;

namespace {

// References into the shipped data: items, base tables and two skill engines, one English and one
// classic German.
struct GameData {
    const ItemDatabase& items = test::ShippedData::get().items;
    const BaseTables& base = test::ShippedData::get().base;
    const SkillEngine& english = test::ShippedData::get().skills();
    const SkillEngine& german =
        test::ShippedData::get().skills(u"de_classic_pve"_qs); // German names, English wiki names
};

// Built on first use and shared by every test in this file.
const GameData& testData() {
    static const GameData data;
    return data;
}

const SkillTable& englishSkills() {
    return testData().english.skills();
}

// Copies the ranks into the template's fixed attribute array in the given order. The list must fit
// that array, because std::copy does not check bounds.
SkillTemplate makeTemplate(int primary, int secondary, std::vector<AttributeRank> attributes,
                           std::array<int, 8> skills) {
    SkillTemplate result;
    result.primary = primary;
    result.secondary = secondary;
    result.attributeCount = static_cast<int>(attributes.size());
    std::copy(attributes.begin(), attributes.end(), result.attributes.begin());
    result.skills = skills;
    return result;
}

// A failed decode is reported along with the code, and the template is still returned so the test
// goes on.
EquipmentTemplate decodeCode(const QString& code) {
    EquipmentTemplate equipment;
    EXPECT_TRUE(decodeEquipTemplate(code, equipment)) << code.toStdString();
    return equipment;
}

// Monk: Holy Staff (Insightful, of Enchanting, "Aptitude not Attitude") and
// Canthan armour with Survivor insignia and Monk runes.
const QString MonkEquipment = u"PkpBUnYjleqwmkI900mkIDLbikIHRvmkILhzmkINBA"_qs;
// Monk: Holy Rod and Healing Ankh with upgrades, and the same armour.
const QString MonkRodAndAnkh = u"Pk5hSly6TjgkuKSF2kEpnm2kEZYZTkE5I61kEZJc2kEpJA"_qs;

// Monk/Elementalist: Word of Healing, Dwayna's Kiss, Vigorous Spirit, Aegis,
// Divine Intervention, Meteor Shower, an empty slot, Resurrection Signet.
SkillTemplate healerTemplate() {
    // Each attribute entry is an id and a rank. Ranks 9, 12, 12, 0 and 13 feed the cases that drop
    // rank 0 and ranks above 12, and the empty seventh slot shows as No Skill.
    return makeTemplate(Profession::Monk, Profession::Elementalist,
                        {{16, 9}, {13, 12}, {15, 12}, {10, 0}, {14, 13}},
                        {282, 283, 254, 257, 246, 192, 0, 2});
}

TeamCharacter makeCharacter(SkillTemplate skillTemplate, const QString& text) {
    TeamCharacter character;
    character.skillTemplate = skillTemplate;
    character.characterText = text;
    return character;
}

// Three characters: a named healer with a description, bonuses, an assignee,
// equipment and a second weapon set; an unnamed warrior without attribute
// entries whose weapon set has no main equipment to go with it; a tank with a
// name only.
Team forumTeam() {
    Team team;
    team.count = 3;
    TeamCharacter& healer = team.characters[0] =
        makeCharacter(healerTemplate(), u"Healer\nKeeps the team alive.\nStays behind."_qs);
    // Healing Prayers (place 1) +2, Divine Favor (place 4) +1.
    healer.assignmentField = u"QB"_qs + QString(41, u'A') + u"Alice"_qs;
    healer.hasEquipment = true;
    healer.equipment = decodeCode(MonkEquipment);
    healer.hasWeaponSet2 = true;
    healer.weaponSet2 = decodeCode(MonkRodAndAnkh);
    healer.weaponSet3 = decodeCode(MonkRodAndAnkh); // not present

    TeamCharacter& warrior = team.characters[1] =
        makeCharacter(makeTemplate(Profession::Warrior, 0, {}, {1}), u"\n"_qs);
    // Without main equipment this weapon set is not exported: the warrior's forum section has
    // neither an equipment line nor a weapon set line.
    warrior.hasWeaponSet2 = true;
    warrior.weaponSet2 = decodeCode(MonkRodAndAnkh);

    team.characters[2] = makeCharacter(
        makeTemplate(Profession::Warrior, Profession::Monk, {{17, 12}, {21, 10}}, {1, 3}), u"Tank\n"_qs);
    // Beyond the count: never exported.
    team.characters[3] = makeCharacter(healerTemplate(), u"Spare\nNot in the team"_qs);
    return team;
}

// The codes as the forum text writes them: equipment is encoded afresh (so its
// padding differs from the code it was read from), and a weapon set without
// the armour holds only the rod and the ankh.
const QString HealerCode = u"OwYVAzG/YF46Qjb0fB0eADACA"_qs;
const QString WarriorCode = u"OQAAABAAAAAAAAAA"_qs;
const QString TankCode = u"OQMSE5qCBMAAAAAAAAA"_qs;
const QString MonkEquipmentExport = u"PkpBUnYjleqwmkI900mkIDLbikIHRvmkILhzmkINB"_qs;
const QString RodAndAnkhExport = u"PkpgSly6TjgkuKSB"_qs;

// Bundles a scripted message service with the team engines. messages is declared first because
// members are built in declaration order and engines is given it.
struct Forum {
    ScriptedMessageService messages;
    TeamEngines engines{testData().english, testData().items, testData().base.attributes, messages};

    // Default settings give size 15 titles and build tags, as the whole-team test expects.
    QString text(const Team& team, const ForumTextSettings& settings = {}) {
        return teamForumText(team, engines, settings);
    }
};

} // namespace

// Names are joined by CRLF with no trailing break. Skill 0 and any id the table lacks, negative
// ones included, all read as the empty-slot name.
TEST(SkillExports, SkillNamesInBarOrderWithEmptySlotsAsSkillZero) {
    EXPECT_EQ(skillNamesText(healerTemplate(), englishSkills()),
              u"Word of Healing\r\nDwayna's Kiss\r\nVigorous Spirit\r\nAegis\r\nDivine Intervention\r\n"
              u"Meteor Shower\r\nNo Skill\r\nResurrection Signet"_qs);
    // The German database: display names, not the wiki names.
    EXPECT_EQ(skillNamesText(healerTemplate(), testData().german.skills()),
              u"Wort der Heilung\r\nDwaynas Kuss\r\nEnergischer Geist\r\nAegis\r\n"
              u"G\u00F6ttliche Intervention\r\nMeteorschauer\r\nKeine Fertigkeit\r\n"
              u"Siegel der Wiederbelebung"_qs);
    // An id the table lacks shows as an empty slot.
    EXPECT_EQ(skillNamesText(makeTemplate(1, 0, {}, {4096, 9999, -1, 1, 0, 0, 0, 0}), englishSkills()),
              u"No Skill\r\nNo Skill\r\nNo Skill\r\nHealing Signet\r\nNo Skill\r\nNo Skill\r\n"
              u"No Skill\r\nNo Skill"_qs);
}

// Ranks are sorted from high to low. The healer's entries 9, 12, 12, 0, 13 give 12, 12, 9: rank 0
// and rank 13 are dropped, and the two twelves keep their order. A negative id is still named from
// the table.
TEST(SkillExports, AttributeListFromRankTwelveDown) {
    struct Case {
        std::vector<AttributeRank> attributes;
        const char16_t* expected;
    };
    const Case cases[] = {
        {{}, u"None"},
        // Equal ranks keep template order; ranks 0 and above 12 are left out.
        {{{16, 9}, {13, 12}, {15, 12}, {10, 0}, {14, 13}},
         u"12 Healing Prayers, 12 Protection Prayers, 9 Divine Favor"},
        {{{10, 0}, {14, 15}}, u"None"},
        {{{17, 1}, {-5, 3}}, u"3 Kurzick rank, 1 Strength"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(attributeListText(makeTemplate(1, 3, c.attributes, {}), testData().base.attributes),
                  QString::fromUtf16(c.expected));
    }
}

// Unlike the attribute list, the tag keeps template order and every rank, 0 and 13 included. It
// writes each attribute name without spaces and shows a missing secondary as None.
TEST(SkillExports, WikiBuildTagUsesWikiNamesAndTeamBuilderProfessionNames) {
    const GameData& d = testData();
    // The German database names skills in German but keeps English wiki names.
    EXPECT_EQ(
        wikiBuildTag(healerTemplate(), d.german.skills(), d.base.attributes, d.items.professions),
        u"[build prof=Monk/Elementalist DivineFavor=9 HealingPrayers=12 ProtectionPrayers=12 FireMagic=0 "
        u"SmitingPrayers=13][Word of Healing][Dwayna's Kiss][Vigorous Spirit][Aegis][Divine Intervention]"
        u"[Meteor Shower][No Skill][Resurrection Signet][/build]"_qs);
    // No secondary profession and no attributes.
    EXPECT_EQ(wikiBuildTag(makeTemplate(Profession::Warrior, 0, {}, {1}), englishSkills(), d.base.attributes,
                           d.items.professions),
              u"[build prof=Warrior/None][Healing Signet][No Skill][No Skill][No Skill][No Skill][No Skill]"
              u"[No Skill][No Skill][/build]"_qs);
}

// Each character gives one CRLF line of [[name@rank] entries, where the rank is the attribute's
// value plus its bonus. Word of Healing gets 12 + 2 = 14 and Divine Intervention 9 + 1 = 10. The
// tank's Healing Signet shows Tactics 10 with no bonus.
TEST(TeamExports, TeamSkillNamesWithRanksAndBonuses) {
    const Team team = forumTeam();
    // The healer's Healing Prayers carry +2 and Divine Favor +1; skills of
    // attributes it has no entry for show rank 0; the warrior without
    // attribute entries shows no ranks; the tank has no bonus block.
    EXPECT_EQ(
        teamSkillNamesText(team, englishSkills(), testData().items),
        u"[[Word of Healing@14][[Dwayna's Kiss@14][[Vigorous Spirit@14][[Aegis@12]"
        u"[[Divine Intervention@10][[Meteor Shower@0][[No Skill@0][[Resurrection Signet@0]\r\n"
        u"[[Healing Signet][[No Skill][[No Skill][[No Skill][[No Skill][[No Skill][[No Skill][[No Skill]\r\n"
        u"[[Healing Signet@10][[Signet of Capture@0][[No Skill@0][[No Skill@0][[No Skill@0][[No Skill@0]"
        u"[[No Skill@0][[No Skill@0]"_qs);

    Team empty;
    EXPECT_EQ(teamSkillNamesText(empty, englishSkills(), testData().items), QString());
}

// Sections are separated by one blank line, with nothing after the last. A title holds the index,
// the primary/secondary ids and the name; the unnamed warrior without a secondary gets the
// unnamed-character title with its primary id alone. The italic description line appears only when
// there is text after the name, so the tank has none.
TEST(TeamExports, ForumTextOfAWholeTeam) {
    Forum forum;
    // The healer's build line comes from wikiBuildTag itself, so only its placement is checked
    // here.
    const QString healerBar = wikiBuildTag(healerTemplate(), englishSkills(), testData().base.attributes,
                                           testData().items.professions);
    const QString text = forum.text(forumTeam());
    EXPECT_EQ(text, u"[size=15][b]1 \u2013 3/6 Healer[/b][/size]\r\n"
                    u"[b][i]Healer\nKeeps the team alive.\nStays behind.[/i][/b]\r\n"
                    u"[b]Template code:[/b] "_qs +
                        HealerCode +
                        u"\r\n"
                        u"[b]Equipment code:[/b] "_qs +
                        MonkEquipmentExport +
                        u"\r\n"
                        u"[b]Weapon set 2:[/b] "_qs +
                        RodAndAnkhExport + u"\r\n"_qs + healerBar +
                        u"\r\n\r\n"
                        u"[size=15][b]2 \u2013 1 Unnamed tessel\u00B2 character[/b][/size]\r\n"
                        u"[b]Template code:[/b] "_qs +
                        WarriorCode +
                        u"\r\n"
                        u"[build prof=Warrior/None][Healing Signet][No Skill][No Skill][No Skill][No Skill]"
                        u"[No Skill][No Skill][No Skill][/build]"
                        u"\r\n\r\n"
                        u"[size=15][b]3 \u2013 1/3 Tank[/b][/size]\r\n"
                        u"[b]Template code:[/b] "_qs +
                        TankCode +
                        u"\r\n"
                        u"[build prof=Warrior/Monk Strength=12 Tactics=10][Healing Signet][Signet of Capture]"
                        u"[No Skill][No Skill][No Skill][No Skill][No Skill][No Skill][/build]"_qs);
    // No question is asked, since the healer's armour matches its Monk primary.
    EXPECT_TRUE(forum.messages.shown().empty());

    Team empty;
    EXPECT_EQ(forum.text(empty), QString());
}

// The settings are title size, bold only and simple BBCode. Bold only drops the size wrapper from
// all three titles, and simple BBCode replaces each build tag with the skill names joined by
// commas.
TEST(TeamExports, ForumTextSettings) {
    struct Case {
        ForumTextSettings settings;
        const char16_t* firstLine;
        const char16_t* lastLine;
    };
    const Case cases[] = {
        {{3, false, false},
         u"[size=3][b]1 \u2013 3/6 Healer[/b][/size]",
         u"[build prof=Warrior/Monk Strength=12 Tactics=10][Healing Signet][Signet of Capture][No Skill]"
         u"[No Skill][No Skill][No Skill][No Skill][No Skill][/build]"},
        {{3, true, false},
         u"[b]1 \u2013 3/6 Healer[/b]",
         u"[build prof=Warrior/Monk Strength=12 Tactics=10][Healing Signet][Signet of Capture][No Skill]"
         u"[No Skill][No Skill][No Skill][No Skill][No Skill][/build]"},
        {{32, false, true},
         u"[size=32][b]1 \u2013 3/6 Healer[/b][/size]",
         u"Healing Signet, Signet of Capture, No Skill, No Skill, No Skill, No Skill, No Skill, No Skill"},
        {{15, true, true},
         u"[b]1 \u2013 3/6 Healer[/b]",
         u"Healing Signet, Signet of Capture, No Skill, No Skill, No Skill, No Skill, No Skill, No Skill"},
    };
    for (const Case& c : cases) {
        Forum forum;
        // The last line is the tank's bar, which ends the third section.
        const QStringList lines = forum.text(forumTeam(), c.settings).split(u"\r\n"_qs);
        EXPECT_EQ(lines.first(), QString::fromUtf16(c.firstLine));
        EXPECT_EQ(lines.last(), QString::fromUtf16(c.lastLine));
        // Every title follows the settings, and no skill bar form is mixed in.
        const QString size = u"[size="_qs + QString::number(c.settings.titleSize) + u"]"_qs;
        // There is one size tag per title, all of the chosen size, and one build tag per character
        // unless simple BBCode is on.
        EXPECT_EQ(lines.filter(u"[size="_qs).size(), c.settings.boldOnly ? 0 : 3);
        EXPECT_EQ(lines.filter(size).size(), c.settings.boldOnly ? 0 : 3);
        EXPECT_EQ(lines.filter(u"[build prof="_qs).size(), c.settings.simpleBBCode ? 0 : 3);
    }

    Settings settings;
    settings.gwBbcodeSize = 7;
    settings.gwBbcodeBoldOnly = true;
    settings.simpleBbc = true;
    // from copies the three user settings, and a default Settings gives title size 15.
    const ForumTextSettings fromSettings = ForumTextSettings::from(settings);
    EXPECT_EQ(fromSettings.titleSize, 7);
    EXPECT_TRUE(fromSettings.boldOnly);
    EXPECT_TRUE(fromSettings.simpleBBCode);
    EXPECT_EQ(ForumTextSettings::from(Settings{}).titleSize, 15);
}

// The primary becomes Elementalist, so the Monk armour is foreign and the title turns to 6/6.
// Exactly one question is asked for the whole text, and its answer decides only the main equipment
// line.
TEST(TeamExports, ForumTextAsksOnceAboutForeignArmourAndCancelDropsOnlyThatLine) {
    Team team = forumTeam();
    team.count = 1;
    team.characters[0].skillTemplate.primary = Profession::Elementalist;
    const QString mainLine = u"[b]Equipment code:[/b] "_qs;
    const QString setLine = u"[b]Weapon set 2:[/b] "_qs + RodAndAnkhExport;

    struct Case {
        MessageResult answer;
        const char16_t* equipmentCode; // nullptr: no line
    };
    const Case cases[] = {
        {MessageResult::Cancel, nullptr},
        {MessageResult::No, u"PkpBUnYjleqwmkI900mkIDLbikIHRvmkILhzmkINB"},
        // The Monk armour becomes item 0; the staff and the insignia stay.
        {MessageResult::Yes, u"PkpBUnYjleqAgkI90AgkIDLBQkILAiEpBQkIB"},
    };
    // Cancel drops the equipment line, No keeps the same code as MonkEquipmentExport, and Yes
    // writes the armour as item 0. The weapon set 2 line, which holds no armour, is written in all
    // three cases.
    for (const Case& c : cases) {
        Forum forum;
        forum.messages.answer(c.answer);
        const QString text = forum.text(team);
        ASSERT_EQ(forum.messages.shown().size(), 1u);
        EXPECT_EQ(forum.messages.shown()[0].caption, u"Export Equipment Code"_qs);
        EXPECT_EQ(forum.messages.shown()[0].buttons, MessageButtons::YesNoCancel);
        if (c.equipmentCode)
            EXPECT_TRUE(text.contains(mainLine + QString::fromUtf16(c.equipmentCode) + u"\r\n"_qs))
                << text.toStdString();
        else
            EXPECT_FALSE(text.contains(mainLine)) << text.toStdString();
        EXPECT_TRUE(text.contains(setLine)) << text.toStdString();
        EXPECT_TRUE(text.startsWith(u"[size=15][b]1 \u2013 6/6 Healer"_qs)) << text.toStdString();
    }
}

TEST(EquipmentExports, ItemsPartsAndStatsOfATemplate) {
    const ItemDatabase& items = testData().items;
    // This code holds the armour as well as the rod and the ankh, so all seven items are listed,
    // weapons first.
    const EquipmentTemplate equipment = decodeCode(MonkRodAndAnkh);
    EXPECT_EQ(equipItemsText(items, equipment), u"Holy Rod of Memory\r\nHealing Ankh of Aptitude\r\n"
                                                u"Survivor Healer Scalp Design of Minor Healing Prayers\r\n"
                                                u"Survivor Canthan Vestments of Superior Vigor\r\n"
                                                u"Survivor Canthan Handwraps of Minor Divine Favor\r\n"
                                                u"Survivor Canthan Pants of Vitae\r\n"
                                                u"Survivor Canthan Sandals of Minor Protection Prayers"_qs);
    // The item's own name, then inscription, prefix or insignia, suffix or rune.
    EXPECT_EQ(equipPartsText(items, equipment),
              u"Holy Rod\r\n\"Aptitude not Attitude\"\r\nWand Wrapping of Memory\r\n\r\n"
              u"Healing Ankh\r\n\"Forget Me Not\"\r\nFocus Core of Aptitude\r\n\r\n"
              u"Healer Scalp Design\r\nSurvivor Insignia\r\nMonk Rune of Minor Healing Prayers\r\n\r\n"
              u"Canthan Vestments\r\nSurvivor Insignia\r\nRune of Superior Vigor\r\n\r\n"
              u"Canthan Handwraps\r\nSurvivor Insignia\r\nMonk Rune of Minor Divine Favor\r\n\r\n"
              u"Canthan Pants\r\nSurvivor Insignia\r\nRune of Vitae\r\n\r\n"
              u"Canthan Sandals\r\nSurvivor Insignia\r\nMonk Rune of Minor Protection Prayers"_qs);
    // Stats for the template's profession (Monk: armour 60).
    EXPECT_EQ(equipStatsText(items, equipment),
              u"Holy Rod of Memory\r\n"
              u"\u00B7 Holy Dmg: 11-22 (Requires 9 Healing Prayers)\r\n"
              u"\u00B7 \"Aptitude not Attitude\"\r\n"
              u"\u00B7 Halves casting time of spells of the item's attribute (chance 20%)\r\n"
              u"\u00B7 Halves skill recharge of spells of the item's attribute (chance 20%)\r\n\r\n"
              u"Healing Ankh of Aptitude\r\n"
              u"\u00B7 Energy +12 (Requires 9 Healing Prayers)\r\n"
              u"\u00B7 \"Forget Me Not\"\r\n"
              u"\u00B7 Halves skill recharge of spells of the item's attribute (chance 20%)\r\n"
              u"\u00B7 Halves casting time of spells of the item's attribute (chance 20%)\r\n\r\n"
              u"Survivor Healer Scalp Design of Minor Healing Prayers\r\n"
              u"\u00B7 Armor: 60\r\n\u00B7 +1 Healing Prayers\r\n\u00B7 Health +5\r\n"
              u"\u00B7 Healing Prayers +1 (non-stacking)\r\n\r\n"
              u"Survivor Canthan Vestments of Superior Vigor\r\n"
              u"\u00B7 Armor: 60\r\n\u00B7 Health +15\r\n\u00B7 Health +50 (non-stacking)\r\n\r\n"
              u"Survivor Canthan Handwraps of Minor Divine Favor\r\n"
              u"\u00B7 Armor: 60\r\n\u00B7 Health +5\r\n\u00B7 Divine Favor +1 (non-stacking)\r\n\r\n"
              u"Survivor Canthan Pants of Vitae\r\n"
              u"\u00B7 Armor: 60\r\n\u00B7 Health +10\r\n\u00B7 Health +10 (stacking)\r\n\r\n"
              u"Survivor Canthan Sandals of Minor Protection Prayers\r\n"
              u"\u00B7 Armor: 60\r\n\u00B7 Health +5\r\n\u00B7 Protection Prayers +1 (non-stacking)"_qs);
}

TEST(EquipmentExports, GapsUnknownIdsAndEmptyTemplates) {
    const ItemDatabase& items = testData().items;
    // Feet (code slot 5) before a weapon (code slot 0), nothing between; an
    // unknown item, and an unknown upgrade on a known item.
    EquipmentTemplate equipment;
    equipment.itemCount = 3;
    equipment.items[0] = {5, 215, 0, 9, {}};
    equipment.items[1] = {0, 7, 0, 0, {}};
    equipment.items[2] = {1, 130, 1, 0, {390, 0, 0}};
    // Items come out in code slot order 0, 1, 5, not the template's order 5, 0, 1. The item with
    // the unknown upgrade stays in the parts list under its plain name, with no upgrade lines.
    EXPECT_EQ(equipItemsText(items, equipment),
              u"Error: Unknown Item\r\nError: Unknown Upgrade\r\nCanthan Sandals"_qs);
    EXPECT_EQ(equipPartsText(items, equipment),
              u"Error: Unknown Item\r\n\r\nHealing Ankh\r\n\r\nCanthan Sandals"_qs);
    const QStringList stats = equipStatsText(items, equipment).split(u"\r\n\r\n"_qs);
    // Stats blocks are separated by blank lines, one per item, unknown ones included.
    ASSERT_EQ(stats.size(), 3);
    EXPECT_EQ(stats[0], u"Error: Unknown Item"_qs);

    // A default template has no items, so all three texts are empty.
    const EquipmentTemplate none;
    EXPECT_EQ(equipItemsText(items, none), QString());
    EXPECT_EQ(equipPartsText(items, none), QString());
    EXPECT_EQ(equipStatsText(items, none), QString());
}
