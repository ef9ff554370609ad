/*
 * Builds and runs the main window: a document host in the centre, a menu bar, a tool bar with
 * drop-down buttons, a status bar and popup menus, all sharing one QAction per Command. The
 * constructor creates the actions first, then the menus, tool bar, status bar, colour menu and
 * skill links, and then binds each command to a handler through setCommand. An action's triggered
 * signal looks up that handler at trigger time, so an action with no handler does nothing.
 * Commands in the tab-driven set are enabled by updateActionStates from the active document
 * whenever the host reports a change; the rest are on whenever they have a handler. finishStartup,
 * called after construction, loads pictures, the skill database menu and selection, the window
 * placement and each tool button's remembered command. The chosen skill database is shared state:
 * selecting one sets link visibility and icons, refreshes skill and team documents and emits
 * skillDatabaseChanged, which the lazily created skill popup listens to.
 */
#include "ui/shell/main_window.h"

#include "engine/base/picture_helpers.h"
#include "engine/engines.h"
#include "net/proxy_settings.h"
#include "platform/message_service.h"
#include "settings/service_addresses.h"
#include "ui/dialogs/help_dialog.h"
#include "ui/dialogs/large_skill_icon_window.h"
#include "ui/editors/equipment/colour_menu.h"
#include "ui/shell/close_all_pass.h"
#include "ui/shell/game_launch.h"
#include "ui/shell/product_addresses.h"
#include "ui/shell/skill_links.h"
#include "ui/shell/ui_text_table.h"
#include "ui/shell/undo_commands.h"
#include "ui/shell/web_address.h"
#include "ui/widgets/skill_hover.h"
#include "ui/widgets/skill_info_popup.h"

#include <QActionGroup>
#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScreen>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUndoGroup>

