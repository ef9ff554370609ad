// The .tesl file: load and save of a twelve-character team with full
// equipment, three weapon sets each, assignees and descriptions.
#include "bench_support.h"
#include "engine/base/base_engine.h"
#include "engine/base/base_tables.h"
#include "engine/equipment/equipment_template.h"
#include "engine/equipment/item_database.h"
#include "engine/skills/skill_engine.h"
#include "engine/skills/skill_template.h"
#include "engine/teams/team_file_format.h"
#include "engine/teams/tesl_code.h"
#include "platform/data_libraries.h"
#include "platform/message_service.h"

#include <QString>
#include <QTemporaryDir>
#include <array>
#include <benchmark/benchmark.h>
#include <memory>
#include <optional>

namespace {

using namespace tessel;

// Public equipment codes: every item with its upgrades.
const QString Codes[] = {
    QStringLiteral("PkpBUnYjleqwmkI900mkIDLbikIHRvmkILhzmkINBA"),
    QStringLiteral("Pk5hSly6TjgkuKSF2kEpnm2kEZYZTkE5I61kEZJc2kEpJA"),
    QStringLiteral("Pgp5PCjcJCXhRCWnrwItw0VYkgt3KMSwiJHsIb+K"),
    QStringLiteral("Pg5hnDTTShMRKoVnKyFIpnm5CkMscKBS+lOuAJDrLXgkhF"),
};

// Builds the engines, fills every character slot of a team, saves it to a temporary file and loads
// it back once, so the benchmarks below find a readable file at `path`. Each step's failure goes
// into `failure` instead of stopping the constructor. The body can use `failure` and `folder`
// because all members are constructed, in declaration order, before the body runs.
struct Setup {
    Setup() : libraries(QStringLiteral(TESSEL_DATA_DIR)) {
        // The base engine reports its start to this local service, not to the `messages` member
        // that `engines()` hands on later.
        ScriptedMessageService quiet;
        failure.check(startBaseEngine(libraries, base, quiet), QStringLiteral("the base tables do not load"));
        failure.check(loadItemDatabase(libraries, base, items),
                      QStringLiteral("the item database does not load"));
        failure.check(skills.startSkillEngine(libraries), QStringLiteral("the skill engine does not start"));
        // Every value below is derived from i, so the twelve characters differ. For example, i = 0
        // gives professions 1 and 2, and i = 9 gives 10 and 1, so primary and secondary always
        // differ and stay within 1 to 10.
        for (int i = 0; i < Team::MaxCharacters; ++i) {
            TeamCharacter& c = team.characters[static_cast<std::size_t>(i)];
            c.skillTemplate.primary = i % 10 + 1;
            c.skillTemplate.secondary = (i + 1) % 10 + 1;
            c.skillTemplate.attributeCount = 3;
            c.skillTemplate.attributes[0] = {17, 12};
            // The second attribute id is the character's index, from 0 to 11.
            c.skillTemplate.attributes[1] = {i, 10};
            // Attribute ids the game has (26 to 28 it has not), all below 32.
            constexpr std::array<int, Team::MaxCharacters> Third = {20, 21, 22, 23, 24, 25,
                                                                    29, 30, 31, 29, 30, 31};
            // `Third` has one entry per character, so i always indexes inside it.
            c.skillTemplate.attributes[2] = {Third[static_cast<std::size_t>(i)], 8};
            // Skill ids are 100 times the slot plus the index: character 3, slot 5 holds 503.
            for (std::size_t s = 0; s < 8; ++s)
                c.skillTemplate.skills[s] = static_cast<int>(100 * s) + i;
            // Decodes one of the four codes into a set and stores `check`'s result as that set's
            // presence flag. The four calls below rotate through all four codes: i = 5 gives codes
            // 1, 2, 3 and 0.
            const auto set = [&](bool& present, EquipmentTemplate& equipment, int code) {
                present = failure.check(decodeEquipTemplate(Codes[code % 4], equipment),
                                        QStringLiteral("an equipment code does not decode"));
            };
            set(c.hasEquipment, c.equipment, i);
            set(c.hasWeaponSet2, c.weaponSet2, i + 1);
            set(c.hasWeaponSet3, c.weaponSet3, i + 2);
            set(c.hasWeaponSet4, c.weaponSet4, i + 3);
            // The field holds 43 fixed characters before the player name.
            c.assignmentField =
                QStringLiteral("KcoDEF") + QString(37, u'A') + QStringLiteral("Player %1").arg(i);
            // The description is the character's one-based number on a line of its own, then 200
            // filler characters.
            c.characterText = QStringLiteral("Character %1\n").arg(i + 1) + QString(200, u'd');
        }
        // The count is set only after every slot is filled, so all `MaxCharacters` characters are
        // saved.
        team.count = Team::MaxCharacters;
        path = folder.filePath(QStringLiteral("team.tesl"));
        failure.check(folder.isValid(), QStringLiteral("no temporary folder"), folder.errorString());
        failure.check(saveTeamFile(path, team, true, engines()), QStringLiteral("the team does not save"));
        Team loaded;
        // The team is read back once here so that a file that saves but does not load shows up as
        // a setup failure, not as failing iterations.
        failure.check(loadTeamFile(path, engines(), loaded), QStringLiteral("the saved team does not load"));
        failure.check(loaded.count == team.count, QStringLiteral("the saved team does not read back whole"));
    }
    // A new `TeamEngines` of references is built on each call, including inside the timed loops.
    TeamEngines engines() { return {skills, items, base.attributes, messages}; }

