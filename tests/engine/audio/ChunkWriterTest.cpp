#include "engine/audio/ChunkWriter.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/engine/support/TempFolder.h"
#include "tests/engine/support/WorkerTasksNames.h"

namespace AudioTests {
namespace {

// The writer's two ways, on its own thread and inline (a build without threads), keep the same
// bytes and the same errors.
class ChunkWriterTest : public ::testing::TestWithParam<Engine::WorkerTasks> {};

INSTANTIATE_TEST_SUITE_P(WorkerTasks, ChunkWriterTest, EngineTests::EveryWorkerTasks,
                         EngineTests::WorkerTasksName);

TEST_P(ChunkWriterTest, AppendsOfAnySizeReachTheFileWholeAndInOrder) {
    EngineTests::TempFolder folder;
    const std::filesystem::path path = folder.Path / "bytes";
    std::string expected;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    {
        Engine::ChunkWriter writer(file, 7, GetParam());
        // Pieces shorter than a chunk, exactly one, and several at once.
        for (size_t size : {1, 3, 7, 20, 6, 14, 2}) {
            std::string piece;
            for (size_t i = 0; i < size; ++i) {
                piece += static_cast<char>('a' + (expected.size() + i) % 26);
            }
            ASSERT_TRUE(writer.Append(piece.data(), piece.size()));
            expected += piece;
        }
        EXPECT_TRUE(writer.Finish());
        EXPECT_TRUE(writer.Finish()) << "a second Finish has nothing left to do";
    }
    std::fclose(file);
    std::ifstream stream(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(stream), {}), expected);
}

TEST_P(ChunkWriterTest, AFullDiskEndsTheWritingWithItsError) {
    std::FILE* file = std::fopen("/dev/full", "wb");
    if (file == nullptr) {
        GTEST_SKIP() << "no /dev/full here";
    }
    // Unbuffered, so the first chunk already meets the full disk.
    std::setvbuf(file, nullptr, _IONBF, 0);
    {
        Engine::ChunkWriter writer(file, 16, GetParam());
        const std::string chunk(16, 'x');
        bool failed = false;
        for (int i = 0; i < 100 && !failed; ++i) {
            failed = !writer.Append(chunk.data(), chunk.size());
        }
        EXPECT_FALSE(writer.Finish());
        EXPECT_EQ(writer.Errno(), ENOSPC);
        EXPECT_FALSE(writer.Append(chunk.data(), chunk.size()));
    }
    std::fclose(file);
}

}  // namespace
}  // namespace AudioTests
