#pragma once

// The screens that lead into a chapter, written as scene files the way the game's content holds
// them, over the stage fixture's content, loader and ads package.
//
// Scenes:
//   "Init"              InitScreen; SceneLoader (Canvas, SceneLoadingManager, its child
//                       "LoadPanel"), which survives every later load
//   "MainStartScreen"   Canvas with "PlayButton", "RateUsButton", "PrivacyButton"; the
//                       MainStartScreen on "Menu", wired to the three buttons, click "Click"
//   "ChapterSelection"  Canvas with "Chapter1" (LoadChapterWithAd "Gameplay") and "Chapter2"
//                       (LoadChapterWithRewardedAd "Gameplay"); ChapterSelection on "Chapters"
//   "Gameplay"          empty: BuildStage() builds the stage into it once it is active

#include <string>
#include <vector>

#include "tests/game/support/StageFixture.h"

namespace GameTests {

class ScreensFixture : public StageFixture {
protected:
    void SetUp() override;

    // Starts the game as the app does: the services, then the init scene.
    void StartGame();

    // The name of the active scene.
    std::string ActiveScene();
    // Steps frames until the scene is active, at most `seconds` of real time; whether it came.
    bool StepUntilActive(const std::string& scene, double seconds);
    // Presses the button on the object at this path in the loaded scenes, as a tap would.
    void Press(const std::string& path);
    // Scene records of the trace in order: "load Name" and "loaded Name".
    std::vector<std::string> SceneRecords();
    // Game time at which the load of this scene started (the first one after `after`).
    double LoadStartedAt(const std::string& scene, double after = -1);
    bool PanelShown();

private:
    void WriteInitScene();
    void WriteStartScreen();
    void WriteChapterSelection();
};

}  // namespace GameTests
