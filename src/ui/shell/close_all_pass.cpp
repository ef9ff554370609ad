/*
 * Works out which open documents closing would lose, asks the user which of them to save, saves
 * those one by one, and then closes the documents or approves the quit. closeAll and mayQuit start
 * a pass by setting closeMode_ and running the dialog, which puts a save mark on each chosen
 * document. continueCloseAll runs from a 100 ms single-shot timer and saves the marked documents
 * in tab order. A save that needs a file name stops the pass; barSaved resumes it and barCancelled
 * ends it. queryClose handles a single editor's close. finalClosePass_ lets closes and the quit go
 * through unasked while the pass finishes.
 */
#include "ui/shell/close_all_pass.h"

#include "engine/engines.h"
#include "platform/message_service.h"
#include "settings/settings.h"
#include "ui/dialogs/save_changes_dialog.h"
#include "ui/shell/document_host.h"

#include <QTimer>

namespace tessel {

CloseAllPass::CloseAllPass(DocumentHost& host, const Settings& settings, MessageService& messages,
                           QWidget* dialogParent)
    : QObject(dialogParent), host_(host), settings_(settings), messages_(messages),
      dialogParent_(dialogParent) {}

// Skill and equipment documents count when modified, and the browser never counts. For a team the
// channel matters: with saveOnCloseAll off nothing counts. A joined team counts whenever
// saveChannelsOnCloseAll is on, even unmodified. A modified team outside any channel counts,
// unless it is still connecting.
bool CloseAllPass::wouldLoseChanges(const DocumentWindow* window) const {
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
        if (!settings_.saveOnCloseAll)
            return false;
        return (inChannel && settings_.saveChannelsOnCloseAll) ||
               (window->isModified() && !inChannel && !connecting);
    }
    case DocumentKind::Browser:
        break;
    }
    return false;
}

// Visits every document even after the first hit, because each one's save mark must be cleared
// before the dialog marks the chosen ones.
bool CloseAllPass::hasUnsavedDocuments() {
    bool unsaved = false;
    for (DocumentWindow* window : host_.documents()) {
        window->setSaveRequested(false);
        unsaved = wouldLoseChanges(window) || unsaved;
    }
    return unsaved;
}

CloseAllPass::SaveAnswer CloseAllPass::askSaveChanges(DocumentWindow* window) {
    // With askForSingleFiles off, closing one editor drops its changes without a question.
    if (!settings_.askForSingleFiles)
        return SaveAnswer::No;
    if (window->kind() == DocumentKind::Team) {
        const ChannelState channel = window->channelState();
        if (channel == ChannelState::ConnectingTeamBuilder)
            return SaveAnswer::No;
        if ((channel == ChannelState::Joined || channel == ChannelState::TeamBuilder) &&
            !settings_.saveChannelsOnCloseAll)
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
    // Any result other than Yes or No is treated as Cancel and keeps the document open.
    default:
        return SaveAnswer::Cancel;
    }
}

void CloseAllPass::closeEditors() {
    // Iterates over a copy of the list, since closing documents changes the host's list.
    const auto windows = host_.documents();
    for (DocumentWindow* window : windows)
        if (window->kind() != DocumentKind::Browser)
            host_.close(window, DocumentHost::CloseQuestion::AskEditor);
}

void CloseAllPass::closeAll() {
    if (settings_.saveOnCloseAll && hasUnsavedDocuments()) {
        closeMode_ = CloseMode::CloseAll;
        runCloseAllDialog();
        return;
    }
    // Without saving on close, confirmation is asked only above two open windows, and the count
    // shown leaves one out: with 3 open, the question names 2.
    if (!settings_.saveOnCloseAll && host_.count() > 2) {
        const MessageResult answer = messages_.showMessageBox(
            QStringLiteral("Do you really want to close %1 windows?").arg(host_.count() - 1),
            productDisplayName(), MessageButtons::YesNo);
        if (answer != MessageResult::Yes)
            return;
    }
    closeEditors();
}

// False means a pass has begun and the window closes later, on quitApproved. During the final pass
// this returns true so that close is not held up again.
bool CloseAllPass::mayQuit() {
    if (finalClosePass_ || !settings_.saveOnCloseAll || !hasUnsavedDocuments())
        return true;
    closeMode_ = CloseMode::Quit;
    runCloseAllDialog();
    return false;
}

