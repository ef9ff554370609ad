#pragma once

#include "engine/skills/large_icon_credits.h"
#include "net/http_client.h"
#include "net/large_skill_icon.h"
#include "platform/result.h"

#include <QDialog>
#include <QImage>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <optional>

class QLabel;
class QFrame;

namespace tessel {

class MessageService;

// What the large picture window shows.
struct LargeSkillIconSubject {
    int skillId = 0;
    QString skillName;
    QString iconName; // the picture's name on the server
    LargeIconCredits credits;
    QUrl server; // the picture server's base address
    ProxyConfig proxy;
    bool fixFontSize = false; // [Linux] FixFontSize: underline the captions instead of bold
};

// The window of a skill's large (256-pixel) picture. It downloads the picture
// without blocking, shows it with its credits sliding in from below and typing
// out, and saves it on a right click. A left click on the picture or any key
// closes the window and stops a download still running.
class LargeSkillIconWindow : public QDialog {
    Q_OBJECT

public:
    static constexpr int Size = 256;
    static constexpr int PanelLeft = 6;
    static constexpr int PanelTop = 192;

    enum class SaveFormat { Jpeg, Png, Bmp, Dib };

    LargeSkillIconWindow(LargeSkillIconSubject subject, MessageService& messages, QWidget* parent = nullptr);
    ~LargeSkillIconWindow() override;

    void setLimits(const HttpLimits& limits) { limits_ = limits; }

    // The save dialog's answer: the path and the chosen filter, or nothing to
    // save. Tests replace the file dialog with one of their own.
    using SaveChooser =
        std::function<std::optional<std::pair<QString, SaveFormat>>(const QString& suggestedName)>;
    void setSaveChooser(SaveChooser chooser) { chooseSaveFile_ = std::move(chooser); }

    // The downloaded picture: JPEG as the server sent it, PNG at the highest
    // compression, BMP and DIB as a Windows bitmap; written all or nothing.
    Result<void> saveAs(const QString& path, SaveFormat format) const;
    // Asks where to save (file name: the skill's name made safe), then saves;
    // a failure is shown. Nothing happens before the picture is there.
    void savePicture();

    // The save dialog's filters, in the order of SaveFormat, and the extension of each.
    static QStringList saveFilters();
    static QString saveExtension(SaveFormat format);

    QLabel* picture() const { return picture_; }
    QLabel* status() const { return status_; }
    QFrame* infoPanel() const { return panel_; }
    QLabel* sourceText() const { return sourceText_; }
    QLabel* infoText() const { return infoText_; }
    bool isDownloading() const { return request_ != 0; }
    bool hasPicture() const { return !icon_.jpeg.isEmpty(); }
    const LargeSkillIcon& icon() const { return icon_; }

Q_SIGNALS:
    // The download ended (or was not started because the skill has no picture).
    void downloadFinished(bool ok);
    // The credits have slid out again.
    void creditsHidden();

public Q_SLOTS:
    void done(int result) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void start();
    void showDownloaded(Result<LargeSkillIcon> result);
    void showStatus(const QString& text);
    void slideIn();
    void typeSource();
    void typeInfo();
    void slideOut();

    LargeSkillIconSubject subject_;
    MessageService& messages_;
    HttpClient* http_;
    HttpLimits limits_ = largeSkillIconLimits();
    HttpClient::RequestId request_ = 0;
    bool closing_ = false;
    LargeSkillIcon icon_;
    SaveChooser chooseSaveFile_;

    QLabel* picture_;
    QLabel* status_;
    QFrame* panel_;
    QLabel* sourceText_;
    QLabel* infoText_;
    int step_ = 0; // the slide's step counter
    qsizetype sourceShown_ = 0;
    qsizetype infoShown_ = 0;

    QTimer downloadTimer_;
    QTimer showInfoAnimationTimer_;
    QTimer hideInfoAnimationTimer_;
    QTimer sourceTimer_;
    QTimer infoTimer_;
    QTimer hideInfoTimer_;
};

} // namespace tessel
