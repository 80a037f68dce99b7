#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Engine {

// How a request ended, or that it has not yet.
enum class HttpOutcome {
    InProgress,
    Success,
    // No answer: unreachable host, refused connection, offline device, refused address.
    ConnectionError,
    // The server answered with a status of 400 or above.
    ProtocolError,
    // An answer arrived but its body is unusable (not UTF-8 text, bad encoding, larger than
    // the request's cap).
    DataProcessingError,
};

// "InProgress", "Success", "ConnectionError", "ProtocolError", "DataProcessingError".
std::string_view HttpOutcomeName(HttpOutcome outcome);

// What a finished transfer hands to its request.
struct HttpResult {
    HttpOutcome Outcome = HttpOutcome::InProgress;
    int32_t ResponseCode = 0;
    std::string Body;
    bool BodyIsText = true;
    // Empty on success; otherwise names the address.
    std::string Error;

    static HttpResult Failure(HttpOutcome outcome, std::string error);
    // A body over the request's cap, a data processing error. `declaredLength` is what the
    // answer's Content-Length gave, -1 when it gave nothing that counts (an encoded body's).
    static HttpResult TooLarge(std::string_view url, int64_t declaredLength, size_t cap);
    // Nothing arrived for the stall limit: a connection error.
    static HttpResult Stalled(std::string_view url, std::chrono::seconds limit);
    // An answer that arrived: a status of 400 or above is a protocol error (the body stays),
    // a body that is not valid UTF-8 is a data processing error (the bytes stay).
    static HttpResult FromResponse(std::string_view url, int32_t status, std::string body);
};

}  // namespace Engine
