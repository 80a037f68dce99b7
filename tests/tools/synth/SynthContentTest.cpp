// The loops and UI sounds glimmo-synth wrote into the generated content, read as the engine reads
// them: every character's loops of its chapter's exact length, levels that let a full stage play
// at one loudness without clipping, mixes bright and wide enough, no click where a loop meets the
// next, and sounds that are really there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/WavDecoder.h"
#include "tools/glimmo-synth/Loudness.h"

namespace SynthTests {
namespace {

namespace fs = std::filesystem;

constexpr int SynthRate = 48000;
// How far in step loops may sum over full scale: the mixer's limiter bends what is above -1 dBFS
// back under full scale, and the slots play at 0.8 (-1.9 dB), so even this much is caught gently.
constexpr double StageMarginDb = 1.0;

double Db(double gain) {
    return 20.0 * std::log10(std::max(gain, 1e-12));
}

struct Character {
    std::string Id;
    std::string Part;
    std::string Role;
    bool Sound2 = false;
};

struct Chapter {
    std::string Mode;
    int Tempo = 0;
    int Beats = 0;
    std::vector<Character> Characters;
};

std::vector<Chapter> Chapters() {
    std::vector<fs::path> files;
    for (const auto& entry :
         fs::directory_iterator(fs::path(GLIMMO_SOURCE_CONTENT_DIR) / "recipes" / "chapters")) {
        if (entry.path().string().ends_with(".chapter.json")) {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    std::vector<Chapter> chapters;
    for (const fs::path& file : files) {
        nlohmann::json json = nlohmann::json::parse(std::ifstream(file));
        Chapter chapter{json["mode"], json["tempo"], json["beats"], {}};
        for (const auto& character : json["characters"]) {
            chapter.Characters.push_back({character["id"], character["part"], character["role"],
                                          character.value("sound2", false)});
        }
        chapters.push_back(std::move(chapter));
    }
    return chapters;
}

// What the stage recipe says of how the loops are heard together.
struct StageRecipe {
    int Slots = 0;
    double Volume = 0;
};

const StageRecipe& Stage() {
    static const StageRecipe stage = [] {
        nlohmann::json json = nlohmann::json::parse(std::ifstream(
            fs::path(GLIMMO_SOURCE_CONTENT_DIR) / "recipes" / "stage" / "layout.json"));
        return StageRecipe{static_cast<int>(json["slots"]["x"].size()), json["slots"]["volume"]};
    }();
    return stage;
}

std::optional<Engine::WavData> Decode(const std::string& name) {
    const fs::path file = fs::path(GLIMMO_GENERATED_CONTENT_DIR) / "audio" / (name + ".wav");
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    std::string error;
    auto wav = Engine::DecodeWav(bytes, error);
    EXPECT_TRUE(wav) << name << ": " << error;
    return wav;
}

// Every character's loops in the order the game plays them (A, then B if it has one), decoded
// once for all the tests.
struct Loops {
    std::string Id;
    std::string Part;
    std::string Role;
    std::vector<Engine::WavData> Passes;
};

const std::map<std::string, std::vector<Loops>>& AllLoops() {
    static const auto loops = [] {
        std::map<std::string, std::vector<Loops>> all;
        for (const Chapter& chapter : Chapters()) {
            for (const Character& character : chapter.Characters) {
                Loops entry{character.Id, character.Part, character.Role, {}};
                for (const char* suffix : {"_A", "_B"}) {
                    if (auto wav = Decode(character.Id + suffix)) {
                        entry.Passes.push_back(std::move(*wav));
                    }
                }
                all[chapter.Mode].push_back(std::move(entry));
            }
        }
        return all;
    }();
    return loops;
}

// Integrated loudness (LUFS) of a clip, with the meter the tool levels by.
double Loudness(const Engine::WavData& wav) {
    return GlimmoSynth::IntegratedLoudness(wav.Frames(), [&](int64_t i, int channel) -> double {
        return wav.Samples[static_cast<size_t>(2 * i + channel)];
    });
}

double Peak(const Engine::WavData& wav) {
    float peak = 0.0f;
    for (float sample : wav.Samples) {
        peak = std::max(peak, std::abs(sample));
    }
    return peak;
}

// A four-pole Butterworth split (two biquads) at `cutoff`: the low or the high side.
class Split {
public:
    Split(double cutoff, bool high) {
        for (int k = 0; k < 2; ++k) {
            const double q = k == 0 ? 0.5411961 : 1.3065630;
            const double w = 2.0 * 3.141592653589793 * cutoff / SynthRate;
            const double alpha = std::sin(w) / (2.0 * q), cosw = std::cos(w), a0 = 1 + alpha;
            Stage& stage = _stages[k];
            stage.B0 = (high ? (1 + cosw) : (1 - cosw)) / 2 / a0;
            stage.B1 = (high ? -(1 + cosw) : (1 - cosw)) / a0;
            stage.A1 = -2 * cosw / a0;
            stage.A2 = (1 - alpha) / a0;
        }
    }
    double Process(double x) {
        for (Stage& stage : _stages) {
            const double y = stage.B0 * x + stage.B1 * stage.X1 + stage.B0 * stage.X2 -
                             stage.A1 * stage.Y1 - stage.A2 * stage.Y2;
            stage.X2 = stage.X1, stage.X1 = x, stage.Y2 = stage.Y1, stage.Y1 = y;
            x = y;
        }
        return x;
    }

private:
    struct Stage {
        double B0 = 0, B1 = 0, A1 = 0, A2 = 0, X1 = 0, X2 = 0, Y1 = 0, Y2 = 0;
    };
    Stage _stages[2];
};

// The share of a stereo signal's power (its middle, both channels together) on one side of
// `cutoff`; `sample(frame, channel)` gives the signal.
template <class Sample>
double Share(int64_t frames, Sample&& sample, double cutoff, bool above) {
    Split split(cutoff, above);
    double part = 0, all = 0;
    for (int64_t i = 0; i < frames; ++i) {
        const double x = 0.5 * (sample(i, 0) + sample(i, 1));
        const double y = split.Process(x);
        part += y * y;
        all += x * x;
    }
    return all > 0 ? part / all : 0.0;
}

double ShareBelow(const Engine::WavData& wav, double cutoff) {
    return Share(
        wav.Frames(),
        [&](int64_t i, int channel) -> double {
            return wav.Samples[static_cast<size_t>(2 * i + channel)];
        },
        cutoff, false);
}

TEST(SynthContentTest, EveryCharacterHasItsLoopsAtTheChaptersLength) {
    for (const Chapter& chapter : Chapters()) {
        SCOPED_TRACE(chapter.Mode);
        // Four bars of 4/4, each pair of them 23,040,000 / tempo samples: a whole number.
        EXPECT_EQ(chapter.Beats, 16);
        EXPECT_EQ(23040000 % chapter.Tempo, 0) << "8 beats are not a whole number of samples";
        const int64_t length = 23040000 / chapter.Tempo * chapter.Beats / 8;
        for (const Character& character : chapter.Characters) {
            SCOPED_TRACE(character.Id);
            auto first = Decode(character.Id + "_A");
            auto second = Decode(character.Id + "_B");
            ASSERT_TRUE(first) << "no loop";
            EXPECT_EQ(second.has_value(), character.Sound2) << "a second loop exactly with sound2";
            for (const auto* wav : {&*first, second ? &*second : nullptr}) {
                if (wav) {
                    EXPECT_EQ(wav->Rate, SynthRate);
                    EXPECT_EQ(wav->Channels, 2);
                    EXPECT_EQ(wav->Frames(), length);
                }
            }
        }
    }
}

// Every loop sits near its chapter's others (the recipes move some of them by a few LU: a techno
// kick stands out, a texture stays back) and keeps headroom of its own; none carries an offset.
TEST(SynthContentTest, EveryLoopSoundsNearItsChaptersLoudnessWithHeadroom) {
    for (const auto& [mode, characters] : AllLoops()) {
        std::vector<double> loudness;
        for (const Loops& loops : characters) {
            for (const Engine::WavData& wav : loops.Passes) {
                loudness.push_back(Loudness(wav));
            }
        }
        std::vector<double> sorted = loudness;
        std::sort(sorted.begin(), sorted.end());
        const double median = sorted[sorted.size() / 2];
        size_t at = 0;
        for (const Loops& loops : characters) {
            for (size_t pass = 0; pass < loops.Passes.size(); ++pass) {
                const Engine::WavData& wav = loops.Passes[pass];
                SCOPED_TRACE(loops.Id + (pass == 0 ? "_A" : "_B"));
                EXPECT_LE(Db(Peak(wav)), -3.0) << "peak";
                EXPECT_GE(loudness[at], median - 10.0) << "median " << median;
                EXPECT_LE(loudness[at], median + 10.0) << "median " << median;
                ++at;
                double sum[2] = {0, 0};
                for (int64_t i = 0; i < wav.Frames(); ++i) {
                    sum[0] += wav.Samples[static_cast<size_t>(2 * i)];
                    sum[1] += wav.Samples[static_cast<size_t>(2 * i + 1)];
                }
                EXPECT_LT(std::abs(sum[0] / wav.Frames()), 1e-3) << "offset on the left";
                EXPECT_LT(std::abs(sum[1] / wav.Frames()), 1e-3) << "offset on the right";
            }
        }
    }
}

// Bass sits low and hats and shakers high: a broken instrument (noise, a wrong octave) shows.
TEST(SynthContentTest, BassIsLowAndCymbalsAreHigh) {
    for (const auto& [mode, characters] : AllLoops()) {
        for (const Loops& loops : characters) {
            SCOPED_TRACE(loops.Id);
            const Engine::WavData& wav = loops.Passes.front();
            if (loops.Role == "bass" || loops.Part == "kick") {
                EXPECT_GT(ShareBelow(wav, 300.0), 0.6);
            }
            if (loops.Part == "hats" || loops.Part == "shaker") {
                EXPECT_LT(ShareBelow(wav, 3000.0), 0.4);
            }
        }
    }
}

// In step (as when every slot starts together), on whichever of its loops each is, the loudest
// stage of six and every first loop at once stay within the limiter's margin.
TEST(SynthContentTest, AFullStageStaysWithinTheLimitersMargin) {
    for (const auto& [mode, characters] : AllLoops()) {
        SCOPED_TRACE(mode);
        const int64_t frames = characters.front().Passes.front().Frames();
        double worstStage = 0.0, allAtOnce = 0.0;
        std::vector<double> highs(characters.size()), lows(characters.size());
        for (int64_t i = 0; i < 2 * frames; ++i) {
            double all = 0.0;
            for (size_t c = 0; c < characters.size(); ++c) {
                double high = -1.0, low = 1.0;
                for (const Engine::WavData& pass : characters[c].Passes) {
                    double value = pass.Samples[static_cast<size_t>(i)];
                    high = std::max(high, value);
                    low = std::min(low, value);
                }
                all += characters[c].Passes.front().Samples[static_cast<size_t>(i)];
                highs[c] = high;
                lows[c] = -low;
            }
            allAtOnce = std::max(allAtOnce, std::abs(all));
            for (auto* side : {&highs, &lows}) {
                std::sort(side->begin(), side->end(), std::greater<>());
                double sum = 0.0;
                for (int k = 0; k < Stage().Slots && k < static_cast<int>(side->size()); ++k) {
                    sum += std::max(0.0, (*side)[static_cast<size_t>(k)]);
                }
                worstStage = std::max(worstStage, sum);
            }
        }
        EXPECT_LE(Db(worstStage), StageMarginDb) << "the loudest stage of six";
        EXPECT_LE(Db(allAtOnce), StageMarginDb) << "every first loop at once";
        EXPECT_GT(Db(worstStage), -12.0) << "a full stage should fill the sound";
    }
}

// A full stage, as the game fills it from the start of the tray: the chapter's first characters,
// one a slot, each playing its loops in turn (A then B, or A twice) over two passes, every slot at
// the stage's volume. `Sample(frame, channel)` is what the player hears.
struct FullStage {
    explicit FullStage(const std::vector<Loops>& characters)
        : Characters(characters), Frames(characters.front().Passes.front().Frames()) {}

    int64_t Length() const { return 2 * Frames; }
    double Sample(int64_t i, int channel) const {
        const size_t pass = static_cast<size_t>(i / Frames);
        const size_t at = static_cast<size_t>(2 * (i % Frames) + channel);
        double sum = 0.0;
        const size_t count = std::min(Characters.size(), static_cast<size_t>(Stage().Slots));
        for (size_t c = 0; c < count; ++c) {
            const auto& passes = Characters[c].Passes;
            sum += passes[pass % passes.size()].Samples[at];
        }
        return sum * Stage().Volume;
    }

    double Loudness() const {
        return GlimmoSynth::IntegratedLoudness(
            Length(), [&](int64_t i, int channel) { return Sample(i, channel); });
    }

    const std::vector<Loops>& Characters;
    int64_t Frames;
};

// Every chapter's full stage plays near -14 LUFS and peaks under the mixer's limiter (-1 dBFS),
// and the chapters are within 1 LU of one another, so moving between them is no jump.
TEST(SynthContentTest, EveryFullStagePlaysAtOneLoudnessUnderTheLimiter) {
    double quietest = 0.0, loudest = -100.0;
    for (const auto& [mode, characters] : AllLoops()) {
        SCOPED_TRACE(mode);
        const FullStage stage(characters);
        auto sample = [&](int64_t i, int channel) { return stage.Sample(i, channel); };
        const double loudness = stage.Loudness();
        double peak = 0.0;
        for (int64_t i = 0; i < stage.Length(); ++i) {
            peak = std::max({peak, std::abs(sample(i, 0)), std::abs(sample(i, 1))});
        }
        EXPECT_NEAR(loudness, -14.0, 1.0) << "LUFS";
        EXPECT_LT(Db(peak), -1.0) << "dBFS";
        quietest = std::min(quietest, loudness);
        loudest = std::max(loudest, loudness);
    }
    EXPECT_LE(loudest - quietest, 1.0) << "LU between the loudest chapter and the quietest";
}

// Bright and wide enough for a phone speaker and for headphones: a fair share of a full stage's
// power lies above 500 Hz, and its side (left minus right) can be heard beside its middle. Lo-fi
// Lane, once nearly mono with most of its power under 500 Hz, is held to what it reaches now.
TEST(SynthContentTest, EveryFullStageIsBrightAndWide) {
    struct Bar {
        double AboveShare = 0.2;  // of the power above 500 Hz
        double SideToMid = 0.04;  // power
    };
    const std::map<std::string, Bar> bars = {{"Mode1", {0.30, 0.15}}};
    for (const auto& [mode, characters] : AllLoops()) {
        SCOPED_TRACE(mode);
        const FullStage stage(characters);
        auto sample = [&](int64_t i, int channel) { return stage.Sample(i, channel); };
        double mid = 0.0, side = 0.0;
        for (int64_t i = 0; i < stage.Length(); ++i) {
            const double left = sample(i, 0), right = sample(i, 1);
            mid += 0.25 * (left + right) * (left + right);
            side += 0.25 * (left - right) * (left - right);
        }
        const Bar bar = bars.contains(mode) ? bars.at(mode) : Bar{};
        EXPECT_GE(Share(stage.Length(), sample, 500.0, true), bar.AboveShare) << "above 500 Hz";
        EXPECT_GE(side / mid, bar.SideToMid) << "side to middle";
    }
}

// Nothing reaches for 24 kHz: no loop has more than a trace of its power above 16 kHz, where a
// click or unfiltered noise would put it.
TEST(SynthContentTest, NoLoopReachesForTheTopOfTheBand) {
    for (const auto& [mode, characters] : AllLoops()) {
        for (const Loops& loops : characters) {
            for (size_t pass = 0; pass < loops.Passes.size(); ++pass) {
                const Engine::WavData& wav = loops.Passes[pass];
                SCOPED_TRACE(loops.Id + (pass == 0 ? "_A" : "_B"));
                EXPECT_LE(1.0 - ShareBelow(wav, 16000.0), 0.015);
            }
        }
    }
}

// Where one pass ends and the next begins (A after A, or A, B, A, B) the signal goes on as it
// moves inside the loops: no step from a note cut off or a tail that was not wrapped.
// Where each pass ends and the next begins (in turn, and round from the last to the first), the
// signal goes on as it moves inside the passes: no step from a note cut off or a tail that was not
// wrapped.
void ExpectNoClickWhereOnePassMeetsTheNext(const std::vector<Engine::WavData>& passes) {
    std::vector<double> steps;
    for (const Engine::WavData& pass : passes) {
        for (size_t i = 2; i < pass.Samples.size(); ++i) {
            steps.push_back(std::abs(pass.Samples[i] - pass.Samples[i - 2]));
        }
    }
    std::sort(steps.begin(), steps.end());
    const double usual = steps[steps.size() * 999 / 1000];
    const size_t count = passes.size();
    for (size_t p = 0; p < count; ++p) {
        const auto& end = passes[p].Samples;
        const auto& start = passes[(p + 1) % count].Samples;
        for (size_t channel = 0; channel < 2; ++channel) {
            double jump = std::abs(start[channel] - end[end.size() - 2 + channel]);
            EXPECT_LE(jump, 2.0 * usual + 1e-3) << "pass " << p << " channel " << channel;
        }
    }
}

TEST(SynthContentTest, NoClickWhereOneLoopMeetsTheNext) {
    for (const auto& [mode, characters] : AllLoops()) {
        for (const Loops& loops : characters) {
            SCOPED_TRACE(loops.Id);
            ExpectNoClickWhereOnePassMeetsTheNext(loops.Passes);
        }
    }
}

TEST(SynthContentTest, TheUiSoundsAreShortAndEndInSilence) {
    struct Sound {
        const char* Name;
        double Seconds;
    };
    for (const Sound& sound : {Sound{"Click", 0.06}, Sound{"Pop", 0.15}, Sound{"Unlock", 0.6}}) {
        SCOPED_TRACE(sound.Name);
        auto wav = Decode(sound.Name);
        ASSERT_TRUE(wav);
        EXPECT_EQ(wav->Rate, SynthRate);
        EXPECT_EQ(wav->Channels, 2);
        const double seconds = static_cast<double>(wav->Frames()) / SynthRate;
        EXPECT_GT(seconds, sound.Seconds * 0.6);
        EXPECT_LT(seconds, sound.Seconds * 1.4);
        EXPECT_LT(Db(Peak(*wav)), -3.0);
        EXPECT_GT(Db(Peak(*wav)), -20.0);
        EXPECT_LT(std::abs(wav->Samples.back()), 1e-3);
    }
}

// The AudioSource of `scene` that plays `clip`, wherever it sits in the scene's objects.
std::optional<nlohmann::json> SourcePlaying(const std::string& scene, const std::string& clip) {
    const nlohmann::json json = nlohmann::json::parse(
        std::ifstream(fs::path(GLIMMO_SOURCE_CONTENT_DIR) / "scenes" / (scene + ".scene.json")));
    std::vector<nlohmann::json> objects(json["objects"].begin(), json["objects"].end());
    while (!objects.empty()) {
        nlohmann::json object = std::move(objects.back());
        objects.pop_back();
        for (const auto& component : object.value("components", nlohmann::json::array())) {
            if (component.value("type", "") == "Engine.AudioSource" &&
                component.value("clip", "") == clip) {
                return component;
            }
        }
        for (const auto& child : object.value("children", nlohmann::json::array())) {
            objects.push_back(child);
        }
    }
    return std::nullopt;
}

// The start screen and chapter selection play a calm theme of their own: a loop of a few bars
// whose end runs on into its start, heard well under any chapter's stage and under the click.
TEST(SynthContentTest, TheMenusPlayAQuietThemeThatLoopsWithoutAClick) {
    auto theme = Decode("MenuTheme");
    ASSERT_TRUE(theme);
    auto click = Decode("Click");
    ASSERT_TRUE(click);
    EXPECT_EQ(theme->Rate, SynthRate);
    EXPECT_EQ(theme->Channels, 2);
    EXPECT_GE(static_cast<double>(theme->Frames()) / SynthRate, 6.0) << "seconds: a few bars";
    std::vector<Engine::WavData> passes;
    passes.push_back(*theme);
    ExpectNoClickWhereOnePassMeetsTheNext(passes);

    double quietestStage = 0.0;
    for (const auto& [mode, characters] : AllLoops()) {
        quietestStage = std::min(quietestStage, FullStage(characters).Loudness());
    }
    for (const char* scene : {"MainStartScreen", "ChapterSelection"}) {
        SCOPED_TRACE(scene);
        auto source = SourcePlaying(scene, "MenuTheme");
        ASSERT_TRUE(source) << "no AudioSource plays the theme";
        EXPECT_TRUE(source->value("loop", false));
        EXPECT_TRUE(source->value("playOnAwake", false));
        const double volumeDb = Db(source->value("volume", 1.0));
        EXPECT_LE(Loudness(*theme) + volumeDb, quietestStage - 6.0) << "LUFS as heard";
        EXPECT_GE(Loudness(*theme) + volumeDb, -32.0) << "LUFS as heard: still there";
        EXPECT_LT(Db(Peak(*theme)) + volumeDb, Db(Peak(*click)) - 3.0) << "peak under the click's";
    }
}

}  // namespace
}  // namespace SynthTests
