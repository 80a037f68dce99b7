// The mix of a real chapter, recorded offline while a script fills its stage at odd moments,
// mutes and unmutes a slot and a full-screen ad takes the sound: it must be exactly the
// characters' loops laid on one grid, the stage clock's, and silent while the ad is up.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "ads/AdsTypes.h"
#include "app/headless/HeadlessDialogs.h"
#include "app/script/ScriptParser.h"
#include "app/script/ScriptRunner.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSink.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/backend/headless/HeadlessDriver.h"
#include "engine/object/World.h"
#include "engine/runtime/Runtime.h"
#include "game/GameTypes.h"
#include "game/data/GlimmoData.h"
#include "game/stage/GlimmoDabu.h"
#include "game/stage/GlimmoDabuManager.h"
#include "game/stage/GlimmoLoopClock.h"
#include "sdks/sandbox/SandboxAdStage.h"
#include "tests/engine/support/TempFolder.h"

namespace AppTests {
namespace {

struct Timing {
    const char* Name;
    double FrameDelta;
    float TimeScale;
};
void PrintTo(const Timing& timing, std::ostream* out) {
    *out << timing.Name;
}

// A stretch of mixer frames [Begin, End) in which one slot plays its character's loop.
struct Playing {
    size_t Slot = 0;
    int64_t Begin = 0;
    int64_t End = INT64_MAX;
};

class StageClockMixTest : public ::testing::TestWithParam<Timing> {
protected:
    static constexpr int Rate = 48000;

    // The first chapter's scene, loaded straight away, its mix captured from the first frame.
    void Start(bool joinInPhase) {
        Engine::HeadlessOptions options;
        options.ContentDir = GLIMMO_SOURCE_CONTENT_DIR;
        options.MoreContentDirs = {GLIMMO_GENERATED_CONTENT_DIR};
        options.DataDir = Data.Path;
        options.FrameDelta = GetParam().FrameDelta;
        _driver = std::make_unique<Engine::HeadlessDriver>(options);
        OrbAds::RegisterAdsTypes(Runtime().Types());
        GlimmoEncore::RegisterGameTypes(Runtime().Types());
        ASSERT_TRUE(Runtime().GetAudio().StartOfflineRendering(_capture, 509));
        ASSERT_TRUE(_driver->LoadScene("GameplayMode1"));
        Runtime().GetTime().SetTimeScale(GetParam().TimeScale);
        _clock = Runtime().GetWorld().FindObjectOfType<GlimmoEncore::GlimmoLoopClock>();
        ASSERT_NE(_clock, nullptr);
        _clock->joinInPhase = joinInPhase;
        _origin = Now() - _clock->Frames();
        _manager = Runtime().GetWorld().FindObjectOfType<GlimmoEncore::GlimmoDabuManager>();
        ASSERT_NE(_manager, nullptr);
        _dialogs = std::make_unique<GlimmoApp::HeadlessDialogs>(_driver->Presenter());
    }

    // Plays the script while watching every slot: a slot that starts or stops playing in a
    // frame did so at that frame's start, where the frame's input acted.
    void Play(const std::string& script, double seconds, double adFrom = -1, double adUntil = -1) {
        GlimmoApp::ParsedScript parsed = GlimmoApp::ScriptParser::Parse(script);
        ASSERT_FALSE(parsed.Error) << parsed.Error->Message;
        GlimmoApp::ScriptRunner runner(Runtime(), std::move(parsed.Parsed), *_dialogs);
        std::vector<bool> playing(_manager->dabuList.size(), false);
        auto& ads = Sdks::SandboxAdStage::For(Runtime());
        while (Time() < seconds) {
            if (adFrom >= 0 && _pauseBegin < 0 && Time() >= adFrom) {
                _pauseBegin = Now();
                Sdks::SandboxAdStage::FullScreenAd ad;
                ad.Network = "admob";
                ad.Duration = 600;
                ads.ShowFullScreen(ad, {});
            }
            if (_pauseBegin >= 0 && _pauseEnd < 0 && Time() >= adUntil) {
                _pauseEnd = Now();
                ASSERT_TRUE(ads.CloseTop());
            }
            const int64_t frameStart = Now();
            _driver->Step();
            for (size_t k = 0; k < playing.size(); ++k) {
                GlimmoEncore::GlimmoDabu* slot = _manager->dabuList[k].Get();
                const bool now = slot && slot->isEquipped && !slot->isMuted;
                if (now && !playing[k]) {
                    _played.push_back({.Slot = k, .Begin = frameStart});
                } else if (!now && playing[k]) {
                    OpenStretch(k).End = frameStart;
                }
                playing[k] = now;
            }
        }
    }

