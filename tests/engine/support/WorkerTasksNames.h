#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Threads.h"

namespace EngineTests {

// Names the cases of a test run with worker tasks on threads and inline (a build without
// threads): INSTANTIATE_TEST_SUITE_P(WorkerTasks, Suite, EveryWorkerTasks, WorkerTasksName).
inline const auto EveryWorkerTasks =
    ::testing::Values(Engine::WorkerTasks::OnThread, Engine::WorkerTasks::Inline);

inline std::string WorkerTasksName(const ::testing::TestParamInfo<Engine::WorkerTasks>& param) {
    return param.param == Engine::WorkerTasks::Inline ? "Inline" : "OnThread";
}

}  // namespace EngineTests
