#pragma once

// A gameplay stage built in code over small content written by the fixture, for the tests of
// the slots, their panels, the stage manager, the costume icons and the scene flow.
//
// Content (in the test's content folder, written before the engine starts):
//   sprites   "Silhouette" (an empty slot), "Selected" (a previewed slot), "Char0" ... one per
//             character, "video-icon" (the lock badge), "Panel" (UI backgrounds)
//   anim      "Slot": "Appear" and "Appear2", each 0.5 s, not looping, with no sprite of their
//             own (frames with a null sprite), so the slot's sprite rule shows through;
//             "Char0" ...: "Loop1" (2 s, looping, shows the character's sprite, events
//             "PlaySound_1" at 0 and "PlaySound_2" at 1 s) and "Idle" (1 s, looping, the same
//             sprite), which set the sprite on every frame.
//   audio     "Click": +1.0 at sample 0, then silence (every screen's and panel's click sound),
//             "Sound0" ... one per character: +1.0 at sample 0, then 0.25 s of silence, 48 kHz;
//             "Sound2_0", "Sound2_2" ... for the characters of even index (sound2): -1.0 at
//             sample 0, then silence. Characters of odd index have no sound2.
//   assets    "StageData" (GlimmoData): Options.Characters characters in Options.Mode, each
//             with alignTransform and alignScale false, scaleFactor 1, offset (0, 0, 0)
//   scenes    "Gameplay" (empty: the stage is built into it), "MainStartScreen" and
//             "ChapterSelection" (a root object of the scene's name each), so loads can reach
//             them
//
// Scene (BuildStage):
//   Main Camera       tag "MainCamera", orthographic size 5, at (0, 0, -10)
//   Stage/Slot0 ...   inactive until the manager activates them: GlimmoDabu, AudioSource (volume
//                     SlotVolume(k), not playing on awake), BoxCollider2D 2 × 3, tag "Dabu";
//                     child 0 "Visual": SpriteRenderer ("Silhouette"), Animator ("Slot"),
//                     GlimmoAnimationEvents
//   Stage             GlimmoDabuManager with dabuList and _modeData
//   Canvas            overlay; "Panel0" ... a slot's settings panel (active at first; the
//                     manager's start closes them) with buttons "Cancel", "MuteOthers",
//                     "MuteCurrent", each with an image "Icon" as its first child;
//                     "Tray" (GridLayoutGroup, one row) holding the icons "Icon0" ...: Image,
//                     Glimmo (index k), CanvasGroup, DragAndDropButton2D, and the markers
//                     "Equipped" (hidden) and "Actived";
//                     "WatchAd": WatchAdController with "TimerPanel" and its "TimerText"
//   SceneLoader       Canvas, SceneLoadingManager; its child "LoadPanel" is the loading panel
//   OrbAds            persistent; AdsManager (disabled: its start sequence needs the whole ads
//                     tree; its requests work, with no network behind them); child
//                     "Analytics": OrbAnalytics. With Options.WholeAdsPackage, the ads
//                     bootstrap instead builds the real tree over the sandbox networks, from
//                     the game's ads content copied into the test's content folder; Ads and
//                     Analytics are set once the tree exists (AdsPackageReady()).
//
// Sound: each slot's source has the volume 4^-(k+1), so the mix at any sample is the sum of
// +-4^-(k+1) over the slots whose clip started there, and Onsets() tells the slots apart (the
// sign tells sound from sound2). A click adds 1, more than every slot together, so Clicks()
// counts them apart from the slots.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/camera/Camera.h"
#include "engine/core/Math.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/sprite/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/SceneLoadingManager.h"
#include "game/data/GlimmoData.h"
#include "game/hooks/WatchAdController.h"
#include "game/icons/DragAndDropButton2D.h"
#include "game/icons/Glimmo.h"
#include "game/stage/GlimmoAnimationEvents.h"
#include "game/stage/GlimmoDabu.h"
#include "game/stage/GlimmoDabuManager.h"
#include "tests/game/support/GameFixture.h"

namespace OrbAds {
class AdsManager;
class OrbAnalytics;
}  // namespace OrbAds

namespace GameTests {

// What the stage is made of; change it before BuildStage.
struct StageOptions {
    int Slots = 3;
    int Icons = 5;
    // At least Icons.
    int Characters = 5;
    GlimmoEncore::Modes Mode = GlimmoEncore::Modes::Mode1;
    // The whole ads package, as the game starts it (the bootstrap over the game's own ads
    // content and sandbox profile), instead of a facade with no networks behind it.
    bool WholeAdsPackage = false;
    // False when the loader and the ads package come from the scenes before this one (the
    // screens lead into the stage): BuildStage then finds them instead of making them.
    bool OwnLoaderAndAds = true;
};

// One slot of the stage and the parts a test reaches for.
struct StageSlot {
    Engine::Ref<GlimmoEncore::GlimmoDabu> Dabu;
    Engine::Ref<Engine::GameObject> Object;
    Engine::Ref<Engine::GameObject> Visual;
    Engine::Ref<Engine::SpriteRenderer> Renderer;
    Engine::Ref<Engine::Animator> Animator;
    Engine::Ref<Engine::AudioSource> Audio;
    Engine::Ref<Engine::GameObject> Panel;
    Engine::Ref<Engine::Button> Cancel;
    Engine::Ref<Engine::Button> MuteOthers;
    Engine::Ref<Engine::Button> MuteCurrent;
};

// One costume icon of the tray.
struct StageIcon {
    Engine::Ref<GlimmoEncore::Glimmo> Glimmo;
    Engine::Ref<GlimmoEncore::DragAndDropButton2D> Drag;
    Engine::Ref<Engine::GameObject> Object;
    Engine::Ref<Engine::CanvasGroup> Group;
    Engine::Ref<Engine::GameObject> Equipped;
    Engine::Ref<Engine::GameObject> Actived;
};

// A clip start heard in the mix: the mixer frame (sample index) and which clip of the slot.
struct SlotOnset {
    int Slot = 0;
    int64_t Frame = 0;
    bool Alternate = false;  // sound2 rather than sound
};

class StageFixture : public GameFixture {
protected:
    static constexpr int AudioRate = 48000;
    // Frames (samples) of one pass of "Loop1" and between its two sound events.
    static constexpr int64_t LoopFrames = 2 * AudioRate;
    static constexpr int64_t HalfLoopFrames = AudioRate;

