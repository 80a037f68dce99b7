#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/net/HttpRequestOptions.h"
#include "engine/net/HttpResult.h"
#include "engine/net/HttpTransport.h"

namespace Engine {

struct CurlLibrary;

// The desktop's HTTP transport: one thread with one libcurl multi handle serving every transfer
// at once. Only http and https are spoken, redirects included, so no address can reach a local
// file.
class CurlWorker final : public HttpTransport {
public:
    // `finished` is called on the worker thread.
    CurlWorker(std::string userAgent, Finished finished);
    CurlWorker(const CurlWorker&) = delete;
    CurlWorker& operator=(const CurlWorker&) = delete;
    // Abandons the transfers in flight and joins the thread.
    ~CurlWorker() override;

    // Thread-safe; the transfer starts on the worker's next turn.
    void Start(uint64_t id, std::string url, HttpRequestOptions options) override;

    static constexpr long MaxRedirects = 10;

    // One transfer in flight, defined beside libcurl.
    struct Transfer;

private:
    struct Pending {
        uint64_t Id;
        std::string Url;
        HttpRequestOptions Options;
    };

    void Run();
    void Begin(Pending pending);
    void CollectFinished();
    void End(void* easy, int code);
    void Wake();

    std::string _userAgent;
    Finished _finished;
    void OpenCurl();

    // Set on the worker's thread as it starts: libcurl and its multi handle (a CURLM*, kept out
    // of the header), or why there is none.
    const CurlLibrary* _curl = nullptr;
    std::atomic<void*> _multi = nullptr;
    std::string _unavailable;
    std::mutex _mutex;
    std::vector<Pending> _incoming;
    bool _stopping = false;
    std::unordered_map<void*, std::unique_ptr<Transfer>> _active;  // by CURL*
    std::thread _thread;
};

}  // namespace Engine
