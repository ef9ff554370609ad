// Equipment template code: decode and encode of a seven-item code.
#include "engine/base/template_bits.h"
#include "engine/equipment/equipment_template.h"

#include <QString>
#include <benchmark/benchmark.h>

namespace {

// A Monk's full equipment (a public code): rod, focus and five armour
// pieces, every one with two upgrades; item and upgrade ids of 9 bits.
const QString SevenItemCode = QStringLiteral("Pk5hSly6TjgkuKSF2kEpnm2kEZYZTkE5I61kEZJc2kEpJA");

void BM_DecodeEquipTemplate(benchmark::State& state) {
    tessel::EquipmentTemplate equipment;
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
    tessel::decodeEquipTemplate(SevenItemCode, equipment);
    for (auto _ : state) {
        QString code = tessel::equipTemplateCode(equipment, false);
        benchmark::DoNotOptimize(code);
    }
}
BENCHMARK(BM_EncodeEquipTemplate);

} // namespace