namespace tessel {

namespace {

// Library that designPicture loads its picture resources from.
const QString DesignLibrary = QStringLiteral("design.dll");
// Picture id used in place of a skill database picture that does not load.
constexpr int PlaceholderPicture = 65535;
// Enforced by the constructor and again by restoreWindowPlacement. The starting size adds 176 by
// 108, giving 1200 by 800.
constexpr int MinimumClientWidth = 1024;
constexpr int MinimumClientHeight = 692;

// A null image gives an empty icon rather than an icon of an empty pixmap, so callers can pass
// failed loads straight through.
QIcon iconOf(const QImage& picture) {
    return picture.isNull() ? QIcon() : QIcon(QPixmap::fromImage(picture));
}

} // namespace

MainWindow::MainWindow(Engines& engines, MessageService& messages, QWidget* parent)
    : QMainWindow(parent), engines_(engines), messages_(messages), host_(new DocumentHost(this)),
      closePass_(new CloseAllPass(*host_, engines.settings, messages, this)),
      skillHover_(new SkillHover(this)) {
    setObjectName(QStringLiteral("MainForm"));
    caption_ = productDisplayName();
    setWindowTitle(caption_);
    setCentralWidget(host_);
    setMinimumSize(MinimumClientWidth, MinimumClientHeight);
    resize(MinimumClientWidth + 176, MinimumClientHeight + 108);
    setAcceptDrops(false);

    // Order matters here: the actions must exist before UndoCommands takes the Undo and Redo
    // actions and before menus and the tool bar add them. undo_ must exist before any setCommand
    // call, because setCommand calls undo_->updateStates for those two commands.
    createActions();
    undo_ = new UndoCommands(action(Command::EditUndoDocument), action(Command::EditRedoDocument), this);
    createMenus();
    createToolBar();
    createStatusBar();
    createColourMenu();
    createSkillLinks();

    connect(host_, &DocumentHost::documentAdded, undo_, &UndoCommands::addDocument);
    connect(host_, &DocumentHost::documentClosing, undo_, &UndoCommands::removeDocument);
    // On a tab change the undo stack moves to the new document before the action states and the
    // title are recomputed.
    connect(host_, &DocumentHost::activeChanged, this, [this](DocumentWindow* window) {
        undo_->setActiveDocument(window);
        updateActionStates();
        applyTitle();
    });
    // Only a change in the active document alters the title, but a change in any document can
    // alter which actions are enabled.
    connect(host_, &DocumentHost::documentChanged, this, [this](DocumentWindow* window) {
        if (window == host_->active())
            applyTitle();
        updateActionStates();
    });
    connect(host_, &DocumentHost::actionInputChanged, this, [this] { updateActionStates(); });
    connect(host_, &DocumentHost::documentClosed, this, [this] { updateActionStates(); });
    connect(closePass_, &CloseAllPass::quitApproved, this, &QWidget::close);
    // The host asks the close pass before it closes a single document, and the pass's answer
    // decides.
    host_->setCloseQuestion([this](DocumentWindow* window) { return closePass_->queryClose(window); });

    setCommand(Command::FileExit, [this] { close(); });
    setCommand(Command::ViewToolbar,
               [this] { toolBar_->setVisible(action(Command::ViewToolbar)->isChecked()); });
    setCommand(Command::ViewStatusbar,
               [this] { statusBar()->setVisible(action(Command::ViewStatusbar)->isChecked()); });
    setCommand(Command::ViewRefresh, [this] { refreshActive(); });
    // Browser tabs are never closed by this command, and with no active tab it does nothing.
    setCommand(Command::WindowClose, [this] {
        DocumentWindow* window = host_->active();
        if (window && window->kind() != DocumentKind::Browser)
            host_->close(window);
    });
    setCommand(Command::WindowCloseAll, [this] { closePass_->closeAll(); });
    setCommand(Command::ExtrasRunGW, [this] { runGuildWars(); });
    setCommand(Command::HelpHelp, [this] { showHelp(); });
    setCommand(Command::HelpAbout, [this] { showAbout(); });
    setCommand(Command::HelpAgoraNews, [this] { openWebAddress(NewsAddress); });
    setCommand(Command::HelpAgoraForum, [this] { openWebAddress(SupportForumAddress); });
    setCommand(Command::HelpAgoraSupport, [this] { openWebAddress(SupportBoardAddress); });
    setCommand(Command::EditUndoDocument, [this] { undo_->undo(); });
    setCommand(Command::EditRedoDocument, [this] { undo_->redo(); });
    // The six text edit commands share textEdit, which receives the command itself. edit is
    // captured by value, so each lambda keeps its own command.
    for (const Command edit : {Command::EditUndo, Command::EditCut, Command::EditCopy, Command::EditPaste,
                               Command::EditDelete, Command::EditSelectAll})
        setCommand(edit, [this, edit] { textEdit(edit); });
    setCommand(Command::HiddenCopyAction, [this] { hiddenCopy(); });
    setCommand(Command::HiddenPasteAction, [this] { hiddenPaste(); });
}

MainWindow::~MainWindow() = default;

// Actions are indexed by the Command's numeric value, the same index used for commands_.
QAction* MainWindow::action(Command command) const {
    return actions_[static_cast<std::size_t>(command)];
}

// Keys registered by menus or the colour menu win. Otherwise the key is read as a command name,
// and a key that is neither gives nullptr.
QAction* MainWindow::component(const QString& key) const {
    if (QAction* found = components_.value(key))
        return found;
    const std::optional<Command> command = commandNamed(key);
    return command ? action(*command) : nullptr;
}

QUndoGroup* MainWindow::undoGroup() const {
    return undo_->group();
}

QMenu* MainWindow::popupMenu(const QString& name) const {
    return popups_.value(name);
}

// Created on first use. At creation it is hidden whenever one of the popup menus present at that
// moment opens, and it refreshes after each skill database change.
SkillInfoPopup& MainWindow::skillPopup() {
    if (!skillPopup_) {
        skillPopup_ = new SkillInfoPopup(engines_, this);
        for (QMenu* menu : std::as_const(popups_))
            connect(menu, &QMenu::aboutToShow, skillPopup_, &SkillInfoPopup::hidePopup);
        connect(this, &MainWindow::skillDatabaseChanged, skillPopup_, &SkillInfoPopup::refresh);
    }
    return *skillPopup_;
}

QToolButton* MainWindow::toolButton(const QString& name) const {
    return toolButtons_.value(name);
}

// Each definition gives one action named after its command, with up to two shortcuts read in
// portable text form; empty shortcut strings are skipped. Every action starts disabled until
// setCommand or updateActionStates turns it on.
void MainWindow::createActions() {
    for (const CommandDefinition& definition : commandDefinitions()) {
        const Command command = definition.command;
        const QString name = commandName(command);
        auto* entry = new QAction(name, this);
        entry->setObjectName(name);
        QList<QKeySequence> shortcuts;
        for (const QString& shortcut : {definition.shortcut, definition.secondShortcut})
            if (!shortcut.isEmpty())
                shortcuts << QKeySequence(shortcut, QKeySequence::PortableText);
        entry->setShortcuts(shortcuts);
        entry->setEnabled(false);
        // The handler is read from commands_ when the action fires, so setCommand can bind or
        // replace it later without reconnecting.
        connect(entry, &QAction::triggered, this, [this, command] {
            if (const auto& run = commands_[static_cast<std::size_t>(command)])
                run();
        });
        actions_[static_cast<std::size_t>(command)] = entry;
        // Shortcuts work without the action being in a visible menu.
        addAction(entry);
    }
    // Both toggles start checked, matching the tool bar and status bar being shown at start.
    for (const Command toggle : {Command::ViewToolbar, Command::ViewStatusbar}) {
        QAction* view = action(toggle);
        view->setCheckable(true);
        view->setChecked(true);
    }
    // The group makes the four view styles exclusive, and Report is the starting choice.
    auto* styles = new QActionGroup(this);
    for (const Command style :
         {Command::ViewIcons, Command::ViewSmallIcons, Command::ViewList, Command::ViewReport}) {
        QAction* view = action(style);
        view->setCheckable(true);
        styles->addAction(view);
    }
    action(Command::ViewReport)->setChecked(true);
    action(Command::HelpUpdateRecreateSkillicons)->setVisible(false);
}

// Binding an empty function turns a command outside the tab-driven set off.
void MainWindow::setCommand(Command command, std::function<void()> run) {
    auto& slot = commands_[static_cast<std::size_t>(command)];
    slot = std::move(run);
    // Commands outside the tab-driven set are on whenever they can run; Undo
    // and Redo follow the focus and the document.
    if (command == Command::EditUndoDocument || command == Command::EditRedoDocument)
        undo_->updateStates();
    else if (!tabDrivenCommands().has(command))
        action(command)->setEnabled(bool(slot));
    // Tab-driven commands also need a handler to be enabled, so they are recomputed after every
    // binding.
    updateActionStates();
}

// Recursive: builds a menu and its submenus, registering each menu's own action and each command
// item under its key in components_. This is how applyUiTexts and component later find them.
// Command items add the shared action, not a copy.
QMenu* MainWindow::buildMenu(const MenuEntry& entry, QWidget* parent) {
    auto* menu = new QMenu(entry.key, parent);
    menu->setObjectName(entry.key);
    menu->setToolTipsVisible(true);
    components_.insert(entry.key, menu->menuAction());
    for (const MenuEntry& item : entry.items) {
        if (item.isSeparator()) {
            menu->addSeparator();
        } else if (item.isSubmenu()) {
            menu->addMenu(buildMenu(item, menu));
        } else {
            QAction* command = action(*item.command);
            menu->addAction(command);
            components_.insert(item.key, command);
        }
    }
    return menu;
}

void MainWindow::createMenus() {
    for (const MenuEntry& entry : mainMenus()) {
        QMenu* menu = buildMenu(entry, this);
        // This menu goes into a separate corner bar instead of the main bar, and the continue
        // keeps it from being added twice.
        if (entry.key == u"M9000") {
            // The quest menu stands at the right end of the menu bar.
            auto* corner = new QMenuBar(menuBar());
            corner->setObjectName(QStringLiteral("QuestMenuBar"));
            corner->addMenu(menu);
            menuBar()->setCornerWidget(corner, Qt::TopRightCorner);
            continue;
        }
        menuBar()->addMenu(menu);
    }
    // The window menu also lists the open documents.
    if (QMenu* windows = components_.value(QStringLiteral("M7000"))->menu()) {
        connect(windows, &QMenu::aboutToShow, this, [this, windows] {
            for (QAction* old : windows->actions())
                if (old->property("documentEntry").toBool())
                    windows->removeAction(old), old->deleteLater();
            windows->addSeparator()->setProperty("documentEntry", true);
            int number = 1;
            for (DocumentWindow* window : host_->documents()) {
                QAction* entry = windows->addAction(
                    QStringLiteral("&%1 %2").arg(number++).arg(tabText(window->windowCaption())));
                entry->setProperty("documentEntry", true);
                entry->setCheckable(true);
                entry->setChecked(window == host_->active());
                const DocumentId id = window->id();
                // The id is captured rather than the window pointer, so the document is looked up
                // again when the entry fires.
                connect(entry, &QAction::triggered, this, [this, id] { host_->activate(host_->find(id)); });
            }
        });
    }
    // Popup menus are kept by key for popupMenu and for the skill popup's hide connections.
    for (const MenuEntry& entry : popupMenus())
        popups_.insert(entry.key, buildMenu(entry, this));
}

// The button is named by the part of the key before "DropDownMenu" plus "Button", so
// NewDropDownMenu gives NewButton. If the key lacks that text, indexOf gives -1, left keeps the
// whole key, and "Button" is appended to it.
QToolButton* MainWindow::addDropDown(const ToolDropDown& dropDown, Command* remembered, Commands carried) {
    QMenu* menu = buildMenu({dropDown.key, std::nullopt, dropDown.items}, this);
    popups_.insert(dropDown.key, menu);
    auto* button = new QToolButton(toolBar_);
    button->setObjectName(dropDown.key.left(dropDown.key.indexOf(QStringLiteral("DropDownMenu"))) +
                          QStringLiteral("Button"));
    button->setMenu(menu);
    button->setPopupMode(QToolButton::MenuButtonPopup);
    toolBar_->addWidget(button);
    toolButtons_.insert(button->objectName(), button);
    // With no remembered slot the button always runs its menu's first action; an empty menu gives
    // a null default action.
    if (!remembered) {
        button->setDefaultAction(menu->actions().value(0));
        return button;
    }
    // When no set is given, any command in the drop-down's menu may become the button's command.
    if (carried.isEmpty()) {
        for (const MenuEntry& item : dropDown.items)
            if (item.command)
                carried.set(*item.command);
    }
    // The map holds, per button name, the allowed commands and the member that records the last
    // choice. That member's current value is the starting command.
    carriers_[button->objectName()] = {carried, remembered};
    button->setDefaultAction(action(*remembered));
    // The button carries the last of its commands chosen from its menu.
    connect(menu, &QMenu::triggered, this,
            [this, button](QAction* chosen) { carry(button, chosen->objectName()); });
    return button;
}

void MainWindow::carry(QToolButton* button, const QString& commandName) {
    // Names from view.ini or menus: one that is no command changes nothing.
    if (const std::optional<Command> command = commandNamed(commandName))
        carry(button, *command);
}

// Buttons without an entry in carriers_ and commands outside the button's set are ignored.
// Otherwise the button's default action becomes the command, and the choice is written into the
// remembered member.
void MainWindow::carry(QToolButton* button, Command command) {
    const auto carrier = carriers_.find(button->objectName());
    if (carrier == carriers_.end() || !carrier->second.first.has(command))
        return;
    // Only the New button shows the picture of its command; Copy and Paste keep
    // the pictures of their menus.
    const QIcon icon = button->icon();
    button->setDefaultAction(action(command));
    if (button->objectName() != u"NewButton")
        button->setIcon(icon);
    *carrier->second.second = command;
}

void MainWindow::createToolBar() {
    toolBar_ = addToolBar(QStringLiteral("Tools"));
    toolBar_->setObjectName(QStringLiteral("ToolBar"));
    toolBar_->setMovable(false);
    toolBar_->setIconSize(QSize(16, 16));
    toolBar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // Actions are added in the order they appear on the bar.
    const auto add = [this](Command command) { toolBar_->addAction(action(command)); };

    addDropDown(newDropDown(), &lastCreated_);
    add(Command::FileSave);
    add(Command::FileSaveAs);
    toolBar_->addSeparator();
    add(Command::FileCopyHither);
    add(Command::FileImport);
    add(Command::FileExport);
    toolBar_->addSeparator();
    // Only the code commands become the Copy button's command.
    addDropDown(copyDropDown(), &lastCopy_, {Command::EditCopyCode, Command::EditCopyChatcode});
    addDropDown(pasteDropDown(), &lastPaste_);
    add(Command::EditCopyScreenshot);
    toolBar_->addSeparator();
    add(Command::EditNewFolder);
    add(Command::EditRename);
    // With no remembered slot, the Delete button always runs its menu's first command.
    addDropDown(deleteDropDown(), nullptr);
    toolBar_->addSeparator();
    for (const Command view :
         {Command::ViewIcons, Command::ViewSmallIcons, Command::ViewList, Command::ViewReport})
        add(view);
    toolBar_->addSeparator();
    add(Command::SelectionMove);
    toolBar_->addSeparator();
    add(Command::SelectionEdit);
    toolBar_->addSeparator();
    for (const Command connect :
         {Command::ConnectConnect, Command::ConnectDisconnect, Command::ConnectJoin, Command::ConnectPart})
        add(connect);
    toolBar_->addSeparator();
    add(Command::ConnectImportTBChannel);
    toolBar_->addSeparator();
    add(Command::ExtrasRunGW);
    toolBar_->addSeparator();
    add(Command::HelpHelp);
    toolBar_->addSeparator();

    // InstantPopup opens the menu on any click, unlike the drop-downs, where the main part runs a
    // command. buildSkillDatabaseMenu fills the menu later.
    skillDatabaseMenu_ = new QMenu(this);
    skillDatabaseMenu_->setObjectName(QStringLiteral("SkillDBMenu"));
    skillDatabaseMenu_->setToolTipsVisible(true);
    skillDatabaseButton_ = new QToolButton(toolBar_);
    skillDatabaseButton_->setObjectName(QStringLiteral("ChangeSkillDB"));
    skillDatabaseButton_->setMenu(skillDatabaseMenu_);
    skillDatabaseButton_->setPopupMode(QToolButton::InstantPopup);
    toolBar_->addWidget(skillDatabaseButton_);
    toolButtons_.insert(QStringLiteral("ChangeSkillDB"), skillDatabaseButton_);

    // The expanding spacer pushes the product label to the right end of the bar.
    auto* spacer = new QWidget(toolBar_);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    toolBar_->addWidget(spacer);
    productLabel_ = new QLabel(productDisplayName() + u' ', toolBar_);
    productLabel_->setObjectName(QStringLiteral("ProductLabel"));
    QFont font = productLabel_->font();
    font.setBold(true);
    font.setItalic(true);
    // Scales the label to 1.6 times its default point size.
    font.setPointSizeF(font.pointSizeF() * 1.6);
    productLabel_->setFont(font);
    productLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    toolBar_->addWidget(productLabel_);
}

// The colour menu is registered as a popup under its own object name, and each keyed entry is
// registered as a component so applyUiTexts can set its text.
void MainWindow::createColourMenu() {
    colourMenu_ = new ColourMenu(this);
    popups_.insert(colourMenu_->objectName(), colourMenu_);
    for (QAction* entry : colourMenu_->keyedEntries())
        components_.insert(entry->objectName(), entry);
}

// Each link command opens the address for the skill under the mouse, built with the current
// database settings. An id of 0 or less, or an unknown id, does nothing.
void MainWindow::createSkillLinks() {
    const std::pair<Command, SkillLink> links[] = {
        {Command::SkillWikiPage, SkillLink::WikiPage},
        {Command::SkillWikiEdit, SkillLink::WikiEdit},
        {Command::SkillGWWPage, SkillLink::GuildWarsWiki},
        {Command::SkillWikiaPage, SkillLink::SecondWiki},
        {Command::SkillCCSearch, SkillLink::BuildSearch},
        {Command::SkillSkillDBSearch, SkillLink::SkillLookup},
    };
    for (const auto& [command, link] : links) {
        // The structured binding is copied into an init-capture, because C++17 cannot capture
        // structured bindings directly.
        setCommand(command, [this, link = link] {
            const int id = skillHover_->skill();
            const SkillRecord* skill = id > 0 ? engines_.skills.skills().find(id) : nullptr;
            if (skill)
                openWebAddress(skillLinkAddress(link, *skill, currentDatabase_));
        });
    }
    setCommand(Command::SkillJapanPic, [this] { showLargeSkillIcon(skillHover_->skill()); });
    // With no skill under the mouse every link is off; the large picture needs
    // a skill that has one.
    QMenu* menu = popupMenu(QStringLiteral("SkillPopup"));
    // Before the menu opens, each entry is enabled only when there is a skill, the entry's name is
    // a command and that command has a handler. The large picture entry also needs
    // hasLargeSkillIcon.
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        const int id = skillHover_->skill();
        const SkillRecord* skill = id > 0 ? engines_.skills.skills().find(id) : nullptr;
        for (QAction* item : menu->actions()) {
            if (item->isSeparator())
                continue;
            const std::optional<Command> command = commandNamed(item->objectName());
            bool enabled = skill && command && commands_[static_cast<std::size_t>(*command)];
            if (enabled && *command == Command::SkillJapanPic)
                enabled = hasLargeSkillIcon(skill->japanIconName);
            item->setEnabled(enabled);
        }
    });
}

