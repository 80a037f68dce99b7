#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/audio/Mixer.h"

namespace Engine {

class AudioClip;
class AudioSink;
class Runtime;

// Owns the mixer and hands it each frame's commands at the frame's audio stage. Every start
// and stop is stamped with the mixer frame at which it takes effect: Time::EventMoment() at the
// mixer's rate (the frame's start, or an animation event's instant inside it) plus a fixed
// scheduling latency.
//
// Output: none (the default; commands are dropped and nothing is mixed), a device whose
// callback pulls the mixer, or offline rendering, which after each hand-over mixes exactly up
// to the frame's end in real time and gives the blocks to a sink. An output starts the mixer's
// clock at the current frame with no voices playing.
class AudioSystem {
public:
    explicit AudioSystem(Runtime& runtime);
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;
    ~AudioSystem();

    int Rate() const { return _mixer.Rate(); }
    Mixer& GetMixer() { return _mixer; }

    // Frames added to every stamp so commands reach a device's callback before they are due.
    void SetSchedulingLatency(int64_t frames) { _latency = frames < 0 ? 0 : frames; }
    int64_t SchedulingLatency() const { return _latency; }
    // The mixer frame at which a command given now takes effect. Between frames, "now" is the
    // end of the last frame, where the next frame's mix begins.
    int64_t EventFrame() const;

    // Called by audio sources; each takes effect at EventFrame().
    uint32_t NewSourceId() { return ++_lastSourceId; }
    void Play(uint32_t source, const std::shared_ptr<AudioClip>& clip, bool loop, float volume);
    void PlayOneShot(uint32_t source, const std::shared_ptr<AudioClip>& clip, float volume,
                     float volumeScale);
    // Stops the source's main voice and its one-shots.
    void Stop(uint32_t source);
    void SetVolume(uint32_t source, float volume);
    void SetLoop(uint32_t source, bool loop);

    // Mixes in step with the frames into the sink, in blocks of at most blockFrames. False
    // (logged) while a device is attached.
    bool StartOfflineRendering(std::shared_ptr<AudioSink> sink, int blockFrames = 512);
    // Finishes the sink (a WAV file gets its header); a failure is logged.
    void StopOfflineRendering();
    bool IsRenderingOffline() const { return _output == Output::Offline; }

    // For a backend whose audio callback pulls GetMixer().Render: attach before the callback
    // first runs, detach after it has stopped for good.
    bool AttachDevice();
    void DetachDevice();

private:
    enum class Output { None, Device, Offline };
    struct Queued {
        MixerCommand Command;
        std::shared_ptr<AudioClip> Clip;
    };

    void Queue(MixerCommand command, const std::shared_ptr<AudioClip>& clip = nullptr);
    void HandOver();
    void RenderOffline();
    void CollectReleased();
    void ReportRefusedStarts();
    void BeginOutput(Output output);
    int64_t FrameAt(double seconds) const;

    Runtime& _runtime;
    Mixer _mixer;
    Output _output = Output::None;
    int64_t _latency = 0;
    uint32_t _lastSourceId = 0;
    std::vector<Queued> _queue;
    // The clips the mixer may be reading, each with the number of starts it has not yet
    // given back.
    std::unordered_map<const AudioClip*, std::pair<std::shared_ptr<AudioClip>, int64_t>> _inMixer;
    std::shared_ptr<AudioSink> _sink;
    std::vector<float> _block;
    int64_t _refusedReported = 0;
    bool _backlogReported = false;
};

}  // namespace Engine
