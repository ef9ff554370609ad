// The skill information popup: composing its contents for a different skill
// each time, as when the mouse runs along a skill bar or list. Every skill gets
// a typical description (the shipped databases carry none), so the description
// is rendered and laid out too.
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

// The popup is a window (offscreen); the application lives until the process ends.
void ensureApplication() {
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "tessel_bench";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QApplication(argc, argv);
}

void BM_SkillPopupRecompose(benchmark::State& state) {
    ensureApplication();
    // A portable program folder that borrows the built data.
    QTemporaryDir program;
    const QString data = QStringLiteral(TESSEL_DATA_DIR);
    tessel::bench::SetUpFailure failure;
    for (const QString& file : DataLibraries::requiredFiles())
        failure.check(QFile::link(data + u'/' + file, program.filePath(file)),
                      QStringLiteral("cannot link ") + file);
    failure.check(
        QFile::link(data + QStringLiteral("/skilldata"), program.filePath(QStringLiteral("skilldata"))),
        QStringLiteral("cannot link the skill databases"));
    failure.check(QDir().mkpath(program.filePath(QStringLiteral("settings"))),
                  QStringLiteral("no settings folder"));
    if (!tessel::bench::ready(state, failure.text()))
        return;
    Engines engines(AppFolders::portableIn(program.path()),
                    WinePrefix(program.filePath(QStringLiteral("prefix"))));
    ScriptedMessageService messages;
    failure.check(startEngines(engines, messages), QStringLiteral("the engines do not start"));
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
