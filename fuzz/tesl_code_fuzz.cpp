// A TESL code: decode, encode, decode again. The second decode must succeed,
// encode to the same text and give back exactly the team it read; a code the
// writer refuses must have been reported. The character helpers run on every
// id the code carries.
#include "engine/equipment/item_database.h"
#include "engine/skills/skill_tables.h"
#include "engine/teams/team_character.h"
#include "engine/teams/tesl_code.h"
#include "platform/ansi_text.h"
#include "platform/message_service.h"

#include <QString>
#include <cstdint>
#include <cstdlib>

namespace {

using namespace tessel;

// Every id is a skill, so no slot is emptied by the lookup.
const SkillTable& AllSkills() {
    static const SkillTable table = [] {
        SkillTable all;
        for (int id = 0; id < SkillTable::SlotCount; ++id)
            all.slot(id).ID = id;
        return all;
    }();
    return table;
}

void Check(bool condition) {
    if (!condition)
        std::abort();
}

bool SameCharacter(const TCharakter& a, const TCharakter& b) {
    return a.SkillTemplate == b.SkillTemplate && a.HasEquipment == b.HasEquipment &&
           a.Equipment == b.Equipment && a.HasWeaponSet2 == b.HasWeaponSet2 && a.WeaponSet2 == b.WeaponSet2 &&
           a.HasWeaponSet3 == b.HasWeaponSet3 && a.WeaponSet3 == b.WeaponSet3 &&
           a.HasWeaponSet4 == b.HasWeaponSet4 && a.WeaponSet4 == b.WeaponSet4 &&
           a.AssignmentField == b.AssignmentField && a.CharacterText == b.CharacterText;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text = AnsiToText(QByteArrayView(data, static_cast<qsizetype>(size)));
    TBank first;
    if (!DecodeTeslCode(text, AllSkills(), first))
        return 0;
    Check(first.Count >= 1 && first.Count <= TBank::MaxCharacters);

    const ItemDatabase database; // empty tables: every lookup misses
    for (int c = 0; c <= first.Count + 1; ++c) {
        const TCharakter& character = first.Characters[static_cast<std::size_t>(c % TBank::MaxCharacters)];
        Check(character.AssignmentField.size() <= BonusBlockLength + MaxAssigneeLength);
        (void)CharacterTitle(database, first, c, true);
        for (const int attribute : {-11, -1, 0, 12, 44, 50, 51, 40000}) {
            (void)CharacterRankWithBonus(database, first, c, attribute);
            const int bonus = CharacterBonus(database, first, c, attribute);
            Check(bonus >= 0 && bonus <= 7);
        }
    }

    ScriptedMessageService messages;
    const std::optional<QStringList> lines = EncodeTeslCode(first, messages);
    if (!lines) {
        Check(messages.shown().size() == 1);
        return 0;
    }
    for (const QString& line : *lines)
        Check(line.size() <= TeslLineLength);

    TBank second;
    Check(DecodeTeslCode(lines->join(QStringLiteral("\r\n")), AllSkills(), second));
    Check(second.Count == first.Count);
    const std::optional<QStringList> again = EncodeTeslCode(second, messages);
    Check(again && *again == *lines);

    TBank third;
    Check(DecodeTeslCode(again->join(QString()), AllSkills(), third));
    Check(third.Count == second.Count);
    for (int c = 0; c < TBank::MaxCharacters; ++c)
        Check(SameCharacter(second.Characters[static_cast<std::size_t>(c)],
                            third.Characters[static_cast<std::size_t>(c)]));
    return 0;
}
