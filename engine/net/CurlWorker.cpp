#include "engine/net/CurlWorker.h"

#include <curl/curl.h>

#include <new>

namespace Engine {

namespace {

// libcurl's global state is set up once per process, before the first handle, from whichever
// thread gets there first.
bool InitialiseCurl() {
    static std::once_flag once;
    static bool ready = false;
    std::call_once(once, [] { ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; });
    return ready;
}

CURLM* Multi(void* handle) {
    return static_cast<CURLM*>(handle);
}

constexpr const char* AllowedProtocols = "http,https";

}  // namespace

struct CurlWorker::Transfer {
    uint64_t Id = 0;
    std::string Url;
    std::string Body;
    char ErrorText[CURL_ERROR_SIZE] = {};
};

namespace {

size_t AppendBody(char* data, size_t size, size_t count, void* user) {
    auto& body = *static_cast<std::string*>(user);
    try {
        body.append(data, size * count);
    } catch (const std::bad_alloc&) {
        return 0;  // curl ends the transfer with a write error
    }
    return size * count;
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

std::string FailureText(const std::string& url, CURLcode code, const char* detail) {
    std::string text = "Cannot GET " + url + ": ";
    text += detail[0] != '\0' ? detail : curl_easy_strerror(code);
    if (code == CURLE_UNSUPPORTED_PROTOCOL) {
        text += " (only http and https addresses are allowed)";
    }
    return text;
}

}  // namespace

CurlWorker::CurlWorker(std::string userAgent, Finished finished)
    : _userAgent(std::move(userAgent)), _finished(std::move(finished)) {
    if (InitialiseCurl()) {
        _multi = curl_multi_init();
    }
    _thread = std::thread([this] { Run(); });
}

CurlWorker::~CurlWorker() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    Wake();
    _thread.join();
    if (_multi) {
        curl_multi_cleanup(Multi(_multi));
    }
}

void CurlWorker::Start(uint64_t id, std::string url) {
    {
        std::lock_guard lock(_mutex);
        _incoming.push_back({id, std::move(url)});
    }
    Wake();
}

void CurlWorker::Wake() {
    if (_multi) {
        curl_multi_wakeup(Multi(_multi));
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
        if (!_multi) {
            // Without libcurl every transfer failed in Begin; wait for more work or the end.
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            continue;
        }
        int running = 0;
        curl_multi_perform(Multi(_multi), &running);
        CollectFinished();
        // Wakes early for new transfers, socket activity or the destructor.
        curl_multi_poll(Multi(_multi), nullptr, 0, 1000, nullptr);
    }
    for (auto& [easy, transfer] : _active) {
        curl_multi_remove_handle(Multi(_multi), static_cast<CURL*>(easy));
        curl_easy_cleanup(static_cast<CURL*>(easy));
    }
    _active.clear();
}

void CurlWorker::Begin(Pending pending) {
    CURL* easy = _multi ? curl_easy_init() : nullptr;
    if (!easy) {
        _finished(pending.Id, HttpResult::Failure(HttpOutcome::ConnectionError,
                                                  "Cannot GET " + pending.Url +
                                                      ": the HTTP library could not start"));
        return;
    }
    auto transfer = std::make_unique<Transfer>();
    transfer->Id = pending.Id;
    transfer->Url = std::move(pending.Url);
    curl_easy_setopt(easy, CURLOPT_URL, transfer->Url.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, AllowedProtocols);
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, AllowedProtocols);
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, MaxRedirects);
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");  // whatever curl can decode
    curl_easy_setopt(easy, CURLOPT_USERAGENT, _userAgent.c_str());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);  // signals would reach another thread
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, AppendBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer->Body);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->ErrorText);
    if (curl_multi_add_handle(Multi(_multi), easy) != CURLM_OK) {
        curl_easy_cleanup(easy);
        _finished(transfer->Id, HttpResult::Failure(HttpOutcome::ConnectionError,
                                                    "Cannot GET " + transfer->Url +
                                                        ": the transfer could not start"));
        return;
    }
    _active.emplace(easy, std::move(transfer));
}

void CurlWorker::CollectFinished() {
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(Multi(_multi), &left)) {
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
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    curl_multi_remove_handle(Multi(_multi), easy);
    curl_easy_cleanup(easy);

    auto code = static_cast<CURLcode>(resultCode);
    HttpResult result;
    if (code == CURLE_OK) {
        result = HttpResult::FromResponse(transfer->Url, static_cast<int32_t>(status),
                                          std::move(transfer->Body));
    } else {
        result = HttpResult::Failure(OutcomeOfFailure(code),
                                     FailureText(transfer->Url, code, transfer->ErrorText));
        result.ResponseCode = static_cast<int32_t>(status);
    }
    _finished(transfer->Id, std::move(result));
}

}  // namespace Engine
