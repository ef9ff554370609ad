/*
 * Runs a first-run wizard of three pages (welcome, template folder, options) held in a stacked
 * widget. The pages advance only through the Next/Finish button, which calls next(). The folder
 * page is filled by a search when it is entered and checked when it is left; the checked path is
 * kept in templatePath_. Finding, browsing, copying samples and opening the forum all go through
 * Hooks: defaultHooks wires them to the engines and the desktop, and an unset hook makes its
 * action do nothing or find nothing. runWelcomeWizard runs the dialog modally and writes the
 * choices into the settings only when Finish was pressed.
 */
#include "ui/dialogs/welcome_dialog.h"

#include "engine/base/game_folders.h"
#include "engine/base/sample_templates.h"
#include "engine/engines.h"
#include "platform/message_service.h"
#include "platform/wine_prefix.h"
#include "settings/settings.h"
#include "ui/dialogs/browse_template_folder.h"
#include "ui/shell/web_address.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace tessel {

namespace {

// Colours of the hand-drawn support link. paintSupportLink picks hovered first, then visited, then
// plain.
const QColor LinkColor(0x00, 0x00, 0xEE);
const QColor HoveredLinkColor(Qt::red);
const QColor VisitedLinkColor(0x80, 0x00, 0x80);

// The label is created without a parent; adding it to a layout that is already installed on a
// widget reparents it to that widget.
QLabel* addText(QVBoxLayout* layout, const QString& text) {
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    layout->addWidget(label);
    return label;
}

// The entered folder as a full, clean path: blanks around it dropped, "~" the
// home folder, a relative path taken from the current folder. Empty for an
// empty entry.
QString expandFolder(const QString& entered) {
    // Examples: "~/GW/Templates" becomes the home folder plus "/GW/Templates", while "~user" is
    // not expanded and is taken relative to the current folder. cleanPath then removes "." and
    // ".." parts and doubled separators.
    QString path = entered.trimmed();
    if (path.isEmpty())
        return {};
    if (path == u'~')
        path = QDir::homePath();
    else if (path.startsWith(QStringLiteral("~/")))
        path = QDir::homePath() + path.mid(1);
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

} // namespace

// Wine mode is proposed when the current-user registry hive has a Software\Wine key.
bool wineWorkaroundsSuggested(const WinePrefix& prefix) {
    return prefix.hasKey(WinePrefix::Hive::CurrentUser, QStringLiteral("Software\\Wine"));
}

WelcomeDialog::WelcomeDialog(MessageService& messages, Hooks hooks, bool wineModeSuggested, QWidget* parent)
    : QDialog(parent), messages_(messages), hooks_(std::move(hooks)) {
    setWindowTitle(QStringLiteral("Welcome to tessel\u00b2!"));
    setObjectName(QStringLiteral("WelcomeForm"));

    pages_ = new QStackedWidget(this);
    pages_->setObjectName(QStringLiteral("Pages"));
    // The pages must be added in the order of the Page enum, because page() and showPage() cast
    // between the enum and the stack index.
    pages_->addWidget(makeWelcomePage());
    pages_->addWidget(makeTemplateFolderPage());
    pages_->addWidget(makeOptionsPage(wineModeSuggested));

    next_ = new QPushButton(QStringLiteral("Next >"), this);
    next_->setObjectName(QStringLiteral("NextButton"));
    // Next takes Enter. The other buttons turn off autoDefault so that they do not capture it.
    next_->setDefault(true);
    connect(next_, &QPushButton::clicked, this, &WelcomeDialog::next);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(next_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_, 1);
    layout->addLayout(buttons);

    showPage(Page::Welcome);
    resize(520, 360);
}

// The lambdas capture engines by reference, so the hooks must not be called after engines is gone.
// runWelcomeWizard keeps both alive for the dialog's whole run.
WelcomeDialog::Hooks WelcomeDialog::defaultHooks(const Engines& engines) {
    Hooks hooks;
    hooks.findTemplateFolder = [&engines] {
        return tessel::findTemplateFolder(engines.folders, engines.wine);
    };
    hooks.browseForTemplateFolder = [](QWidget* owner) { return tessel::browseForTemplateFolder(owner); };
    hooks.openUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    hooks.useSampleTemplates = [&engines] { return copySampleTemplates(engines.folders); };
    return hooks;
}

QWidget* WelcomeDialog::makeWelcomePage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("WelcomePage"));
    auto* layout = new QVBoxLayout(page);

    QLabel* title = addText(layout, QStringLiteral("Welcome to %1!").arg(productDisplayName()));
    QFont titleFont = title->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
    title->setFont(titleFont);

    addText(layout, QStringLiteral("Thank you for choosing %1, the manager for your Guild Wars skill "
                                   "templates, equipment templates and team builds.")
                        .arg(productDisplayName()));
    addText(layout, QStringLiteral("The next two pages ask where Guild Wars keeps your templates and "
                                   "which files and links %1 should open for you. You can change all "
                                   "of it later in the settings.")
                        .arg(productDisplayName()));
    addText(layout, QStringLiteral("Questions, ideas or trouble? Ask in the support forum:"));

    // A plain QLabel made to act like a link: a pointing cursor, keyboard focus, and an event
    // filter that handles clicks and keys.
    supportLink_ = new QLabel(QStringLiteral("%1 support forum").arg(productDisplayName()), page);
    supportLink_->setObjectName(QStringLiteral("SupportLink"));
    supportLink_->setToolTip(SupportForumAddress);
    supportLink_->setCursor(Qt::PointingHandCursor);
    supportLink_->setFocusPolicy(Qt::StrongFocus);
    // Horizontal Maximum keeps the label as wide as its text, so the click test in eventFilter
    // reacts only over the text and not across the rest of the row.
    supportLink_->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    QFont linkFont = supportLink_->font();
    linkFont.setUnderline(true);
    supportLink_->setFont(linkFont);
    supportLink_->installEventFilter(this);
    paintSupportLink();
    layout->addWidget(supportLink_);
    layout->addStretch();
    return page;
}

