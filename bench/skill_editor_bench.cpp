// The skill editor: how long a new tab over a template takes to come up with
// its panels, tabs, list and bar filled.
#include "bench_engines.h"
#include "bench_support.h"
#include "engine/skills/skill_template.h"
#include "ui/editors/editor_context.h"
#include "ui/editors/skill/skill_editor.h"
#include "ui/shell/document_host.h"

#include <benchmark/benchmark.h>

namespace {

using namespace tessel;

void BM_SkillEditorOpen(benchmark::State& state) {
    tessel::bench::ensureApplication();
    tessel::bench::StartedEngines started;
    if (!tessel::bench::ready(state, started.failure()))
        return;
    Engines& engines = started.engines();
    SkillTemplate bar;
    tessel::bench::SetUpFailure failure;
    // Monk/Mesmer healer: two attributes and eight skills.
    failure.check(
        decodeSkillTemplate(QStringLiteral("OwUS0YITaEbENgeEfE1EoAyE"), engines.skills.skills(), bar),
        QStringLiteral("the benchmark's code does not decode"));
    if (!tessel::bench::ready(state, failure.text()))
        return;
    DocumentHost host;
    const EditorContext context(engines, started.messages(), host);
    for (auto _ : state) {
        SkillEditor editor(context, bar);
        editor.resize(1200, 700);
        editor.show();
        QCoreApplication::processEvents(); // its first paint
        benchmark::DoNotOptimize(editor.code());
    }
}
BENCHMARK(BM_SkillEditorOpen)->Unit(benchmark::kMillisecond);

} // namespace
