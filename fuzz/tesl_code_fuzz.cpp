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
const SkillTable& allSkills() {
    static const SkillTable table = [] {
        SkillTable all;
        for (int id = 0; id < SkillTable::SlotCount; ++id)
            all.slot(id).id = id;
        return all;
    }();
    return table;
}

void check(bool condition) {
    if (!condition)
        std::abort();
}

bool sameCharacter(const TeamCharacter& a, const TeamCharacter& b) {
    return a.skillTemplate == b.skillTemplate && a.hasEquipment == b.hasEquipment &&
           a.equipment == b.equipment && a.hasWeaponSet2 == b.hasWeaponSet2 && a.weaponSet2 == b.weaponSet2 &&
           a.hasWeaponSet3 == b.hasWeaponSet3 && a.weaponSet3 == b.weaponSet3 &&
           a.hasWeaponSet4 == b.hasWeaponSet4 && a.weaponSet4 == b.weaponSet4 &&
           a.assignmentField == b.assignmentField && a.characterText == b.characterText;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text = ansiToText(QByteArrayView(data, static_cast<qsizetype>(size)));
    Team first;
    if (!decodeTeslCode(text, allSkills(), first))
        return 0;
    check(first.count >= 1 && first.count <= Team::MaxCharacters);

    const ItemDatabase database; // empty tables: every lookup misses
    for (int c = 0; c <= first.count + 1; ++c) {
        const TeamCharacter& character = first.characters[static_cast<std::size_t>(c % Team::MaxCharacters)];
        check(character.assignmentField.size() <= BonusBlockLength + MaxAssigneeLength);
        (void)characterTitle(database, first, c, true);
        for (const int attribute : {-11, -1, 0, 12, 44, 50, 51, 40000}) {
            (void)characterRankWithBonus(database, first, c, attribute);
            const int bonus = characterBonus(database, first, c, attribute);
            check(bonus >= 0 && bonus <= 7);
        }
    }

    ScriptedMessageService messages;
    const std::optional<QStringList> lines = encodeTeslCode(first, messages);
    if (!lines) {
        check(messages.shown().size() == 1);
        return 0;
    }
    for (const QString& line : *lines)
        check(line.size() <= TeslLineLength);

    Team second;
    check(decodeTeslCode(lines->join(QStringLiteral("\r\n")), allSkills(), second).ok());
    check(second.count == first.count);
    const std::optional<QStringList> again = encodeTeslCode(second, messages);
    check(again && *again == *lines);

    Team third;
    check(decodeTeslCode(again->join(QString()), allSkills(), third).ok());
    check(third.count == second.count);
    for (int c = 0; c < Team::MaxCharacters; ++c)
        check(sameCharacter(second.characters[static_cast<std::size_t>(c)],
                            third.characters[static_cast<std::size_t>(c)]));
    return 0;
}
