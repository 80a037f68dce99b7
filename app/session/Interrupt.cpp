#include "app/session/Interrupt.h"

#include <csignal>

namespace GlimmoApp {

namespace {

// A signal handler may only touch a flag of this type.
volatile std::sig_atomic_t InterruptSeen = 0;

extern "C" void OnInterrupt(int signal) {
    if (InterruptSeen) {
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    InterruptSeen = 1;
}

}  // namespace

InterruptGuard::InterruptGuard() {
    InterruptSeen = 0;
    std::signal(SIGINT, OnInterrupt);
    std::signal(SIGTERM, OnInterrupt);
}

InterruptGuard::~InterruptGuard() {
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
}

bool InterruptGuard::Requested() {
    return InterruptSeen != 0;
}

}  // namespace GlimmoApp
