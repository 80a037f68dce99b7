/*
 * Builds three linked screens as JSON scene files, then drives the game through them. SetUp writes
 * the files on top of the stage fixture's content, and StartGame must follow before a test uses
 * Loader or expects LoadPanel to show anything. From there a test taps buttons with Press, steps
 * frames with StepUntilActive, and reads back what happened from the trace's scene records. Object
 * names and paths in the JSON tie components together, so a rename has to be made on both sides.
 */
#include "tests/game/screens/ScreensFixture.h"

#include <nlohmann/json.hpp>

#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "game/core/SceneLoadingManager.h"

namespace GameTests {

namespace {

using Json = nlohmann::ordered_json;

// A rectangle centred at (x, y) from the canvas's bottom-left corner.
Json Rect(float x, float y, float width, float height) {
    // Both anchors sit in the corner and the pivot in the middle, so Rect(960, 600, 300, 120)
    // spans 810 to 1110 across and 540 to 660 up.
    return {{"type", "RectTransform"},      {"anchorMin", {0, 0}},
            {"anchorMax", {0, 0}},          {"pivot", {0.5, 0.5}},
            {"sizeDelta", {width, height}}, {"anchoredPosition", {x, y}}};
}

Json ButtonObject(const std::string& name, float x, float y, Json onClick = Json::array()) {
    Json button = {{"type", "Button"}};
    // Without a listener the key is left out altogether. The start screen's buttons take this
    // path, because the Menu component finds them by path instead.
    if (!onClick.empty()) {
        button["onClick"] = std::move(onClick);
    }
    return {{"name", name},
            {"components", Json::array({Rect(x, y, 300, 120), {{"type", "Image"}}, button})}};
}

Json CanvasObject(Json children, int sortingOrder = 0) {
    return {{"name", "Canvas"},
            {"components", Json::array({{{"type", "RectTransform"}},
                                        {{"type", "Canvas"}, {"sortingOrder", sortingOrder}}})},
            {"children", std::move(children)}};
}

}  // namespace

void ScreensFixture::SetUp() {
    StageFixture::SetUp();
    WriteInitScene();
    WriteStartScreen();
    WriteChapterSelection();
}

void ScreensFixture::WriteInitScene() {
    // The loadPanel path runs from the root object's name to its child's. The canvas order of 10
    // exceeds the 0 that CanvasObject gives by default, and the panel's rectangle covers 0 to 1920
    // by 0 to 1080.
    Json loader = {
        {"name", "SceneLoader"},
        {"components", Json::array({{{"type", "RectTransform"}},
                                    {{"type", "Canvas"}, {"sortingOrder", 10}},
                                    {{"type", "GlimmoEncore.SceneLoadingManager"},
                                     {"loadPanel", "SceneLoader/LoadPanel"}}})},
        {"children",
         Json::array(
             {{{"name", "LoadPanel"},
               {"components", Json::array({Rect(960, 540, 1920, 1080), {{"type", "Image"}}})}}})}};
    Json scene = {
        {"objects",
         Json::array({{{"name", "InitScreen"},
                       {"components", Json::array({{{"type", "GlimmoEncore.InitScreen"}}})}},
                      loader})}};
    Content.Write("scenes/Init.scene.json", scene.dump(2));
}

void ScreensFixture::WriteStartScreen() {
    // These paths start at the root "Canvas" and must match the button names in the scene below.
    Json menu = {{"name", "Menu"},
                 {"components", Json::array({{{"type", "GlimmoEncore.MainStartScreen"},
                                              {"clickSound", "Click"},
                                              {"playButton", "Canvas/PlayButton"},
                                              {"rateUsButton", "Canvas/RateUsButton"},
                                              {"privacyButton", "Canvas/PrivacyButton"}}})}};
    Json scene = {
        {"objects",
         Json::array({CanvasObject(Json::array({ButtonObject("PlayButton", 960, 600),
                                                ButtonObject("RateUsButton", 760, 300),
                                                ButtonObject("PrivacyButton", 1160, 300)})),
                      menu})}};
    Content.Write("scenes/MainStartScreen.scene.json", scene.dump(2));
}

void ScreensFixture::WriteChapterSelection() {
    // The two chapter buttons differ in name, x and method. The target must equal the name of the
    // object that carries ChapterSelection.
    auto chapter = [](const std::string& name, float x, const std::string& method) {
        return ButtonObject(
            name, x, 540,
            Json::array({{{"target", "Chapters"}, {"method", method}, {"argument", "Gameplay"}}}));
    };
    Json chapters = {
        {"name", "Chapters"},
        {"components",
         Json::array({{{"type", "GlimmoEncore.ChapterSelection"}, {"clickSound", "Click"}}})}};
    Json scene = {
        {"objects", Json::array({CanvasObject(Json::array(
                                     {chapter("Chapter1", 600, "LoadChapterWithAd"),
                                      chapter("Chapter2", 1300, "LoadChapterWithRewardedAd")})),
                                 chapters})}};
    Content.Write("scenes/ChapterSelection.scene.json", scene.dump(2));
}

void ScreensFixture::StartGame() {
    // The fixture's setup loaded a scene already, so what the game makes before its first
    // scene is made in the init scene instead, which is where the engine would adopt it.
    ASSERT_TRUE(Driver().LoadScene("Init"));
    StartServices();
    Loader = Engine::FindObjectOfType<GlimmoEncore::SceneLoadingManager>();
    // A failed assertion returns from this function alone, so the calling test runs on unless it
    // checks for a fatal failure itself.
    ASSERT_TRUE(Loader);
    LoadPanel = Loader->loadPanel;
}

std::string ScreensFixture::ActiveScene() {
    return World().ActiveScene().Name();
}

bool ScreensFixture::StepUntilActive(const std::string& scene, double seconds) {
    // The deadline uses unscaled time, so a changed time scale does not stretch the wait. If the
    // scene is already active, no frame is stepped.
    const double until = Runtime().GetTime().UnscaledTimeSinceStart() + seconds;
    while (ActiveScene() != scene && Runtime().GetTime().UnscaledTimeSinceStart() < until) {
        Driver().Step();
    }
    return ActiveScene() == scene;
}

// Goes through a tap at the object's screen point rather than calling the button's listeners, so
// the input path is exercised too.
void ScreensFixture::Press(const std::string& path) {
    Engine::GameObject* object = World().FindObject(path);
    ASSERT_NE(object, nullptr) << path;
    auto* button = object->GetComponent<Engine::Button>();
    ASSERT_NE(button, nullptr) << path;
    Engine::Vector2 point = UiPoint(*object);
    Driver().Tap(point.X, point.Y);
}

std::vector<std::string> ScreensFixture::SceneRecords() {
    std::vector<std::string> records;
    for (const auto& record : Driver().TraceRecords().OfKind("scene")) {
        // A missing field becomes an empty string instead of throwing.
        records.push_back(record.Fields.value("phase", "") + " " + record.Fields.value("name", ""));
    }
    return records;
}

// The comparison is strict, so passing one result back as `after` finds the next load: with loads
// at 2 and 7.5, -1 gives 2 and 2 gives 7.5. The result is -1 when none matches.
double ScreensFixture::LoadStartedAt(const std::string& scene, double after) {
    for (const auto& record : Driver().TraceRecords().OfKind("scene")) {
        if (record.Fields.value("phase", "") == "load" &&
            record.Fields.value("name", "") == scene && record.Stamp.GameTime > after) {
            return record.Stamp.GameTime;
        }
    }
    return -1;
}

bool ScreensFixture::PanelShown() {
    // A missing panel counts as hidden.
    return LoadPanel && LoadPanel->ActiveInHierarchy();
}

}  // namespace GameTests