void CloseAllPass::runCloseAllDialog() {
    // The documents that would be lost, in tab order, all ticked.
    std::vector<DocumentWindow*> listed;
    for (DocumentWindow* window : host_.documents())
        if (wouldLoseChanges(window))
            listed.push_back(window);
    bool go = false;
    // A test chooser may edit the list in place; the real dialog's chosen() replaces it with the
    // ticked documents.
    if (closeAllChooser_) {
        go = closeAllChooser_(listed);
    } else {
        SaveChangesDialog form(listed, host_.tabIcons(), dialogParent_);
        go = form.exec() == QDialog::Accepted;
        listed = form.chosen();
    }
    if (!go) {
        cancelCloseAll();
        return;
    }
    for (DocumentWindow* window : listed)
        window->setSaveRequested(true);
    QTimer::singleShot(100, this, &CloseAllPass::continueCloseAll);
}

void CloseAllPass::cancelCloseAll() {
    closeMode_ = CloseMode::None;
    closingOne_ = nullptr;
}

// Saved lets the tab close; Failed keeps it. NeedsFileName keeps it too, and outside any pass
// records it in closingOne_ so barSaved can close it once the bar has saved it.
bool CloseAllPass::queryClose(DocumentWindow* window) {
    if (finalClosePass_ || window->kind() == DocumentKind::Browser || !wouldLoseChangesOnClose(window))
        return true;
    switch (askSaveChanges(window)) {
    case SaveAnswer::No:
        return true;
    case SaveAnswer::Cancel:
        return false;
    case SaveAnswer::Yes:
        break;
    }
    switch (window->save()) {
    case SaveOutcome::Saved:
        return true;
    case SaveOutcome::NeedsFileName:
        if (closeMode_ == CloseMode::None) {
            closeMode_ = CloseMode::CloseOne;
            closingOne_ = window;
        }
        return false;
    case SaveOutcome::Failed:
        break;
    }
    return false;
}

// Unlike wouldLoseChanges, this ignores saveOnCloseAll: a channel team counts when channels are to
// be saved or it is modified.
bool CloseAllPass::wouldLoseChangesOnClose(const DocumentWindow* window) const {
    if (window->kind() == DocumentKind::Team) {
        const ChannelState channel = window->channelState();
        if (channel == ChannelState::Joined || channel == ChannelState::TeamBuilder)
            return settings_.saveChannelsOnCloseAll || window->isModified();
    }
    return window->isModified();
}

void CloseAllPass::barSaved(DocumentWindow* window) {
    switch (closeMode_) {
    // The state is cleared first, and only the window that was waiting is closed.
    case CloseMode::CloseOne: {
        DocumentWindow* closing = closingOne_;
        closeMode_ = CloseMode::None;
        closingOne_ = nullptr;
        if (closing && closing == window)
            host_.close(closing, DocumentHost::CloseQuestion::DontAsk);
        return;
    }
    case CloseMode::CloseAll:
    case CloseMode::Quit:
        // A null window (a copy was made) marks nothing off; the pass is resumed after the same
        // 100 ms delay.
        if (window)
            window->setSaveRequested(false);
        QTimer::singleShot(100, this, &CloseAllPass::continueCloseAll);
        return;
    case CloseMode::None:
        break;
    }
    if (window)
        host_.activate(window);
}

void CloseAllPass::barCancelled(DocumentWindow* window) {
    cancelCloseAll();
    // Activates the window only if the host still holds it under its id.
    if (window && host_.find(window->id()) == window)
        host_.activate(window);
}

void CloseAllPass::continueCloseAll() {
    // Returns at once when no pass is running, for example when a timer fires after a cancel.
    if (closeMode_ != CloseMode::CloseAll && closeMode_ != CloseMode::Quit)
        return;
    for (DocumentWindow* window : host_.documents()) {
        if (!window->saveRequested())
            continue;
        host_.activate(window);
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
    // Clearing modified on every document, not only the saved ones, lets unticked documents close
    // without further questions.
    for (DocumentWindow* window : host_.documents())
        window->setModified(false);
    finalClosePass_ = true;
    // finalClosePass_ stays true on quit, so mayQuit and queryClose let the main window close.
    if (closeMode_ == CloseMode::Quit) {
        Q_EMIT quitApproved();
        return;
    }
    const auto windows = host_.documents();
    for (DocumentWindow* window : windows)
        host_.close(window, DocumentHost::CloseQuestion::DontAsk);
    // Documents opened later are asked about again.
    finalClosePass_ = false;
    closeMode_ = CloseMode::None;
}

} // namespace tessel
