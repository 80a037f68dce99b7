/*
 * Tests a store of named whole numbers kept in a JSON file, with most of the effort on what
 * happens when that file is damaged, blocked or interrupted. Tests change values through one store
 * and then open another on the same path, so that what they read back comes from disk and not from
 * memory. Log lines and trace records are captured in memory, which lets the tests demand silence
 * on normal paths and exact messages on bad ones. The last test kills a writing process at random
 * moments and expects a loadable file each time.
 */
#include "engine/prefs/Prefs.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <nlohmann/json.hpp>
#include "tests/engine/support/TempFolder.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Trace.h"

namespace Engine {
namespace {

// Gives empty text when the file can't be opened, so an absent file and an empty one look alike to
// callers.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    std::ostringstream content;
    content << stream.rdbuf();
    return content.str();
}

void WriteFile(const std::filesystem::path& file, std::string_view bytes) {
    std::filesystem::create_directories(file.parent_path());
    // The unnamed stream closes at the end of this statement, so the bytes are in the file before
    // the caller opens it.
    std::ofstream(file, std::ios::binary) << bytes;
}

class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The "data" folder is not created here, so the first save has to make it.
        _file = _folder / "data" / "prefs.json";
        _log.AddSink(_capture);
        _trace.AddSink(_records);
    }

    // Loads afresh from the current path on each call, so Open().GetInt(...) shows what was saved
    // even while another store is still alive. Tests may point _file elsewhere before calling it.
    Prefs Open() { return Prefs(_file, _log, _trace); }

    EngineTests::TempFolder _temp;
    // Initialised from the member above it. Members are built in declaration order, so _temp has
    // to stay first.
    std::filesystem::path _folder = _temp.Path;
    std::filesystem::path _file;
    Logger _log;
    Trace _trace;
    std::shared_ptr<CaptureLogSink> _capture = std::make_shared<CaptureLogSink>();
    std::shared_ptr<MemoryTraceSink> _records = std::make_shared<MemoryTraceSink>();
};

TEST_F(PrefsTest, ValuesSurviveARestart) {
    {
        Prefs prefs = Open();
        EXPECT_EQ(prefs.File(), _file);
        EXPECT_FALSE(prefs.HasKey("volume"));
        EXPECT_EQ(prefs.GetInt("volume"), 0);
        EXPECT_EQ(prefs.GetInt("volume", 80), 80);
        prefs.SetInt("volume", 65);
        prefs.SetInt("lowest", INT32_MIN);
        prefs.SetInt("highest", INT32_MAX);
        prefs.SetInt("zero", 0);
        prefs.SetInt("volume", 70);
        EXPECT_EQ(prefs.GetInt("volume", 80), 70);
        EXPECT_TRUE(prefs.HasKey("zero"));
    }
    Prefs again = Open();
    EXPECT_EQ(again.GetInt("volume"), 70);
    EXPECT_EQ(again.GetInt("lowest"), INT32_MIN);
    EXPECT_EQ(again.GetInt("highest"), INT32_MAX);
    // A stored 0 must not be mistaken for a missing key, which would give the default of 5.
    EXPECT_EQ(again.GetInt("zero", 5), 0);
    EXPECT_EQ(again.GetInt("missing", -1), -1);
    // Starting without a file is normal, so it must not log anything.
    EXPECT_TRUE(_capture->Lines().empty());
    EXPECT_TRUE(nlohmann::json::parse(ReadFile(_file)).is_object());
    EXPECT_FALSE(std::filesystem::exists(_file.string() + ".tmp"));
}

TEST_F(PrefsTest, DeletesPersistAndEveryWriteIsTraced) {
    Prefs prefs = Open();
    prefs.SetInt("a", 1);
    prefs.SetInt("b", 2);
    prefs.SetInt("c", 3);
    prefs.DeleteKey("b");
    prefs.DeleteKey("never set");  // changes nothing
    EXPECT_FALSE(prefs.HasKey("b"));
    // The first store is still open here, so the delete must have reached the disk at once and not
    // wait for the store to be destroyed.
    EXPECT_EQ(Open().GetInt("b", -1), -1);
    EXPECT_EQ(Open().GetInt("c"), 3);

    // Setting the same value must not write: a removed file stays removed.
    std::filesystem::remove(_file);
    prefs.SetInt("a", 1);
    EXPECT_FALSE(std::filesystem::exists(_file));

    prefs.DeleteAll();
    EXPECT_FALSE(prefs.HasKey("a"));
    EXPECT_FALSE(Open().HasKey("c"));

    // Six records are expected: three sets, one delete, and one for each of the two keys that
    // DeleteAll removes. Deleting an unknown key, setting an unchanged value and opening a store
    // add none.
    std::vector<std::string> seen;
    for (const auto& record : _records->OfKind("prefs")) {
        seen.push_back(record.Fields.dump());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{
                        R"({"key":"a","value":1})",
                        R"({"key":"b","value":2})",
                        R"({"key":"c","value":3})",
                        R"({"key":"b","value":null})",
                        R"({"key":"a","value":null})",
                        R"({"key":"c","value":null})",
                    }));
    EXPECT_TRUE(_capture->Lines().empty());
}

