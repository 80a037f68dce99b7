#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/net/HttpRequest.h"
#include "engine/net/HttpRequestOptions.h"

namespace Engine {

class HttpTransport;
class Runtime;

// Asynchronous HTTP GET requests. The transfers run on the runtime's transport, made with the
// first request (RuntimeOptions::HttpTransport; by default libcurl on one worker thread,
// CurlWorker); each result comes back through the runtime's main-thread queue, so a request
// becomes done at the start of a frame and never changes off the main thread. Call from the
// main thread only.
//
// - Redirects are followed, up to the transport's limit (CurlWorker::MaxRedirects; a browser's
//   own).
// - Only http and https addresses are fetched, redirects included: an address taken from a
//   downloaded document can never read a local file or speak another protocol.
// - A transfer that receives nothing for its stall limit is given up; there is no other
//   time-out beyond libcurl's connect defaults, so a slow but moving download still arrives.
// - A request may cap its body's size; a body over the cap is aborted as it streams.
// - While the device is offline a new request fails at once as a connection error, without
//   touching the network.
// - Every request is traced as "http" with phase "start" and, when it ends, phase "end" with
//   its outcome and status.
class HttpClient {
public:
    explicit HttpClient(Runtime& runtime);
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;
    // Cancels the transfers in flight and ends the transport. Their requests end as connection
    // errors without running their completion actions; nothing completes after this.
    ~HttpClient();

    // Thirty seconds without a byte: a phone on a weak or changing network (a handover, a
    // tunnel) can fall silent for several seconds and recover, but one silent for half a
    // minute has almost always lost the connection, and whatever waits on it should go on.
    static constexpr std::chrono::seconds DefaultStallLimit{30};

    std::shared_ptr<HttpRequest> Get(std::string url, HttpRequestOptions options = {});

    // The stall limit of requests that set none; at least a second.
    std::chrono::seconds StallLimit() const { return _stallLimit; }
    void SetStallLimit(std::chrono::seconds limit);

    // Requests started and not yet done.
    size_t InFlight() const { return _inFlight.size(); }

private:
    void Send(const std::shared_ptr<HttpRequest>& request, HttpRequestOptions options);
    void Finish(uint64_t id, HttpResult result);
    void Finish(HttpRequest& request, HttpResult result, bool runActions = true);
    // None when the build has no transport of its own and the runtime was given none.
    HttpTransport* Transport();

    Runtime& _runtime;
    // Posted completions check it, so none runs once the client is gone.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    std::map<uint64_t, std::shared_ptr<HttpRequest>> _inFlight;  // by id: start order
    uint64_t _nextId = 1;
    std::chrono::seconds _stallLimit = DefaultStallLimit;
    std::unique_ptr<HttpTransport> _transport;
};

}  // namespace Engine
