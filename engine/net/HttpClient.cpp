#include "engine/net/HttpClient.h"

#include <algorithm>
#include <cctype>

#include "engine/device/Device.h"
#include "engine/net/CurlWorker.h"
#include "engine/runtime/Runtime.h"

namespace Engine {

namespace {

// "http://..." or "https://...", any case. Anything else, a missing scheme included, is refused
// before curl could guess one.
bool HasWebScheme(std::string_view url) {
    size_t end = url.find("://");
    if (end == std::string_view::npos) {
        return false;
    }
    std::string scheme;
    for (char c : url.substr(0, end)) {
        scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return scheme == "http" || scheme == "https";
}

}  // namespace

HttpClient::HttpClient(Runtime& runtime) : _runtime(runtime) {}

HttpClient::~HttpClient() {
    *_alive = false;
    _worker.reset();
    auto abandoned = std::move(_inFlight);
    for (auto& [id, request] : abandoned) {
        Finish(*request,
               HttpResult::Failure(
                   HttpOutcome::ConnectionError,
                   "GET " + request->Url() + " was cancelled: the HTTP client shut down"),
               false);
    }
}

std::shared_ptr<HttpRequest> HttpClient::Get(std::string url, HttpRequestOptions options) {
    std::shared_ptr<HttpRequest> request(new HttpRequest(std::move(url)));
    Trace& trace = _runtime.GetTrace();
    if (trace.HasSinks()) {
        trace.Record("http", {{"phase", "start"}, {"url", request->Url()}});
    }
    if (!HasWebScheme(request->Url())) {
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
    _stallLimit = std::max(limit, std::chrono::seconds(1));
}

void HttpClient::Send(const std::shared_ptr<HttpRequest>& request, HttpRequestOptions options) {
    // libcurl counts the stall in whole seconds, and 0 would turn the check off.
    options.StallLimit =
        std::max(options.StallLimit.value_or(_stallLimit), std::chrono::seconds(1));
    uint64_t id = _nextId++;
    _inFlight.emplace(id, request);
    Worker().Start(id, request->Url(), options);
}

CurlWorker& HttpClient::Worker() {
    if (!_worker) {
        const ApplicationInfo& app = _runtime.Application();
        MainThreadQueue& mainThread = _runtime.MainThread();
        _worker = std::make_unique<CurlWorker>(
            app.ProductName + "/" + app.Version,
            [this, &mainThread, alive = _alive](uint64_t id, HttpResult result) {
                mainThread.Post([this, alive, id, result = std::move(result)]() mutable {
                    if (*alive) {
                        Finish(id, std::move(result));
                    }
                });
            });
    }
    return *_worker;
}

void HttpClient::Finish(uint64_t id, HttpResult result) {
    auto found = _inFlight.find(id);
    if (found == _inFlight.end()) {
        return;
    }
    std::shared_ptr<HttpRequest> request = std::move(found->second);
    _inFlight.erase(found);
    Finish(*request, std::move(result));
}

void HttpClient::Finish(HttpRequest& request, HttpResult result, bool runActions) {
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
