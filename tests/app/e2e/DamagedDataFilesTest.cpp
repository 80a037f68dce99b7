// Every file the game keeps in its data folder, damaged one at a time the ways a crash, a full
// disk or a hand edit leave it: the built game still reaches its start screen, says once which
// file it could not use, and keeps what the other files hold.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/app/e2e/SessionFiles.h"
#include "tests/app/support/Glimmo.h"
#include "tests/engine/support/TempFolder.h"

namespace AppTests {
namespace {

using Json = nlohmann::json;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// What a data folder holds after a few launches, each file as the game writes it.
struct DataFile {
    std::string Name;
    std::string Whole;
    // Logs the game only appends to: damage before the end is never read back.
    bool AppendOnly = false;
};

const std::vector<DataFile>& Folder() {
    static const std::vector<DataFile> files = {
        {"prefs.json",
         "{\n  \"Accent\": 2,\n  \"EnableAds\": 1,\n  \"EquipCount\": 5,\n  \"FirstAdMiss\": 1,\n"
         "  \"RateFirstTime\": 1,\n  \"Session\": 3\n}\n"},
        {"analytics.jsonl",
         "{\"name\":\"Session_3\",\"time\":5.2,\"launch\":3}\n"
         "{\"name\":\"MainMenu\",\"time\":11.0,\"launch\":3}\n",
         true},
        {"crash.log", "an earlier crash-log line\n", true},
        {"analytics_state.json", "{\"launches\":3}\n"},
        {"consent.json", "{\"choice\":\"Consent\"}\n"},
        // Read only on iOS, where the tracking prompt is asked.
        {"tracking.json", "{\"authorization\":\"Authorized\"}\n"},
        {"notifications.json",
         "{\"nextId\":4,\"notifications\":[{\"channel\":\"channel_id\",\"data\":\"\",\"delay\":"
         "10800,\"displayed\":true,\"fireTime\":1709305200000,\"id\":3,\"largeIcon\":\"\","
         "\"smallIcon\":\"\",\"text\":\"Come back\",\"title\":\"Glimmo Encore\"}]}\n"},
    };
    return files;
}

struct Damage {
    std::string Kind;
    std::string Content;
    // Whether the game can tell; a log's unread middle is no concern of the game's.
    bool Warned = true;
};

const std::string Garbage = std::string("\x00\xff\xfe\x01garbage\x7f", 12);

// The damages one file can take, each as the bytes left in it.
std::vector<Damage> DamagesOf(const DataFile& file) {
    const std::string truncated = file.Whole.substr(0, file.Whole.size() / 2);
    if (file.AppendOnly) {
        return {
            {"truncated mid-line", file.Whole.substr(0, file.Whole.size() - 7)},
            {"garbage at the end", file.Whole + Garbage},
            {"empty", "", false},
            {"garbage lines", Garbage + "\n" + file.Whole, false},
        };
    }
    std::vector<Damage> damages = {
        {"truncated", truncated},
        {"empty", ""},
        {"garbage", Garbage},
        {"an array", "[1, 2]"},
    };
    const std::string name = file.Name;
    if (name == "prefs.json") {
        damages.push_back({"a text for a number", "{\"Session\": \"3\"}"});
        damages.push_back({"a huge number", "{\"Session\": 99999999999}"});
        damages.push_back({"a counter at its largest", "{\"Session\": 2147483647}"});
    } else if (name == "analytics_state.json") {
        damages.push_back({"a text for a number", "{\"launches\": \"3\"}"});
        damages.push_back({"a huge number", "{\"launches\": 9223372036854775807}"});
        damages.push_back({"a negative number", "{\"launches\": -3}"});
    } else if (name == "tracking.json") {
        damages.push_back({"a number for a decision", "{\"authorization\": 3}"});
    } else if (name == "consent.json") {
        damages.push_back({"a number for a choice", "{\"choice\": 1}"});
        damages.push_back({"a huge number", "{\"choice\": 1e400}"});
    } else if (name == "notifications.json") {
        damages.push_back({"an object for the list", "{\"nextId\": 4, \"notifications\": {}}"});
        damages.push_back(
            {"a huge next id", "{\"nextId\": 9223372036854775807, \"notifications\": []}"});
        Json crafted = Json::parse(file.Whole);
        crafted["notifications"][0]["id"] = INT64_MAX;
        damages.push_back({"a huge id", crafted.dump()});
    }
    return damages;
}

struct Outcome {
    GlimmoRun Run;
    std::vector<Json> Trace;
    // Every file of the data folder afterwards, by name.
    std::map<std::string, std::string> Files;

