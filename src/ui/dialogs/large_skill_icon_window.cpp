/*
 * Shows a skill's large picture in a fixed square dialog and then plays a credits panel: the panel
 * slides up from below the picture, types its source and info text one character at a time, waits,
 * and slides back down. Control passes along chained timers: downloadTimer_ runs start, the
 * download result runs showDownloaded, and that starts slideIn. slideIn then hands over to
 * sourceTimer_, infoTimer_, hideInfoTimer_ and finally slideOut. step_ is shared by both slides. A
 * left click or any key closes the window, and releasing the right button saves the picture. done
 * stops every timer and lets a running download end on its own.
 */
#include "ui/dialogs/large_skill_icon_window.h"

#include "engine/base/file_helpers.h"
#include "engine/engines.h"
#include "platform/atomic_file.h"
#include "platform/message_service.h"

#include <QBuffer>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QImageWriter>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>

namespace tessel {

namespace {

constexpr int PanelWidth = 244;
constexpr int PanelHeight = 32;
const QColor Background(0x10, 0x10, 0x10);

// With underline set, the caption is underlined instead of bold.
QLabel* captionLabel(const QString& text, bool underline, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    // Wine's font substitutes make bold text too wide for the panel.
    if (underline)
        font.setUnderline(true);
    else
        font.setBold(true);
    label->setFont(font);
    return label;
}

} // namespace

LargeSkillIconWindow::LargeSkillIconWindow(LargeSkillIconSubject subject, MessageService& messages,
                                           QWidget* parent)
    : QDialog(parent), subject_(std::move(subject)), messages_(messages), http_(new HttpClient(this)) {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setAccessibleName(QStringLiteral("Large skill picture"));
    setFixedSize(Size, Size);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Background);
    colours.setColor(QPalette::WindowText, Qt::white);
    setPalette(colours);
    setAutoFillBackground(true);
    // The subject's proxy is set before any request is made, since start runs later.
    http_->setProxy(subject_.proxy);

    picture_ = new QLabel(this);
    picture_->setGeometry(0, 0, Size, Size);
    picture_->setAlignment(Qt::AlignCenter);
    picture_->setAccessibleName(QStringLiteral("Picture of %1").arg(subject_.skillName));

    status_ = new QLabel(this);
    // A 20-pixel strip centred on the picture, used for connection and error messages.
    status_->setGeometry(0, Size / 2 - 10, Size, 20);
    status_->setAlignment(Qt::AlignCenter);
    status_->setAccessibleName(QStringLiteral("Download state"));
    QFont small = status_->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    status_->setFont(small);
    status_->hide();

    panel_ = new QFrame(this);
    panel_->setGeometry(PanelLeft, PanelTop, PanelWidth, PanelHeight);
    panel_->setFrameShape(QFrame::Box);
    panel_->setFrameShadow(QFrame::Plain);
    panel_->setLineWidth(1);
    QPalette panelColours = colours;
    panelColours.setColor(QPalette::Window, Qt::black);
    panel_->setPalette(panelColours);
    panel_->setAutoFillBackground(true);
    panel_->setAccessibleName(QStringLiteral("Picture credits"));
    auto* grid = new QGridLayout(panel_);
    grid->setContentsMargins(4, 1, 4, 1);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(0);
    sourceText_ = new QLabel(panel_);
    sourceText_->setAccessibleName(QStringLiteral("Source"));
    infoText_ = new QLabel(panel_);
    infoText_->setAccessibleName(QStringLiteral("Info"));
    QLabel* sourceCaption = captionLabel(QStringLiteral("Source:"), subject_.fixFontSize, panel_);
    QLabel* infoCaption = captionLabel(QStringLiteral("Info:"), subject_.fixFontSize, panel_);
    for (QLabel* label : {sourceCaption, infoCaption, sourceText_, infoText_}) {
        QFont font = label->font();
        font.setPointSizeF(font.pointSizeF() * 0.85);
        label->setFont(font);
    }
    grid->addWidget(sourceCaption, 0, 0);
    grid->addWidget(sourceText_, 0, 1);
    grid->addWidget(infoCaption, 1, 0);
    grid->addWidget(infoText_, 1, 1);
    grid->setColumnStretch(1, 1);
    panel_->hide();

    // Clicks anywhere on the picture reach the window.
    for (QWidget* child : std::initializer_list<QWidget*>{picture_, status_, panel_})
        child->setAttribute(Qt::WA_TransparentForMouseEvents);

