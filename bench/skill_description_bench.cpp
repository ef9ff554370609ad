// Skill description text: every skill of the shipped English database at rank
// 12, as the skill popup composes it. The shipped databases carry no
// descriptions, so each skill gets a typical description with three value
// ranges and a creature (the texts imported from the skill data set average
// fewer ranges).
#include "bench_support.h"
#include "engine/base/base_tables.h"
#include "engine/skills/skill_description.h"
#include "engine/skills/skill_engine.h"
#include "platform/ansi_text.h"
#include "platform/data_libraries.h"

#include <benchmark/benchmark.h>
#include <optional>

namespace {

const QString DataFolder = QStringLiteral(TESSEL_DATA_DIR);

const QString TypicalDescription =
    QStringLiteral("For 5..20 seconds, target ally gains 10..58 Health and deals +3..15 damage. Create a "
                   "level 1..14 spirit that dies after 30..90 seconds.");

// Everything both benchmarks need, built once by sharedEngines.
struct Setup {
    tessel::SkillEngine engine;
    tessel::SkillDescriptionLists lists;
    tessel::AttributeTable attributes;
    tessel::bench::SetUpFailure failure;
};

// Built once, on the first call, from a function-local static. It is returned non-const because
// the engine is handed to the render and compose calls.
Setup& sharedEngines() {
    static Setup setup = [] {
        Setup started;
        tessel::DataLibraries libraries(DataFolder);
        started.failure.check(libraries.load(QStringLiteral("csv.dll")),
                              QStringLiteral("csv.dll does not load from ") + DataFolder);
        started.failure.check(started.engine.startSkillEngine(libraries),
                              QStringLiteral("the skill engine does not start"));
        // The shipped database with the typical description in every line.
        const std::optional<QStringList> lines =
            tessel::readAnsiTextLines(DataFolder + QStringLiteral("/skilldata/en_classic_pve.csv"));
        // A read failure is recorded, and value_or below then supplies no lines, so the load still
        // runs on an empty list.
        started.failure.check(lines.has_value(), QStringLiteral("the skill database cannot be read"));
        QStringList described;
        for (const QString& line : lines.value_or(QStringList())) {
            QStringList fields = line.split(u';');
            // The fourth field is replaced, so "a;b;c;d;e" becomes "a;b;c;" followed by the
            // typical text and ";e". A line with three fields or fewer passes through unchanged.
            if (fields.size() > 3)
                fields[3] = TypicalDescription;
            described << fields.join(u';');
        }
        started.failure.check(started.engine.loadSkillDatabaseLines(described),
                              QStringLiteral("the skill database does not load"));
        // The record with id 1 is the sample that shows the replacement reached the loaded table.
        const tessel::SkillRecord* healingSignet = started.engine.skills().find(1);
        started.failure.check(healingSignet && healingSignet->description == TypicalDescription,
                              QStringLiteral("the skills do not have the typical description"));
        // The lists are read even if earlier steps failed; an empty creatureFragments counts as
        // missing.
        started.lists = tessel::SkillDescriptionLists::read(libraries);
        started.failure.check(!started.lists.creatureFragments.isEmpty(),
                              QStringLiteral("the description lists are missing from csv.dll"));
        const auto attributes = libraries.resource(QStringLiteral("csv.dll"), QStringLiteral("CSV"), 6);
        // The && makes load run only when the resource was found.
        started.failure.check(attributes && started.attributes.load(*attributes),
                              QStringLiteral("the attribute table does not load"));
        return started;
    }();
    return setup;
}

void BM_RenderEveryDescription(benchmark::State& state) {
    Setup& setup = sharedEngines();
    // Returns before timing when any setup step recorded a failure.
    if (!tessel::bench::ready(state, setup.failure.text()))
        return;
    const auto& slots = setup.engine.skills().slots();
    for (auto _ : state) {
        for (const tessel::SkillRecord& skill : slots) {
            // Only slots whose id equals their index are used. For example, slot 40 holding id 40
            // is rendered, while a slot holding any other id is skipped.
            if (skill.id != &skill - slots.data())
                continue;
            // Every skill renders the same text at rank "12" and differs only in its attribute.
            QString text = tessel::renderSkillDescription(TypicalDescription, QStringLiteral("12"),
                                                          skill.attribute, setup.engine);
            benchmark::DoNotOptimize(text);
        }
    }
}
BENCHMARK(BM_RenderEveryDescription)->Unit(benchmark::kMillisecond);

void BM_ComposeEveryDescription(benchmark::State& state) {
    Setup& setup = sharedEngines();
    if (!tessel::bench::ready(state, setup.failure.text()))
        return;
    const auto& slots = setup.engine.skills().slots();
    for (auto _ : state) {
        for (const tessel::SkillRecord& skill : slots) {
            if (skill.id != &skill - slots.data())
                continue;
            // Composes from the skill id, using the lists and attribute table, and then turns the
            // text into HTML. This times more work than the render benchmark does.
            tessel::SkillDescription description = tessel::composeSkillDescription(
                setup.engine, setup.lists, setup.attributes, skill.id, QStringLiteral("12"), 8, 12);
            QString html = tessel::skillDescriptionHtml(description.text, true, true, 0x7000);
            benchmark::DoNotOptimize(html);
        }
    }
}
BENCHMARK(BM_ComposeEveryDescription)->Unit(benchmark::kMillisecond);

} // namespace
