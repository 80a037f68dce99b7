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
    // How long a clip's samples stay in memory after its last voice ended, in mixer time: long
    // enough for a loop that takes turns with another to be there for its next turn.
    static constexpr int ClipHoldSeconds = 20;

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

    // The stamp of the current frame's end, where the next frame begins (between frames, the
    // same as EventFrame()).
    int64_t NextFrameStamp() const;

    // The audio focus: a full-screen ad takes it as on a phone. While it is lost the whole mix
    // pauses at EventFrame() and stands silent; when it comes back every voice goes on from
    // where it stood. Frames are counted either way, so stamps stay the mixer's clock.
    void SetAudioFocus(bool hasFocus);
    bool HasAudioFocus() const { return _pausedSince < 0; }
    // The mix's own time at a stamp: the frames its voices have played by then, which is the
    // stamp less every frame the mix stood paused before it. For stamps from the last focus
    // change on.
    int64_t MixTime(int64_t stamp) const;
    // The stamp at which the running mix reaches `mixTime` (frames, maybe between two).
    double StampOfMixTime(double mixTime) const { return mixTime + double(_pausedFrames); }

    // Called by audio sources; each takes effect at EventFrame(). A start made while an
    // animation event is delivered late (Time::EventLateness) begins that far into its clip,
    // and one made from any animation event keeps its place in time if the mixer takes it
    // late (MixerCommand::KeepPhase), so loops stay on their beat.
    uint32_t NewSourceId() { return ++_lastSourceId; }
    // Returns the clip frame the start begins at.
    int64_t Play(uint32_t source, const std::shared_ptr<AudioClip>& clip, bool loop, float volume);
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
    struct Resting {
        std::shared_ptr<AudioClip> Clip;
        int64_t Since = 0;  // the mixer frame its last voice ended at
    };
    struct Queued {
        MixerCommand Command;
        std::shared_ptr<AudioClip> Clip;
    };

    void Queue(MixerCommand command, const std::shared_ptr<AudioClip>& clip = nullptr);
    // Offset and KeepPhase of a start made now.
    void PlaceStart(MixerCommand& command) const;
    void HandOver();
    void RenderOffline();
    // Reads a clip's samples before its first start reaches the mixer; false (logged once per
    // clip) when they cannot be read.
    bool LoadForMixer(AudioClip& clip);
    // Takes back the clips the mixer is done with; one that no voice has played for
    // ClipHoldSeconds is unloaded.
    void CollectReleased();
    void Rest(std::shared_ptr<AudioClip> clip);
    void UnloadRested();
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
    // given back; a clip is loaded while it is here.
    std::unordered_map<const AudioClip*, std::pair<std::shared_ptr<AudioClip>, int64_t>> _inMixer;
    // Clips no voice plays, loaded still, with the mixer frame they came to rest at.
    std::vector<Resting> _resting;
    std::shared_ptr<AudioSink> _sink;
    std::vector<float> _block;
    // The stamp the mix paused at while the focus is lost, else -1; frames of earlier pauses.
    int64_t _pausedSince = -1;
    int64_t _pausedFrames = 0;
    int64_t _refusedReported = 0;
    bool _backlogReported = false;
};

}  // namespace Engine
