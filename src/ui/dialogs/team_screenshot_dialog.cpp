/*
 * Shows a team screenshot and lets the user save it, copy it or upload it to one of two image
 * hosts. The lower part of the dialog steps through three pages: the choices, the upload progress
 * and the resulting links. Each choice button acts at once as a command, and finishChoice()
 * unticks it again. Uploads run through the ImageUploader member, whose progress and finished
 * signals drive showProgress() and uploadFinished(). uploadHost_ carries the chosen host from
 * upload() to uploadFinished(), and progressMaximum_ carries the progress range from upload() to
 * showProgress().
 */
#include "ui/dialogs/team_screenshot_dialog.h"

#include "engine/base/file_helpers.h"
#include "engine/engines.h"
#include "platform/atomic_file.h"
#include "platform/message_service.h"
#include "settings/upload_settings.h"
#include "ui/shell/web_address.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

namespace tessel {

namespace {

// Indexed like PictureFileType and like the filters of saveFilters(): fileTypeOf() casts an index
// here straight to the type, and runSaveDialog() uses a filter's index to pick its suffix, so all
// three orders must match.
const QStringList SaveSuffixes = {QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("bmp"),
                                  QStringLiteral("dib")};

// The file type a path's extension names, or the chosen filter's.
PictureFileType fileTypeOf(const QString& path, int filter) {
    // The extension wins over the filter, with case ignored: "team.JPG" gives index 1 whatever
    // filter was chosen. An unknown or missing extension falls back to the filter, clamped into
    // range, so "team.gif" with filter 2 gives index 2 and a filter of -1 gives 0.
    const qsizetype known = SaveSuffixes.indexOf(QFileInfo(path).suffix().toLower());
    const qsizetype index = known >= 0 ? known : std::clamp<qsizetype>(filter, 0, SaveSuffixes.size() - 1);
    return static_cast<PictureFileType>(index);
}

TeamScreenshotDialog::SaveChoice runSaveDialog(QWidget* parent, const QString& proposedPath,
                                               const QStringList& filters, int filter) {
    QFileDialog dialog(parent, QStringLiteral("Save screenshot"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The screenshot dialog asks itself, the same way for every file dialog.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setNameFilters(filters);
    // An out-of-range filter gets an empty string from value(), so no filter is preselected and no
    // default suffix is set.
    dialog.selectNameFilter(filters.value(filter));
    dialog.setDefaultSuffix(SaveSuffixes.value(filter));
    dialog.selectFile(proposedPath);
    // Keeps the default suffix in step with the chosen filter, so a name typed without an
    // extension gets that filter's extension.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog, &filters](const QString& chosen) {
                         dialog.setDefaultSuffix(SaveSuffixes.value(int(filters.indexOf(chosen))));
                     });
    // A cancelled dialog returns an empty path, which saveToFile() takes as no choice. The filter
    // index is -1 when the selected filter is not in the list, and fileTypeOf() clamps that.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return {dialog.selectedFiles().constFirst(), int(filters.indexOf(dialog.selectedNameFilter()))};
}

QAbstractButton* choiceButton(const QString& objectName, const QString& text, QWidget* parent) {
    auto* button = new QRadioButton(text, parent);
    button->setObjectName(objectName);
    button->setAccessibleName(text);
    return button;
}

} // namespace

TeamScreenshotDialog::TeamScreenshotDialog(const QImage& picture, const QString& teamName, Engines& engines,
                                           MessageService& messages, QWidget* parent)
    : QDialog(parent), picture_(picture), teamName_(teamName), engines_(engines), messages_(messages),
      uploader_(new ImageUploader(this)) {
    setObjectName(QStringLiteral("TeamScreenshotForm"));
    setWindowTitle(ScreenshotCaption);
    setAccessibleName(ScreenshotCaption);
    // The uploader is a child of the dialog, and its client takes the proxy settings before any
    // upload can start.
    uploader_->client().applyProxySettings(engines_.settings);
    connect(uploader_, &ImageUploader::progress, this, &TeamScreenshotDialog::showProgress);
    connect(uploader_, &ImageUploader::finished, this, &TeamScreenshotDialog::uploadFinished);
    // Both function members are set once here; saveToFile() and openLink() go only through them.
    chooseFile_ = [this](const QString& path, const QStringList& filters, int filter) {
        return runSaveDialog(this, path, filters, filter);
    };
    openLink_ = [](const QString& link) { return openWebAddress(link); };

    // The settings of the image hosts appear in settings.ini once used, so
    // that the user finds where to change them.
    IniFile& ini = engines_.settingsFiles.settings();
    if (ini.readString(u"ImageUpload", u"PublicHost").isEmpty())
        writeImageUploadSettings(ini, readImageUploadSettings(ini));

    auto* preview = new QLabel;
    preview->setPixmap(QPixmap::fromImage(picture_));
    preview->setAccessibleName(QStringLiteral("Screenshot of the team, %1 by %2 pixels")
                                   .arg(picture_.width())
                                   .arg(picture_.height()));
    auto* previewArea = new QScrollArea;
    previewArea->setObjectName(QStringLiteral("Preview"));
    previewArea->setWidget(preview);
    // The preview asks for the picture's width plus 24 and its height plus 4, capped at 440: a 600
    // by 300 picture asks for 624 by 304, and a 600 by 900 one asks for 624 by 440 and scrolls.
    previewArea->setMinimumSize(picture_.width() + 24, std::min(picture_.height() + 4, 440));

    // Pages are added in the order step() and showStep() rely on, since both cast directly between
    // Step and the stack index.
    steps_ = new QStackedWidget;
    steps_->addWidget(makeChoices());
    steps_->addWidget(makeUploading());
    steps_->addWidget(makeResult());

    cancel_ = new QPushButton(QStringLiteral("Cancel"));
    cancel_->setObjectName(QStringLiteral("CancelButton"));
    cancel_->setAccessibleName(cancel_->text());
    // While uploading, Cancel only stops the upload and returns to the choices; on the other pages
    // it closes the dialog.
    connect(cancel_, &QPushButton::clicked, this, [this] {
        if (step() == Step::Uploading)
            cancelUpload();
        else
            reject();
    });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(previewArea, 1);
    layout->addWidget(steps_);
    layout->addLayout(buttons);
    showStep(Step::Choices);
}

TeamScreenshotDialog::~TeamScreenshotDialog() = default;

// The order matches SaveSuffixes; saveToFile() starts on index 0, the PNG filter.
QStringList TeamScreenshotDialog::saveFilters() {
    return {QStringLiteral("Portable Networks Graphic (*.png)"),
            QStringLiteral("JPEG File Interchange Format (*.jpg)"), QStringLiteral("Windows Bitmap (*.bmp)"),
            QStringLiteral("Device Independent Bitmap (*.dib)")};
}

QWidget* TeamScreenshotDialog::makeChoices() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("Step1Panel"));
    saveChoice_ = choiceButton(QStringLiteral("SaveToFile"), QStringLiteral("Save to file..."), page);
    copyChoice_ = choiceButton(QStringLiteral("CopyToClipboard"), QStringLiteral("Copy to clipboard"), page);
    ownPng_ = choiceButton(QStringLiteral("TesselPNG"),
                           QStringLiteral("Upload to tessel\u00b2 image hosting (PNG)"), page);
    ownJpeg_ = choiceButton(QStringLiteral("TesselJPG"),
                            QStringLiteral("Upload to tessel\u00b2 image hosting (JPG)"), page);
    publicPng_ = choiceButton(QStringLiteral("UploadPNG"),
                              QStringLiteral("Upload to the public image host (PNG)"), page);
    publicJpeg_ = choiceButton(QStringLiteral("UploadJPG"),
                               QStringLiteral("Upload to the public image host (JPG)"), page);
    autoClose_ = new QCheckBox(QStringLiteral("Auto-close this window"), page);
    autoClose_->setObjectName(QStringLiteral("AutoClose"));
    autoClose_->setAccessibleName(autoClose_->text());
    // Auto-close starts ticked, so a successful save or copy closes the dialog unless the user
    // unticks it first.
    autoClose_->setChecked(true);

    connect(saveChoice_, &QAbstractButton::clicked, this, [this] {
        finishChoice();
        saveToFile();
    });
    connect(copyChoice_, &QAbstractButton::clicked, this, [this] {
        finishChoice();
        copyToClipboard();
    });
    // Maps each upload button to its host and format; the lambdas capture both by value, so they
    // do not depend on this table after it goes out of scope.
    const struct {
        QAbstractButton* button;
        ImageHost host;
        ImageFormat format;
    } uploads[] = {{ownPng_, ImageHost::Own, ImageFormat::Png},
                   {ownJpeg_, ImageHost::Own, ImageFormat::Jpeg},
                   {publicPng_, ImageHost::Public, ImageFormat::Png},
                   {publicJpeg_, ImageHost::Public, ImageFormat::Jpeg}};
    for (const auto& each : uploads)
        connect(each.button, &QAbstractButton::clicked, this, [this, host = each.host, format = each.format] {
            finishChoice();
            upload(host, format);
        });

    auto* layout = new QGridLayout(page);
    auto* heading = new QLabel(QStringLiteral("What would you like to do with the screenshot?"), page);
    layout->addWidget(heading, 0, 0, 1, 2);
    layout->addWidget(saveChoice_, 1, 0);
    layout->addWidget(copyChoice_, 2, 0);
    layout->addWidget(ownPng_, 1, 1);
    layout->addWidget(ownJpeg_, 2, 1);
    layout->addWidget(publicPng_, 3, 1);
    layout->addWidget(publicJpeg_, 4, 1);
    layout->addWidget(autoClose_, 4, 0);
    return page;
}

