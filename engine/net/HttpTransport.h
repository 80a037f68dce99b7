#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/net/HttpRequestOptions.h"
#include "engine/net/HttpResult.h"

namespace Engine {

// What carries the HttpClient's transfers: libcurl on a worker thread on the desktop
// (CurlWorker), the browser's fetch on the web. Every transport keeps the client's promises:
// only http and https addresses, redirects included; the options' stall limit and body cap; the
// same outcomes and error texts (HttpResult's own, where the texts are not the library's).
class HttpTransport {
public:
    // Called once when a transfer ends, on whatever thread the transport runs it (from inside
    // Start too, for a transfer refused at once); never after the destructor returns.
    using Finished = std::function<void(uint64_t id, HttpResult result)>;

    virtual ~HttpTransport() = default;

    // The options' stall limit is set (at least a second). Transfers in flight when the
    // transport is destroyed are abandoned without a result.
    virtual void Start(uint64_t id, std::string url, HttpRequestOptions options) = 0;
};

// Makes a runtime's transport when its first request starts (RuntimeOptions::HttpTransport).
// `userAgent` is the product and its version, for transports that may name themselves.
using HttpTransportFactory = std::function<std::unique_ptr<HttpTransport>(
    std::string userAgent, HttpTransport::Finished finished)>;

// "http://..." or "https://...", any case. Anything else, a missing scheme included, is refused
// before a library could guess a scheme or read the address as relative to something.
bool IsWebAddress(std::string_view url);

}  // namespace Engine
