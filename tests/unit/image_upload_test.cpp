// Uploading a team screenshot: the request each image host gets, reading its
// answer, and the uploader against a loopback web server (success, failures,
// limits, hostile answers, cancelling). Also the image hosts' settings.
#include "http_test_server.h"
#include "net/image_upload.h"
#include "settings/ini_file.h"
#include "settings/upload_settings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>
#include <optional>

namespace tessel {
namespace {

using namespace std::chrono_literals;
using test::HttpTestServer;
using test::ReceivedRequest;
using test::TestResponse;

const QByteArray Picture("\x89PNG\r\n\x1a\n\0\1\2picture", 19);

TestResponse answer(const QByteArray& body, int status = 200) {
    TestResponse response;
    response.status = status;
    response.body = body;
    return response;
}

QByteArray publicAnswer(const QByteArray& image, const QByteArray& ad) {
    return "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?><imginfo><rating><ratings>0</ratings></rating>"
           "<files server=\"1\"><image size=\"19\">team.png</image></files><image_link>" +
           image + "</image_link><ad_link>" + ad + "</ad_link></imginfo>";
}

TEST(ImageUploadNames, TheFileNameCannotBreakTheMultipartHeader) {
    const struct {
        QString name;
        ImageFormat format;
        QString expected;
    } cases[] = {
        {QStringLiteral("Balanced Eight"), ImageFormat::Png, QStringLiteral("Balanced Eight.png")},
        {QStringLiteral("Team \u00c4rger"), ImageFormat::Jpeg, QStringLiteral("Team \u00c4rger.jpg")},
        {QStringLiteral("a\"; name=\"key"), ImageFormat::Png, QStringLiteral("a_; name=_key.png")},
        {QStringLiteral("x\r\nContent-Type: text/html\r\n\r\n<b>"), ImageFormat::Png,
         QStringLiteral("xContent-Type: text_html<b>.png")},
        {QStringLiteral("..\\..\\etc/passwd"), ImageFormat::Png, QStringLiteral(".._.._etc_passwd.png")},
        {QStringLiteral(" \t\u200b "), ImageFormat::Jpeg, QStringLiteral("Team Build.jpg")},
        {QString(150, u'w'), ImageFormat::Png, QString(100, u'w') + QStringLiteral(".png")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(uploadFileName(c.name, c.format), c.expected) << c.name.toStdString();
}

TEST(ImageUploadNames, OnlyWellFormedWebAddressesAreLinks) {
    const struct {
        const char* link;
        bool safe;
    } cases[] = {
        {"http://img.example.org/t/team.png", true},
        {"https://img.example.org/i/team.png?x=1#top", true},
        {"javascript:alert(1)", false},
        {"JAVASCRIPT:alert(1)", false},
        {"file:///home/user/.ssh/id_rsa", false},
        {"/uploads/team.png", false},
        {"img.example.org/team.png", false},
        {"http://", false},
        {"http:///team.png", false},
        {"http://user:secret@img.example.org/team.png", false},
        {"http://img.example.org/team one.png", false},
        {"http://img.example.org/a\nb", false},
        {"data:image/png;base64,AAAA", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isSafeWebLink(QString::fromUtf8(c.link)), c.safe) << c.link;
    EXPECT_FALSE(isSafeWebLink(QStringLiteral("http://a.example/") + QString(2100, u'x')));
}

TEST(ImageUploadAnswers, LinksComeOnlyFromWellFormedAnswers) {
    const struct {
        const char* name;
        ImageHost host;
        QByteArray body;
        ImageUploadLinks links;
    } cases[] = {
        {"own host: the body is the link",
         ImageHost::Own,
         "  https://img.example.org/t/1.png\r\n",
         {QStringLiteral("https://img.example.org/t/1.png"), {}}},
        {"own host: an error page", ImageHost::Own, "<html>Error 17</html>", {}},
        {"own host: a relative link", ImageHost::Own, "/t/1.png", {}},
        {"public host: both links",
         ImageHost::Public,
         publicAnswer("http://img.example.org/i/1.png", "http://img.example.org/my.php?image=1.png"),
         {QStringLiteral("http://img.example.org/i/1.png"),
          QStringLiteral("http://img.example.org/my.php?image=1.png")}},
        {"public host: entities decoded",
         ImageHost::Public,
         publicAnswer("http://img.example.org/i/1.png?a=1&amp;b=2", ""),
         {QStringLiteral("http://img.example.org/i/1.png?a=1&b=2"), {}}},
        {"public host: hostile links",
         ImageHost::Public,
         publicAnswer("javascript:alert(1)", "file:///etc/passwd"),
         {}},
        {"public host: no such elements", ImageHost::Public, "<links><image>x</image></links>", {}},
        {"public host: the document breaks off",
         ImageHost::Public,
         publicAnswer("http://img.example.org/i/1.png", "http://x.example/").left(160),
         {}},
        {"public host: no XML", ImageHost::Public, "http://img.example.org/i/1.png", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ImageUploadLinks links =
            c.host == ImageHost::Own ? parseOwnHostAnswer(c.body) : parsePublicHostAnswer(c.body);
        EXPECT_EQ(links.direct, c.links.direct);
        EXPECT_EQ(links.description, c.links.description);
    }
}

TEST(ImageUploadSettings, AddressesAndKeyAreSettings) {
    IniFile ini;
    const ImageUploadSettings defaults = readImageUploadSettings(ini);
    EXPECT_TRUE(defaults.ownHostAddress.isEmpty());
    EXPECT_TRUE(defaults.publicHostAddress.endsWith(QStringLiteral("/upload_api.php")));
    EXPECT_TRUE(defaults.publicHostKey.isEmpty()) << "no key is shipped";

    const ImageUploadSettings mine{QStringLiteral("https://pictures.example.net/tessel/upload.php"),
                                   QStringLiteral("https://other.example.net/upload_api.php"),
                                   QStringLiteral("ABCDEFG0123456789abcdef0123456789abcdef0")};
    writeImageUploadSettings(ini, mine);
    EXPECT_EQ(readImageUploadSettings(ini), mine);

    EXPECT_TRUE(isWellFormedImageHostKey(mine.publicHostKey));
    for (const char* bad :
         {"", "ABCDEFG0123456789abcdef0123456789abcdef", "ABCDEFG0123456789abcdef0123456789abcdef01",
          "ABCDEFg0123456789abcdef0123456789abcdef0", "ABCDEFG0123456789ABCDEF0123456789abcdef0",
          "ABCDEF00123456789abcdef0123456789abcdef0", "ABCDEFG0123456789abcdeg0123456789abcdef0"})
        EXPECT_FALSE(isWellFormedImageHostKey(QString::fromLatin1(bad))) << bad;
}

// Runs the event loop until the flag is set; the limit only keeps a broken
// test from hanging.
bool waitFor(const bool& done, std::chrono::milliseconds limit = 60s) {
    QElapsedTimer timer;
    timer.start();
    while (!done && timer.elapsed() < limit.count())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done;
}

class ImageUploaderTest : public testing::Test {
protected:
    ImageUploadJob job(ImageHost host, const QByteArray& target,
                       ImageFormat format = ImageFormat::Png) const {
        ImageUploadJob j;
        j.host = host;
        j.format = format;
        j.address = server_.url(QString::fromLatin1(target));
        j.key = QStringLiteral("ABCDEFG0123456789abcdef0123456789abcdef0");
        j.data = Picture;
        j.fileName = QStringLiteral("My \"Team\"\r\nX-Evil: 1");
        return j;
    }

    // Starts the job and waits for its end.
    ImageUploadResult run(const ImageUploadJob& j) {
        std::optional<ImageUploadResult> result;
        bool done = false;
        const auto connection =
            QObject::connect(&uploader_, &ImageUploader::finished, [&](const ImageUploadResult& r) {
                result = r;
                done = true;
            });
        EXPECT_TRUE(uploader_.start(j));
        EXPECT_TRUE(waitFor(done));
        QObject::disconnect(connection);
        return result.value_or(ImageUploadResult{QStringLiteral("no result"), {}});
    }

    HttpTestServer server_;
    ImageUploader uploader_;
};

TEST_F(ImageUploaderTest, EachHostGetsItsFormAndGivesItsLinks) {
    server_.route("/tessel/upload.php", answer("http://img.example.org/t/abc.png\n"));
    server_.route("/upload_api.php", answer(publicAnswer("http://img.example.org/i/abc.jpg",
                                                         "http://img.example.org/my.php?abc")));

    ImageUploadResult own = run(job(ImageHost::Own, "/tessel/upload.php"));
    ASSERT_TRUE(own.ok()) << own.error.toStdString();
    EXPECT_EQ(own.links, (ImageUploadLinks{QStringLiteral("http://img.example.org/t/abc.png"), {}}));

    ImageUploadResult pub = run(job(ImageHost::Public, "/upload_api.php", ImageFormat::Jpeg));
    ASSERT_TRUE(pub.ok()) << pub.error.toStdString();
    EXPECT_EQ(pub.links, (ImageUploadLinks{QStringLiteral("http://img.example.org/i/abc.jpg"),
                                           QStringLiteral("http://img.example.org/my.php?abc")}));

    const QList<ReceivedRequest> received = server_.requests();
    ASSERT_EQ(received.size(), 2);
    for (const ReceivedRequest& request : received) {
        EXPECT_EQ(request.method, "POST");
        EXPECT_TRUE(request.header("Content-Type").startsWith("multipart/form-data; boundary="));
        EXPECT_FALSE(request.body.contains("X-Evil: 1\r\n")) << "the name added a header line";
    }
    EXPECT_TRUE(received[0].body.contains("Content-Disposition: form-data; name=\"data\"; "
                                          "filename=\"My _Team_X-Evil: 1.png\"\r\n"
                                          "Content-Type: image/png\r\n\r\n" +
                                          Picture + "\r\n"));
    EXPECT_FALSE(received[0].body.contains("name=\"key\""));
    EXPECT_TRUE(received[1].body.contains("Content-Disposition: form-data; name=\"fileupload\"; "
                                          "filename=\"My _Team_X-Evil: 1.jpg\"\r\n"
                                          "Content-Type: image/jpeg\r\n\r\n" +
                                          Picture + "\r\n"));
    EXPECT_TRUE(received[1].body.contains(
        "Content-Disposition: form-data; name=\"key\"\r\n\r\nABCDEFG0123456789abcdef0123456789abcdef0\r\n"));
}

TEST_F(ImageUploaderTest, FailuresAreReportedAndSendNoLinks) {
    server_.route("/error", answer("<html>Internal error</html>", 500));
    server_.route("/big", answer(QByteArray(100 * 1024, 'x')));
    server_.route("/malformed", answer("<imginfo><image_link>http://img.example.org/i/1.png"));
    server_.route("/javascript", answer("javascript:alert(document.cookie)"));
    server_.route("/file", answer(publicAnswer("file:///etc/passwd", "http://img.example.org/ad")));
    server_.route("/relative", answer("/t/abc.png"));
    TestResponse silent = answer("http://img.example.org/late.png");
    silent.delay = 120s;
    server_.route("/silent", silent);

    HttpLimits quick = imageUploadLimits();
    quick.totalTimeout = 700ms;
    uploader_.setLimits(quick);
    const struct {
        const char* target;
        ImageHost host;
        QString error; // a part of the message
    } cases[] = {
        {"/error", ImageHost::Own, QStringLiteral("500")},
        {"/big", ImageHost::Own, QStringLiteral("larger than the limit")},
        {"/malformed", ImageHost::Public, NoLinkInAnswerText},
        {"/javascript", ImageHost::Own, NoLinkInAnswerText},
        {"/file", ImageHost::Public, NoLinkInAnswerText},
        {"/relative", ImageHost::Own, NoLinkInAnswerText},
        {"/silent", ImageHost::Own, QStringLiteral("timed out")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        const ImageUploadResult result = run(job(c.host, c.target));
        EXPECT_FALSE(result.ok());
        EXPECT_TRUE(result.error.contains(c.error)) << result.error.toStdString();
        EXPECT_EQ(result.links, ImageUploadLinks{});
        EXPECT_FALSE(uploader_.running());
    }
}

TEST_F(ImageUploaderTest, OnlyWebAddressesAreUploadedTo) {
    for (const char* address : {"file:///tmp/upload.php", "ftp://127.0.0.1/upload.php", "upload.php"}) {
        ImageUploadJob j = job(ImageHost::Own, "/x");
        j.address = QUrl(QString::fromLatin1(address));
        EXPECT_FALSE(uploader_.start(j)) << address;
    }
    EXPECT_TRUE(server_.requests().isEmpty());
}

TEST_F(ImageUploaderTest, ProgressIsReportedAndAnUploadCanBeCancelled) {
    const auto released = std::make_shared<std::atomic<bool>>(false);
    server_.route("/held", test::answerWhenReleased(released, answer("http://img.example.org/t/held.png")));
    server_.route("/tessel/upload.php", answer("http://img.example.org/t/big.png"));

    // A picture of some size: the last progress counts all of it.
    ImageUploadJob large = job(ImageHost::Own, "/tessel/upload.php");
    large.data = QByteArray(300 * 1024, 'p');
    qint64 lastSent = 0;
    qint64 lastTotal = 0;
    QObject::connect(&uploader_, &ImageUploader::progress, [&](qint64 sent, qint64 total) {
        lastSent = sent;
        lastTotal = total;
    });
    EXPECT_TRUE(run(large).ok());
    QCoreApplication::processEvents();
    EXPECT_GT(lastTotal, large.data.size());
    EXPECT_EQ(lastSent, lastTotal);

    // Cancelled while the server holds its answer: no result comes, and the
    // uploader is free for the next upload at once.
    bool finished = false;
    QObject::connect(&uploader_, &ImageUploader::finished, [&finished] { finished = true; });
    ASSERT_TRUE(uploader_.start(job(ImageHost::Own, "/held")));
    EXPECT_FALSE(uploader_.start(job(ImageHost::Own, "/held"))) << "one upload at a time";
    QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
    uploader_.cancel();
    EXPECT_FALSE(uploader_.running());
    released->store(true);
    QElapsedTimer timer;
    timer.start();
    while (uploader_.client().pendingCount() > 0 && timer.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(uploader_.client().pendingCount(), 0);
    EXPECT_FALSE(finished);

    // Destroying an uploader in mid-transfer stops it without waiting for the server.
    {
        ImageUploader doomed;
        TestResponse silent = answer("late");
        silent.delay = 120s;
        server_.route("/never", silent);
        ASSERT_TRUE(doomed.start(job(ImageHost::Own, "/never")));
        QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
        timer.restart();
    }
    EXPECT_LT(timer.elapsed(), 60000);
}

TEST_F(ImageUploaderTest, UploadsGoThroughTheProxy) {
    test::ProxyTestServer proxy(test::ProxyTestServer::Protocol::Http);
    Settings settings;
    settings.enabled = true;
    settings.type = ProxyType::HttpOnly;
    settings.server = QStringLiteral("127.0.0.1");
    settings.port = proxy.port();
    uploader_.client().applyProxySettings(settings);
    ImageUploadJob j = job(ImageHost::Own, "/x");
    j.address = QUrl(QStringLiteral("http://pictures.tessel.test/tessel/upload.php"));
    // The proxy answers "proxied", which is no link.
    const ImageUploadResult result = run(j);
    EXPECT_EQ(result.error, NoLinkInAnswerText);
    ASSERT_EQ(proxy.visits().size(), 1);
    EXPECT_EQ(proxy.visits()[0].target, "pictures.tessel.test:80");
}

} // namespace
} // namespace tessel
