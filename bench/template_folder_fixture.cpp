/*
 * Writes, once per process, a temporary folder of skill template text files and one of team files,
 * from content drawn from the loaded game tables. The constructor starts the engines and checks
 * the temporary folder, recording any failure in `failure`. It then writes the skill folder, and
 * the team folder only if that succeeded. `GameParts` sorts the tables' skill, attribute and item
 * ids by profession, and `makeBar` draws a skill bar from them. Fixed seeds make every run produce
 * the same files.
 */
#include "template_folder_fixture.h"

#include "bench_support.h"
#include "engine/base/base_engine.h"
#include "engine/equipment/equipment_template.h"
#include "engine/skills/skill_template.h"
#include "engine/teams/team_character.h"
#include "engine/teams/team_file_format.h"

#include <QDir>
#include <QFile>
#include <array>
#include <random>
#include <vector>

namespace tessel::bench {

namespace {

const QString DataFolder = QStringLiteral(TESSEL_DATA_DIR);

// Skill ids and attribute ids of each profession, and items to wear, from the
// loaded tables: every code the fixture makes names only what the game has.
struct GameParts {
    // Each array is indexed by profession number, from 0 to `Last`.
    std::array<std::vector<int>, Profession::Last + 1> skills;
    std::array<std::vector<int>, Profession::Last + 1> attributes;
    std::array<std::vector<int>, Profession::Last + 1> headgear;
    std::vector<int> weapons;

