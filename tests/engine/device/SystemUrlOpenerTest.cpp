/*
 * Checks how the system opener hands an address to an external program, by changing PATH so that a
 * small script, or nothing at all, is found. The script writes what it received to a file, which
 * the test reads back. PATH belongs to the whole process, so each test saves it and restores it
 * before asserting.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/device/UrlOpener.h"
#include "tests/engine/support/TempFolder.h"

namespace EngineTests {
namespace {

// The system opener is found on PATH; a stand-in records the arguments it was given.
TEST(SystemUrlOpener, TheAddressReachesTheOpenerAsOneArgumentAndNoShellReadsIt) {
    TempFolder bin;
    std::filesystem::path record = bin.Path / "arguments";
    std::filesystem::path marker = bin.Path / "marker";
    // Writes the argument count, then each argument on its own line. Writing to a .part file and
    // renaming it means the polling loop below can't read a half-written record.
    bin.Write("xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" + record.string() +
                              ".part' && mv '" + record.string() + ".part' '" + record.string() +
                              "'\n");
    chmod((bin.Path / "xdg-open").c_str(), 0755);
    const char* oldPath = std::getenv("PATH");
    std::string savedPath = oldPath ? oldPath : "";
    setenv("PATH", (bin.Path.string() + ":" + savedPath).c_str(), 1);

    // Split at the space, this would give more than one argument; read by a shell, the $(...) part
    // would create the marker file.
    std::string url = "https://example.org/a b?x=$(touch " + marker.string() + ")&y=`id`;z";
    Engine::SystemUrlOpener opener;
    bool opened = opener.Open(url);
    setenv("PATH", savedPath.c_str(), 1);
    ASSERT_TRUE(opened);

    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!std::filesystem::exists(record) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::ifstream in(record);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "1\n" + url + "\n");
    EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST(SystemUrlOpener, AMissingOpenerIsReportedAsNotOpened) {
    TempFolder empty;
    const char* oldPath = std::getenv("PATH");
    std::string savedPath = oldPath ? oldPath : "";
    setenv("PATH", empty.Path.c_str(), 1);
    Engine::SystemUrlOpener opener;
    bool opened = opener.Open("https://example.org");
    setenv("PATH", savedPath.c_str(), 1);
    EXPECT_FALSE(opened);
}

}  // namespace
}  // namespace EngineTests