QWidget* TeamScreenshotDialog::makeUploading() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("Step2Panel"));
    auto* wait = new QLabel(QStringLiteral("Please wait while the image is being uploaded..."), page);
    stage_ = new QLabel(page);
    stage_->setObjectName(QStringLiteral("Stage"));
    progress_ = new QProgressBar(page);
    progress_->setObjectName(QStringLiteral("Progress"));
    progress_->setAccessibleName(QStringLiteral("Upload progress"));
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(wait);
    layout->addWidget(stage_);
    layout->addWidget(progress_);
    layout->addStretch();
    return page;
}

QWidget* TeamScreenshotDialog::makeResult() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("Step3Panel"));
    auto* done = new QLabel(QStringLiteral("The file was successfully uploaded."), page);
    auto* these = new QLabel(QStringLiteral("These are the links to the uploaded file:"), page);
    auto* directLabel = new QLabel(QStringLiteral("Direct link:"), page);
    descriptionLabel_ = new QLabel(QStringLiteral("Description page:"), page);
    directLink_ = new QLineEdit(page);
    directLink_->setObjectName(QStringLiteral("DirectLink"));
    directLink_->setReadOnly(true);
    directLink_->setAccessibleName(QStringLiteral("Direct link"));
    descriptionLink_ = new QLineEdit(page);
    descriptionLink_->setObjectName(QStringLiteral("DescriptionLink"));
    descriptionLink_->setReadOnly(true);
    descriptionLink_->setAccessibleName(QStringLiteral("Description page link"));
    directGo_ = new QToolButton(page);
    directGo_->setObjectName(QStringLiteral("DirectLinkGo"));
    directGo_->setText(QStringLiteral(">"));
    directGo_->setAccessibleName(QStringLiteral("Open the direct link"));
    descriptionGo_ = new QToolButton(page);
    descriptionGo_->setObjectName(QStringLiteral("DescriptionLinkGo"));
    descriptionGo_->setText(QStringLiteral(">"));
    descriptionGo_->setAccessibleName(QStringLiteral("Open the description page"));
    connect(directGo_, &QToolButton::clicked, this, [this] { openLink(directLink_->text()); });
    connect(descriptionGo_, &QToolButton::clicked, this, [this] { openLink(descriptionLink_->text()); });

    auto* layout = new QGridLayout(page);
    layout->addWidget(done, 0, 0, 1, 3);
    layout->addWidget(these, 1, 0, 1, 3);
    layout->addWidget(directLabel, 2, 0);
    layout->addWidget(directLink_, 2, 1);
    layout->addWidget(directGo_, 2, 2);
    layout->addWidget(descriptionLabel_, 3, 0);
    layout->addWidget(descriptionLink_, 3, 1);
    layout->addWidget(descriptionGo_, 3, 2);
    return page;
}

