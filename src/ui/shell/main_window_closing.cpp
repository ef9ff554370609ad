#include "engine/engines.h"
#include "platform/message_service.h"
#include "settings/settings_extras.h"
#include "ui/browser/template_browser.h"
#include "ui/shell/close_all_pass.h"
#include "ui/shell/main_window.h"

#include <QCloseEvent>
#include <QDir>

// Closing the main window: the close pass for unsaved documents, and what is
// kept at the end.

namespace tessel {

void MainWindow::closeEvent(QCloseEvent* event) {
    // Unsaved documents: the close pass asks, saves and closes the window again.
    if (!closePass_->mayQuit()) {
        event->ignore();
        return;
    }
    storeViewState();
    saveEngineSettings(engines_, messages_);
    event->accept();
}

void MainWindow::storeViewState() {
    if (!engines_.startupComplete)
        return;
    if (const auto* browser = qobject_cast<const TemplateBrowser*>(host_->browser());
        browser && !browser->currentFolder().isEmpty())
        writeBrowserFolder(engines_.settingsFiles.settings(),
                           QDir::toNativeSeparators(browser->currentFolder()));
    ViewSettings& view = engines_.view;
    view.lastCreated = commandName(lastCreated_);
    view.lastCopy = commandName(lastCopy_);
    view.lastPaste = commandName(lastPaste_);
    view.skillDatabase = engines_.skillDatabase;
    view.maximized = isMaximized();
    if (!isMaximized() && !isMinimized())
        view.windowPlacement = QRect(pos(), size());
}

} // namespace tessel
