// What a stage of costumed slots costs a frame: every slot plays its character's loop (its
// animation, its sound events, its per-frame sprite, tap and alignment work), against the same
// scene without slots. The cost should grow by a constant per slot.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ads/AdsTypes.h"
#include "bench/support/BenchFolder.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/WavWriter.h"
#include "engine/backend/headless/HeadlessDriver.h"
#include "engine/camera/Camera.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/runtime/Engine.h"
#include "engine/sprite/SpriteRenderer.h"
#include "game/GameTypes.h"
#include "game/data/GlimmoData.h"
#include "game/stage/GlimmoAnimationEvents.h"
#include "game/stage/GlimmoDabu.h"

namespace {

// The parent folder is made first because an ofstream creates no folders. The stream is a
// temporary, so the file is flushed and closed when the statement ends, before anything loads it.
void Write(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// One character: a sprite, a 2 s loop with its two sound events, and a short impulse clip.
std::filesystem::path WriteContent() {
    const auto folder = Bench::PrivateFolder() / "stage";
    // The benchmark function can run several times in one process, so this clears what the run
    // before left, including the driver's data folder, which StageFrame puts inside this one.
    std::filesystem::remove_all(folder);
    Write(folder / "sprites/Char.sprite.json",
          R"({"image": "sheet.png", "rect": {"x": 0, "y": 0, "width": 100, "height": 100}})");
    Write(folder / "anim/Slot.controller.json",
          R"({"states": [{"name": "Appear", "length": 0.5,
                          "frames": [{"sprite": null, "duration": 0.5}]}]})");
    // Two events in a 2 s loop make one sound event per second for each slot.
    Write(folder / "anim/Char.controller.json",
          R"({"states": [{"name": "Loop1", "loop": true, "length": 2.0,
                          "frames": [{"sprite": "Char", "duration": 2.0}],
                          "events": [{"time": 0, "function": "PlaySound_1"},
                                     {"time": 1.0, "function": "PlaySound_2"}]},
                         {"name": "Idle", "loop": true, "length": 1.0,
                          "frames": [{"sprite": "Char", "duration": 1.0}]}]})");
    std::filesystem::create_directories(folder / "audio");
    {
        // The inner scope destroys the writer before the folder is returned. The 12000 stereo
        // frames last 0.25 s at 48000 Hz, and samples 0 and 1 are the left and right of the first
        // frame.
        Engine::WavWriter clip(folder / "audio/Sound.wav", 48000);
        std::vector<float> samples(2 * 12000, 0.0f);
        samples[0] = samples[1] = 1.0f;
        clip.Write(samples);
    }
    Write(folder / "assets/BenchData.asset.json",
          R"({"type": "GlimmoEncore.GlimmoData", "mode": "Mode1",
              "_charactersDataMode1": [{"character_Sprite": "Char", "_runtTimeAnimator": "Char",
                                        "sound": "Sound", "scaleFactor": 1}]})");
    return folder;
}

// A slot as a gameplay scene lays it out, wearing the character.
void AddPlayingSlot(Engine::Runtime& runtime, int index,
                    const std::shared_ptr<GlimmoEncore::GlimmoData>& data) {
    Engine::GameObject& slot = Engine::CreateGameObject("Slot" + std::to_string(index));
    slot.SetTag("Dabu");
    // Eight columns, x from -4 to 3: slot 7 stands at 3, and slot 8 is back at -4 on top of slot
    // 0.
    slot.GetTransform().LocalPosition = {static_cast<float>(index % 8) - 4, 0, 0};
    slot.AddComponent<Engine::AudioSource>();
    slot.AddComponent<Engine::BoxCollider2D>();
    Engine::GameObject& visual = Engine::CreateGameObject("Visual", &slot);
    visual.AddComponent<Engine::SpriteRenderer>();
    visual.AddComponent<Engine::Animator>().SetController(
        runtime.GetResources().Load<Engine::AnimatorController>("Slot"));
    visual.AddComponent<GlimmoEncore::GlimmoAnimationEvents>();

    // Added after the slot's other components and its child: _animator, _spriteRenderer and
    // _audioSource are used below without being set here, so they must be in place when this call
    // returns.
    auto& dabu = slot.AddComponent<GlimmoEncore::GlimmoDabu>();
    dabu.glimmo = data;
    const GlimmoEncore::GlimmoDataContainer& character = data->_charactersDataMode1[0];
    dabu._assignedIndex = 0;
    // The controller has to change before the cross-fade, which looks the state up by name in the
    // current one. The "Slot" controller has no "Loop1", so the animator would stay in "Appear".
    dabu._animator->SetController(character._runtTimeAnimator);
    dabu._spriteRenderer->SetSprite(character.character_Sprite);
    dabu._audioSource->SetClip(character.sound);
    dabu._animator->CrossFade("Loop1", GlimmoEncore::GlimmoDabu::CrossFadeDuration);
    dabu.isEquipped = true;
}

void StageFrame(benchmark::State& state) {
    const auto content = WriteContent();
    Engine::HeadlessDriver driver({content, content / "data"});
    Engine::Runtime& runtime = driver.GetRuntime();
    // Both registrations come before the load below, since the asset names its type as text.
    OrbAds::RegisterAdsTypes(runtime.Types());
    GlimmoEncore::RegisterGameTypes(runtime.Types());
    Engine::GameObject& camera = Engine::CreateGameObject("Main Camera");
    camera.SetTag("MainCamera");
    camera.AddComponent<Engine::Camera>();
    auto data = runtime.GetResources().Load<GlimmoEncore::GlimmoData>("BenchData");
    const int slots = static_cast<int>(state.range(0));
    for (int i = 0; i < slots; ++i) {
        AddPlayingSlot(runtime, i, data);
    }
    // Three seconds take the 2 s loop past its events at 0 and 1 s and into a second pass, which
    // keeps first-time work out of the measured frames.
    driver.Advance(3);  // every loop has passed its sound events
    for (auto _ : state) {
        driver.Step();
    }
    state.counters["slots"] = slots;
}
// The run with 0 slots is the bare scene. Subtract its time from the others and divide by 5 or 20
// to compare the cost per slot.
BENCHMARK(StageFrame)->Arg(0)->Arg(5)->Arg(20);

}  // namespace
