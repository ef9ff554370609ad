// The TESL code and the .tesl file: the layout Windows files have, what the
// reader tolerates and rejects, and whole teams round-tripping unchanged.
#include "engine/base/base_engine.h"
#include "engine/base/base_tables.h"
#include "engine/base/template_bits.h"
#include "engine/equipment/equipment_template.h"
#include "engine/equipment/item_database.h"
#include "engine/skills/skill_engine.h"
#include "engine/skills/skill_template.h"
#include "engine/teams/team_file_format.h"
#include "engine/teams/tesl_code.h"
#include "platform/ansi_text.h"
#include "platform/data_libraries.h"
#include "platform/message_service.h"
#include "shipped_data_support.h"
#include "skill_test_support.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace tessel;

namespace {

// The shipped item database with the fixture skills.
struct TeamData {
    // Tests the TESL encoding of a team and the .tesl files that saveTeamFile and loadTeamFile
    // write and read: field layout, header forms, line wrapping, tolerance of quoting and line
    // breaks, and refusals that leave teams and files unchanged. Fixtures come from testData,
    // which pairs the shipped items and base tables with the fixture skill engine. Bars, equipment
    // and weapon sets are made by encoding and then decoding, so they compare equal to what a
    // decode returns. fullTeam fills all twelve characters, and expectSameTeam compares teams
    // field by field. TeslTest supplies a scripted message service, a temporary folder and encode
    // and decode helpers.
    const ItemDatabase& items = test::ShippedData::get().items;
    const BaseTables& base = test::ShippedData::get().base;
    SkillEngine skills = test::fixtureSkillEngine();
};

const TeamData& testData() {
    // Built on first call and shared by every test, so the fixture skill engine is created once.
    static const TeamData data;
    return data;
}

// Public equipment codes of the game: two Monk sets, a Mesmer and a Warrior set.
const QString EquipmentCodes[] = {
    u"PkpBUnYjleqwmkI900mkIDLbikIHRvmkILhzmkINBA"_qs,
    u"Pk5hSly6TjgkuKSF2kEpnm2kEZYZTkE5I61kEZJc2kEpJA"_qs,
    u"Pgp5PCjcJCXhRCWnrwItw0VYkgt3KMSwiJHsIb+K"_qs,
    u"Pg5hnDTTShMRKoVnKyFIpnm5CkMscKBS+lOuAJDrLXgkhF"_qs,
};

EquipmentTemplate makeEquipment(int index) {
    EquipmentTemplate equipment;
    // index % 4 maps any index onto the four codes: makeEquipment(5) gives the second Monk set.
    EXPECT_TRUE(decodeEquipTemplate(EquipmentCodes[index % 4], equipment));
    return equipment;
}

// Only the weapon and off-hand of a code, as a weapon set holds them.
EquipmentTemplate weaponSet(int index) {
    EquipSlots slots = templateToSlots(testData().items, makeEquipment(index));
    // Every slot from the first armour slot through ProgramSlot::Count is marked unused, so only
    // the slots before the armour remain.
    for (int slot = ProgramSlot::FirstArmor; slot <= ProgramSlot::Count; ++slot)
        slots[static_cast<std::size_t>(slot)].inUse = false;
    // Through a code, so that it carries the header fields decoding gives.
    EquipmentTemplate set;
    // Converting the slots back to a template gives no decoded header fields, so a code round-trip
    // adds them and the set compares equal to a decoded one.
    EXPECT_TRUE(decodeEquipTemplate(equipTemplateCode(slotsToTemplate(testData().items, slots), false), set));
    return set;
}

// A template as decoding a code gives it (fitted widths, the new header).
SkillTemplate makeBar(int primary, int secondary, std::vector<AttributeRank> attributes,
                      std::array<int, 8> skills) {
    SkillTemplate bar;
    bar.primary = primary;
    bar.secondary = secondary;
    bar.attributeCount = static_cast<int>(attributes.size());
    for (std::size_t i = 0; i < attributes.size(); ++i)
        bar.attributes[i] = attributes[i];
    bar.skills = skills;
    SkillTemplate decoded;
    // Decoding the written code fits the bit widths and header to the values, so the result equals
    // what a later TESL decode yields.
    EXPECT_TRUE(decodeSkillTemplate(skillTemplateCode(bar, false), testData().skills.skills(), decoded));
    return decoded;
}

TeamCharacter freshCharacter(int primary = 3) {
    TeamCharacter character;
    // A primary and nothing else: no secondary, no attributes and every skill slot empty.
    character.skillTemplate = makeBar(primary, 0, {}, {});
    return character;
}

// Twelve characters with everything a character can hold: equipment, weapon
// sets, bonus blocks, assignees, Windows-1252 texts, one description of the
// longest field the format has (4,095 characters of base64: 3,071 bytes).
Team fullTeam() {
    const std::array<int, 10> skillIds = {1, 5, 25, 57, 782, 952, 1018, 2356, 3000, 4096};
    Team team;
    team.count = Team::MaxCharacters;
    for (int i = 0; i < Team::MaxCharacters; ++i) {
        TeamCharacter& c = team.characters[static_cast<std::size_t>(i)];
        std::array<int, 8> bar{};
        for (int s = 0; s < 8; ++s)
            bar[static_cast<std::size_t>(s)] = skillIds[static_cast<std::size_t>((i + s) % 10)];
        // Primary i % 10 + 1 runs 1 to 10, then 1 and 2. Secondary (i + 3) % 11 runs 3 to 10, then
        // 0, 1, 2 and 3. The second attribute is ID i at rank 9 to 12.
        c.skillTemplate = makeBar(i % 10 + 1, (i + 3) % 11, {{17, 12}, {i, 9 + i % 4}}, bar);
        // The sixth character has equipment stored but flagged absent, so comparisons must skip
        // it.
        c.hasEquipment = i != 5;
        c.equipment = makeEquipment(i);
        c.hasWeaponSet2 = i % 2 == 0;
        c.weaponSet2 = weaponSet(i + 1);
        c.hasWeaponSet3 = i % 3 == 0;
        c.weaponSet3 = weaponSet(i + 2);
        // Only the last character carries a fourth weapon set.
        c.hasWeaponSet4 = i == 11;
        c.weaponSet4 = weaponSet(i + 3);

        QString block;
        for (int k = 0; k < BonusBlockLength; ++k)
            block += QLatin1Char(TemplateAlphabet[(i * 7 + k * 13) % 64]);
        if (i % 4 == 1)
            block = block.left(20) + QString(23, u'A'); // trailing "A" are not written
        // The four assignees cover a non-Latin-1 "€", a twenty-character name, an empty one and a
        // short one, chosen by i % 4.
        const QString assignees[] = {u"Ännchen €"_qs, u"Zwanzig Zeichen Name"_qs, QString(), u"Bob"_qs};
        c.assignmentField = block + assignees[i % 4];

        switch (i) {
        case 0:
            c.characterText = u"Healer\nKeeps the team alive.\n\nLine three: äöü ß «»"_qs;
            break;
        case 1:
            c.characterText = u"\n"_qs;
            break;
        case 2:
            c.characterText = u"no name at all"_qs;
            break;
        case 3:
            // "Long\n" is five characters, and 3,066 x's bring the text to 3,071 single-byte
            // characters.
            c.characterText = u"Long\n"_qs + QString(3071 - 5, u'x');
            break;
        default:
            c.characterText = u"Character %1\nDescription of %1"_qs.arg(i + 1);
        }
    }
    return team;
}

void expectSameCharacter(const TeamCharacter& a, const TeamCharacter& b, int number) {
    SCOPED_TRACE(number);
    EXPECT_TRUE(a.skillTemplate == b.skillTemplate);
    EXPECT_EQ(a.hasEquipment, b.hasEquipment);
    // Stored equipment is only compared when a flags it present.
    EXPECT_TRUE(!a.hasEquipment || a.equipment == b.equipment);
    EXPECT_EQ(a.hasWeaponSet2, b.hasWeaponSet2);
    EXPECT_TRUE(!a.hasWeaponSet2 || a.weaponSet2 == b.weaponSet2);
    EXPECT_EQ(a.hasWeaponSet3, b.hasWeaponSet3);
    EXPECT_TRUE(!a.hasWeaponSet3 || a.weaponSet3 == b.weaponSet3);
    EXPECT_EQ(a.hasWeaponSet4, b.hasWeaponSet4);
    EXPECT_TRUE(!a.hasWeaponSet4 || a.weaponSet4 == b.weaponSet4);
    EXPECT_EQ(a.assignmentField, b.assignmentField);
    EXPECT_EQ(a.characterText, b.characterText);
}

void expectSameTeam(const Team& a, const Team& b) {
    // A count mismatch returns from this helper at once, so the loop never reads beyond the
    // shorter team.
    ASSERT_EQ(a.count, b.count);
    for (int i = 0; i < a.count; ++i)
        expectSameCharacter(a.characters[static_cast<std::size_t>(i)],
                            b.characters[static_cast<std::size_t>(i)], i + 1);
}

class TeslTest : public ::testing::Test {
protected:
    TeamEngines engines() {
        // Built per call, and each one refers to the fixture's messages, so messages from saves
        // and loads land there.
        return {testData().skills, testData().items, testData().base.attributes, messages};
    }

