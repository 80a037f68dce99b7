#pragma once

#include <optional>

namespace GlimmoApp {

// Facts about this process for the log: how long start-up took, how much memory it needed.

// Seconds since the process started, from the system's record of its start (to its clock's
// tick, 10 ms on most systems), or since this program's first static initialisation when the
// system keeps none.
double SecondsSinceProcessStart();
// The most memory the process has held at once (its peak resident set), in megabytes.
std::optional<double> PeakMemoryMB();

}  // namespace GlimmoApp