TeamScreenshotDialog::Step TeamScreenshotDialog::step() const {
    return static_cast<Step>(steps_->currentIndex());
}

void TeamScreenshotDialog::showStep(Step step) {
    steps_->setCurrentIndex(static_cast<int>(step));
    // On the result page the button only closes the dialog; while uploading, the Cancel text gets
    // a longer accessible name.
    cancel_->setText(step == Step::Result ? QStringLiteral("Close") : QStringLiteral("Cancel"));
    cancel_->setAccessibleName(step == Step::Uploading ? QStringLiteral("Cancel the upload")
                                                       : cancel_->text());
}

// The choices are commands: none stays ticked.
void TeamScreenshotDialog::finishChoice() {
    for (QAbstractButton* button : {saveChoice_, copyChoice_, ownPng_, ownJpeg_, publicPng_, publicJpeg_}) {
        if (!button->isChecked())
            continue;
        // A checked auto-exclusive radio button ignores being unchecked, so exclusivity is
        // switched off around setChecked(false) and then restored.
        button->setAutoExclusive(false);
        button->setChecked(false);
        button->setAutoExclusive(true);
    }
}

// Maps a host and format back to the matching choice button, the reverse of the table in
// makeChoices().
QAbstractButton* TeamScreenshotDialog::uploadChoice(ImageHost host, ImageFormat format) const {
    if (host == ImageHost::Own)
        return format == ImageFormat::Png ? ownPng_ : ownJpeg_;
    return format == ImageFormat::Png ? publicPng_ : publicJpeg_;
}

