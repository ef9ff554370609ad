// The browser list's summary of a template file: the picture and the four
// column texts of each root, and the files that make an erroneous row.
#include "engine/browse/template_summary.h"
#include "engine/equipment/equipment_template.h"
#include "engine/skills/skill_template.h"
#include "engine/teams/team_character.h"
#include "engine/teams/team_file_format.h"
#include "platform/message_service.h"
#include "shipped_data_support.h"
#include "test_support.h"

#include <QDir>
#include <QTemporaryDir>
#include <cstring>
#include <gtest/gtest.h>

using namespace tessel;

namespace {

// Loads the summary engines once, on the first call, from the shipped data's skills, items and
// attribute tables. Both statics live until the program ends, so every test shares one set and the
// returned reference stays valid.
const SummaryEngines& engines() {
    static const test::ShippedData& data = test::ShippedData::get();
    static const SummaryEngines summaryEngines{data.skills(), data.items, data.base.attributes};
    return summaryEngines;
}

using Columns = std::array<QString, 4>;
// This is the first column of each row the summary cannot decode for its root. In the cases below,
// such rows also get image 11 and state image -1.
const QString Erroneous = u"Erroneous Template"_qs;
// An em dash (U+2014). Team summaries show it in a column with nothing to list, and in every text
// column of an unreadable team file.
const QString Dash = u"\u2014"_qs;

// Mesmer/Necromancer: Fast Casting is the Mesmer's primary-only attribute, so
// the highest of the others is a tie of Domination and Blood Magic; Power
// Block (5) is the first elite on the bar, Energy Surge (39) the second.
QString mesmerCode() {
    SkillTemplate bar;
    bar.primary = 5;
    bar.secondary = 4;
    bar.attributeCount = 4;
    bar.attributes[0] = {0, 12};
    bar.attributes[1] = {2, 10};
    bar.attributes[2] = {4, 10};
    bar.attributes[3] = {1, 3};
    // The first slot holds a skill that is not elite, so the elite column has to look past it and
    // the empty slot to reach Power Block.
    bar.skills = {6, 0, 5, 39, 0, 0, 0, 0};
    return skillTemplateCode(bar, false);
}

// A Warrior without secondary profession: only Strength (primary-only), no elite.
QString warriorCode() {
    SkillTemplate bar;
    bar.primary = 1;
    // No secondary is set, which shows as No Profession with state image 0. The one attribute is
    // primary-only, so the attribute column stays empty.
    bar.attributeCount = 1;
    bar.attributes[0] = {17, 12};
    bar.skills = {320, 0, 0, 0, 0, 0, 0, 0};
    return skillTemplateCode(bar, true);
}

EquipSlot item(int id) {
    EquipSlot slot;
    slot.itemId = id;
    slot.color = 9;
    slot.inUse = true;
    return slot;
}

// Imposing Mask (63, Mesmer headgear of Domination Magic), Cane (134) and
// Inscribed Chakram (116).
QString mesmerEquipmentCode() {
    EquipSlots slots;
    slots[ProgramSlot::Headgear] = item(63);
    slots[ProgramSlot::Weapon] = item(134);
    slots[ProgramSlot::Offhand] = item(116);
    return equipTemplateCode(slotsToTemplate(engines().items, slots), false);
}

// Only a weapon: the summary finds no profession (image 0) and shows Sword in the weapon column.
// makeTeam also gives every character this template.
QString swordOnlyCode() {
    EquipSlots slots;
    slots[ProgramSlot::Weapon] = item(158);
    return equipTemplateCode(slotsToTemplate(engines().items, slots), false);
}

// Mesmer headgear with Warrior armour (Dragon Cuirass, 35): no one profession.
QString mixedArmorCode() {
    // This decodes, yet gives an empty first column and image 11, the same image as an erroneous
    // row. The headgear's attribute still fills the second column.
    EquipSlots slots;
    slots[ProgramSlot::Headgear] = item(63);
    slots[ProgramSlot::Chest] = item(35);
    return equipTemplateCode(slotsToTemplate(engines().items, slots), false);
}

// One file of the table: its name in the temporary folder, the root it is summarized under, the
// bytes written, and the expected decoded flag, image, state image and four columns.
struct FileCase {
    const char* name;
    TemplateRoot root;
    QByteArray content;
    bool decoded;
    int image;
    int stateImage;
    Columns columns;
};

TEST(TemplateSummary, SkillAndEquipmentFiles) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // A valid code with a line break and 70 KiB of filler after it. The row is expected to be
    // erroneous, so this much trailing text after a code rules the file out.
    const QByteArray oversized = mesmerCode().toLatin1() + "\r\n" + QByteArray(70 * 1024, 'x');
    // For decoded skill files, the image is the primary profession id and the state image the
    // secondary one (Mesmer 5 and Necromancer 4; Warrior 1 and none 0). A short note after the
    // code is ignored, and a code of the other root is erroneous. A non-Latin name with a literal
    // %1 summarizes like any other.
    const FileCase cases[] = {
        {"mesmer.txt",
         TemplateRoot::Skill,
         mesmerCode().toLatin1() + "\r\n",
         true,
         5,
         4,
         {u"Mesmer"_qs, u"Necromancer"_qs, u"Domination Magic, Blood Magic"_qs, u"Power Block"_qs}},
        {"warrior.txt",
         TemplateRoot::Skill,
         warriorCode().toLatin1() + " a note",
         true,
         1,
         0,
         {u"Warrior"_qs, u"No Profession"_qs, {}, {}}},
        {"equipment code.txt",
         TemplateRoot::Skill,
         mesmerEquipmentCode().toLatin1(),
         false,
         11,
         -1,
         {Erroneous, {}, {}, {}}},
        {"garbage.txt", TemplateRoot::Skill, "no code at all", false, 11, -1, {Erroneous, {}, {}, {}}},
        {"oversized.txt", TemplateRoot::Skill, oversized, false, 11, -1, {Erroneous, {}, {}, {}}},
        {"mesmer armor.txt",
         TemplateRoot::Equipment,
         mesmerEquipmentCode().toLatin1() + "\r\n",
         true,
         5,
         -1,
         {u"Mesmer"_qs, u"Domination Magic"_qs, u"Cane"_qs, u"Inscribed Chakram"_qs}},
        {"sword.txt",
         TemplateRoot::Equipment,
         swordOnlyCode().toLatin1(),
         true,
         0,
         -1,
         {u"No Profession"_qs, {}, u"Sword"_qs, {}}},
        {"mixed.txt",
         TemplateRoot::Equipment,
         mixedArmorCode().toLatin1(),
         true,
         11,
         -1,
         {QString(), u"Domination Magic"_qs, {}, {}}},
        {"empty.txt", TemplateRoot::Equipment, "", false, 11, -1, {Erroneous, {}, {}, {}}},
        {"short.txt", TemplateRoot::Equipment, "PEB", false, 11, -1, {Erroneous, {}, {}, {}}},
        {"skill code.txt",
         TemplateRoot::Equipment,
         mesmerCode().toLatin1(),
         false,
         11,
         -1,
         {Erroneous, {}, {}, {}}},
        {"\u0418\u043C\u044F \u540D\u524D %1.txt",
         TemplateRoot::Skill,
         mesmerCode().toLatin1(),
         true,
         5,
         4,
         {u"Mesmer"_qs, u"Necromancer"_qs, u"Domination Magic, Blood Magic"_qs, u"Power Block"_qs}},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The names are UTF-8 literals, so fromUtf8 turns the Cyrillic and CJK case into a real
        // non-ASCII file name.
        const QString path = folder.filePath(QString::fromUtf8(c.name));
        test::writeBytes(path, c.content);
        const TemplateSummary summary = summarizeTemplateFile(path, c.root, engines());
        EXPECT_EQ(summary.decoded, c.decoded);
        EXPECT_EQ(summary.image, c.image);
        EXPECT_EQ(summary.stateImage, c.stateImage);
        EXPECT_EQ(summary.columns, c.columns);
    }
    // A path that was never written gives an undecoded summary rather than failing the test.
    EXPECT_FALSE(
        summarizeTemplateFile(folder.filePath(u"missing.txt"_qs), TemplateRoot::Skill, engines()).decoded);
}

