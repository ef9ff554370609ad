#include "engine/engines.h"
#include "platform/message_service.h"
#include "settings/settings_extras.h"
#include "ui/browser/template_browser.h"
#include "ui/dialogs/save_changes_dialog.h"
#include "ui/shell/main_window.h"

#include <QCloseEvent>
#include <QDir>
#include <QTimer>

// Closing documents and the main window: the unsaved-documents rule, the
// "Close All Files" dialog, the save pass and what is kept at the end.

namespace tessel {

bool MainWindow::wouldLoseChanges(const DocumentWindow* window) const {
    const Settings& settings = engines_.settings;
    switch (window->kind()) {
    case DocumentKind::Skill:
    case DocumentKind::Equipment:
        return window->isModified();
    case DocumentKind::Team: {
        // A channel's team is kept by the channel unless the settings ask to
        // save it; one still connecting has nothing to save.
        const ChannelState channel = window->channelState();
        const bool inChannel = channel == ChannelState::Joined || channel == ChannelState::TeamBuilder;
        const bool connecting = channel == ChannelState::ConnectingTeamBuilder;
        if (!settings.saveOnCloseAll)
            return false;
        return (inChannel && settings.saveChannelsOnCloseAll) ||
               (window->isModified() && !inChannel && !connecting);
    }
    case DocumentKind::Browser:
        break;
    }
    return false;
}

bool MainWindow::hasUnsavedDocuments() {
    bool unsaved = false;
    for (DocumentWindow* window : host_->documents()) {
        window->setSaveRequested(false);
        unsaved = wouldLoseChanges(window) || unsaved;
    }
    return unsaved;
}

MainWindow::SaveAnswer MainWindow::askSaveChanges(DocumentWindow* window) {
    const Settings& settings = engines_.settings;
    if (!settings.askForSingleFiles)
        return SaveAnswer::No;
    if (window->kind() == DocumentKind::Team) {
        const ChannelState channel = window->channelState();
        if (channel == ChannelState::ConnectingTeamBuilder)
            return SaveAnswer::No;
        if ((channel == ChannelState::Joined || channel == ChannelState::TeamBuilder) &&
            !settings.saveChannelsOnCloseAll)
            return SaveAnswer::No;
    }
    const MessageResult answer = messages_.showMessageBox(
        QStringLiteral("Do you want to save your changes to \u201c%1\u201d?").arg(window->documentName()),
        productDisplayName(), MessageButtons::YesNoCancel);
    switch (answer) {
    case MessageResult::Yes:
        return SaveAnswer::Yes;
    case MessageResult::No:
        return SaveAnswer::No;
    default:
        return SaveAnswer::Cancel;
    }
}

void MainWindow::closeEditors() {
    const auto windows = host_->documents();
    for (DocumentWindow* window : windows)
        if (window->kind() != DocumentKind::Browser)
            host_->close(window, DocumentHost::CloseQuestion::AskEditor);
}

void MainWindow::closeAllWindows() {
    const Settings& settings = engines_.settings;
    if (settings.saveOnCloseAll && hasUnsavedDocuments()) {
        closeMode_ = CloseMode::CloseAll;
        runCloseAllDialog();
        return;
    }
    if (!settings.saveOnCloseAll && host_->count() > 2) {
        const MessageResult answer = messages_.showMessageBox(
            QStringLiteral("Do you really want to close %1 windows?").arg(host_->count() - 1),
            productDisplayName(), MessageButtons::YesNo);
        if (answer != MessageResult::Yes)
            return;
    }
    closeEditors();
}

void MainWindow::runCloseAllDialog() {
    // The documents that would be lost, in tab order, all ticked.
    std::vector<DocumentWindow*> listed;
    for (DocumentWindow* window : host_->documents())
        if (wouldLoseChanges(window))
            listed.push_back(window);
    bool go = false;
    if (closeAllChooser_) {
        go = closeAllChooser_(listed);
    } else {
        SaveChangesDialog form(listed, host_->tabIcons(), this);
        go = form.exec() == QDialog::Accepted;
        listed = form.chosen();
    }
    if (!go) {
        cancelCloseAll();
        return;
    }
    for (DocumentWindow* window : listed)
        window->setSaveRequested(true);
    QTimer::singleShot(100, this, &MainWindow::continueCloseAll);
}

void MainWindow::cancelCloseAll() {
    closeMode_ = CloseMode::None;
}

void MainWindow::continueCloseAll() {
    if (closeMode_ != CloseMode::CloseAll && closeMode_ != CloseMode::Quit)
        return;
    for (DocumentWindow* window : host_->documents()) {
        if (!window->saveRequested())
            continue;
        host_->activate(window);
        const SaveOutcome outcome = window->save();
        if (outcome == SaveOutcome::NeedsFileName)
            return; // the browser's save bar continues the pass
        if (outcome == SaveOutcome::Failed) {
            // Nothing is closed unsaved after a failed save.
            cancelCloseAll();
            return;
        }
        window->setSaveRequested(false);
    }
    for (DocumentWindow* window : host_->documents())
        window->setModified(false);
    finalClosePass_ = true;
    if (closeMode_ == CloseMode::Quit) {
        close();
        return;
    }
    const auto windows = host_->documents();
    for (DocumentWindow* window : windows)
        host_->close(window, DocumentHost::CloseQuestion::DontAsk);
    // Documents opened later are asked about again.
    finalClosePass_ = false;
    closeMode_ = CloseMode::None;
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (!finalClosePass_ && engines_.settings.saveOnCloseAll && hasUnsavedDocuments()) {
        event->ignore();
        closeMode_ = CloseMode::Quit;
        runCloseAllDialog();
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
    view.lastCreated = lastCreated_;
    view.lastCopy = lastCopy_;
    view.lastPaste = lastPaste_;
    view.skillDatabase = engines_.skillDatabase;
    view.maximized = isMaximized();
    if (!isMaximized() && !isMinimized())
        view.windowPlacement = QRect(pos(), size());
}

} // namespace tessel
