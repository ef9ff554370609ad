// Team screenshots: drawing a twelve-character team, and encoding the picture
// as the dialog saves and uploads it (PNG at the highest compression, JPEG).
#include "bench_engines.h"
#include "bench_support.h"
#include "engine/teams/team_file_format.h"
#include "engine/teams/team_screenshot.h"

#include <benchmark/benchmark.h>

namespace {

using namespace tessel;

// The twelve-character fixture, loaded by each benchmark's own setup.
const QString FullTwelve = QStringLiteral(TESSEL_FIXTURES "/teams/tesl/full_twelve.tesl");

// Holds the engines and the loaded fixture team for one benchmark. `application` is declared first
// so that `ensureApplication` runs before the engines and the team are built.
struct ScreenshotBench {
    struct Application {
        Application() { tessel::bench::ensureApplication(); }
    } application; // fonts need the application
    tessel::bench::StartedEngines started;
    tessel::bench::SetUpFailure failure;
    Team team;

    ScreenshotBench() {
        failure.check(started.failure().isEmpty(), started.failure());
        Engines& engines = started.engines();
        const TeamEngines teamEngines{engines.skills, engines.items, engines.base.attributes,
                                      started.messages()};
        failure.check(loadTeamFile(FullTwelve, teamEngines, team) && team.count == 12,
                      QStringLiteral("the twelve-character fixture does not load"));
    }
    // The sources are built on each call, inside the render loop.
    TeamScreenshotSources sources() {
        Engines& engines = started.engines();
        return {engines.skills, engines.libraries, engines.items, engines.base.attributes};
    }
};

// The whole picture, ribbons included: the skill pictures are read each time.
void BM_TeamScreenshotRender(benchmark::State& state) {
    ScreenshotBench bench;
    if (!tessel::bench::ready(state, bench.failure.text()))
        return;
    // Only the first option follows the benchmark's argument; the other two are fixed.
    const TeamScreenshotOptions options{state.range(0) != 0, false, true};
    for (auto _ : state) {
        QImage shot = renderTeamScreenshot(bench.sources(), bench.team, options);
        benchmark::DoNotOptimize(shot.constBits());
    }
}
// Runs once with the argument at 0 and once at 1.
BENCHMARK(BM_TeamScreenshotRender)->ArgName("dark")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_TeamScreenshotEncode(benchmark::State& state) {
    ScreenshotBench bench;
    if (!tessel::bench::ready(state, bench.failure.text()))
        return;
    // The picture is rendered once with default options, so only the encoding is timed.
    const QImage shot = renderTeamScreenshot(bench.sources(), bench.team, {});
    // The argument is the picture type's integer value, as registered by the `Arg` calls below.
    const auto type = static_cast<PictureFileType>(state.range(0));
    qint64 size = 0;
    for (auto _ : state) {
        const std::optional<QByteArray> bytes = encodePicture(shot, type);
        // Keeps the size of the last encoding, or 0 when encoding fails, for the KiB counter.
        size = bytes ? bytes->size() : 0;
        benchmark::DoNotOptimize(size);
    }
    state.counters["KiB"] = double(size) / 1024.0;
}
BENCHMARK(BM_TeamScreenshotEncode)
    ->ArgName("png0_jpeg1")
    ->Arg(static_cast<int>(PictureFileType::Png))
    ->Arg(static_cast<int>(PictureFileType::Jpeg))
    ->Unit(benchmark::kMillisecond);

} // namespace
