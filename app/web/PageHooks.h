#pragma once

#include <memory>

namespace Engine {
class TraceSink;
class WebDriver;
}  // namespace Engine

namespace GlimmoApp {

// What the page shows of the running game to whoever drives it (a browser test, a person at
// the console): `window.GlimmoWeb` with the trace records so far, where an object lies on the
// page, the sound's state, and when the first frame was shown.
class PageHooks {
public:
    explicit PageHooks(Engine::WebDriver& driver);
    ~PageHooks();
    PageHooks(const PageHooks&) = delete;
    PageHooks& operator=(const PageHooks&) = delete;

    void FirstFrameShown();

private:
    static void ObjectRect(void* user, const char* path, double* rect);
    static void Audio(void* user, double* frames, double* rate);
    // The runtime's frame count, and the pictures the canvas holds and their bytes.
    static void Stats(void* user, double* values);

    Engine::WebDriver& _driver;
    std::shared_ptr<Engine::TraceSink> _trace;
};

}  // namespace GlimmoApp