// A character of the test teams: its primary profession, its skills by id
// and the features the .tesl column counts, one letter each: a attributes,
// r runes, n a name, t a text, 1 and 2 the equipment sets, s an assignee.
struct Member {
    int primary;
    std::array<int, 8> skills;
    // The letters are looked up with strchr, so their order does not matter, and an empty string
    // gives a bare character.
    const char* features;
};

// Builds one character per member, in order, and sets count to their number. Each character gets
// the sword template for both equipment sets, and only the feature letters decide whether a set is
// present.
Team makeTeam(const std::vector<Member>& members) {
    EquipmentTemplate sword;
    EXPECT_TRUE(decodeEquipTemplate(swordOnlyCode(), sword));
    Team team;
    team.count = static_cast<int>(members.size());
    for (std::size_t i = 0; i < members.size(); ++i) {
        const Member& m = members[i];
        const auto has = [&](char feature) { return std::strchr(m.features, feature) != nullptr; };
        TeamCharacter& c = team.characters[i];
        c.skillTemplate.primary = m.primary;
        c.skillTemplate.skills = m.skills;
        if (has('a')) {
            c.skillTemplate.attributeCount = 1;
            c.skillTemplate.attributes[0] = {2, 8};
        }
        c.hasEquipment = has('1');
        c.equipment = sword;
        c.hasWeaponSet2 = has('2');
        c.weaponSet2 = sword;
        // The field is the bonus block followed by the assignee: gAA for runes or AAA otherwise,
        // padded with A to exactly BonusBlockLength characters, then Player when s is set.
        c.assignmentField = (has('r') ? u"gAA"_qs : u"AAA"_qs) + QString(BonusBlockLength - 3, u'A') +
                            (has('s') ? u"Player"_qs : QString());
        // The first line is the name and the rest is the text, so a character with neither still
        // holds a single newline.
        c.characterText = (has('n') ? u"Name"_qs : QString()) + u'\n' + (has('t') ? u"Text"_qs : QString());
    }
    return team;
}

