/*
 * Feeds hand-made SDL events to the translator and compares the calls it makes, written as text,
 * with an expected list. A test's events pass through one SdlEvents in order, so held buttons,
 * finger ids and the minimised state carry over from one event to the next. Positions go from
 * window points, or from a finger's 0 to 1 range, to device pixels with y counted upward. The last
 * test covers PointerRouter, which settles whether the game gets a pointer event or an overlay
 * keeps it.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backend/sdl/SdlEvents.h"
#include "engine/input/PointerRouter.h"

namespace {

using Engine::Letterbox;
using Engine::PointerEvent;
using Engine::PointerPhase;
using Engine::PointerRouter;
using Engine::SdlEvents;

// Every call the events make, as text, in order.
class Recorder final : public Engine::SdlEventTarget {
public:
    void Pointer(const PointerEvent& event) override {
        const char* phase = event.Phase == PointerPhase::Down   ? "down"
                            : event.Phase == PointerPhase::Move ? "move"
                                                                : "up";
        // Gives lines such as "move 0 400,880". Cutting to whole pixels loses nothing, as the
        // expected positions come out whole.
        Calls.push_back(std::string(phase) + " " + std::to_string(event.PointerId) + " " +
                        std::to_string(static_cast<int>(event.Position.X)) + "," +
                        std::to_string(static_cast<int>(event.Position.Y)));
    }
    void Back() override { Calls.push_back("back"); }
    void ToggleFullscreen() override { Calls.push_back("fullscreen"); }
    void TestPanel() override { Calls.push_back("test panel"); }
    void Quit() override { Calls.push_back("quit"); }
    void Pause(bool paused) override { Calls.push_back(paused ? "pause" : "resume"); }
    void Exposed() override { Calls.push_back("exposed"); }

    std::vector<std::string> Calls;
};

// The phone's screen in a window of half its size: a window point is half a device pixel.
const Letterbox HalfSize{1920, 1080, 960, 540, 960, 540};

// Coordinates are window points with y downward. `which` is the mouse's id; a test passes
// SDL_TOUCH_MOUSEID to imitate the events SDL makes up from a touch.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event event{};
    event.type = type;
    event.button.button = button;
    event.button.which = which;
    event.button.x = x;
    event.button.y = y;
    return event;
}

SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.which = which;
    event.motion.x = x;
    event.motion.y = y;
    return event;
}

// x and y run from 0 to 1 across the window, y downward. The touch device is fixed, so fingers
// differ by fingerId alone.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.touchId = 1;
    event.tfinger.fingerId = finger;
    event.tfinger.x = x;
    event.tfinger.y = y;
    return event;
}

// A `repeat` other than 0 marks the key-down events that arrive while a key is held.
SDL_Event Key(SDL_Keycode key, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    event.key.keysym.mod = mod;
    event.key.repeat = repeat;
    return event;
}

SDL_Event Window(SDL_WindowEventID id) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = id;
    return event;
}

std::vector<std::string> Handle(const std::vector<SDL_Event>& events) {
    // A new translator per call starts with no pointer held and the window not minimised.
    SdlEvents translator;
    Recorder recorder;
    for (const SDL_Event& event : events) {
        translator.Handle(event, HalfSize, recorder);
    }
    return recorder.Calls;
}

// Window (100, 50) doubles to (200, 100), and 1080 - 100 gives y 980. The release at window y 540,
// the bottom edge, becomes 0. The right button pressed mid-drag makes no call, and neither does
// motion before the press or after the release.
TEST(SdlEventsTest, AMouseDragIsPointerZeroInTheDevicesPixelsWithYUp) {
    EXPECT_EQ(Handle({
                  MouseMotion(10, 10),  // no button: not a pointer
                  MouseButton(SDL_MOUSEBUTTONDOWN, 100, 50),
                  MouseMotion(200, 100),
                  MouseButton(SDL_MOUSEBUTTONDOWN, 200, 100, SDL_BUTTON_RIGHT),
                  MouseButton(SDL_MOUSEBUTTONUP, 300, 540),
                  MouseMotion(310, 10),
              }),
              (std::vector<std::string>{"down 0 200,980", "move 0 400,880", "up 0 600,0"}));
}

// Finger 7 gets id 0 and finger 9 id 1. Once 7 lifts, the mouse takes 0, so finger 3 finds 0 and 1
// held and gets 2. Finger 9 keeps id 1 until its own release. A finger at (0.25, 0) is 480 across
// at the top edge, hence y 1080.
TEST(SdlEventsTest, FingersTakeTheFreeIdsInTheOrderTheyTouchAndMouseCopiesOfThemAreIgnored) {
    EXPECT_EQ(
        Handle({
            Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f),
            // SDL's mouse made up from the touch: already counted as the finger.
            MouseButton(SDL_MOUSEBUTTONDOWN, 480, 270, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
            MouseMotion(490, 270, SDL_TOUCH_MOUSEID),
            Finger(SDL_FINGERDOWN, 9, 0.25f, 0.0f),
            Finger(SDL_FINGERMOTION, 9, 0.25f, 0.5f),
            Finger(SDL_FINGERUP, 7, 0.5f, 0.5f),
            // Pointer 0 is free again: the mouse takes it.
            MouseButton(SDL_MOUSEBUTTONDOWN, 0, 540),
            Finger(SDL_FINGERDOWN, 3, 1.0f, 1.0f),
            Finger(SDL_FINGERMOTION, 4, 0.1f, 0.1f),  // never touched down
            Finger(SDL_FINGERUP, 9, 0.25f, 0.5f),
        }),
        (std::vector<std::string>{"down 0 960,540", "down 1 480,1080", "move 1 480,540",
                                  "up 0 960,540", "down 0 0,0", "down 2 1920,0", "up 1 480,540"}));
}

// Thirteen events give eight calls. Return without Alt and the letter do nothing, and a second
// minimise in a row does not pause again, so one pause is matched by one resume.
TEST(SdlEventsTest, KeysAndTheWindowsLifeBecomeActions) {
    EXPECT_EQ(Handle({
                  Key(SDLK_ESCAPE),
                  Key(SDLK_ESCAPE, KMOD_NONE, 1),  // held down: once
                  Key(SDLK_AC_BACK),
                  Key(SDLK_F11),
                  Key(SDLK_RETURN),
                  Key(SDLK_RETURN, KMOD_LALT),
                  Key(SDLK_F2),
                  Key(SDLK_a),
                  Window(SDL_WINDOWEVENT_RESTORED),  // not minimised: nothing to resume
                  Window(SDL_WINDOWEVENT_MINIMIZED),
                  Window(SDL_WINDOWEVENT_MINIMIZED),
                  Window(SDL_WINDOWEVENT_RESTORED),
                  Window(SDL_WINDOWEVENT_CLOSE),
              }),
              (std::vector<std::string>{"back", "back", "fullscreen", "fullscreen", "test panel",
                                        "pause", "resume", "quit"}));
}

// The lifts repeat the last known positions, (100, 50) being 200,980 again. After them no pointer
// is held, so the real releases that follow make no second "up".
TEST(SdlEventsTest, LosingTheFocusLiftsEveryHeldPointerWhereItWas) {
    EXPECT_EQ(Handle({
                  MouseButton(SDL_MOUSEBUTTONDOWN, 100, 50),
                  Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f),
                  Window(SDL_WINDOWEVENT_FOCUS_LOST),
                  MouseButton(SDL_MOUSEBUTTONUP, 100, 50),
                  Finger(SDL_FINGERUP, 5, 0.5f, 0.5f),
              }),
              (std::vector<std::string>{"down 0 200,980", "down 1 960,540", "up 0 200,980",
                                        "up 1 960,540"}));
}

TEST(PointerRouterTest, TheGameSeesWhatNoOverlayTakesAndNeverAPointerLeftHeld) {
    PointerRouter router;
    bool overlayUp = false;
    // Sends one event for pointer 0 and returns what the game gets, if anything. The callback
    // answers for the overlay and reads overlayUp by reference, so a change of the flag counts
    // from the next event on.
    auto route = [&](PointerPhase phase, float x) {
        return router.Route({phase, 0, {x, 10}}, [&](const PointerEvent&) { return overlayUp; });
    };
    // A drag the game sees whole.
    EXPECT_TRUE(route(PointerPhase::Down, 1));
    EXPECT_TRUE(route(PointerPhase::Move, 2));
    // An overlay comes up mid-drag: it takes the moves; the release reaches the game where it
    // last saw the pointer.
    overlayUp = true;
    EXPECT_FALSE(route(PointerPhase::Move, 3));
    std::optional<PointerEvent> lifted = route(PointerPhase::Up, 4);
    // Fatal, because the event is dereferenced below.
    ASSERT_TRUE(lifted);
    EXPECT_EQ(lifted->Phase, PointerPhase::Up);
    // The overlay took the move to 3 and the release came at 4, but the game last saw 2.
    EXPECT_EQ(lifted->Position.X, 2);
    // A press the overlay took: the game sees none of it, even once the overlay is gone.
    EXPECT_FALSE(route(PointerPhase::Down, 5));
    overlayUp = false;
    // The press decides for the whole gesture: the move to 6 and the release at 7 stay hidden
    // although no overlay claims them now.
    EXPECT_FALSE(route(PointerPhase::Move, 6));
    EXPECT_FALSE(route(PointerPhase::Up, 7));
}

}  // namespace
