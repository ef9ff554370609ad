/*
 * Keeps a tab bar and a stacked widget index for index, so tab i always shows the window at stack
 * index i. add and close change both under a signal blocker and then report the change themselves;
 * onCurrentChanged moves the stack when the user picks a tab. Each window's documentChanged and
 * actionInputChanged signals are passed on as host signals that carry the window. A middle press,
 * or a press that the gesture object reports as complete, closes the active editor, and the
 * browser is refused everywhere.
 */
#include "ui/shell/document_host.h"

#include <QMouseEvent>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace tessel {

// Works on a copy, so the caller's name keeps its single "&": "A&B" becomes "A&&B".
QString tabText(const QString& name) {
    QString text = name;
    return text.replace(u'&', QStringLiteral("&&"));
}

DocumentHost::DocumentHost(QWidget* parent)
    : QWidget(parent), tabs_(new QTabBar(this)), stack_(new QStackedWidget(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tabs_);
    layout->addWidget(stack_, 1);
    tabs_->setObjectName(QStringLiteral("MDITab1"));
    tabs_->setDocumentMode(true);
    tabs_->setExpanding(false);
    tabs_->setUsesScrollButtons(true);
    tabs_->setElideMode(Qt::ElideRight);
    tabs_->setToolTip(
        QStringLiteral("Double- or middle-click to close a window (you cannot close the browser)"));
    // The host sees the tab bar's mouse presses before the tab bar acts on them.
    tabs_->installEventFilter(this);
    clock_.start();
    // Milliseconds since construction; setClock replaces this.
    nowMs_ = [this] { return clock_.elapsed(); };
    connect(tabs_, &QTabBar::currentChanged, this, &DocumentHost::onCurrentChanged);
}

DocumentHost::~DocumentHost() {
    // The windows go before the tab bar, so no tab change is reported while
    // the host is half gone.
    disconnect(tabs_, nullptr, this, nullptr);
}

DocumentId DocumentHost::add(DocumentWindow* window, bool activate) {
    // Ids start at 1 and nextId_ only grows, so NoDocument (0) is never handed out and no id is
    // used twice.
    window->id_ = nextId_++;
    const bool isBrowser = window->kind() == DocumentKind::Browser;
    // The browser goes in front of all tabs; any other window goes at the end, in both the stack
    // and the tab bar.
    const int index = isBrowser ? 0 : tabs_->count();
    stack_->insertWidget(index, window);
    // The blocker stays until the method returns, so every currentChanged from the tab bar,
    // including the one from setCurrentIndex below, is held back; the stack and activeChanged are
    // set by hand instead.
    const QSignalBlocker block(tabs_);
    // The kind's number (0 to 3) picks the icon.
    tabs_->insertTab(index, icons_[static_cast<int>(window->kind())], tabText(window->tabCaption()));
    connect(window, &DocumentWindow::documentChanged, this, [this, window] {
        updateTab(window);
        Q_EMIT documentChanged(window);
    });
    connect(window, &DocumentWindow::actionInputChanged, this,
            [this, window] { Q_EMIT actionInputChanged(window); });
    Q_EMIT documentAdded(window);
    // The first tab ever added is made active even when activate is false: a browser added with
    // false gives count 1 and is shown.
    if (activate || tabs_->count() == 1) {
        tabs_->setCurrentIndex(index);
        stack_->setCurrentIndex(index);
        Q_EMIT activeChanged(window);
    }
    return window->id();
}

int DocumentHost::indexOf(const DocumentWindow* window) const {
    // A null or unhosted window gives -1, which every caller reads as "not here".
    return window ? stack_->indexOf(const_cast<DocumentWindow*>(window)) : -1;
}

DocumentWindow* DocumentHost::active() const {
    // Null while the stack is empty.
    return qobject_cast<DocumentWindow*>(stack_->currentWidget());
}

// Linear search; the id of a closed window finds nothing, because its window has left the stack.
DocumentWindow* DocumentHost::find(DocumentId id) const {
    for (DocumentWindow* window : documents())
        if (window->id() == id)
            return window;
    return nullptr;
}

DocumentWindow* DocumentHost::browser() const {
    // Null unless the widget at index 0 is a Browser-kind window.
    DocumentWindow* first = stack_->count() ? qobject_cast<DocumentWindow*>(stack_->widget(0)) : nullptr;
    return first && first->kind() == DocumentKind::Browser ? first : nullptr;
}

