// Any bytes decode to playable samples or to a reason: through the decoder alone, and as a clip
// file the way the game loads one (decoded, then resampled to the mixer's rate).
//
// `fuzz_wav_decoder -write_seeds=DIR` writes one small file of every format the decoder reads
// into DIR and exits, so no binary seed is committed.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/WavDecoder.h"
#include "engine/backend/headless/HeadlessDriver.h"
#include "fuzz/support/FuzzSupport.h"
#include "tests/engine/support/TempFolder.h"

using GlimmoFuzz::Check;

namespace {

// A clip's file, as the game's content folder holds it.
struct ClipFolder {
    // Must stay declared before Driver, whose initializer reads Folder.Path; it also makes the
    // folder outlive the driver on destruction.
    EngineTests::TempFolder Folder;
    Engine::HeadlessDriver Driver{
        {.ContentDir = Folder.Path / "content", .DataDir = Folder.Path / "data"}};
};

// Low byte first, as RIFF files store numbers: 0xFFFE is written as FE FF.
void Put16(std::string& out, uint16_t value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>(value >> 8));
}
// The low half goes first, so all four bytes end up in little-endian order.
void Put32(std::string& out, uint32_t value) {
    Put16(out, static_cast<uint16_t>(value & 0xFFFF));
    Put16(out, static_cast<uint16_t>(value >> 16));
}

// A short sine in the given layout; extensible files carry the standard subformat GUID.
std::string SeedFile(uint16_t code, int channels, int bits, bool extensible) {
    const int frames = 64;
    // Bytes in one frame across all channels: 16-bit stereo gives 2 * 16 / 8 = 4.
    const int blockAlign = channels * bits / 8;
    std::string samples;
    // The wave advances per sample, not per frame, so in stereo the two channels take alternate
    // points of one sine.
    for (int i = 0; i < frames * channels; ++i) {
        const double value = 0.5 * std::sin(i * 0.3);
        if (code == 3) {
            float f = static_cast<float>(value);
            uint32_t bitsOf;
            std::memcpy(&bitsOf, &f, sizeof bitsOf);
            Put32(samples, bitsOf);
        } else if (bits == 8) {
            // 8-bit samples are unsigned with silence at 128, so a value of 0.5 becomes 191.
            samples.push_back(static_cast<char>(static_cast<uint8_t>(128 + value * 127)));
        } else if (bits == 16) {
            Put16(samples, static_cast<uint16_t>(static_cast<int16_t>(value * 32767)));
        } else {
            // Goes through a signed integer first, because converting a negative double straight
            // to an unsigned type is undefined. The factor is the largest 24-bit signed value, and
            // the low three bytes are kept.
            const auto v = static_cast<uint32_t>(static_cast<int32_t>(value * 8388607));
            samples.push_back(static_cast<char>(v & 0xFF));
            samples.push_back(static_cast<char>((v >> 8) & 0xFF));
            samples.push_back(static_cast<char>((v >> 16) & 0xFF));
        }
    }
    std::string fmt;
    // An extensible header puts 0xFFFE here and carries the real format code further down, at the
    // start of the subformat GUID.
    Put16(fmt, extensible ? 0xFFFE : code);
    Put16(fmt, static_cast<uint16_t>(channels));
    Put32(fmt, 22050);
    Put32(fmt, static_cast<uint32_t>(22050 * blockAlign));
    Put16(fmt, static_cast<uint16_t>(blockAlign));
    Put16(fmt, static_cast<uint16_t>(bits));
    if (extensible) {
        static constexpr uint8_t Tail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                             0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
        // Size of the extension that follows: 2 bytes of valid bits, 4 of channel mask, 2 of
        // format code and the 14-byte tail make 22.
        Put16(fmt, 22);
        Put16(fmt, static_cast<uint16_t>(bits));
        // Channel mask: 3 is front left plus front right, 4 is front centre.
        Put32(fmt, channels == 2 ? 3 : 4);
        Put16(fmt, code);
        fmt.append(reinterpret_cast<const char*>(Tail), sizeof Tail);
    }
    std::string body = "WAVE";
    body += "fmt ";
    Put32(body, static_cast<uint32_t>(fmt.size()));
    body += fmt;
    body += "LIST";  // an unknown chunk of odd length, padded, to be skipped
    Put32(body, 3);
    // The explicit length keeps the zero pad byte, which the chunk size of 3 above does not count.
    // Without it the next chunk would start at an odd offset.
    body += std::string("abc\0", 4);
    body += "data";
    // Needs no pad byte: 64 frames give an even byte count in every layout WriteSeeds uses, such
    // as 192 for 24-bit mono.
    Put32(body, static_cast<uint32_t>(samples.size()));
    body += samples;
    std::string file = "RIFF";
    // The RIFF size counts from "WAVE" on and leaves out the 8 bytes of the tag and the size
    // itself.
    Put32(file, static_cast<uint32_t>(body.size()));
    return file + body;
}