    QString codeOf(const Team& team) {
        const std::optional<QStringList> lines = encodeTeslCode(team, messages);
        EXPECT_TRUE(lines.has_value());
        return lines ? lines->join(QString()) : QString();
    }

    // What follows the header, "<" included.
    QString payloadOf(const Team& team) {
        const QString code = codeOf(team);
        EXPECT_TRUE(code.startsWith(TeslHeader));
        return code.mid(TeslHeader.size());
    }

    bool decode(const QString& text, Team& team) {
        // Decoding takes only the skill list, so messages sees nothing from it.
        return decodeTeslCode(text, testData().skills.skills(), team).ok();
    }

    ScriptedMessageService messages;
    QTemporaryDir folder;
};

Team oneCharacterTeam(const TeamCharacter& character) {
    Team team;
    team.count = 1;
    team.characters[0] = character;
    return team;
}

} // namespace

TEST_F(TeslTest, CharacterFieldsAreWrittenWithTheirLengths) {
    const TeamCharacter fresh = freshCharacter();
    const QString skill = skillTemplateCode(fresh.skillTemplate, false);
    // A skill field is one alphabet character for the code's length, followed by the code.
    const QString skillField = QLatin1Char(TemplateAlphabet[skill.size()]) + skill;

    TeamCharacter bonusAndAssignee = fresh;
    // Bonus "ZU" padded with 41 "A" to a 43-character block, then the assignee.
    bonusAndAssignee.assignmentField = u"ZU"_qs + QString(41, u'A') + u"Bob"_qs;

    const QString equipmentCode = equipTemplateCode(makeEquipment(0), false);
    TeamCharacter equipped = fresh;
    equipped.hasWeaponSet3 = true;
    equipped.weaponSet3 = makeEquipment(0);

    struct Case {
        const char* what;
        TeamCharacter character;
        QString afterSkill;
    };
    const Case cases[] = {
        // No equipment: "AAAA"; an all-"A" block: length 0; one line feed: "AC" + "Cg".
        {"fresh", fresh, u"AAAAAAACCg<"_qs},
        {"bonus and assignee", bonusAndAssignee, u"AAAACZUEQm9iACCg<"_qs},
        {"weapon set 3", equipped,
         u"AA"_qs + QLatin1Char(TemplateAlphabet[equipmentCode.size()]) + equipmentCode + u"AAAACCg<"_qs},
    };
    // Each case is checked twice: against the exact text written, and as a round trip back to the
    // same team.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(payloadOf(oneCharacterTeam(c.character)), skillField + c.afterSkill);

        Team decoded;
        ASSERT_TRUE(decode(codeOf(oneCharacterTeam(c.character)), decoded));
        expectSameTeam(decoded, oneCharacterTeam(c.character));
    }
    // Encoding these characters raises no message.
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(TeslTest, HeaderVariants) {
    const QString payload = payloadOf(oneCharacterTeam(freshCharacter()));
    struct Case {
        QString text;
        bool accepted;
    };
    // The accepted headers show the form: lowercase "tesl" at the very start, four decimal digits,
    // optionally "?" and any text, then ">". A payload still needs a character and a closing "<".
    const Case cases[] = {
        {TeslHeader + payload, true},
        {u"tesl0000>"_qs + payload, true},
        {u"tesl1234?any text at all>"_qs + payload, true},
        {u"tesl9999>"_qs + payload, true},
        {u"tesl00a0>"_qs + payload, false},
        {u"tesl-001>"_qs + payload, false}, // reads as −1
        {u"tesl 000>"_qs + payload, false},
        {u"TESL0000>"_qs + payload, false},
        {u" tesl0000>"_qs + payload, false},
        {u"tesl"_qs, false},
        {u"tesl0000"_qs + payload, false},                    // no ">": nothing is payload
        {u"tesl0000>"_qs + payload.chopped(1), false},        // no "<"
        {u"tesl0000>  \r\n> <"_qs, false},                    // nothing in between
        {u"tesl0000>"_qs + payload.left(5) + u"<"_qs, false}, // ends inside the character
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.left(40).toStdString());
        Team team = fullTeam();
        QString error;
        // The assignment inside the comparison keeps error for the message on the next line.
        EXPECT_EQ(
            (error = test::failureOf(decodeTeslCode(c.text, testData().skills.skills(), team))).isEmpty(),
            c.accepted);
        EXPECT_EQ(error.isEmpty(), c.accepted) << error.toStdString();
        // Rejected codes leave the full twelve-character team in place.
        EXPECT_EQ(team.count, c.accepted ? 1 : Team::MaxCharacters) << "a rejected code changes nothing";
    }
}

