// Skill description text: every skill of the shipped English database at rank
// 12, as the skill popup composes it. The shipped databases carry no
// descriptions, so each skill gets a typical description with three value
// ranges and a creature (the texts imported from the skill data set average
// fewer ranges).
#include "engine/base/base_tables.h"
#include "engine/skills/skill_description.h"
#include "engine/skills/skill_engine.h"
#include "platform/data_libraries.h"

#include <benchmark/benchmark.h>

namespace {

const QString DataFolder = QStringLiteral(TESSEL_DATA_DIR);

const QString TypicalDescription =
    QStringLiteral("For 5..20 seconds, target ally gains 10..58 Health and deals +3..15 damage. Create a "
                   "level 1..14 spirit that dies after 30..90 seconds.");

struct Setup {
    tessel::TTesselSkillEngine engine;
    tessel::SkillDescriptionLists lists;
    tessel::AttributeTable attributes;
};

Setup& Engines() {
    static Setup setup = [] {
        Setup started;
        tessel::DataLibraries libraries(DataFolder);
        libraries.load(QStringLiteral("csv.dll"));
        started.engine.StartSkillEngine(libraries, nullptr);
        started.engine.LoadSkillDatabase(DataFolder + QStringLiteral("/skilldata/en_classic_pve.csv"),
                                         nullptr);
        started.lists = tessel::SkillDescriptionLists::Read(libraries);
        if (const auto attributes = libraries.resource(QStringLiteral("csv.dll"), QStringLiteral("CSV"), 6))
            started.attributes.load(*attributes, nullptr);
        return started;
    }();
    return setup;
}

void BM_RenderEveryDescription(benchmark::State& state) {
    Setup& setup = Engines();
    const auto& slots = setup.engine.skills().slots();
    for (auto _ : state) {
        for (const tessel::TFertigkeitszuordnung& skill : slots) {
            if (skill.ID != &skill - slots.data())
                continue;
            QString text = tessel::RenderSkillDescription(TypicalDescription, QStringLiteral("12"),
                                                          skill.Attribute, setup.engine);
            benchmark::DoNotOptimize(text);
        }
    }
}
BENCHMARK(BM_RenderEveryDescription)->Unit(benchmark::kMillisecond);

void BM_ComposeEveryDescription(benchmark::State& state) {
    Setup& setup = Engines();
    const auto& slots = setup.engine.skills().slots();
    for (auto _ : state) {
        for (const tessel::TFertigkeitszuordnung& skill : slots) {
            if (skill.ID != &skill - slots.data())
                continue;
            tessel::SkillDescription description = tessel::ComposeSkillDescription(
                setup.engine, setup.lists, setup.attributes, skill.ID, QStringLiteral("12"), 8, 12);
            QString html = tessel::SkillDescriptionHtml(description.text, true, true, 0x7000);
            benchmark::DoNotOptimize(html);
        }
    }
}
BENCHMARK(BM_ComposeEveryDescription)->Unit(benchmark::kMillisecond);

} // namespace
