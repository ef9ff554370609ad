// The TESL code and the .tesl file: the layout Windows files have, what the
// reader tolerates and rejects, and whole teams round-tripping unchanged.
#include "engine/base/base_engine.h"
#include "engine/base/base_tables.h"
#include "engine/base/template_bits.h"
#include "engine/equipment/equip_template.h"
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
    const ItemDatabase& items = test::ShippedData::Get().items;
    const BaseTables& base = test::ShippedData::Get().base;
    TTesselSkillEngine skills = test::FixtureSkillEngine();
};

const TeamData& Data() {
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

TEquipTemplate Equipment(int index) {
    TEquipTemplate equipment;
    EXPECT_TRUE(DecodeEquipTemplate(EquipmentCodes[index % 4], equipment));
    return equipment;
}

// Only the weapon and off-hand of a code, as a weapon set holds them.
TEquipTemplate WeaponSet(int index) {
    EquipSlots slots = TemplateToSlots(Data().items, Equipment(index));
    for (int slot = ProgramSlot::FirstArmor; slot <= ProgramSlot::Count; ++slot)
        slots[static_cast<std::size_t>(slot)].InUse = false;
    // Through a code, so that it carries the header fields decoding gives.
    TEquipTemplate set;
    EXPECT_TRUE(DecodeEquipTemplate(EquipTemplateCode(SlotsToTemplate(Data().items, slots), false), set));
    return set;
}

// A template as decoding a code gives it (fitted widths, the new header).
TSkillTemplate Bar(int primary, int secondary, std::vector<TSkillAttribute> attributes,
                   std::array<int, 8> skills) {
    TSkillTemplate bar;
    bar.Primary = primary;
    bar.Secondary = secondary;
    bar.AttributeCount = static_cast<int>(attributes.size());
    for (std::size_t i = 0; i < attributes.size(); ++i)
        bar.Attributes[i] = attributes[i];
    bar.Skills = skills;
    TSkillTemplate decoded;
    EXPECT_TRUE(DecodeSkillTemplate(SkillTemplateCode(bar, false), Data().skills.skills(), decoded));
    return decoded;
}

TCharakter FreshCharacter(int primary = 3) {
    TCharakter character;
    character.SkillTemplate = Bar(primary, 0, {}, {});
    return character;
}

// Twelve characters with everything a character can hold: equipment, weapon
// sets, bonus blocks, assignees, Windows-1252 texts, one description of the
// longest field the format has (4,095 characters of base64: 3,071 bytes).
TBank FullTeam() {
    const std::array<int, 10> skillIds = {1, 5, 25, 57, 782, 952, 1018, 2356, 3000, 4096};
    TBank team;
    team.Count = TBank::MaxCharacters;
    for (int i = 0; i < TBank::MaxCharacters; ++i) {
        TCharakter& c = team.Characters[static_cast<std::size_t>(i)];
        std::array<int, 8> bar{};
        for (int s = 0; s < 8; ++s)
            bar[static_cast<std::size_t>(s)] = skillIds[static_cast<std::size_t>((i + s) % 10)];
        c.SkillTemplate = Bar(i % 10 + 1, (i + 3) % 11, {{17, 12}, {i, 9 + i % 4}}, bar);
        c.HasEquipment = i != 5;
        c.Equipment = Equipment(i);
        c.HasWeaponSet2 = i % 2 == 0;
        c.WeaponSet2 = WeaponSet(i + 1);
        c.HasWeaponSet3 = i % 3 == 0;
        c.WeaponSet3 = WeaponSet(i + 2);
        c.HasWeaponSet4 = i == 11;
        c.WeaponSet4 = WeaponSet(i + 3);

        QString block;
        for (int k = 0; k < BonusBlockLength; ++k)
            block += QLatin1Char(TemplateAlphabet[(i * 7 + k * 13) % 64]);
        if (i % 4 == 1)
            block = block.left(20) + QString(23, u'A'); // trailing "A" are not written
        const QString assignees[] = {u"Ännchen €"_qs, u"Zwanzig Zeichen Name"_qs, QString(), u"Bob"_qs};
        c.AssignmentField = block + assignees[i % 4];

        switch (i) {
        case 0:
            c.CharacterText = u"Healer\nKeeps the team alive.\n\nLine three: äöü ß «»"_qs;
            break;
        case 1:
            c.CharacterText = u"\n"_qs;
            break;
        case 2:
            c.CharacterText = u"no name at all"_qs;
            break;
        case 3:
            c.CharacterText = u"Long\n"_qs + QString(3071 - 5, u'x');
            break;
        default:
            c.CharacterText = u"Character %1\nDescription of %1"_qs.arg(i + 1);
        }
    }
    return team;
}

void ExpectSameCharacter(const TCharakter& a, const TCharakter& b, int number) {
    SCOPED_TRACE(number);
    EXPECT_TRUE(a.SkillTemplate == b.SkillTemplate);
    EXPECT_EQ(a.HasEquipment, b.HasEquipment);
    EXPECT_TRUE(!a.HasEquipment || a.Equipment == b.Equipment);
    EXPECT_EQ(a.HasWeaponSet2, b.HasWeaponSet2);
    EXPECT_TRUE(!a.HasWeaponSet2 || a.WeaponSet2 == b.WeaponSet2);
    EXPECT_EQ(a.HasWeaponSet3, b.HasWeaponSet3);
    EXPECT_TRUE(!a.HasWeaponSet3 || a.WeaponSet3 == b.WeaponSet3);
    EXPECT_EQ(a.HasWeaponSet4, b.HasWeaponSet4);
    EXPECT_TRUE(!a.HasWeaponSet4 || a.WeaponSet4 == b.WeaponSet4);
    EXPECT_EQ(a.AssignmentField, b.AssignmentField);
    EXPECT_EQ(a.CharacterText, b.CharacterText);
}

void ExpectSameTeam(const TBank& a, const TBank& b) {
    ASSERT_EQ(a.Count, b.Count);
    for (int i = 0; i < a.Count; ++i)
        ExpectSameCharacter(a.Characters[static_cast<std::size_t>(i)],
                            b.Characters[static_cast<std::size_t>(i)], i + 1);
}

class TeslTest : public ::testing::Test {
protected:
    TeamEngines Engines() { return {Data().skills, Data().items, Data().base.attributes, messages}; }

    QString Code(const TBank& team) {
        const std::optional<QStringList> lines = EncodeTeslCode(team, messages);
        EXPECT_TRUE(lines.has_value());
        return lines ? lines->join(QString()) : QString();
    }

    // What follows the header, "<" included.
    QString Payload(const TBank& team) {
        const QString code = Code(team);
        EXPECT_TRUE(code.startsWith(TeslHeader));
        return code.mid(TeslHeader.size());
    }

    bool Decode(const QString& text, TBank& team) {
        return DecodeTeslCode(text, Data().skills.skills(), team);
    }

    ScriptedMessageService messages;
    QTemporaryDir folder;
};

TBank OneCharacterTeam(const TCharakter& character) {
    TBank team;
    team.Count = 1;
    team.Characters[0] = character;
    return team;
}

} // namespace