    std::vector<std::string> Warnings() const {
        std::vector<std::string> texts;
        for (const Json& record : Trace) {
            if (record.value("kind", "") == "log" && record.value("level", "") != "info") {
                texts.push_back(record.value("text", ""));
            }
        }
        return texts;
    }
};

std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The game's content as an iOS build has it: the same files but for the app's facts.
const std::filesystem::path& IosContent() {
    static const EngineTests::TempFolder folder;
    static const bool made = [] {
        const std::filesystem::path content = GLIMMO_SOURCE_CONTENT_DIR;
        for (const auto& entry : std::filesystem::directory_iterator(content)) {
            if (entry.path().filename() != "app.json") {
                std::filesystem::create_symlink(entry.path(),
                                                folder.Path / entry.path().filename());
            }
        }
        Json facts = Json::parse(Read(content / "app.json"));
        facts["platform"] = "iOS";
        folder.Write("app.json", facts.dump());
        return true;
    }();
    (void)made;
    return folder.Path;
}

// A start up to the start screen over the folder, with `damaged` (if any) holding `content`.
Outcome Start(const std::string& damaged, const std::string& content, bool ios) {
    EngineTests::TempFolder folder;
    const std::filesystem::path data = folder.Path / "data";
    for (const DataFile& file : Folder()) {
        folder.Write(std::filesystem::path("data") / file.Name,
                     file.Name == damaged ? content : file.Whole);
    }
    folder.Write("start.script", "at 13 quit\n");
    std::vector<std::string> arguments = {"--headless", "--quiet",
                                          "--data-dir", data.string(),
                                          "--script",   (folder.Path / "start.script").string(),
                                          "--trace",    (folder.Path / "trace.jsonl").string()};
    if (ios) {
        arguments.insert(arguments.end(), {"--content", IosContent().string()});
    }
    Outcome outcome;
    outcome.Run = RunGlimmo(arguments);
    outcome.Trace = ReadTrace(folder.Path / "trace.jsonl");
    for (const auto& entry : std::filesystem::directory_iterator(data)) {
        outcome.Files[entry.path().filename().string()] = Read(entry.path());
    }
    return outcome;
}

// The reminder's fire time follows the wall clock; everything else a start writes is the same
// from one start to the next.
std::string Comparable(const std::string& name, const std::string& content) {
    if (name != "notifications.json") {
        return content;
    }
    Json state = Json::parse(content, nullptr, false);
    if (state.is_object() && state["notifications"].is_array()) {
        for (Json& notification : state["notifications"]) {
            notification.erase("fireTime");
        }
    }
    return state.dump();
}

class DamagedDataFileTest : public ::testing::TestWithParam<std::string> {};

TEST_P(DamagedDataFileTest, TheGameStartsWarnsOnceAndKeepsTheOtherFiles) {
    const std::string damagedName = GetParam();
    const DataFile& damaged =
        *std::find_if(Folder().begin(), Folder().end(),
                      [&](const DataFile& file) { return file.Name == damagedName; });
    const std::vector<Damage> damages = DamagesOf(damaged);

    const bool ios = damaged.Name == "tracking.json";
    // Every start at once: each is its own process over its own folder.
    std::future<Outcome> clean =
        std::async(std::launch::async, [ios] { return Start("", "", ios); });
    std::vector<std::future<Outcome>> starts;
    for (const Damage& damage : damages) {
        starts.push_back(std::async(std::launch::async,
                                    [&] { return Start(damaged.Name, damage.Content, ios); }));
    }
    const Outcome baseline = clean.get();
    ASSERT_EQ(baseline.Run.Exit, 0) << baseline.Run.Err;
    ASSERT_EQ(baseline.Warnings(), std::vector<std::string>{}) << "a whole folder starts quietly";

    for (size_t i = 0; i < damages.size(); ++i) {
        const Damage& damage = damages[i];
        SCOPED_TRACE(damaged.Name + ", " + damage.Kind);
        const Outcome outcome = starts[i].get();
        ASSERT_EQ(outcome.Run.Exit, 0) << outcome.Run.Err;
        EXPECT_THAT(LoadedScenes(outcome.Trace), Contains("MainStartScreen"));

        const std::vector<std::string> warnings = outcome.Warnings();
        if (damage.Warned) {
            ASSERT_EQ(warnings.size(), 1u) << ::testing::PrintToString(warnings);
            EXPECT_THAT(warnings[0], HasSubstr("/data/" + damaged.Name));
            EXPECT_THAT(outcome.Run.Err, HasSubstr(warnings[0])) << "on the console too";
        } else {
            EXPECT_EQ(warnings, std::vector<std::string>{});
        }

        for (const DataFile& other : Folder()) {
            if (other.Name == damaged.Name) {
                continue;
            }
            SCOPED_TRACE("then " + other.Name);
            ASSERT_EQ(outcome.Files.count(other.Name), 1u);
            const std::string& after = outcome.Files.at(other.Name);
            if (other.AppendOnly) {
                EXPECT_THAT(after, StartsWith(other.Whole));
            } else {
                EXPECT_EQ(Comparable(other.Name, after),
                          Comparable(other.Name, baseline.Files.at(other.Name)));
            }
        }
        // What the game cannot use is still kept for whoever looks into it.
        if (damaged.AppendOnly) {
            EXPECT_THAT(outcome.Files.at(damaged.Name), StartsWith(damage.Content));
        } else if (damaged.Name == "prefs.json" && outcome.Files.count("prefs.json.corrupt")) {
            EXPECT_EQ(outcome.Files.at("prefs.json.corrupt"), damage.Content);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryFile, DamagedDataFileTest,
                         ::testing::Values("prefs.json", "analytics.jsonl", "crash.log",
                                           "analytics_state.json", "consent.json",
                                           "notifications.json", "tracking.json"),
                         [](const auto& test) {
                             std::string name = test.param;
                             std::replace(name.begin(), name.end(), '.', '_');
                             return name;
                         });

}  // namespace
}  // namespace AppTests
