#pragma once

#include <chrono>
#include <cstddef>
#include <optional>

namespace Engine {

// What one GET may cost: how large its body may grow and how long it may go without a byte.
struct HttpRequestOptions {
    // The most body bytes taken (after decoding); the transfer is aborted as soon as the body
    // would pass it, or at once when the answer's Content-Length already does. 0: no cap.
    size_t MaxBodyBytes = 0;
    // How long the transfer may go without receiving a byte before it is given up; none takes
    // the client's own limit (HttpClient::StallLimit).
    std::optional<std::chrono::seconds> StallLimit = std::nullopt;
};

}  // namespace Engine