TEST_F(TeslTest, CharacterFieldsAreWrittenWithTheirLengths) {
    const TCharakter fresh = FreshCharacter();
    const QString skill = SkillTemplateCode(fresh.SkillTemplate, false);
    const QString skillField = QLatin1Char(TemplateAlphabet[skill.size()]) + skill;

    TCharakter bonusAndAssignee = fresh;
    bonusAndAssignee.AssignmentField = u"ZU"_qs + QString(41, u'A') + u"Bob"_qs;

    const QString equipmentCode = EquipTemplateCode(Equipment(0), false);
    TCharakter equipped = fresh;
    equipped.HasWeaponSet3 = true;
    equipped.WeaponSet3 = Equipment(0);

    struct Case {
        const char* what;
        TCharakter character;
        QString afterSkill;
    };
    const Case cases[] = {
        // No equipment: "AAAA"; an all-"A" block: length 0; one line feed: "AC" + "Cg".
        {"fresh", fresh, u"AAAAAAACCg<"_qs},
        {"bonus and assignee", bonusAndAssignee, u"AAAACZUEQm9iACCg<"_qs},
        {"weapon set 3", equipped,
         u"AA"_qs + QLatin1Char(TemplateAlphabet[equipmentCode.size()]) + equipmentCode + u"AAAACCg<"_qs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Payload(OneCharacterTeam(c.character)), skillField + c.afterSkill);

        TBank decoded;
        ASSERT_TRUE(Decode(Code(OneCharacterTeam(c.character)), decoded));
        ExpectSameTeam(decoded, OneCharacterTeam(c.character));
    }
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(TeslTest, HeaderVariants) {
    const QString payload = Payload(OneCharacterTeam(FreshCharacter()));
    struct Case {
        QString text;
        bool accepted;
    };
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
        TBank team = FullTeam();
        QString error;
        EXPECT_EQ(DecodeTeslCode(c.text, Data().skills.skills(), team, &error), c.accepted);
        EXPECT_EQ(error.isEmpty(), c.accepted) << error.toStdString();
        EXPECT_EQ(team.Count, c.accepted ? 1 : TBank::MaxCharacters) << "a rejected code changes nothing";
    }
}

