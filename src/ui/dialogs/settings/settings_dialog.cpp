/*
 * Builds the settings dialog from six pages on tabs, loads each page from the running settings,
 * and wires each page's changed signal to enable Apply. Apply, and OK after a change, first
 * validate the paths. applyChanges then has every page save and sets the template path, rerooting
 * the browser when the folder differs from its root. It also asks for redrawn skill pictures when
 * the display settings differ from those remembered. Tab index and Page value are cast into each
 * other, so the tab order must match the enum.
 */
#include "ui/dialogs/settings/settings_dialog.h"

#include "engine/engines.h"
#include "net/proxy_settings.h"
#include "platform/message_service.h"
#include "settings/service_addresses.h"
#include "ui/dialogs/settings/associations_page.h"
#include "ui/dialogs/settings/connection_page.h"
#include "ui/dialogs/settings/display_page.h"
#include "ui/dialogs/settings/guild_wars_page.h"
#include "ui/dialogs/settings/team_builds_page.h"
#include "ui/dialogs/settings/title_ranks_page.h"
#include "ui/dialogs/title_import_dialog.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tessel {

namespace {

// A folder path as the settings keep it: absolute, with "/" and no trailing separator.
QString folderPath(const QString& text) {
    // Empty input stays empty. Otherwise the path is made absolute and cleaned; "
    // /home/u/Templates/ " becomes "/home/u/Templates".
    const QString trimmed = QDir::fromNativeSeparators(text.trimmed());
    return trimmed.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(trimmed).absoluteFilePath());
}

} // namespace

SettingsDialog::SettingsDialog(Engines& engines, MessageService& messages, SettingsDialogTargets targets,
                               QWidget* parent)
    : QDialog(parent), engines_(engines), messages_(messages), targets_(std::move(targets)) {
    setWindowTitle(QStringLiteral("Settings"));
    setAccessibleName(QStringLiteral("Settings"));
    pages_ = new QTabWidget(this);
    pages_->setAccessibleName(QStringLiteral("Settings pages"));
    // Every page gets pages_ as parent, so the dialog's object tree owns it.
    display_ = new DisplayPage(engines, pages_);
    associations_ = new AssociationsPage(associationSetup(engines), engines.settingsFiles.settings(), pages_);
    connection_ = new ConnectionPage(messages, &engines.proxyPassword, pages_);
    teamBuilds_ = new TeamBuildsPage(pages_);
    guildWars_ = new GuildWarsPage(engines, pages_);
    titleRanks_ = new TitleRanksPage(engines.libraries, pages_);
    // In the order of Page.
    for (SettingsPage* page : std::initializer_list<SettingsPage*>{display_, associations_, connection_,
                                                                   teamBuilds_, guildWars_, titleRanks_}) {
        // Tab index follows this loop's order; showPage and currentPage cast between index and
        // Page, so reordering here breaks them.
        pages_->addTab(page, page->accessibleName());
        page->load(engines);
        // Connected after load, so signals emitted while loading do not reach it; buttons_ does
        // not exist yet at this point.
        connect(page, &SettingsPage::changed, this, [this] { applyButton()->setEnabled(true); });
    }

    import_ = new QPushButton(QStringLiteral("Import from myCharacters..."), this);
    import_->setAccessibleName(import_->text());
    buttons_ =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply, this);
    okButton()->setAccessibleName(QStringLiteral("OK"));
    cancelButton()->setAccessibleName(QStringLiteral("Cancel"));
    applyButton()->setAccessibleName(QStringLiteral("Apply"));
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(import_);
    bottom->addStretch();
    bottom->addWidget(buttons_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_);
    layout->addLayout(bottom);

    connect(okButton(), &QPushButton::clicked, this, &SettingsDialog::pressOk);
    connect(cancelButton(), &QPushButton::clicked, this, &QDialog::reject);
    connect(applyButton(), &QPushButton::clicked, this, &SettingsDialog::apply);
    connect(import_, &QPushButton::clicked, this, &SettingsDialog::importTitles);
    // The import button is shown only while the Title Ranks tab is current.
    connect(pages_, &QTabWidget::currentChanged, this,
            [this] { import_->setVisible(currentPage() == Page::Titles); });

    // The first addTab already made Display current before currentChanged was connected, so this
    // fires nothing and the import button is hidden explicitly next.
    showPage(Page::Display);
    import_->setVisible(false);
    // The loaded display settings become the baseline that applyChanges compares against.
    remember();
    // Filling the controls changed nothing.
    applyButton()->setEnabled(false);
}

SettingsDialog::~SettingsDialog() = default;

