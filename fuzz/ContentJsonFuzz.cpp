// Any JSON text (or any bytes) read as a scene, a template and a data asset loads or is refused
// with logged errors: never a crash, a leak or undefined behaviour. Beside the engine's own
// types, the content tests' component and data asset with a field of every kind content can set
// make every path of the field reader reachable.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/backend/headless/HeadlessDriver.h"
#include "engine/content/Template.h"
#include "engine/runtime/Engine.h"
#include "fuzz/support/FuzzSupport.h"
#include "tests/engine/content/ContentTypes.h"
#include "tests/engine/support/TempFolder.h"

namespace GlimmoFuzz {
namespace {

// A headless game over a content folder with the assets the seeds name.
struct Game {
    EngineTests::TempFolder Folder;
    std::unique_ptr<Engine::HeadlessDriver> Driver;

    Game() {
        Folder.Write("content/assets/tunes/Groove.asset.json",
                     R"({"type": "Tests.Tune", "tempo": 120})");
        Folder.Write("content/text/Verse.txt", "la la\n");
        // Written before the first load, so the data-asset index finds it.
        Folder.Write("content/assets/Fuzz.asset.json", "{}");
        Driver = std::make_unique<Engine::HeadlessDriver>(Engine::HeadlessOptions{
            .ContentDir = Folder.Path / "content", .DataDir = Folder.Path / "data"});
        auto& types = Driver->GetRuntime().Types();
        types.AddComponent<ContentTests::Holder>();
        types.AddComponent<ContentTests::Marker>();
        types.AddDataAsset<ContentTests::Tune>();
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