QWidget* WelcomeDialog::makeTemplateFolderPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TemplateFolderPage"));
    auto* layout = new QVBoxLayout(page);
    addText(layout, QStringLiteral("Where does Guild Wars keep your templates?"));
    addText(layout, QStringLiteral("This is the Templates folder of Guild Wars, with the folders Skills, "
                                   "Equipment and Teambuilds. It usually lies in the Guild Wars folder of "
                                   "your documents or beside the game. \"Find\" looks for it, "
                                   "\"Browse...\" lets you pick it yourself."));

    templateFolder_ = new QLineEdit(page);
    templateFolder_->setObjectName(QStringLiteral("TemplateFolder"));
    auto* find = new QPushButton(QStringLiteral("Find"), page);
    find->setObjectName(QStringLiteral("FindButton"));
    // With autoDefault off, Enter typed in the folder field still goes to Next.
    find->setAutoDefault(false);
    connect(find, &QPushButton::clicked, this, &WelcomeDialog::findTemplateFolder);
    auto* browse = new QPushButton(QStringLiteral("Browse..."), page);
    browse->setObjectName(QStringLiteral("BrowseButton"));
    browse->setAutoDefault(false);
    connect(browse, &QPushButton::clicked, this, &WelcomeDialog::browseForTemplateFolder);

    auto* row = new QHBoxLayout;
    row->addWidget(templateFolder_, 1);
    row->addWidget(find);
    row->addWidget(browse);
    layout->addLayout(row);

    // Offered while the search finds nothing.
    samplesOffer_ = new QWidget(page);
    samplesOffer_->setObjectName(QStringLiteral("SampleTemplatesOffer"));
    auto* offer = new QVBoxLayout(samplesOffer_);
    offer->setContentsMargins(0, 0, 0, 0);
    addText(offer, QStringLiteral("No Templates folder was found. Without Guild Wars you can start with the "
                                  "sample templates that come with %1: they are copied into a folder of "
                                  "your own, where you can change them.")
                       .arg(productDisplayName()));
    const QString useCaption = QStringLiteral("Use the sample templates");
    useSamples_ = new QPushButton(useCaption, samplesOffer_);
    useSamples_->setObjectName(QStringLiteral("UseSampleTemplates"));
    useSamples_->setAccessibleName(useCaption);
    useSamples_->setAutoDefault(false);
    connect(useSamples_, &QPushButton::clicked, this, &WelcomeDialog::useSampleTemplates);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addWidget(useSamples_);
    buttonRow->addStretch();
    offer->addLayout(buttonRow);
    // Stays hidden until searchTemplateFolder finds nothing.
    samplesOffer_->hide();
    layout->addWidget(samplesOffer_);
    layout->addStretch();
    return page;
}

QCheckBox* WelcomeDialog::addCheckBox(QWidget* parent, const QString& name, const QString& caption,
                                      bool checked) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    box->setChecked(checked);
    // Precondition: parent must already have a layout, as the group boxes below get one through
    // setLayout before any box is added.
    parent->layout()->addWidget(box);
    return box;
}

