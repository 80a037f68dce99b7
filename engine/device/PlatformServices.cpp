/*
 * Passes the game's requests on: addresses to the current opener, unused assets to the resource
 * store, freed heap to the C library. Changes to the screen-awake flag and addresses that pass the
 * checks are traced; refused or unopened addresses are logged and return false.
 */
#include "engine/device/PlatformServices.h"

#include <malloc.h>

#include <cctype>

#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"

namespace Engine {

namespace {

// A letter must come first, then only letters, digits, '+', '-' or '.' up to the first colon:
// "market:x" passes, "--help" and "a b:c" do not.
bool HasScheme(const std::string& url) {
    size_t colon = url.find(':');
    if (colon == std::string::npos || colon == 0 ||
        !std::isalpha(static_cast<unsigned char>(url[0]))) {
        return false;
    }
    for (size_t i = 1; i < colon; ++i) {
        unsigned char c = static_cast<unsigned char>(url[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') {
            return false;
        }
    }
    return true;
}

bool HasControlCharacters(const std::string& url) {
    // Read as unsigned, so UTF-8 bytes from 0x80 up pass; a zero byte is refused, as it would end
    // the address early as a C string.
    for (unsigned char c : url) {
        if (c < 0x20 || c == 0x7f) {
            return true;
        }
    }
    return false;
}

}  // namespace

PlatformServices::PlatformServices(Resources& resources, Logger& log, Trace& trace,
                                   std::shared_ptr<UrlOpener> opener)
    : _resources(resources), _log(log), _trace(trace), _opener(std::move(opener)) {}

void PlatformServices::SetKeepScreenAwake(bool keepAwake) {
    if (keepAwake == _keepScreenAwake) {
        return;
    }
    _keepScreenAwake = keepAwake;
    _trace.Record("keepawake", {{"value", keepAwake}});
}

void PlatformServices::CollectGarbage() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
    // Elsewhere there is nothing to hand back: a page's WebAssembly memory never shrinks, and
    // its allocator reuses what was freed.
}

size_t PlatformServices::UnloadUnusedAssets() {
    return _resources.UnloadUnused();
}

bool PlatformServices::OpenUrl(const std::string& url) {
    if (!HasScheme(url) || HasControlCharacters(url)) {
        _log.Error("Refused to open '" + url + "': not a web address with a scheme");
        return false;
    }
    // Recorded before the attempt, so the trace holds the address even when the opener fails.
    _trace.Record("url", {{"url", url}});
    if (!_opener->Open(url)) {
        _log.Error("Could not open " + url + ": the system's opener did not start");
        return false;
    }
    return true;
}

}  // namespace Engine
