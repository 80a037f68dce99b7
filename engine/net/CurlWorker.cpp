#include "engine/net/CurlWorker.h"

#include <curl/curl.h>

#include <cctype>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <new>

#include "engine/core/Text.h"
#include "engine/net/CurlLibrary.h"

namespace Engine {

namespace {

CURLM* Multi(void* handle) {
    return static_cast<CURLM*>(handle);
}

constexpr const char* AllowedProtocols = "http,https";

}  // namespace

struct CurlWorker::Transfer {
    uint64_t Id = 0;
    std::string Url;
    HttpRequestOptions Options;
    std::string Body;
    // What the headers of the answer being read say of its body; -1 when they give no length.
    int64_t DeclaredLength = -1;
    bool Encoded = false;
    int Status = 0;
    // The body passed Options.MaxBodyBytes, or its length said it would, and the transfer
    // was aborted.
    bool TooLarge = false;
    char ErrorText[CURL_ERROR_SIZE] = {};
};

namespace {

// Returning less than it was given makes curl abort the transfer with a write error, so a
// body over its cap costs no more memory than the cap.
size_t AppendBody(char* data, size_t size, size_t count, void* user) {
    auto& transfer = *static_cast<CurlWorker::Transfer*>(user);
    const size_t bytes = size * count;
    const size_t cap = transfer.Options.MaxBodyBytes;
    if (cap > 0 && bytes > cap - transfer.Body.size()) {
        transfer.TooLarge = true;
        return 0;
    }
    try {
        transfer.Body.append(data, bytes);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return bytes;
}

bool IsHeader(std::string_view line, std::string_view name) {
    if (line.size() <= name.size() || line[name.size()] != ':') {
        return false;
    }
    for (size_t i = 0; i < name.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(line[i])) != name[i]) {
            return false;
        }
    }
    return true;
}

std::string_view HeaderValue(std::string_view line) {
    return Trim(line.substr(line.find(':') + 1));
}

// A Content-Length's bytes; -1 when it is not a plain decimal number.
int64_t Length(std::string_view value) {
    int64_t length = -1;
    auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), length);
    return error == std::errc() && end == value.data() + value.size() ? length : -1;
}

// An answer whose Content-Length is over the cap ends before its body, unless the body is
// encoded: then only its decoded bytes, counted as they arrive, tell. Each answer of a redirect
// chain starts afresh, and a redirect's own body is never read.
size_t ReadHeader(char* data, size_t size, size_t count, void* user) {
    auto& transfer = *static_cast<CurlWorker::Transfer*>(user);
    const size_t bytes = size * count;
    const std::string_view line = Trim(std::string_view(data, bytes));
    if (line.starts_with("HTTP/")) {
        const size_t space = line.find(' ');
        transfer.Status =
            space == std::string_view::npos ? 0 : ParseInt32(line.substr(space + 1, 3)).value_or(0);
        transfer.DeclaredLength = -1;
        transfer.Encoded = false;
    } else if (IsHeader(line, "content-length")) {
        transfer.DeclaredLength = Length(HeaderValue(line));
    } else if (IsHeader(line, "content-encoding")) {
        transfer.Encoded = HeaderValue(line) != "identity";
    } else if (line.empty()) {
        const size_t cap = transfer.Options.MaxBodyBytes;
        const bool redirect = transfer.Status >= 300 && transfer.Status < 400;
        if (cap > 0 && !redirect && !transfer.Encoded &&
            transfer.DeclaredLength > static_cast<int64_t>(cap)) {
            transfer.TooLarge = true;
            return 0;
        }
    }
    return bytes;
}

HttpOutcome OutcomeOfFailure(CURLcode code) {
    switch (code) {
        case CURLE_WRITE_ERROR:
        case CURLE_BAD_CONTENT_ENCODING:
        case CURLE_FILESIZE_EXCEEDED:
            return HttpOutcome::DataProcessingError;
        default:
            return HttpOutcome::ConnectionError;
    }
}

std::string FailureText(const CurlLibrary& curl, const std::string& url, CURLcode code,
                        const char* detail) {
    std::string text = "Cannot GET " + url + ": ";
    text += detail[0] != '\0' ? detail : curl.EasyStrerror(code);
    if (code == CURLE_UNSUPPORTED_PROTOCOL) {
        text += " (only http and https addresses are allowed)";
    }
    return text;
}

}  // namespace

// libcurl is opened on the worker's thread, beside whatever the program does as it starts.
CurlWorker::CurlWorker(std::string userAgent, Finished finished)
    : _userAgent(std::move(userAgent)), _finished(std::move(finished)) {
    _thread = std::thread([this] {
        OpenCurl();
        Run();
    });
}

void CurlWorker::OpenCurl() {
    std::string error;
    _curl = CurlLibrary::Open(error);
    if (_curl == nullptr) {
        _unavailable = error;
        return;
    }
    _multi.store(_curl->MultiInit());
    if (_multi.load() == nullptr) {
        _unavailable = "libcurl could not make its transfer handle";
    }
}

CurlWorker::~CurlWorker() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    Wake();
    _thread.join();
    if (void* multi = _multi.load()) {
        _curl->MultiCleanup(Multi(multi));
    }
}

void CurlWorker::Start(uint64_t id, std::string url, HttpRequestOptions options) {
    {
        std::lock_guard lock(_mutex);
        _incoming.push_back({id, std::move(url), options});
    }
    Wake();
}

// Before libcurl is open there is nothing to wake: the worker looks for work once it is.
void CurlWorker::Wake() {
    if (void* multi = _multi.load()) {
        _curl->MultiWakeup(Multi(multi));
    }
}