// choices() reads the boxes back by object name with findChild. A renamed box is silently read as
// unchecked.
QWidget* WelcomeDialog::makeOptionsPage(bool wineModeSuggested) {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("OptionsPage"));
    auto* layout = new QVBoxLayout(page);

    auto* associations = new QGroupBox(QStringLiteral("Open with %1").arg(productDisplayName()), page);
    associations->setLayout(new QVBoxLayout);
    addCheckBox(associations, QStringLiteral("AssociateProtocol"),
                QStringLiteral("Links to templates and channels (tesl://)"), true);
    addCheckBox(associations, QStringLiteral("AssociateAltTXT"),
                QStringLiteral("Text files: add \u201cEdit Guild Wars template\u201d"), true);
    addCheckBox(associations, QStringLiteral("AssociateTESL"),
                QStringLiteral("%1 team build files (.tesl)").arg(productDisplayName()), true);
    addCheckBox(associations, QStringLiteral("AssociateGTB"), QStringLiteral("Team Builder files (.gtb)"),
                true);
    addCheckBox(associations, QStringLiteral("AssociateMYT"), QStringLiteral("MyTeammanager files (.myt)"),
                false);
    layout->addWidget(associations);

    auto* expert = new QGroupBox(QStringLiteral("Expert settings"), page);
    expert->setLayout(new QVBoxLayout);
    addCheckBox(expert, QStringLiteral("EnableWineMode"),
                QStringLiteral("Enable the Wine work-arounds (Guild Wars runs through Wine)"),
                wineModeSuggested);
    layout->addWidget(expert);
    layout->addStretch();
    return page;
}

WelcomeDialog::Page WelcomeDialog::page() const {
    return static_cast<Page>(pages_->currentIndex());
}

void WelcomeDialog::showPage(Page page) {
    pages_->setCurrentIndex(static_cast<int>(page));
    // Only the last page turns the button into Finish.
    next_->setText(page == Page::Options ? QStringLiteral("Finish") : QStringLiteral("Next >"));
    if (page == Page::TemplateFolder)
        templateFolder_->setFocus();
}

void WelcomeDialog::next() {
    switch (page()) {
    case Page::Welcome:
        // The search result replaces the field's text even when it is empty. This runs once,
        // because the wizard has no way back to the first page.
        templateFolder_->setText(searchTemplateFolder());
        showPage(Page::TemplateFolder);
        break;
    case Page::TemplateFolder:
        // When the folder is rejected, the wizard stays on the folder page after the message.
        if (acceptTemplateFolder())
            showPage(Page::Options);
        break;
    case Page::Options:
        // completed_ is set only here. Closing through the window's close button rejects without
        // it, and runWelcomeWizard treats that as cancelled.
        completed_ = true;
        accept();
        break;
    }
}

bool WelcomeDialog::acceptTemplateFolder() {
    const QString path = expandFolder(templateFolder_->text());
    // An entry of blanks alone expands to empty and is rejected like a missing folder.
    if (path.isEmpty() || !QFileInfo(path).isDir()) {
        messages_.showMessageBox(InvalidTemplatePathText, productDisplayName(), MessageButtons::Ok);
        return false;
    }
    // The expanded path is stored, not the text as typed.
    templatePath_ = path;
    return true;
}

QString WelcomeDialog::searchTemplateFolder() {
    const QString found = hooks_.findTemplateFolder ? hooks_.findTemplateFolder() : QString();
    // A result of three characters or fewer counts as nothing found. The offer appears only when a
    // sample-copying hook exists.
    samplesOffer_->setVisible(found.size() <= 3 && hooks_.useSampleTemplates);
    return found;
}

void WelcomeDialog::findTemplateFolder() {
    const QString found = searchTemplateFolder();
    // Unlike next(), Find leaves the current text alone when nothing is found.
    if (found.size() > 3)
        templateFolder_->setText(found);
}

void WelcomeDialog::useSampleTemplates() {
    if (!hooks_.useSampleTemplates)
        return;
    // On failure, the hook's error text is shown. On success, the copied folder only fills the
    // field; it is checked like any other entry when Next is pressed.
    const Result<QString> folder = hooks_.useSampleTemplates();
    if (!folder) {
        messages_.showMessageBox(folder.error(), productDisplayName(), MessageButtons::Ok);
        return;
    }
    templateFolder_->setText(*folder);
}