void WriteSeeds(const std::filesystem::path& folder) {
    struct Layout {
        const char* Name;
        uint16_t Code;
        int Channels, Bits;
        bool Extensible;
    };
    const Layout layouts[] = {
        {"pcm8-mono", 1, 1, 8, false},      {"pcm16-stereo", 1, 2, 16, false},
        {"pcm24-mono", 1, 1, 24, false},    {"float32-stereo", 3, 2, 32, false},
        {"ext-pcm16-mono", 1, 1, 16, true}, {"ext-float32-stereo", 3, 2, 32, true},
    };
    std::filesystem::create_directories(folder);
    for (const Layout& layout : layouts) {
        // Binary mode keeps sample bytes equal to a newline from being translated on Windows. The
        // temporary stream closes the file at the end of the statement.
        std::ofstream(folder / (std::string(layout.Name) + ".wav"), std::ios::binary)
            << SeedFile(layout.Code, layout.Channels, layout.Bits, layout.Extensible);
    }
}

void CheckDecoded(const std::optional<Engine::WavData>& wav, const std::string& error) {
    if (!wav) {
        Check(!error.empty(), "a refused file with no reason");
        return;
    }
    Check(wav->Channels == 1 || wav->Channels == 2, "a channel count that does not play");
    Check(wav->Rate > 0, "no sample rate");
    // The modulo cannot divide by zero, as the channel check above has already aborted on any
    // count but 1 or 2.
    Check(!wav->Samples.empty() && wav->Samples.size() % wav->Channels == 0,
          "samples that end inside a frame");
    for (float sample : wav->Samples) {
        Check(std::isfinite(sample), "a sample that is not a number");
    }
}

}  // namespace

// libFuzzer calls this once before the first input, so with the flag given the process exits
// without fuzzing; other arguments are left alone.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    constexpr std::string_view Flag = "-write_seeds=";
    for (int i = 1; i < *argc; ++i) {
        std::string_view argument = (*argv)[i];
        if (argument.starts_with(Flag)) {
            WriteSeeds(std::string(argument.substr(Flag.size())));
            std::exit(0);
        }
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    // The error is passed on by reference, so CheckDecoded reads it after DecodeWav has run,
    // whatever order the arguments are evaluated in.
    CheckDecoded(Engine::DecodeWav(std::span<const uint8_t>(data, size), error), error);

    // Built on the first input and kept for the whole run, so each input overwrites the same clip
    // file.
    static ClipFolder clips;
    clips.Folder.Write("content/audio/Fuzz.wav", GlimmoFuzz::AsText(data, size));
    Engine::Resources& resources = clips.Driver.GetRuntime().GetResources();
    // A null clip is an accepted outcome. The pointer ends with this if, so this function no
    // longer holds the clip when unused resources are unloaded below.
    if (auto clip = resources.Load<Engine::AudioClip>("Fuzz")) {
        Check(clip->Frames() > 0 && (clip->Channels() == 1 || clip->Channels() == 2),
              "a loaded clip that cannot play");
    }
    resources.UnloadUnused();
    clips.Driver.Log().Clear();
    return 0;
}
