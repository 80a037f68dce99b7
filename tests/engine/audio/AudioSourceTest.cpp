/*
 * Checks, to the sample, when audio sources start, restart, loop and fall silent in the rendered
 * mix. A test writes WAV clips, builds sources on them and hands Script a callback that acts on
 * chosen frame numbers; AtOffset places an action at a moment inside the frame. Stepping the
 * driver runs the callbacks and renders the mix, and Onsets or Capture then tells which samples
 * came out non-zero. Callbacks have to be in place before the frames they act on are stepped.
 */
#include "engine/audio/AudioSource.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/object/Messages.h"
#include "tests/engine/audio/AudioTestSupport.h"

namespace AudioTests {
namespace {

using ::testing::ElementsAre;

// Runs a test's function in every Update, standing in for game code and animation events.
class Script final : public Engine::Component {
    ENGINE_TYPE("Tests.Script")
public:
    std::function<void(int64_t frame)> OnUpdate;

protected:
    void Update() override {
        // AddComponent makes the script before AddScript fills in the function, and calling an
        // empty std::function throws.
        if (OnUpdate) {
            OnUpdate(Engine::CurrentRuntime().GetTime().FrameCount());
        }
    }
};

class AudioSourceTest : public AudioFixture {
protected:
    // The callback outlives this call, so whatever it captures by reference has to live until the
    // last frame is stepped.
    Script& AddScript(std::function<void(int64_t)> onUpdate) {
        auto& script = World().CreateObject("Script").AddComponent<Script>();
        script.OnUpdate = std::move(onUpdate);
        return script;
    }
    // What an animator does around an event it crossed `offset` seconds into the frame.
    void AtOffset(double offset, const std::function<void()>& action) {
        Runtime().GetTime().SetEventOffset(offset);
        action();
        // Without this, later calls in the same frame would still carry the event's offset.
        Runtime().GetTime().ClearEventOffset();
    }
};

TEST_F(AudioSourceTest, StartsLandOnTheSampleOfTheirMoment) {
    WriteClip("Tick", Impulse(300));
    auto clip = LoadClip("Tick");
    ASSERT_NE(clip, nullptr);
    // Expected is the frame's first sample plus the offset rounded to the nearest sample: 0.0101 s
    // is 484.8 samples, so frame 6 gives 4000 + 485. The third start takes the very last sample of
    // its frame.
    struct Start {
        int64_t Frame;
        double Offset;
        int64_t Expected;
    };
    // Frames last 800 samples at 60 frames a second; frame n starts at sample 800·(n−1).
    const std::vector<Start> starts = {{1, 0.0, 0},
                                       {3, 0.004, 1600 + 192},
                                       {4, 1.0 / 60 - 1.0 / 48000, 2400 + 799},
                                       {6, 0.0101, 4000 + 485}};
    std::vector<Engine::AudioSource*> sources;
    for (size_t i = 0; i < starts.size(); ++i) {
        sources.push_back(&MakeSource("S" + std::to_string(i), clip));
    }
    AddScript([&](int64_t frame) {
        for (size_t i = 0; i < starts.size(); ++i) {
            if (starts[i].Frame == frame) {
                AtOffset(starts[i].Offset, [&] { sources[i]->Play(); });
            }
        }
    });
    Driver().StepFrames(7);
    sources[0]->Play();  // between frames: at the end of the last one, where the next begins
    Driver().StepFrames(2);

    // The fifth onset is the first source again: seven frames of 800 samples end at 5600.
    EXPECT_THAT(Onsets(), ElementsAre(0, 1792, 3199, 4485, 5600));
    EXPECT_EQ(Capture->Left(1792), 0.5f);
    EXPECT_EQ(Capture->Frames(), 9 * 800) << "rendered exactly to the end of the last frame";
}

// The first starts fall at 848·n − 800, so the old loops sit at 48, 896, 744, 592, 440, 288, 136
// and 984 within each 1000 samples, while the restart falls at 349. A source that kept its old
// loop would show up as extra onsets.
TEST_F(AudioSourceTest, EightSourcesRestartedInOneFrameLandOnOneSample) {
    WriteClip("Beat", Impulse(1000));
    auto clip = LoadClip("Beat");
    std::vector<Engine::AudioSource*> sources;
    for (int i = 0; i < 8; ++i) {
        auto& source = MakeSource("Loop" + std::to_string(i), clip, 0.1f);
        source.SetLoop(true);
        sources.push_back(&source);
    }
    AddScript([&](int64_t frame) {
        if (frame <= 8) {
            AtOffset(0.001 * static_cast<double>(frame), [&] { sources[frame - 1]->Play(); });
        }
        if (frame == 20) {
            AtOffset(0.0031, [&] {
                for (auto* source : sources) {
                    source->Play();
                }
            });
        }
    });
    Driver().StepFrames(30);

    const int64_t restart = 19 * 800 + 149;  // 0.0031 s is 148.8 samples
    // 0.1f is inexact, so eight rounded additions need not equal 8 * 0.1f; the exact comparison
    // below needs the sum built voice by voice.
    float together = 0;
    for (int i = 0; i < 8; ++i) {
        together += 0.1f;
    }
    std::vector<int64_t> expected;
    for (int64_t at = restart; at < 30 * 800; at += 1000) {
        expected.push_back(at);
    }
    std::vector<int64_t> after;
    for (int64_t at : Onsets()) {
        if (at >= restart) {
            after.push_back(at);
            EXPECT_EQ(Capture->Left(at), together) << at;
        }
    }
    EXPECT_EQ(after, expected);
}

// The clip is constant, so the level counts the sources still heard, three giving 0.375. They loop
// because 480 samples would be over before the first frame ends.
TEST_F(AudioSourceTest, StopsDisablingAndDestroyingSilenceAtTheirMoment) {
    WriteClip("Hum", std::vector<float>(480, 0.25f));
    auto clip = LoadClip("Hum");
    auto& stopped = MakeSource("Stopped", clip);
    auto& disabled = MakeSource("Disabled", clip);
    auto& destroyed = MakeSource("Destroyed", clip);
    for (auto* source : {&stopped, &disabled, &destroyed}) {
        source->SetLoop(true);
        source->Play();
    }
    AddScript([&](int64_t frame) {
        if (frame == 4) {
            AtOffset(0.002, [&] { stopped.Stop(); });
        } else if (frame == 5) {
            // No offset is set here or for the destroy, so both land on the first sample of their
            // frame, 3200 and 4000.
            disabled.SetEnabled(false);
        } else if (frame == 6) {
            Engine::Destroy(destroyed.GetGameObject());
        }
    });
    Driver().StepFrames(8);

    // Each source adds 0.125; the level falls by one step at each moment.
    auto level = [&](int64_t frame) { return Capture->Left(frame); };
    EXPECT_EQ(level(2400 + 95), 0.375f);
    EXPECT_EQ(level(2400 + 96), 0.25f);
    EXPECT_EQ(level(3199), 0.25f);
    EXPECT_EQ(level(3200), 0.125f);
    EXPECT_EQ(level(3999), 0.125f);
    EXPECT_EQ(level(4000), 0.0f);
    EXPECT_EQ(Onsets().back(), 3999);
    EXPECT_FALSE(stopped.IsPlaying());
    EXPECT_FALSE(disabled.IsPlaying());
}

// Loop passes follow 800 at steps of 777 up to 6239; the next, 7016, lies past the 6400 samples
// rendered. The one-shot adds an onset at 1600 without moving the later ones, so it plays beside
// the loop instead of restarting it.
TEST_F(AudioSourceTest, LoopsOneShotsAndWhatIsPlaying) {
    WriteClip("Bar", Impulse(777));
    WriteClip("Clap", Impulse(100));
    auto bar = LoadClip("Bar");
    auto clap = LoadClip("Clap");
    auto& looped = MakeSource("Looped", bar);
    looped.SetLoop(true);
    auto& once = MakeSource("Once", bar, 0.25f);
    bool onceWasPlaying = false;
    AddScript([&](int64_t frame) {
        if (frame == 2) {
            looped.Play();
            once.Play();
            onceWasPlaying = once.IsPlaying();
        } else if (frame == 3) {
            looped.PlayOneShot(clap, 0.5f);  // at 1600, over the loop
        }
    });
    Driver().StepFrames(8);
    EXPECT_TRUE(onceWasPlaying);
    EXPECT_TRUE(looped.IsPlaying());
    EXPECT_FALSE(once.IsPlaying()) << "777 samples are over after one frame";

    std::vector<int64_t> expected = {800, 1577, 1600, 2354, 3131, 3908, 4685, 5462, 6239};
    EXPECT_EQ(Onsets(), expected);
    // Both sources start here, 0.5 + 0.25; by 1577 the unlooped one is over, leaving 0.5.
    EXPECT_EQ(Capture->Left(800), 0.75f);
    EXPECT_EQ(Capture->Left(1600), 0.25f) << "the source's volume times the shot's";
    EXPECT_EQ(Capture->Left(1577), 0.5f);
}

TEST_F(AudioSourceTest, ContentSetsTheFieldsAndPlayOnAwakeStartsIt) {
    WriteClip("Groove", Impulse(400));
    Content.Write("scenes/Stage.scene.json", R"({"objects": [
        {"name": "Speaker", "components": [{"type": "AudioSource", "clip": "Groove",
            "loop": true, "volume": 0.5, "playOnAwake": true}]},
        {"name": "Quiet", "components": [{"type": "Engine.AudioSource", "clip": "Groove",
            "volume": 3, "playOnAwake": false}]}]})");
    ASSERT_TRUE(Driver().LoadScene("Stage"));
    Driver().StepFrames(1);
    auto* speaker = World().FindObject("Speaker")->GetComponent<Engine::AudioSource>();
    auto* quiet = World().FindObject("Quiet")->GetComponent<Engine::AudioSource>();
    ASSERT_NE(speaker, nullptr);
    ASSERT_NE(quiet, nullptr);
    EXPECT_EQ(speaker->Clip(), LoadClip("Groove"));
    EXPECT_TRUE(speaker->Loop());
    EXPECT_TRUE(speaker->IsPlaying());
    EXPECT_FALSE(quiet->IsPlaying());
    EXPECT_EQ(quiet->Volume(), 1.0f) << "volume is kept within 0 to 1";
    // One frame holds two passes of the 400-sample loop. A start of the quiet source at 0 would
    // hide under the first onset, hence the IsPlaying check above.
    EXPECT_THAT(Onsets(), ElementsAre(0, 400));