void CurlWorker::Run() {
    std::vector<Pending> incoming;
    while (true) {
        {
            std::lock_guard lock(_mutex);
            if (_stopping) {
                break;
            }
            incoming.swap(_incoming);
        }
        for (auto& pending : incoming) {
            Begin(std::move(pending));
        }
        incoming.clear();
        if (_multi.load() == nullptr) {
            // Without libcurl every transfer failed in Begin; wait for more work or the end.
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            continue;
        }
        int running = 0;
        _curl->MultiPerform(Multi(_multi), &running);
        CollectFinished();
        // Wakes early for new transfers, socket activity or the destructor.
        _curl->MultiPoll(Multi(_multi), nullptr, 0, 1000, nullptr);
    }
    for (auto& [easy, transfer] : _active) {
        _curl->MultiRemoveHandle(Multi(_multi), static_cast<CURL*>(easy));
        _curl->EasyCleanup(static_cast<CURL*>(easy));
    }
    _active.clear();
}

void CurlWorker::Begin(Pending pending) {
    CURL* easy = _multi.load() != nullptr ? _curl->EasyInit() : nullptr;
    if (!easy) {
        _finished(
            pending.Id,
            HttpResult::Failure(HttpOutcome::ConnectionError,
                                "Cannot GET " + pending.Url + ": the HTTP library could not start" +
                                    (_unavailable.empty() ? "" : " (" + _unavailable + ")")));
        return;
    }
    auto transfer = std::make_unique<Transfer>();
    transfer->Id = pending.Id;
    transfer->Url = std::move(pending.Url);
    transfer->Options = pending.Options;
    _curl->EasySetopt(easy, CURLOPT_URL, transfer->Url.c_str());
    _curl->EasySetopt(easy, CURLOPT_HTTPGET, 1L);
    _curl->EasySetopt(easy, CURLOPT_PROTOCOLS_STR, AllowedProtocols);
    _curl->EasySetopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, AllowedProtocols);
    _curl->EasySetopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    _curl->EasySetopt(easy, CURLOPT_MAXREDIRS, MaxRedirects);
    _curl->EasySetopt(easy, CURLOPT_ACCEPT_ENCODING, "");  // whatever curl can decode
    _curl->EasySetopt(easy, CURLOPT_USERAGENT, _userAgent.c_str());
    _curl->EasySetopt(easy, CURLOPT_NOSIGNAL, 1L);  // signals would reach another thread
    _curl->EasySetopt(easy, CURLOPT_WRITEFUNCTION, AppendBody);
    _curl->EasySetopt(easy, CURLOPT_WRITEDATA, transfer.get());
    _curl->EasySetopt(easy, CURLOPT_ERRORBUFFER, transfer->ErrorText);
    _curl->EasySetopt(easy, CURLOPT_HEADERFUNCTION, ReadHeader);
    _curl->EasySetopt(easy, CURLOPT_HEADERDATA, transfer.get());
    // Less than a byte a second over the whole limit: the transfer has stalled.
    _curl->EasySetopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    _curl->EasySetopt(easy, CURLOPT_LOW_SPEED_TIME,
                      static_cast<long>(transfer->Options.StallLimit->count()));
    if (_curl->MultiAddHandle(Multi(_multi), easy) != CURLM_OK) {
        _curl->EasyCleanup(easy);
        _finished(transfer->Id, HttpResult::Failure(HttpOutcome::ConnectionError,
                                                    "Cannot GET " + transfer->Url +
                                                        ": the transfer could not start"));
        return;
    }
    _active.emplace(easy, std::move(transfer));
}

void CurlWorker::CollectFinished() {
    int left = 0;
    while (CURLMsg* message = _curl->MultiInfoRead(Multi(_multi), &left)) {
        if (message->msg == CURLMSG_DONE) {
            End(message->easy_handle, message->data.result);
        }
    }
}

void CurlWorker::End(void* handle, int resultCode) {
    auto* easy = static_cast<CURL*>(handle);
    auto found = _active.find(easy);
    if (found == _active.end()) {
        return;
    }
    std::unique_ptr<Transfer> transfer = std::move(found->second);
    _active.erase(found);
    long status = 0;
    _curl->EasyGetinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    curl_off_t connectTime = 0;
    _curl->EasyGetinfo(easy, CURLINFO_CONNECT_TIME_T, &connectTime);
    _curl->MultiRemoveHandle(Multi(_multi), easy);
    _curl->EasyCleanup(easy);

    auto code = static_cast<CURLcode>(resultCode);
    if (code == CURLE_OK) {
        _finished(transfer->Id,
                  HttpResult::FromResponse(transfer->Url, static_cast<int32_t>(status),
                                           std::move(transfer->Body)));
        return;
    }
    HttpResult result;
    if (transfer->TooLarge) {
        // An encoded body's length is not the size that counts.
        result =
            HttpResult::TooLarge(transfer->Url, transfer->Encoded ? -1 : transfer->DeclaredLength,
                                 transfer->Options.MaxBodyBytes);
    } else if (code == CURLE_OPERATION_TIMEDOUT && connectTime > 0) {
        // Once connected, only the stall limit times a transfer out.
        result = HttpResult::Stalled(transfer->Url, *transfer->Options.StallLimit);
    } else {
        result = HttpResult::Failure(OutcomeOfFailure(code),
                                     FailureText(*_curl, transfer->Url, code, transfer->ErrorText));
    }
    result.ResponseCode = static_cast<int32_t>(status);
    _finished(transfer->Id, std::move(result));
}

}  // namespace Engine
