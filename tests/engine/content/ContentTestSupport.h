#pragma once

// Shared by the reflection and content tests: a throw-away content folder, a driver over it,
// and the reflected types of ContentTypes.h.

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <string_view>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/backend/headless/HeadlessDriver.h"
#include "tests/engine/content/ContentTypes.h"

namespace ContentTests {

// A fresh folder per test, removed with everything in it.
class ContentFolder {
public:
    ContentFolder() {
        std::random_device seed;
        _root = std::filesystem::temp_directory_path() /
                ("glimmo-content-" + std::to_string(seed()) + "-" + std::to_string(seed()));
        std::filesystem::create_directories(_root / "content");
    }
    ContentFolder(const ContentFolder&) = delete;
    ContentFolder& operator=(const ContentFolder&) = delete;
    ~ContentFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(_root, ignored);
    }

    std::filesystem::path Content() const { return _root / "content"; }
    std::filesystem::path Data() const { return _root / "data"; }

    // Writes a file under content/ and returns its full path.
    std::filesystem::path Write(const std::filesystem::path& relative,
                                std::string_view bytes) const {
        std::filesystem::path file = Content() / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }
    std::filesystem::path WriteJson(const std::filesystem::path& relative,
                                    const nlohmann::ordered_json& json) const {
        return Write(relative, json.dump(2));
    }

private:
    std::filesystem::path _root;
};

// Two roots; the holder refers forwards within its own root and into the later one.
inline nlohmann::ordered_json FullScene() {
    return nlohmann::ordered_json::parse(R"({"objects": [
        {"name": "Stage", "tag": "Deck", "position": [1, 2, 3], "scale": [2, 2, 2],
         "components": [{"type": "Tests.Holder",
            "flag": true, "count": -42, "gain": 0.25, "label": "  spaced  ",
            "maybe": null, "blank": "",
            "offset": [1.5, -2], "spot": [4, 5, 6],
            "tint": [0.5, 0.25, 0], "hex": "#FF8000",
            "byName": "Wild", "byNumber": 5,
            "target": "Stage/Speaker", "marked": "Stage/Back", "across": "Later/Inner",
            "song": "Groove", "lyrics": "Verse",
            "entries": [{"label": "a", "weight": 1, "target": "Later"}, {"label": "b"}],
            "mix": {"gain": 0.5, "feel": "Wild", "steps": [3, 1, 2]},
            "targets": ["Stage/Speaker", "Later/Inner", "Stage"]}],
         "children": [{"name": "Speaker", "active": false},
                      {"name": "Back", "components": [{"type": "Marker"}]}]},
        {"name": "Later", "children": [{"name": "Inner", "components": [{"type": "Tests.Marker"}]}]}
    ]})");
}

// A content folder and, once Start is called, a headless game over it that knows the test types.
class ContentFixture : public ::testing::Test {
protected:
    Engine::HeadlessDriver& Start() {
        Engine::HeadlessOptions options;
        options.ContentDir = _folder.Content();
        options.DataDir = _folder.Data();
        _driver = std::make_unique<Engine::HeadlessDriver>(options);
        auto& types = _driver->GetRuntime().Types();
        types.AddComponent<Holder>();
        types.AddComponent<Marker>();
        types.AddDataAsset<Tune>();
        return *_driver;
    }

    // The data and text assets FullScene names.
    void WriteAssets() {
        _folder.WriteJson("assets/tunes/Groove.asset.json",
                          {{"type", "Tests.Tune"}, {"tempo", 120}});
        _folder.Write("text/Verse.txt", "la la\nla\n");
    }

    // Every error line, for failure messages.
    std::string Errors() const {
        std::string text;
        for (const auto& line : _driver->Log().Lines()) {
            if (line.Level == Engine::LogLevel::Error) {
                text += line.Text + "\n";
            }
        }
        return text;
    }

    ContentFolder _folder;
    std::unique_ptr<Engine::HeadlessDriver> _driver;
};

}  // namespace ContentTests