TEST_F(PrefsTest, UnusableFilesAreMovedAsideAndDefaultsUsed) {
    // The numbers just outside the 32-bit range, 2147483648 and -2147483649, count as corrupt and
    // are not clamped. In the last entry one bad value condemns the whole file, so the valid "ok"
    // is dropped as well.
    const std::vector<std::string> contents = {
        "",
        "{\"volume\": 3",  // truncated
        "{\"volume\": 3,",
        "not json at all",
        "[1, 2, 3]",
        "42",
        "{\"volume\": \"loud\"}",
        "{\"volume\": 1.5}",
        "{\"volume\": true}",
        "{\"volume\": null}",
        "{\"volume\": {\"nested\": 1}}",
        "{\"volume\": 2147483648}",
        "{\"volume\": -2147483649}",
        "{\"volume\": 18446744073709551615}",
        "{\"ok\": 1, \"volume\": 99999999999}",
    };
    const std::filesystem::path aside = _file.string() + ".corrupt";
    for (const auto& content : contents) {
        SCOPED_TRACE(content);
        _capture->Clear();
        // Frees the first ".corrupt" name for this round. Otherwise the file would be moved to a
        // numbered name and the checks on this path would fail.
        std::filesystem::remove(aside);
        WriteFile(_file, content);

        Prefs prefs = Open();
        EXPECT_FALSE(prefs.HasKey("volume"));
        EXPECT_FALSE(prefs.HasKey("ok"));
        EXPECT_EQ(prefs.GetInt("volume", 50), 50);
        EXPECT_EQ(_capture->Lines().size(), 1u);
        // The trailing space matters: the path of the moved file starts with the same text, so
        // without it that path alone would satisfy this check.
        EXPECT_TRUE(_capture->Contains(LogLevel::Warning, _file.string() + " "));
        EXPECT_TRUE(_capture->Contains(LogLevel::Warning, aside.string()));
        EXPECT_FALSE(std::filesystem::exists(_file));
        EXPECT_EQ(ReadFile(aside), content);  // kept byte for byte for whoever looks into it
    }

    // Earlier corrupt files are never overwritten, and the new start saves normally.
    WriteFile(_file, "second bad file");
    WriteFile(_file.string() + ".corrupt.1", "third");
    _capture->Clear();
    Prefs prefs = Open();
    // The loop left a file at ".corrupt" and the line above took ".corrupt.1", so the first free
    // name is ".corrupt.2".
    const std::filesystem::path next = _file.string() + ".corrupt.2";
    EXPECT_TRUE(_capture->Contains(LogLevel::Warning, next.string()));
    EXPECT_EQ(ReadFile(next), "second bad file");
    EXPECT_EQ(ReadFile(aside), contents.back());
    prefs.SetInt("volume", 10);
    EXPECT_EQ(Open().GetInt("volume"), 10);
}

TEST_F(PrefsTest, ACounterGoesUpByOneAndStopsAtTheLargestValueWithAWarning) {
    struct Case {
        std::string Stored;
        int32_t Expected;
        bool Warned;
    };
    // A missing counter starts from 0 and so becomes 1. The step to 2147483647 is still a normal
    // one; only the attempt to pass it warns and leaves the value as it was.
    const std::vector<Case> cases = {
        {"{}", 1, false},
        {"{\"Session\": -1}", 0, false},
        {"{\"Session\": 41}", 42, false},
        {"{\"Session\": 2147483646}", 2147483647, false},
        {"{\"Session\": 2147483647}", 2147483647, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Stored);
        _capture->Clear();
        WriteFile(_file, c.Stored);
        EXPECT_EQ(Open().Increment("Session"), c.Expected);
        // A second store proves the new value was saved. The warning count below covers both
        // stores, so merely loading a counter at its limit must not warn.
        EXPECT_EQ(Open().GetInt("Session"), c.Expected);
        EXPECT_EQ(_capture->Count(LogLevel::Warning), c.Warned ? 1u : 0u);
        if (c.Warned) {
            EXPECT_TRUE(_capture->Contains(LogLevel::Warning, _file.string()));
        }
    }
}

