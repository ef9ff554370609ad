#pragma once

#include "net/http_request.h"
#include "net/proxy_settings.h"

#include <functional>

namespace tessel {

// Optional hooks of a transfer; both are called on the thread running it.
struct TransferHooks {
    // Asked about once a second and on every progress; true stops the transfer.
    std::function<bool()> cancelled;
    std::function<void(const HttpProgress&)> progress;
};

// Initialises the transfer library for the process; later calls do nothing.
void ensureCurlInitialized();

// Runs the request to its end on the calling thread, which it blocks: use it on a
// worker thread, in tests and in the command-line tool. Only http and https are
// fetched, redirects are followed to http and https addresses only, the proxy is
// set up for this transfer alone and the limits of the request hold.
HttpResponse performHttpRequest(const HttpRequest& request, const ProxyConfig& proxy,
                                const TransferHooks& hooks = {});

} // namespace tessel
