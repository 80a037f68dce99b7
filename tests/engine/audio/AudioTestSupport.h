/*
 * Builds WAV bytes in memory and runs them through clip loading and mixing. One WavLayout drives
 * both the fmt and the data chunk, which MakeWav joins into a file. AudioFixture writes such a
 * file as content, loads it by bare name and puts it on a source; as frames are stepped the mix
 * fills Capture, and Onsets lists where it is not silent. SetUp has to run first, since it starts
 * the rendering.
 */
#pragma once

// WAV files built byte by byte, impulse clips, and a headless engine whose mix is captured.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSink.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "tests/engine/support/EngineFixture.h"

namespace AudioTests {

// Bits has to be 32 when Format is 3: DataBody then writes four bytes a sample whatever Bits says,
// while FmtBody works out the block size from Bits.
struct WavLayout {
    uint16_t Format = 1;  // 1 PCM, 3 float
    int Channels = 1;
    int Rate = 48000;
    int Bits = 16;
    bool Extensible = false;
};

inline void Put16(std::string& out, uint32_t value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
}
inline void Put32(std::string& out, uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}
// The size field leaves out the padding: a 3-byte body is stored with size 3 but takes 12 bytes, 8
// of header, 3 of data and 1 zero.
inline std::string Chunk(const char* id, const std::string& body) {
    std::string out(id, 4);
    Put32(out, static_cast<uint32_t>(body.size()));
    out += body;
    if (body.size() % 2) {
        out.push_back('\0');
    }
    return out;
}
inline std::string FmtBody(const WavLayout& layout) {
    std::string fmt;
    int blockAlign = layout.Channels * layout.Bits / 8;
    Put16(fmt, layout.Extensible ? 0xFFFE : layout.Format);
    Put16(fmt, static_cast<uint32_t>(layout.Channels));
    Put32(fmt, static_cast<uint32_t>(layout.Rate));
    // Wraps as the 32-bit field would, for the rates no sound file has.
    Put32(fmt, static_cast<uint32_t>(layout.Rate) * static_cast<uint32_t>(blockAlign));
    Put16(fmt, static_cast<uint32_t>(blockAlign));
    Put16(fmt, static_cast<uint32_t>(layout.Bits));
    if (layout.Extensible) {
        // The bytes of the extension after this field: 2 + 4 + 2 + 14.
        Put16(fmt, 22);
        Put16(fmt, static_cast<uint32_t>(layout.Bits));
        Put32(fmt, layout.Channels == 1 ? 0x4 : 0x3);
        Put16(fmt, layout.Format);
        const unsigned char tail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                        0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
        fmt.append(reinterpret_cast<const char*>(tail), sizeof tail);
    }
    return fmt;
}
inline std::string DataBody(const WavLayout& layout, const std::vector<float>& samples) {
    std::string data;
    for (float x : samples) {
        if (layout.Format == 3) {
            uint32_t bits;
            std::memcpy(&bits, &x, 4);
            Put32(data, bits);
        } else if (layout.Bits == 8) {
            data.push_back(static_cast<char>(std::min(std::lround(x * 128), 127L) + 128));
        } else if (layout.Bits == 16) {
            Put16(data, static_cast<uint32_t>(
                            static_cast<int32_t>(std::min(std::lround(x * 32768), 32767L))));
        } else {
            auto value = static_cast<uint32_t>(
                static_cast<int32_t>(std::min(std::lround(x * 8388608), 8388607L)));
            Put16(data, value & 0xFFFF);
            data.push_back(static_cast<char>((value >> 16) & 0xFF));
        }
    }
    return data;
}
// A whole file from its chunks.
inline std::string Riff(const std::string& chunks) {
    std::string out = "RIFF";
    // Counts WAVE and the chunks but not the 8 bytes before them: one 16-bit mono sample gives 4 +
    // 24 + 10 = 38 in a 46-byte file.
    Put32(out, static_cast<uint32_t>(4 + chunks.size()));
    return out + "WAVE" + chunks;
}
inline std::string MakeWav(const WavLayout& layout, const std::vector<float>& samples) {
    return Riff(Chunk("fmt ", FmtBody(layout)) + Chunk("data", DataBody(layout, samples)));
}

inline constexpr WavLayout FloatMono = {3, 1, 48000, 32, false};

// One sample at `level` then silence; `frames` long.
inline std::vector<float> Impulse(int frames, float level = 1.0f) {
    std::vector<float> samples(static_cast<size_t>(frames), 0.0f);
    // frames has to be at least 1, since the first sample is written unconditionally.
    samples[0] = level;
    return samples;
}

// A headless engine whose whole mix is captured from the first frame.
class AudioFixture : public EngineTests::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Capture = std::make_shared<Engine::AudioCapture>();
        ASSERT_TRUE(Audio().StartOfflineRendering(Capture, BlockFrames));
    }

    Engine::AudioSystem& Audio() { return Runtime().GetAudio(); }
    // Float samples by default, so an impulse of 1.0 stays exact.
    void WriteClip(const std::string& name, const std::vector<float>& samples,
                   WavLayout layout = FloatMono) {
        Content.Write("audio/" + name + ".wav", MakeWav(layout, samples));
    }
    std::shared_ptr<Engine::AudioClip> LoadClip(const std::string& name) {
        return Runtime().GetResources().Load<Engine::AudioClip>(name);
    }
    Engine::AudioSource& MakeSource(const std::string& name,
                                    const std::shared_ptr<Engine::AudioClip>& clip,
                                    float volume = 0.5f) {
        auto& source = World().CreateObject(name).AddComponent<Engine::AudioSource>();
        // Otherwise a source could start by itself and add onsets the test did not ask for.
        source.SetPlayOnAwake(false);
        source.SetClip(clip);
        source.SetVolume(volume);
        return source;
    }
    // Frames of the capture whose left sample is not zero.
    std::vector<int64_t> Onsets() const {
        std::vector<int64_t> frames;
        for (int64_t i = 0; i < Capture->Frames(); ++i) {
            if (Capture->Left(i) != 0) {
                // Left counts from the start of the capture, so FirstFrame turns i into a frame of
                // the mix. Voices sounding on the same sample give a single entry.
                frames.push_back(Capture->FirstFrame() + i);
            }
        }
        return frames;
    }

    // Read by SetUp, so a derived fixture has to change it before calling this SetUp.
    int BlockFrames = 512;
    std::shared_ptr<Engine::AudioCapture> Capture;
};

}  // namespace AudioTests
