/*
 * Tests the HTTP layer against the loopback test server. performHttpRequest is checked for
 * blocking requests with redirects, size limits, timeouts, scheme checks and form or multipart
 * bodies. formUrlEncode is checked on its own, and HttpClient for requests that run off the
 * caller's thread. The fixture registers all routes up front, with body sizes set around Cap so
 * the size limit is crossed just above it. Asynchronous tests drive the Qt event loop with waitFor
 * or timers. Routes built with answerWhenReleased answer only after the caller's loop has visibly
 * run.
 */
#include "http_test_server.h"
#include "net/http_client.h"
#include "net/http_transfer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

namespace tessel {
namespace {

using namespace std::chrono_literals;
using test::HttpTestServer;
using test::ReceivedRequest;
using test::TestResponse;

// Builds a 200 response. With chunked set, the body goes out in Transfer-Encoding chunks without a
// Content-Length, so the client cannot know the size beforehand.
TestResponse bodyResponse(const QByteArray& body, bool chunked = false) {
    TestResponse response;
    response.body = body;
    response.chunked = chunked;
    return response;
}

HttpRequest get(const QUrl& url, const HttpLimits& limits = {}) {
    HttpRequest request;
    request.url = url;
    request.limits = limits;
    return request;
}

// Runs the event loop until the callback's flag is set. The limit only keeps a
// broken test from hanging: it is far beyond anything a busy machine needs.
bool waitFor(const bool& done, std::chrono::milliseconds limit = 60s) {
    // done is a reference, so the callback that sets it ends the loop. Events are processed for at
    // most 20 ms per round before the flag and the limit are checked again.
    QElapsedTimer timer;
    timer.start();
    while (!done && timer.elapsed() < limit.count())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done;
}

class HttpTransferTest : public testing::Test {
protected:
    HttpTransferTest() {
        server_.route("/team.tesl", bodyResponse("team file"));
        server_.route("/missing", TestResponse{404, {}, "not here"});
        // A relative Location, resolved against the server's own address.
        server_.route("/redirect", TestResponse::redirect("/team.tesl"));
        server_.route("/redirect-absolute",
                      TestResponse::redirect(server_.url(QStringLiteral("/team.tesl")).toEncoded(), 301));
        // Redirects to non-web schemes, which must not be followed.
        server_.route("/redirect-file", TestResponse::redirect("file:///etc/hostname"));
        server_.route("/redirect-ftp", TestResponse::redirect("ftp://127.0.0.1/team.tesl"));
        // Points to itself, so following it never ends unless redirects are counted.
        server_.route("/loop", TestResponse::redirect("/loop"));
        // Exactly Cap bytes is allowed; one byte more is not.
        server_.route("/exact", bodyResponse(QByteArray(Cap, 'x')));
        server_.route("/big", bodyResponse(QByteArray(Cap + 1, 'x')));
        // Five times the limit, sent in chunks, so the size becomes known only while receiving.
        server_.route("/big-chunked", bodyResponse(QByteArray(5 * Cap, 'x'), true));
        // Far later than any limit the tests set: an error proves the limit.
        TestResponse silent = bodyResponse("late");
        silent.delay = 120s;
        server_.route("/silent", silent);
        // Starts the answer, then goes quiet.
        TestResponse stalled = bodyResponse("late");
        // Sends only the first byte of the status line, "H", then waits, so the transfer has
        // started when it stalls.
        stalled.sendBeforeDelay = 1;
        stalled.delay = 120s;
        server_.route("/stalled", stalled);
    }

