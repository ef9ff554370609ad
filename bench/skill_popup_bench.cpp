// The skill information popup: composing its contents for a different skill
// each time, as when the mouse runs along a skill bar or list. Every skill gets
// a typical description (the shipped databases carry none), so the description
// is rendered and laid out too.
#include "bench_engines.h"
#include "bench_support.h"
#include "engine/engines.h"
#include "platform/ansi_text.h"
#include "platform/message_service.h"
#include "ui/widgets/skill_info_popup.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <optional>
#include <vector>

namespace {

using namespace tessel;

const QString TypicalDescription =
    QStringLiteral("For 5..20 seconds, target ally gains 10..58 Health and deals +3..15 damage. Create a "
                   "level 1..14 spirit that dies after 30..90 seconds.");

void BM_SkillPopupRecompose(benchmark::State& state) {
    tessel::bench::ensureApplication();
    tessel::bench::StartedEngines started;
    tessel::bench::SetUpFailure failure;
    failure.check(started.failure().isEmpty(), started.failure());
    Engines& engines = started.engines();
    const QString data = QStringLiteral(TESSEL_DATA_DIR);
    const std::optional<QStringList> lines =
        readAnsiTextLines(data + QStringLiteral("/skilldata/en_classic_pve.csv"));
    failure.check(lines.has_value(), QStringLiteral("the skill database cannot be read"));
    QStringList described;
    for (const QString& line : lines.value_or(QStringList())) {
        QStringList fields = line.split(u';');
        if (fields.size() > 3)
            fields[3] = TypicalDescription;
        described << fields.join(u';');
    }
    failure.check(engines.skills.loadSkillDatabaseLines(described),
                  QStringLiteral("the skill database does not load"));
    if (!tessel::bench::ready(state, failure.text()))
        return;

    std::vector<int> ids;
    for (const SkillRecord& skill : engines.skills.skills().slots()) {
        if (skill.id > 0 && engines.skills.skills().find(skill.id) == &skill)
            ids.push_back(skill.id);
    }
    SkillInfoPopup popup(engines);
    const QPoint at(100, 100);
    std::size_t next = 0;
    for (auto _ : state) {
        const int id = ids[next++ % ids.size()];
        popup.showSkill({id, QStringLiteral("0..12"), Profession::Monk, 12}, at);
        QCoreApplication::processEvents(); // the repaint
    }
    state.counters["compositions"] =
        benchmark::Counter(popup.compositions(), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SkillPopupRecompose)->Unit(benchmark::kMicrosecond);

} // namespace
