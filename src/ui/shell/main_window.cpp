#include "ui/shell/main_window.h"

#include "engine/base/picture_helpers.h"
#include "engine/engines.h"
#include "platform/message_service.h"
#include "ui/dialogs/help_dialog.h"
#include "ui/shell/game_launch.h"
#include "ui/shell/product_addresses.h"
#include "ui/shell/skill_links.h"
#include "ui/shell/ui_text_table.h"
#include "ui/shell/web_address.h"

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

namespace tessel {

namespace {

const QString DesignLibrary = QStringLiteral("design.dll");
constexpr int PlaceholderPicture = 65535;
constexpr int MinimumClientWidth = 1024;
constexpr int MinimumClientHeight = 692;

QIcon iconOf(const QImage& picture) {
    return picture.isNull() ? QIcon() : QIcon(QPixmap::fromImage(picture));
}

} // namespace

MainWindow::MainWindow(Engines& engines, MessageService& messages, QWidget* parent)
    : QMainWindow(parent), engines_(engines), messages_(messages), host_(new DocumentHost(this)) {
    setObjectName(QStringLiteral("MainForm"));
    caption_ = productDisplayName();
    setWindowTitle(caption_);
    setCentralWidget(host_);
    setMinimumSize(MinimumClientWidth, MinimumClientHeight);
    resize(MinimumClientWidth + 176, MinimumClientHeight + 108);
    setAcceptDrops(false);

    createActions();
    createMenus();
    createToolBar();
    createStatusBar();
    createColourMenu();
    createSkillLinks();

    connect(host_, &DocumentHost::activeChanged, this, [this] {
        updateActionStates();
        applyTitle();
    });
    connect(host_, &DocumentHost::documentChanged, this, [this](DocumentWindow* window) {
        if (window == host_->active())
            applyTitle();
        updateActionStates();
    });
    connect(host_, &DocumentHost::actionInputChanged, this, [this] { updateActionStates(); });
    connect(host_, &DocumentHost::documentClosed, this, [this] { updateActionStates(); });

    setCommand(QStringLiteral("FileExit"), [this] { close(); });
    setCommand(QStringLiteral("ViewToolbar"),
               [this] { toolBar_->setVisible(action(QStringLiteral("ViewToolbar"))->isChecked()); });
    setCommand(QStringLiteral("ViewStatusbar"),
               [this] { statusBar()->setVisible(action(QStringLiteral("ViewStatusbar"))->isChecked()); });
    setCommand(QStringLiteral("ViewRefresh"), [this] { refreshActive(); });
    setCommand(QStringLiteral("WindowClose"), [this] {
        DocumentWindow* window = host_->active();
        if (window && window->kind() != DocumentKind::Browser)
            host_->close(window);
    });
    setCommand(QStringLiteral("WindowCloseAll"), [this] { closeAllWindows(); });
    setCommand(QStringLiteral("ExtrasRunGW"), [this] { runGuildWars(); });
    setCommand(QStringLiteral("HelpHelp"), [this] { showHelp(); });
    setCommand(QStringLiteral("HelpAbout"), [this] { showAbout(); });
    setCommand(QStringLiteral("HelpAgoraNews"), [this] { openWebAddress(NewsAddress); });
    setCommand(QStringLiteral("HelpAgoraForum"), [this] { openWebAddress(SupportForumAddress); });
    setCommand(QStringLiteral("HelpAgoraSupport"), [this] { openWebAddress(SupportBoardAddress); });
    for (const char16_t* edit :
         {u"EditUndo", u"EditCut", u"EditCopy", u"EditPaste", u"EditDelete", u"EditSelectAll"}) {
        const QString name = QString::fromUtf16(edit);
        setCommand(name, [this, name] { textEdit(name); });
    }
    setCommand(QStringLiteral("HiddenCopyAction"), [this] { hiddenCopy(); });
    setCommand(QStringLiteral("HiddenPasteAction"), [this] { hiddenPaste(); });
}

MainWindow::~MainWindow() = default;

QAction* MainWindow::action(const QString& name) const {
    return actions_.value(name);
}

QAction* MainWindow::component(const QString& key) const {
    if (QAction* found = components_.value(key))
        return found;
    return actions_.value(key);
}

QMenu* MainWindow::popupMenu(const QString& name) const {
    return popups_.value(name);
}

QToolButton* MainWindow::toolButton(const QString& name) const {
    return toolButtons_.value(name);
}

void MainWindow::createActions() {
    for (const CommandDefinition& definition : commandDefinitions()) {
        auto* command = new QAction(definition.name, this);
        command->setObjectName(definition.name);
        if (!definition.shortcut.isEmpty())
            command->setShortcut(QKeySequence(definition.shortcut, QKeySequence::PortableText));
        command->setEnabled(false);
        connect(command, &QAction::triggered, this, [this, name = definition.name] {
            const auto found = commands_.find(name);
            if (found != commands_.end() && found->second)
                found->second();
        });
        actions_.insert(definition.name, command);
        // Shortcuts work without the action being in a visible menu.
        addAction(command);
    }
    for (const char16_t* toggle : {u"ViewToolbar", u"ViewStatusbar"}) {
        QAction* view = action(QString::fromUtf16(toggle));
        view->setCheckable(true);
        view->setChecked(true);
    }
    auto* styles = new QActionGroup(this);
    for (const char16_t* style : {u"ViewIcons", u"ViewSmallIcons", u"ViewList", u"ViewReport"}) {
        QAction* view = action(QString::fromUtf16(style));
        view->setCheckable(true);
        styles->addAction(view);
    }
    action(QStringLiteral("ViewReport"))->setChecked(true);
    action(QStringLiteral("HelpUpdateRecreateSkillicons"))->setVisible(false);
}

void MainWindow::setCommand(const QString& name, std::function<void()> run) {
    commands_[name] = std::move(run);
    if (QAction* command = action(name)) {
        // Commands outside the tab-driven set are on whenever they can run.
        if (!states_.count(name))
            command->setEnabled(bool(commands_[name]));
    }
    updateActionStates();
}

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
            QAction* command = action(item.command);
            Q_ASSERT(command);
            menu->addAction(command);
            components_.insert(item.key, command);
        }
    }
    return menu;
}

