// The browser's file list on a folder of 10,000 skill templates and one of
// 1,000 team files: how soon rows show, how long decoding takes, sorting, and
// the decode of one file that the preview does.
#include "bench_engines.h"
#include "bench_support.h"
#include "engine/browse/template_summary.h"
#include "engine/engines.h"
#include "template_folder_fixture.h"
#include "ui/browser/template_browser.h"
#include "ui/browser/template_list_model.h"
#include "ui/widgets/skill_hover.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using namespace tessel;
using tessel::bench::TemplateFolderFixture;

// The model delivers its results through the event loop, and the browser is
// a window (offscreen).
using tessel::bench::ensureApplication;

// Processes events until the condition holds; false after 30 s.
template <typename Condition> bool runUntil(Condition condition) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > 30000)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    return true;
}

QString folderOf(const TemplateFolderFixture& fixture, TemplateRoot root) {
    return root == TemplateRoot::Skill ? fixture.skillFolder : fixture.teamFolder;
}

// From the folder's choice until the first 40 rows show their decoded columns.
void BM_BrowserFirstRows(benchmark::State& state) {
    ensureApplication();
    const auto root = static_cast<TemplateRoot>(state.range(0));
    const TemplateFolderFixture& fixture = TemplateFolderFixture::get();
    if (!tessel::bench::ready(state, fixture.failure))
        return;
    TemplateListModel model(fixture.engines());
    const QString folder = folderOf(fixture, root);
    double listing = 0; // ms the list takes before setFolder returns
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        model.setFolder(folder, root);
        listing += static_cast<double>(timer.nsecsElapsed()) / 1e6;
        if (!runUntil([&] { return model.isSummarized(39); })) {
            state.SkipWithError("the first rows are not decoded within 30 s");
            return;
        }
    }
    state.counters["rows"] = model.rowCount();
    state.counters["listing_ms"] = benchmark::Counter(listing, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BrowserFirstRows)
    ->Arg(static_cast<int>(TemplateRoot::Skill))
    ->Arg(static_cast<int>(TemplateRoot::Team))
    ->Unit(benchmark::kMillisecond);

// From the folder's choice until every row is decoded.
void BM_BrowserWholeFolder(benchmark::State& state) {
    ensureApplication();
    const auto root = static_cast<TemplateRoot>(state.range(0));
    const TemplateFolderFixture& fixture = TemplateFolderFixture::get();
    if (!tessel::bench::ready(state, fixture.failure))
        return;
    TemplateListModel model(fixture.engines());
    const QString folder = folderOf(fixture, root);
    for (auto _ : state) {
        model.setFolder(folder, root);
        if (!runUntil([&] { return model.isFullyDecoded(); })) {
            state.SkipWithError("the folder is not decoded within 30 s");
            return;
        }
    }
    state.counters["rows"] = model.rowCount();
}
BENCHMARK(BM_BrowserWholeFolder)
    ->Arg(static_cast<int>(TemplateRoot::Skill))
    ->Arg(static_cast<int>(TemplateRoot::Team))
    ->Unit(benchmark::kMillisecond);

// Sorting the decoded skill folder by one column, both ways in turn.
void BM_BrowserSort(benchmark::State& state) {
    ensureApplication();
    const int column = static_cast<int>(state.range(0));
    const TemplateFolderFixture& fixture = TemplateFolderFixture::get();
    if (!tessel::bench::ready(state, fixture.failure))
        return;
    TemplateListModel model(fixture.engines());
    TemplateSortProxy proxy;
    proxy.setSourceModel(&model);
    model.setFolder(fixture.skillFolder, TemplateRoot::Skill);
    if (!runUntil([&] { return model.isFullyDecoded(); })) {
        state.SkipWithError("the folder is not decoded within 30 s");
        return;
    }
    bool ascending = true;
    for (auto _ : state) {
        proxy.sort(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
        ascending = !ascending;
    }
    state.counters["rows"] = proxy.rowCount();
}
BENCHMARK(BM_BrowserSort)->DenseRange(0, TemplateListModel::ColumnCount - 1)->Unit(benchmark::kMillisecond);

// The decode of one file, as the preview does it for the selected file.
void BM_BrowserSummarizeFile(benchmark::State& state) {
    const auto root = static_cast<TemplateRoot>(state.range(0));
    const TemplateFolderFixture& fixture = TemplateFolderFixture::get();
    if (!tessel::bench::ready(state, fixture.failure))
        return;
    const QString folder = folderOf(fixture, root);
    const QString path =
        folder + u'/' + QDir(folder).entryList(templateFileMasks(root), QDir::Files).value(0);
    tessel::bench::SetUpFailure failure;
    failure.check(summarizeTemplateFile(path, root, fixture.engines()).decoded,
                  QStringLiteral("the first file does not decode: ") + path);
    if (!tessel::bench::ready(state, failure.text()))
        return;
    for (auto _ : state)
        benchmark::DoNotOptimize(summarizeTemplateFile(path, root, fixture.engines()));
}
BENCHMARK(BM_BrowserSummarizeFile)
    ->Arg(static_cast<int>(TemplateRoot::Skill))
    ->Arg(static_cast<int>(TemplateRoot::Team))
    ->Unit(benchmark::kMicrosecond);

} // namespace

// Holding the arrow key in the browser's list: one step down the decoded skill
// folder, with the preview of the new file read, decoded and painted.
void BM_BrowserPreviewStep(benchmark::State& state) {
    ensureApplication();
    const TemplateFolderFixture& fixture = TemplateFolderFixture::get();
    if (!tessel::bench::ready(state, fixture.failure))
        return;
    const QString templates = QFileInfo(fixture.skillFolder).absolutePath();
    tessel::bench::StartedEngines started(templates);
    if (!tessel::bench::ready(state, started.failure()))
        return;
    Engines& engines = started.engines();
    MessageService& messages = started.messages();
    SkillHover hover;
    TemplateBrowser browser(engines, messages, hover);
    browser.resize(1200, 700);
    browser.show();
    browser.setTemplateFolder(templates);
    browser.selectFolder(fixture.skillFolder);
    if (!runUntil([&] { return browser.listModel().isFullyDecoded(); })) {
        state.SkipWithError("the folder is not decoded within 30 s");
        return;
    }
    QAbstractItemView* view = browser.fileView();
    view->setCurrentIndex(view->model()->index(0, 0));
    int previews = 0;
    for (auto _ : state) {
        if (view->currentIndex().row() + 1 >= view->model()->rowCount())
            view->setCurrentIndex(view->model()->index(0, 0));
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &release);
        QCoreApplication::processEvents(); // the repaint of list and preview
        previews += browser.hasValidPreview();
    }
    state.counters["valid_previews"] = benchmark::Counter(previews, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BrowserPreviewStep)->Unit(benchmark::kMillisecond);
