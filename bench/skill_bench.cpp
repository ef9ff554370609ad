// Skill template codes, database loading and the skill search, on the
// shipped English database.
#include "engine/skills/skill_engine.h"
#include "engine/skills/skill_search.h"
#include "engine/skills/skill_template.h"
#include "platform/data_libraries.h"

#include <benchmark/benchmark.h>
#include <cstdlib>

namespace {

const QString DataFolder = QStringLiteral(TESSEL_DATA_DIR);
const QString Database = DataFolder + QStringLiteral("/skilldata/en_classic_pve.csv");

tessel::SkillEngine& skillEngine() {
    static tessel::SkillEngine engine = [] {
        tessel::SkillEngine started;
        tessel::DataLibraries libraries(DataFolder);
        libraries.load(QStringLiteral("csv.dll"));
        if (!started.startSkillEngine(libraries) || !started.loadSkillDatabase(Database))
            std::abort();
        return started;
    }();
    return engine;
}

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
    const QString code = tessel::skillTemplateCode(makeBar(), false);
    const tessel::SkillTable& skills = skillEngine().skills();
    tessel::SkillTemplate bar;
    for (auto _ : state) {
        benchmark::DoNotOptimize(tessel::decodeSkillTemplate(code, skills, bar));
        benchmark::DoNotOptimize(bar);
    }
}
BENCHMARK(BM_DecodeSkillCode);

void BM_EncodeSkillCode(benchmark::State& state) {
    const tessel::SkillTemplate bar = makeBar();
    for (auto _ : state) {
        QString code = tessel::skillTemplateCode(bar, false);
        benchmark::DoNotOptimize(code);
    }
}
BENCHMARK(BM_EncodeSkillCode);

void BM_LoadSkillDatabase(benchmark::State& state) {
    tessel::SkillEngine engine;
    for (auto _ : state)
        benchmark::DoNotOptimize(engine.loadSkillDatabase(Database));
    state.SetLabel(std::to_string(engine.skills().lineCount) + " skills");
}
BENCHMARK(BM_LoadSkillDatabase)->Unit(benchmark::kMillisecond);

void BM_SearchSkillsByName(benchmark::State& state) {
    tessel::SkillSearchCriteria criteria;
    criteria.name = QStringLiteral("sh");
    const tessel::SkillTable& skills = skillEngine().skills();
    for (auto _ : state) {
        QStringList found = tessel::searchSkills(skills, criteria);
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_SearchSkillsByName)->Unit(benchmark::kMicrosecond);

} // namespace