TEST_F(TeslTest, LineBreaksBlanksAndQuoteMarksInThePayloadDoNoHarm) {
    const TBank team = FullTeam();
    const QString code = Code(team);
    const qsizetype payloadStart = code.indexOf(u'>') + 1;

    // A mail reply quotes every line with "> " and breaks lines anew.
    QString quoted = code.left(payloadStart);
    for (qsizetype i = payloadStart; i < code.size(); i += 17)
        quoted += code.mid(i, 17) + u"\r\n> \t"_qs;

    for (const QString& text : {quoted, EncodeTeslCode(team, messages)->join(u"\r\n"_qs)}) {
        TBank decoded;
        ASSERT_TRUE(Decode(text, decoded));
        ExpectSameTeam(decoded, team);
    }
}

TEST_F(TeslTest, LinesHoldEightyCharacters) {
    // The description moves the code's length in steps, the bonus field one
    // character at a time: find codes of 240 and 241 characters.
    const auto team = [](int textBytes, int bonusLength) {
        TCharakter character = FreshCharacter();
        character.AssignmentField =
            QString(bonusLength, u'B') + QString(BonusBlockLength - bonusLength, u'A');
        character.CharacterText = u"\n"_qs + QString(textBytes, u'x');
        return OneCharacterTeam(character);
    };
    int textBytes = 0;
    int bonusLength = -1;
    for (; textBytes < 200 && bonusLength < 0; ++textBytes) {
        const auto length = static_cast<int>(Code(team(textBytes, 0)).size());
        if (length <= 240 && 241 - length < BonusBlockLength)
            bonusLength = 240 - length;
    }
    ASSERT_GE(bonusLength, 0);
    --textBytes;

    const QStringList three = *EncodeTeslCode(team(textBytes, bonusLength), messages);
    ASSERT_EQ(three.size(), 3);
    EXPECT_EQ(three[0], Code(team(textBytes, bonusLength)).left(80)) << "the header counts";
    EXPECT_EQ(three[1].size(), 80);
    EXPECT_EQ(three[2].size(), 80);
    EXPECT_TRUE(three[2].endsWith(u'<'));

    const QStringList four = *EncodeTeslCode(team(textBytes, bonusLength + 1), messages);
    ASSERT_EQ(four.size(), 4);
    EXPECT_EQ(four[2].size(), 80);
    EXPECT_EQ(four[3], u"<");
}

