#include "engine/backend/web/FetchTransport.h"

#include <emscripten.h>

#include <new>

namespace Engine {

namespace {

using EventCallback = void* (*)(void* transport, int handle, int event, int status, double value);

// Starts a fetch of `url` and returns the script's handle for it; what happens to it comes to
// `onEvent` later, from the page's event loop, never from inside this call, with the status of
// the answer so far (0 before one). The events (FetchTransport::Event): body, `value` bytes of
// it arrived, written where onEvent says once it returns (it may grow the heap); detail, the
// browser's words on the failure that follows (`value` bytes with their end); then one of done,
// failed, too large (`value` the declared length or -1), stalled or no room, after which the
// handle reports nothing more. The script is stringified: no line comments in it.
// clang-format off
EM_JS(int, glimmo_fetch_start, (const char* url, double maxBytes, double stallMs,
                                EventCallback onEvent, void* transport), {
    var fetches = Module["glimmoFetches"] ||
                  (Module["glimmoFetches"] = {next: 1, live: new Map()});
    var handle = fetches.next++;
    var controller = new AbortController();
    var transfer = {controller: controller, timer: 0, why: ""};
    fetches.live.set(handle, transfer);
    var status = 0;
    var call = function (event, value) {
        return wasmTable.get(onEvent)(transport, handle, event, status, value);
    };
    var live = function () { return fetches.live.get(handle) === transfer; };
    var end = function (event, value, detail) {
        if (!live()) return;
        clearTimeout(transfer.timer);
        fetches.live.delete(handle);
        if (detail) {
            var size = lengthBytesUTF8(detail) + 1;
            var at = call(1, size);
            if (at) stringToUTF8(detail, at, size);
        }
        call(event, value);
    };
    var stop = function (why) {
        transfer.why = why;
        controller.abort();
    };
    /* The stall limit starts again with every piece of the answer. */
    var watch = function () {
        clearTimeout(transfer.timer);
        transfer.timer = setTimeout(function () { stop("stalled"); }, stallMs);
    };
    var declaredLength = function (headers) {
        var text = headers.get("content-length");
        if (text === null || text.trim() === "") return -1;
        var length = Number(text.trim());
        return Number.isInteger(length) && length >= 0 ? length : -1;
    };
    watch();
    fetch(UTF8ToString(url), {signal: controller.signal, credentials: "omit", cache: "no-store",
                              redirect: "follow"})
        .then(function (response) {
            if (!live()) return;
            status = response.status;
            watch();
            /* An encoded body's length is not the size that counts: its decoded bytes are. */
            var encoding = response.headers.get("content-encoding");
            var encoded = encoding !== null && encoding.trim().toLowerCase() !== "identity";
            var length = encoded ? -1 : declaredLength(response.headers);
            if (maxBytes > 0 && length > maxBytes) {
                end(4, length);
                stop("large");
                return;
            }
            if (!response.body) {
                end(2, 0);
                return;
            }
            var reader = response.body.getReader();
            var total = 0;
            var pump = function () {
                return reader.read().then(function (piece) {
                    if (!live()) return;
                    if (piece.done) {
                        end(2, total);
                        return;
                    }
                    watch();
                    var bytes = piece.value;
                    total += bytes.length;
                    if (maxBytes > 0 && total > maxBytes) {
                        end(4, length);
                        stop("large");
                        return;
                    }
                    if (bytes.length > 0) {
                        var at = call(0, bytes.length);
                        if (!at) {
                            end(6, 0);
                            stop("memory");
                            return;
                        }
                        HEAPU8.set(bytes, at);
                    }
                    return pump();
                });
            };
            return pump();
        })
        .catch(function (error) {
            if (transfer.why === "stalled") {
                end(5, 0);
            } else {
                end(3, 0, String(error && error.message ? error.message : error));
            }
        });
    return handle;
});

// Forgets the fetch and aborts it; its handle reports nothing more.
EM_JS(void, glimmo_fetch_abort, (int handle), {
    var fetches = Module["glimmoFetches"];
    var transfer = fetches && fetches.live.get(handle);
    if (!transfer) return;
    fetches.live.delete(handle);
    clearTimeout(transfer.timer);
    transfer.controller.abort();
});
// clang-format on

}  // namespace

FetchTransport::FetchTransport(Finished finished) : _finished(std::move(finished)) {}

FetchTransport::~FetchTransport() {
    for (const auto& [handle, transfer] : _transfers) {
        glimmo_fetch_abort(handle);
    }
}

HttpTransportFactory FetchTransport::Factory() {
    return [](std::string, Finished finished) {
        return std::make_unique<FetchTransport>(std::move(finished));
    };
}

void FetchTransport::Start(uint64_t id, std::string url, HttpRequestOptions options) {
    // A relative address would be read against the page's own.
    if (!IsWebAddress(url)) {
        _finished(id, HttpResult::Failure(
                          HttpOutcome::ConnectionError,
                          "Cannot GET " + url + ": only http and https addresses are allowed"));
        return;
    }
    const auto stallLimit = options.StallLimit.value_or(std::chrono::seconds(1));
    const double stallMs = static_cast<double>(stallLimit.count()) * 1000.0;
    const int handle = glimmo_fetch_start(url.c_str(), static_cast<double>(options.MaxBodyBytes),
                                          stallMs, &FetchTransport::OnEvent, this);
    Transfer transfer;
    transfer.Id = id;
    transfer.Url = std::move(url);
    transfer.Options = options;
    transfer.Options.StallLimit = stallLimit;
    _transfers.emplace(handle, std::move(transfer));
}

void* FetchTransport::OnEvent(void* transport, int handle, int event, int status, double value) {
    return static_cast<FetchTransport*>(transport)->Handle(handle, static_cast<Event>(event),
                                                           static_cast<int32_t>(status), value);
}

void* FetchTransport::Handle(int handle, Event event, int32_t status, double value) {
    auto found = _transfers.find(handle);
    if (found == _transfers.end()) {
        return nullptr;
    }
    Transfer& transfer = found->second;
    transfer.Status = status;
    const auto bytes = static_cast<size_t>(value);
    switch (event) {
        case Event::Body: {
            const size_t at = transfer.Body.size();
            try {
                transfer.Body.resize(at + bytes);
            } catch (const std::bad_alloc&) {
                return nullptr;
            }
            return transfer.Body.data() + at;
        }
        case Event::Detail:
            transfer.Detail.assign(bytes, '\0');
            return transfer.Detail.data();
        case Event::Done:
        case Event::Failed:
        case Event::TooLarge:
        case Event::Stalled:
        case Event::NoRoom:
            End(found, event, value);
            return nullptr;
    }
    return nullptr;
}

void FetchTransport::End(std::map<int, Transfer>::iterator found, Event event, double value) {
    Transfer transfer = std::move(found->second);
    _transfers.erase(found);
    HttpResult result;
    switch (event) {
        case Event::Done:
            _finished(transfer.Id, HttpResult::FromResponse(transfer.Url, transfer.Status,
                                                            std::move(transfer.Body)));
            return;
        case Event::TooLarge:
            result = HttpResult::TooLarge(transfer.Url, static_cast<int64_t>(value),
                                          transfer.Options.MaxBodyBytes);
            break;
        case Event::Stalled:
            result = HttpResult::Stalled(transfer.Url, *transfer.Options.StallLimit);
            break;
        case Event::NoRoom:
            result = HttpResult::Failure(
                HttpOutcome::DataProcessingError,
                "Cannot GET " + transfer.Url + ": no memory is left for its body");
            break;
        default: {
            // The browser's words end with their own end; they seldom say more than that the
            // fetch failed, so what can fail is said beside them.
            const std::string detail = transfer.Detail.c_str();
            result = HttpResult::Failure(
                HttpOutcome::ConnectionError,
                "Cannot GET " + transfer.Url + ": the browser's fetch failed" +
                    (detail.empty() ? std::string() : " (" + detail + ")") +
                    "; the address may be unreachable, not shared with this page (CORS) or "
                    "redirected away from http and https");
            break;
        }
    }
    result.ResponseCode = transfer.Status;
    _finished(transfer.Id, std::move(result));
}

}  // namespace Engine
