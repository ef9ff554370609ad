#pragma once

#include "engine/teams/team_screenshot.h"
#include "net/image_upload.h"

#include <QDialog>
#include <QImage>
#include <functional>

class QAbstractButton;
class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QToolButton;

namespace tessel {

struct Engines;
class MessageService;

// "Create screenshot": shows a team's picture and saves it to a file, copies
// it to the clipboard or uploads it to an image host and shows the links. The
// choices act when clicked; an upload shows its progress and can be
// cancelled, and closing the window cancels it too. The picture stays with the
// dialog until it closes, so a failed upload can be tried again.
class TeamScreenshotDialog : public QDialog {
    Q_OBJECT

public:
    enum class Step { Choices, Uploading, Result };

    // The save dialog: proposedPath and the filter chosen at first (an index
    // into the filters) in, the chosen file and its filter out; an empty path
    // when cancelled.
    struct SaveChoice {
        QString path;
        int filter = 0;
    };
    using SaveFileChooser =
        std::function<SaveChoice(const QString& proposedPath, const QStringList& filters, int filter)>;
    using LinkOpener = std::function<bool(const QString& link)>;

    // teamName: the team tab's caption; it proposes the file names.
    TeamScreenshotDialog(const QImage& picture, const QString& teamName, Engines& engines,
                         MessageService& messages, QWidget* parent = nullptr);
    ~TeamScreenshotDialog() override;

    const QImage& picture() const { return picture_; }
    Step step() const;

    void setSaveFileChooser(SaveFileChooser chooser) { chooseFile_ = std::move(chooser); }
    void setLinkOpener(LinkOpener opener) { openLink_ = std::move(opener); }
    ImageUploader& uploader() { return *uploader_; }

    // What the choices do.
    bool saveToFile();
    void copyToClipboard();
    bool upload(ImageHost host, ImageFormat format);
    // Stops a running upload and shows the choices again.
    void cancelUpload();

    // The controls, by what they show.
    QAbstractButton* saveChoice() const { return saveChoice_; }
    QAbstractButton* copyChoice() const { return copyChoice_; }
    QAbstractButton* uploadChoice(ImageHost host, ImageFormat format) const;
    QCheckBox* autoCloseBox() const { return autoClose_; }
    QLabel* stageLabel() const { return stage_; }
    QProgressBar* progressBar() const { return progress_; }
    QLineEdit* directLinkField() const { return directLink_; }
    QLineEdit* descriptionLinkField() const { return descriptionLink_; }
    QToolButton* directLinkButton() const { return directGo_; }
    QToolButton* descriptionLinkButton() const { return descriptionGo_; }
    QPushButton* cancelButton() const { return cancel_; }

    static QStringList saveFilters();

public Q_SLOTS:
    void reject() override;

private:
    QWidget* makeChoices();
    QWidget* makeUploading();
    QWidget* makeResult();
    void showStep(Step step);
    void finishChoice();
    void showProgress(qint64 sent, qint64 total);
    void uploadFinished(const ImageUploadResult& result);
    void openLink(const QString& link);

    QImage picture_;
    QString teamName_;
    Engines& engines_;
    MessageService& messages_;
    ImageUploader* uploader_;
    SaveFileChooser chooseFile_;
    LinkOpener openLink_;
    int progressMaximum_ = 0; // set when the transfer begins
    ImageHost uploadHost_ = ImageHost::Own;

    QStackedWidget* steps_ = nullptr;
    QAbstractButton* saveChoice_ = nullptr;
    QAbstractButton* copyChoice_ = nullptr;
    QAbstractButton* ownPng_ = nullptr;
    QAbstractButton* ownJpeg_ = nullptr;
    QAbstractButton* publicPng_ = nullptr;
    QAbstractButton* publicJpeg_ = nullptr;
    QCheckBox* autoClose_ = nullptr;
    QLabel* stage_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* descriptionLabel_ = nullptr;
    QLineEdit* directLink_ = nullptr;
    QLineEdit* descriptionLink_ = nullptr;
    QToolButton* directGo_ = nullptr;
    QToolButton* descriptionGo_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

inline const QString ScreenshotCaption = QStringLiteral("Create screenshot");
inline const QString NoOwnHostText =
    QStringLiteral("No address is set for the tessel\u00b2 image hosting. Enter the address of its upload "
                   "script as OwnHost in the section [ImageUpload] of settings.ini.");
inline const QString NoPublicHostKeyText =
    QStringLiteral("No developer key is set for the public image host. Enter your key as PublicHostKey in "
                   "the section [ImageUpload] of settings.ini.");
inline const QString BadPublicHostKeyText =
    QStringLiteral("The developer key of the public image host in settings.ini is not valid: it has seven "
                   "capital letters and 33 lower-case hexadecimal digits.");
inline const QString BadHostAddressText =
    QStringLiteral("The image host's address in settings.ini is not an http or https address: %1");
inline const QString ReplaceFileText = QStringLiteral("%1 already exists.\nDo you want to replace it?");
inline const QString EncodeFailedText = QStringLiteral("The picture could not be encoded.");

} // namespace tessel
