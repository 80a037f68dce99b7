#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "engine/device/UrlOpener.h"

namespace Engine {

class Logger;
class Resources;
class Trace;

// What the game asks of the operating system beyond its window: keep the screen on, give
// memory back, open a web address.
class PlatformServices {
public:
    PlatformServices(Resources& resources, Logger& log, Trace& trace,
                     std::shared_ptr<UrlOpener> opener);

    bool KeepScreenAwake() const { return _keepScreenAwake; }
    void SetKeepScreenAwake(bool keepAwake);

    // Objects here are freed when their owners go, so a collection only hands freed heap
    // back to the system; cheap enough to call before every ad load.
    void CollectGarbage();
    // Forgets shared assets nobody holds; returns how many.
    size_t UnloadUnusedAssets();

    // Only addresses with a scheme ("https:", "market:", ...) are handed on, so an address can
    // never be taken for an option of the opener. False (logged) when refused or not opened.
    bool OpenUrl(const std::string& url);
    UrlOpener& Opener() { return *_opener; }
    void SetOpener(std::shared_ptr<UrlOpener> opener) { _opener = std::move(opener); }

private:
    Resources& _resources;
    Logger& _log;
    Trace& _trace;
    std::shared_ptr<UrlOpener> _opener;
    bool _keepScreenAwake = false;
};

}  // namespace Engine
