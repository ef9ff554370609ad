/*
 * Builds a fully started program for widget tests. Construction starts the engines, creates the
 * main window with a template browser document and applies the UI text table. It then finishes
 * startup and creates the HTTP client, parameter handler and document commands. Each step uses
 * what the earlier ones produced, so the order inside the constructor matters. open() adds fake
 * documents to the window, and enabled() reads a command's action state.
 */
#pragma once

#include "fake_document.h"
#include "net/http_client.h"
#include "platform/message_service.h"
#include "program_machine.h"
#include "ui/browser/template_browser.h"
#include "ui/shell/document_commands.h"
#include "ui/shell/main_window.h"
#include "ui/shell/parameter_handler.h"
#include "ui/shell/ui_text_table.h"

#include <memory>

// A started program: engines up in a temporary portable folder, the main
// window with its browser and the text table applied.
struct StartedMainWindow {
    ProgramMachine machine;
    // Copied from machine when constructed, so machine must stay declared first.
    tessel::Engines engines = machine.engines();
    tessel::ScriptedMessageService messages;
    std::unique_ptr<tessel::MainWindow> form;
    tessel::TemplateBrowser* browser = nullptr;
    QStringList unknownComponents; // what applying the text table did not find
    std::unique_ptr<tessel::HttpClient> http;
    std::unique_ptr<tessel::ParameterHandler> parameters;
    tessel::DocumentCommands* commands = nullptr; // owned by the main window

    StartedMainWindow() {
        QVERIFY(tessel::startEngines(engines, messages));
        form = std::make_unique<tessel::MainWindow>(engines, messages);
        // The browser takes the main window's skill hover, so it can only be created after form.
        browser = new tessel::TemplateBrowser(engines, messages, form->skillHover());
        form->documents().add(browser);
        browser->setTemplateFolder(engines.settings.templatePath);
        const std::optional<QByteArray> table =
            engines.libraries.resource(QStringLiteral("design.dll"), QStringLiteral("CSV"), 1);
        // On failure QVERIFY returns from the constructor, and the members after this point stay
        // empty.
        QVERIFY(table);
        unknownComponents = form->applyUiTexts(tessel::parseUiTextTable(*table));
        // Startup is finished only after the UI texts have been applied.
        form->finishStartup();
        http = std::make_unique<tessel::HttpClient>();
        parameters = std::make_unique<tessel::ParameterHandler>(engines, messages, *http);
        // Built last because it needs the form, the browser and the parameter handler.
        commands = new tessel::DocumentCommands(*form, *browser, engines, messages, *parameters);
    }

    template <typename Document = FakeDocument>
    Document* open(tessel::DocumentKind kind, const QString& name, bool modified = false) {
        auto* document = new Document(kind, name);
        // The modified flag is set before the host sees the document.
        document->setModified(modified);
        form->documents().add(document);
        return document;
    }
    bool enabled(tessel::Command command) const { return form->action(command)->isEnabled(); }
};
