/*
 * Ends a request once and tells those waiting: actions queue up until Finish stores the result,
 * and one added later runs on the spot.
 */
#include "engine/net/HttpRequest.h"

#include <exception>

namespace Engine {

std::string_view HttpRequest::Text() const {
    if (!_result.BodyIsText) {
        return {};
    }
    return _result.Body;
}

void HttpRequest::OnComplete(CompletionAction action) {
    if (!action) {
        return;
    }
    if (IsDone()) {
        action(*this);
        return;
    }
    _actions.push_back(std::move(action));
}

void HttpRequest::Finish(HttpResult result, bool runActions) {
    // Only the first result counts; a later one is ignored.
    if (IsDone()) {
        return;
    }
    _result = std::move(result);
    if (_result.Outcome == HttpOutcome::Success) {
        Complete();
    } else {
        SetProgress(1);
        Fail(_result.Error);
    }
    // Taken out of the member first, so what the actions captured is released on return even when
    // they are not run, and nothing an action does can change the list being walked.
    std::vector<CompletionAction> actions;
    actions.swap(_actions);
    if (!runActions) {
        return;
    }
    // A later action still runs when an earlier one throws; the first failure goes on up.
    std::exception_ptr failure;
    for (auto& action : actions) {
        try {
            action(*this);
        } catch (...) {
            if (!failure) {
                failure = std::current_exception();
            }
        }
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

}  // namespace Engine
