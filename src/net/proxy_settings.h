#pragma once

#include "settings/settings.h"

#include <QString>
#include <curl/curl.h>

namespace tessel {

// How a connection reaches the outside.
enum class ProxyKind {
    None,
    Http,       // the HTTP client's own proxy (https goes through CONNECT anyway)
    HttpTunnel, // CONNECT through the HTTP proxy for every connection
    Socks4,     // the host name is resolved here
    Socks4a,    // the proxy resolves the host name
    Socks5,     // the proxy resolves the host name
};

struct ProxyConfig {
    ProxyKind kind = ProxyKind::None;
    QString host;
    int port = 0;
    // Sent only when the user asked for authentication at the proxy.
    bool authenticate = false;
    QString username;
    QString password;

    bool operator==(const ProxyConfig&) const = default;
};

// The proxy the settings ask for. A proxy that is off gives ProxyKind::None; the
// server is trimmed; a port outside 1 to 65535 becomes the default port; the user
// name and password are kept only with basicAuth on. A proxy that is on with an
// empty server keeps its kind and an empty host (applyProxyConfig refuses it).
ProxyConfig proxyConfigFor(const Settings& settings);

// Sets every proxy option of the transfer handle, so a reused handle keeps
// nothing of an earlier set-up.
//
// ProxyKind::None sets the proxy to "" on purpose: the settings are the only
// source of the proxy, so the http_proxy / all_proxy environment variables are
// never picked up. With a proxy the list of hosts that bypass it is set to "" for
// the same reason (no_proxy is ignored). The proxy's address carries the scheme of
// its kind, so a scheme typed into the server field cannot change the kind.
//
// False, with the handle set to no proxy, when a proxy is asked for without a
// host; the transfer must then not be started.
bool applyProxyConfig(CURL* handle, const ProxyConfig& proxy);

// applyProxyConfig(handle, proxyConfigFor(settings)).
bool applyProxySettings(CURL* handle, const Settings& settings);

} // namespace tessel
