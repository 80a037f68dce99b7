#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/net/HttpTransport.h"

namespace Engine {

// The web's HTTP transport: every transfer is one fetch of the browser's, started and answered
// on the page's only thread, between frames. It keeps the promises of the desktop's curl worker:
// - only http and https addresses, checked before the fetch; the browser's fetch itself never
//   follows a redirect to another scheme;
// - redirects are followed as far as the browser goes (20 in the Fetch standard), then the
//   transfer fails as a connection error;
// - the stall limit: a transfer that receives nothing for that long (no answer, then no piece
//   of its body) is aborted and ends as a stall;
// - the body cap: an answer whose Content-Length passes it ends before its body unless the body
//   is encoded, and a body is aborted as soon as its decoded bytes pass it;
// - the same results and texts (HttpResult's), the status of the last answer included.
// The browser sends its own User-Agent and no cookies; an address of another origin answers only
// if its server shares it with the page (CORS), else the fetch fails as a connection error.
class FetchTransport final : public HttpTransport {
public:
    // `finished` is called on the main thread, from the page's event loop.
    explicit FetchTransport(Finished finished);
    FetchTransport(const FetchTransport&) = delete;
    FetchTransport& operator=(const FetchTransport&) = delete;
    // Aborts the fetches in flight; none reports anything afterwards.
    ~FetchTransport() override;

    void Start(uint64_t id, std::string url, HttpRequestOptions options) override;

    // For RuntimeOptions::HttpTransport.
    static HttpTransportFactory Factory();

    // What the page's script reports of a fetch (the numbers are the script's too).
    enum class Event : int {
        Body = 0,
        Detail = 1,
        Done = 2,
        Failed = 3,
        TooLarge = 4,
        Stalled = 5,
        NoRoom = 6,
    };

private:
    struct Transfer {
        uint64_t Id = 0;
        std::string Url;
        HttpRequestOptions Options;
        int32_t Status = 0;
        std::string Body;
        // The browser's own words on a failure.
        std::string Detail;
    };

    // Called by the page's script for the fetch it knows by `handle`. For Body and Detail it
    // returns where to write `value` bytes (none when there is no room); else none.
    static void* OnEvent(void* transport, int handle, int event, int status, double value);
    void* Handle(int handle, Event event, int32_t status, double value);
    void End(std::map<int, Transfer>::iterator found, Event event, double value);

    Finished _finished;
    std::map<int, Transfer> _transfers;  // by the script's handle
};

}  // namespace Engine
