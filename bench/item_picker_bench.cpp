// The item picker: how long it takes from construction to shown, with its
// first paint, over every item of the database (about 350).
#include "bench_engines.h"
#include "bench_support.h"
#include "ui/editors/equipment/item_picker_dialog.h"

#include <benchmark/benchmark.h>

namespace {

using namespace tessel;

void BM_ItemPickerOpen(benchmark::State& state) {
    tessel::bench::ensureApplication();
    tessel::bench::StartedEngines started;
    if (!tessel::bench::ready(state, started.failure()))
        return;
    const Engines& engines = started.engines();
    std::vector<PickerEntry> entries;
    // Ids run from 0 to MaxId inclusive. find returns null for ids without a record, and those ids
    // are left out.
    for (int id = 0; id <= ItemTable::MaxId; ++id) {
        // The third field joins the value kind and value with a space, then puts the kind name and
        // the skin name each on its own line, separated by CRLF.
        if (const ItemRecord* item = engines.items.items.find(id))
            entries.push_back({id, item->name,
                               item->baseValueKind + u' ' + item->baseValue + QStringLiteral("\r\n") +
                                   item->kindName + QStringLiteral("\r\n") + item->skinName});
    }
    tessel::bench::SetUpFailure failure;
    // More than 300 entries also guarantees that the middle index used for currentId is valid.
    failure.check(entries.size() > 300, QStringLiteral("the item database holds fewer than 300 items"));
    if (!tessel::bench::ready(state, failure.text()))
        return;
    // Value-initialized, so any field not set below keeps its zero or empty value.
    PickerRequest request{};
    request.mode = PickerMode::Items;
    request.programSlot = 3;
    request.profession = 1;
    request.groupCaption = QStringLiteral("Apply to");
    request.firstOption = QStringLiteral("This set");
    request.secondOption = QStringLiteral("All sets");
    request.currentId = entries[entries.size() / 2].id; // scrolled to the middle
    for (auto _ : state) {
        // The entries are built outside the loop, so only building, showing and first painting the
        // dialog over all of them is timed.
        ItemPickerDialog dialog(engines, request, entries);
        dialog.show();
        QCoreApplication::processEvents(); // its first paint
        benchmark::DoNotOptimize(dialog.result());
    }
    // Set once after the loop, from the entry count.
    state.counters["items"] = double(entries.size());
}
BENCHMARK(BM_ItemPickerOpen)->Unit(benchmark::kMillisecond);

} // namespace