    // What the mix must be: each slot's loops laid from its start, on the stage clock's grid
    // when joining (clip A then B, as the cycle says), or counted from its own start; silent
    // while the ad had the sound.
    std::vector<float> Expected(bool onGrid) const {
        std::vector<float> expected(_capture->Samples().size(), 0.0f);
        for (const Playing& stretch : _played) {
            const GlimmoEncore::GlimmoDabu& slot = *_manager->dabuList[stretch.Slot].Get();
            const GlimmoEncore::GlimmoDataContainer& character =
                slot.glimmo->_charactersDataMode1.at(static_cast<size_t>(slot._assignedIndex));
            Engine::AudioClip& a = *character.sound;
            Engine::AudioClip& b = character.sound2 ? *character.sound2 : a;
            EXPECT_TRUE(a.Preload() && b.Preload());
            const int64_t loop = a.Frames();
            const float volume = slot._audioSource->Volume();
            const int64_t last = std::min(stretch.End, _capture->FirstFrame() + _capture->Frames());
            for (int64_t frame = stretch.Begin; frame < last; ++frame) {
                if (Paused(frame)) {
                    continue;
                }
                const int64_t since = onGrid ? MixTime(frame) - _origin : frame - stretch.Begin;
                const int64_t cycle = since % (2 * loop);
                const Engine::AudioClip& clip = cycle < loop ? a : b;
                const int64_t at = cycle % loop;
                const size_t out = static_cast<size_t>(2 * (frame - _capture->FirstFrame()));
                for (int channel = 0; channel < 2; ++channel) {
                    const int64_t in = clip.Channels() == 2 ? 2 * at + channel : at;
                    expected[out + static_cast<size_t>(channel)] +=
                        volume * clip.Sample(static_cast<size_t>(in));
                }
            }
        }
        return expected;
    }

    // The first frame where the recording leaves what was expected, or -1. The limiter bends
    // the loudest peaks, so those are left out.
    int64_t FirstMismatch(const std::vector<float>& expected, std::string& why) const {
        const std::vector<float>& heard = _capture->Samples();
        for (size_t i = 0; i < heard.size(); ++i) {
            if (std::abs(expected[i]) > 0.85f) {
                continue;
            }
            if (std::abs(heard[i] - expected[i]) > 1e-4f) {
                std::ostringstream text;
                text << "heard " << heard[i] << ", expected " << expected[i];
                why = text.str();
                return _capture->FirstFrame() + static_cast<int64_t>(i / 2);
            }
        }
        return -1;
    }

    // The loop's place of each start, in frames from the stage clock's grid.
    std::vector<int64_t> OffsetsFromTheGrid() const {
        std::vector<int64_t> offsets;
        const GlimmoEncore::GlimmoDabu& first = *_manager->dabuList[0].Get();
        const int64_t loop = first.glimmo->_charactersDataMode1.front().sound->Frames();
        for (const Playing& stretch : _played) {
            offsets.push_back((stretch.Begin - _origin) % loop);
        }
        return offsets;
    }

    std::string Stretches() const {
        std::ostringstream text;
        for (const Playing& stretch : _played) {
            text << "slot " << stretch.Slot << " [" << stretch.Begin << ", " << stretch.End << ") ";
        }
        return text.str() + "origin " + std::to_string(_origin);
    }

    Engine::Runtime& Runtime() { return _driver->GetRuntime(); }
    double Time() { return Runtime().GetTime().UnscaledTimeSinceStart(); }
    int64_t Now() { return Runtime().GetAudio().EventFrame(); }
    bool Paused(int64_t frame) const {
        return _pauseBegin >= 0 && frame >= _pauseBegin && frame < _pauseEnd;
    }
    int64_t MixTime(int64_t frame) const {
        return _pauseEnd >= 0 && frame >= _pauseEnd ? frame - (_pauseEnd - _pauseBegin) : frame;
    }
    Playing& OpenStretch(size_t slot) {
        auto found = std::find_if(_played.rbegin(), _played.rend(), [slot](const Playing& each) {
            return each.Slot == slot && each.End == INT64_MAX;
        });
        return *found;
    }