void MainWindow::createMenus() {
    for (const MenuEntry& entry : mainMenus()) {
        QMenu* menu = buildMenu(entry, this);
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
                connect(entry, &QAction::triggered, this, [this, id] { host_->activate(host_->find(id)); });
            }
        });
    }
    for (const MenuEntry& entry : popupMenus())
        popups_.insert(entry.key, buildMenu(entry, this));
}

QToolButton* MainWindow::addDropDown(const ToolDropDown& dropDown, QString* remembered, QStringList carried) {
    QMenu* menu = buildMenu({dropDown.key, QString(), dropDown.items}, this);
    popups_.insert(dropDown.key, menu);
    auto* button = new QToolButton(toolBar_);
    button->setObjectName(dropDown.key.left(dropDown.key.indexOf(QStringLiteral("DropDownMenu"))) +
                          QStringLiteral("Button"));
    button->setMenu(menu);
    button->setPopupMode(QToolButton::MenuButtonPopup);
    toolBar_->addWidget(button);
    toolButtons_.insert(button->objectName(), button);
    if (!remembered) {
        button->setDefaultAction(menu->actions().value(0));
        return button;
    }
    if (carried.isEmpty()) {
        for (const MenuEntry& item : dropDown.items)
            if (!item.isSeparator())
                carried << item.command;
    }
    carriers_[button->objectName()] = {carried, remembered};
    button->setDefaultAction(action(*remembered));
    // The button carries the last of its commands chosen from its menu.
    connect(menu, &QMenu::triggered, this,
            [this, button](QAction* chosen) { carry(button, chosen->objectName()); });
    return button;
}

