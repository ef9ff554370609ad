#pragma once

#include <QObject>
#include <cstdint>
#include <functional>
#include <vector>

class QWidget;

namespace tessel {

class DocumentHost;
class DocumentWindow;
class MessageService;
struct Settings;

// Why documents are being closed.
enum class CloseMode : std::uint8_t {
    None = 0,
    CloseOne = 1, // the one document whose save is in progress
    CloseAll = 2,
    Quit = 3,
};

// "Close All Files" and quitting with unsaved documents: which documents
// closing would lose, the dialog that picks those to save, and the save pass
// that saves them one by one and then closes every editor (or lets the main
// window close). A save that needs a file name hands over to the browser's
// save bar, which calls continueCloseAll once the name is chosen.
class CloseAllPass : public QObject {
    Q_OBJECT

public:
    CloseAllPass(DocumentHost& host, const Settings& settings, MessageService& messages,
                 QWidget* dialogParent);

    // The Close All command.
    void closeAll();
    // The main window is asked to close: true when it may close now; false
    // when a pass for unsaved documents has started (or was cancelled).
    bool mayQuit();

    // Documents the user would lose by quitting; clears every save mark.
    bool hasUnsavedDocuments();
    // "Do you want to save your changes to ..." for one editor's close.
    enum class SaveAnswer { Yes, No, Cancel };
    SaveAnswer askSaveChanges(DocumentWindow* window);

    // One editor's tab is to close: its question, and its save when the user
    // wants it. False keeps the tab; a save that needs a file name keeps it
    // until the browser's bar has saved it (barSaved), which closes it then.
    bool queryClose(DocumentWindow* window);
    // A bar of the browser saved the document (or made a copy: null): the
    // close that waited for it goes on.
    void barSaved(DocumentWindow* window);
    // The bars were closed without saving: whatever waited for them stops.
    void barCancelled(DocumentWindow* window);

    // The save pass; the browser calls it again after a save bar.
    void continueCloseAll();
    void cancelCloseAll();
    CloseMode closeMode() const { return closeMode_; }
    bool finalClosePass() const { return finalClosePass_; }

    // The "Close All Files" dialog's answer, for tests (null: the real dialog).
    using CloseAllChooser = std::function<bool(std::vector<DocumentWindow*>& documents)>;
    void setCloseAllChooser(CloseAllChooser chooser) { closeAllChooser_ = std::move(chooser); }

Q_SIGNALS:
    // Every document the user ticked is saved: the main window closes now.
    void quitApproved();

private:
    // The rule of "Close All Files": a document whose changes closing would lose.
    bool wouldLoseChanges(const DocumentWindow* window) const;
    // Whether closing this one editor loses something the user may want.
    bool wouldLoseChangesOnClose(const DocumentWindow* window) const;
    void runCloseAllDialog();
    void closeEditors();

    DocumentHost& host_;
    const Settings& settings_;
    MessageService& messages_;
    QWidget* dialogParent_;
    CloseMode closeMode_ = CloseMode::None;
    bool finalClosePass_ = false;
    CloseAllChooser closeAllChooser_;
    DocumentWindow* closingOne_ = nullptr;
};

} // namespace tessel
