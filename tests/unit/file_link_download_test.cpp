/*
 * Tests turning a typed address into a download URL and a single file name, and the download
 * itself, against a loopback HTTP server. The fixture sets TMPDIR to a private temporary folder,
 * so every file or folder a download creates can be found and counted there. The first test checks
 * only the naming. The others check three things: a result owns a private folder holding just its
 * file, failures leave nothing behind, and the asynchronous start reports through the caller's
 * event loop.
 */
#include "http_test_server.h"
#include "net/file_link_download.h"
#include "test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>

namespace tessel {
namespace {

using test::HttpTestServer;
using test::ReceivedRequest;
using test::TestResponse;

// Returns the permission bits of path, including the set-id and sticky bits. A failed stat records
// a test failure and yields 0, because info starts zero-initialised.
mode_t permissions(const QString& path) {
    struct stat info {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
    return info.st_mode & 07777;
}

TEST(FileLinkDownload, TheFileNameIsOneSafeNameFromTheLastSegment) {
    // 300 'n' plus ".tesl" is 305 bytes. The expected name keeps the extension and cuts the stem
    // to 195 characters, which gives 200 bytes.
    const QString longName = QString(300, u'n') + QStringLiteral(".tesl");
    // Each address is given without a scheme, as a user would type it. Encoded separators, control
    // characters and reserved characters each become '-'. A last segment that is empty, "." or
    // ".." after decoding falls back to "download".
    const struct {
        QString address;
        QString name;
    } cases[] = {
        {QStringLiteral("example.com/builds/team.tesl"), QStringLiteral("team.tesl")},
        {QStringLiteral("example.com/builds/team.tesl?x=1/2#part"), QStringLiteral("team.tesl")},
        {QStringLiteral("example.com/a%2Fb.tesl"), QStringLiteral("a-b.tesl")},
        {QStringLiteral("example.com/..%2F..%2Fevil"), QStringLiteral("..-..-evil")},
        {QStringLiteral("example.com/%2E%2E"), QStringLiteral("download")},
        {QStringLiteral("example.com/x/.."), QStringLiteral("download")},
        {QStringLiteral("example.com/."), QStringLiteral("download")},
        {QStringLiteral("example.com/builds/"), QStringLiteral("download")},
        {QStringLiteral("example.com"), QStringLiteral("download")},
        {QStringLiteral("example.com/My%20Team%3F.tesl"), QStringLiteral("My Team-.tesl")},
        {QStringLiteral("example.com/my team.tesl"), QStringLiteral("my team.tesl")},
        {QStringLiteral("example.com/%00%0A.tesl"), QStringLiteral("--.tesl")},
        {QStringLiteral("example.com/a%5Cb%3Ac"), QStringLiteral("a-b-c")},
        {QStringLiteral("example.com/") + longName, QString(195, u'n') + QStringLiteral(".tesl")},
    };
    for (const auto& c : cases) {
        const QUrl url = fileLinkUrl(c.address);
        ASSERT_TRUE(url.isValid()) << c.address.toStdString();
        EXPECT_EQ(fileLinkFileName(url), c.name) << c.address.toStdString();
    }
    // A multi-byte name is cut at a character boundary within the byte limit.
    const QString umlauts = fileLinkFileName(fileLinkUrl(QStringLiteral("h/") + QString(150, u'\u00e4')));
    // Each ä takes two bytes in UTF-8, so 150 of them make 300 bytes. The cut keeps 100
    // characters, exactly 200 bytes, and never half a character.
    EXPECT_LE(umlauts.toUtf8().size(), 200);
    EXPECT_EQ(umlauts, QString(100, u'\u00e4'));

    // An empty address and one with a path but no host both give invalid URLs.
    EXPECT_FALSE(fileLinkUrl(QString()).isValid());
    EXPECT_FALSE(fileLinkUrl(QStringLiteral("/no/host")).isValid());
}

class FileLinkDownloadTest : public testing::Test {
protected:
    FileLinkDownloadTest() {
        // Unrouted targets echo their raw target in the body, so a test can tell exactly which
        // path the server received.
        server_.fallback([](const ReceivedRequest& request) {
            TestResponse response;
            response.body = "content of " + request.target;
            return response;
        });
        server_.route("/missing.tesl", TestResponse{404, {}, "gone"});
    }

    QStringList temporaryEntries() const {
        // Hidden entries are listed too, so a leftover dot-file from a download would also be
        // seen.
        return QDir(temp_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }

    HttpTestServer server_;
    // The system's temporary folder, private to the test.
    QTemporaryDir temp_;
    // Members are built in declaration order, so temp_ already exists when its path is put into
    // TMPDIR.
    test::ScopedEnv tmpdir_{"TMPDIR", temp_.path()};
};

TEST_F(FileLinkDownloadTest, TheFileLivesAloneInAPrivateFolderAsLongAsTheResult) {
    QString path;
    QString folder;
    {
        // The encoded slashes reach the server unchanged but become '-' in the file name, so the
        // file cannot land outside its folder.
        const FileLinkResult result =
            downloadFileLink(server_.address(QStringLiteral("/builds/..%2F..%2Fevil.tesl")), ProxyConfig{});
        ASSERT_TRUE(result.ok()) << result.error().toStdString();
        path = result.value()->path();
        folder = result.value()->folder();
        EXPECT_EQ(QFileInfo(path).fileName(), QStringLiteral("..-..-evil.tesl"));
        EXPECT_EQ(QFileInfo(path).absolutePath(), QFileInfo(folder).absoluteFilePath());
        // The result's folder is a direct child of TMPDIR, here temp_.
        EXPECT_EQ(QFileInfo(folder).absolutePath(), QFileInfo(temp_.path()).absoluteFilePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), "content of /builds/..%2F..%2Fevil.tesl");
        EXPECT_EQ(permissions(folder), 0700u);
        EXPECT_EQ(permissions(path), 0600u);
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  QStringList{QStringLiteral("..-..-evil.tesl")});
    }
    // Leaving the block destroys the result, which removes the file and its folder and leaves
    // TMPDIR empty again.
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_TRUE(temporaryEntries().isEmpty());
}

TEST_F(FileLinkDownloadTest, FailuresLeaveNoFile) {
    // The fallback body "content of /team.tesl" is far longer than 5 bytes, so this limit makes
    // the second case fail.
    HttpLimits small;
    small.maxBodySize = 5;
    const struct {
        QString address;
        HttpLimits limits;
        QString error;
    } cases[] = {
        {server_.address(QStringLiteral("/missing.tesl")), {}, QStringLiteral("HTTP 404")},
        {server_.address(QStringLiteral("/team.tesl")), small,
         QStringLiteral("The response is larger than the limit of 5 bytes.")},
        {QString(), {}, QStringLiteral("\u201c\u201d is not a valid download address.")},
    };
    for (const auto& c : cases) {
        const FileLinkResult result = downloadFileLink(c.address, ProxyConfig{}, c.limits);
        EXPECT_FALSE(result.ok());
        EXPECT_EQ(result.error(), c.error);
    }
    // None of the three failures leaves a file or folder in TMPDIR, not even the oversized body
    // that had started arriving.
    EXPECT_TRUE(temporaryEntries().isEmpty());
}

TEST_F(FileLinkDownloadTest, TheClientDownloadsWithoutBlocking) {
    // The server answers only once the event loop below has run a timer: the
    // download can finish only if the caller's loop kept turning meanwhile.
    const auto loopTurned = std::make_shared<std::atomic<bool>>(false);
    server_.route("/team.tesl", test::answerWhenReleased(loopTurned, TestResponse{200, {}, "held team"}));

    HttpClient client;
    QEventLoop loop;
    std::vector<FileLinkResult> results;
    const auto collect = [&](FileLinkResult result) {
        results.push_back(std::move(result));
        if (results.size() == 2)
            loop.quit();
    };
    startFileLinkDownload(client, server_.address(QStringLiteral("/team.tesl")), collect);
    startFileLinkDownload(client, QStringLiteral("/no/host"), collect);
    // Even the invalid address, known to be bad at once, is reported through a queued call rather
    // than from inside startFileLinkDownload.
    EXPECT_TRUE(results.empty()) << "both report later, on the client's thread";
    QTimer::singleShot(0, &loop, [loopTurned] { loopTurned->store(true); });
    // A quit() before exec() would not stop the loop, so exec runs only while a result is still
    // missing.
    if (results.size() < 2)
        loop.exec();

    ASSERT_EQ(results.size(), 2u);
    // The invalid address is reported first: the download is held until then.
    EXPECT_EQ(results[0].error(), QStringLiteral("\u201c/no/host\u201d is not a valid download address."));
    ASSERT_TRUE(results[1].ok()) << results[1].error().toStdString();
    QFile file(results[1].value()->path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "held team");
}

} // namespace
} // namespace tessel
