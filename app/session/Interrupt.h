#pragma once

namespace GlimmoApp {

// Ctrl-C and a polite kill end a session at the next frame, so its trace and mix are complete.
// A second one while the first is pending ends the process as usual. One guard at a time.
class InterruptGuard {
public:
    InterruptGuard();
    ~InterruptGuard();
    InterruptGuard(const InterruptGuard&) = delete;
    InterruptGuard& operator=(const InterruptGuard&) = delete;

    static bool Requested();
};

}  // namespace GlimmoApp
