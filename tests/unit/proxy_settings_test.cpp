/*
 * Tests how proxy settings become a ProxyConfig and how performHttpRequest and applyProxySettings
 * use it. proxyConfigFor maps each ProxyType to a ProxyKind, trims the server, replaces ports out
 * of range and drops the credentials unless basic authentication is on. The other tests send real
 * requests through a local ProxyTestServer for each protocol and check what it saw. They also
 * check that a refused client fails, that proxy environment variables never decide, that an empty
 * server sends nothing, and that a reused curl handle goes direct again.
 */
#include "http_test_server.h"
#include "net/http_transfer.h"
#include "net/proxy_settings.h"
#include "settings/settings.h"
#include "test_support.h"

#include <gtest/gtest.h>

namespace tessel {
namespace {

using test::HttpTestServer;
using test::ProxyTestServer;
using test::ScopedEnv;

// Credentials are always filled in, so each case shows that basicAuth alone decides whether
// proxyConfigFor keeps them.
Settings proxySettings(ProxyType type, const QString& server, int port, bool basicAuth = false) {
    Settings settings;
    settings.enabled = true;
    settings.type = type;
    settings.server = server;
    settings.port = port;
    settings.basicAuth = basicAuth;
    settings.username = QStringLiteral("alice");
    settings.password = QStringLiteral("s3cret:pw");
    return settings;
}

TEST(ProxySettings, ProxyConfigForFollowsTheSettings) {
    const QString user = QStringLiteral("alice");
    const QString password = QStringLiteral("s3cret:pw");
    Settings off = proxySettings(ProxyType::Socks5, QStringLiteral("proxy.example"), 1080, true);
    off.enabled = false;
    Settings unknownType = proxySettings(ProxyType::Socks4, QStringLiteral("p"), 3128);
    // A value with no matching case; the expected result falls back to Http, keeping the server
    // and port.
    unknownType.type = static_cast<ProxyType>(9);

    // Expected configs are read by position: kind, server, port, whether to authenticate, user,
    // password. User and password stay empty whenever authentication is off.
    const struct {
        const char* name;
        Settings settings;
        ProxyConfig expected;
    } cases[] = {
        {"off", off, ProxyConfig{}},
        {"http without auth drops the credentials",
         proxySettings(ProxyType::HttpOnly, QStringLiteral(" proxy.example "), 8080),
         {ProxyKind::Http, QStringLiteral("proxy.example"), 8080, false, {}, {}}},
        {"http with auth",
         proxySettings(ProxyType::HttpOnly, QStringLiteral("proxy.example"), 8080, true),
         {ProxyKind::Http, QStringLiteral("proxy.example"), 8080, true, user, password}},
        {"tunnel",
         proxySettings(ProxyType::HttpTunnel, QStringLiteral("10.0.0.1"), 3128, true),
         {ProxyKind::HttpTunnel, QStringLiteral("10.0.0.1"), 3128, true, user, password}},
        {"socks4",
         proxySettings(ProxyType::Socks4, QStringLiteral("s"), 1080),
         {ProxyKind::Socks4, QStringLiteral("s"), 1080, false, {}, {}}},
        {"socks4a",
         proxySettings(ProxyType::Socks4a, QStringLiteral("s"), 1080, true),
         {ProxyKind::Socks4a, QStringLiteral("s"), 1080, true, user, password}},
        {"socks5",
         proxySettings(ProxyType::Socks5, QStringLiteral("s"), 1080, true),
         {ProxyKind::Socks5, QStringLiteral("s"), 1080, true, user, password}},
        {"port 0",
         proxySettings(ProxyType::Socks5, QStringLiteral("s"), 0),
         {ProxyKind::Socks5, QStringLiteral("s"), 80, false, {}, {}}},
        {"port too large",
         proxySettings(ProxyType::Socks5, QStringLiteral("s"), 65536),
         {ProxyKind::Socks5, QStringLiteral("s"), 80, false, {}, {}}},
        {"no server",
         proxySettings(ProxyType::HttpTunnel, QStringLiteral("  "), 3128),
         {ProxyKind::HttpTunnel, QString(), 3128, false, {}, {}}},
        {"unknown type", unknownType, {ProxyKind::Http, QStringLiteral("p"), 3128, false, {}, {}}},
    };
    // Port 0 and port 65536 both come out as 80, and a server of only blanks comes out empty with
    // the port kept.
    for (const auto& c : cases)
        EXPECT_EQ(proxyConfigFor(c.settings), c.expected) << c.name;
}

// Every kind of proxy really carries the request: the proxy double answers it
// itself, and the address behind it either does not resolve here (the proxy
// resolves it) or has nothing listening.
TEST(ProxySettings, RequestsGoThroughEveryKindOfProxy) {
    using Protocol = ProxyTestServer::Protocol;
    // The pair the double requires whenever a case has basicAuth set.
    const std::pair<QByteArray, QByteArray> credentials{"alice", "s3cret:pw"};
    // target is the host:port the proxy is asked to reach, with 80 filled in when the URL names no
    // port. requestLine is how the request began at the double: the full URL for a plain HTTP
    // proxy, the path alone inside a tunnel or SOCKS connection. The SOCKS4 cases use a numeric
    // address, since SOCKS4 carries no host names.
    const struct {
        ProxyType type;
        Protocol protocol;
        bool basicAuth;
        const char* url;
        QByteArray target;
        QByteArray requestLine;
    } cases[] = {
        {ProxyType::HttpOnly, Protocol::Http, false, "http://files.tessel.test:8080/team.tesl",
         "files.tessel.test:8080", "GET http://files.tessel.test:8080/team.tesl"},
        {ProxyType::HttpOnly, Protocol::Http, true, "http://files.tessel.test/team.tesl",
         "files.tessel.test:80", "GET http://files.tessel.test/team.tesl"},
        {ProxyType::HttpTunnel, Protocol::Connect, false, "http://files.tessel.test:8080/team.tesl",
         "files.tessel.test:8080", "GET /team.tesl"},
        {ProxyType::HttpTunnel, Protocol::Connect, true, "http://files.tessel.test/team.tesl",
         "files.tessel.test:80", "GET /team.tesl"},
        {ProxyType::Socks4, Protocol::Socks4, false, "http://127.0.0.1:9/team.tesl", "127.0.0.1:9",
         "GET /team.tesl"},
        {ProxyType::Socks4, Protocol::Socks4, true, "http://127.0.0.1:9/team.tesl", "127.0.0.1:9",
         "GET /team.tesl"},
        {ProxyType::Socks4a, Protocol::Socks4a, false, "http://files.tessel.test:8080/team.tesl",
         "files.tessel.test:8080", "GET /team.tesl"},
        {ProxyType::Socks4a, Protocol::Socks4a, true, "http://files.tessel.test/team.tesl",
         "files.tessel.test:80", "GET /team.tesl"},
        {ProxyType::Socks5, Protocol::Socks5, false, "http://files.tessel.test:8080/team.tesl",
         "files.tessel.test:8080", "GET /team.tesl"},
        {ProxyType::Socks5, Protocol::Socks5, true, "http://files.tessel.test/team.tesl",
         "files.tessel.test:80", "GET /team.tesl"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << static_cast<int>(c.type) << " auth " << c.basicAuth);
        // With basicAuth the double insists on the credentials.
        ProxyTestServer proxy(c.protocol, c.basicAuth ? std::optional(credentials) : std::nullopt);
        HttpRequest request;
        request.url = QUrl(QString::fromLatin1(c.url));
        const HttpResponse response = performHttpRequest(
            request,
            proxyConfigFor(proxySettings(c.type, QStringLiteral("127.0.0.1"), proxy.port(), c.basicAuth)));

        EXPECT_TRUE(response.ok()) << response.error.toStdString();
        EXPECT_EQ(response.body, "proxied");
        const QList<ProxyTestServer::Visit> visits = proxy.visits();
        // Each request reaches the double exactly once, whatever the protocol.
        ASSERT_EQ(visits.size(), 1);
        EXPECT_EQ(visits[0].target, c.target);
        EXPECT_EQ(visits[0].requestLine, c.requestLine);
        // Credentials reach the double only when basicAuth is on, and then the user is "alice".
        EXPECT_EQ(visits[0].sentCredentials, c.basicAuth);
        EXPECT_EQ(visits[0].user, c.basicAuth ? QByteArray("alice") : QByteArray());
    }
}

TEST(ProxySettings, AProxyThatRefusesTheClientFailsTheRequest) {
    using Protocol = ProxyTestServer::Protocol;
    const std::pair<ProxyType, Protocol> kinds[] = {
        {ProxyType::HttpOnly, Protocol::Http}, {ProxyType::HttpTunnel, Protocol::Connect},
        {ProxyType::Socks4, Protocol::Socks4}, {ProxyType::Socks4a, Protocol::Socks4a},
        {ProxyType::Socks5, Protocol::Socks5},
    };
    for (const auto& [type, protocol] : kinds) {
        SCOPED_TRACE(static_cast<int>(type));
        // The double wants "bob", while the settings send "alice", so every kind of proxy is
        // refused.
        ProxyTestServer proxy(protocol, std::pair<QByteArray, QByteArray>{"bob", "other"});
        HttpRequest request;
        request.url = QUrl(QStringLiteral("http://127.0.0.1:9/team.tesl"));
        const HttpResponse response = performHttpRequest(
            request, proxyConfigFor(proxySettings(type, QStringLiteral("127.0.0.1"), proxy.port(), true)));
        EXPECT_FALSE(response.ok());
        EXPECT_NE(response.body, "proxied");
        // Exactly one refusal per request, so the client does not retry.
        EXPECT_EQ(proxy.refused(), 1);
    }
}

// The settings alone decide: proxy variables of the environment are never used.
TEST(ProxySettings, TheEnvironmentNeverChoosesTheProxy) {
    HttpTestServer server;
    server.route("/team.tesl", test::TestResponse{200, {}, "direct"});
    ProxyTestServer envProxy(ProxyTestServer::Protocol::Http);
    const QString envProxyAddress = QStringLiteral("http://127.0.0.1:%1").arg(envProxy.port());
    HttpRequest request;
    request.url = server.url(QStringLiteral("/team.tesl"));
    {
        // With http_proxy and ALL_PROXY both pointing at envProxy, an empty ProxyConfig must still
        // reach the server directly.
        const ScopedEnv http("http_proxy", envProxyAddress);
        const ScopedEnv all("ALL_PROXY", envProxyAddress);
        const HttpResponse response = performHttpRequest(request, ProxyConfig{});
        EXPECT_EQ(response.body, "direct") << response.error.toStdString();
        EXPECT_TRUE(envProxy.visits().isEmpty());
    }
    {
        ProxyTestServer proxy(ProxyTestServer::Protocol::Socks5);
        // "*" in both spellings would exempt every host if the environment were heeded; the Socks5
        // proxy from the settings must still carry the request.
        const ScopedEnv noProxy("no_proxy", QStringLiteral("*"));
        const ScopedEnv noProxyUpper("NO_PROXY", QStringLiteral("*"));
        const HttpResponse response = performHttpRequest(
            request,
            proxyConfigFor(proxySettings(ProxyType::Socks5, QStringLiteral("127.0.0.1"), proxy.port())));
        EXPECT_EQ(response.body, "proxied") << response.error.toStdString();
        EXPECT_EQ(proxy.visits().size(), 1);
    }
}

TEST(ProxySettings, AProxyWithoutServerSendsNothing) {
    HttpTestServer server;
    server.route("/team.tesl", test::TestResponse{200, {}, "direct"});
    HttpRequest request;
    request.url = server.url(QStringLiteral("/team.tesl"));
    // The proxy is enabled with an empty server name, so the request fails before anything is
    // sent.
    const HttpResponse response =
        performHttpRequest(request, proxyConfigFor(proxySettings(ProxyType::HttpOnly, QString(), 8080)));
    EXPECT_EQ(response.error, QStringLiteral("The proxy is switched on, but no proxy server is set."));
    // The target server saw no request, so there was no fallback to a direct connection.
    EXPECT_TRUE(server.requests().isEmpty());
}

// The libcurl write callback: it appends size × count bytes to the QByteArray given as user data.
// Returning the full count tells libcurl that every byte was taken.
size_t collect(char* data, size_t size, size_t count, void* user) {
    static_cast<QByteArray*>(user)->append(data, static_cast<qsizetype>(size * count));
    return size * count;
}

// A handle set up for a proxy and then for none goes direct again.
TEST(ProxySettings, ApplyProxySettingsResetsAReusedHandle) {
    HttpTestServer server;
    server.route("/team.tesl", test::TestResponse{200, {}, "direct"});
    ProxyTestServer proxy(ProxyTestServer::Protocol::Connect,
                          std::pair<QByteArray, QByteArray>{"alice", "s3cret:pw"});
    // libcurl's global setup runs before a handle is made.
    ensureCurlInitialized();
    CURL* handle = curl_easy_init();
    ASSERT_NE(handle, nullptr);
    QByteArray body;
    const QByteArray url = server.url(QStringLiteral("/team.tesl")).toEncoded();
    curl_easy_setopt(handle, CURLOPT_URL, url.constData());
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &body);

    Settings settings = proxySettings(ProxyType::HttpTunnel, QStringLiteral("127.0.0.1"), proxy.port(), true);
    // First use: an HTTP tunnel with authentication, answered by the double itself.
    ASSERT_TRUE(applyProxySettings(handle, settings));
    EXPECT_EQ(curl_easy_perform(handle), CURLE_OK);
    EXPECT_EQ(body, "proxied");

    body.clear();
    // The same handle with the proxy switched off must now reach the server directly.
    settings.enabled = false;
    ASSERT_TRUE(applyProxySettings(handle, settings));
    EXPECT_EQ(curl_easy_perform(handle), CURLE_OK);
    EXPECT_EQ(body, "direct");
    // One visit to the proxy and one request at the server: the first transfer never reached the
    // server, and the second never touched the proxy.
    EXPECT_EQ(proxy.visits().size(), 1);
    EXPECT_EQ(server.requests().size(), 1);
    curl_easy_cleanup(handle);
}

} // namespace
} // namespace tessel