std::vector<DocumentWindow*> DocumentHost::documents() const {
    std::vector<DocumentWindow*> windows;
    for (int i = 0; i < stack_->count(); ++i)
        if (auto* window = qobject_cast<DocumentWindow*>(stack_->widget(i)))
            windows.push_back(window);
    return windows;
}

int DocumentHost::count() const {
    return stack_->count();
}

void DocumentHost::activate(DocumentWindow* window) {
    const int index = indexOf(window);
    if (index >= 0)
        tabs_->setCurrentIndex(index);
}

bool DocumentHost::close(DocumentWindow* window, CloseQuestion question) {
    const int index = indexOf(window);
    // Windows that are not hosted and the browser are refused before any question is asked.
    if (index < 0 || window->kind() == DocumentKind::Browser)
        return false;
    // The host's question comes first; if it says no, the editor's queryClose is never asked.
    if (question == CloseQuestion::AskEditor &&
        ((closeQuestion_ && !closeQuestion_(window)) || !window->queryClose()))
        return false;
    Q_EMIT documentClosing(window);
    const DocumentId id = window->id();
    // Taken before removal, because removal changes what active() returns.
    const bool wasActive = window == active();
    {
        // Removing a tab makes the tab bar choose a new current tab; blocking keeps
        // onCurrentChanged from running while the stack still holds the window, and the stack then
        // follows the tab bar's choice.
        const QSignalBlocker block(tabs_);
        tabs_->removeTab(index);
        stack_->removeWidget(window);
        stack_->setCurrentIndex(tabs_->currentIndex());
    }
    // Drops the relay connections made in add, so later signals from the window no longer reach
    // the host.
    window->disconnect(this);
    // Deleted once control is back in the event loop; documentClosed therefore carries only the
    // id.
    window->deleteLater();
    Q_EMIT documentClosed(id);
    // Closing a tab in the background leaves the active window as it was, so nothing is reported.
    if (wasActive)
        Q_EMIT activeChanged(active());
    return true;
}

void DocumentHost::setTabIcons(const std::array<QIcon, 4>& icons) {
    icons_ = icons;
    const auto windows = documents();
    for (std::size_t i = 0; i < windows.size(); ++i)
        tabs_->setTabIcon(int(i), icons_[static_cast<int>(windows[i]->kind())]);
}

void DocumentHost::updateTab(DocumentWindow* window) {
    const int index = indexOf(window);
    if (index >= 0)
        tabs_->setTabText(index, tabText(window->tabCaption()));
}

void DocumentHost::onCurrentChanged(int index) {
    // -1 comes when no tab is left; the stack is left alone then.
    if (index < 0)
        return;
    stack_->setCurrentIndex(index);
    Q_EMIT activeChanged(active());
}

void DocumentHost::closeActiveByGesture() {
    DocumentWindow* window = active();
    // The browser stays open even when it is the active tab.
    if (window && window->kind() != DocumentKind::Browser)
        close(window);
}

bool DocumentHost::eventFilter(QObject* watched, QEvent* event) {
    if (watched == tabs_ && event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // The active tab closes, not the tab under the pointer, and the press is consumed.
        if (mouse->button() == Qt::MiddleButton) {
            closeActiveByGesture();
            return true;
        }
        if (mouse->button() == Qt::LeftButton) {
            // The press selects its tab first; the gesture compares what is
            // active after it.
            const int pressed = tabs_->tabAt(mouse->position().toPoint());
            // Switching here lets the gesture see the pressed tab's window as the active one.
            if (pressed >= 0 && pressed != tabs_->currentIndex())
                tabs_->setCurrentIndex(pressed);
            const DocumentWindow* current = active();
            // NoDocument is passed when no window is active; when the gesture reports a completed
            // press, the active editor closes and the press is consumed.
            if (gesture_.press(mouse->position().toPoint(), nowMs_(), current ? current->id() : NoDocument)) {
                closeActiveByGesture();
                return true;
            }
        }
    }
    // Every other event, and any press not consumed above, reaches the tab bar as usual.
    return QWidget::eventFilter(watched, event);
}

} // namespace tessel
