/*
 * Turns the user's proxy settings into a ProxyConfig and writes that onto a curl easy handle.
 * proxyConfigFor normalises the settings. applyProxyConfig first resets the handle through
 * clearProxy and then, unless no proxy is wanted, sets the address, the port, the type, tunnelling
 * and authentication. applyProxySettings chains the two.
 */
#include "net/proxy_settings.h"

namespace tessel {

namespace {

// Never gives None: only a disabled proxy gives None, in proxyConfigFor.
ProxyKind kindFor(ProxyType type) {
    switch (type) {
    case ProxyType::HttpOnly:
        return ProxyKind::Http;
    case ProxyType::HttpTunnel:
        return ProxyKind::HttpTunnel;
    case ProxyType::Socks4:
        return ProxyKind::Socks4;
    case ProxyType::Socks4a:
        return ProxyKind::Socks4a;
    case ProxyType::Socks5:
        return ProxyKind::Socks5;
    }
    // A value no settings file can produce: the first entry, as reading the file does.
    return ProxyKind::Http;
}

// The scheme prefixed to the proxy address and the curl proxy type that go with one kind.
struct CurlProxyKind {
    const char* scheme;
    long type;
};

// Socks5 uses "socks5h" so the proxy resolves host names. Http and HttpTunnel share the HTTP type
// and differ only in CURLOPT_HTTPPROXYTUNNEL. None never gets here.
CurlProxyKind curlKindFor(ProxyKind kind) {
    switch (kind) {
    case ProxyKind::Socks4:
        return {"socks4://", CURLPROXY_SOCKS4};
    case ProxyKind::Socks4a:
        return {"socks4a://", CURLPROXY_SOCKS4A};
    case ProxyKind::Socks5:
        return {"socks5h://", CURLPROXY_SOCKS5_HOSTNAME};
    case ProxyKind::None:
    case ProxyKind::Http:
    case ProxyKind::HttpTunnel:
        break;
    }
    return {"http://", CURLPROXY_HTTP};
}

// Resets the options applyProxyConfig sets, and for curl an empty proxy string means no proxy at
// all.
void clearProxy(CURL* handle) {
    curl_easy_setopt(handle, CURLOPT_PROXY, "");
    curl_easy_setopt(handle, CURLOPT_PROXYPORT, 0L);
    curl_easy_setopt(handle, CURLOPT_PROXYTYPE, static_cast<long>(CURLPROXY_HTTP));
    curl_easy_setopt(handle, CURLOPT_HTTPPROXYTUNNEL, 0L);
    curl_easy_setopt(handle, CURLOPT_PROXYUSERNAME, nullptr);
    curl_easy_setopt(handle, CURLOPT_PROXYPASSWORD, nullptr);
    curl_easy_setopt(handle, CURLOPT_NOPROXY, nullptr);
    curl_easy_setopt(handle, CURLOPT_PROXYAUTH, static_cast<long>(CURLAUTH_BASIC));
}

} // namespace

ProxyConfig proxyConfigFor(const Settings& settings) {
    ProxyConfig proxy;
    if (!settings.enabled)
        return proxy;
    proxy.kind = kindFor(settings.type);
    proxy.host = settings.server.trimmed();
    // Example: a port of 0 or 70000 becomes DefaultProxyPort, while 8080 is kept.
    proxy.port = settings.port >= 1 && settings.port <= 65535 ? settings.port : Settings::DefaultProxyPort;
    if (settings.basicAuth) {
        proxy.authenticate = true;
        proxy.username = settings.username;
        proxy.password = settings.password;
    }
    return proxy;
}

bool applyProxyConfig(CURL* handle, const ProxyConfig& proxy) {
    // Clearing first means every return, including the refusal below, leaves the handle without a
    // proxy.
    clearProxy(handle);
    if (proxy.kind == ProxyKind::None)
        return true;
    if (proxy.host.isEmpty())
        return false;

    const CurlProxyKind curlKind = curlKindFor(proxy.kind);
    // An IPv6 address goes between brackets; any other colon makes the address
    // invalid, so the transfer fails rather than going somewhere else.
    const QString host =
        proxy.host.contains(u':') && !proxy.host.startsWith(u'[') ? u'[' + proxy.host + u']' : proxy.host;
    const QByteArray address = QByteArray(curlKind.scheme) + host.toUtf8();
    // curl copies string options, so the temporaries may go after each call.
    curl_easy_setopt(handle, CURLOPT_PROXY, address.constData());
    // The port goes in its own option, so the address carries none.
    curl_easy_setopt(handle, CURLOPT_PROXYPORT, static_cast<long>(proxy.port));
    curl_easy_setopt(handle, CURLOPT_PROXYTYPE, curlKind.type);
    curl_easy_setopt(handle, CURLOPT_HTTPPROXYTUNNEL, proxy.kind == ProxyKind::HttpTunnel ? 1L : 0L);
    curl_easy_setopt(handle, CURLOPT_NOPROXY, "");
    // The same credentials serve an HTTP proxy (Basic) and SOCKS5 (user name and password method).
    if (proxy.authenticate) {
        curl_easy_setopt(handle, CURLOPT_PROXYUSERNAME, proxy.username.toUtf8().constData());
        curl_easy_setopt(handle, CURLOPT_PROXYPASSWORD, proxy.password.toUtf8().constData());
        curl_easy_setopt(handle, CURLOPT_PROXYAUTH, static_cast<long>(CURLAUTH_BASIC));
        curl_easy_setopt(handle, CURLOPT_SOCKS5_AUTH, static_cast<long>(CURLAUTH_BASIC));
    } else {
        curl_easy_setopt(handle, CURLOPT_SOCKS5_AUTH, static_cast<long>(CURLAUTH_NONE));
    }
    return true;
}

bool applyProxySettings(CURL* handle, const Settings& settings) {
    return applyProxyConfig(handle, proxyConfigFor(settings));
}

} // namespace tessel