TEST_F(PrefsTest, LeftoverTemporaryFileIsIgnoredAndRemoved) {
    Open().SetInt("volume", 40);
    const std::filesystem::path temporary = _file.string() + ".tmp";
    WriteFile(temporary, "{\"volume\": 9");  // an interrupted write

    Prefs prefs = Open();
    // The value comes from the main file, not the 9 in the leftover, and the cut-off JSON there
    // must not cause a warning.
    EXPECT_EQ(prefs.GetInt("volume"), 40);
    EXPECT_FALSE(std::filesystem::exists(temporary));
    EXPECT_EQ(_capture->Count(LogLevel::Warning) + _capture->Count(LogLevel::Error), 0u);
}

TEST_F(PrefsTest, UnwritableFolderLogsAnErrorAndKeepsTheValue) {
    // A regular file where the folder should be: refuses writes even for root.
    const auto blocker = _folder / "blocked";
    WriteFile(blocker, "x");
    _file = blocker / "prefs.json";

    Prefs prefs = Open();
    prefs.SetInt("volume", 7);
    EXPECT_EQ(prefs.GetInt("volume"), 7);
    // Just one error in total: opening the store under the blocked path logs none, and the failed
    // save logs one. The change is still traced.
    EXPECT_EQ(_capture->Count(LogLevel::Error), 1u);
    EXPECT_TRUE(_capture->Contains(LogLevel::Error, _file.string()));
    EXPECT_EQ(_records->OfKind("prefs").size(), 1u);

    // Once the folder can be made, the next change saves what was kept in memory too.
    std::filesystem::remove(blocker);
    prefs.SetInt("music", 1);
    Prefs again = Open();
    EXPECT_EQ(again.GetInt("volume"), 7);
    EXPECT_EQ(again.GetInt("music"), 1);
}

// Reads the counter straight from the file, as a rename makes every complete version visible.
int32_t CounterOnDisk(const std::filesystem::path& file) {
    // The last argument turns off exceptions: unparsable text gives a discarded value, which is
    // not an object, and so reads as 0.
    const auto json = nlohmann::json::parse(ReadFile(file), nullptr, false);
    if (!json.is_object() || !json.contains("counter")) {
        return 0;
    }
    return json["counter"].get<int32_t>();
}

TEST_F(PrefsTest, KilledWriterAlwaysLeavesALoadableFile) {
    // Padding makes each write long enough for kills to land inside one.
    nlohmann::ordered_json padding = nlohmann::ordered_json::object();
    // The values must be whole numbers, as a store rejects a file that holds anything else.
    for (int i = 0; i < 500; ++i) {
        padding["pad." + std::to_string(i)] = i;
    }
    WriteFile(_file, padding.dump());

    // A fixed seed gives the same series of delays in every run, though where each kill lands
    // still depends on scheduling.
    Random random(2024);
    int32_t previous = 0;
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Logger log;
            Trace trace;
            Prefs prefs(_file, log, trace);
            // The child never leaves this loop, so it can't return into the test framework and run
            // the remaining tests a second time. It carries on from the saved counter, which is
            // why the counter grows from round to round.
            for (int32_t value = prefs.GetInt("counter") + 1;; ++value) {
                prefs.SetInt("counter", value);
            }
        }
        // Let the child get going, then kill it at a random moment.
        for (int wait = 0; wait < 5000 && CounterOnDisk(_file) <= previous; ++wait) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        std::this_thread::sleep_for(std::chrono::microseconds(random.Range(0, 20000)));
        ::kill(child, SIGKILL);
        int status = 0;
        // Collects the child before the file is opened, so nothing is still writing to it. The
        // check below makes sure that a signal ended it.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));

        _capture->Clear();
        Prefs prefs = Open();
        EXPECT_EQ(_capture->Count(LogLevel::Warning) + _capture->Count(LogLevel::Error), 0u);
        EXPECT_GT(prefs.GetInt("counter"), previous);
        // The last padding key shows that the other values survive along with the counter.
        EXPECT_EQ(prefs.GetInt("pad.499"), 499);
        previous = prefs.GetInt("counter");
    }
    EXPECT_FALSE(std::filesystem::exists(_file.string() + ".corrupt"));
}

}  // namespace
}  // namespace Engine
