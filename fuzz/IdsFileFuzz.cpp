// Any ids file is read line by line into both ad-id records without a crash, and a field that no
// line names keeps its default.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "ads/config/AdsConfigLoader.h"
#include "engine/backend/headless/HeadlessDriver.h"
#include "engine/reflect/JsonFieldWriter.h"
#include "engine/runtime/Engine.h"
#include "fuzz/support/FuzzSupport.h"
#include "tests/engine/support/TempFolder.h"

using GlimmoFuzz::Check;
using OrbAds::AdsConfigAndroid;
using OrbAds::AdsConfigIOS;

namespace {

// A loader on an object of a headless game whose content folder holds the ids file.
struct Loader {
    EngineTests::TempFolder Folder;
    Engine::HeadlessDriver Driver{
        {.ContentDir = Folder.Path / "content", .DataDir = Folder.Path / "data"}};
    OrbAds::AdsConfigLoader& Component =
        Engine::CreateGameObject("OrbAds").AddComponent<OrbAds::AdsConfigLoader>();
};

// Every field whose name the text does not hold is as a fresh record has it.
template <class Record>
void CheckUnnamedFieldsKept(Record& loaded, std::string_view text) {
    Record fresh;
    nlohmann::ordered_json before = Engine::WriteFields(fresh);
    nlohmann::ordered_json after = Engine::WriteFields(loaded);
    for (const auto& [name, value] : before.items()) {
        if (text.find(name) == std::string_view::npos) {
            Check(after[name] == value, "a field no line names changed");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Loader loader;
    const std::string_view text = GlimmoFuzz::AsText(data, size);
    // Through the content folder, as the game loads it, so a file that is not text is refused
    // where it would be.
    loader.Folder.Write("content/text/FuzzIds.txt", text);
    Engine::Resources& resources = loader.Driver.GetRuntime().GetResources();
    auto file = resources.Load<Engine::TextAsset>("FuzzIds");
    OrbAds::AdsConfigLoader& component = loader.Component;
    component.adsConfigAndroid = std::make_shared<AdsConfigAndroid>();
    component.adsConfigIOS = std::make_shared<AdsConfigIOS>();
    component.androidIdsTextFile = file;
    component.iOSIdsTextFile = file;
    component.LoadIds();
    CheckUnnamedFieldsKept(*component.adsConfigAndroid, text);
    CheckUnnamedFieldsKept(*component.adsConfigIOS, text);

    component.androidIdsTextFile = nullptr;
    component.iOSIdsTextFile = nullptr;
    resources.UnloadUnused();
    loader.Driver.Log().Clear();
    return 0;
}