    // With a 1 ms single shot, start runs from the event loop after the constructor has returned.
    downloadTimer_.setSingleShot(true);
    downloadTimer_.setInterval(1);
    showInfoAnimationTimer_.setInterval(20);
    hideInfoAnimationTimer_.setInterval(20);
    sourceTimer_.setInterval(15);
    infoTimer_.setInterval(15);
    // Its interval is given when typeInfo starts it.
    hideInfoTimer_.setSingleShot(true);
    connect(&downloadTimer_, &QTimer::timeout, this, &LargeSkillIconWindow::start);
    connect(&showInfoAnimationTimer_, &QTimer::timeout, this, &LargeSkillIconWindow::slideIn);
    connect(&sourceTimer_, &QTimer::timeout, this, &LargeSkillIconWindow::typeSource);
    connect(&infoTimer_, &QTimer::timeout, this, &LargeSkillIconWindow::typeInfo);
    // step_ restarts at 0, so slideOut moves the panel 1, 2, 3... pixels on successive ticks.
    connect(&hideInfoTimer_, &QTimer::timeout, this, [this] {
        step_ = 0;
        hideInfoAnimationTimer_.start();
    });
    connect(&hideInfoAnimationTimer_, &QTimer::timeout, this, &LargeSkillIconWindow::slideOut);
    downloadTimer_.start();
}

// The client goes with the window and stops a download still running.
LargeSkillIconWindow::~LargeSkillIconWindow() = default;

// Parks the panel below the picture at a step count that slideIn can undo exactly. Example: a
// panel top of Size - 10 takes steps 1 to 4, landing at Size with step_ = 4. slideIn then moves it
// up 4, 3, 2 and 1 pixels, back to its top.
void LargeSkillIconWindow::start() {
    setWindowTitle(subject_.skillName);
    // Below the picture, on the step the slide back starts from.
    step_ = 0;
    int top = panel_->y();
    do {
        ++step_;
        top += step_;
    } while (top < Size);
    panel_->move(panel_->x(), top);

    // Without a large picture for the icon, no request is made. The status message shows and the
    // download is reported as failed.
    if (!hasLargeSkillIcon(subject_.iconName)) {
        showStatus(NoLargeSkillIconText);
        Q_EMIT downloadFinished(false);
        return;
    }
    const QUrl url = largeSkillIconUrl(subject_.server, subject_.iconName, subject_.skillId);
    showStatus(QStringLiteral("Connecting to %1...").arg(subject_.server.host()));
    // The callback checks the QPointer, so a result that comes after the window is gone does
    // nothing.
    const QPointer<LargeSkillIconWindow> self(this);
    request_ = startLargeSkillIconDownload(
        *http_, url,
        [self](Result<LargeSkillIcon> result) {
            if (self)
                self->showDownloaded(std::move(result));
        },
        limits_);
}

// request_ is cleared first, so done does not cancel a request that has already ended. Once the
// window is closing, a result is ignored.
void LargeSkillIconWindow::showDownloaded(Result<LargeSkillIcon> result) {
    request_ = 0;
    if (closing_)
        return;
    if (!result) {
        showStatus(result.error());
        Q_EMIT downloadFinished(false);
        return;
    }
    icon_ = std::move(result.value());
    picture_->setPixmap(QPixmap::fromImage(icon_.image));
    status_->hide();
    panel_->show();
    showInfoAnimationTimer_.start();
    Q_EMIT downloadFinished(true);
}

void LargeSkillIconWindow::showStatus(const QString& text) {
    status_->setText(text);
    status_->show();
}

// The panel moves up by step_ and step_ falls by one each tick. At 0 the panel is back at its top
// and the source text starts typing.
void LargeSkillIconWindow::slideIn() {
    panel_->move(panel_->x(), panel_->y() - step_);
    --step_;
    if (step_ > 0)
        return;
    showInfoAnimationTimer_.stop();
    sourceTimer_.start();
}

// Every 15 ms one more character shows. Empty source text passes straight to the info text on the
// first tick.
void LargeSkillIconWindow::typeSource() {
    const QString& text = subject_.credits.source;
    if (sourceShown_ < text.size())
        sourceText_->setText(text.left(++sourceShown_));
    if (sourceShown_ < text.size())
        return;
    sourceTimer_.stop();
    infoTimer_.start();
}

void LargeSkillIconWindow::typeInfo() {
    const QString& text = subject_.credits.info;
    if (infoShown_ < text.size())
        infoText_->setText(text.left(++infoShown_));
    if (infoShown_ < text.size())
        return;
    infoTimer_.stop();
    // Info text shorter than 4 characters stays for 1.5 s, and longer text for 2.5 s.
    hideInfoTimer_.start(text.size() < 4 ? 1500 : 2500);
}

// The panel moves down by a growing step until its top reaches the bottom edge, and then
// creditsHidden is emitted.
void LargeSkillIconWindow::slideOut() {
    ++step_;
    panel_->move(panel_->x(), panel_->y() + step_);
    if (panel_->y() < Size)
        return;
    hideInfoAnimationTimer_.stop();
    Q_EMIT creditsHidden();
}