bool TeamScreenshotDialog::saveToFile() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // A missing or empty pictures folder falls back to the home folder.
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    // A blank or all-space team name gives "Team Build"; otherwise the trimmed name passes through
    // safeFileName().
    const QString name =
        teamName_.trimmed().isEmpty() ? QStringLiteral("Team Build") : safeFileName(teamName_.trimmed());
    const QString proposed = QDir(folder).filePath(name + QStringLiteral(".png"));
    const SaveChoice choice = chooseFile_(proposed, saveFilters(), 0);
    if (choice.path.isEmpty())
        return false;
    const PictureFileType type = fileTypeOf(choice.path, choice.filter);
    QString path = choice.path;
    // A path chosen without an extension gets the chosen type's extension: "C:/shots/team" with
    // the JPEG filter becomes "C:/shots/team.jpg".
    if (QFileInfo(path).suffix().isEmpty())
        path += u'.' + SaveSuffixes[static_cast<int>(type)];
    // The overwrite question is asked here because the file dialog was told not to ask; any answer
    // but Yes stops the save.
    if (QFileInfo::exists(path) &&
        messages_.showMessageBox(ReplaceFileText.arg(QDir::toNativeSeparators(path)), ScreenshotCaption,
                                 MessageButtons::YesNo) != MessageResult::Yes)
        return false;
    // A failure to encode or to write shows a message and returns false, with the dialog still
    // open.
    const std::optional<QByteArray> bytes = encodePicture(picture_, type);
    if (!bytes) {
        messages_.showMessageBox(EncodeFailedText, ScreenshotCaption);
        return false;
    }
    if (const Result<void> written = writeFileAtomically(path, *bytes); !written) {
        messages_.showMessageBox(written.error(), ScreenshotCaption);
        return false;
    }
    if (autoClose_->isChecked())
        accept();
    return true;
}

void TeamScreenshotDialog::copyToClipboard() {
    QGuiApplication::clipboard()->setImage(picture_);
    if (autoClose_->isChecked())
        accept();
}

