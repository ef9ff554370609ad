// Skill template codes, database loading and the skill search, on the
// shipped English database.
#include "bench_support.h"
#include "engine/skills/skill_engine.h"
#include "engine/skills/skill_search.h"
#include "engine/skills/skill_template.h"
#include "platform/data_libraries.h"

#include <benchmark/benchmark.h>

namespace {

// The path is fixed at build time by TESSEL_DATA_DIR; the database sits in its skilldata folder.
const QString DataFolder = QStringLiteral(TESSEL_DATA_DIR);
const QString Database = DataFolder + QStringLiteral("/skilldata/en_classic_pve.csv");

struct LoadedSkills {
    tessel::SkillEngine engine;
    tessel::bench::SetUpFailure failure;
};

// A function-local static, so loading runs once on the first call. The decode and search
// benchmarks then share the engine and its failure text.
const LoadedSkills& loadedSkills() {
    static const LoadedSkills loaded = [] {
        LoadedSkills started;
        tessel::DataLibraries libraries(DataFolder);
        // Each step's call runs even when an earlier step failed, because its result is passed
        // straight to check.
        started.failure.check(libraries.load(QStringLiteral("csv.dll")),
                              QStringLiteral("csv.dll does not load from ") + DataFolder);
        started.failure.check(started.engine.startSkillEngine(libraries),
                              QStringLiteral("the skill engine does not start"));
        started.failure.check(started.engine.loadSkillDatabase(Database),
                              QStringLiteral("the skill database does not load"));
        return started;
    }();
    return loaded;
}

// Three attributes are filled to match attributeCount, plus eight skill ids; the numbers are used
// as given.
tessel::SkillTemplate makeBar() {
    tessel::SkillTemplate bar;
    bar.primary = 7;
    bar.secondary = 1;
    bar.attributeCount = 3;
    bar.attributes[0] = {29, 12};
    bar.attributes[1] = {31, 3};
    bar.attributes[2] = {35, 12};
    bar.skills = {782, 780, 775, 1954, 952, 2356, 1649, 1018};
    return bar;
}

void BM_DecodeSkillCode(benchmark::State& state) {
    // The code is made from the same bar the check compares against, so setup tests that the skill
    // ids survive an encode and decode round trip.
    const QString code = tessel::skillTemplateCode(makeBar(), false);
    const tessel::SkillTable& skills = loadedSkills().engine.skills();
    tessel::SkillTemplate bar;
    // A copy, so checks added here leave the shared failure that the other benchmark reads
    // unchanged.
    tessel::bench::SetUpFailure failure = loadedSkills().failure;
    failure.check(tessel::decodeSkillTemplate(code, skills, bar) && bar.skills == makeBar().skills,
                  QStringLiteral("the bar does not decode with its eight skills"));
    if (!tessel::bench::ready(state, failure.text()))
        return;
    for (auto _ : state) {
        // bar is overwritten on each iteration; both the result and bar are passed to
        // DoNotOptimize.
        benchmark::DoNotOptimize(tessel::decodeSkillTemplate(code, skills, bar));
        benchmark::DoNotOptimize(bar);
    }
}
BENCHMARK(BM_DecodeSkillCode);

// Needs no database, since encoding takes the bar alone.
void BM_EncodeSkillCode(benchmark::State& state) {
    const tessel::SkillTemplate bar = makeBar();
    for (auto _ : state) {
        QString code = tessel::skillTemplateCode(bar, false);
        benchmark::DoNotOptimize(code);
    }
}
BENCHMARK(BM_EncodeSkillCode);

void BM_LoadSkillDatabase(benchmark::State& state) {
    // A fresh engine that is never started with startSkillEngine. Each iteration loads the same
    // file into it again.
    tessel::SkillEngine engine;
    for (auto _ : state) {
        const tessel::Result<void> loaded = engine.loadSkillDatabase(Database);
        // On a failed load the benchmark is skipped and the loop is left, but the label below is
        // still set.
        if (!loaded) {
            state.SkipWithError((QStringLiteral("the skill database does not load: ") + loaded.error())
                                    .toStdString()
                                    .c_str());
            break;
        }
    }
    // lineCount is read after the last load, so it reflects that load.
    state.SetLabel(std::to_string(engine.skills().lineCount) + " skills");
}
BENCHMARK(BM_LoadSkillDatabase)->Unit(benchmark::kMillisecond);

void BM_SearchSkillsByName(benchmark::State& state) {
    tessel::SkillSearchCriteria criteria;
    criteria.name = QStringLiteral("sh");
    const tessel::SkillTable& skills = loadedSkills().engine.skills();
    tessel::bench::SetUpFailure failure = loadedSkills().failure;
    // The search must return results, so the timed searches measure a non-empty result.
    failure.check(!tessel::searchSkills(skills, criteria).empty(),
                  QStringLiteral("the search finds nothing"));
    if (!tessel::bench::ready(state, failure.text()))
        return;
    for (auto _ : state) {
        std::vector<int> found = tessel::searchSkills(skills, criteria);
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_SearchSkillsByName)->Unit(benchmark::kMicrosecond);

} // namespace
