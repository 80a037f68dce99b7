/*
 * Links the running game to the page through plain C functions. The constructor adds a trace sink
 * that forwards records as JSON, then gives the page three callbacks with this object as their
 * user pointer. The static callbacks cast that pointer back, ask the driver, and write their
 * answers into memory the caller supplies. The object therefore must not move or go while the page
 * may still call, and the driver must outlive it.
 */
#include "app/web/PageHooks.h"

#include <string>
#include <variant>

#include "app/script/ScreenPoint.h"
#include "app/trace/TraceFile.h"
#include "engine/backend/web/WebAudioDevice.h"
#include "engine/backend/web/WebCanvas.h"
#include "engine/backend/web/WebDriver.h"
#include "engine/core/Trace.h"
#include "engine/runtime/Runtime.h"

extern "C" {
using GlimmoRectCall = void (*)(void*, const char*, double*);
using GlimmoAudioCall = void (*)(void*, double*, double*);
using GlimmoStatsCall = void (*)(void*, double*);
void glimmo_web_page_start(void* user, GlimmoRectCall rect, GlimmoAudioCall audio,
                           GlimmoStatsCall stats);
void glimmo_web_page_stop();
void glimmo_web_page_trace(const char* json);
void glimmo_web_page_first_frame();
}

namespace GlimmoApp {

namespace {

// The records a trace file keeps, handed to the page as they come.
class PageTraceSink final : public Engine::TraceSink {
public:
    void Write(const Engine::TraceRecord& record) override {
        if (TraceFile::Keeps(record.Kind)) {
            // The JSON text is a temporary that dies after this statement, so the pointer is good
            // only during the call.
            glimmo_web_page_trace(record.ToJson().dump().c_str());
        }
    }
};

}  // namespace

PageHooks::PageHooks(Engine::WebDriver& driver)
    : _driver(driver), _trace(std::make_shared<PageTraceSink>()) {
    _driver.GetRuntime().GetTrace().AddSink(_trace);
    glimmo_web_page_start(this, &PageHooks::ObjectRect, &PageHooks::Audio, &PageHooks::Stats);
}

// Undoes the constructor in reverse, page first and sink second, while the driver's runtime is
// still there to remove the sink from.
PageHooks::~PageHooks() {
    glimmo_web_page_stop();
    _driver.GetRuntime().GetTrace().RemoveSink(_trace);
}

void PageHooks::FirstFrameShown() {
    glimmo_web_page_first_frame();
}

// In CSS pixels from the canvas's corner: x, y, width, height (a point's rectangle is empty);
// a width of -1 when there is no such object on the screen.
void PageHooks::ObjectRect(void* user, const char* path, double* rect) {
    auto& hooks = *static_cast<PageHooks*>(user);
    // Set before any early return, so each way out below reports "no such object"; x and y are
    // then left unwritten.
    rect[2] = -1;
    const auto point = ScreenPointOf(hooks._driver.GetRuntime().GetWorld(), path);
    if (!std::holds_alternative<Engine::Vector2>(point)) {
        return;
    }
    const Engine::Vector2 at = std::get<Engine::Vector2>(point);
    const Engine::Letterbox& box = hooks._driver.Canvas().CurrentLetterbox();
    const Engine::DrawRect picture = box.Picture();
    // Both widths are divisors below. Until the letterbox has a size, the object is reported as
    // absent.
    if (box.DeviceWidth <= 0 || box.DrawableWidth <= 0) {
        return;
    }
    // From device units to drawable pixels: with the picture at X 100 and 800 wide for a device
    // width of 400, an object at 100 lands on 100 + 100 * 800 / 400 = 300.
    const double drawableX = picture.X + at.X * picture.Width / box.DeviceWidth;
    // Device Y counts up from the bottom and the page's Y down from the top, so Y is flipped: 0
    // lies on the picture's lower edge.
    const double drawableY =
        picture.Y + (box.DeviceHeight - at.Y) * picture.Height / box.DeviceHeight;
    // From drawable to CSS pixels: a 2000-pixel drawable in a 1000-pixel window turns 300 into
    // 150.
    rect[0] = drawableX * box.WindowWidth / box.DrawableWidth;
    rect[1] = drawableY * box.WindowHeight / box.DrawableHeight;
    rect[2] = 0;
    rect[3] = 0;
}

// Without a sound device both values are 0, so a rate of 0 tells the page there is no sound.
void PageHooks::Audio(void* user, double* frames, double* rate) {
    auto& hooks = *static_cast<PageHooks*>(user);
    Engine::WebAudioDevice* sound = hooks._driver.Sound();
    *frames = sound ? static_cast<double>(sound->FramesTaken()) : 0;
    *rate = sound ? sound->Rate() : 0;
}

}  // namespace GlimmoApp

namespace GlimmoApp {

// The caller's array must hold three doubles, in this order.
void PageHooks::Stats(void* user, double* values) {
    auto& hooks = *static_cast<PageHooks*>(user);
    values[0] = static_cast<double>(hooks._driver.GetRuntime().GetTime().FrameCount());
    values[1] = static_cast<double>(hooks._driver.Canvas().PicturesHeld());
    values[2] = static_cast<double>(hooks._driver.Canvas().PictureBytes());
}

}  // namespace GlimmoApp