TEST_F(TeslTest, TwelveCharactersRoundTripThroughATeslFile) {
    const TBank team = FullTeam();
    const QString path = folder.filePath(u"team.tesl"_qs);
    QString error;
    ASSERT_TRUE(SaveTeamFile(path, team, true, Engines(), &error)) << error.toStdString();
    EXPECT_TRUE(messages.shown().empty());

    const QByteArray bytes = test::ReadBytes(path);
    EXPECT_TRUE(bytes.startsWith("tesl0000?download tessel\xB2")) << "Windows-1252, as Windows writes it";
    EXPECT_TRUE(bytes.endsWith("<\r\n"));
    const QList<QByteArray> lines = bytes.chopped(2).split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].size(), i + 1 < lines.size() ? 81 : lines[i].size()) << "80 characters and CR";

    TBank loaded = FullTeam();
    loaded.Count = 4;
    ASSERT_TRUE(LoadTeamFile(path, Engines(), loaded, &error)) << error.toStdString();
    ExpectSameTeam(loaded, team);
}

TEST_F(TeslTest, KeepAssignmentsOffWritesBonusesButNoAssignees) {
    const TBank team = FullTeam();
    const QString path = folder.filePath(u"team.tesl"_qs);
    ASSERT_TRUE(SaveTeamFile(path, team, false, Engines()));
    ExpectSameTeam(team, FullTeam()); // the team in memory keeps its assignees

    TBank loaded;
    ASSERT_TRUE(LoadTeamFile(path, Engines(), loaded));
    ASSERT_EQ(loaded.Count, team.Count);
    for (int i = 0; i < team.Count; ++i) {
        const auto index = static_cast<std::size_t>(i);
        EXPECT_EQ(loaded.Characters[index].AssignmentField, team.Characters[index].AssignmentField.left(43));
        EXPECT_EQ(loaded.Characters[index].CharacterText, team.Characters[index].CharacterText);
    }
}

TEST_F(TeslTest, TruncatedCodesAreRejected) {
    TBank two = FullTeam();
    two.Count = 2;
    const QString payload = Payload(two).chopped(1);
    const qsizetype firstEnd = Payload(OneCharacterTeam(two.Characters[0])).size() - 1;

    for (qsizetype cut = 0; cut <= payload.size(); ++cut) {
        TBank team = FullTeam();
        const bool complete = cut == firstEnd || cut == payload.size();
        EXPECT_EQ(Decode(TeslHeader + payload.left(cut) + u'<', team), complete) << cut;
        EXPECT_EQ(team.Count, complete ? (cut == firstEnd ? 1 : 2) : TBank::MaxCharacters) << cut;
    }
}

TEST_F(TeslTest, NothingOfThePreviousTeamSurvivesALoad) {
    TBank team = FullTeam();
    ASSERT_TRUE(Decode(Code(OneCharacterTeam(FreshCharacter())), team));
    EXPECT_EQ(team.Count, 1);
    ExpectSameCharacter(team.Characters[0], FreshCharacter(), 1);
    for (int i = 1; i < TBank::MaxCharacters; ++i)
        ExpectSameCharacter(team.Characters[static_cast<std::size_t>(i)], TCharakter{}, i + 1);
}

