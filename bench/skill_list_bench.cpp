// The skill editor's list over the shipped English database: from new search
// criteria to a filtered list sorted by name whose first 30 rows (a screen)
// have their pictures.
#include "bench_support.h"
#include "engine/engines.h"
#include "platform/message_service.h"
#include "ui/editors/skill/skill_list_model.h"

#include <QDir>
#include <QFile>
#include <QPixmap>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

using namespace tessel;

const QString BinFolder = QStringLiteral(TESSEL_DATA_DIR);

// Engines started in a portable folder with copies of the built data
// libraries and skill databases, made once per process.
class StartedEngines {
public:
    static StartedEngines& get() {
        static StartedEngines started;
        return started;
    }

    std::unique_ptr<Engines> engines;
    bench::SetUpFailure failure;

private:
    StartedEngines() {
        failure.check(folder_.isValid(), QStringLiteral("no temporary folder"), folder_.errorString());
        const QDir bin(BinFolder);
        for (const QString& file : bin.entryList({QStringLiteral("*.dll")}, QDir::Files))
            copy(bin.filePath(file), folder_.filePath(file));
        failure.check(QDir().mkpath(folder_.filePath(QStringLiteral("skilldata"))) &&
                          QDir().mkpath(folder_.filePath(QStringLiteral("settings"))) &&
                          QDir().mkpath(folder_.filePath(QStringLiteral("Templates/Skills"))),
                      QStringLiteral("cannot make the program's folders"));
        copy(bin.filePath(QStringLiteral("skilldata/en_classic_pve.csv")),
             folder_.filePath(QStringLiteral("skilldata/en_classic_pve.csv")));
        QFile settings(folder_.filePath(QStringLiteral("settings/settings.ini")));
        const QByteArray text =
            QStringLiteral("[Application]\r\nTemplatePath=%1\r\nGWPath=C:\\Games\\Gw.exe\r\n")
                .arg(folder_.filePath(QStringLiteral("Templates")))
                .toUtf8();
        failure.check(settings.open(QIODevice::WriteOnly) && settings.write(text) == text.size(),
                      QStringLiteral("cannot write settings.ini"), settings.errorString());
        settings.close();
        engines = std::make_unique<Engines>(AppFolders::portableIn(folder_.path()),
                                            WinePrefix(folder_.filePath(QStringLiteral("prefix"))));
        if (failure.text().isEmpty())
            failure.check(startEngines(*engines, messages_), QStringLiteral("the engines do not start"));
    }
    void copy(const QString& from, const QString& to) {
        failure.check(QFile::copy(from, to), QStringLiteral("cannot copy ") + from);
    }

    QTemporaryDir folder_;
    ScriptedMessageService messages_;
};

// The list as the editor shows it: the model of every skill and its proxy.
// Null, with the benchmark skipped, when the engines did not start.
struct ShownList {
    explicit ShownList(const Engines& engines) : model(engines) { proxy.setSourceModel(&model); }
    SkillListModel model;
    SkillFilterProxy proxy;
};

std::unique_ptr<ShownList> makeList(benchmark::State& state) {
    bench::ensureApplication();
    StartedEngines& started = StartedEngines::get();
    if (!bench::ready(state, started.failure.text()))
        return nullptr;
    return std::make_unique<ShownList>(*started.engines);
}

// One search as the find bar makes it when a name of three letters is typed:
// filter, sort by name, and the icons of the first 30 rows. Argument 0: the
// icons were made by an earlier search; 1: after a reload, none was made yet.
void BM_SkillListSearch(benchmark::State& state) {
    const bool coldPictures = state.range(0) != 0;
    const std::unique_ptr<ShownList> list = makeList(state);
    if (!list)
        return;
    SkillListModel& model = list->model;
    SkillFilterProxy& proxy = list->proxy;
    SkillSearchCriteria criteria;
    const QString names[] = {QStringLiteral("ing"), QStringLiteral("ion")};
    int turn = 0;
    int shown = 0;
    for (auto _ : state) {
        if (coldPictures) {
            state.PauseTiming();
            model.reload();
            state.ResumeTiming();
        }
        criteria.name = names[turn++ % 2];
        proxy.setCriteria(criteria);
        proxy.sort(SkillListModel::NameColumn);
        shown = proxy.rowCount();
        for (int row = 0; row < std::min(30, shown); ++row)
            benchmark::DoNotOptimize(proxy.index(row, SkillListModel::IconColumn).data(Qt::DecorationRole));
    }
    if (shown < 30) {
        state.SkipWithError("the search found fewer than 30 skills");
        return;
    }
    state.counters["skills"] = model.rowCount();
    state.counters["shown"] = shown;
}
BENCHMARK(BM_SkillListSearch)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The worst case of a sort: every skill listed, sorted by the column the
// argument names after another one, and the first 30 rows' icons.
void BM_SkillListSortAll(benchmark::State& state) {
    const int column = int(state.range(0));
    const std::unique_ptr<ShownList> list = makeList(state);
    if (!list)
        return;
    SkillFilterProxy& proxy = list->proxy;
    proxy.setCriteria({});
    for (auto _ : state) {
        proxy.sort(SkillListModel::IconColumn);
        proxy.sort(column);
        for (int row = 0; row < 30; ++row)
            benchmark::DoNotOptimize(proxy.index(row, SkillListModel::IconColumn).data(Qt::DecorationRole));
    }
    state.counters["shown"] = proxy.rowCount();
}
BENCHMARK(BM_SkillListSortAll)
    ->Arg(SkillListModel::NameColumn)
    ->Arg(SkillListModel::CostColumn)
    ->Arg(SkillListModel::CastColumn)
    ->Unit(benchmark::kMillisecond);

} // namespace