// Returns null for an id of 0 or less, or an unknown id. Otherwise it opens an application-modal
// window that deletes itself on close, so the returned pointer is valid only while the window is
// open.
LargeSkillIconWindow* MainWindow::showLargeSkillIcon(int skillId) {
    const SkillRecord* skill = skillId > 0 ? engines_.skills.skills().find(skillId) : nullptr;
    if (!skill)
        return nullptr;
    LargeSkillIconSubject subject;
    subject.skillId = skill->id;
    subject.skillName = skill->name;
    subject.iconName = skill->japanIconName;
    subject.credits = findLargeIconCredits(engines_.libraries, skill->japanIconName);
    subject.server = webServiceAddress(engines_.settingsFiles.settings(), WebService::SkillPictures);
    subject.proxy = proxyConfigFor(engines_.settings);
    subject.fixFontSize = engines_.settings.fixFontSize;
    auto* window = new LargeSkillIconWindow(std::move(subject), messages_, this);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowModality(Qt::ApplicationModal);
    window->show();
    return window;
}

// The hint panel stretches between 200 and 800 pixels. The channel panel is a permanent widget on
// the right, at least 350 wide.
void MainWindow::createStatusBar() {
    hintPanel_ = new QLabel(this);
    hintPanel_->setObjectName(QStringLiteral("HintPanel"));
    hintPanel_->setMinimumWidth(200);
    hintPanel_->setMaximumWidth(800);
    channelPanel_ = new QLabel(this);
    channelPanel_->setObjectName(QStringLiteral("ChannelPanel"));
    channelPanel_->setMinimumWidth(350);
    channelPanel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    statusBar()->addWidget(hintPanel_, 1);
    statusBar()->addPermanentWidget(channelPanel_);
}

