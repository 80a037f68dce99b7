#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "engine/audio/AudioClock.h"
#include "engine/audio/AudioSource.h"
#include "tests/engine/anim/AnimTestSupport.h"
#include "tests/engine/audio/AudioTestSupport.h"

namespace AnimTests {
namespace {

// Restarts its object's sound, as a character's loop event does.
class LoopPlayer final : public Engine::Component {
    ENGINE_TYPE("Tests.LoopPlayer")
public:
    void DeclareMessages(Engine::MessageTable& table) override {
        table.Add("PlayLoop", &LoopPlayer::PlayLoop);
    }
    void PlayLoop() { GetComponent<Engine::AudioSource>()->Play(); }
};

struct Timing {
    double FrameDelta;
    float TimeScale;
};
void PrintTo(const Timing& timing, std::ostream* out) {
    *out << 1 / timing.FrameDelta << " fps at time scale " << timing.TimeScale;
}

class AnimatedSoundTest : public AnimFixture, public ::testing::WithParamInterface<Timing> {
protected:
    void Configure(Engine::HeadlessOptions& options) override {
        options.FrameDelta = GetParam().FrameDelta;
    }
    void RegisterTypes(Engine::TypeRegistry& types) override {
        AnimFixture::RegisterTypes(types);
        types.AddComponent<LoopPlayer>();
    }

    // Mixes from now on at the test's time scale.
    std::shared_ptr<Engine::AudioCapture> StartMix() {
        auto capture = std::make_shared<Engine::AudioCapture>();
        EXPECT_TRUE(Runtime().GetAudio().StartOfflineRendering(capture, 331));
        Runtime().GetTime().SetTimeScale(GetParam().TimeScale);
        return capture;
    }

    // A dancer whose loop events restart the clip at half volume; its animator has no
    // controller yet.
    Engine::Animator& Dancer(const std::string& clip) {
        Engine::GameObject& dancer = World().CreateObject("Dancer");
        dancer.AddComponent<Engine::SpriteRenderer>();
        auto& source = dancer.AddComponent<Engine::AudioSource>();
        source.SetPlayOnAwake(false);
        source.SetClip(Runtime().GetResources().Load<Engine::AudioClip>(clip));
        source.SetVolume(0.5f);
        dancer.AddComponent<LoopPlayer>();
        return dancer.AddComponent<Engine::Animator>();
    }
};

// A loop whose length is no whole number of frames: every onset must still land on its sample.
TEST_P(AnimatedSoundTest, LoopEventsStartTheSoundOnTheBeatToTheSample) {
    constexpr int LoopFrames = 24480;  // 0.51 s at 48 kHz
    Content.Write("audio/Beat.wav",
                  AudioTests::MakeWav(AudioTests::FloatMono, AudioTests::Impulse(LoopFrames)));
    WriteController("Dancer", Json::parse(R"({"states": [{"name": "Loop1", "loop": true,
        "frames": [{"sprite": "A", "duration": 0.51}],
        "events": [{"time": 0, "function": "PlayLoop"}]}]})"));
    auto capture = StartMix();
    Dancer("Beat").SetController(Controller("Dancer"));
    Driver().Advance(20);

    const int64_t period = std::llround(LoopFrames / GetParam().TimeScale);
    std::vector<int64_t> onsets;
    for (int64_t i = 0; i < capture->Frames(); ++i) {
        if (capture->Left(i) != 0) {
            onsets.push_back(capture->FirstFrame() + i);
        }
    }
    ASSERT_GT(onsets.size(), 10u);
    for (size_t k = 0; k < onsets.size(); ++k) {
        ASSERT_EQ(onsets[k], onsets[0] + static_cast<int64_t>(k) * period) << "onset " << k;
    }
    EXPECT_EQ(Complaints(), "");
}

// A dancer that joins a loop clock mid-pass: from its join on, the mix is its clip laid on the
// clock's grid, as if it had played from the clock's start, whatever the frame rate and scale.
TEST_P(AnimatedSoundTest, ALoopJoinedMidPassSoundsFromThatPointOfItsClipOnTheClocksGrid) {
    constexpr int LoopFrames = 24480;
    std::vector<float> ramp(LoopFrames);
    for (int i = 0; i < LoopFrames; ++i) {
        ramp[static_cast<size_t>(i)] = static_cast<float>(i + 1) / LoopFrames;
    }
    Content.Write("audio/Ramp.wav", AudioTests::MakeWav(AudioTests::FloatMono, ramp));
    WriteController("Dancer", Json::parse(R"({"states": [{"name": "Loop1", "loop": true,
        "followsClock": true, "frames": [{"sprite": "A", "duration": 1.02}],
        "events": [{"time": 0, "function": "PlayLoop"}, {"time": 0.51, "function": "PlayLoop"}]}]})"));
    auto capture = StartMix();
    auto clock = std::make_shared<Engine::AudioClock>(Runtime().GetAudio());
    const int64_t origin = Runtime().GetAudio().NextFrameStamp();
    Driver().Advance(1.337);

    Engine::Animator& animator = Dancer("Ramp");
    animator.SetClock(clock);
    const int64_t join = Runtime().GetAudio().NextFrameStamp();
    animator.SetController(Controller("Dancer"));
    Driver().Advance(5);

    for (int64_t i = 0; i < capture->Frames(); ++i) {
        const int64_t frame = capture->FirstFrame() + i;
        const float expected =
            frame < join ? 0.0f : 0.5f * ramp[static_cast<size_t>((frame - origin) % LoopFrames)];
        ASSERT_EQ(capture->Left(i), expected) << "frame " << frame << ", joined at " << join;
    }
    EXPECT_GT(capture->Frames(), 5 * 48000);
    EXPECT_EQ(Complaints(), "");
}

INSTANTIATE_TEST_SUITE_P(FrameRates, AnimatedSoundTest,
                         ::testing::Values(Timing{1.0 / 60, 1}, Timing{1.0 / 47, 1},
                                           Timing{1.0 / 60, 0.5f}));

}  // namespace
}  // namespace AnimTests
