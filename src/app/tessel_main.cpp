#include <QApplication>
#include <QTextStream>
#include <memory>

#include "engine/engines.h"
#include "platform/app_folders.h"
#include "ui/shell/widget_message_service.h"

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
    tessel::Engines engines(tessel::AppFolders::ForRunningProgram());
    const bool started = tessel::StartEngines(engines, *messages);

    QTextStream out(stdout);
    for (const QString& line : engines.startupReport)
        out << line << "\n";
    return started ? 0 : 1;
}
