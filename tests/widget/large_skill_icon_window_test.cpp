/*
 * Drives the large skill picture window against a local HTTP test server: each test routes the
 * picture path to a JPEG, an error, a held answer or nothing at all, shows the window and waits
 * for its downloadFinished or creditsHidden signal. subject() points the window at the server and
 * fixes the skill name and credits, and MoveRecorder logs where the credits panel moves and when.
 * The cases cover a missing picture, the credits animation and its timing, failed downloads,
 * saving by right click, closing during a transfer and the caption fonts.
 */
#include "engine/base/file_helpers.h"
#include "http_test_server.h"
#include "platform/message_service.h"
#include "ui/dialogs/large_skill_icon_window.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace tessel;
using namespace std::chrono_literals;
using test::HttpTestServer;
using test::TestResponse;

namespace {

// Must agree with subject(): a window given that subject asks for this path, so changing the id or
// icon name there leaves the route unused.
const QByteArray PictureTarget = "/pics/skillicons/Fireball/5.jpg";

// A 256 by 256 gradient saved as JPEG at quality 90, so the decoded picture has a known size and
// content that re-encoded copies can be compared against.
QByteArray jpegBytes() {
    QImage image(256, 256, QImage::Format_RGB32);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            image.setPixel(x, y, qRgb(x, y, 128));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    return bytes;
}

// The skill name holds a slash and a question mark, so the save test can check the suggested name
// against safeFileName. The iconName parameter lets a test pass a name that is too short to name a
// picture.
LargeSkillIconSubject subject(const HttpTestServer& server,
                              const QString& iconName = QStringLiteral("Fireball")) {
    LargeSkillIconSubject s;
    s.skillId = 5;
    s.skillName = QStringLiteral("Fire/ball?");
    s.iconName = iconName;
    s.credits = {QStringLiteral("Artbook"), QStringLiteral("Page 12")};
    s.server = server.url(QStringLiteral("/pics/"));
    return s;
}

// Where the credits panel was put, move by move.
class MoveRecorder : public QObject {
public:
    // Watches the given widget until the recorder is destroyed, which removes the filter.
    explicit MoveRecorder(QWidget* watched) { watched->installEventFilter(this); }
    QList<int> tops;
    QList<qint64> times;
    // The test starts it just before show(), so times holds milliseconds since then.
    QElapsedTimer clock;

protected:
    // Appends the panel's new y and the time to tops and times on each Move, and returns false so
    // the panel still gets every event.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Move) {
            tops << static_cast<QWidget*>(watched)->y();
            times << clock.elapsed();
        }
        return false;
    }
};

} // namespace

class LargeSkillIconWindowTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A picture name of five characters or fewer names no picture: the window
    // says so and nothing is fetched.
    void noPictureNoRequest() {
        // An empty name and "Short", which has exactly five characters, must both count as no
        // picture.
        for (const QString& name : {QString(), QStringLiteral("Short")}) {
            HttpTestServer server;
            ScriptedMessageService messages;
            LargeSkillIconWindow window(subject(server, name), messages);
            QSignalSpy finished(&window, &LargeSkillIconWindow::downloadFinished);
            window.show();
            // downloadFinished still fires, carrying false, although no request is made.
            QVERIFY(finished.wait(5000));
            QCOMPARE(finished.front().front().toBool(), false);
            QCOMPARE(window.windowTitle(), QStringLiteral("Fire/ball?"));
            QVERIFY(window.status()->isVisible());
            QCOMPARE(window.status()->text(), NoLargeSkillIconText);
            QVERIFY(!window.infoPanel()->isVisible());
            QVERIFY(server.requests().isEmpty());
        }
    }

    // The picture shows; the credits slide in from below the picture on the
    // shrinking steps, type out, stay for 1.5 s (a short info) or 2.5 s, and
    // slide out on growing steps.
    void thePictureArrivesAndTheCreditsPlay() {
        // The expected y after each move. Sliding in, the steps shrink 11, 10, 9 … down to 1 and
        // stop at 192. Sliding out, they grow from 1 to 11, from 193 back up to 258.
        const QList<int> in = {258, 247, 237, 228, 220, 213, 207, 202, 198, 195, 193, 192};
        const QList<int> out = {193, 195, 198, 202, 207, 213, 220, 228, 237, 247, 258};
        const struct {
            QString info;
            qint64 hold;
        } cases[] = {{QStringLiteral("Pg"), 1500}, {QStringLiteral("Page 12"), 2500}};
        const QByteArray jpeg = jpegBytes();
        for (const auto& c : cases) {
            HttpTestServer server;
            server.route(PictureTarget, TestResponse{200, {}, jpeg});
            ScriptedMessageService messages;
            LargeSkillIconSubject s = subject(server);
            s.credits.info = c.info;
            LargeSkillIconWindow window(s, messages);
            // Installed before show(), so no move of the panel is missed.
            MoveRecorder moves(window.infoPanel());
            moves.clock.start();
            QSignalSpy finished(&window, &LargeSkillIconWindow::downloadFinished);
            QSignalSpy hidden(&window, &LargeSkillIconWindow::creditsHidden);
            window.show();
            QVERIFY(finished.wait(20000));
            QCOMPARE(finished.front().front().toBool(), true);
            QVERIFY(!window.status()->isVisible());
            QVERIFY(window.infoPanel()->isVisible());
            QCOMPARE(window.picture()->pixmap().size(), QSize(256, 256));
            QCOMPARE(window.icon().jpeg, jpeg);
            // creditsHidden comes after the slide out, so by then every move is recorded.
            QVERIFY(hidden.wait(20000));
            QCOMPARE(window.sourceText()->text(), QStringLiteral("Artbook"));
            QCOMPARE(window.infoText()->text(), c.info);
            // No moves other than these two runs, so the panel does not move while it is held.
            QCOMPARE(moves.tops, in + out);
            // Held at its place at least as long as asked (coarse timers may
            // fire up to 5 % early); typing both texts takes a moment too.
            const qint64 held = moves.times[in.size()] - moves.times[in.size() - 1];
            // For example, a 1500 ms hold passes from 1425 ms on.
            QVERIFY2(held >= c.hold * 95 / 100, qPrintable(QString::number(held)));
            // One GET, so showing the picture and playing the credits do not fetch again.
            QCOMPARE(server.requests().size(), 1);
            QCOMPARE(server.requests().front().method, QByteArray("GET"));
        }
    }

    // A 404 that carries real JPEG bytes and a 200 that carries HTML must both end as failures:
    // the status code counts, and so does whether the body is a picture.
    void failuresShowTheirStatus() {
        TestResponse notFound{404, {}, jpegBytes()};
        TestResponse page{200, {}, "<html>Moved</html>"};
        for (const TestResponse& response : {notFound, page}) {
            HttpTestServer server;
            server.route(PictureTarget, response);
            ScriptedMessageService messages;
            LargeSkillIconWindow window(subject(server), messages);
            int asked = 0;
            // Counts the calls and cancels, so the test can prove the chooser is never reached.
            window.setSaveChooser([&](const QString&) {
                ++asked;
                return std::nullopt;
            });
            QSignalSpy finished(&window, &LargeSkillIconWindow::downloadFinished);
            window.show();
            QVERIFY(finished.wait(20000));
            QCOMPARE(window.status()->text(), LargeSkillIconFailedText);
            QVERIFY(window.status()->isVisible());
            QVERIFY(!window.infoPanel()->isVisible());
            QVERIFY(!window.hasPicture());
            // With no picture, a right click must neither ask where to save nor close the window.
            QTest::mouseClick(&window, Qt::RightButton, {}, QPoint(100, 100));
            QCOMPARE(asked, 0);
            QVERIFY(window.isVisible());
        }
    }

    // JPEG keeps the server's bytes; PNG and the bitmaps hold the same picture.
    void aRightClickSavesInTheChosenFormat() {
        const QByteArray jpeg = jpegBytes();
        HttpTestServer server;
        server.route(PictureTarget, TestResponse{200, {}, jpeg});
        ScriptedMessageService messages;
        LargeSkillIconWindow window(subject(server), messages);
        QSignalSpy finished(&window, &LargeSkillIconWindow::downloadFinished);
        window.show();
        QVERIFY(finished.wait(20000));
        // Converted to RGB32 so that the PNG and bitmap files can be compared pixel by pixel with
        // the picture shown.
        const QImage shown = window.icon().image.convertToFormat(QImage::Format_RGB32);

        QTemporaryDir folder;
        const struct {
            LargeSkillIconWindow::SaveFormat format;
            const char* file;
            const char* magic;
        } cases[] = {
            {LargeSkillIconWindow::SaveFormat::Jpeg, "a.jpg", "\xff\xd8"},
            {LargeSkillIconWindow::SaveFormat::Png, "a.png", "\x89PNG"},
            {LargeSkillIconWindow::SaveFormat::Bmp, "a.bmp", "BM"},
            {LargeSkillIconWindow::SaveFormat::Dib, "a.dib", "BM"},
        };
        for (const auto& c : cases) {
            const QString path = folder.filePath(QString::fromLatin1(c.file));
            QString suggested;
            // Records the suggested name and answers with this case's path and format.
            window.setSaveChooser([&](const QString& name) {
                suggested = name;
                return std::optional(std::pair{path, c.format});
            });
            // Each right click saves at once through the chooser, and the window stays open for
            // the next case.
            QTest::mouseClick(&window, Qt::RightButton, {}, QPoint(128, 128));
            QVERIFY2(window.isVisible(), c.file);
            // The suggestion is derived from the skill name, not from the icon name.
            QCOMPARE(suggested, safeFileName(QStringLiteral("Fire/ball?")));
            QFile file(path);
            QVERIFY2(file.open(QIODevice::ReadOnly), c.file);
            const QByteArray bytes = file.readAll();
            QVERIFY2(bytes.startsWith(c.magic), c.file);
            // A JPEG save writes the downloaded bytes unchanged. The other formats are re-encoded
            // and only need to decode to the same pixels.
            if (c.format == LargeSkillIconWindow::SaveFormat::Jpeg) {
                QCOMPARE(bytes, jpeg);
            } else {
                QImage saved;
                QVERIFY2(saved.loadFromData(bytes), c.file);
                QVERIFY2(saved.convertToFormat(QImage::Format_RGB32) == shown, c.file);
            }
        }
        // Successful saves show no message.
        QVERIFY(messages.shown().empty());

        // A folder that is not there: the failure is shown, nothing is written.
        const QString nowhere = folder.filePath(QStringLiteral("missing/a.jpg"));
        window.setSaveChooser([&](const QString&) {
            return std::optional(std::pair{nowhere, LargeSkillIconWindow::SaveFormat::Jpeg});
        });
        QTest::mouseClick(&window, Qt::RightButton, {}, QPoint(128, 128));
        // A single message, and it names the failing path.
        QCOMPARE(messages.shown().size(), std::size_t(1));
        QVERIFY(messages.shown().front().text.contains(nowhere));
        QVERIFY(!QFile::exists(nowhere));
    }

    // A left click or any key closes the window at once, also while the server
    // has not answered; the download stops with it.
    void clickOrKeyClosesAndStopsTheDownload() {
        const struct {
            const char* name;
            std::function<void(QWidget*)> input;
        } cases[] = {
            {"left click", [](QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(30, 30)); }},
            {"a letter", [](QWidget* w) { QTest::keyClick(w, Qt::Key_A); }},
            {"Return", [](QWidget* w) { QTest::keyClick(w, Qt::Key_Return); }},
            {"Escape", [](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); }},
        };
        for (const auto& c : cases) {
            // The route waits on this flag. It stays false until the window is gone, so the window
            // never receives an answer during a case.
            auto released = std::make_shared<std::atomic<bool>>(false);
            HttpTestServer server;
            server.route(PictureTarget,
                         test::answerWhenReleased(released, TestResponse{200, {}, jpegBytes()}));
            ScriptedMessageService messages;
            // Held by unique_ptr so the test can time its destruction with reset().
            auto window = std::make_unique<LargeSkillIconWindow>(subject(server), messages);
            QSignalSpy finished(window.get(), &LargeSkillIconWindow::downloadFinished);
            window->show();
            // The window must be active for key clicks to reach it.
            QVERIFY(QTest::qWaitForWindowActive(window.get()));
            // Polls until the request is under way, so each input arrives mid-transfer.
            QTRY_VERIFY2(window->isDownloading(), c.name);
            QCOMPARE(window->status()->text(), QStringLiteral("Connecting to 127.0.0.1..."));
            c.input(window.get());
            QVERIFY2(!window->isVisible(), c.name);
            // Closing by any of these inputs rejects the dialog.
            QCOMPARE(window->result(), int(QDialog::Rejected));
            QVERIFY2(!window->isDownloading(), c.name);
            // The transfer ends without the server's answer: going away does not wait for it.
            QElapsedTimer clock;
            clock.start();
            QTest::qWait(50);
            window.reset();
            // Destruction must not wait for the held answer, and downloadFinished must never have
            // fired.
            QVERIFY2(clock.elapsed() < 10000, c.name);
            QVERIFY2(finished.isEmpty(), c.name);
            *released = true;
        }
    }

    // With the font fix, the two caption labels are underlined and not bold; without it, they are
    // bold and not underlined.
    void underlinedCaptionsWithTheWineFontFix() {
        HttpTestServer server;
        ScriptedMessageService messages;
        for (const bool fix : {false, true}) {
            // An empty icon name, so no download runs while the labels are checked.
            LargeSkillIconSubject s = subject(server, QString());
            s.fixFontSize = fix;
            LargeSkillIconWindow window(s, messages);
            int captions = 0;
            for (QLabel* label : window.infoPanel()->findChildren<QLabel*>()) {
                if (label->text() != QStringLiteral("Source:") && label->text() != QStringLiteral("Info:"))
                    continue;
                ++captions;
                QCOMPARE(label->font().underline(), fix);
                QCOMPARE(label->font().bold(), !fix);
            }
            // Exactly two labels carry these captions, so a renamed caption fails here instead of
            // being skipped.
            QCOMPARE(captions, 2);
        }
    }
};

QTEST_MAIN(LargeSkillIconWindowTest)
#include "large_skill_icon_window_test.moc"
