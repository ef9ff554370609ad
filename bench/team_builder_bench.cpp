// Team Builder files: loading a team of 8 player builds on the shipped data
// (the name lookups through the data library's lists dominate).
#include "bench_support.h"
#include "engine/base/base_engine.h"
#include "engine/base/base_tables.h"
#include "engine/equipment/item_database.h"
#include "engine/skills/skill_engine.h"
#include "engine/teams/team_builder_format.h"
#include "platform/data_libraries.h"
#include "platform/message_service.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

using namespace tessel;

// The same folder serves both the data libraries and the skill database's CSV path.
const QString DataFolder = QStringLiteral(TESSEL_DATA_DIR);

// Loads the shipped data, including the skill database CSV, once for both Team Builder benchmarks.
// Failures are collected in `failure`.
struct ShippedData {
    ShippedData() : libraries(DataFolder) {
        failure.check(startBaseEngine(libraries, base, messages),
                      QStringLiteral("the base tables do not load"));
        failure.check(loadItemDatabase(libraries, base, items),
                      QStringLiteral("the item database does not load"));
        failure.check(skills.startSkillEngine(libraries), QStringLiteral("the skill engine does not start"));
        failure.check(skills.loadSkillDatabase(DataFolder + QStringLiteral("/skilldata/en_classic_pve.csv")),
                      QStringLiteral("the skill database does not load"));
    }
    DataLibraries libraries;
    BaseTables base;
    ItemDatabase items;
    SkillEngine skills;
    ScriptedMessageService messages;
    // This member is built from references to the members declared above it, so it must stay after
    // `skills`, `items`, `base` and `messages`.
    TeamEngines engines{skills, items, base.attributes, messages};
    tessel::bench::SetUpFailure failure;
};

ShippedData& testData() {
    // It is made on the first call and shared by every later call.
    static const auto data = std::make_unique<ShippedData>();
    return *data;
}

// Eight full skill bars, as a Team Builder file of a whole team holds them.
QByteArray eightCharacterFile() {
    Team team;
    team.count = 8;
    // Characters take these two bars in turn. For i = 3, the character has primary 4, secondary 1
    // and bar 1.
    const std::array<std::array<int, 8>, 2> bars = {
        {{346, 364, 382, 2217, 1, 2, 39, 13}, {288, 282, 281, 283, 1952, 2095, 1, 2}}};
    for (int i = 0; i < 8; ++i) {
        SkillTemplate& bar = team.characters[static_cast<std::size_t>(i)].skillTemplate;
        bar.primary = i + 1;
        bar.secondary = i % 2 == 0 ? 3 : 1;
        bar.skills = bars[static_cast<std::size_t>(i % 2)];
    }
    // The file is written through the shared engines, so it is built only after the data has
    // loaded.
    return writeTeamBuilderTeam(team, testData().engines);
}

// The file of eight characters, read back once; the benchmark is skipped when
// the data did not load or the file does not read back as eight characters.
bool readEightCharacters(benchmark::State& state, const QByteArray& file, Team& team) {
    // The shared failure is copied, so these checks never alter the state that later callers start
    // from.
    tessel::bench::SetUpFailure failure = testData().failure;
    failure.check(readTeamBuilderTeam(file, testData().engines, team),
                  QStringLiteral("the file of eight characters does not read back"));
    // A nonzero first skill on the eighth character shows that the last character was actually
    // read, not left empty.
    failure.check(team.count == 8 && team.characters[7].skillTemplate.skills[0] != 0,
                  QStringLiteral("the file does not read back as eight characters"));
    return tessel::bench::ready(state, failure.text());
}

void BM_LoadTeamBuilderTeam(benchmark::State& state) {
    const QByteArray file = eightCharacterFile();
    Team team;
    if (!readEightCharacters(state, file, team))
        return;
    for (auto _ : state) {
        const bool ok = readTeamBuilderTeam(file, testData().engines, team).ok();
        benchmark::DoNotOptimize(ok);
        // The team is kept live too, so that filling it is not optimised away.
        benchmark::DoNotOptimize(team);
    }
    // Bytes processed are iterations times the file's size, so the report gives a read rate.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * file.size());
}
BENCHMARK(BM_LoadTeamBuilderTeam);

void BM_SaveTeamBuilderTeam(benchmark::State& state) {
    Team team;
    // The team to save is the one read back from the file, so saving writes what loading produced.
    if (!readEightCharacters(state, eightCharacterFile(), team))
        return;
    for (auto _ : state) {
        QByteArray file = writeTeamBuilderTeam(team, testData().engines);
        benchmark::DoNotOptimize(file);
        // Any messages the write leaves are cleared on every turn.
        testData().messages.clear();
    }
}
BENCHMARK(BM_SaveTeamBuilderTeam);

} // namespace