struct TeamCase {
    const char* name;
    Team team;
    Columns columns; // 2 to 4; column 1 follows from the extension
};

// Each team is saved with saveTeamFile and then summarized under the team root.
TEST(TemplateSummary, TeamFiles) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ScriptedMessageService messages;
    const TeamEngines teamEngines{engines().skills, engines().items, engines().attributes, messages};

    // Skills of Prophecies (316), Factions (810), Nightfall (1402), Eye of the
    // North (2008) and Core (320).
    const TeamCase cases[] = {
        // Four characters: two of a feature are half of them, one is not.
        {"four.tesl",
         makeTeam({{5, {316}, "arnt12s"}, {1, {810}, "arn12s"}, {5, {}, "nt"}, {3, {}, ""}}),
         {u"4 \u2013 Warrior, Monk, Mesmer"_qs,
          u"Attribs, Runes, Names, Text, Set1/Armor, Set2, Assignment"_qs, u"Prophecies, Factions"_qs}},
        // Five characters: two are less than half, three are more.
        {"five.tesl",
         makeTeam({{2, {2008}, "arn"}, {2, {1402}, "arn"}, {2, {316}, "a"}, {2, {810}, ""}, {2, {320}, ""}}),
         {u"5 \u2013 Ranger"_qs, u"Attribs"_qs, u"all"_qs}},
        {"core.tesl",
         makeTeam({{1, {320}, ""}, {1, {}, ""}, {1, {}, ""}, {1, {}, ""}}),
         {u"4 \u2013 Warrior"_qs, Dash, u"Core only"_qs}},
        {"\u30C1\u30FC\u30E0.gtb",
         makeTeam({{1, {320}, ""}, {6, {1402}, ""}, {6, {}, ""}, {3, {}, ""}}),
         {u"4 \u2013 Warrior, Monk, Elementalist"_qs, Dash, u"Nightfall"_qs}},
        {"team.myt",
         makeTeam({{7, {810}, "arnt"}, {7, {}, ""}, {7, {}, ""}, {8, {}, ""}}),
         {u"4 \u2013 Assassin, Ritualist"_qs, Dash, u"Factions"_qs}},
    };
    // Professions are listed once each in id order, not member order: primaries 1, 6, 6, 3 give
    // Warrior, Monk, Elementalist. A feature is listed when at least half the characters have it
    // (2 of 4 counts, 2 of 5 does not), and a dash means none qualifies. Campaigns come from the
    // skills: all when every one appears, Core only when nothing else does, and Core is left out
    // next to another campaign.
    for (const TeamCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder.filePath(QString::fromUtf8(c.name));
        // ASSERT stops at the first team that fails to save, since the checks after it would read
        // no file.
        ASSERT_TRUE(saveTeamFile(path, c.team, true, teamEngines));
        const TemplateSummary summary = summarizeTemplateFile(path, TemplateRoot::Team, engines());
        EXPECT_TRUE(summary.decoded);
        EXPECT_EQ(summary.stateImage, -1);
        // Columns 1 to 3 are compared, with the fourth slot cleared on both sides.
        EXPECT_EQ((Columns{summary.columns[1], summary.columns[2], summary.columns[3], QString()}),
                  c.columns);
    }

    // The image and the first-column caption depend on the extension. This loop reads back files
    // the first loop wrote, so it must stay after it.
    struct Kind {
        const char* name;
        int image;
        QString caption;
    };
    const Kind kinds[] = {
        {"four.tesl", TeslImage, u"tessel\u00B2 Team Build"_qs},
        {"\u30C1\u30FC\u30E0.gtb", GtbImage, u"GW Team Builder File"_qs},
        {"team.myt", MytImage, u"myTeammanager File"_qs},
    };
    for (const Kind& k : kinds) {
        const TemplateSummary summary =
            summarizeTemplateFile(folder.filePath(QString::fromUtf8(k.name)), TemplateRoot::Team, engines());
        EXPECT_EQ(summary.image, k.image) << k.name;
        EXPECT_EQ(summary.columns[0], k.caption) << k.name;
    }
}

TEST(TemplateSummary, UnreadableTeamFilesKeepTheirKindAndShowDashes) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const struct {
        const char* name;
        QByteArray content;
        int image;
    } cases[] = {
        {"garbage.tesl", "this is no team", TeslImage},
        {"empty.gtb", "", GtbImage},
        {"huge.myt", QByteArray(1024 * 1024 + 1, 'A'), MytImage},
    };
    for (const auto& c : cases) {
        const QString path = folder.filePath(QString::fromUtf8(c.name));
        test::writeBytes(path, c.content);
        const TemplateSummary summary = summarizeTemplateFile(path, TemplateRoot::Team, engines());
        EXPECT_FALSE(summary.decoded) << c.name;
        EXPECT_EQ(summary.image, c.image) << c.name;
        // Column 0 is blanked on both sides, so only columns 1 to 3 are compared, each against a
        // dash.
        EXPECT_EQ((Columns{QString(), summary.columns[1], summary.columns[2], summary.columns[3]}),
                  (Columns{QString(), Dash, Dash, Dash}))
            << c.name;
    }
}

} // namespace
