#pragma once

#include "ui/shell/document_window.h"
#include "ui/shell/tab_close_gesture.h"

#include <QElapsedTimer>
#include <QIcon>
#include <QWidget>
#include <array>
#include <functional>
#include <vector>

class QStackedWidget;
class QTabBar;

namespace tessel {

// The tab bar and the document windows behind it. Tabs are in the order the
// documents were opened; the browser is always the first tab and is never
// closed. The host owns the windows.
class DocumentHost : public QWidget {
    Q_OBJECT

public:
    explicit DocumentHost(QWidget* parent = nullptr);
    ~DocumentHost() override;

    // Takes the window and shows it as a new tab (the browser as the first);
    // the new tab becomes active when `activate` is set. Returns its identity.
    DocumentId add(DocumentWindow* window, bool activate = true);

    DocumentWindow* active() const;
    DocumentWindow* find(DocumentId id) const;
    DocumentWindow* browser() const;
    // Every window in tab order, the browser first.
    std::vector<DocumentWindow*> documents() const;
    int count() const;
    void activate(DocumentWindow* window);

    enum class CloseQuestion { AskEditor, DontAsk };
    // Closes the document's tab, after the editor's own question unless told
    // otherwise. The browser is never closed. True when the tab is gone.
    bool close(DocumentWindow* window, CloseQuestion question = CloseQuestion::AskEditor);

    // The question asked before an editor's own (whether to save its changes);
    // false keeps the tab.
    void setCloseQuestion(std::function<bool(DocumentWindow*)> question) {
        closeQuestion_ = std::move(question);
    }

    // The tab pictures by kind (browser, equipment, skill, team).
    void setTabIcons(const std::array<QIcon, 4>& icons);
    const std::array<QIcon, 4>& tabIcons() const { return icons_; }

    QTabBar* tabBar() const { return tabs_; }

    // The clock of the double-press gesture, for tests.
    void setClock(std::function<std::int64_t()> nowMs) { nowMs_ = std::move(nowMs); }

Q_SIGNALS:
    // A window was added, before it is activated.
    void documentAdded(tessel::DocumentWindow* window);
    void activeChanged(tessel::DocumentWindow* window);
    // A document's name, path or modified flag changed.
    void documentChanged(tessel::DocumentWindow* window);
    // Anything the action states read changed.
    void actionInputChanged(tessel::DocumentWindow* window);
    // A window's tab is about to go (its editor agreed); then it has gone.
    void documentClosing(tessel::DocumentWindow* window);
    void documentClosed(tessel::DocumentId id);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int indexOf(const DocumentWindow* window) const;
    void updateTab(DocumentWindow* window);
    void onCurrentChanged(int index);
    void closeActiveByGesture();

    QTabBar* tabs_;
    QStackedWidget* stack_;
    std::array<QIcon, 4> icons_;
    TabCloseGesture gesture_;
    QElapsedTimer clock_;
    std::function<std::int64_t()> nowMs_;
    std::function<bool(DocumentWindow*)> closeQuestion_;
    DocumentId nextId_ = 1;
};

// The text a tab shows for a name: "&" doubled, so it is not taken as a mnemonic.
QString tabText(const QString& name);

} // namespace tessel
