/*
 * Drives the settings panel through its buttons and checks what follows: accent and dark mode, the
 * value stored across restarts, ad requests, events, scene changes and clicks. A test starts the
 * panel on a full stage, or after a restart in a bare scene, presses buttons and compares the
 * results. Accent 0 is the dark one and the accents after it are light. Clicks are counted as
 * sounding mixer voices, so they add up during a test and begin at zero again after a restart. A
 * panel button can be pressed only once the panel is open.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioSink.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/audio/AudioTestSupport.h"
#include "tests/game/stage/StageSlotFixture.h"
#include "tests/game/support/PanelAtRequest.h"
#include "tests/game/support/SettingsPanel.h"

namespace GameTests {
namespace {

class SettingsTest : public StageSlotFixture {
protected:
    // The click lasts longer than any test, so every click taken holds one voice of the mixer
    // to the end: the voices count the clicks, also two given in the same frame, whatever the
    // frame timing.
    static constexpr int ClickRate = 8000;
    // At 8000 samples a second the half minute comes to 240,000 samples, a sixth of what 48,000 a
    // second would need.
    static constexpr int ClickSeconds = 30;

    void StartPanel(int accents) {
        // The file has to exist before LoadClick asks for it below.
        WriteClick();
        BuildStage();
        Parts = BuildSettingsPanel(*Canvas, accents, LoadClick());
        // The wash must be in the panel's list before the frames run, because the panel applies
        // its first accent in them and switches the listed objects then.
        AddLightWash();
        Driver().StepFrames(2);
    }

    // After a restart: a bare gameplay scene with only the panel, as it starts again.
    void StartPanelAfterRestart(int accents) {
        // The click file is not written here, so a test that counts clicks after a restart must
        // have called StartPanel before. Stored preferences outlive the restart, which is what
        // these tests rely on.
        Restart();
        ASSERT_TRUE(Driver().LoadScene("Gameplay"));
        Engine::GameObject& canvas = Engine::CreateGameObject("Canvas");
        canvas.AddComponent<Engine::RectTransform>();
        canvas.AddComponent<Engine::Canvas>();
        Parts = BuildSettingsPanel(canvas, accents, LoadClick());
        AddLightWash();
        // The samples are thrown away. Rendering runs so that the mixer takes up the clicks and
        // ClicksTaken has voices to count.
        ASSERT_TRUE(Runtime().GetAudio().StartOfflineRendering(
            std::make_shared<Engine::AudioCallbackSink>([](std::span<const float>, int64_t) {})));
        Driver().StepFrames(2);
    }

    // A world object that only light mode shows, as the stage's light wash is.
    void AddLightWash() {
        Wash = Engine::CreateGameObject("LightWash");
        Parts.Settings->lightModeObjects.push_back(Wash);
    }

    void WriteClick() {
        Content.Write("audio/LongClick.wav",
                      AudioTests::MakeWav({1, 1, ClickRate, 16, false},
                                          AudioTests::Impulse(ClickRate * ClickSeconds, 0.5f)));
    }
    std::shared_ptr<Engine::AudioClip> LoadClick() {
        return Runtime().GetResources().Load<Engine::AudioClip>("LongClick");
    }

    // Clicks so far, once the mixer has reached them; only while no slot sounds.
    size_t ClicksTaken() {
        Driver().StepFrames(3);
        return static_cast<size_t>(Runtime().GetAudio().GetMixer().ActiveVoices());
    }

    // A press of a button the player can see.
    void Press(const Engine::Ref<Engine::Button>& button) {
        // A failed ASSERT leaves only this helper and the calling test runs on, so later failures
        // in the same test may stem from a press that never happened.
        ASSERT_TRUE(button) << "the button is gone";
        ASSERT_TRUE(button->GetGameObject().ActiveInHierarchy())
            << button->GetGameObject().Path() << " is not shown";
        // Calls the button directly rather than tapping the screen, so what lies in front of it
        // plays no part.
        button->Press();
    }

    GlimmJam::Settings& Panel() { return *Parts.Settings; }
    Engine::Color AccentColor(int index) {
        return Panel().accents.at(static_cast<size_t>(index)).color;
    }
    // The fallback of -99 is no accent's index, so an accent that was never stored can't pass for
    // a stored one.
    int StoredAccent() { return Runtime().GetPrefs().GetInt(GlimmJam::Settings::AccentKey, -99); }
    // Shown within the panel, whether the panel is open or not.
    bool Shown(const Engine::Ref<Engine::Button>& button) {
        // Looks at the button's own switch only. ActiveInHierarchy would be false for every button
        // while the panel is closed, and accents are checked in that state too.
        return button->GetGameObject().ActiveSelf();
    }
    std::vector<bool> SwatchesShown() {
        std::vector<bool> shown;
        for (const auto& swatch : Parts.Swatches) {
            shown.push_back(Shown(swatch));
        }
        return shown;
    }
    // The expected pattern for one visible swatch: with three swatches, index 1 gives false, true,
    // false. An index without a swatch throws.
    std::vector<bool> OnlySwatch(int index) {
        std::vector<bool> shown(Parts.Swatches.size(), false);
        shown.at(static_cast<size_t>(index)) = true;
        return shown;
    }

    // The whole visible state of an accent: stored, swatch, backgrounds and toggle face.
    void ExpectAccent(int index, bool dark) {
        EXPECT_EQ(Panel().CurrentAccent(), index);
        EXPECT_EQ(StoredAccent(), index);
        EXPECT_EQ(Panel().DarkMode(), dark);
        EXPECT_EQ(SwatchesShown(), OnlySwatch(index));
        for (const auto& background : Parts.Backgrounds) {
            EXPECT_EQ(background->GetColor(), AccentColor(index))
                << background->GetGameObject().Path();
        }
        // The two faces of the toggle are separate buttons. DarkOn is the one shown while dark
        // mode is on, so pressing it turns dark mode off, and DarkOff the reverse.
        EXPECT_EQ(Shown(Parts.DarkOn), dark);
        EXPECT_EQ(Shown(Parts.DarkOff), !dark);
        ASSERT_TRUE(Wash);
        EXPECT_EQ(Wash->ActiveSelf(), !dark) << "the light wash";
    }

    size_t LogCount(Engine::LogLevel level, std::string_view text) {
        size_t count = 0;
        for (const auto& line : Driver().Log().Lines()) {
            // Counts exact matches of the whole line at this level; each comparison adds 0 or 1.
            count += line.Level == level && line.Text == text;
        }
        return count;
    }

    SettingsPanelParts Parts;
    Engine::Ref<Engine::GameObject> Wash;
};

TEST_F(SettingsTest, FirstLaunchAppliesTheDarkAccentEverywhere) {
    StartPanel(3);

    ExpectAccent(0, true);
    // One line means that starting the panel applies the accent once, although nothing was stored
    // before.
    EXPECT_EQ(LogCount(Engine::LogLevel::Info, "Accent changed to 0"), 1u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Parts.Swatches[i]->GetGameObject().GetComponent<Engine::Image>()->GetColor(),
                  AccentColor(i))
            << "swatch " << i;
    }
    EXPECT_FALSE(Parts.Panel->ActiveInHierarchy());
    EXPECT_EQ(ClicksTaken(), 0u);
    EXPECT_EQ(InterstitialRequests(), 0u);
    EXPECT_EQ(Complaints(), "");
}

TEST_F(SettingsTest, TheSwatchCyclesThroughTheAccentsAndBackToDarkMode) {
    StartPanel(3);
    struct Step {
        int Accent;
        bool Dark;
    };
    // The accents wrap round, 2 being followed by 0, and the last step shows that the cycle goes
    // on from there. Dark mode comes and goes with accent 0.
    const Step steps[] = {{1, false}, {2, false}, {0, true}, {1, false}};
    Press(Parts.Open);
    // Opening the panel has already clicked once.
    size_t clicks = 1;
    for (const Step& step : steps) {
        SCOPED_TRACE("to accent " + std::to_string(step.Accent));
        // Only the current swatch is shown; pressing it moves on.
        Press(Parts.Swatches[static_cast<size_t>(Panel().CurrentAccent())]);
        ExpectAccent(step.Accent, step.Dark);
        // Read before ClicksTaken, which runs three more frames in which other lines could be
        // logged.
        EXPECT_EQ(Driver().Log().Lines().back().Text,
                  "Accent changed to " + std::to_string(step.Accent));
        EXPECT_EQ(ClicksTaken(), ++clicks);
    }
}

TEST_F(SettingsTest, TheChosenAccentComesBackAfterARestart) {
    StartPanel(3);
    Press(Parts.Open);
    Press(Parts.Swatches[0]);
    Press(Parts.Swatches[1]);
    ExpectAccent(2, false);

    StartPanelAfterRestart(3);

    ExpectAccent(2, false);
    // The press before the restart logged the same line. A count of 1 shows that the log began
    // afresh and that the stored accent was applied once.
    EXPECT_EQ(LogCount(Engine::LogLevel::Info, "Accent changed to 2"), 1u);
}

TEST_F(SettingsTest, DarkModeOffPicksTheFirstLightAccentAndOnPicksTheDarkOneAcrossRestarts) {
    StartPanel(3);
    Press(Parts.Open);
    // The press turns dark mode off, because this is the face shown while it is on. Accent 0 gives
    // way to accent 1, the first light one.
    Press(Parts.DarkOn);
    ExpectAccent(1, false);
    EXPECT_EQ(ClicksTaken(), 2u);

    StartPanelAfterRestart(3);
    ExpectAccent(1, false);

    // From any light accent, on is the dark accent 0.
    Press(Parts.Open);
    // Moves on to accent 2, so that the way back to dark mode doesn't start from the accent that
    // switching it off would choose.
    Press(Parts.Swatches[1]);
    ExpectAccent(2, false);
    Press(Parts.DarkOff);
    ExpectAccent(0, true);
    // Open, swatch and toggle make three; the two clicks from before the restart are gone.
    EXPECT_EQ(ClicksTaken(), 3u);

    StartPanelAfterRestart(3);
    ExpectAccent(0, true);
}

TEST_F(SettingsTest, WithOneAccentDarkModeStaysOn) {
    StartPanel(1);
    Press(Parts.Open);

    // There is no light accent to change to, so the accent stays and the panel only logs it at
    // Info level, which is no complaint. The press still clicks.
    Press(Parts.DarkOn);
    ExpectAccent(0, true);
    EXPECT_TRUE(Driver().Log().Contains(Engine::LogLevel::Info, "has no light accent"));
    EXPECT_EQ(ClicksTaken(), 2u);

    // The one swatch cycles onto itself.
    Press(Parts.Swatches[0]);
    ExpectAccent(0, true);
    EXPECT_EQ(ClicksTaken(), 3u);
    EXPECT_EQ(Complaints(), "");
}

TEST_F(SettingsTest, AStoredAccentThatNamesNoAccentFallsBackToTheDarkOne) {
    // Three accents have the indices 0 to 2: 3 is just past the end, 9 far past it and -1 below
    // the start.
    for (int stored : {3, 9, -1}) {
        SCOPED_TRACE("stored " + std::to_string(stored));
        Runtime().GetPrefs().SetInt(GlimmJam::Settings::AccentKey, stored);
        StartPanelAfterRestart(3);

        // This also checks the stored value, so the fallback has replaced the bad number by 0.
        // Each round therefore stores its own number anew.
        ExpectAccent(0, true);
        EXPECT_TRUE(Driver().Log().Contains(Engine::LogLevel::Warning,
                                            "the stored accent " + std::to_string(stored)));
        EXPECT_EQ(LogCount(Engine::LogLevel::Info, "Accent changed to 0"), 1u);
    }
}

TEST_F(SettingsTest, OpeningRequestsNoAdAndClosingRequestsOne) {
    StartPanel(3);

    Press(Parts.Open);
    EXPECT_TRUE(Parts.Panel->ActiveInHierarchy());
    EXPECT_EQ(InterstitialRequests(), 0u);
    EXPECT_EQ(ClicksTaken(), 1u);

    Press(Parts.Close);
    EXPECT_FALSE(Parts.Panel->ActiveInHierarchy());
    EXPECT_EQ(InterstitialRequests(), 1u);
    EXPECT_EQ(ClicksTaken(), 2u);
}

TEST_F(SettingsTest, ResetAllTakesEveryCostumeOffClosesWithItsAdAndClicksTwice) {
    StartPanel(3);
    Press(Parts.Open);
    // Counted before any costume is on, since a sounding slot would hold a voice and be taken for
    // a click.
    ASSERT_EQ(ClicksTaken(), 1u);
    Wear(0, 0);
    Wear(2, 1);
    // Gives the costumes time to go on before the mark is taken, so that only the reset's own
    // events come after it.
    Driver().Advance(1.5);
    const size_t mark = EventMark();

    Press(Parts.Reset);

    for (const StageSlot& slot : Slots) {
        EXPECT_FALSE(slot.Dabu->isEquipped) << slot.Object->Name();
    }
    EXPECT_FALSE(Parts.Panel->ActiveInHierarchy());
    EXPECT_EQ(InterstitialRequests(), 1u);
    EXPECT_EQ(Events(mark), (std::vector<std::string>{"CharacterReset_Mode1"}));
    // The slots fell silent with their costumes: what holds a voice now is a click.
    EXPECT_EQ(ClicksTaken(), 3u);
}

TEST_F(SettingsTest, ModeSelectionShowsTheLoadingPanelAsksForAnAdAndLoadsFiveSecondsOn) {
    StartPanel(3);
    Press(Parts.Open);
    ASSERT_EQ(ClicksTaken(), 1u);
    // The probe listens to the log and notes at each ad request whether the loading panel was
    // shown. The single true below therefore stands for one request, made after the panel came up.
    auto probe = std::make_shared<PanelAtRequest>(LoadPanel);
    Runtime().GetLog().AddSink(probe);
    const size_t mark = EventMark();

    Press(Parts.ModeSelection);

    EXPECT_EQ(probe->Seen, (std::vector<bool>{true}));
    EXPECT_EQ(Events(mark), (std::vector<std::string>{"ChapterSelection"}));
    EXPECT_EQ(ClicksTaken(), 2u);
    // Stops short of five seconds, with the three frames of ClicksTaken already gone by, and the
    // next 0.3 seconds pass the mark.
    Driver().Advance(4.8);
    EXPECT_FALSE(World().FindObject("ChapterSelection"));
    Driver().Advance(0.3);
    EXPECT_TRUE(World().FindObject("ChapterSelection"));
    // The scene change destroyed the settings panel and emptied this reference, while the loading
    // panel outlives the change and is hidden again.
    EXPECT_FALSE(Parts.Settings);
    EXPECT_FALSE(LoadPanel->ActiveInHierarchy());
    Runtime().GetLog().RemoveSink(probe);
}

TEST_F(SettingsTest, HomeGoesThroughTheStageManagerAndClicks) {
    StartPanel(3);
    Press(Parts.Open);
    ASSERT_EQ(ClicksTaken(), 1u);
    const size_t mark = EventMark();

    Press(Parts.Home);

    EXPECT_TRUE(LoadPanel->ActiveInHierarchy());
    EXPECT_EQ(InterstitialRequests(), 1u);
    EXPECT_EQ(Events(mark), (std::vector<std::string>{"HomeVisit_Mode1"}));
    EXPECT_EQ(ClicksTaken(), 2u);
    Driver().Advance(5.2);
    EXPECT_TRUE(World().FindObject("MainStartScreen"));
    EXPECT_FALSE(Parts.Settings);
}

TEST_F(SettingsTest, WithoutAStageManagerHomeAndResetStopAtTheLookup) {
    StartPanel(3);
    Press(Parts.Open);
    ASSERT_EQ(ClicksTaken(), 1u);
    // The frame after the destroy runs before the presses, so that the buttons look for a manager
    // that is gone.
    Engine::Destroy(Manager->GetGameObject());
    Driver().Step();
    const size_t mark = EventMark();

    Press(Parts.Home);
    Press(Parts.Reset);

    // Each of the two buttons logs the failed lookup once.
    EXPECT_EQ(LogCount(Engine::LogLevel::Error, "No instance of singleton found in the scene."),
              2u);
    // Reset stopped before closing: the panel stays, and neither button clicked or asked.
    EXPECT_TRUE(Parts.Panel->ActiveInHierarchy());
    EXPECT_FALSE(LoadPanel->ActiveInHierarchy());
    EXPECT_EQ(InterstitialRequests(), 0u);
    EXPECT_TRUE(Events(mark).empty());
    EXPECT_EQ(ClicksTaken(), 1u);
}

TEST_F(SettingsTest, ModeSelectionWithoutALoaderStillAsksSendsAndClicks) {
    StartPanel(3);
    Press(Parts.Open);
    ASSERT_EQ(ClicksTaken(), 1u);
    Engine::Destroy(Loader->GetGameObject());
    Driver().Step();
    const size_t mark = EventMark();

    Press(Parts.ModeSelection);

    // Unlike a missing manager, a missing loader doesn't stop the button: the lookup fails once,
    // and the ad request, the event and the click still come.
    EXPECT_EQ(LogCount(Engine::LogLevel::Error, "No instance of singleton found in the scene."),
              1u);
    EXPECT_EQ(InterstitialRequests(), 1u);
    EXPECT_EQ(Events(mark), (std::vector<std::string>{"ChapterSelection"}));
    EXPECT_EQ(ClicksTaken(), 2u);
    // Well past the five seconds after which a loader would have changed the scene; the panel is
    // still there, so nothing was loaded.
    Driver().Advance(6);
    EXPECT_TRUE(Parts.Settings);
}

}  // namespace
}  // namespace GameTests
