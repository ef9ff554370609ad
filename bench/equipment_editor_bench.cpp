// The equipment editor: opening a tab over a template, and the status strip
// it recomputes after every edit.
#include "bench_engines.h"
#include "bench_support.h"
#include "engine/equipment/equipment_edit_rules.h"
#include "engine/equipment/equipment_template.h"
#include "ui/editors/editor_context.h"
#include "ui/editors/equipment/equipment_editor.h"
#include "ui/shell/document_host.h"

#include <benchmark/benchmark.h>

namespace {

using namespace tessel;

// A Monk's staff and five armour pieces with insignias and runes.
const QString MonkCode = QStringLiteral("PkpBUnYjleqwmkI900mkIDLbikIHRvmkILhzmkINBA");

void BM_EquipmentEditorOpen(benchmark::State& state) {
    // Called before any widget is built, since the editor needs an application object.
    tessel::bench::ensureApplication();
    tessel::bench::StartedEngines started;
    if (!tessel::bench::ready(state, started.failure()))
        return;
    EquipmentTemplate equipment;
    tessel::bench::SetUpFailure failure;
    failure.check(decodeEquipTemplate(MonkCode, equipment),
                  QStringLiteral("the benchmark's code does not decode"));
    if (!tessel::bench::ready(state, failure.text()))
        return;
    // The host and the context are built once outside the loop and shared by every editor the loop
    // creates.
    DocumentHost host;
    const EditorContext context(started.engines(), started.messages(), host);
    for (auto _ : state) {
        // A fresh editor on each iteration, so the time covers construction, the resize to 1000 by
        // 650, the first paint and the destruction at the end of the scope.
        EquipmentEditor editor(context, equipment);
        editor.resize(1000, 650);
        editor.show();
        QCoreApplication::processEvents(); // its first paint
        benchmark::DoNotOptimize(editor.code());
    }
}
BENCHMARK(BM_EquipmentEditorOpen)->Unit(benchmark::kMillisecond);

// No application is ensured here because only engine functions are called, no widget.
void BM_EquipmentStatusStrip(benchmark::State& state) {
    tessel::bench::StartedEngines started;
    if (!tessel::bench::ready(state, started.failure()))
        return;
    const Engines& engines = started.engines();
    EquipmentTemplate equipment;
    tessel::bench::SetUpFailure failure;
    failure.check(decodeEquipTemplate(MonkCode, equipment),
                  QStringLiteral("the benchmark's code does not decode"));
    if (!tessel::bench::ready(state, failure.text()))
        return;
    // The template is turned into slots once, so each iteration times statusStrip alone.
    const EquipSlots slots = templateToSlots(engines.items, equipment);
    for (auto _ : state)
        benchmark::DoNotOptimize(statusStrip(engines.items, engines.base.attributes, slots, 3));
}
BENCHMARK(BM_EquipmentStatusStrip)->Unit(benchmark::kMicrosecond);

} // namespace