void MainWindow::showHint(const QString& text) {
    hintPanel_->setText(text);
}

// Status tips from hovered actions go to the hint panel instead of the status bar's own message.
// Returning true stops the default handling.
bool MainWindow::event(QEvent* event) {
    if (event->type() == QEvent::StatusTip) {
        showHint(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return QMainWindow::event(event);
}

// Gives a null image when the picture cannot be loaded.
QImage MainWindow::designPicture(int id) const {
    return loadPictureResource(engines_.libraries, DesignLibrary, id).value_or(QImage());
}

// Returns the keys that match neither a component nor a tool button, in entry order; a repeated
// key appears each time it occurs.
QStringList MainWindow::applyUiTexts(const std::vector<UiTextEntry>& entries) {
    QStringList unknown;
    for (const UiTextEntry& entry : entries) {
        QAction* target = component(entry.component);
        if (!target) {
            // Tool buttons take their texts elsewhere (the skill database button
            // from the loaded database).
            if (!toolButtons_.contains(entry.component))
                unknown << entry.component;
            continue;
        }
        // An image of -1 means the entry has no picture, and a picture that fails to load leaves
        // the old icon.
        if (entry.image != -1) {
            const QImage picture = designPicture(entry.image);
            if (!picture.isNull())
                target->setIcon(iconOf(picture));
        }
        target->setText(entry.caption);
        // The hint is split into a short tooltip and a longer status tip, which event shows in the
        // hint panel.
        const auto [shortHint, longHint] = splitHint(actionHint(entry.caption, entry.hint));
        target->setToolTip(shortHint);
        target->setStatusTip(longHint);
    }
    // The Copy and Paste buttons show the pictures of their menus.
    const auto keepIcon = [this](const QString& button, const QString& menuKey) {
        if (QToolButton* tool = toolButton(button); tool && component(menuKey))
            tool->setIcon(component(menuKey)->icon());
    };
    keepIcon(QStringLiteral("CopyButton"), QStringLiteral("M2200"));
    keepIcon(QStringLiteral("PasteButton"), QStringLiteral("M2300"));
    keepIcon(QStringLiteral("DeleteButton"), QStringLiteral("M2600"));
    return unknown;
}

// Kind values 0 to 3 are cast to DocumentKind to pick the four tab pictures, and the window icon
// is the Team picture.
void MainWindow::loadPictures() {
    std::array<QIcon, 4> tabIcons;
    for (int kind = 0; kind < 4; ++kind)
        tabIcons[kind] = iconOf(designPicture(tabPictureId(static_cast<DocumentKind>(kind))));
    host_->setTabIcons(tabIcons);
    setWindowIcon(iconOf(designPicture(tabPictureId(DocumentKind::Team))));
    // The dye pictures of the colour menu, made small in two smooth steps.
    for (int colour = 2; colour <= 9; ++colour) {
        QImage dye =
            loadPictureResource(engines_.libraries, QStringLiteral("img4.dll"), colour).value_or(QImage());
        if (dye.isNull() || !resizePicture(dye, 32, 32) || !resizePicture(dye, 16, 16))
            continue;
        if (QAction* item = colourMenu_->dyeEntry(colour))
            item->setIcon(iconOf(dye));
    }
}

void MainWindow::buildSkillDatabaseMenu() {
    skillDatabaseMenu_->clear();
    const QImage placeholder = designPicture(PlaceholderPicture);
    for (std::size_t index = 0; index < engines_.skillDatabases.size(); ++index) {
        const SkillDatabaseFile& database = engines_.skillDatabases[index];
        if (database.iniPath.isEmpty())
            continue;
        const SkillDatabaseSettings settings = readSkillDatabaseSettings(database.iniPath);
        QAction* entry = skillDatabaseMenu_->addAction(settings.menuName);
        entry->setObjectName(database.name);
        entry->setData(int(index));
        const QImage picture(database.picturePath(QStringLiteral(".png")));
        entry->setIcon(iconOf(picture.isNull() ? placeholder : picture));
        const auto [shortHint, longHint] = splitHint(skillDatabaseMenuHint(database, settings));
        entry->setToolTip(shortHint);
        entry->setStatusTip(longHint);
        // The name is copied so the handler does not refer to the vector element.
        const QString name = database.name;
        connect(entry, &QAction::triggered, this, [this, name] { selectSkillDatabase(name, true); });
    }
}

// Returns true only when, after the attempt, the current database has the requested name. Returns
// false when there is no current database at all.
bool MainWindow::selectSkillDatabase(const QString& name, bool fromMenu) {
    // The icon is cleared so it is set again below only from the current database's menu entry. A
    // current database with no menu entry leaves the button without an icon.
    if (fromMenu)
        skillDatabaseButton_->setIcon(QIcon());
    // A database that does not load is reported there; the loaded one stays.
    const bool changing = name != engines_.skillDatabase;
    if (changing) {
        // Listeners hear of the change before the new database is loaded.
        Q_EMIT skillDatabaseAboutToChange();
        tessel::selectSkillDatabase(engines_, name, messages_);
    }
    // The current database is read back from engines_ after the attempt, so the result reflects
    // what actually loaded.
    const std::optional<SkillDatabaseFile> current =
        chooseSkillDatabase(engines_.skillDatabases, engines_.skillDatabase);
    if (!current) {
        // With no current database, listeners still get the changed signal if a change was
        // attempted.
        if (changing)
            Q_EMIT skillDatabaseChanged();
        return false;
    }
    const SkillDatabaseSettings settings =
        current->iniPath.isEmpty() ? SkillDatabaseSettings{} : readSkillDatabaseSettings(current->iniPath);
    // Two entries found by key are shown or hidden by the settings' two wiki flags.
    if (QAction* gww = component(QStringLiteral("C4300")))
        gww->setVisible(settings.showGuildWarsWiki);
    if (QAction* wikia = component(QStringLiteral("C4400")))
        wikia->setVisible(settings.showSecondWiki);
    const QImage placeholder = designPicture(PlaceholderPicture);
    const auto picture = [&](const QString& ending) {
        const QImage image(current->picturePath(ending));
        return iconOf(image.isNull() ? placeholder : image);
    };
    action(Command::SkillWikiPage)->setIcon(picture(QStringLiteral(".view.png")));
    action(Command::SkillWikiEdit)->setIcon(picture(QStringLiteral(".edit.png")));
    // The skill link commands read these settings when building addresses.
    currentDatabase_ = settings;

    for (QAction* entry : skillDatabaseMenu_->actions()) {
        if (entry->objectName() == current->name) {
            skillDatabaseMenu_->setDefaultAction(entry);
            skillDatabaseButton_->setIcon(entry->icon());
        }
    }
    // For a csvPath ending in skills.csv the text is "File: skills.csv|Change skill database"
    // before it is split.
    const QString hint =
        QStringLiteral("File: %1|Change skill database").arg(QFileInfo(current->csvPath).fileName());
    const auto [shortHint, longHint] = splitHint(hint);
    skillDatabaseButton_->setToolTip(shortHint);
    skillDatabaseButton_->setStatusTip(longHint);
    // The startup call passes the current name with fromMenu false, so it neither refreshes
    // documents nor emits the signal.
    if (fromMenu || changing) {
        for (DocumentWindow* window : host_->documents())
            if (window->kind() == DocumentKind::Skill || window->kind() == DocumentKind::Team)
                window->refresh();
        Q_EMIT skillDatabaseChanged();
    }
    return current->name == name;
}

// A saved placement is used as saved, except that its size is at least the minimum.
void MainWindow::restoreWindowPlacement() {
    if (const auto& placement = engines_.view.windowPlacement) {
        resize(placement->size().expandedTo(QSize(MinimumClientWidth, MinimumClientHeight)));
        move(placement->topLeft());
        return;
    }
    // The designed size, in the middle of the screen.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect available = screen->availableGeometry();
        QRect frame(QPoint(), size());
        frame.moveCenter(available.center());
        move(std::max(frame.left(), available.left()), std::max(frame.top(), available.top()));
    }
}

void MainWindow::finishStartup() {
    // The skill database menu is built before the selection, so the selection can give the button
    // its entry's icon.
    loadPictures();
    buildSkillDatabaseMenu();
    selectSkillDatabase(engines_.skillDatabase, false);
    restoreWindowPlacement();

    QString caption = productDisplayName();
    const Settings& settings = engines_.settings;
    // The caption gains " (Linux)" when any of the four settings tested is on. applyTitle uses
    // caption_ from here on.
    if (settings.fixFontSize || settings.fixIconBitmaps || settings.fixIconIndent || settings.fixDragDrop)
        caption += QStringLiteral(" (Linux)");
    caption_ = caption;

    // The tool buttons carry the commands they carried last time.
    carry(toolButton(QStringLiteral("NewButton")), engines_.view.lastCreated);
    carry(toolButton(QStringLiteral("CopyButton")), engines_.view.lastCopy);
    carry(toolButton(QStringLiteral("PasteButton")), engines_.view.lastPaste);

    showHint(QString());
    updateActionStates();
    applyTitle();
}

void MainWindow::setChannelConnected(bool connected) {
    connected_ = connected;
    updateActionStates();
}

// Only tab-driven commands are touched here. Each is enabled when the computed states include it
// and it has a handler. setEnabled is called only on a real change.
void MainWindow::updateActionStates() {
    DocumentWindow* active = host_ ? host_->active() : nullptr;
    ActionStateInput input;
    input.connected = connected_;
    // With no host, a tab count of 1 is reported.
    input.tabCount = host_ ? host_->count() : 1;
    if (active) {
        input.kind = active->kind();
        if (input.kind == DocumentKind::Browser)
            input.browser = active->browserActionInput();
        else
            input.document = active->actionInput();
    }
    const ActionStates computed = computeActionStates(input);
    const Commands driven = tabDrivenCommands();
    for (int i = 0; i < CommandCount; ++i) {
        const auto command = static_cast<Command>(i);
        if (!driven.has(command))
            continue;
        const bool wanted = computed.has(command) && bool(commands_[static_cast<std::size_t>(i)]);
        QAction* target = action(command);
        if (target->isEnabled() != wanted)
            target->setEnabled(wanted);
    }
    // The full computed set is kept, including commands outside the tab-driven set.
    states_ = computed;
}

// A tab captioned "Team 1" gives "Team 1 - " followed by the caption; an empty tab caption gives
// the caption alone.
void MainWindow::applyTitle() {
    // One title serves as caption and task bar text: the active tab, then the
    // product.
    DocumentWindow* active = host_->active();
    const QString tab = active ? active->tabCaption() : QString();
    setWindowTitle(tab.isEmpty() ? caption_ : tab + QStringLiteral(" - ") + caption_);
}

void MainWindow::setTabCaption(DocumentWindow* window, const QString& name) {
    window->setDocumentName(name);
}

// Each kind has its own counter, so the first new Equipment and the first new Skill document both
// get 1. Browser and any other kind give 0 and count nothing.
int MainWindow::nextNewDocumentNumber(DocumentKind kind) {
    switch (kind) {
    case DocumentKind::Equipment:
        return ++newCounters_[0];
    case DocumentKind::Skill:
        return ++newCounters_[1];
    case DocumentKind::Team:
        return ++newCounters_[2];
    case DocumentKind::Browser:
        break;
    }
    return 0;
}

void MainWindow::refreshActive() {
    if (DocumentWindow* window = host_->active())
        window->refresh();
}

// A launch error is shown and nothing starts. The game is started detached, so the local QProcess
// only describes the launch and the game outlives this call.
void MainWindow::runGuildWars() {
    const GameLaunch launch = buildGameLaunch(engines_.settings, engines_.wine, QStringLiteral("wine"));
    if (!launch.error.isEmpty()) {
        messages_.showMessageBox(GameLaunchFailedText + QStringLiteral("\r\n") + launch.error,
                                 productDisplayName());
        return;
    }
    QProcess process;
    process.setProgram(launch.program);
    process.setArguments(launch.arguments);
    process.setWorkingDirectory(launch.workingFolder);
    // WINEPREFIX is added to a copy of the system environment only when the launch names a prefix.
    // Native launches inherit the environment unchanged.
    if (!launch.winePrefix.isEmpty()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("WINEPREFIX"), launch.winePrefix);
        process.setProcessEnvironment(environment);
    }
    if (!process.startDetached())
        messages_.showMessageBox(GameLaunchFailedText + QStringLiteral("\r\n") + process.errorString(),
                                 productDisplayName());
}

void MainWindow::showHelp() {
    DocumentWindow* active = host_->active();
    // The help dialog gets the active document's kind as a number, or 0 with no active tab, and
    // runs modally.
    HelpDialog help(engines_.libraries, active ? static_cast<int>(active->kind()) : 0, this);
    help.exec();
}

void MainWindow::showAbout() {
    messages_.showMessageBox(
        QStringLiteral("%1 %2\r\n\r\nSkill templates, equipment templates and team builds for Guild Wars.\r\n"
                       "Skill database: %3")
            .arg(productDisplayName(), QApplication::applicationVersion(), engines_.skillDatabase),
        QStringLiteral("About %1").arg(productDisplayName()));
}

// An address that cannot be opened is reported in the hint panel, not in a message box.
void MainWindow::openWebAddress(const QString& address) {
    if (!tessel::openWebAddress(address))
        showHint(QStringLiteral("Not a web address: %1").arg(address));
}

} // namespace tessel
