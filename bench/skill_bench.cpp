// Skill template codes, database loading and the skill search, on the
// shipped English database.
#include <benchmark/benchmark.h>

#include "engine/skills/skill_engine.h"
#include "engine/skills/skill_search.h"
#include "engine/skills/skill_template.h"
#include "platform/data_libraries.h"

namespace {

const QString DataFolder = QStringLiteral(TESSEL_DATA_DIR);
const QString Database = DataFolder + QStringLiteral("/skilldata/en_classic_pve.csv");

tessel::TTesselSkillEngine& Engine() {
    static tessel::TTesselSkillEngine engine = [] {
        tessel::TTesselSkillEngine started;
        tessel::DataLibraries libraries(DataFolder);
        libraries.load(QStringLiteral("csv.dll"));
        started.StartSkillEngine(libraries, nullptr);
        started.LoadSkillDatabase(Database, nullptr);
        return started;
    }();
    return engine;
}

tessel::TSkillTemplate Bar() {
    tessel::TSkillTemplate bar;
    bar.Primary = 7;
    bar.Secondary = 1;
    bar.AttributeCount = 3;
    bar.Attributes[0] = {29, 12};
    bar.Attributes[1] = {31, 3};
    bar.Attributes[2] = {35, 12};
    bar.Skills = {782, 780, 775, 1954, 952, 2356, 1649, 1018};
    return bar;
}

void BM_DecodeSkillCode(benchmark::State& state) {
    const QString code = tessel::SkillTemplateCode(Bar(), false);
    const tessel::SkillTable& skills = Engine().skills();
    tessel::TSkillTemplate bar;
    for (auto _ : state) {
        benchmark::DoNotOptimize(tessel::DecodeSkillTemplate(code, skills, bar));
        benchmark::DoNotOptimize(bar);
    }
}
BENCHMARK(BM_DecodeSkillCode);

void BM_EncodeSkillCode(benchmark::State& state) {
    const tessel::TSkillTemplate bar = Bar();
    for (auto _ : state) {
        QString code = tessel::SkillTemplateCode(bar, false);
        benchmark::DoNotOptimize(code);
    }
}
BENCHMARK(BM_EncodeSkillCode);

void BM_LoadSkillDatabase(benchmark::State& state) {
    tessel::TTesselSkillEngine engine;
    for (auto _ : state)
        benchmark::DoNotOptimize(engine.LoadSkillDatabase(Database, nullptr));
    state.SetLabel(std::to_string(engine.skills().lineCount) + " skills");
}
BENCHMARK(BM_LoadSkillDatabase)->Unit(benchmark::kMillisecond);

void BM_SearchSkillsByName(benchmark::State& state) {
    tessel::SkillSearchCriteria criteria;
    criteria.name = QStringLiteral("sh");
    const tessel::SkillTable& skills = Engine().skills();
    for (auto _ : state) {
        QStringList found = tessel::SearchSkills(skills, criteria);
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_SearchSkillsByName)->Unit(benchmark::kMicrosecond);

} // namespace