bool TeamScreenshotDialog::upload(ImageHost host, ImageFormat format) {
    // Only one upload runs at a time: a request made while one is running is refused without a
    // message.
    if (uploader_->running())
        return false;
    // The upload settings are read anew for each upload.
    const ImageUploadSettings settings = readImageUploadSettings(engines_.settingsFiles.settings());
    ImageUploadJob job;
    job.host = host;
    job.format = format;
    job.fileName = teamName_;
    QString address;
    // The own host needs only an address. The public host needs a key that is present and well
    // formed, and only its job carries the key.
    if (host == ImageHost::Own) {
        address = settings.ownHostAddress;
        if (address.isEmpty()) {
            messages_.showMessageBox(NoOwnHostText, ScreenshotCaption);
            return false;
        }
    } else {
        address = settings.publicHostAddress;
        if (settings.publicHostKey.isEmpty()) {
            messages_.showMessageBox(NoPublicHostKeyText, ScreenshotCaption);
            return false;
        }
        if (!isWellFormedImageHostKey(settings.publicHostKey)) {
            messages_.showMessageBox(BadPublicHostKeyText, ScreenshotCaption);
            return false;
        }
        job.key = settings.publicHostKey;
    }
    job.address = QUrl(address, QUrl::StrictMode);
    // A failed address check returns before any page change and before anything is encoded or
    // sent.
    if (!isSafeWebLink(address)) {
        messages_.showMessageBox(BadHostAddressText.arg(address), ScreenshotCaption);
        return false;
    }

    showStep(Step::Uploading);
    stage_->setText(QStringLiteral("Uploading"));
    // A range of 0..0 shows a busy bar until the first progress report, and progressMaximum_ at 0
    // tells showProgress() to set the real range then.
    progressMaximum_ = 0;
    progress_->setRange(0, 0);
    progress_->setValue(0);
    const std::optional<QByteArray> bytes =
        encodePicture(picture_, format == ImageFormat::Png ? PictureFileType::Png : PictureFileType::Jpeg);
    // Failures after the switch to Uploading go back to the choices before showing their message.
    if (!bytes) {
        showStep(Step::Choices);
        messages_.showMessageBox(EncodeFailedText, ScreenshotCaption);
        return false;
    }
    job.data = *bytes;
    // Recorded for uploadFinished(), which shows the description row only for the public host.
    uploadHost_ = host;
    if (!uploader_->start(job)) {
        showStep(Step::Choices);
        messages_.showMessageBox(BadHostAddressText.arg(address), ScreenshotCaption);
        return false;
    }
    return true;
}

void TeamScreenshotDialog::cancelUpload() {
    uploader_->cancel();
    // The step check lets reject() call this on any page without changing the shown page.
    if (step() == Step::Uploading)
        showStep(Step::Choices);
}

// Escape, the window's close button and Cancel outside an upload all arrive here, so a running
// upload is cancelled before the dialog closes.
void TeamScreenshotDialog::reject() {
    cancelUpload();
    QDialog::reject();
}

void TeamScreenshotDialog::showProgress(qint64 sent, qint64 total) {
    // Reports that arrive after a cancel, or that have an unknown total, are ignored.
    if (step() != Step::Uploading || total <= 0)
        return;
    if (progressMaximum_ == 0) {
        // The first usable report fixes the range, capped at the largest int, and later totals do
        // not change it. For example, a total of 3,000,000 bytes with 1,500,000 sent shows "1464
        // of 2929 KiB sent" and a half-full bar.
        progressMaximum_ = int(std::min<qint64>(total, std::numeric_limits<int>::max()));
        progress_->setRange(0, progressMaximum_);
    }
    stage_->setText(QStringLiteral("%1 of %2 KiB sent").arg(sent / 1024).arg(total / 1024));
    // A sent count beyond the capped maximum leaves the bar where it was.
    if (sent <= progressMaximum_)
        progress_->setValue(int(sent));
}

void TeamScreenshotDialog::uploadFinished(const ImageUploadResult& result) {
    // A failed upload returns to the choices, so the user can try again or pick another action.
    if (!result.ok()) {
        showStep(Step::Choices);
        messages_.showMessageBox(result.error, ScreenshotCaption);
        return;
    }
    directLink_->setText(result.links.direct);
    descriptionLink_->setText(result.links.description);
    // The own host gives a direct link only.
    const bool ownHost = uploadHost_ == ImageHost::Own;
    for (QWidget* widget : {static_cast<QWidget*>(descriptionLabel_), static_cast<QWidget*>(descriptionLink_),
                            static_cast<QWidget*>(descriptionGo_)})
        widget->setVisible(!ownHost);
    // The description page's open button works only when the answer held a description link.
    descriptionGo_->setEnabled(!result.links.description.isEmpty());
    showStep(Step::Result);
}

void TeamScreenshotDialog::openLink(const QString& link) {
    // Only what the upload's answer gave as a web address reaches the browser.
    if (isSafeWebLink(link))
        openLink_(link);
}

} // namespace tessel
