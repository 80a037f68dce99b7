#pragma once

namespace Engine {

// Whether the program may start threads of its own. A web build without pthreads has none: a
// page served over plain http (a phone on the local network) is not a secure context and gets
// no shared memory, so a threaded build would not even start there.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool HasThreads = false;
#else
inline constexpr bool HasThreads = true;
#endif

// Where work that would leave the main thread runs: on a thread of its own, or inline on the
// main thread, where its result is needed or where the thread's work would have been waited
// for, so everything still happens in the same order. Without threads only Inline can be; a
// build with threads may choose it too (its tests do, to check that order).
enum class WorkerTasks { OnThread, Inline };
inline constexpr WorkerTasks DefaultWorkerTasks =
    HasThreads ? WorkerTasks::OnThread : WorkerTasks::Inline;

// What can be done of what was asked: without threads, always Inline.
constexpr WorkerTasks RunnableWorkerTasks(WorkerTasks asked) {
    return HasThreads ? asked : WorkerTasks::Inline;
}

}  // namespace Engine