TEST_F(TeslTest, EquipmentFieldsThatDoNotDecodeStillCountAsPresent) {
    // A skill code where an equipment code belongs: the set is there (a fresh
    // one), and the fields after it are read where they stand.
    const QString skill = skillTemplateCode(freshCharacter().skillTemplate, false);
    EquipmentTemplate notEquipment;
    // This guarantees the field below really fails as equipment.
    ASSERT_FALSE(decodeEquipTemplate(skill, notEquipment));
    const QString field = QLatin1Char(TemplateAlphabet[skill.size()]) + skill;

    for (int set = 0; set < 4; ++set) {
        SCOPED_TRACE(set + 1);
        QString payload = field;
        // Set n gets the skill field and the three other positions get "A", which marks a set
        // absent.
        for (int i = 0; i < 4; ++i)
            payload += i == set ? field : u"A"_qs;
        payload += u"CZUEQm9iACCg<"_qs; // bonus "ZU", assignee "Bob", one line feed

        Team team;
        ASSERT_TRUE(decode(TeslHeader + payload, team));
        ASSERT_EQ(team.count, 1);
        const TeamCharacter& c = team.characters[0];
        const std::array<std::pair<bool, const EquipmentTemplate*>, 4> sets = {{
            {c.hasEquipment, &c.equipment},
            {c.hasWeaponSet2, &c.weaponSet2},
            {c.hasWeaponSet3, &c.weaponSet3},
            {c.hasWeaponSet4, &c.weaponSet4},
        }};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(sets[static_cast<std::size_t>(i)].first, i == set) << "set " << i + 1;
            // A field that does not decode is still flagged present, but holds a default template.
            EXPECT_TRUE(*sets[static_cast<std::size_t>(i)].second == EquipmentTemplate{}) << "set " << i + 1;
        }
        // The skill, bonus, assignee and text read correctly, so the bad field was skipped by its
        // length prefix.
        EXPECT_EQ(c.skillTemplate.primary, 3);
        EXPECT_EQ(c.assignmentField, u"ZU"_qs + QString(41, u'A') + u"Bob"_qs);
        EXPECT_EQ(c.characterText, u"\n");
    }
}

