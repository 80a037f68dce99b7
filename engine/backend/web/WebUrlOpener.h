#pragma once

#include <string>

#include "engine/device/UrlOpener.h"

namespace Engine {

class Logger;

// Opens store and privacy links in a new browser tab, apart from the game's page. Only web
// addresses: a link from a downloaded document that named another scheme (javascript:, data:)
// would run in the game's own page.
class WebUrlOpener final : public UrlOpener {
public:
    // The runtime's log, once there is one; it must outlive the opener's use.
    void LogTo(Logger& log) { _log = &log; }
    bool Open(const std::string& url) override;

private:
    Logger* _log = nullptr;
};

}  // namespace Engine
