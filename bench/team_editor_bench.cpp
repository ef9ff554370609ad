// The team build editor: opening a twelve-character team with full equipment,
// the repaint after one change, a turn of the mouse wheel, and the memory ten
// open teams take.
#include "bench_engines.h"
#include "bench_support.h"
#include "engine/teams/team_file_format.h"
#include "ui/editors/editor_context.h"
#include "ui/editors/team/team_editor.h"
#include "ui/shell/document_host.h"

#include <QFile>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

using namespace tessel;

const QString FullTwelve = QStringLiteral(TESSEL_FIXTURES "/teams/tesl/full_twelve.tesl");

// The started engines and the fixture team, or why the benchmark cannot run.
struct TeamBench {
    struct Application {
        Application() { tessel::bench::ensureApplication(); }
    } application; // before the host, a widget
    tessel::bench::StartedEngines started;
    tessel::bench::SetUpFailure failure;
    DocumentHost host;
    Team team;

    TeamBench() {
        failure.check(started.failure().isEmpty(), started.failure());
        Engines& engines = started.engines();
        const TeamEngines teamEngines{engines.skills, engines.items, engines.base.attributes,
                                      started.messages()};
        failure.check(loadTeamFile(FullTwelve, teamEngines, team) && team.count == 12,
                      QStringLiteral("the twelve-character fixture does not load"));
    }
    EditorContext context() { return EditorContext(started.engines(), started.messages(), host); }
};

std::unique_ptr<TeamEditor> shownEditor(const EditorContext& context, const Team& team) {
    auto editor = std::make_unique<TeamEditor>(context, team);
    editor->resize(1280, 900);
    editor->show();
    QCoreApplication::processEvents(); // its first paint
    return editor;
}

// Reading the file, building the window and its first paint.
void BM_TeamEditorOpen(benchmark::State& state) {
    TeamBench bench;
    if (!tessel::bench::ready(state, bench.failure.text()))
        return;
    const EditorContext context = bench.context();
    Engines& engines = bench.started.engines();
    const TeamEngines teamEngines{engines.skills, engines.items, engines.base.attributes,
                                  bench.started.messages()};
    for (auto _ : state) {
        Team team;
        if (!loadTeamFile(FullTwelve, teamEngines, team)) {
            state.SkipWithError("the fixture stopped loading");
            break;
        }
        const std::unique_ptr<TeamEditor> editor = shownEditor(context, team);
        benchmark::DoNotOptimize(editor.get());
    }
}
BENCHMARK(BM_TeamEditorOpen)->Unit(benchmark::kMillisecond);

// A skill dropped on a cell, until the screen shows it.
void BM_TeamEditorChangeRepaint(benchmark::State& state) {
    TeamBench bench;
    if (!tessel::bench::ready(state, bench.failure.text()))
        return;
    const std::unique_ptr<TeamEditor> editor = shownEditor(bench.context(), bench.team);
    const int skills[] = {bench.team.characters[5].skillTemplate.skills[3],
                          bench.team.characters[6].skillTemplate.skills[4]};
    int turn = 0;
    for (auto _ : state) {
        editor->dropOnCell({5, 3}, DragSource{-1, -1, skills[turn++ % 2]}, false);
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_TeamEditorChangeRepaint)->Unit(benchmark::kMillisecond);

// One notch of the wheel over a skill, up and down in turn, until it shows.
void BM_TeamEditorWheelNotch(benchmark::State& state) {
    TeamBench bench;
    if (!tessel::bench::ready(state, bench.failure.text()))
        return;
    const std::unique_ptr<TeamEditor> editor = shownEditor(bench.context(), bench.team);
    int turn = 0;
    for (auto _ : state) {
        editor->stepAttribute({2, 1}, Qt::NoModifier, turn++ % 2 ? 1 : -1);
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_TeamEditorWheelNotch)->Unit(benchmark::kMillisecond);

long residentKilobytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').front().toLong();
    return 0;
}

// The whole program's resident memory with ten teams open in tabs of one
// window, as the program shows them, each painted once.
void BM_TeamEditorTenTeamsMemory(benchmark::State& state) {
    TeamBench bench;
    if (!tessel::bench::ready(state, bench.failure.text()))
        return;
    const EditorContext context = bench.context();
    bench.host.resize(1280, 900);
    bench.host.show();
    QCoreApplication::processEvents();
    const long before = residentKilobytes();
    long after = before;
    for (auto _ : state) {
        for (int i = 0; i < 10; ++i) {
            auto* editor = new TeamEditor(context, bench.team);
            bench.host.add(editor);
            bench.host.activate(editor);
            QCoreApplication::processEvents();
        }
        after = residentKilobytes();
    }
    state.counters["resident_MB"] = double(after) / 1024.0;
    state.counters["ten_teams_MB"] = double(after - before) / 1024.0;
}
BENCHMARK(BM_TeamEditorTenTeamsMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