TEST_F(TeslTest, LineBreaksBlanksAndQuoteMarksInThePayloadDoNoHarm) {
    const Team team = fullTeam();
    const QString code = codeOf(team);
    const qsizetype payloadStart = code.indexOf(u'>') + 1;

    // A mail reply quotes every line with "> " and breaks lines anew.
    QString quoted = code.left(payloadStart);
    // Every 17 payload characters get CR LF, "> " and a tab, as a quoting mail reply would add.
    for (qsizetype i = payloadStart; i < code.size(); i += 17)
        quoted += code.mid(i, 17) + u"\r\n> \t"_qs;

    // The second text is the encoder's own lines joined with CR LF.
    for (const QString& text : {quoted, encodeTeslCode(team, messages)->join(u"\r\n"_qs)}) {
        Team decoded;
        ASSERT_TRUE(decode(text, decoded));
        expectSameTeam(decoded, team);
    }
}

TEST_F(TeslTest, LinesHoldEightyCharacters) {
    // The description moves the code's length in steps, the bonus field one
    // character at a time: find codes of 240 and 241 characters.
    const auto team = [](int textBytes, int bonusLength) {
        TeamCharacter character = freshCharacter();
        // Each "B" adds one character to the written bonus, and the trailing "A" padding is not
        // written.
        character.assignmentField =
            QString(bonusLength, u'B') + QString(BonusBlockLength - bonusLength, u'A');
        character.characterText = u"\n"_qs + QString(textBytes, u'x');
        return oneCharacterTeam(character);
    };
    int textBytes = 0;
    int bonusLength = -1;
    // Grows the text until a code of at most 240 characters can reach 240 through the bonus alone.
    // For example, a 235-character code gives bonusLength 5.
    for (; textBytes < 200 && bonusLength < 0; ++textBytes) {
        const auto length = static_cast<int>(codeOf(team(textBytes, 0)).size());
        if (length <= 240 && 241 - length < BonusBlockLength)
            bonusLength = 240 - length;
    }
    ASSERT_GE(bonusLength, 0);
    // The loop's increment ran once more after the match, so this undoes it.
    --textBytes;

    const QStringList three = *encodeTeslCode(team(textBytes, bonusLength), messages);
    // 240 characters split into exactly three lines of 80, the header included in the first.
    ASSERT_EQ(three.size(), 3);
    EXPECT_EQ(three[0], codeOf(team(textBytes, bonusLength)).left(80)) << "the header counts";
    EXPECT_EQ(three[1].size(), 80);
    EXPECT_EQ(three[2].size(), 80);
    EXPECT_TRUE(three[2].endsWith(u'<'));

    // One more bonus character makes 241, so a fourth line holds only the closing "<".
    const QStringList four = *encodeTeslCode(team(textBytes, bonusLength + 1), messages);
    ASSERT_EQ(four.size(), 4);
    EXPECT_EQ(four[2].size(), 80);
    EXPECT_EQ(four[3], u"<");
}

