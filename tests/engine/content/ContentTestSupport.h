#pragma once

// Shared by the reflection and content tests: a throw-away content folder, a driver over it,
// and reflected types that between them use every field kind.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/backend/headless/HeadlessDriver.h"
#include "engine/content/Asset.h"
#include "engine/content/TextAsset.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/EnumInfo.h"
#include "engine/reflect/JsonFieldWriter.h"
#include "engine/reflect/Reflector.h"

namespace ContentTests {

enum class Feel { Calm, Wild = 5 };

}  // namespace ContentTests

template <>
struct Engine::EnumInfo<ContentTests::Feel> {
    static std::span<const EnumEntry> Entries() {
        static constexpr EnumEntry entries[] = {{"Calm", 0}, {"Wild", 5}};
        return entries;
    }
};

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

class Tune final : public Engine::DataAsset {
    ENGINE_TYPE("Tests.Tune")
public:
    int32_t Tempo = 0;
    std::shared_ptr<Tune> Next;

    void Reflect(Engine::Reflector& r) override {
        r.Field("tempo", Tempo);
        r.Field("next", Next);
    }
};

class Marker final : public Engine::Component {
    ENGINE_TYPE("Tests.Marker")
};

struct Entry {
    std::string Label;
    int32_t Weight = 0;
    Engine::Ref<Engine::GameObject> Target;

    void Reflect(Engine::Reflector& r) {
        r.Field("label", Label);
        r.Field("weight", Weight);
        r.Field("target", Target);
    }
};

struct Mix {
    float Gain = 0;
    Feel Mood = Feel::Calm;
    std::vector<int32_t> Steps;

    void Reflect(Engine::Reflector& r) {
        r.Field("gain", Gain);
        r.Field("feel", Mood);
        r.Field("steps", Steps);
    }
};

// One field of every kind content can set.
class Holder final : public Engine::Component {
    ENGINE_TYPE("Tests.Holder")
public:
    bool Flag = false;
    int32_t Count = 0;
    float Gain = 0;
    std::string Label;
    std::optional<std::string> Maybe = "preset";
    std::optional<std::string> Blank;
    Engine::Vector2 Offset;
    Engine::Vector3 Spot;
    Engine::Color Tint;
    Engine::Color Hex;
    Feel ByName = Feel::Calm;
    Feel ByNumber = Feel::Calm;
    Engine::Ref<Engine::GameObject> Target;
    Engine::Ref<Marker> Marked;
    Engine::Ref<Marker> Across;
    std::shared_ptr<Tune> Song;
    std::shared_ptr<Engine::TextAsset> Lyrics;
    std::vector<Entry> Entries;
    Mix Settings;
    std::vector<Engine::Ref<Engine::GameObject>> Targets;

    // Every field as Awake saw it.
    nlohmann::ordered_json SeenInAwake;

    void Reflect(Engine::Reflector& r) override {
        r.Field("flag", Flag);
        r.Field("count", Count);
        r.Field("gain", Gain);
        r.Field("label", Label);
        r.Field("maybe", Maybe);
        r.Field("blank", Blank);
        r.Field("offset", Offset);
        r.Field("spot", Spot);
        r.Field("tint", Tint);
        r.Field("hex", Hex);
        r.Field("byName", ByName);
        r.Field("byNumber", ByNumber);
        r.Field("target", Target);
        r.Field("marked", Marked);
        r.Field("across", Across);
        r.Field("song", Song);
        r.Field("lyrics", Lyrics);
        r.Field("entries", Entries);
        r.Field("mix", Settings);
        r.Field("targets", Targets);
    }

protected:
    void Awake() override { SeenInAwake = Engine::WriteFields(*this); }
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
