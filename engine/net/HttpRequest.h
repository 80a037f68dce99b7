#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/net/HttpResult.h"
#include "engine/routine/AsyncOperation.h"

namespace Engine {

// One GET made by the HttpClient. A routine may `co_await` it. It changes only on the main
// thread, when the client hands it its result at the start of a frame; until then it is in
// progress with no body.
class HttpRequest final : public AsyncOperation {
public:
    using CompletionAction = std::function<void(HttpRequest&)>;

    const std::string& Url() const { return _url; }
    HttpOutcome Outcome() const { return _result.Outcome; }
    bool Succeeded() const { return _result.Outcome == HttpOutcome::Success; }
    // The HTTP status of the last answer (after redirects); 0 when none arrived.
    int32_t ResponseCode() const { return _result.ResponseCode; }
    // The raw bytes of the body, whatever they hold.
    const std::string& Body() const { return _result.Body; }
    // The body as UTF-8 text; empty when the body is not valid UTF-8 (Body() keeps the bytes).
    std::string_view Text() const;
    // Error() (from AsyncOperation) says what went wrong and names the address.

    // Runs once on the main thread when the request is done; at once if it already is.
    void OnComplete(CompletionAction action);

private:
    friend class HttpClient;

    explicit HttpRequest(std::string url) : _url(std::move(url)) {}
    // Sets the outcome and runs the completion actions, unless `runActions` is false.
    void Finish(HttpResult result, bool runActions = true);

    std::string _url;
    HttpResult _result;
    std::vector<CompletionAction> _actions;
};

}  // namespace Engine