QPushButton* SettingsDialog::okButton() const {
    return buttons_->button(QDialogButtonBox::Ok);
}
QPushButton* SettingsDialog::cancelButton() const {
    return buttons_->button(QDialogButtonBox::Cancel);
}
QPushButton* SettingsDialog::applyButton() const {
    return buttons_->button(QDialogButtonBox::Apply);
}

void SettingsDialog::showPage(Page page) {
    pages_->setCurrentIndex(static_cast<int>(page));
}

SettingsDialog::Page SettingsDialog::currentPage() const {
    return static_cast<Page>(pages_->currentIndex());
}

bool SettingsDialog::validatePaths() {
    QLineEdit* templatePath = guildWars_->templatePath();
    // The field is rewritten with the full native path before the check, so it shows the
    // normalised path even when validation fails.
    const QString folder = folderPath(templatePath->text());
    if (!folder.isEmpty())
        templatePath->setText(QDir::toNativeSeparators(folder));
    // An empty or non-folder template path stops everything, and the game path is then not checked
    // at all.
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        messages_.showMessageBox(InvalidTemplatePathText, productDisplayName(), MessageButtons::Ok);
        return false;
    }
    // The typed game path is translated through the program's prefix first, so "C:\..." paths are
    // checked on disk.
    const QString game = gamePathOnDisk(guildWars_->gamePath()->text(), engines_.wine);
    if (!game.isEmpty() && QFileInfo(game).isFile())
        return true;
    // Yes means "check again": the dialog stays open on the Guild Wars page and returns false. No
    // keeps the invalid game path and returns true.
    if (messages_.showMessageBox(InvalidGamePathText, productDisplayName(), MessageButtons::YesNo) ==
        MessageResult::Yes) {
        showPage(Page::GuildWars);
        return false;
    }
    return true;
}

// The return value tells callers whether validation stopped the apply; the Apply button's click
// ignores it.
bool SettingsDialog::apply() {
    if (!validatePaths())
        return false;
    applyChanges();
    return true;
}

void SettingsDialog::pressOk() {
    if (!validatePaths())
        return;
    // OK saves only when Apply is enabled, that is after a change since loading or the last apply;
    // otherwise it just closes.
    if (applyButton()->isEnabled())
        applyChanges();
    accept();
}

void SettingsDialog::applyChanges() {
    // GuildWarsPage::save leaves out the template path, which is set below.
    for (SettingsPage* page : std::initializer_list<SettingsPage*>{display_, associations_, connection_,
                                                                   teamBuilds_, guildWars_, titleRanks_})
        page->save(engines_);

    const QString folder = folderPath(guildWars_->templatePath()->text());
    // The old root is read before templatePath is overwritten. Without a browser root callback,
    // the previous setting is the comparison value.
    const QString root =
        targets_.browserRoot ? folderPath(targets_.browserRoot()) : engines_.settings.templatePath;
    engines_.settings.templatePath = folder;
    if (folder != root && targets_.rerootBrowser)
        targets_.rerootBrowser(folder);

    const Settings& settings = engines_.settings;
    // A new border colour forces a redraw only while the simple border style is applied; style and
    // overlay changes always do. Changing the colour under overlay style and later switching to
    // simple redraws through the style change.
    const bool redraw = (settings.eliteStyle && settings.simpleColor != rememberedSimpleColor_) ||
                        settings.eliteStyle != rememberedEliteStyle_ ||
                        settings.drawOverlays != rememberedDrawOverlays_;
    if (redraw && targets_.redrawSkillPictures)
        targets_.redrawSkillPictures();
    // The new values become the baseline, so applying again without changes triggers no redraw.
    remember();
    applyButton()->setEnabled(false);
}

void SettingsDialog::importTitles() {
    // The proxy as applied, as every other connection of the program uses it.
    TitleImportDialog dialog(
        webServiceAddress(engines_.settingsFiles.settings(), WebService::CharacterDatabase),
        proxyConfigFor(engines_.settings), messages_, this);
    // titleRanks_ is the context object, so the connection ends if the page is destroyed; imported
    // ranks only fill the page and are saved with OK or Apply.
    connect(&dialog, &TitleImportDialog::imported, titleRanks_,
            [this](const ImportedTitles& titles) { titleRanks_->applyImportedRanks(titles.ranks); });
    // Runs modally; the stack dialog and its connection are gone when exec returns.
    dialog.exec();
}

void SettingsDialog::remember() {
    rememberedEliteStyle_ = engines_.settings.eliteStyle;
    rememberedSimpleColor_ = engines_.settings.simpleColor;
    rememberedDrawOverlays_ = engines_.settings.drawOverlays;
}

} // namespace tessel
