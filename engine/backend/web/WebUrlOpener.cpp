#include "engine/backend/web/WebUrlOpener.h"

#include <emscripten.h>

#include "engine/core/Log.h"
#include "engine/net/HttpTransport.h"

namespace Engine {

namespace {

// A new tab that cannot reach back into the game's page. With noopener the browser gives no
// handle back, so whether a blocker stopped it cannot be told.
EM_JS(void, glimmo_web_open_tab, (const char* url),
      { window.open(UTF8ToString(url), '_blank', 'noopener,noreferrer'); });

}  // namespace

bool WebUrlOpener::Open(const std::string& url) {
    if (!IsWebAddress(url)) {
        if (_log != nullptr) {
            _log->Warning("Not opened in the browser, as it is no web address: " + url);
        }
        return false;
    }
    glimmo_web_open_tab(url.c_str());
    return true;
}

}  // namespace Engine