    // Content may call Play by name, as an animation event does.
    EXPECT_EQ(Engine::SendMessage(quiet->GetGameObject(), "Play", std::nullopt, Runtime().GetLog()),
              1);
    EXPECT_TRUE(quiet->IsPlaying());
}

TEST_F(AudioSourceTest, PlayingWithoutAClipOrWhileDisabledIsLoggedAndIgnored) {
    auto& empty = MakeSource("Empty", nullptr);
    empty.Play();
    WriteClip("Tick", Impulse(10));
    auto& off = MakeSource("Off", LoadClip("Tick"));
    off.SetEnabled(false);
    off.Play();
    off.PlayOneShot(LoadClip("Tick"));
    Driver().StepFrames(1);
    EXPECT_FALSE(empty.IsPlaying());
    EXPECT_FALSE(off.IsPlaying());
    EXPECT_TRUE(Onsets().empty());
    EXPECT_TRUE(Driver().Log().Contains(Engine::LogLevel::Warning, "Empty"));
    EXPECT_TRUE(Driver().Log().Contains(Engine::LogLevel::Warning, "disabled"));
}

TEST_F(AudioSourceTest, AnHourOfLoopsRestartedByEventsNeverDrifts) {
    // A 1.55 s loop (74 400 samples, not a whole number of frames) restarted by Play at every
    // pass, the way an animation event does; onsets are checked as they are rendered.
    WriteClip("Pulse", Impulse(4800));
    // Not looped, and its 4800 samples are over long before the next pass, so each Play gives
    // exactly one onset.
    auto& source = MakeSource("Pulse", LoadClip("Pulse"));
    constexpr double start = 0.5, length = 1.55;
    constexpr int64_t startFrame = 24000, lengthFrames = 74400;
    int64_t passes = 0;
    AddScript([&](int64_t) {
        const Engine::Time& time = Runtime().GetTime();
        const double frameStart = time.UnscaledTimeSinceStart() - time.UnscaledDeltaTime();
        // Each start is computed from its pass number instead of by adding length repeatedly, so
        // rounding errors do not pile up over the hour. A start that falls exactly on the frame's
        // end is left to the next frame, where its offset is 0.
        for (double at = start + static_cast<double>(passes) * length;
             at < time.UnscaledTimeSinceStart();
             at = start + static_cast<double>(passes) * length) {
            AtOffset(at - frameStart, [&] { source.Play(); });
            ++passes;
        }
    });
    int64_t heard = 0;
    int64_t misplaced = 0;
    auto check = std::make_shared<Engine::AudioCallbackSink>(
        [&](std::span<const float> block, int64_t firstFrame) {
            for (size_t i = 0; i < block.size(); i += 2) {
                if (block[i] != 0) {
                    int64_t at = firstFrame + static_cast<int64_t>(i / 2);
                    // heard doubles as the number of the expected pass, so one missing or extra
                    // onset puts the following ones out of place too.
                    misplaced += at != startFrame + heard * lengthFrames;
                    ++heard;
                }
            }
        });
    ASSERT_TRUE(Audio().StartOfflineRendering(check));
    Driver().StepFrames(216000);

    EXPECT_EQ(misplaced, 0);
    EXPECT_EQ(heard, passes);
    EXPECT_EQ(heard, 2323);  // (3600 − 0.5) / 1.55, rounded up
    EXPECT_EQ(Audio().GetMixer().RenderedFrames(), 3600 * 48000);
}

class SilentSessionTest : public EngineTests::EngineFixture {};

TEST_F(SilentSessionTest, WithoutAnOutputNothingIsMixed) {
    Content.Write("audio/Tick.wav", MakeWav({}, Impulse(10)));
    auto& source = World().CreateObject("Source").AddComponent<Engine::AudioSource>();
    source.SetClip(Runtime().GetResources().Load<Engine::AudioClip>("Tick"));
    // Looped, because ten samples would be over within the first frame and IsPlaying would then
    // say nothing about the missing output.
    source.SetLoop(true);
    source.Play();
    Driver().StepFrames(3);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(Runtime().GetAudio().GetMixer().RenderedFrames(), 0);
    EXPECT_EQ(Runtime().GetAudio().GetMixer().ActiveVoices(), 0);
    EXPECT_FALSE(source.Clip()->IsLoaded()) << "nor are the samples read";
}

}  // namespace
}  // namespace AudioTests