    DataLibraries libraries;
    BaseTables base;
    ItemDatabase items;
    SkillEngine skills;
    ScriptedMessageService messages;
    Team team;
    QTemporaryDir folder;
    QString path;
    tessel::bench::SetUpFailure failure;
};

Setup& testData() {
    // The setup runs once per process, on the first benchmark that calls this, and all four
    // benchmarks share it.
    static const auto data = std::make_unique<Setup>();
    return *data;
}

void BM_LoadTeslFile(benchmark::State& state) {
    Setup& data = testData();
    // Returns early, before timing anything, unless `ready` accepts the setup's failure text.
    if (!tessel::bench::ready(state, data.failure.text()))
        return;
    // One team object is reused, so each iteration loads over the previous result.
    Team team;
    for (auto _ : state) {
        const bool ok = loadTeamFile(data.path, data.engines(), team).ok();
        benchmark::DoNotOptimize(ok);
    }
}
BENCHMARK(BM_LoadTeslFile);

void BM_SaveTeslFile(benchmark::State& state) {
    Setup& data = testData();
    if (!tessel::bench::ready(state, data.failure.text()))
        return;
    for (auto _ : state) {
        // Each iteration rewrites the same file that the load benchmark reads, with the same team.
        const bool ok = saveTeamFile(data.path, data.team, true, data.engines()).ok();
        benchmark::DoNotOptimize(ok);
    }
}
BENCHMARK(BM_SaveTeslFile);

} // namespace

namespace {

// The code alone, without the file.
void BM_DecodeTeslCode(benchmark::State& state) {
    Setup& data = testData();
    if (!tessel::bench::ready(state, data.failure.text()))
        return;
    // The team is encoded once, outside the timed loop; an empty optional stops the benchmark
    // through `ready`.
    const std::optional<QStringList> lines = tessel::encodeTeslCode(data.team, data.messages);
    if (!tessel::bench::ready(state, lines ? QString() : QStringLiteral("the team does not encode")))
        return;
    // The encoded lines are joined with CRLF into the single text the decoder reads.
    const QString code = lines->join(QStringLiteral("\r\n"));
    tessel::Team team;
    for (auto _ : state) {
        // Decoding needs only the skill table, not the file engines.
        const bool ok = tessel::decodeTeslCode(code, data.skills.skills(), team).ok();
        benchmark::DoNotOptimize(ok);
    }
}
BENCHMARK(BM_DecodeTeslCode);

void BM_EncodeTeslCode(benchmark::State& state) {
    Setup& data = testData();
    if (!tessel::bench::ready(state, data.failure.text()))
        return;
    for (auto _ : state) {
        // The whole encode, including building the optional list, is inside the timed loop.
        auto lines = tessel::encodeTeslCode(data.team, data.messages);
        benchmark::DoNotOptimize(lines);
    }
}
BENCHMARK(BM_EncodeTeslCode);

} // namespace