void MainWindow::carry(QToolButton* button, const QString& command) {
    const auto carrier = carriers_.find(button->objectName());
    if (carrier == carriers_.end() || !carrier->second.first.contains(command) || !action(command))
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
    const auto add = [this](const char16_t* name) { toolBar_->addAction(action(QString::fromUtf16(name))); };

    lastCreated_ = QStringLiteral("FileNewSkill");
    lastCopy_ = QStringLiteral("EditCopyCode");
    lastPaste_ = QStringLiteral("EditPasteAsNew");
    addDropDown(newDropDown(), &lastCreated_);
    add(u"FileSave");
    add(u"FileSaveAs");
    toolBar_->addSeparator();
    add(u"FileCopyHither");
    add(u"FileImport");
    add(u"FileExport");
    toolBar_->addSeparator();
    // Only the code commands become the Copy button's command.
    addDropDown(copyDropDown(), &lastCopy_,
                {QStringLiteral("EditCopyCode"), QStringLiteral("EditCopyChatcode")});
    addDropDown(pasteDropDown(), &lastPaste_);
    add(u"EditCopyScreenshot");
    toolBar_->addSeparator();
    add(u"EditNewFolder");
    add(u"EditRename");
    addDropDown(deleteDropDown(), nullptr);
    toolBar_->addSeparator();
    for (const char16_t* name : {u"ViewIcons", u"ViewSmallIcons", u"ViewList", u"ViewReport"})
        add(name);
    toolBar_->addSeparator();
    add(u"SelectionMove");
    toolBar_->addSeparator();
    add(u"SelectionEdit");
    toolBar_->addSeparator();
    for (const char16_t* name : {u"ConnectConnect", u"ConnectDisconnect", u"ConnectJoin", u"ConnectPart"})
        add(name);
    toolBar_->addSeparator();
    add(u"ConnectImportTBChannel");
    toolBar_->addSeparator();
    add(u"ExtrasRunGW");
    toolBar_->addSeparator();
    add(u"HelpHelp");
    toolBar_->addSeparator();

    skillDatabaseMenu_ = new QMenu(this);
    skillDatabaseMenu_->setObjectName(QStringLiteral("SkillDBMenu"));
    skillDatabaseMenu_->setToolTipsVisible(true);
    skillDatabaseButton_ = new QToolButton(toolBar_);
    skillDatabaseButton_->setObjectName(QStringLiteral("ChangeSkillDB"));
    skillDatabaseButton_->setMenu(skillDatabaseMenu_);
    skillDatabaseButton_->setPopupMode(QToolButton::InstantPopup);
    toolBar_->addWidget(skillDatabaseButton_);
    toolButtons_.insert(QStringLiteral("ChangeSkillDB"), skillDatabaseButton_);

    auto* spacer = new QWidget(toolBar_);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    toolBar_->addWidget(spacer);
    productLabel_ = new QLabel(productDisplayName() + u' ', toolBar_);
    productLabel_->setObjectName(QStringLiteral("ProductLabel"));
    QFont font = productLabel_->font();
    font.setBold(true);
    font.setItalic(true);
    font.setPointSizeF(font.pointSizeF() * 1.6);
    productLabel_->setFont(font);
    productLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    toolBar_->addWidget(productLabel_);
}

void MainWindow::createColourMenu() {
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("ColorPopup"));
    popups_.insert(QStringLiteral("ColorPopup"), menu);
    const char16_t* dyes[] = {u"C3100", u"C3200", u"C3300", u"C3400", u"C3500", u"C3600", u"C3700", u"C3800"};
    for (int i = 0; i < 8; ++i) {
        const QString key = QString::fromUtf16(dyes[i]);
        QAction* dye = menu->addAction(key);
        dye->setObjectName(key);
        const int colour = i + 2;
        dye->setData(colour);
        components_.insert(key, dye);
        connect(dye, &QAction::triggered, this, [this, colour] { Q_EMIT dyeChosen(colour, dyeScope_); });
    }
    menu->addSeparator();
    QAction* done = menu->addAction(QStringLiteral("C3999"));
    components_.insert(QStringLiteral("C3999"), done);
    auto* scopes = new QActionGroup(menu);
    const std::pair<const char16_t*, DyeScope> scopeItems[] = {{u"C3910", DyeScope::OnlyThis},
                                                               {u"C3921", DyeScope::Weapon},
                                                               {u"C3922", DyeScope::Armour},
                                                               {u"C3930", DyeScope::Everything}};
    for (const auto& [name, scope] : scopeItems) {
        const QString key = QString::fromUtf16(name);
        QAction* item = menu->addAction(key);
        item->setObjectName(key);
        item->setCheckable(true);
        item->setChecked(scope == dyeScope_);
        scopes->addAction(item);
        components_.insert(key, item);
        // Choosing the scope keeps the menu open where it was.
        connect(item, &QAction::triggered, this, [this, menu, scope = scope] {
            dyeScope_ = scope;
            const QPoint at = menu->pos();
            QTimer::singleShot(0, menu, [menu, at] { menu->popup(at); });
        });
    }
}

void MainWindow::createSkillLinks() {
    const std::pair<const char16_t*, SkillLink> links[] = {
        {u"SkillWikiPage", SkillLink::WikiPage},     {u"SkillWikiEdit", SkillLink::WikiEdit},
        {u"SkillGWWPage", SkillLink::GuildWarsWiki}, {u"SkillWikiaPage", SkillLink::SecondWiki},
        {u"SkillCCSearch", SkillLink::BuildSearch},  {u"SkillSkillDBSearch", SkillLink::SkillLookup},
    };
    for (const auto& [name, link] : links) {
        setCommand(QString::fromUtf16(name), [this, link = link] {
            const SkillRecord* skill = engines_.skills.skills().find(skillUnderMouse_);
            if (skillUnderMouse_ <= 0 || !skill)
                return;
            openWebAddress(skillLinkAddress(link, *skill, currentDatabase_));
        });
    }
    // With no skill under the mouse every link is off.
    QMenu* menu = popupMenu(QStringLiteral("SkillPopup"));
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        const bool known = skillUnderMouse_ > 0 && engines_.skills.skills().find(skillUnderMouse_) != nullptr;
        for (QAction* item : menu->actions())
            if (!item->isSeparator())
                item->setEnabled(known && commands_.count(item->objectName()) != 0);
    });
}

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