// closing_ is set first, so a download result that comes later is ignored.
void LargeSkillIconWindow::done(int result) {
    closing_ = true;
    for (QTimer* timer : {&downloadTimer_, &showInfoAnimationTimer_, &hideInfoAnimationTimer_, &sourceTimer_,
                          &infoTimer_, &hideInfoTimer_})
        timer->stop();
    // The window's own client would be destroyed with the window, so it is unparented and deletes
    // itself once it reports finished.
    if (request_ != 0) {
        // The cancelled transfer ends on its own (within about a second): its
        // client lets the window go without waiting and goes when it is done.
        http_->cancel(request_);
        http_->setParent(nullptr);
        connect(http_, &HttpClient::finished, http_, &QObject::deleteLater);
        request_ = 0;
    }
    QDialog::done(result);
}

// Every key closes the window, including keys that QDialog would otherwise handle.
void LargeSkillIconWindow::keyPressEvent(QKeyEvent* event) {
    event->accept();
    reject();
}

// A left press closes the window; other buttons go to QDialog.
void LargeSkillIconWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        event->accept();
        reject();
        return;
    }
    QDialog::mousePressEvent(event);
}

// Saving happens on the release of the right button, not the press.
void LargeSkillIconWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        event->accept();
        savePicture();
        return;
    }
    QDialog::mouseReleaseEvent(event);
}

// The order must follow SaveFormat, since savePicture casts a filter's position to it.
QStringList LargeSkillIconWindow::saveFilters() {
    return {QStringLiteral("JPEG File Interchange Format [Original] (*.jpg)"),
            QStringLiteral("Portable Networks Graphic (*.png)"), QStringLiteral("Windows Bitmap (*.bmp)"),
            QStringLiteral("Device Independent Bitmap (*.dib)")};
}

QString LargeSkillIconWindow::saveExtension(SaveFormat format) {
    switch (format) {
    case SaveFormat::Jpeg:
        return QStringLiteral("jpg");
    case SaveFormat::Png:
        return QStringLiteral("png");
    case SaveFormat::Bmp:
        return QStringLiteral("bmp");
    case SaveFormat::Dib:
        return QStringLiteral("dib");
    }
    return {};
}

// JPEG writes the downloaded bytes unchanged. PNG and BMP re-encode the image in memory first, so
// a failed encode writes no file.
Result<void> LargeSkillIconWindow::saveAs(const QString& path, SaveFormat format) const {
    if (!hasPicture())
        return Failure(QStringLiteral("There is no picture to save."));
    if (format == SaveFormat::Jpeg)
        return writeFileAtomically(path, icon_.jpeg);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format == SaveFormat::Png ? "png" : "bmp");
    // For PNG, quality 0 is the strongest compression (zlib level 9).
    if (format == SaveFormat::Png)
        writer.setQuality(0);
    if (!writer.write(icon_.image))
        return Failure(QStringLiteral("Cannot write %1: %2").arg(path, writer.errorString()));
    return writeFileAtomically(path, bytes);
}

// When chooseSaveFile_ is set, it picks the path and format instead of the file dialog. The
// suggested name is built from the skill name with safeFileName.
void LargeSkillIconWindow::savePicture() {
    if (!hasPicture())
        return;
    const QString suggested = safeFileName(subject_.skillName);
    std::optional<std::pair<QString, SaveFormat>> choice;
    if (chooseSaveFile_) {
        choice = chooseSaveFile_(suggested);
    } else {
        QFileDialog dialog(this);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setNameFilters(saveFilters());
        dialog.setDefaultSuffix(saveExtension(SaveFormat::Jpeg));
        dialog.selectFile(suggested);
        // The default suffix follows the chosen filter, so a name typed without an extension gets
        // that format's extension.
        connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
            const auto index = static_cast<int>(saveFilters().indexOf(filter));
            if (index >= 0)
                dialog.setDefaultSuffix(saveExtension(static_cast<SaveFormat>(index)));
        });
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
            const auto index = static_cast<int>(saveFilters().indexOf(dialog.selectedNameFilter()));
            // A filter that is not in the list falls back to position 0.
            choice = std::pair{dialog.selectedFiles().front(), static_cast<SaveFormat>(std::max(index, 0))};
        }
    }
    if (!choice)
        return;
    const Result<void> saved = saveAs(choice->first, choice->second);
    // A failed save is reported in a message box with an OK button.
    if (!saved)
        messages_.showMessageBox(saved.error(), productDisplayName(), MessageButtons::Ok);
}

} // namespace tessel