TEST_F(TeslTest, FieldsTheFormatCannotHoldAreRefusedAndNothingIsWritten) {
    TSkillTemplate wideSkills = FreshCharacter().SkillTemplate;
    wideSkills.AttributeCount = 15;
    for (int i = 0; i < 15; ++i)
        wideSkills.Attributes[static_cast<std::size_t>(i)] = {40000 + i, 12};
    TEquipTemplate wideEquipment;
    wideEquipment.ItemBits = 15;
    wideEquipment.ModifierBits = 15;
    wideEquipment.ItemCount = 7;
    for (int i = 0; i < 7; ++i)
        wideEquipment.Items[static_cast<std::size_t>(i)] = {i, 30000 + i, 3, 9, {30001, 30002, 30003}};

    struct Case {
        QString message;
        std::function<void(TCharakter&)> change;
    };
    const Case cases[] = {
        {u"Skill code too long!"_qs, [&](TCharakter& c) { c.SkillTemplate = wideSkills; }},
        {u"Equipment code too long!"_qs,
         [&](TCharakter& c) {
             c.HasEquipment = true;
             c.Equipment = wideEquipment;
         }},
        {u"Weapon Set 2 code too long!"_qs,
         [&](TCharakter& c) {
             c.HasWeaponSet2 = true;
             c.WeaponSet2 = wideEquipment;
         }},
        {u"Weapon Set 3 code too long!"_qs,
         [&](TCharakter& c) {
             c.HasWeaponSet3 = true;
             c.WeaponSet3 = wideEquipment;
         }},
        {u"Weapon Set 4 code too long!"_qs,
         [&](TCharakter& c) {
             c.HasWeaponSet4 = true;
             c.WeaponSet4 = wideEquipment;
         }},
        // 3,072 bytes take 4,096 characters of base64.
        {u"Description too long!"_qs,
         [](TCharakter& c) { c.CharacterText = u"Name\n"_qs + QString(3067, u'x'); }},
    };
    const QString path = folder.filePath(u"team.tesl"_qs);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        TBank team = FullTeam();
        c.change(team.Characters[7]);
        messages.clear();
        EXPECT_FALSE(EncodeTeslCode(team, messages).has_value());
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.shown()[0].text, c.message);
        EXPECT_EQ(messages.shown()[0].caption, u"TESL error");

        test::WriteBytes(path, "the file as it was");
        QString error;
        EXPECT_FALSE(SaveTeamFile(path, team, true, Engines(), &error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(test::ReadBytes(path), "the file as it was");
    }
}

TEST_F(TeslTest, TeamFilesGoByTheirExactExtension) {
    const TBank team = FullTeam();
    EXPECT_NE(TeamFileFormatFor(u"/x/team.tesl"_qs), nullptr);
    for (const QString& name : {u"team.TESL"_qs, u"team.txt"_qs, u"team"_qs, u"team.tesl.bak"_qs}) {
        SCOPED_TRACE(name.toStdString());
        const QString path = folder.filePath(name);
        EXPECT_FALSE(SaveTeamFile(path, team, true, Engines()));
        EXPECT_FALSE(QFile::exists(path));
        test::WriteBytes(path, test::ReadBytes(test::FixturePath(u"teams/tesl/two_characters.tesl"_qs)));
        TBank loaded;
        EXPECT_FALSE(LoadTeamFile(path, Engines(), loaded));
    }

    TBank loaded = team;
    EXPECT_FALSE(LoadTeamFile(folder.filePath(u"missing.tesl"_qs), Engines(), loaded));
    const QString broken = folder.filePath(u"broken.tesl"_qs);
    test::WriteBytes(broken, "tesl0000>QUFB");
    EXPECT_FALSE(LoadTeamFile(broken, Engines(), loaded));
    ExpectSameTeam(loaded, team);
}

TEST_F(TeslTest, AHandWrittenFileOpens) {
    // Two characters as a mail client passed them on: quoted, rewrapped, with a
    // header of other digits and credit text.
    TBank team;
    ASSERT_TRUE(LoadTeamFile(test::FixturePath(u"teams/tesl/two_characters.tesl"_qs), Engines(), team));
    ASSERT_EQ(team.Count, 2);
    const TCharakter& first = team.Characters[0];
    EXPECT_EQ(first.SkillTemplate.Primary, 3);
    EXPECT_TRUE(first.HasEquipment);
    EXPECT_TRUE(first.Equipment == Equipment(0));
    EXPECT_FALSE(first.HasWeaponSet2);
    EXPECT_EQ(first.AssignmentField, u"ZU"_qs + QString(41, u'A') + u"Bob"_qs);
    EXPECT_EQ(first.CharacterText, u"Healer\nStays behind."_qs);
    EXPECT_EQ(team.Characters[1].CharacterText, u"\n");
    EXPECT_EQ(team.Characters[1].AssignmentField, QString(43, u'A'));
}