    EngineTests::TempFolder Data;
    std::shared_ptr<Engine::AudioCapture> _capture = std::make_shared<Engine::AudioCapture>();
    std::vector<Playing> _played;
    int64_t _pauseBegin = -1;
    int64_t _pauseEnd = -1;

private:
    std::unique_ptr<Engine::HeadlessDriver> _driver;
    std::unique_ptr<GlimmoApp::HeadlessDialogs> _dialogs;
    GlimmoEncore::GlimmoLoopClock* _clock = nullptr;
    GlimmoEncore::GlimmoDabuManager* _manager = nullptr;
    int64_t _origin = 0;
};

// Drops at moments drawn from a seeded generator, so they fall anywhere in a beat.
std::string FillTheStage(unsigned seed) {
    std::mt19937 draw(seed);
    std::uniform_real_distribution<double> jitter(0.0, 1.7);
    double at = 1.0 + jitter(draw);
    std::ostringstream script;
    for (int k = 0; k < 3; ++k) {
        script << "at " << at << " drag Canvas/Tray/Icon" << k << " to Stage/Slot" << k
               << " over 0.4\n";
        at += 2.3 + jitter(draw);
    }
    return script.str();
}

TEST_P(StageClockMixTest, EveryLoopJoinsTheStagesGridAndTheMixIsSilentWhileAnAdIsUp) {
    Start(true);
    if (HasFatalFailure()) {
        return;
    }
    // Three characters at odd moments; the second muted and unmuted by its own button
    // mid-loop; a full-screen ad; a fourth character, unlocked and dropped after the ad.
    std::string script = FillTheStage(18) +
                         "at 11.3 tap Stage/Slot1\n"
                         "at 11.7 click Canvas/Panels/Panel1/MuteCurrent\n"
                         "at 14.15 click Canvas/Panels/Panel1/MuteCurrent\n"
                         "at 14.5 click Canvas/Panels/Panel1/Cancel\n"
                         "at 22.1 tap Canvas/Tray/Icon3\n"
                         "at 23.37 drag Canvas/Tray/Icon3 to Stage/Slot3 over 0.4\n";
    Play(script, 42, 16.61, 20.2);
    ASSERT_EQ(_played.size(), 5u) << Stretches();
    ASSERT_GT(_pauseEnd, _pauseBegin);

    std::string why;
    const int64_t mismatch = FirstMismatch(Expected(true), why);
    EXPECT_EQ(mismatch, -1) << why << "; " << Stretches();
    for (int64_t frame = _pauseBegin; frame < _pauseEnd; ++frame) {
        const size_t at = static_cast<size_t>(2 * (frame - _capture->FirstFrame()));
        ASSERT_EQ(_capture->Samples()[at], 0.0f) << "frame " << frame << " under the ad";
        ASSERT_EQ(_capture->Samples()[at + 1], 0.0f) << "frame " << frame << " under the ad";
    }
}

INSTANTIATE_TEST_SUITE_P(Timings, StageClockMixTest,
                         ::testing::Values(Timing{"At60", 1.0 / 60, 1}, Timing{"At47", 1.0 / 47, 1},
                                           Timing{"At57_3", 1.0 / 57.3, 1},
                                           Timing{"HalfSpeed", 1.0 / 60, 0.5f}),
                         [](const auto& row) { return std::string(row.param.Name); });

// With joining off, each loop starts where it is dropped and keeps its own count, as drops
// made at odd moments show.
class DropTimeMixTest : public StageClockMixTest {};

TEST_P(DropTimeMixTest, WithJoiningOffEachLoopStartsAtItsDrop) {
    Start(false);
    if (HasFatalFailure()) {
        return;
    }
    Play(FillTheStage(18), 20);
    ASSERT_EQ(_played.size(), 3u) << Stretches();
    std::string why;
    EXPECT_EQ(FirstMismatch(Expected(false), why), -1) << why << "; " << Stretches();
    std::vector<int64_t> offsets = OffsetsFromTheGrid();
    EXPECT_NE(offsets[1], offsets[0]) << "drops at odd moments are off each other's beat";
    std::ostringstream text;
    for (int64_t offset : offsets) {
        text << offset << " ";
    }
    RecordProperty("OffsetsFromTheGrid", text.str());
}

INSTANTIATE_TEST_SUITE_P(Timings, DropTimeMixTest, ::testing::Values(Timing{"At60", 1.0 / 60, 1}),
                         [](const auto& row) { return std::string(row.param.Name); });

}  // namespace
}  // namespace AppTests