    GameParts(const SkillEngine& engine, const AttributeTable& attributeTable, const ItemDatabase& items) {
        // Only slots that `find` also returns, with a profession from 0 to `Last`, are kept, so
        // profession 0 gets its own skill list.
        for (const SkillRecord& skill : engine.skills().slots()) {
            if (engine.skills().find(skill.id) && skill.profession >= 0 &&
                skill.profession <= Profession::Last)
                skills[static_cast<std::size_t>(skill.profession)].push_back(skill.id);
        }
        for (int id = 0; id <= Attribute::MaxId; ++id) {
            const AttributeRecord* attribute = attributeTable.find(id);
            // `toInt` gives 0 for a key that is not a number; such attributes fall outside
            // `First`..`Last` only when `First` is above 0.
            const int profession = attribute ? attribute->professionKey.toInt() : 0;
            if (attribute && Attribute::isTemplateId(id) && profession >= Profession::First &&
                profession <= Profession::Last)
                attributes[static_cast<std::size_t>(profession)].push_back(id);
        }
        for (const ItemRecord& item : items.items.slots()) {
            // Empty-slot and zero ids are never offered as items to wear.
            if (item.id == EmptySlotId || item.id == 0)
                continue;
            const int profession = item.professionCode.toInt();
            // Items of type "KF" go to their profession's headgear list. Of the others, only those
            // with profession code "0" become weapons.
            if (item.typeCode == u"KF" && profession >= Profession::First && profession <= Profession::Last)
                headgear[static_cast<std::size_t>(profession)].push_back(item.id);
            else if (item.professionCode == u"0")
                weapons.push_back(item.id);
        }
    }
};

// Draws a uniform index from 0 to size minus 1, so `values` must not be empty.
template <typename T> const T& pick(std::mt19937& random, const std::vector<T>& values) {
    return values[std::uniform_int_distribution<std::size_t>(0, values.size() - 1)(random)];
}

SkillTemplate makeBar(std::mt19937& random, const GameParts& parts, int primary) {
    SkillTemplate bar;
    bar.primary = primary;
    // A secondary equal to the primary becomes 0, which makes 0 the likeliest secondary.
    bar.secondary = std::uniform_int_distribution<int>(0, Profession::Last)(random);
    if (bar.secondary == primary)
        bar.secondary = 0;
    const auto& own = parts.attributes[static_cast<std::size_t>(primary)];
    const auto& second = parts.attributes[static_cast<std::size_t>(bar.secondary)];
    std::vector<int> ids;
    // Three draws come from the primary's attributes and one from the secondary's. Sorting and
    // removing repeats leaves 1 to 4 ids: draws 5, 5, 7 and 12 give 5, 7, 12 and a count of 3.
    for (int i = 0; i < 3; ++i)
        ids.push_back(pick(random, own));
    if (!second.empty())
        ids.push_back(pick(random, second));
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    bar.attributeCount = static_cast<int>(ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i)
        bar.attributes[i] = {ids[i], std::uniform_int_distribution<int>(1, 12)(random)};
    for (int& skill : bar.skills) {
        // One draw in four takes the skill from the secondary's list, which is profession 0's list
        // when there is no secondary.
        const int from = std::uniform_int_distribution<int>(0, 3)(random) == 0 ? bar.secondary : primary;
        skill = pick(random, parts.skills[static_cast<std::size_t>(from)]);
    }
    return bar;
}

} // namespace

const TemplateFolderFixture& TemplateFolderFixture::get() {
    // A function-local static, so it is built once on the first call, with initialisation the
    // language makes thread-safe.
    static const TemplateFolderFixture fixture;
    return fixture;
}

TemplateFolderFixture::TemplateFolderFixture() : libraries(DataFolder) {
    SetUpFailure setUp;
    setUp.check(startBaseEngine(libraries, base, messages_), QStringLiteral("the base tables do not load"));
    setUp.check(loadItemDatabase(libraries, base, items), QStringLiteral("the item database does not load"));
    setUp.check(skills.startSkillEngine(libraries), QStringLiteral("the skill engine does not start"));
    setUp.check(skills.loadSkillDatabase(DataFolder + QStringLiteral("/skilldata/en_classic_pve.csv")),
                QStringLiteral("the skill database does not load"));
    setUp.check(folder_.isValid(), QStringLiteral("no temporary folder"), folder_.errorString());
    // Any setup failure is kept, and no file is written.
    failure = setUp.text();
    if (!failure.isEmpty())
        return;
    skillFolder = folder_.filePath(QStringLiteral("Skills"));
    teamFolder = folder_.filePath(QStringLiteral("Teambuilds"));
    writeSkillFolder();
    // The team folder is written only when the skill folder was written whole.
    if (failure.isEmpty())
        writeTeamFolder();
}

void TemplateFolderFixture::writeSkillFolder() {
    QDir().mkpath(skillFolder);
    const GameParts parts(skills, base.attributes, items);
    // A fixed seed, so each run writes the same skill bars.
    std::mt19937 random(1);
    for (int i = 0; i < SkillFiles; ++i) {
        // Primary professions cycle: file 0 gets 1, and the cycle restarts every `Last` files.
        const int primary = i % Profession::Last + 1;
        const QString code = skillTemplateCode(makeBar(random, parts, primary), false);
        // Written plainly: writeTemplateFile's atomic write syncs every file to
        // the disk, which takes minutes for this many on a busy machine.
        QFile file(QStringLiteral("%1/Build %2 \u00DF\u0436\u6F22.txt").arg(skillFolder).arg(i));
        // The code is written as Latin-1 plus CRLF. The byte count matches `code.size() + 2` only
        // when each character is one byte, and the first mismatch or open failure stops the
        // folder.
        if (!file.open(QIODevice::WriteOnly) || file.write(code.toLatin1() + "\r\n") != code.size() + 2) {
            failure = QStringLiteral("cannot write ") + file.fileName();
            return;
        }
    }
}

void TemplateFolderFixture::writeTeamFolder() {
    QDir().mkpath(teamFolder);
    const GameParts parts(skills, base.attributes, items);
    const TeamEngines engines{skills, items, base.attributes, messages_};
    // A separate fixed seed, so the teams do not depend on how many draws the skill folder took.
    std::mt19937 random(2);
    const auto chance = [&](int percent) {
        return std::uniform_int_distribution<int>(0, 99)(random) < percent;
    };
    for (int i = 0; i < TeamFiles; ++i) {
        Team team;
        // Each team has 4 to 8 characters.
        team.count = std::uniform_int_distribution<int>(4, 8)(random);
        for (int c = 0; c < team.count; ++c) {
            TeamCharacter& character = team.characters[static_cast<std::size_t>(c)];
            const int primary =
                std::uniform_int_distribution<int>(Profession::First, Profession::Last)(random);
            // The primary is drawn first, so the headgear below matches the bar's profession.
            character.skillTemplate = makeBar(random, parts, primary);
            EquipSlots slots;
            slots[ProgramSlot::Weapon] = {
                pick(random, parts.weapons), 9, EmptySlotId, EmptySlotId, EmptySlotId, true};
            slots[ProgramSlot::Headgear] = {pick(random, parts.headgear[static_cast<std::size_t>(primary)]),
                                            9,
                                            EmptySlotId,
                                            EmptySlotId,
                                            EmptySlotId,
                                            true};
            // About 60% of characters have equipment, and about 30% have a second weapon set,
            // which copies the equipment.
            character.hasEquipment = chance(60);
            character.equipment = slotsToTemplate(items, slots);
            character.hasWeaponSet2 = chance(30);
            character.weaponSet2 = character.equipment;
            // The prefix and the padding together fill `BonusBlockLength` characters, and a player
            // name follows half the time.
            character.assignmentField = (chance(40) ? QStringLiteral("gAA") : QStringLiteral("AAA")) +
                                        QString(BonusBlockLength - 3, u'A') +
                                        (chance(50) ? QStringLiteral("Player %1").arg(c) : QString());
            setCharacterText(character, chance(70) ? QStringLiteral("Character %1").arg(c) : QString(),
                             chance(50) ? QStringLiteral("Plays the %1th part.").arg(c) : QString());
        }
        // Out of each ten files, the ninth gets .gtb and the tenth .myt: of 1000 files, 800 are
        // .tesl and 100 each are the other two (i = 18 gives .gtb, i = 19 gives .myt).
        const QString extension = i % 10 == 8   ? QStringLiteral("gtb")
                                  : i % 10 == 9 ? QStringLiteral("myt")
                                                : QStringLiteral("tesl");
        const QString name =
            QStringLiteral("%1/Team %2 \u00E9\u03C0.%3").arg(teamFolder).arg(i).arg(extension);
        // The first failed save stops the folder, and its error becomes `failure`.
        if (const Result<void> saved = saveTeamFile(name, team, true, engines); !saved) {
            failure = saved.error();
            return;
        }
    }
}

} // namespace tessel::bench
