/*
 * Builds the results that finished or refused transfers hand to their requests, each with its
 * outcome and error text. Failure leaves the status at 0 and the body empty; FromResponse carries
 * both and picks the outcome from them.
 */
#include "engine/net/HttpResult.h"

#include "engine/core/Text.h"

namespace Engine {

std::string_view HttpOutcomeName(HttpOutcome outcome) {
    switch (outcome) {
        case HttpOutcome::InProgress:
            return "InProgress";
        case HttpOutcome::Success:
            return "Success";
        case HttpOutcome::ConnectionError:
            return "ConnectionError";
        case HttpOutcome::ProtocolError:
            return "ProtocolError";
        case HttpOutcome::DataProcessingError:
            return "DataProcessingError";
    }
    // Reached only by a value outside the enum; with no default case, a compiler can warn when a
    // new outcome is left out.
    return "Unknown";
}

HttpResult HttpResult::Failure(HttpOutcome outcome, std::string error) {
    HttpResult result;
    result.Outcome = outcome;
    result.Error = std::move(error);
    return result;
}

HttpResult HttpResult::TooLarge(std::string_view url, int64_t declaredLength, size_t cap) {
    std::string text = "Cannot GET " + std::string(url) + ": the body";
    // A length of -1 or 0 is left out of the text. With 5000 declared and a cap of 1000 it reads
    // "the body of 5000 bytes is larger than the 1000 bytes allowed".
    if (declaredLength > 0) {
        text += " of " + std::to_string(declaredLength) + " bytes";
    }
    return Failure(HttpOutcome::DataProcessingError,
                   text + " is larger than the " + std::to_string(cap) + " bytes allowed");
}

HttpResult HttpResult::Stalled(std::string_view url, std::chrono::seconds limit) {
    return Failure(HttpOutcome::ConnectionError,
                   "Cannot GET " + std::string(url) +
                       ": the transfer stalled, nothing arrived for " +
                       std::to_string(limit.count()) + " s");
}

HttpResult HttpResult::FromResponse(std::string_view url, int32_t status, std::string body) {
    HttpResult result;
    result.ResponseCode = status;
    // Checked before the next line moves the bytes out of body.
    result.BodyIsText = IsValidUtf8(body);
    result.Body = std::move(body);
    // The status is tested first: a 404 whose body is not UTF-8 is a ProtocolError, still with
    // BodyIsText false. Below 400 only the body decides, so a 304 with a text body is a Success.
    if (status >= 400) {
        result.Outcome = HttpOutcome::ProtocolError;
        result.Error = "GET " + std::string(url) + " answered HTTP " + std::to_string(status);
    } else if (!result.BodyIsText) {
        result.Outcome = HttpOutcome::DataProcessingError;
        result.Error = "GET " + std::string(url) + " answered a body that is not UTF-8 text (" +
                       std::to_string(result.Body.size()) + " bytes)";
    } else {
        result.Outcome = HttpOutcome::Success;
    }
    return result;
}

}  // namespace Engine