    // Writes the content, starts the engine and loads the empty "Gameplay" scene, so that a
    // later scene load unloads what BuildStage makes.
    void SetUp() override;

    // Builds the stage described above from Options, then starts capturing the mix. Nothing
    // has started yet: the first Driver().Step() runs the start hooks (the manager activates
    // the slots).
    void BuildStage();

    // Writes the content above (and, with Options.WholeAdsPackage, copies the game's ads
    // content) once; BuildStage does it when it has not been done.
    void PrepareContent();
    // Starts what the game starts before its first scene: the ads package as Options say, and
    // the capture of the mix.
    void StartServices();

    // The stage's character data and one of its characters.
    std::shared_ptr<GlimmoEncore::GlimmoData> Data() const { return _data; }
    GlimmoEncore::GlimmoDataContainer& Character(int index) const;

    // Screen points to tap or drag with Driver().Tap and Driver().Drag.
    Engine::Vector2 SlotPoint(int slot) const;
    Engine::Vector2 IconPoint(int icon) const;
    // The centre of any UI object (a panel button, the lock overlay).
    static Engine::Vector2 UiPoint(const Engine::GameObject& object);
    // A point over neither a slot nor the tray.
    static Engine::Vector2 EmptyPoint() { return {960, 400}; }

    // Drags an icon from the tray onto a slot and releases it there.
    void DragIconToSlot(int icon, int slot, double seconds = 0.2);

    // Analytics events, by their reported names, after the first `since` of them; the
    // analytics component's own launch event ("Session_" and a number) is left out.
    // EventMark() is the count so far, to pass as `since`.
    std::vector<std::string> Events(size_t since = 0);
    size_t EventMark();

    // Interstitial and rewarded requests that reached the facade so far. With no network
    // behind it, the facade logs "AdsManager.ShowAds failed" (or ShowRewardedAds) for each.
    size_t InterstitialRequests();
    size_t RewardedRequests();

    // Every clip start heard in the mix since BuildStage, in order (slots of one frame in
    // slot order); the sample indices at which each slot's clip started.
    std::vector<SlotOnset> Onsets() const;
    std::vector<int64_t> SlotOnsets(int slot) const;
    // Clicks heard in the mix since capture started, also several started on one sample.
    size_t Clicks() const;
    // The mixer frame at which work done now takes effect (what a start now would get).
    int64_t NowFrame();
    static float SlotVolume(int slot);

    // Writes a scene with one root object of that name, which a scene load can reach.
    void WriteScene(const std::string& name);
    // With Options.WholeAdsPackage: binds Ads and Analytics once the bootstrap has built the
    // tree; false while it has not.
    bool AdsPackageReady();

    StageOptions Options;
    std::vector<StageSlot> Slots;
    std::vector<StageIcon> Icons;
    Engine::Ref<GlimmoEncore::GlimmoDabuManager> Manager;
    Engine::Ref<Engine::Camera> MainCamera;
    Engine::Ref<Engine::GameObject> Canvas;
    Engine::Ref<Engine::GameObject> Tray;
    Engine::Ref<GlimmoEncore::SceneLoadingManager> Loader;
    Engine::Ref<Engine::GameObject> LoadPanel;
    Engine::Ref<GlimmoEncore::WatchAdController> Countdown;
    Engine::Ref<Engine::GameObject> TimerPanel;
    Engine::Ref<Engine::Text> TimerText;
    Engine::Ref<OrbAds::AdsManager> Ads;
    Engine::Ref<OrbAds::OrbAnalytics> Analytics;

private:
    void WriteContent();
    void BindLoaderAndAds();
    void BuildCamera();
    void BuildSlots(Engine::GameObject& stage);
    void BuildPanel(StageSlot& slot, int index);
    void BuildTray();
    void BuildCountdown();
    void BuildLoader();
    void BuildAds();
    void StartMixCapture();

    std::shared_ptr<GlimmoEncore::GlimmoData> _data;
    bool _contentReady = false;
    bool _servicesStarted = false;
    // Mixer frames and levels of every sample the mix did not leave silent.
    struct Heard {
        int64_t Frame;
        float Level;
    };
    std::shared_ptr<std::vector<Heard>> _heard = std::make_shared<std::vector<Heard>>();
};

}  // namespace GameTests