TEST_F(TeslTest, TwelveCharactersRoundTripThroughATeslFile) {
    const Team team = fullTeam();
    const QString path = folder.filePath(u"team.tesl"_qs);
    const Result<void> saved = saveTeamFile(path, team, true, engines());
    ASSERT_TRUE(saved) << saved.error().toStdString();
    EXPECT_TRUE(messages.shown().empty());

    const QByteArray bytes = test::readBytes(path);
    // The bytes are Windows-1252, not UTF-8, as the expected header bytes show.
    EXPECT_TRUE(bytes.startsWith("tesl0000?download tessel\xB2")) << "Windows-1252, as Windows writes it";
    EXPECT_TRUE(bytes.endsWith("<\r\n"));
    // Dropping the final CR LF and splitting on LF leaves each line but the last at 80 characters
    // plus its CR.
    const QList<QByteArray> lines = bytes.chopped(2).split('\n');
    ASSERT_GT(lines.size(), 1);
    for (qsizetype i = 0; i + 1 < lines.size(); ++i)
        EXPECT_EQ(lines[i].size(), 81) << "80 characters and CR";
    EXPECT_GE(lines.back().size(), 1);
    EXPECT_LE(lines.back().size(), 80) << "the rest of the code";
    // The file is the encoder's lines joined with CR LF, converted to ANSI, plus a final CR LF.
    EXPECT_EQ(bytes, textToAnsi(encodeTeslCode(team, messages)->join(u"\r\n"_qs)) + "\r\n");

    Team loaded = fullTeam();
    // A shorter team beforehand shows that the load sets the count, not just the characters.
    loaded.count = 4;
    QString error;
    ASSERT_TRUE((error = test::failureOf(loadTeamFile(path, engines(), loaded))).isEmpty())
        << error.toStdString();
    expectSameTeam(loaded, team);
}

