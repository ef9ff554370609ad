#include "ui/shell/program.h"

#include "engine/base/file_helpers.h"
#include "engine/engines.h"
#include "engine/skills/zaishen_rotation.h"
#include "net/http_client.h"
#include "platform/app_folders.h"
#include "settings/settings_extras.h"
#include "ui/browser/template_browser.h"
#include "ui/dialogs/settings/associations_page.h"
#include "ui/dialogs/welcome_dialog.h"
#include "ui/shell/document_commands.h"
#include "ui/shell/main_window.h"
#include "ui/shell/parameter_handler.h"
#include "ui/shell/parameter_link.h"
#include "ui/shell/single_instance.h"
#include "ui/shell/ui_text_table.h"
#include "ui/shell/widget_message_service.h"
#include "ui/shell/zaishen_menu.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QTextStream>
#include <QTimer>
#include <memory>

namespace tessel {

namespace {

// How long a second start waits for the running copy to take its arguments.
constexpr int ForwardTimeoutMs = 3000;

// Without a real display nobody could answer a message box, so messages go to
// the terminal instead.
std::unique_ptr<MessageService> makeMessageService() {
    const QString platform = QGuiApplication::platformName();
    if (platform == u"offscreen" || platform == u"minimal")
        return std::make_unique<ConsoleMessageService>();
    return std::make_unique<WidgetMessageService>();
}

// "-install": the files of an installation keep access for their owner only;
// nothing is ever opened to other users (see resetFilePermissions).
void prepareInstalledFiles(const AppFolders& folders) {
    QStringList files;
    for (const char16_t* name : {u"iconlib.dib", u"iconlib.png", u"iconlib.txt"})
        files << folders.iconCacheFolder() + u'/' + QString::fromUtf16(name);
    for (const char16_t* database : {u"de_classic_pve", u"de_classic_pvp", u"en_classic_pve",
                                     u"en_classic_pvp", u"en2_classic_pve", u"en2_classic_pvp"})
        for (const char16_t* ending : {u".csv", u".edit.png", u".ini", u".png", u".view.png"})
            files << folders.skilldataFolder() + u'/' + QString::fromUtf16(database) +
                         QString::fromUtf16(ending);
    for (const char16_t* name :
         {u"bookmarks.ini", u"settings.ini", u"titles.ini", u"updates.ini", u"view.ini"})
        files << folders.settingsFile(QString::fromUtf16(name));
    for (const QString& library : DataLibraries::requiredFiles())
        files << folders.dataLibraryFile(library);
    files << QCoreApplication::applicationFilePath();
    for (const QString& file : files)
        if (QFile::exists(file))
            resetFilePermissions(file);
}

// Resident memory of this process in kB (Linux), or -1.
long residentKilobytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

void printStartupReport(const Engines& engines) {
    QTextStream out(stdout);
    for (const QString& line : engines.startupReport)
        out << line << "\n";
    out.flush();
}

void addZaishenMenu(MainWindow& form, const Engines& engines) {
    QAction* entry = form.component(QStringLiteral("M9000"));
    QMenu* menu = entry ? entry->menu() : nullptr;
    if (!menu)
        return;
    const Result<ZaishenUtils::Rotations> rotations = ZaishenUtils::loadRotations(engines.libraries);
    if (!rotations) {
        // Without its tables the quest menu has nothing to show.
        entry->setVisible(false);
        return;
    }
    const ZaishenUtils::MenuModel model =
        ZaishenUtils::buildMenuModel(*rotations, ZaishenUtils::currentUtcSeconds());
    fillZaishenMenu(*menu, model, [&form](const QString& address) { form.openWebAddress(address); });
}

} // namespace

int runProgram(QApplication& application, const QElapsedTimer& sinceStart) {
    // Probes and tests start the program, let it come up and close it again.
    const bool exitAfterStart = qEnvironmentVariableIsSet("TESSEL_EXIT_AFTER_START");
    // The fixed internal title until start-up names the product.
    QApplication::setApplicationName(QStringLiteral("tessel"));
    QApplication::setApplicationVersion(QStringLiteral(TESSEL_VERSION));
    const QStringList arguments = QApplication::arguments().mid(1);
    const ProgramSwitches switches = parseProgramSwitches(arguments);
    const auto messages = makeMessageService();

    if (switches.applyUpdate) {
        // The updater is handed the program folder; this version has none to run.
        messages->showMessageBox(
            QStringLiteral("This version of %1 cannot apply program updates.").arg(productDisplayName()),
            productDisplayName(), MessageButtons::Ok);
        return 1;
    }

    const AppFolders folders = AppFolders::forRunningProgram();
    SingleInstance instance(folders.settingsFolder());
    if (instance.forwardToRunningCopy(arguments, ForwardTimeoutMs))
        return 0;
    if (!instance.listen() && instance.forwardToRunningCopy(arguments, ForwardTimeoutMs))
        return 0; // another copy came up at the same moment

    Engines engines(folders, WinePrefix());
    MainWindow form(engines, *messages);

    if (switches.install)
        prepareInstalledFiles(folders);

    StartOptions options;
    // Without a display nobody could fill in the first-run dialog: the folder
    // search decides then, and the sample templates stand in for a game it
    // does not find.
    options.sampleTemplatesWhenNotFound = true;
    if (dynamic_cast<WidgetMessageService*>(messages.get()))
        options.welcomeWizard = [&](Engines& started) {
            return runWelcomeWizard(started, *messages, nullptr, [&](const WelcomeChoices& choices) {
                Associations associations(associationSetup(started), started.settingsFiles.settings());
                const QStringList failures = makeAssociations(associations, chosenAssociations(choices));
                if (!failures.isEmpty())
                    messages->showMessageBox(AssociationsFailedText + QStringLiteral("\n\n") +
                                                 failures.join(u'\n'),
                                             productDisplayName(), MessageButtons::Ok);
            });
        };
    const bool started = startEngines(engines, *messages, options);
    printStartupReport(engines);
    if (!started)
        return 1;

    auto* browser = new TemplateBrowser(engines, *messages, form.skillHover());
    form.documents().add(browser);
    browser->setTemplateFolder(engines.settings.templatePath);
    if (const std::optional<QByteArray> table =
            engines.libraries.resource(QStringLiteral("design.dll"), QStringLiteral("CSV"), 1)) {
        // A key the window does not know points at a stale or damaged table.
        const QStringList unknown = form.applyUiTexts(parseUiTextTable(*table));
        if (!unknown.isEmpty())
            QTextStream(stdout) << "Text table: nothing named " << unknown.join(QStringLiteral(", ")) << "\n";
    }
    addZaishenMenu(form, engines);
    form.finishStartup();

    if (switches.deleteExe)
        QFile::remove(folders.updaterCopyFile());

    HttpClient http;
    ParameterHandler parameters(engines, *messages, http);
    DocumentCommands commands(form, *browser, engines, *messages, parameters);
    if (auto* widgetMessages = dynamic_cast<WidgetMessageService*>(messages.get()))
        widgetMessages->setOwner(&form);

    QObject::connect(&instance, &SingleInstance::instanceStarted, &form, [&](const QStringList& forwarded) {
        raiseWindow(&form);
        if (forwarded.isEmpty())
            return;
        if (forwarded.first().startsWith(u'-')) {
            messages->showMessageBox(SwitchWhileRunningText, productDisplayName(), MessageButtons::Ok);
            return;
        }
        parameters.handle(forwarded.first());
    });

    if (engines.view.maximized)
        form.showMaximized();
    else
        form.show();

    // Finishing start-up inside the message loop: the argument, then the
    // folder the browser showed last.
    QTimer::singleShot(1, &form, [&] {
        commands.acceptToolBarDrops();
        if (!switches.parameter.isEmpty())
            parameters.handle(switches.parameter);
        const QString folder = readBrowserFolder(engines.settingsFiles.settings());
        if (!folder.isEmpty())
            browser->selectFolder(QDir::fromNativeSeparators(folder));
        if (exitAfterStart) {
            QTextStream out(stdout);
            out << "Main window shown after " << sinceStart.elapsed() << " ms, resident memory "
                << residentKilobytes() << " kB\n";
            out.flush();
            form.close();
        }
    });
    return application.exec();
}

} // namespace tessel
