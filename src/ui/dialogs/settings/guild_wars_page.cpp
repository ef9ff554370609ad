/*
 * Holds the Guild Wars page and helpers that find the game under Wine. usualWinePrefixes gathers
 * candidate folders and keeps the existing, distinct ones that hold drive_c.
 * findGuildWarsInPrefixes looks for the executable in them, and gamePathOnDisk maps a typed
 * Windows path onto the disk through a prefix. The page's Find uses the prefixes from
 * setGameSearchPrefixes, or else the program's own prefix plus the usual ones. Browse starts from
 * the typed path as translated on disk. save writes every field but the template path, which the
 * dialog handles.
 */
#include "ui/dialogs/settings/guild_wars_page.h"

#include "engine/base/game_folders.h"
#include "engine/engines.h"
#include "platform/wine_prefix.h"
#include "ui/dialogs/browse_template_folder.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tessel {

namespace {

// Used as the link target of the "What's this?" label.
const QString CommandLineWikiPage = QStringLiteral("https://wiki.guildwars.com/wiki/Command_line_arguments");

// A folder counts as a prefix only when it has a drive_c subfolder; "~/.wine" qualifies if
// "~/.wine/drive_c" is a directory.
bool isPrefix(const QString& folder) {
    return QFileInfo(folder + QStringLiteral("/drive_c")).isDir();
}

// The subfolders of a folder, by name.
QStringList subfolders(const QString& folder) {
    // Holds full paths, built with filePath, not bare names.
    QStringList found;
    const QDir dir(folder);
    // Sorted by name with "." and ".." left out; a missing folder gives an empty list.
    for (const QString& name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        found << dir.filePath(name);
    return found;
}

QPushButton* button(const QString& caption, const QString& accessibleName, QWidget* parent) {
    auto* result = new QPushButton(caption, parent);
    result->setAccessibleName(accessibleName);
    return result;
}

} // namespace

QStringList usualWinePrefixes(const QString& home, const QString& winePrefixVariable) {
    QStringList candidates;
    // An unset or empty variable adds nothing.
    if (!winePrefixVariable.isEmpty())
        candidates << winePrefixVariable;
    candidates << home + QStringLiteral("/.wine");
    candidates << subfolders(home + QStringLiteral("/Games"));
    // Three Steam install roots are searched. Each compatdata subfolder contributes its pfx
    // folder, whether or not it exists; the filter below drops those that don't.
    for (const QString& steam : {QStringLiteral("/.steam/steam"), QStringLiteral("/.local/share/Steam"),
                                 QStringLiteral("/.var/app/com.valvesoftware.Steam/.local/share/Steam")}) {
        for (const QString& game : subfolders(home + steam + QStringLiteral("/steamapps/compatdata")))
            candidates << game + QStringLiteral("/pfx");
    }
    QStringList prefixes;
    for (const QString& candidate : candidates) {
        // canonicalFilePath resolves links and is empty for a path that does not exist. Missing
        // candidates therefore drop out, and a prefix reached through two roots, one a link to the
        // other, is kept once.
        const QString canonical = QFileInfo(candidate).canonicalFilePath();
        if (!canonical.isEmpty() && isPrefix(canonical) && !prefixes.contains(canonical))
            prefixes << canonical;
    }
    return prefixes;
}

QString findGuildWarsInPrefixes(const QStringList& prefixes) {
    for (const QString& folder : prefixes) {
        // The registry entry is checked before the fixed install folders.
        const WinePrefix prefix(folder);
        // A registry path is returned as it is, without checking that the file exists.
        if (QString registered = findGuildWarsPath(prefix); !registered.isEmpty())
            return registered;
        for (const QString& programs :
             {QStringLiteral("C:/Program Files (x86)/Guild Wars/Gw.exe"),
              QStringLiteral("C:/Program Files/Guild Wars/Gw.exe"), QStringLiteral("C:/Guild Wars/Gw.exe")}) {
            // An empty translation is skipped, as is a path that is not an existing file.
            const QString path = prefix.toUnixPath(programs);
            if (!path.isEmpty() && QFileInfo(path).isFile())
                return path;
        }
    }
    // Empty when the list is empty or no prefix holds the game.
    return {};
}

QString gamePathOnDisk(const QString& text, const WinePrefix& wine) {
    const QString path = text.trimmed();
    const QString fromWindows = wine.toUnixPath(path);
    // When the prefix gives no translation, the trimmed text is used as it is.
    return fromWindows.isEmpty() ? path : fromWindows;
}

GuildWarsPage::GuildWarsPage(const Engines& engines, QWidget* parent)
    : SettingsPage(parent), engines_(engines) {
    setAccessibleName(QStringLiteral("Guild Wars"));
    auto* game = new QGroupBox(QStringLiteral("Guild Wars path"), this);
    gamePath_ = new QLineEdit(game);
    gamePath_->setAccessibleName(QStringLiteral("Guild Wars path"));
    findGame_ = button(QStringLiteral("Find"), QStringLiteral("Find Guild Wars path"), game);
    QPushButton* browseGame =
        button(QStringLiteral("Browse..."), QStringLiteral("Browse for Guild Wars"), game);
    // Same pattern as the button helper: the caption doubles as accessible name, and the box
    // belongs to the game group.
    const auto switchBox = [game](const QString& caption) {
        auto* box = new QCheckBox(caption, game);
        box->setAccessibleName(caption);
        return box;
    };
    // The captions are the launch switch names themselves.
    bmp_ = switchBox(QStringLiteral("-BMP"));
    dx8_ = switchBox(QStringLiteral("-dx8"));
    perf_ = switchBox(QStringLiteral("-perf"));
    windowed_ = switchBox(QStringLiteral("-windowed"));
    auto* whatsThis =
        new QLabel(QStringLiteral("<a href=\"%1\">What's this?</a>").arg(CommandLineWikiPage), game);
    // The link opens in the desktop's browser instead of emitting linkActivated.
    whatsThis->setOpenExternalLinks(true);
    whatsThis->setAccessibleName(QStringLiteral("What's this?"));
    auto* gameLayout = new QGridLayout(game);
    gameLayout->addWidget(gamePath_, 0, 0, 1, 4);
    gameLayout->addWidget(findGame_, 0, 4);
    gameLayout->addWidget(browseGame, 0, 5);
    // The four switches fill columns 0 to 3 of row 1; the link takes columns 4 and 5, under the
    // Find and Browse buttons.
    int column = 0;
    for (QCheckBox* box : {bmp_, dx8_, perf_, windowed_})
        gameLayout->addWidget(box, 1, column++);
    gameLayout->addWidget(whatsThis, 1, 4, 1, 2);

    auto* templates = new QGroupBox(QStringLiteral("Template path"), this);
    templatePath_ = new QLineEdit(templates);
    templatePath_->setAccessibleName(QStringLiteral("Template path"));
    QPushButton* findTemplates =
        button(QStringLiteral("Find"), QStringLiteral("Find template path"), templates);
    QPushButton* browseTemplates =
        button(QStringLiteral("Browse..."), QStringLiteral("Browse for template path"), templates);
    auto* templatesLayout = new QHBoxLayout(templates);
    // Stretch factor 1 gives the path field all spare width.
    templatesLayout->addWidget(templatePath_, 1);
    templatesLayout->addWidget(findTemplates);
    templatesLayout->addWidget(browseTemplates);

    auto* format = new QGroupBox(QStringLiteral("Guild Wars template format"), this);
    // Both format buttons belong to the format group, so they are mutually exclusive.
    oldFormat_ = new QRadioButton(QStringLiteral("Old format (prior to 05 April 2007)"), format);
    oldFormat_->setAccessibleName(oldFormat_->text());
    newFormat_ = new QRadioButton(QStringLiteral("New format (from 05 April 2007 on)"), format);
    newFormat_->setAccessibleName(newFormat_->text());
    auto* formatLayout = new QVBoxLayout(format);
    formatLayout->addWidget(new QLabel(
        QStringLiteral("For most people, changing this setting will not make any difference."), format));
    formatLayout->addWidget(oldFormat_);
    formatLayout->addWidget(newFormat_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(game);
    layout->addWidget(templates);
    layout->addWidget(format);
    layout->addStretch();

    // textChanged fires on programmatic setText too, so filling a field by Find or Browse also
    // enables Apply.
    for (QLineEdit* edit : {gamePath_, templatePath_})
        connect(edit, &QLineEdit::textChanged, this, &SettingsPage::changed);
    for (QCheckBox* box : {bmp_, dx8_, perf_, windowed_})
        connect(box, &QCheckBox::toggled, this, &SettingsPage::changed);
    // Toggling either format button toggles oldFormat_, so one connection covers both.
    connect(oldFormat_, &QRadioButton::toggled, this, &SettingsPage::changed);
    connect(findGame_, &QPushButton::clicked, this, &GuildWarsPage::findGamePath);
    connect(browseGame, &QPushButton::clicked, this, [this] {
        const QString start = gamePathOnDisk(gamePath_->text(), engines_.wine);
        const QString chosen = QFileDialog::getOpenFileName(this, QStringLiteral("Guild Wars"), start,
                                                            QStringLiteral("Guild Wars (Gw.exe)"));
        // A cancelled file dialog returns an empty string, which leaves the field as it was.
        if (!chosen.isEmpty())
            gamePath_->setText(chosen);
    });
    connect(findTemplates, &QPushButton::clicked, this, &GuildWarsPage::findTemplatePath);
    connect(browseTemplates, &QPushButton::clicked, this, [this] {
        // No value means the folder browser was cancelled.
        if (const std::optional<QString> chosen = browseForTemplateFolder(this))
            templatePath_->setText(*chosen);
    });
}

void GuildWarsPage::load(const Engines& engines) {
    const Settings& settings = engines.settings;
    gamePath_->setText(settings.gwPath);
    bmp_->setChecked(settings.gwBmp);
    dx8_->setChecked(settings.gwDx8);
    perf_->setChecked(settings.gwPerf);
    windowed_->setChecked(settings.gwWindowed);
    // The template path is shown with native separators; the dialog's validatePaths normalises it
    // back before use.
    templatePath_->setText(QDir::toNativeSeparators(settings.templatePath));
    (settings.oldFormat ? oldFormat_ : newFormat_)->setChecked(true);
}

void GuildWarsPage::save(Engines& engines) {
    // The template path is taken by the dialog, which re-roots the browser.
    Settings& settings = engines.settings;
    // The game path is stored trimmed; the raw field text is not.
    settings.gwPath = gamePath_->text().trimmed();
    settings.gwBmp = bmp_->isChecked();
    settings.gwDx8 = dx8_->isChecked();
    settings.gwPerf = perf_->isChecked();
    settings.gwWindowed = windowed_->isChecked();
    settings.oldFormat = oldFormat_->isChecked();
}

void GuildWarsPage::findGamePath() {
    // A non-empty list from setGameSearchPrefixes replaces the defaults; setting an empty list
    // falls back to them.
    QStringList prefixes = searchPrefixes_;
    if (prefixes.isEmpty()) {
        // The program's own prefix is searched first and is not de-duplicated against the usual
        // ones.
        prefixes << engines_.wine.folder();
        prefixes << usualWinePrefixes(QDir::homePath(), qEnvironmentVariable("WINEPREFIX"));
    }
    const QString found = findGuildWarsInPrefixes(prefixes);
    // Only results longer than three characters replace the field, so an empty result leaves the
    // typed path untouched.
    if (found.size() > 3)
        gamePath_->setText(found);
}

void GuildWarsPage::findTemplatePath() {
    // The same length rule applies; a found folder is shown with native separators, like load
    // does.
    const QString found = findTemplateFolder(engines_.folders, engines_.wine);
    if (found.size() > 3)
        templatePath_->setText(QDir::toNativeSeparators(found));
}

} // namespace tessel