TEST_F(TeslTest, KeepAssignmentsOffWritesBonusesButNoAssignees) {
    const Team team = fullTeam();
    const QString path = folder.filePath(u"team.tesl"_qs);
    ASSERT_TRUE(saveTeamFile(path, team, false, engines()));
    // The save leaves out assignees without changing the team in memory.
    expectSameTeam(team, fullTeam()); // the team in memory keeps its assignees

    Team loaded;
    ASSERT_TRUE(loadTeamFile(path, engines(), loaded));
    ASSERT_EQ(loaded.count, team.count);
    for (int i = 0; i < team.count; ++i) {
        const auto index = static_cast<std::size_t>(i);
        // Only the 43-character bonus block survives. Trailing "A" that were not written come
        // back, so the block compares equal in full.
        EXPECT_EQ(loaded.characters[index].assignmentField, team.characters[index].assignmentField.left(43));
        EXPECT_EQ(loaded.characters[index].characterText, team.characters[index].characterText);
    }
}

TEST_F(TeslTest, TruncatedCodesAreRejected) {
    Team two = fullTeam();
    two.count = 2;
    // The closing "<" is dropped so that each cut can append its own.
    const QString payload = payloadOf(two).chopped(1);
    // The cut that ends exactly after the first character's fields, before its "<".
    const qsizetype firstEnd = payloadOf(oneCharacterTeam(two.characters[0])).size() - 1;

    for (qsizetype cut = 0; cut <= payload.size(); ++cut) {
        Team team = fullTeam();
        // Only a cut at a character boundary decodes. A cut at 0 leaves ">" then "<" with nothing
        // between, which is refused.
        const bool complete = cut == firstEnd || cut == payload.size();
        EXPECT_EQ(decode(TeslHeader + payload.left(cut) + u'<', team), complete) << cut;
        // A refused cut leaves all twelve characters, and an accepted one sets one or two.
        EXPECT_EQ(team.count, complete ? (cut == firstEnd ? 1 : 2) : Team::MaxCharacters) << cut;
    }
}

TEST_F(TeslTest, NothingOfThePreviousTeamSurvivesALoad) {
    Team team = fullTeam();
    ASSERT_TRUE(decode(codeOf(oneCharacterTeam(freshCharacter())), team));
    EXPECT_EQ(team.count, 1);
    expectSameCharacter(team.characters[0], freshCharacter(), 1);
    // Characters 2 to 12 return to default, so no field of the earlier team remains past the new
    // count.
    for (int i = 1; i < Team::MaxCharacters; ++i)
        expectSameCharacter(team.characters[static_cast<std::size_t>(i)], TeamCharacter{}, i + 1);
}

