// Equipment template code: decode and encode of a seven-item code.
#include "bench_support.h"
#include "engine/base/template_bits.h"
#include "engine/equipment/equipment_template.h"

#include <QString>
#include <benchmark/benchmark.h>

namespace {

// A Monk's full equipment (a public code): rod, focus and five armour
// pieces, every one with two upgrades; item and upgrade ids of 9 bits.
const QString SevenItemCode = QStringLiteral("Pk5hSly6TjgkuKSF2kEpnm2kEZYZTkE5I61kEZJc2kEpJA");

// The code's seven items, or the benchmark skipped when they do not decode.
bool decodeSevenItems(benchmark::State& state, tessel::EquipmentTemplate& equipment) {
    tessel::bench::SetUpFailure failure;
    failure.check(tessel::decodeEquipTemplate(SevenItemCode, equipment) && equipment.itemCount == 7,
                  QStringLiteral("the seven-item code does not decode"));
    return tessel::bench::ready(state, failure.text());
}

void BM_DecodeEquipTemplate(benchmark::State& state) {
    tessel::EquipmentTemplate equipment;
    if (!decodeSevenItems(state, equipment))
        return;
    for (auto _ : state) {
        const bool ok = tessel::decodeEquipTemplate(SevenItemCode, equipment);
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(equipment);
    }
}
BENCHMARK(BM_DecodeEquipTemplate);

// Zero a bit array, encode, bits to text: what every writer of a code does.
void BM_EncodeEquipTemplate(benchmark::State& state) {
    tessel::EquipmentTemplate equipment;
    if (!decodeSevenItems(state, equipment))
        return;
    for (auto _ : state) {
        QString code = tessel::equipTemplateCode(equipment, false);
        benchmark::DoNotOptimize(code);
    }
}
BENCHMARK(BM_EncodeEquipTemplate);

} // namespace
