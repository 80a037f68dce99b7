/*
 * Builds a playable stage in code and decodes what it did from the mixed sound, the trace and the
 * log. SetUp loads an empty scene; BuildStage then writes the content files, loads the character
 * data and creates camera, slots, tray, countdown and loader before the services start. Options
 * must be set before the content is first prepared, since the files are written once and kept for
 * later stages. The capture started with the services collects non-zero samples in the shared
 * _heard list, and the distinct volume of each slot lets Onsets tell afterwards who sounded.
 */
#include "tests/game/support/StageFixture.h"

#include <cmath>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "ads/analytics/OrbAnalytics.h"
#include "ads/bootstrap/AdsLoader.h"
#include "ads/facade/AdsManager.h"
#include "engine/audio/AudioSink.h"
#include "engine/audio/AudioSystem.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/audio/AudioTestSupport.h"
#include "tests/game/support/UiObjects.h"

namespace GameTests {

namespace {

using Json = nlohmann::ordered_json;

// Slots stand 3.2 world units apart and their colliders are 2 wide, so a gap of 1.2 separates
// neighbours.
constexpr float SlotSpacing = 3.2f;
constexpr float SlotHeight = 1.0f;
constexpr int ClipFrames = 12000;  // 0.25 s: over long before the next sound event
constexpr float IconSize = 140;
constexpr float IconSpacing = 20;
// A click at full level outweighs every slot together (their volumes sum to less than 1/3).
constexpr float ClickLevel = 1.0f;

// Clicks started on one sample add up; what the slots add is less than half a click.
size_t ClicksIn(float level) {
    // The slots can shift a sample by less than a third either way, so rounding still finds the
    // clicks: 0.75 is one click with a slot at -0.25, and 2.3125 is two clicks with slots on top.
    // A level of 0.3125 holds none.
    return level > ClickLevel / 2 ? static_cast<size_t>(std::lround(level / ClickLevel)) : 0;
}

std::string CharacterName(int index) {
    return "Char" + std::to_string(index);
}
std::string SoundName(int index) {
    return "Sound" + std::to_string(index);
}
// The underscore keeps the two families of names apart. Without it, the second sound of character
// 0 would be "Sound20", which is also the first sound of character 20.
std::string Sound2Name(int index) {
    return "Sound2_" + std::to_string(index);
}
// Even characters get a second sound and odd ones a null, so a stage with two or more characters
// holds both cases.
bool HasSound2(int index) {
    return index % 2 == 0;
}

Engine::Image& AddImage(Engine::GameObject& object, std::shared_ptr<Engine::Sprite> sprite) {
    auto& image = object.AddComponent<Engine::Image>();
    image.SetSprite(std::move(sprite));
    return image;
}

// A panel button: its own image as the target graphic, and the icon image as first child.
Engine::Button& PanelButton(Engine::GameObject& panel, const std::string& name, float x,
                            std::shared_ptr<Engine::Sprite> sprite) {
    // Centres 60, 180 and 300 with a width of 100 leave 20 between the buttons and 10 at each end
    // of the 360-wide panel.
    Engine::GameObject& object = UiObject(panel, name, {x, 50}, {100, 100});
    Engine::Image& background = AddImage(object, sprite);
    auto& button = object.AddComponent<Engine::Button>();
    button.SetTargetGraphic(&background);
    // The icon has to stay the first child: IconColor in the slot fixture reads child 0. It takes
    // no raycasts, so a press over it goes to the button's own image.
    Engine::GameObject& icon = UiObject(object, "Icon", {50, 50}, {60, 60});
    AddImage(icon, sprite).SetRaycastTarget(false);
    return button;
}

}  // namespace

void StageFixture::SetUp() {
    GameFixture::SetUp();
    // Gameplay starts empty because BuildStage creates its objects in code. The other two scenes
    // hold one object each, named after the scene.
    Content.Write("scenes/Gameplay.scene.json", R"({"objects": []})");
    WriteScene("MainStartScreen");
    WriteScene("ChapterSelection");
    ASSERT_TRUE(Driver().LoadScene("Gameplay"));
}

void StageFixture::WriteScene(const std::string& name) {
    // For "ChapterSelection" this gives an objects array with a single entry whose name is
    // "ChapterSelection".
    Json scene = {{"objects", Json::array({{{"name", name}}})}};
    Content.Write("scenes/" + name + ".scene.json", scene.dump(2));
}

// Writes the files that the stage loads by name: sprites, animator controllers, sounds and the
// data asset. The counts and the mode come from Options at the time of the call.
void StageFixture::WriteContent() {
    // All sprites cut the same rectangle from the same sheet, so they differ in name alone.
    auto sprite = [this](const std::string& name) {
        Content.Write(
            "sprites/" + name + ".sprite.json",
            R"({"image": "sheet.png", "rect": {"x": 0, "y": 0, "width": 100, "height": 100}})");
    };
    for (const char* name : {"Silhouette", "Selected", "video-icon", "Panel"}) {
        sprite(name);
    }
    Json slot = {
        {"defaultState", "Appear"},
        {"states", Json::array({
                       // The entrances show no sprite of their own: the slot's sprite rule shows.
                       {{"name", "Appear"},
                        {"length", 0.5},
                        {"frames", Json::array({{{"sprite", nullptr}, {"duration", 0.5}}})}},
                       {{"name", "Appear2"},
                        {"length", 0.5},
                        {"frames", Json::array({{{"sprite", nullptr}, {"duration", 0.5}}})}},
                   })}};
    Content.Write("anim/Slot.controller.json", slot.dump(2));
    // The capture treats each non-zero sample as a start, so a clip has to be one spike followed
    // by silence; a longer waveform would be read as many starts.
    Content.Write("audio/Click.wav",
                  AudioTests::MakeWav(AudioTests::FloatMono, AudioTests::Impulse(ClipFrames)));

    Json characters = Json::array();
    for (int i = 0; i < Options.Characters; ++i) {
        const std::string name = CharacterName(i);
        sprite(name);
        Json frames = {{{"sprite", name}, {"duration", 2.0}}};
        // Loop1 calls its two sound functions at 0 and 1.0 in a loop of 2.0 s, so they alternate
        // one second apart. Idle carries no events and therefore starts no sound by itself.
        Json controller = {
            {"defaultState", "Loop1"},
            {"states",
             Json::array({{{"name", "Loop1"},
                           {"loop", true},
                           {"length", 2.0},
                           {"frames", frames},
                           {"events", Json::array({{{"time", 0}, {"function", "PlaySound_1"}},
                                                   {{"time", 1.0}, {"function", "PlaySound_2"}}})}},
                          {{"name", "Idle"},
                           {"loop", true},
                           {"length", 1.0},
                           {"frames", {{{"sprite", name}, {"duration", 1.0}}}}}})}};
        Content.Write("anim/" + name + ".controller.json", controller.dump(2));
        Content.Write("audio/" + SoundName(i) + ".wav",
                      AudioTests::MakeWav(AudioTests::FloatMono, AudioTests::Impulse(ClipFrames)));
        // The second sound is an inverted spike. Its sign is how Onsets tells it from the first
        // sound of the same slot.
        if (HasSound2(i)) {
            Content.Write(
                "audio/" + Sound2Name(i) + ".wav",
                AudioTests::MakeWav(AudioTests::FloatMono, AudioTests::Impulse(ClipFrames, -1.0f)));
        }
        characters.push_back({{"character_Sprite", name},
                              {"alignTransform", false},
                              {"alignScale", false},
                              {"_runtTimeAnimator", name},
                              {"scaleFactor", 1},
                              {"offset", {0, 0, 0}},
                              {"sound", SoundName(i)},
                              {"sound2", HasSound2(i) ? Json(Sound2Name(i)) : Json(nullptr)}});
    }
    // The characters go into the Mode1 list whatever mode Options names, and Character reads that
    // same list.
    Json data = {{"type", "GlimmoEncore.GlimmoData"},
                 {"mode", GlimmoEncore::ModeName(Options.Mode)},
                 {"_charactersDataMode1", characters},
                 {"objects", Json::array()},
                 {"defaultScale", 1},
                 {"defaultPos", {0, 0, 0}}};
    Content.Write("assets/StageData.asset.json", data.dump(2));
}

void StageFixture::PrepareContent() {
    if (_contentReady) {
        return;
    }
    // From here on, later calls return at once, so changing the character count or the mode in
    // Options no longer alters the files.
    _contentReady = true;
    WriteContent();
    if (Options.WholeAdsPackage) {
        // Before the first data asset is looked up, which indexes the assets folder.
        for (const char* folder :
             {"templates", "assets/ads", "assets/notifications", "text", "sandbox"}) {
            const std::filesystem::path from = std::filesystem::path(GLIMMO_CONTENT_DIR) / folder;
            // A folder that does not exist is skipped. A file that is already in place under the
            // same name is replaced by the copied one.
            if (std::filesystem::exists(from)) {
                std::filesystem::copy(from, Content.Path / folder,
                                      std::filesystem::copy_options::recursive |
                                          std::filesystem::copy_options::overwrite_existing);
            }
        }
    }
}

// May run before there is a stage, or from BuildStage as its last step. The flag makes a second
// call harmless for a chapter entered again: without it there would be another ads object and
// another capture writing the same sounds into the list.
void StageFixture::StartServices() {
    if (_servicesStarted) {
        return;
    }
    _servicesStarted = true;
    // The ads objects come after the content, so that copied ads files are in place before the
    // package starts.
    PrepareContent();
    BuildAds();
    StartMixCapture();
}

void StageFixture::BuildStage() {
    // Icon k shows the sprite of character k and carries k as its index. A failed assertion leaves
    // this function but not the caller, which goes on with whatever was built so far.
    ASSERT_GE(Options.Characters, Options.Icons) << "every icon needs a character";
    PrepareContent();
    _data = Runtime().GetResources().Load<GlimmoEncore::GlimmoData>("StageData");
    ASSERT_TRUE(_data) << "the stage's character data did not load";

    // A chapter entered again gets a stage of its own.
    Slots.clear();
    Icons.clear();
    // The order matters: BuildPanel projects each slot through MainCamera and hangs its panel
    // under Canvas, so both must exist before BuildSlots runs.
    BuildCamera();
    Engine::GameObject& canvas = Engine::CreateGameObject("Canvas");
    canvas.AddComponent<Engine::RectTransform>();
    canvas.AddComponent<Engine::Canvas>();
    Canvas = canvas;
    Engine::GameObject& stage = Engine::CreateGameObject("Stage");
    BuildSlots(stage);
    auto& manager = stage.AddComponent<GlimmoEncore::GlimmoDabuManager>();
    manager._modeData = _data;
    // The manager's list keeps the order of Slots, so index k means the same slot in both.
    for (const StageSlot& slot : Slots) {
        manager.dabuList.push_back(slot.Dabu);
    }
    Manager = manager;
    BuildTray();
    BuildCountdown();
    // Either the stage makes its own loader, or it takes over the one that earlier scenes left
    // alive.
    if (Options.OwnLoaderAndAds) {
        BuildLoader();
    } else {
        BindLoaderAndAds();
    }
    StartServices();
}

void StageFixture::BindLoaderAndAds() {
    Loader = Engine::FindObjectOfType<GlimmoEncore::SceneLoadingManager>();
    ASSERT_TRUE(Loader) << "the scenes before the stage hold no loader";
    LoadPanel = Loader->loadPanel;
    // Called for the refs it sets; its answer is not checked here, so Ads or Analytics may still
    // be empty afterwards.
    AdsPackageReady();
}

void StageFixture::BuildCamera() {
    Engine::GameObject& object = Engine::CreateGameObject("Main Camera");
    object.SetTag("MainCamera");
    object.GetTransform().LocalPosition = {0, 0, -10};
    auto& camera = object.AddComponent<Engine::Camera>();
    // Taking 5 as half the height of the view, a screen 1080 high has 108 pixels per world unit,
    // which puts a slot at height 1 at y 648.
    camera.SetOrthographicSize(5);
    MainCamera = camera;
}

void StageFixture::BuildSlots(Engine::GameObject& stage) {
    auto& resources = Runtime().GetResources();
    auto silhouette = resources.Load<Engine::Sprite>("Silhouette");
    auto selected = resources.Load<Engine::Sprite>("Selected");
    auto controller = resources.Load<Engine::AnimatorController>("Slot");
    for (int k = 0; k < Options.Slots; ++k) {
        StageSlot slot;
        Engine::GameObject& object = Engine::CreateGameObject("Slot" + std::to_string(k), &stage);
        // As in the game: the manager activates the slots when the scene starts.
        object.SetActive(false);
        object.SetTag("Dabu");
        // Centres the row on x 0: three slots stand at -3.2, 0 and 3.2, four at -4.8, -1.6, 1.6
        // and 4.8. The 2.0f matters, since an integer division would push an even row off centre.
        object.GetTransform().LocalPosition = {(k - (Options.Slots - 1) / 2.0f) * SlotSpacing,
                                               SlotHeight, 0};
        auto& dabu = object.AddComponent<GlimmoEncore::GlimmoDabu>();
        auto& audio = object.AddComponent<Engine::AudioSource>();
        audio.SetPlayOnAwake(false);
        // The volume doubles as the slot's signature in the mix. Setting another one would make
        // Onsets name the wrong slot or miss the sound.
        audio.SetVolume(SlotVolume(k));
        object.AddComponent<Engine::BoxCollider2D>().SetSize({2, 3});

        // Renderer, animator and event receiver share this child, while the collider and the audio
        // source stay on the slot itself.
        Engine::GameObject& visual = Engine::CreateGameObject("Visual", &object);
        auto& renderer = visual.AddComponent<Engine::SpriteRenderer>();
        renderer.SetSprite(silhouette);
        auto& animator = visual.AddComponent<Engine::Animator>();
        animator.SetController(controller);
        visual.AddComponent<GlimmoEncore::GlimmoAnimationEvents>();

        dabu.glimmo = _data;
        dabu.selectedSprite = selected;
        slot.Dabu = dabu;
        slot.Object = object;
        slot.Visual = visual;
        slot.Renderer = renderer;
        slot.Animator = animator;
        slot.Audio = audio;
        // Needs slot.Object for the position and fills in the panel and button refs that the next
        // lines hand to the slot's component. The slot is copied into the list last, when it is
        // complete.
        BuildPanel(slot, k);
        dabu.settingsPanel = slot.Panel;
        dabu.cancel_btn = slot.Cancel;
        dabu.muteOthers_btn = slot.MuteOthers;
        dabu.muteCurrent_btn = slot.MuteCurrent;
        Slots.push_back(slot);
    }
}

void StageFixture::BuildPanel(StageSlot& slot, int index) {
    Engine::Vector3 slotScreen =
        MainCamera->WorldToScreenPoint(slot.Object->GetTransform().Position());
    // The panel is centred over its slot in x but has a fixed height of y 850 to 950, above the
    // slots and far from the tray, which ends at 180.
    Engine::GameObject& panel =
        UiObject(*Canvas, "Panel" + std::to_string(index), {slotScreen.X, 900}, {360, 100});
    auto sprite = Runtime().GetResources().Load<Engine::Sprite>("Panel");
    AddImage(panel, sprite);
    slot.Panel = panel;
    slot.Cancel = PanelButton(panel, "Cancel", 60, sprite);
    slot.MuteOthers = PanelButton(panel, "MuteOthers", 180, sprite);
    slot.MuteCurrent = PanelButton(panel, "MuteCurrent", 300, sprite);
}

void StageFixture::BuildTray() {
    // Each icon takes its size plus one gap, and one more gap closes the row: three icons need 3 *
    // 160 + 20 = 500. The height of 160 is one icon with 10 above and below.
    const float width = Options.Icons * (IconSize + IconSpacing) + IconSpacing;
    Engine::GameObject& tray = UiObject(*Canvas, "Tray", {960, 100}, {width, 160});
    auto& grid = tray.AddComponent<Engine::GridLayoutGroup>();
    grid.SetCellSize({IconSize, IconSize});
    grid.SetSpacing({IconSpacing, 0});
    grid.Padding() = {static_cast<int32_t>(IconSpacing), 0, 10, 10};
    grid.SetConstraint(Engine::GridConstraint::FixedRowCount);
    grid.SetConstraintCount(1);
    Tray = tray;

    // The icons' homes are taken when they are created, so the tray is laid out first.
    std::vector<Engine::GameObject*> objects;
    for (int k = 0; k < Options.Icons; ++k) {
        Engine::GameObject& object = Engine::CreateGameObject("Icon" + std::to_string(k), &tray);
        AddRect(object, {0, 0}, {IconSize, IconSize});
        objects.push_back(&object);
    }
    // Laid out by hand, as no frame runs between creating the icons and adding their drag
    // components below.
    grid.Layout();

    auto& resources = Runtime().GetResources();
    for (int k = 0; k < Options.Icons; ++k) {
        Engine::GameObject& object = *objects[k];
        StageIcon icon;
        AddImage(object, resources.Load<Engine::Sprite>(CharacterName(k)));
        Engine::GameObject& equipped = UiObject(object, "Equipped", {120, 120}, {30, 30});
        AddImage(equipped, resources.Load<Engine::Sprite>("Selected")).SetRaycastTarget(false);
        // Equipped starts hidden and Actived shown, the state of an icon whose costume nobody
        // wears. Both lie in the same spot, and neither takes presses meant for the icon.
        equipped.SetActive(false);
        Engine::GameObject& actived = UiObject(object, "Actived", {120, 120}, {30, 30});
        AddImage(actived, resources.Load<Engine::Sprite>("Panel")).SetRaycastTarget(false);

        auto& glimmo = object.AddComponent<GlimmoEncore::Glimmo>();
        // This number links icon, character and slot: it is what a slot holds as _assignedIndex
        // while it wears the costume.
        glimmo.index = k;
        glimmo.equippedButton = equipped;
        glimmo.activedButton = actived;
        glimmo.glimmoData = _data;
        icon.Group = object.AddComponent<Engine::CanvasGroup>();
        icon.Drag = object.AddComponent<GlimmoEncore::DragAndDropButton2D>();
        icon.Glimmo = glimmo;
        icon.Object = object;
        icon.Equipped = equipped;
        icon.Actived = actived;
        Icons.push_back(icon);
    }
}

void StageFixture::BuildCountdown() {
    Engine::GameObject& object = UiObject(*Canvas, "WatchAd", {960, 540}, {600, 120});
    // A child of the controller's object, so hiding the panel does not deactivate the controller.
    // It lies across the middle of the screen, so its image lets presses through.
    Engine::GameObject& panel = UiObject(object, "TimerPanel", {300, 60}, {600, 120});
    AddImage(panel, Runtime().GetResources().Load<Engine::Sprite>("Panel")).SetRaycastTarget(false);
    Engine::GameObject& label = UiObject(panel, "TimerText", {300, 60}, {580, 100});
    auto& text = label.AddComponent<Engine::Text>();
    auto& countdown = object.AddComponent<GlimmoEncore::WatchAdController>();
    countdown.timerPanel = panel;
    countdown.timerTxt = text;
    Countdown = countdown;
    TimerPanel = panel;
    TimerText = text;
}

void StageFixture::BuildLoader() {
    // The panel is a child of the loader so that it survives the scene change with it.
    Engine::GameObject& object = Engine::CreateGameObject("SceneLoader");
    object.AddComponent<Engine::RectTransform>();
    // Order 10 puts the load panel in front of the stage's canvas, which is left at its default.
    object.AddComponent<Engine::Canvas>().SetSortingOrder(10);
    Engine::GameObject& panel = UiObject(object, "LoadPanel", {960, 540}, {1920, 1080});
    AddImage(panel, Runtime().GetResources().Load<Engine::Sprite>("Panel"));
    auto& loader = object.AddComponent<GlimmoEncore::SceneLoadingManager>();
    loader.loadPanel = panel;
    Loader = loader;
    LoadPanel = panel;
}

void StageFixture::BuildAds() {
    if (Options.WholeAdsPackage) {
        // This path does not set Ads and Analytics. AdsPackageReady fills them once the package
        // has its instances.
        OrbAds::AdsLoader::OnRuntimeInitialized();
        return;
    }
    // The facade answers requests, but its start sequence (consent, banners, app-open ads)
    // needs the whole ads tree, so it stays disabled; it keeps its object across loads as its
    // start would have.
    Engine::GameObject& object = Engine::CreateGameObject("OrbAds");
    auto& ads = object.AddComponent<OrbAds::AdsManager>();
    ads.SetEnabled(false);
    Engine::DontDestroyOnLoad(object);
    Ads = ads;
    // As a child of the ads object, analytics is carried across scene loads along with it.
    Analytics = Engine::CreateGameObject("Analytics", &object).AddComponent<OrbAds::OrbAnalytics>();
}

void StageFixture::StartMixCapture() {
    // The callback captures this pointer and not the fixture, so it reaches the list without going
    // through a member.
    auto heard = _heard;
    auto sink = std::make_shared<Engine::AudioCallbackSink>(
        [heard](std::span<const float> samples, int64_t firstFrame) {
            // Samples come as left and right pairs. Only the left one is read, and i / 2 turns its
            // position into a frame: i = 6 is frame 3 of the block. Silence is dropped, so the
            // list grows with the starts and not with the running time.
            for (size_t i = 0; i + 1 < samples.size(); i += 2) {
                if (samples[i] != 0) {
                    heard->push_back({firstFrame + static_cast<int64_t>(i / 2), samples[i]});
                }
            }
        });
    ASSERT_TRUE(Runtime().GetAudio().StartOfflineRendering(sink, 512));
}

GlimmoEncore::GlimmoDataContainer& StageFixture::Character(int index) const {
    // An index outside the list throws here instead of reading past its end.
    return _data->_charactersDataMode1.at(static_cast<size_t>(index));
}

Engine::Vector2 StageFixture::SlotPoint(int slot) const {
    Engine::Vector3 screen = MainCamera->WorldToScreenPoint(
        Slots.at(static_cast<size_t>(slot)).Object->GetTransform().Position());
    return {screen.X, screen.Y};
}

Engine::Vector2 StageFixture::IconPoint(int icon) const {
    return UiPoint(*Icons.at(static_cast<size_t>(icon)).Object);
}

// Gives the point to press for an object. Corners 0 and 2 are opposite each other, so their
// average is the centre wherever the pivot lies: (100, 30) and (240, 170) give (170, 100). An
// object without a rect falls back on its position.
Engine::Vector2 StageFixture::UiPoint(const Engine::GameObject& object) {
    auto* rect = object.GetComponent<Engine::RectTransform>();
    if (!rect) {
        Engine::Vector3 position = object.GetTransform().Position();
        return {position.X, position.Y};
    }
    auto corners = rect->GetWorldCorners();
    return {(corners[0].X + corners[2].X) / 2, (corners[0].Y + corners[2].Y) / 2};
}

void StageFixture::DragIconToSlot(int icon, int slot, double seconds) {
    // Both points are worked out before the drag begins, so the icon's own movement does not shift
    // the path.
    Driver().Drag({IconPoint(icon), SlotPoint(slot)}, seconds);
}

std::vector<std::string> StageFixture::Events(size_t since) {
    std::vector<std::string> names;
    size_t seen = 0;
    for (const Engine::TraceRecord& record : Driver().TraceRecords().OfKind("event")) {
        std::string name = record.Fields.value("name", "");
        // Skips names made of "Session_" and digits alone, such as "Session_12". "Session_" by
        // itself or with other characters after it is kept.
        bool launch = name.rfind("Session_", 0) == 0 && name.size() > 8 &&
                      name.find_first_not_of("0123456789", 8) == std::string::npos;
        if (launch) {
            continue;
        }
        // Skipped names do not advance the count, so a mark from EventMark fits here: with since
        // at 2, the third kept name is the first one returned.
        if (seen++ >= since) {
            names.push_back(name);
        }
    }
    return names;
}

size_t StageFixture::EventMark() {
    return Events().size();
}

size_t StageFixture::InterstitialRequests() {
    size_t count = 0;
    for (const auto& line : Driver().Log().Lines()) {
        // Adds one for each log line with the failure text. This counts requests as long as the
        // facade has no network behind it and logs each one as failed.
        count += line.Text.find("AdsManager.ShowAds failed") != std::string::npos;
    }
    return count;
}

size_t StageFixture::RewardedRequests() {
    size_t count = 0;
    for (const auto& line : Driver().Log().Lines()) {
        // The text of an interstitial failure is not part of this one, nor the other way round, so
        // the two counts do not mix.
        count += line.Text.find("AdsManager.ShowRewardedAds failed") != std::string::npos;
    }
    return count;
}

float StageFixture::SlotVolume(int slot) {
    // Gives 1/4, 1/16, 1/64 and so on. Powers of two are exact in a float, and each one exceeds
    // the sum of all that follow, which is what lets a mixed sample be taken apart again.
    return std::ldexp(1.0f, -2 * (slot + 1));
}

// Splits each captured sample into the slots that started on it. Take 1.1875: one click comes off
// and leaves 0.1875. That is over half of slot 0's 0.25, so slot 0 started its first sound and
// -0.0625 remains, which is slot 1 starting its inverted second one.
std::vector<SlotOnset> StageFixture::Onsets() const {
    std::vector<SlotOnset> onsets;
    for (const Heard& heard : *_heard) {
        // Each slot's term is larger than all the smaller ones together, so the largest
        // volume is peeled off first.
        float rest = heard.Level;
        rest -= ClickLevel * static_cast<float>(ClicksIn(rest));
        for (int k = 0; k < static_cast<int>(Slots.size()); ++k) {
            const float volume = SlotVolume(k);
            // Half the volume is the dividing line because the later slots together stay below it,
            // being less than a third of this one.
            if (std::abs(rest) > volume / 2) {
                onsets.push_back({k, heard.Frame, rest < 0});
                rest -= rest < 0 ? -volume : volume;
            }
        }
    }
    return onsets;
}

std::vector<int64_t> StageFixture::SlotOnsets(int slot) const {
    std::vector<int64_t> frames;
    for (const SlotOnset& onset : Onsets()) {
        if (onset.Slot == slot) {
            frames.push_back(onset.Frame);
        }
    }
    return frames;
}

size_t StageFixture::Clicks() const {
    size_t clicks = 0;
    for (const Heard& heard : *_heard) {
        // Two clicks on the same sample arrive as one entry with twice the level, so the entries
        // are weighed and not just counted.
        clicks += ClicksIn(heard.Level);
    }
    return clicks;
}

int64_t StageFixture::NowFrame() {
    return Runtime().GetAudio().EventFrame();
}

bool StageFixture::AdsPackageReady() {
    // Both refs are looked up afresh on each call, so a test can ask again after further frames
    // until the two exist.
    Ads = OrbAds::AdsManager::Instance();
    Analytics = OrbAds::OrbAnalytics::Instance();
    return Ads && Analytics;
}

}  // namespace GameTests
