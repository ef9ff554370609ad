#include "engine/engines.h"
#include "platform/app_folders.h"
#include "ui/shell/widget_message_service.h"

#include <QApplication>
#include <QTextStream>
#include <memory>

namespace {

// Without a real display nobody could answer a message box, so messages go to
// the terminal instead.
std::unique_ptr<tessel::MessageService> MakeMessageService() {
    const QString platform = QGuiApplication::platformName();
    if (platform == u"offscreen" || platform == u"minimal")
        return std::make_unique<tessel::ConsoleMessageService>();
    return std::make_unique<tessel::WidgetMessageService>();
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tessel"));
    QApplication::setApplicationVersion(QStringLiteral(TESSEL_VERSION));

    const auto messages = MakeMessageService();
    tessel::Engines engines(tessel::AppFolders::ForRunningProgram(), tessel::WinePrefix());
    const bool started = tessel::StartEngines(engines, *messages);

    QTextStream out(stdout);
    for (const QString& line : engines.startupReport)
        out << line << "\n";
    out.flush();
    // The main window is not there yet: the run ends after the start-up, and
    // what it found is kept as a closing window would keep it.
    const bool saved = tessel::SaveEngineSettings(engines, *messages);
    return started && saved ? 0 : 1;
}