bool MainWindow::event(QEvent* event) {
    if (event->type() == QEvent::StatusTip) {
        showHint(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return QMainWindow::event(event);
}

QImage MainWindow::designPicture(int id) const {
    return loadPictureResource(engines_.libraries, DesignLibrary, id).value_or(QImage());
}

void MainWindow::applyUiTexts(const std::vector<UiTextEntry>& entries) {
    for (const UiTextEntry& entry : entries) {
        QAction* target = component(entry.component);
        if (!target)
            continue;
        if (entry.image != -1) {
            const QImage picture = designPicture(entry.image);
            if (!picture.isNull())
                target->setIcon(iconOf(picture));
        }
        target->setText(entry.caption);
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
}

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
        if (QAction* item = component(QStringLiteral("C%1").arg((colour - 1) * 100 + 3000)))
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
        const QString name = database.name;
        connect(entry, &QAction::triggered, this, [this, name] { selectSkillDatabase(name, true); });
    }
}

bool MainWindow::selectSkillDatabase(const QString& name, bool fromMenu) {
    if (fromMenu)
        skillDatabaseButton_->setIcon(QIcon());
    // A database that does not load is reported there; the loaded one stays.
    if (name != engines_.skillDatabase)
        tessel::selectSkillDatabase(engines_, name, messages_);
    const std::optional<SkillDatabaseFile> current =
        chooseSkillDatabase(engines_.skillDatabases, engines_.skillDatabase);
    if (!current)
        return false;
    const SkillDatabaseSettings settings =
        current->iniPath.isEmpty() ? SkillDatabaseSettings{} : readSkillDatabaseSettings(current->iniPath);
    if (QAction* gww = component(QStringLiteral("C4300")))
        gww->setVisible(settings.showGuildWarsWiki);
    if (QAction* wikia = component(QStringLiteral("C4400")))
        wikia->setVisible(settings.showSecondWiki);
    const QImage placeholder = designPicture(PlaceholderPicture);
    const auto picture = [&](const QString& ending) {
        const QImage image(current->picturePath(ending));
        return iconOf(image.isNull() ? placeholder : image);
    };
    action(QStringLiteral("SkillWikiPage"))->setIcon(picture(QStringLiteral(".view.png")));
    action(QStringLiteral("SkillWikiEdit"))->setIcon(picture(QStringLiteral(".edit.png")));
    currentDatabase_ = settings;

    for (QAction* entry : skillDatabaseMenu_->actions()) {
        if (entry->objectName() == current->name) {
            skillDatabaseMenu_->setDefaultAction(entry);
            skillDatabaseButton_->setIcon(entry->icon());
        }
    }
    const QString hint =
        QStringLiteral("File: %1|Change skill database").arg(QFileInfo(current->csvPath).fileName());
    const auto [shortHint, longHint] = splitHint(hint);
    skillDatabaseButton_->setToolTip(shortHint);
    skillDatabaseButton_->setStatusTip(longHint);
    if (fromMenu) {
        for (DocumentWindow* window : host_->documents())
            if (window->kind() == DocumentKind::Skill || window->kind() == DocumentKind::Team)
                window->refresh();
        Q_EMIT skillDatabaseChanged();
    }
    return current->name == name;
}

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
    loadPictures();
    buildSkillDatabaseMenu();
    selectSkillDatabase(engines_.skillDatabase, false);
    restoreWindowPlacement();

    QString caption = productDisplayName();
    const Settings& settings = engines_.settings;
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

void MainWindow::updateActionStates() {
    DocumentWindow* active = host_ ? host_->active() : nullptr;
    ActionStateInput input;
    input.connected = connected_;
    input.tabCount = host_ ? host_->count() : 1;
    if (active) {
        input.kind = active->kind();
        if (input.kind == DocumentKind::Browser)
            input.browser = active->browserActionInput();
        else
            input.document = active->actionInput();
    }
    ActionStates computed = computeActionStates(input);
    for (auto& [name, enabled] : computed) {
        const auto command = commands_.find(name);
        const bool runnable = command != commands_.end() && bool(command->second);
        const bool wanted = enabled && runnable;
        QAction* target = action(name);
        if (target && target->isEnabled() != wanted)
            target->setEnabled(wanted);
    }
    states_ = std::move(computed);
}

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

void MainWindow::openWebAddress(const QString& address) {
    if (!tessel::openWebAddress(address))
        showHint(QStringLiteral("Not a web address: %1").arg(address));
}

} // namespace tessel