    static constexpr qsizetype Cap = 10000;
    HttpTestServer server_;
};

TEST_F(HttpTransferTest, ResponsesAndTheirFailures) {
    const QString tooLarge = QStringLiteral("The response is larger than the limit of 10000 bytes.");
    HttpLimits small;
    small.maxBodySize = Cap;
    const struct {
        const char* target;
        int status;
        QByteArray body;
        QString error; // a part of it
    } cases[] = {
        {"/team.tesl", 200, "team file", {}},
        {"/missing", 404, "not here", QStringLiteral("HTTP 404")},
        {"/redirect", 200, "team file", {}},
        {"/redirect-absolute", 200, "team file", {}},
        {"/exact", 200, QByteArray(Cap, 'x'), {}},
        {"/big", 0, {}, tooLarge},
        {"/big-chunked", 200, {}, tooLarge},
        {"/redirect-file", 302, {}, QStringLiteral("file")},
        {"/redirect-ftp", 302, {}, QStringLiteral("ftp")},
        {"/loop", 302, {}, QStringLiteral("redirects")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        const HttpResponse response =
            performHttpRequest(get(server_.url(QString::fromLatin1(c.target)), small), ProxyConfig{});
        // An empty expected error means success. QString::contains of an empty string is always
        // true, so the next check tests only the failing cases.
        EXPECT_EQ(response.ok(), c.error.isEmpty()) << response.error.toStdString();
        EXPECT_TRUE(response.error.contains(c.error)) << response.error.toStdString();
        // A status of 0 in the table leaves the status unchecked, as for /big.
        if (c.status != 0) {
            EXPECT_EQ(response.status, c.status);
        }
        // A failed transfer keeps no body, not even the part already received.
        EXPECT_EQ(response.body, c.body);
    }
}

TEST_F(HttpTransferTest, OnlyWebAddressesAreFetched) {
    for (const char* url :
         {"file:///etc/hostname", "ftp://127.0.0.1/x", "http:///nohost", "not an address"}) {
        // Besides the non-web schemes, a missing host and text that is no address get the same
        // message, before anything is sent.
        const HttpResponse response = performHttpRequest(get(QUrl(QString::fromLatin1(url))), ProxyConfig{});
        EXPECT_TRUE(response.error.contains(QStringLiteral("is not an http or https address"))) << url;
        EXPECT_TRUE(response.body.isEmpty());
    }
}

TEST_F(HttpTransferTest, SlowServersTimeOut) {
    HttpLimits quickTotal;
    // The total limit covers the whole transfer; the stall limit fires when no data arrives for
    // that long. The library words the two errors differently.
    quickTotal.totalTimeout = 500ms;
    HttpLimits quickStall;
    quickStall.stallTimeout = 1s;
    const struct {
        const char* name;
        QUrl url;
        HttpLimits limits;
        QString error; // a part of the transfer library's message
    } cases[] = {
        {"no answer", server_.url(QStringLiteral("/silent")), quickTotal, QStringLiteral("timed out")},
        {"no answer, stall limit", server_.url(QStringLiteral("/silent")), quickStall,
         QStringLiteral("too slow")},
        {"stops answering", server_.url(QStringLiteral("/stalled")), quickStall, QStringLiteral("too slow")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The server would answer after two minutes: the limit's message shows
        // the transfer was stopped by it, with no clock that load could upset.
        const HttpResponse response = performHttpRequest(get(c.url, c.limits), ProxyConfig{});
        EXPECT_FALSE(response.ok());
        EXPECT_TRUE(response.error.contains(c.error)) << response.error.toStdString();
    }
}

TEST_F(HttpTransferTest, FormAndMultipartPosts) {
    server_.route("/form", [](const ReceivedRequest&) { return bodyResponse("stored"); });

    HttpRequest form;
    form.method = HttpMethod::Post;
    form.url = server_.url(QStringLiteral("/form"));
    // The value holds '<', '"', '=' and '/', all of which appear escaped in the body checked
    // below.
    form.body = formUrlEncode({{QStringLiteral("reqbody"), QStringLiteral("<a b=\"1\"/>")}});
    form.headers.append({QByteArray("Accept"), QByteArray("text/html")});
    EXPECT_EQ(performHttpRequest(form, ProxyConfig{}).body, "stored");

    HttpRequest multipart;
    multipart.method = HttpMethod::PostMultipart;
    multipart.url = server_.url(QStringLiteral("/form"));
    // The length argument keeps the zero byte inside, where a plain C string would end.
    const QByteArray picture("\x89PNG\r\n\0\1\2", 9);
    // The first field has no file name or type, so it is a plain text part. The second is a file
    // part with a non-ASCII name.
    multipart.fields = {{"key", "ABCDEFG0123", {}, {}},
                        {"data", picture, QStringLiteral("Team \u00e4.png"), "image/png"}};
    EXPECT_EQ(performHttpRequest(multipart, ProxyConfig{}).body, "stored");

    const QList<ReceivedRequest> received = server_.requests();
    ASSERT_EQ(received.size(), 2);
    EXPECT_EQ(received[0].method, "POST");
    // Space becomes '+', and the other reserved characters become percent escapes.
    EXPECT_EQ(received[0].body, "reqbody=%3Ca+b%3D%221%22%2F%3E");
    EXPECT_EQ(received[0].header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(received[0].header("Accept"), "text/html");
    // The request carries no Expect header, so the body is sent without waiting for an interim
    // answer.
    EXPECT_TRUE(received[0].header("Expect").isEmpty());

    EXPECT_TRUE(received[1].header("Content-Type").startsWith("multipart/form-data; boundary="));
    const QByteArray& body = received[1].body;
    EXPECT_TRUE(body.contains("Content-Disposition: form-data; name=\"key\"\r\n\r\nABCDEFG0123\r\n"));
    // "\xc3\xa4" is the UTF-8 form of ä: the file name is sent as raw UTF-8, not escaped.
    EXPECT_TRUE(
        body.contains("Content-Disposition: form-data; name=\"data\"; filename=\"Team \xc3\xa4.png\"\r\n"
                      "Content-Type: image/png\r\n\r\n" +
                      picture + "\r\n"));
}

// '*' is escaped as %2A while '~', '-', '.' and '_' stay. ü becomes its two UTF-8 bytes %C3%BC. An
// empty list gives an empty body.
TEST(HttpRequest, FormUrlEncodeEscapesAllButUnreservedCharacters) {
    EXPECT_EQ(formUrlEncode({}), QByteArray());
    EXPECT_EQ(formUrlEncode({{QStringLiteral("a b"), QStringLiteral("x&y=z+1")},
                             {QStringLiteral("name"), QStringLiteral("M\u00fcller ~-._*")}}),
              "a+b=x%26y%3Dz%2B1&name=M%C3%BCller+~-._%2A");
}

// The client's work happens off its thread; results come back on it.
TEST_F(HttpTransferTest, TheClientDeliversOnItsOwnThread) {
    // 300000 bytes, chunked, so progress is reported over many reads.
    server_.route("/large", bodyResponse(QByteArray(300000, 'y'), true));
    HttpClient client;
    bool done = false;
    HttpResponse result;
    QThread* callbackThread = nullptr;
    HttpProgress lastProgress;
    int finishedSignals = 0;
    // Keeps only the latest progress report; its received count must reach the full size by the
    // end.
    QObject::connect(&client, &HttpClient::progress,
                     [&](HttpClient::RequestId, const HttpProgress& p) { lastProgress = p; });
    QObject::connect(&client, &HttpClient::finished,
                     [&](HttpClient::RequestId, const HttpResponse&) { ++finishedSignals; });

    // The server answers only after the caller's timer has run five times: the
    // caller's event loop kept running while the request was in flight.
    const auto ticked = std::make_shared<std::atomic<bool>>(false);
    server_.route("/slow", test::answerWhenReleased(ticked, bodyResponse("late but fine")));
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&ticks, ticked] {
        if (++ticks >= 5)
            ticked->store(true);
    });
    // Fires every 10 ms; after five ticks the /slow handler is released.
    ticker.start(10);
    client.get(server_.url(QStringLiteral("/slow")), [&](const HttpResponse& response) {
        result = response;
        callbackThread = QThread::currentThread();
        done = true;
    });
    // The request counts as pending from the call on, before any event is processed.
    EXPECT_EQ(client.pendingCount(), 1);
    ASSERT_TRUE(waitFor(done));
    EXPECT_EQ(result.body, "late but fine");
    EXPECT_EQ(callbackThread, QThread::currentThread());
    // At least five ticks ran while the request was open, so the caller's loop was never blocked.
    EXPECT_GE(ticks, 5);
    EXPECT_EQ(client.pendingCount(), 0);

    done = false;
    client.get(server_.url(QStringLiteral("/large")), [&](const HttpResponse& response) {
        result = response;
        done = true;
    });
    ASSERT_TRUE(waitFor(done));
    EXPECT_EQ(result.body.size(), 300000);
    // Delivers any progress signal still queued after the callback.
    QCoreApplication::processEvents();
    EXPECT_EQ(lastProgress.received, 300000);
    // One finished signal per request: one for /slow and one for /large.
    EXPECT_EQ(finishedSignals, 2);
}

TEST_F(HttpTransferTest, CancellingAndDestroyingStopTheTransfer) {
    {
        HttpClient client;
        bool done = false;
        HttpResponse result;
        const HttpClient::RequestId id =
            client.get(server_.url(QStringLiteral("/silent")), [&](const HttpResponse& response) {
                result = response;
                done = true;
            });
        // The client is the timer's context, so the cancel runs on the client's thread, and not at
        // all once the client is gone.
        QTimer::singleShot(100, &client, [&client, id] { client.cancel(id); });
        ASSERT_TRUE(waitFor(done)) << "the server would have answered after two minutes";
        // The cancelled request still gets its callback, with this fixed message.
        EXPECT_EQ(result.error, QStringLiteral("The transfer was cancelled."));
    }
    {
        bool called = false;
        QElapsedTimer timer;
        {
            HttpClient client;
            client.get(server_.url(QStringLiteral("/silent")),
                       [&called](const HttpResponse&) { called = true; });
            // Lets the request start before the client is destroyed.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
            timer.start();
        }
        // Not waiting for the server's answer, two minutes away.
        EXPECT_LT(timer.elapsed(), 60000);
        QCoreApplication::processEvents();
        // Destroying the client drops the open request's callback; no queued call reaches it
        // later.
        EXPECT_FALSE(called);
    }
    {
        // A callback may destroy the client that calls it.
        auto* client = new HttpClient;
        bool done = false;
        client->get(server_.url(QStringLiteral("/team.tesl")), [&](const HttpResponse& response) {
            EXPECT_EQ(response.body, "team file");
            // The client is deleted while its own delivery is still on the stack, and the test
            // expects this to run through.
            delete client;
            done = true;
        });
        ASSERT_TRUE(waitFor(done));
    }
}

TEST_F(HttpTransferTest, TheClientUsesItsProxyAndLimits) {
    // A SOCKS 5 proxy on the loopback that records each connection's target and answers every
    // request with "proxied".
    test::ProxyTestServer proxy(test::ProxyTestServer::Protocol::Socks5);
    HttpClient client;
    Settings settings;
    settings.enabled = true;
    settings.type = ProxyType::Socks5;
    settings.server = QStringLiteral("127.0.0.1");
    settings.port = proxy.port();
    client.applyProxySettings(settings);
    HttpLimits small;
    small.maxBodySize = 3;
    client.setLimits(small);

    bool done = false;
    HttpResponse result;
    // A .test host does not resolve, so the request can work only because the proxy receives the
    // name itself.
    client.get(QUrl(QStringLiteral("http://files.tessel.test/team.tesl")), [&](const HttpResponse& response) {
        result = response;
        done = true;
    });
    ASSERT_TRUE(waitFor(done));
    // The proxy's body "proxied" is 7 bytes, above the client's limit of 3, which shows that
    // setLimits applied to this request.
    EXPECT_EQ(result.error, QStringLiteral("The response is larger than the limit of 3 bytes."));
    ASSERT_EQ(proxy.visits().size(), 1);
    // The name reached the proxy unresolved, with the http default port 80.
    EXPECT_EQ(proxy.visits()[0].target, "files.tessel.test:80");
}

} // namespace
} // namespace tessel