void WelcomeDialog::browseForTemplateFolder() {
    if (!hooks_.browseForTemplateFolder)
        return;
    // An empty optional, returned when browsing is cancelled, leaves the field unchanged.
    if (const std::optional<QString> chosen = hooks_.browseForTemplateFolder(this))
        templateFolder_->setText(*chosen);
}

void WelcomeDialog::openSupportForum() {
    // The link turns to the visited colour even if opening the address fails or nothing is opened.
    linkVisited_ = true;
    paintSupportLink();
    const QUrl url = webAddress(SupportForumAddress);
    // An invalid address or a missing hook opens nothing.
    if (hooks_.openUrl && url.isValid())
        hooks_.openUrl(url);
}

void WelcomeDialog::paintSupportLink() {
    QPalette palette = supportLink_->palette();
    palette.setColor(QPalette::WindowText, linkHovered_   ? HoveredLinkColor
                                           : linkVisited_ ? VisitedLinkColor
                                                          : LinkColor);
    supportLink_->setPalette(palette);
}

bool WelcomeDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched != supportLink_)
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Enter:
    case QEvent::Leave:
        // Enter and Leave toggle the hover colour.
        linkHovered_ = event->type() == QEvent::Enter;
        paintSupportLink();
        break;
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // The release must fall inside the label. Pressing on it and dragging out before releasing
        // does nothing.
        if (mouse->button() == Qt::LeftButton && supportLink_->rect().contains(mouse->position().toPoint())) {
            openSupportForum();
            // Returning true consumes the event so the label does not handle it as well.
            return true;
        }
        break;
    }
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Keyboard activation works because the label takes StrongFocus.
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
            openSupportForum();
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

void WelcomeDialog::keyPressEvent(QKeyEvent* event) {
    // Only the window's close button cancels the wizard.
    if (event->key() == Qt::Key_Escape) {
        // The event is not passed to QDialog::keyPressEvent, which would reject the dialog on
        // Escape.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool WelcomeDialog::isChecked(const QString& name) const {
    // A missing box counts as unchecked.
    const auto* box = findChild<QCheckBox*>(name);
    return box && box->isChecked();
}

WelcomeChoices WelcomeDialog::choices() const {
    WelcomeChoices choices;
    choices.templatePath = templatePath_;
    choices.wineMode = isChecked(QStringLiteral("EnableWineMode"));
    choices.associations.protocol = isChecked(QStringLiteral("AssociateProtocol"));
    choices.associations.altTxt = isChecked(QStringLiteral("AssociateAltTXT"));
    choices.associations.tesl = isChecked(QStringLiteral("AssociateTESL"));
    choices.associations.gtb = isChecked(QStringLiteral("AssociateGTB"));
    choices.associations.myt = isChecked(QStringLiteral("AssociateMYT"));
    return choices;
}

// Associations come out in the table's fixed order, and only the checked ones are included.
QList<Association> chosenAssociations(const WelcomeChoices& choices) {
    QList<Association> wanted;
    const std::pair<Association, bool> boxes[] = {
        {Association::LinkScheme, choices.associations.protocol},
        {Association::TextAction, choices.associations.altTxt},
        {Association::Tesl, choices.associations.tesl},
        {Association::Gtb, choices.associations.gtb},
        {Association::Myt, choices.associations.myt},
    };
    for (const auto& [association, on] : boxes)
        if (on)
            wanted << association;
    return wanted;
}

bool runWelcomeWizard(Engines& engines, MessageService& messages, QWidget* parent,
                      const std::function<void(const WelcomeChoices&)>& applyAssociations) {
    WelcomeDialog form(messages, WelcomeDialog::defaultHooks(engines), wineWorkaroundsSuggested(engines.wine),
                       parent);
    // The dialog runs modally.
    form.exec();
    // A wizard closed early changes no settings and does not call applyAssociations.
    if (!form.isCompleted())
        return false;

    const WelcomeChoices choices = form.choices();
    Settings& settings = engines.settings;
    settings.templatePath = choices.templatePath;
    // applyAssociations is optional; when it is empty, the association choices are ignored.
    if (applyAssociations)
        applyAssociations(choices);
    // An unchecked Wine box leaves the four fix flags as they were; it does not clear them.
    if (choices.wineMode) {
        writeWineWorkarounds(engines.settingsFiles.settings(), true);
        settings.fixFontSize = true;
        settings.fixIconBitmaps = true;
        settings.fixIconIndent = true;
        settings.fixDragDrop = true;
    }
    return true;
}

} // namespace tessel
