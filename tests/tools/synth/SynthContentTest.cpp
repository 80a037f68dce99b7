// The loops and UI sounds glimmo-synth wrote into the generated content, read as the engine reads
// them: every character's loops of its chapter's exact length, levels that let a full stage play
// without clipping, no click where a loop meets the next, and sounds that are really there.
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

namespace SynthTests {
namespace {

namespace fs = std::filesystem;

constexpr int Rate = 48000;
constexpr int StageSlots = 6;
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

// The loudness weighting at 48 kHz (a head shelf and a high-pass), mean square over both
// channels, ungated: LUFS for a signal that repeats.
double Loudness(const Engine::WavData& wav) {
    double power = 0.0;
    for (int channel = 0; channel < 2; ++channel) {
        double s1 = 0, s2 = 0, h1 = 0, h2 = 0, sum = 0;
        for (int64_t i = 0; i < wav.Frames(); ++i) {
            double x = wav.Samples[static_cast<size_t>(2 * i + channel)];
            double y = 1.53512485958697 * x + s1;
            s1 = -2.69169618940638 * x + 1.69065929318241 * y + s2;
            s2 = 1.19839281085285 * x - 0.73248077421585 * y;
            double z = y + h1;
            h1 = -2.0 * y + 1.99004745483398 * z + h2;
            h2 = y - 0.99007225036621 * z;
            sum += z * z;
        }
        power += sum / static_cast<double>(wav.Frames());
    }
    return -0.691 + 10.0 * std::log10(std::max(power, 1e-20));
}

double Peak(const Engine::WavData& wav) {
    float peak = 0.0f;
    for (float sample : wav.Samples) {
        peak = std::max(peak, std::abs(sample));
    }
    return peak;
}

// The share of the power below (or above) `cutoff`, split by a second-order Butterworth.
double ShareBelow(const Engine::WavData& wav, double cutoff) {
    const double w = 2.0 * 3.141592653589793 * cutoff / Rate;
    const double alpha = std::sin(w) / std::sqrt(2.0);
    const double a0 = 1 + alpha, b0 = (1 - std::cos(w)) / 2 / a0, b1 = (1 - std::cos(w)) / a0;
    const double a1 = -2 * std::cos(w) / a0, a2 = (1 - alpha) / a0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0, low = 0, all = 0;
    for (int64_t i = 0; i < wav.Frames(); ++i) {
        double x = 0.5 * (wav.Samples[static_cast<size_t>(2 * i)] +
                          wav.Samples[static_cast<size_t>(2 * i + 1)]);
        double y = b0 * x + b1 * x1 + b0 * x2 - a1 * y1 - a2 * y2;
        x2 = x1, x1 = x, y2 = y1, y1 = y;
        low += y * y;
        all += x * x;
    }
    return all > 0 ? low / all : 0.0;
}

TEST(SynthContentTest, EveryCharacterHasItsLoopsAtTheChaptersLength) {
    for (const Chapter& chapter : Chapters()) {
        SCOPED_TRACE(chapter.Mode);
        const int64_t length = int64_t{chapter.Beats} * 60 * Rate / chapter.Tempo;
        if (chapter.Beats == 8) {
            EXPECT_EQ(length, 23040000 / chapter.Tempo);
        }
        for (const Character& character : chapter.Characters) {
            SCOPED_TRACE(character.Id);
            auto first = Decode(character.Id + "_A");
            auto second = Decode(character.Id + "_B");
            ASSERT_TRUE(first) << "no loop";
            EXPECT_EQ(second.has_value(), character.Sound2) << "a second loop exactly with sound2";
            for (const auto* wav : {&*first, second ? &*second : nullptr}) {
                if (wav) {
                    EXPECT_EQ(wav->Rate, Rate);
                    EXPECT_EQ(wav->Channels, 2);
                    EXPECT_EQ(wav->Frames(), length);
                }
            }
        }
    }
}

TEST(SynthContentTest, EveryLoopSoundsAtACommonLoudnessWithHeadroom) {
    for (const auto& [mode, characters] : AllLoops()) {
        for (const Loops& loops : characters) {
            for (size_t pass = 0; pass < loops.Passes.size(); ++pass) {
                const Engine::WavData& wav = loops.Passes[pass];
                SCOPED_TRACE(loops.Id + (pass == 0 ? "_A" : "_B"));
                EXPECT_LE(Db(Peak(wav)), -6.0) << "peak";
                EXPECT_GE(Loudness(wav), -31.0);
                EXPECT_LE(Loudness(wav), -19.0);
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
                for (int k = 0; k < StageSlots && k < static_cast<int>(side->size()); ++k) {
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

// Where one pass ends and the next begins (A after A, or A, B, A, B) the signal goes on as it
// moves inside the loops: no step from a note cut off or a tail that was not wrapped.
TEST(SynthContentTest, NoClickWhereOneLoopMeetsTheNext) {
    for (const auto& [mode, characters] : AllLoops()) {
        for (const Loops& loops : characters) {
            SCOPED_TRACE(loops.Id);
            std::vector<double> steps;
            for (const Engine::WavData& pass : loops.Passes) {
                for (size_t i = 2; i < pass.Samples.size(); ++i) {
                    steps.push_back(std::abs(pass.Samples[i] - pass.Samples[i - 2]));
                }
            }
            std::sort(steps.begin(), steps.end());
            const double usual = steps[steps.size() * 999 / 1000];
            const size_t count = loops.Passes.size();
            for (size_t p = 0; p < count; ++p) {
                const auto& end = loops.Passes[p].Samples;
                const auto& start = loops.Passes[(p + 1) % count].Samples;
                for (size_t channel = 0; channel < 2; ++channel) {
                    double jump = std::abs(start[channel] - end[end.size() - 2 + channel]);
                    EXPECT_LE(jump, 2.0 * usual + 1e-3) << "pass " << p << " channel " << channel;
                }
            }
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
        EXPECT_EQ(wav->Rate, Rate);
        EXPECT_EQ(wav->Channels, 2);
        const double seconds = static_cast<double>(wav->Frames()) / Rate;
        EXPECT_GT(seconds, sound.Seconds * 0.6);
        EXPECT_LT(seconds, sound.Seconds * 1.4);
        EXPECT_LT(Db(Peak(*wav)), -3.0);
        EXPECT_GT(Db(Peak(*wav)), -20.0);
        EXPECT_LT(std::abs(wav->Samples.back()), 1e-3);
    }
}

}  // namespace
}  // namespace SynthTests
