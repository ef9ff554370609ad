/*
 * Tests the large skill picture support. It builds a picture's address from a server, a name and
 * an id, looks up credit lines in a semicolon table, and downloads pictures over HTTP. A local
 * test server stands in for the network. Each download uses a fresh client and waits for its
 * callback, so every case runs alone.
 */
#include "await_answer.h"
#include "engine/skills/large_icon_credits.h"
#include "http_test_server.h"
#include "net/large_skill_icon.h"

#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>

namespace tessel {
namespace {

using namespace std::chrono_literals;
using test::HttpTestServer;
using test::ReceivedRequest;
using test::TestResponse;

QByteArray jpegBytes(QColor colour) {
    // The 256 by 256 size is the size checked after a good download.
    QImage image(256, 256, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return bytes;
}

TEST(LargeSkillIcon, TheAddressKeepsTheNameOneSegment) {
    const QUrl server(QStringLiteral("http://pictures.example/gw/"));
    const struct {
        QString name;
        int id;
        // An empty expected string means no address, and an empty QUrl prints as the empty string.
        const char* expected; // empty: no address
    } cases[] = {
        {QStringLiteral("Fireball"), 5, "http://pictures.example/gw/skillicons/Fireball/5.jpg"},
        {QStringLiteral("Name with blanks"), 12,
         "http://pictures.example/gw/skillicons/Name%20with%20blanks/12.jpg"},
        {QStringLiteral("../../etc"), 1, "http://pictures.example/gw/skillicons/..%2F..%2Fetc/1.jpg"},
        {QStringLiteral("a?b=c#d%e"), 1, "http://pictures.example/gw/skillicons/a%3Fb%3Dc%23d%25e/1.jpg"},
        {QStringLiteral("\u706B\u7403\u8853\u5F0F\u7B2C\u4E00"), 2,
         "http://pictures.example/gw/skillicons/%E7%81%AB%E7%90%83%E8%A1%93%E5%BC%8F%E7%AC%AC%E4%B8%80/"
         "2.jpg"},
        {QStringLiteral("Short"), 3, ""}, // five characters: no picture
        {QString(), 3, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        const QUrl url = largeSkillIconUrl(server, c.name, c.id);
        EXPECT_EQ(url.toString(QUrl::FullyEncoded).toStdString(), std::string(c.expected));
    }
    // Without a server address no valid address is built.
    EXPECT_FALSE(largeSkillIconUrl(QUrl(), QStringLiteral("Fireball"), 5).isValid());
    EXPECT_FALSE(hasLargeSkillIcon(QStringLiteral("12345")));
    EXPECT_TRUE(hasLargeSkillIcon(QStringLiteral("123456")));
}

TEST(LargeSkillIcon, CreditsComeFromTheLineOfTheName) {
    // The table has a header line, one "name;source;info" record per line, and a closing "END"
    // line. The match is on the whole name, and a record with only a source gives empty info.
    const QByteArray table = "JapanIconName;Source;Info\r\n"
                             "Fireball;Artbook;Page 12\r\n"
                             "Fireball2;Other;Cover\r\n"
                             "OnlyName\r\n"
                             "Sourced;Sketch\r\n"
                             "Caf\xe9s;M\xfcller;Seite 3\r\n"
                             "Lastone;Not;Read\r\n"
                             "END";
    const struct {
        QString name;
        LargeIconCredits credits;
    } cases[] = {
        {QStringLiteral("Fireball"), {QStringLiteral("Artbook"), QStringLiteral("Page 12")}},
        {QStringLiteral("Fireball2"), {QStringLiteral("Other"), QStringLiteral("Cover")}},
        {QStringLiteral("Fire"), {}},     // a prefix of a name is not the name
        {QStringLiteral("OnlyName"), {}}, // no ";" after it
        {QStringLiteral("Sourced"), {QStringLiteral("Sketch"), {}}},
        {QStringLiteral("Caf\u00e9s"), {QStringLiteral("M\u00fcller"), QStringLiteral("Seite 3")}},
        {QStringLiteral("JapanIconName"), {}}, // the header
        {QStringLiteral("END"), {}},
        {QString(), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(findLargeIconCredits(table, c.name), c.credits);
    }
    // Without the closing line the last record is not read.
    EXPECT_EQ(findLargeIconCredits(QByteArray("H\r\nLastone;Not;Read\r\n"), QStringLiteral("Lastone")),
              LargeIconCredits{});
}

class LargeSkillIconDownloadTest : public testing::Test {
protected:
    Result<LargeSkillIcon> download(const QUrl& url, const HttpLimits& limits = largeSkillIconLimits()) {
        HttpClient client;
        // The call blocks until the download reports its result, so each case runs to its end
        // before the next.
        return test::awaitAnswer<LargeSkillIcon>(
            [&](auto done) { startLargeSkillIconDownload(client, url, std::move(done), limits); });
    }

    HttpTestServer server_;
};

TEST_F(LargeSkillIconDownloadTest, OnlyAGoodJpegIsAPicture) {
    const QByteArray jpeg = jpegBytes(Qt::darkRed);
    const QByteArray png = [] {
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::blue);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }();
    TestResponse slow{200, {}, jpeg};
    // The 120 second delay is far beyond the 500 ms total timeout below, so this case fails
    // quickly.
    slow.delay = 120s;
    HttpLimits quick = largeSkillIconLimits();
    quick.totalTimeout = 500ms;
    const struct {
        const char* name;
        TestResponse response;
        HttpLimits limits;
        bool ok;
    } cases[] = {
        {"picture", {200, {}, jpeg}, largeSkillIconLimits(), true},
        {"picture in chunks", {200, {}, jpeg, true}, largeSkillIconLimits(), true},
        {"error page with a picture", {404, {}, jpeg}, largeSkillIconLimits(), false},
        {"server error", {503, {}, "busy"}, largeSkillIconLimits(), false},
        {"a web page", {200, {}, "<html>moved</html>"}, largeSkillIconLimits(), false},
        {"a PNG", {200, {}, png}, largeSkillIconLimits(), false},
        {"cut short", {200, {}, jpeg.left(40)}, largeSkillIconLimits(), false},
        {"empty", {200, {}, {}}, largeSkillIconLimits(), false},
        {"too slow", slow, quick, false},
        {"too large", {200, {}, QByteArray(3 * 1024 * 1024, '\xff')}, largeSkillIconLimits(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case serves its answer from the same path, so this route replaces the previous
        // case's answer.
        server_.route("/pics/skillicons/Fireball/5.jpg", c.response);
        const Result<LargeSkillIcon> icon =
            download(largeSkillIconUrl(server_.url(QStringLiteral("/pics/")), QStringLiteral("Fireball"), 5),
                     c.limits);
        ASSERT_EQ(icon.ok(), c.ok) << icon.error().toStdString();
        if (!c.ok) {
            // Every kind of failure gives the same error text.
            EXPECT_EQ(icon.error(), LargeSkillIconFailedText);
            continue;
        }
        // The stored JPEG is the exact bytes received, not a re-encoding of the decoded image.
        EXPECT_EQ(icon->jpeg, jpeg); // the bytes as sent
        EXPECT_EQ(icon->image.size(), QSize(256, 256));
    }
    // The name arrived as one encoded segment.
    EXPECT_FALSE(
        download(largeSkillIconUrl(server_.url(QStringLiteral("/pics/")), QStringLiteral("a/b c?"), 7)));
    // The encoded target shows '/', space and '?' sent as %2F, %20 and %3F within one segment.
    EXPECT_EQ(server_.requests().back().target, "/pics/skillicons/a%2Fb%20c%3F/7.jpg");
}

} // namespace
} // namespace tessel
