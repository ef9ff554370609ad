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
#include <cstdlib>

namespace {

const QString DataFolder = QStringLiteral(TESSEL_DATA_DIR);

const QString TypicalDescription =
    QStringLiteral("For 5..20 seconds, target ally gains 10..58 Health and deals +3..15 damage. Create a "
                   "level 1..14 spirit that dies after 30..90 seconds.");

struct Setup {
    tessel::SkillEngine engine;
    tessel::SkillDescriptionLists lists;
    tessel::AttributeTable attributes;
};

Setup& sharedEngines() {
    static Setup setup = [] {
        Setup started;
        tessel::DataLibraries libraries(DataFolder);
        libraries.load(QStringLiteral("csv.dll"));
        if (!started.engine.startSkillEngine(libraries) ||
            !started.engine.loadSkillDatabase(DataFolder + QStringLiteral("/skilldata/en_classic_pve.csv")))
            std::abort();
        started.lists = tessel::SkillDescriptionLists::read(libraries);
        if (const auto attributes = libraries.resource(QStringLiteral("csv.dll"), QStringLiteral("CSV"), 6))
            if (!started.attributes.load(*attributes))
                std::abort();
        return started;
    }();
    return setup;
}

void BM_RenderEveryDescription(benchmark::State& state) {
    Setup& setup = sharedEngines();
    const auto& slots = setup.engine.skills().slots();
    for (auto _ : state) {
        for (const tessel::SkillRecord& skill : slots) {
            if (skill.id != &skill - slots.data())
                continue;
            QString text = tessel::renderSkillDescription(TypicalDescription, QStringLiteral("12"),
                                                          skill.attribute, setup.engine);
            benchmark::DoNotOptimize(text);
        }
    }
}
BENCHMARK(BM_RenderEveryDescription)->Unit(benchmark::kMillisecond);

void BM_ComposeEveryDescription(benchmark::State& state) {
    Setup& setup = sharedEngines();
    const auto& slots = setup.engine.skills().slots();
    for (auto _ : state) {
        for (const tessel::SkillRecord& skill : slots) {
            if (skill.id != &skill - slots.data())
                continue;
            tessel::SkillDescription description = tessel::composeSkillDescription(
                setup.engine, setup.lists, setup.attributes, skill.id, QStringLiteral("12"), 8, 12);
            QString html = tessel::skillDescriptionHtml(description.text, true, true, 0x7000);
            benchmark::DoNotOptimize(html);
        }
    }
}
BENCHMARK(BM_ComposeEveryDescription)->Unit(benchmark::kMillisecond);

} // namespace
