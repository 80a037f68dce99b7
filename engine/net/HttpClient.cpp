/*
 * Takes a GET from the call to its result. Get refuses what cannot be fetched, and Send files the
 * rest in _inFlight under an id and hands the transport only that id, the address and the options.
 * The transport's callback posts id and result to the main-thread queue, where Finish looks the
 * request up again and completes it. _inFlight and the requests are touched only on the main
 * thread, so they need no lock.
 */
#include "engine/net/HttpClient.h"

#include <algorithm>

#include "engine/device/Device.h"
#include "engine/net/HttpTransport.h"
#include "engine/runtime/Runtime.h"

#ifndef __EMSCRIPTEN__
#include "engine/net/CurlWorker.h"
#endif

namespace Engine {

namespace {

std::unique_ptr<HttpTransport> BuiltInTransport(std::string userAgent,
                                                HttpTransport::Finished finished) {
#ifdef __EMSCRIPTEN__
    // No libcurl on the web: the backend gives the runtime the browser's transport.
    (void)userAgent;
    (void)finished;
    return nullptr;
#else
    return std::make_unique<CurlWorker>(std::move(userAgent), std::move(finished));
#endif
}

}  // namespace

HttpClient::HttpClient(Runtime& runtime) : _runtime(runtime) {}

HttpClient::~HttpClient() {
    *_alive = false;
    // Ended before the map is emptied: once the transport is gone, no callback can come. A result
    // already posted but not yet run finds *_alive false and is dropped, so its request is still
    // in the map and ends as cancelled below.
    _transport.reset();
    auto abandoned = std::move(_inFlight);
    for (auto& [id, request] : abandoned) {
        Finish(*request,
               HttpResult::Failure(
                   HttpOutcome::ConnectionError,
                   "GET " + request->Url() + " was cancelled: the HTTP client shut down"),
               false);
    }
}

// A refused request comes back already done, so an action given to OnComplete runs at once, and no
// transport is made for it.
std::shared_ptr<HttpRequest> HttpClient::Get(std::string url, HttpRequestOptions options) {
    std::shared_ptr<HttpRequest> request(new HttpRequest(std::move(url)));
    Trace& trace = _runtime.GetTrace();
    if (trace.HasSinks()) {
        trace.Record("http", {{"phase", "start"}, {"url", request->Url()}});
    }
    if (!IsWebAddress(request->Url())) {
        Finish(*request, HttpResult::Failure(HttpOutcome::ConnectionError,
                                             "Cannot GET " + request->Url() +
                                                 ": only http and https addresses are allowed"));
    } else if (!_runtime.GetDevice().IsInternetReachable()) {
        Finish(*request,
               HttpResult::Failure(HttpOutcome::ConnectionError,
                                   "Cannot GET " + request->Url() + ": the device is offline"));
    } else {
        Send(request, options);
    }
    return request;
}

void HttpClient::SetStallLimit(std::chrono::seconds limit) {
    // A limit of 0 or below becomes 1 s. Transfers already sent keep theirs, since Send fixes it
    // at the start.
    _stallLimit = std::max(limit, std::chrono::seconds(1));
}

void HttpClient::Send(const std::shared_ptr<HttpRequest>& request, HttpRequestOptions options) {
    HttpTransport* transport = Transport();
    if (!transport) {
        Finish(*request, HttpResult::Failure(HttpOutcome::ConnectionError,
                                             "Cannot GET " + request->Url() +
                                                 ": this build has no HTTP transport"));
        return;
    }
    // libcurl counts the stall in whole seconds, and 0 would turn the check off.
    options.StallLimit =
        std::max(options.StallLimit.value_or(_stallLimit), std::chrono::seconds(1));
    uint64_t id = _nextId++;
    // Filed before Start, which may report a refusal from inside the call.
    _inFlight.emplace(id, request);
    transport->Start(id, request->Url(), options);
}

HttpTransport* HttpClient::Transport() {
    if (!_transport) {
        const ApplicationInfo& app = _runtime.Application();
        MainThreadQueue& mainThread = _runtime.MainThread();
        // May run on the transport's thread, so it holds the queue by reference and its own share
        // of the flag, and leaves `this` alone until the posted step has checked *alive on the
        // main thread.
        HttpTransport::Finished finished = [this, &mainThread, alive = _alive](uint64_t id,
                                                                               HttpResult result) {
            mainThread.Post([this, alive, id, result = std::move(result)]() mutable {
                if (*alive) {
                    Finish(id, std::move(result));
                }
            });
        };
        std::string userAgent = app.ProductName + "/" + app.Version;
        const HttpTransportFactory& factory = _runtime.Options().HttpTransport;
        _transport = factory ? factory(std::move(userAgent), std::move(finished))
                             : BuiltInTransport(std::move(userAgent), std::move(finished));
    }
    return _transport.get();
}

void HttpClient::Finish(uint64_t id, HttpResult result) {
    auto found = _inFlight.find(id);
    if (found == _inFlight.end()) {
        return;
    }
    // Held here and erased first: the request outlives its completion actions even if nobody else
    // keeps it, and an action that reads InFlight no longer counts it.
    std::shared_ptr<HttpRequest> request = std::move(found->second);
    _inFlight.erase(found);
    Finish(*request, std::move(result));
}

void HttpClient::Finish(HttpRequest& request, HttpResult result, bool runActions) {
    // Copied out because result is moved into the request last, after the log and trace, so the
    // end is recorded before any completion action runs.
    HttpOutcome outcome = result.Outcome;
    int32_t status = result.ResponseCode;
    if (outcome != HttpOutcome::Success) {
        _runtime.GetLog().Info(result.Error);
    }
    Trace& trace = _runtime.GetTrace();
    if (trace.HasSinks()) {
        trace.Record("http", {{"phase", "end"},
                              {"url", request.Url()},
                              {"outcome", HttpOutcomeName(outcome)},
                              {"status", status}});
    }
    request.Finish(std::move(result), runActions);
}

}  // namespace Engine