TEST_F(TeslTest, FieldsTheFormatCannotHoldAreRefusedAndNothingIsWritten) {
    SkillTemplate wideSkills = freshCharacter().skillTemplate;
    wideSkills.attributeCount = 15;
    // Attribute IDs this large cannot fit in the skill field's width, so the encoder refuses them.
    for (int i = 0; i < 15; ++i)
        wideSkills.attributes[static_cast<std::size_t>(i)] = {40000 + i, 12};
    EquipmentTemplate wideEquipment;
    wideEquipment.itemBits = 15;
    wideEquipment.modifierBits = 15;
    wideEquipment.itemCount = 7;
    for (int i = 0; i < 7; ++i)
        wideEquipment.items[static_cast<std::size_t>(i)] = {i, 30000 + i, 3, 9, {30001, 30002, 30003}};

    struct Case {
        QString message;
        std::function<void(TeamCharacter&)> change;
    };
    const Case cases[] = {
        {u"Skill code too long!"_qs, [&](TeamCharacter& c) { c.skillTemplate = wideSkills; }},
        {u"Equipment code too long!"_qs,
         [&](TeamCharacter& c) {
             c.hasEquipment = true;
             c.equipment = wideEquipment;
         }},
        {u"Weapon Set 2 code too long!"_qs,
         [&](TeamCharacter& c) {
             c.hasWeaponSet2 = true;
             c.weaponSet2 = wideEquipment;
         }},
        {u"Weapon Set 3 code too long!"_qs,
         [&](TeamCharacter& c) {
             c.hasWeaponSet3 = true;
             c.weaponSet3 = wideEquipment;
         }},
        {u"Weapon Set 4 code too long!"_qs,
         [&](TeamCharacter& c) {
             c.hasWeaponSet4 = true;
             c.weaponSet4 = wideEquipment;
         }},
        // 3,072 bytes take 4,096 characters of base64.
        {u"Description too long!"_qs,
         [](TeamCharacter& c) { c.characterText = u"Name\n"_qs + QString(3067, u'x'); }},
    };
    const QString path = folder.filePath(u"team.tesl"_qs);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        Team team = fullTeam();
        // The change goes to the eighth character, so the earlier characters have already been
        // encoded before the refusal.
        c.change(team.characters[7]);
        // Cleared so that shown() holds only this case's message.
        messages.clear();
        EXPECT_FALSE(encodeTeslCode(team, messages).has_value());
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.shown()[0].text, c.message);
        EXPECT_EQ(messages.shown()[0].caption, u"TESL error");

        // The file exists beforehand, so a failed save is shown to leave its contents as they
        // were.
        test::writeBytes(path, "the file as it was");
        const Result<void> saved = saveTeamFile(path, team, true, engines());
        EXPECT_FALSE(saved);
        EXPECT_FALSE(saved.error().isEmpty());
        EXPECT_EQ(test::readBytes(path), "the file as it was");
    }
}

TEST_F(TeslTest, TeamFilesGoByTheirExactExtension) {
    const Team team = fullTeam();
    // A path with folders in front still resolves by its extension.
    EXPECT_NE(teamFileFormatFor(u"/x/team.tesl"_qs), nullptr);
    // Case, a different extension, no extension and a second extension after .tesl are all
    // refused.
    for (const QString& name : {u"team.TESL"_qs, u"team.txt"_qs, u"team"_qs, u"team.tesl.bak"_qs}) {
        SCOPED_TRACE(name.toStdString());
        const QString path = folder.filePath(name);
        EXPECT_FALSE(saveTeamFile(path, team, true, engines()));
        // A refused save creates no file.
        EXPECT_FALSE(QFile::exists(path));
        // A valid TESL fixture under these names is still refused on load, so the extension alone
        // decides.
        test::writeBytes(path, test::readBytes(test::fixturePath(u"teams/tesl/two_characters.tesl"_qs)));
        Team loaded;
        EXPECT_FALSE(loadTeamFile(path, engines(), loaded));
    }

    Team loaded = team;
    EXPECT_FALSE(loadTeamFile(folder.filePath(u"missing.tesl"_qs), engines(), loaded));
    const QString broken = folder.filePath(u"broken.tesl"_qs);
    // A header and payload with no closing "<" are refused.
    test::writeBytes(broken, "tesl0000>QUFB");
    EXPECT_FALSE(loadTeamFile(broken, engines(), loaded));
    // Neither the missing file nor the broken one changed the team.
    expectSameTeam(loaded, team);
}

TEST_F(TeslTest, AHandWrittenFileOpens) {
    // Two characters as a mail client passed them on: quoted, rewrapped, with a
    // header of other digits and credit text.
    Team team;
    ASSERT_TRUE(loadTeamFile(test::fixturePath(u"teams/tesl/two_characters.tesl"_qs), engines(), team));
    ASSERT_EQ(team.count, 2);
    const TeamCharacter& first = team.characters[0];
    EXPECT_EQ(first.skillTemplate.primary, 3);
    EXPECT_TRUE(first.hasEquipment);
    EXPECT_TRUE(first.equipment == makeEquipment(0));
    EXPECT_FALSE(first.hasWeaponSet2);
    EXPECT_EQ(first.assignmentField, u"ZU"_qs + QString(41, u'A') + u"Bob"_qs);
    EXPECT_EQ(first.characterText, u"Healer\nStays behind."_qs);
    EXPECT_EQ(team.characters[1].characterText, u"\n");
    // The second character's bonus block is all "A", so nothing is set.
    EXPECT_EQ(team.characters[1].assignmentField, QString(43, u'A'));
}
