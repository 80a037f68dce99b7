#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

#include "engine/audio/SpscRing.h"

namespace Engine {

class AudioClip;

// One change to the mix, stamped with the absolute mixer frame at which it takes effect.
struct MixerCommand {
    enum class Kind : uint8_t { Play, PlayOneShot, Stop, SetVolume, SetLoop, Pause, Resume };

    Kind Type = Kind::Stop;
    bool Loop = false;  // Play, SetLoop
    // Play, PlayOneShot: applied late, the start keeps its place in time: it begins as far into
    // the clip as it would have been, instead of from where it was to begin.
    bool KeepPhase = false;
    uint32_t Source = 0;              // the audio source whose voices this addresses
    const AudioClip* Clip = nullptr;  // Play, PlayOneShot: kept alive until TakeReleased returns it
    int64_t Frame = 0;
    // Play, PlayOneShot: the clip's frame at which the start begins (wrapped for a loop).
    int64_t Offset = 0;
    float Volume = 1;  // the source's volume (0 while muted)
    float Scale = 1;   // PlayOneShot: the shot's own volume scale
};

// Sums the playing voices into interleaved stereo, pulled by whoever owns the output for any
// number of frames. Commands arrive from the main thread through a lock-free ring and take
// effect at their stamped frame; one whose frame has already been rendered takes effect at
// the start of the next rendered block. Rendering never allocates, locks or waits.
//
// Voices: a source's Play restarts its main voice; each one-shot takes a voice of its own. When
// all voices are busy, a start takes over the oldest one-shot; when every voice is a source's
// main voice, the start is refused and counted (RefusedStarts).
//
// Pause and Resume hold the whole mix: from Pause's frame the output is silent (exactly zero)
// and no voice moves on, though commands still apply; from Resume's frame every voice goes on
// from where it stood. A pause or resume applied late is made good at the resume, so the
// voices lose exactly the paused frames between the two stamps.
class Mixer {
public:
    static constexpr int VoiceCount = 64;
    static constexpr size_t CommandCapacity = 4096;
    // Peaks above this level (−1 dBFS) are bent softly towards full scale; everything below
    // passes bit-exact.
    static constexpr float LimiterThreshold = 0.891251f;

    explicit Mixer(int rate);
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    int Rate() const { return _rate; }

    // Main thread. False when the ring is full; the command is not taken.
    bool Submit(const MixerCommand& command);
    // A clip the mixer no longer reads: exactly one for every Play and PlayOneShot submitted.
    bool TakeReleased(const AudioClip*& clip);
    // Only while no thread renders: silences every voice, drops every command not yet applied
    // (their clips come back through TakeReleased) and sets the frame the next render starts at.
    void Reset(int64_t frame);

    // The output's thread.
    void Render(float* interleavedStereo, int frames);

    // Any thread.
    // The absolute frame of the next sample to be rendered.
    int64_t RenderedFrames() const { return _publishedFrame.load(std::memory_order_acquire); }
    int ActiveVoices() const { return _activeVoices.load(std::memory_order_relaxed); }
    int64_t RefusedStarts() const { return _refusedStarts.load(std::memory_order_relaxed); }
    int64_t StolenVoices() const { return _stolenVoices.load(std::memory_order_relaxed); }

private:
    struct Voice {
        const AudioClip* Clip = nullptr;  // none: the voice is free
        // One of the two, as the clip holds its samples.
        const int16_t* Pcm16 = nullptr;
        const float* Floats = nullptr;
        int64_t Frames = 0;
        int64_t Position = 0;
        int64_t Started = 0;
        uint32_t Source = 0;
        int Channels = 0;
        float Volume = 1;
        float Scale = 1;
        bool Main = false;
        bool Loop = false;
    };

    void DrainCommands();
    void Insert(const MixerCommand& command);
    void Apply(const MixerCommand& command, int64_t now);
    void Start(Voice& voice, const MixerCommand& command, int64_t now, bool main);
    // Moves every voice on (or back) by `frames`, as a late pause or resume requires.
    void Shift(int64_t frames);
    Voice* MainVoice(uint32_t source);
    Voice* AllocateVoice();
    void Free(Voice& voice);
    void Release(const AudioClip* clip);
    void MixSegment(float* out, int64_t frames);
    static void MixVoice(Voice& voice, float* out, int64_t frames, bool& ended);
    static void Limit(float* samples, int64_t count);

    int _rate;
    SpscRing<MixerCommand> _commands{CommandCapacity};
    // Room for every start that can be outstanding: in the ring, pending, and on a voice.
    SpscRing<const AudioClip*> _released{2 * CommandCapacity + VoiceCount};
    // Commands taken from the ring, waiting for their frame, in frame order (stable).
    std::vector<MixerCommand> _pending;
    size_t _pendingCount = 0;
    std::array<Voice, VoiceCount> _voices{};
    int64_t _frame = 0;
    bool _paused = false;
    // How late the pause in force took effect.
    int64_t _pauseLateness = 0;
    std::atomic<int64_t> _publishedFrame{0};
    std::atomic<int> _activeVoices{0};
    std::atomic<int64_t> _refusedStarts{0};
    std::atomic<int64_t> _stolenVoices{0};
};

}  // namespace Engine
