// Any JSON text (or any bytes) read as a scene, a template and a data asset loads or is refused
// with logged errors: never a crash, a leak or undefined behaviour. Beside the engine's own
// types, a component and a data asset with a field of every kind content can set make every
// path of the field reader reachable.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/backend/headless/HeadlessDriver.h"
#include "engine/content/Template.h"
#include "engine/content/TextAsset.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/EnumInfo.h"
#include "engine/reflect/Reflector.h"
#include "engine/runtime/Engine.h"
#include "fuzz/support/FuzzSupport.h"

namespace GlimmoFuzz {

enum class Mood { Calm, Wild = 5 };

}  // namespace GlimmoFuzz

template <>
struct Engine::EnumInfo<GlimmoFuzz::Mood> {
    static std::span<const EnumEntry> Entries() {
        static constexpr EnumEntry entries[] = {{"Calm", 0}, {"Wild", 5}};
        return entries;
    }
};

namespace GlimmoFuzz {
namespace {

class Tune final : public Engine::DataAsset {
    ENGINE_TYPE("Fuzz.Tune")
public:
    int32_t Tempo = 0;
    std::vector<float> Levels;
    std::shared_ptr<Tune> Next;

    void Reflect(Engine::Reflector& r) override {
        r.Field("tempo", Tempo);
        r.Field("levels", Levels);
        r.Field("next", Next);
    }
};

class Marker final : public Engine::Component {
    ENGINE_TYPE("Fuzz.Marker")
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
    Mood Feel = Mood::Calm;
    std::vector<int32_t> Steps;
    std::vector<Entry> Entries;

    void Reflect(Engine::Reflector& r) {
        r.Field("gain", Gain);
        r.Field("feel", Feel);
        r.Field("steps", Steps);
        r.Field("entries", Entries);
    }
};

class Holder final : public Engine::Component {
    ENGINE_TYPE("Fuzz.Holder")
public:
    bool Flag = false;
    int32_t Count = 0;
    float Gain = 0;
    std::string Label;
    std::optional<std::string> Maybe = "preset";
    Engine::Vector2 Offset;
    Engine::Vector3 Spot;
    Engine::Color Tint;
    Mood Feel = Mood::Calm;
    Engine::Ref<Engine::GameObject> Target;
    Engine::Ref<Marker> Marked;
    std::shared_ptr<Tune> Song;
    std::shared_ptr<Engine::TextAsset> Lyrics;
    std::shared_ptr<Engine::Template> Prefab;
    std::vector<Entry> Entries;
    Mix Settings;
    std::vector<Engine::Ref<Engine::GameObject>> Targets;
    std::vector<std::shared_ptr<Tune>> Songs;

    void Reflect(Engine::Reflector& r) override {
        r.Field("flag", Flag);
        r.Field("count", Count);
        r.Field("gain", Gain);
        r.Field("label", Label);
        r.Field("maybe", Maybe);
        r.Field("offset", Offset);
        r.Field("spot", Spot);
        r.Field("tint", Tint);
        r.Field("feel", Feel);
        r.Field("target", Target);
        r.Field("marked", Marked);
        r.Field("song", Song);
        r.Field("lyrics", Lyrics);
        r.Field("prefab", Prefab);
        r.Field("entries", Entries);
        r.Field("mix", Settings);
        r.Field("targets", Targets);
        r.Field("songs", Songs);
    }
};

// A headless game over a content folder with the assets the seeds name.
struct Game {
    ScratchFolder Folder{"content"};
    std::unique_ptr<Engine::HeadlessDriver> Driver;

    Game() {
        Folder.Write("content/assets/tunes/Groove.asset.json",
                     R"({"type": "Fuzz.Tune", "tempo": 120, "levels": [0.5, 1]})");
        Folder.Write("content/text/Verse.txt", "la la\n");
        // Written before the first load, so the data-asset index finds it.
        Folder.Write("content/assets/Fuzz.asset.json", "{}");
        Driver = std::make_unique<Engine::HeadlessDriver>(Engine::HeadlessOptions{
            .ContentDir = Folder.Root() / "content", .DataDir = Folder.Root() / "data"});
        auto& types = Driver->GetRuntime().Types();
        types.AddComponent<Holder>();
        types.AddComponent<Marker>();
        types.AddDataAsset<Tune>();
    }
};

}  // namespace
}  // namespace GlimmoFuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static GlimmoFuzz::Game game;
    const std::string_view text = GlimmoFuzz::AsText(data, size);
    game.Folder.Write("content/scenes/Fuzz.scene.json", text);
    game.Folder.Write("content/templates/Fuzz.template.json", text);
    game.Folder.Write("content/assets/Fuzz.asset.json", text);

    Engine::Runtime& runtime = game.Driver->GetRuntime();
    game.Driver->LoadScene("Fuzz");
    Engine::Resources& resources = runtime.GetResources();
    if (auto prefab = resources.Load<Engine::Template>("Fuzz")) {
        Engine::Instantiate(*prefab);
    }
    resources.Load<Engine::DataAsset>("Fuzz");

    // Nothing of this input outlives it.
    runtime.GetWorld().ReplaceScenes("Empty", {});
    resources.UnloadUnused();
    game.Driver->Log().Clear();
    game.Driver->TraceRecords().Clear();
    return 0;
}
