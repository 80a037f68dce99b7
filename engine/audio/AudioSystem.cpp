/*
 * Turns calls from audio sources into stamped mixer commands and passes them on once per frame.
 * Queue stamps a command when it is given and keeps a shared reference to its clip; HandOver loads
 * the clip, submits the command and counts the start in _inMixer. The mixer gives clip pointers
 * back when it is done with them, and a clip whose count falls to zero rests, still loaded, until
 * UnloadRested drops it. With offline output the same hand-over also renders up to the present and
 * feeds the sink. _pausedSince and _pausedFrames mirror the mixer's pauses, so mix time can be
 * worked out without asking it.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSink.h"
#include "engine/runtime/Runtime.h"

namespace Engine {

// The hook captures this, so the object must stay alive at its address for as long as the runtime
// can call the hook.
AudioSystem::AudioSystem(Runtime& runtime)
    : _runtime(runtime),
      _mixer(runtime.Options().AudioRate > 0 ? runtime.Options().AudioRate : 48000) {
    if (runtime.Options().AudioRate <= 0) {
        runtime.GetLog().Error("The audio rate must be positive; mixing at 48000 Hz");
    }
    runtime.AddFrameHook(FrameStage::Audio, [this] { HandOver(); });
}

AudioSystem::~AudioSystem() {
    if (_output == Output::Offline) {
        StopOfflineRendering();
    }
}

int64_t AudioSystem::FrameAt(double seconds) const {
    return std::llround(seconds * Rate());
}

int64_t AudioSystem::EventFrame() const {
    const Time& time = _runtime.GetTime();
    double moment = _runtime.InFrame() ? time.EventMoment() : time.UnscaledTimeSinceStart();
    return FrameAt(moment) + _latency;
}

int64_t AudioSystem::NextFrameStamp() const {
    return FrameAt(_runtime.GetTime().UnscaledTimeSinceStart()) + _latency;
}

int64_t AudioSystem::MixTime(int64_t stamp) const {
    // While paused, the pause stamp replaces any stamp, so mix time stands still. Paused at 1000
    // and resumed at 1500, stamp 1300 gives 1000 during the pause, and stamp 2000 gives 1500 after
    // it.
    return (_pausedSince >= 0 ? _pausedSince : stamp) - _pausedFrames;
}

void AudioSystem::SetAudioFocus(bool hasFocus) {
    // A repeated loss must not get further: it would move _pausedSince forward and the frames
    // already paused would go uncounted.
    if (hasFocus == HasAudioFocus()) {
        return;
    }
    const int64_t stamp = EventFrame();
    if (hasFocus) {
        // Needs _pausedSince before the next line clears it. The clamp covers a resume stamped
        // ahead of its pause, as when the latency was lowered in between.
        _pausedFrames += std::max<int64_t>(stamp - _pausedSince, 0);
        _pausedSince = -1;
    } else {
        _pausedSince = stamp;
    }
    Queue({.Type = hasFocus ? MixerCommand::Kind::Resume : MixerCommand::Kind::Pause});
}

void AudioSystem::PlaceStart(MixerCommand& command) const {
    const Time& time = _runtime.GetTime();
    if (!_runtime.InFrame() || !time.InEvent()) {
        return;
    }
    // An event delivered 0.01 s late at 48000 Hz gives an offset of 480, so the clip starts 480
    // frames in, where it would be had it started on time.
    command.Offset = FrameAt(time.EventLateness());
    command.KeepPhase = true;
}

void AudioSystem::Queue(MixerCommand command, const std::shared_ptr<AudioClip>& clip) {
    // Stamped now and not at the hand-over, so a command that waits for a later frame keeps the
    // moment it was given for.
    command.Frame = EventFrame();
    command.Clip = clip.get();
    _queue.push_back({command, clip});
}

int64_t AudioSystem::Play(uint32_t source, const std::shared_ptr<AudioClip>& clip, bool loop,
                          float volume) {
    if (!clip) {
        // Zero also means a start at the clip's beginning, so the result does not tell whether
        // anything was queued.
        return 0;
    }
    MixerCommand command{
        .Type = MixerCommand::Kind::Play, .Loop = loop, .Source = source, .Volume = volume};
    PlaceStart(command);
    Queue(command, clip);
    return command.Offset;
}

void AudioSystem::PlayOneShot(uint32_t source, const std::shared_ptr<AudioClip>& clip, float volume,
                              float volumeScale) {
    if (!clip) {
        return;
    }
    MixerCommand command{.Type = MixerCommand::Kind::PlayOneShot,
                         .Source = source,
                         .Volume = volume,
                         .Scale = volumeScale};
    PlaceStart(command);
    Queue(command, clip);
}

void AudioSystem::Stop(uint32_t source) {
    Queue({.Type = MixerCommand::Kind::Stop, .Source = source});
}

void AudioSystem::SetVolume(uint32_t source, float volume) {
    Queue({.Type = MixerCommand::Kind::SetVolume, .Source = source, .Volume = volume});
}

void AudioSystem::SetLoop(uint32_t source, bool loop) {
    Queue({.Type = MixerCommand::Kind::SetLoop, .Loop = loop, .Source = source});
}

void AudioSystem::HandOver() {
    CollectReleased();
    // A Pause dropped here is made good later: BeginOutput queues a new one if the focus is still
    // lost.
    if (_output == Output::None) {
        _queue.clear();  // nobody listens: a session without output costs nothing
        return;
    }
    size_t sent = 0;
    for (; sent < _queue.size(); ++sent) {
        Queued& queued = _queue[sent];
        if (queued.Clip && !LoadForMixer(*queued.Clip)) {
            continue;  // nothing to play: the start is dropped
        }
        // On a full ring the loop stops instead of skipping ahead, so that a later Stop cannot
        // overtake the Play it belongs to. What was not sent stays queued in order, with its clips
        // held.
        if (!_mixer.Submit(queued.Command)) {
            break;
        }
        if (queued.Clip) {
            // One entry per clip, however many starts: two starts of the same clip count 2, and
            // the clip rests only after the mixer has given it back twice.
            auto& entry = _inMixer[queued.Clip.get()];
            entry.first = std::move(queued.Clip);
            ++entry.second;
        }
    }
    _queue.erase(_queue.begin(), _queue.begin() + static_cast<std::ptrdiff_t>(sent));
    if (!_queue.empty() && !_backlogReported) {
        _backlogReported = true;
        _runtime.GetLog().Warning("The mixer's command queue is full; " +
                                  std::to_string(_queue.size()) +
                                  " sound commands wait for the next frame");
    }
    if (_output == Output::Offline) {
        RenderOffline();
        // Collects again so that clips whose voices ended in this very render start to rest now
        // and not a frame later.
        CollectReleased();
    }
    ReportRefusedStarts();
}

void AudioSystem::RenderOffline() {
    // The target comes from the absolute time, so rounding never accumulates into drift.
    const int64_t target = FrameAt(_runtime.GetTime().UnscaledTimeSinceStart());
    // The block holds interleaved stereo, two floats per frame. With 512-frame blocks and 800
    // frames to go, the loop renders 512 and then 288.
    const int blockFrames = static_cast<int>(_block.size() / 2);
    while (_output == Output::Offline && _mixer.RenderedFrames() < target) {
        const int64_t first = _mixer.RenderedFrames();
        const int frames = static_cast<int>(std::min<int64_t>(blockFrames, target - first));
        _mixer.Render(_block.data(), frames);
        if (!_sink->Write(std::span<const float>(_block.data(), 2 * static_cast<size_t>(frames)),
                          first)) {
            _runtime.GetLog().Error("Offline audio output failed: " + _sink->LastError());
            _sink.reset();
            // Ends the loop and makes later hand-overs drop their commands. Clips still held by
            // the mixer come back when the next BeginOutput resets it.
            _output = Output::None;
        }
    }
}

void AudioSystem::CollectReleased() {
    const AudioClip* clip = nullptr;
    while (_mixer.TakeReleased(clip)) {
        auto found = _inMixer.find(clip);
        if (found != _inMixer.end() && --found->second.second <= 0) {
            // Rest takes over the shared reference, so it must run before the entry is erased.
            Rest(std::move(found->second.first));
            _inMixer.erase(found);
        }
    }
    UnloadRested();
}

void AudioSystem::Rest(std::shared_ptr<AudioClip> clip) {
    const int64_t now = _mixer.RenderedFrames();
    for (Resting& resting : _resting) {
        if (resting.Clip == clip) {
            // A clip that has rested before starts its hold afresh instead of getting a second
            // entry.
            resting.Since = now;
            return;
        }
    }
    _resting.push_back({std::move(clip), now});
}

void AudioSystem::UnloadRested() {
    // A loop that alternates with another rests for a pass at a time; only a clip that has
    // not come back for a while is dropped, to be read again at its next start.
    const int64_t now = _mixer.RenderedFrames();
    // In mixer frames: 20 s at 48000 Hz is 960000. The hold therefore passes only as the mixer
    // renders, and the cast keeps the product in 64 bits.
    const int64_t hold = static_cast<int64_t>(ClipHoldSeconds) * Rate();
    std::erase_if(_resting, [&](const Resting& resting) {
        if (_inMixer.contains(resting.Clip.get())) {
            return true;  // playing again
        }
        if (now - resting.Since < hold) {
            return false;
        }
        resting.Clip->Unload();
        return true;
    });
}

bool AudioSystem::LoadForMixer(AudioClip& clip) {
    if (clip.IsLoaded()) {
        return true;
    }
    // Read before Preload, which may set the error: a clip that already failed is tried again at
    // each start but not logged again.
    const bool reported = !clip.LoadError().empty();
    if (clip.Preload()) {
        return true;
    }
    if (!reported) {
        _runtime.GetLog().Error(clip.LoadError() + "; it plays as silence");
    }
    return false;
}

void AudioSystem::ReportRefusedStarts() {
    // The mixer's count only grows, so the difference is what is new: 5 refused with 3 already
    // reported logs 2.
    int64_t refused = _mixer.RefusedStarts();
    if (refused != _refusedReported) {
        _runtime.GetLog().Warning(
            "All " + std::to_string(Mixer::VoiceCount) + " voices are playing sources; " +
            std::to_string(refused - _refusedReported) + " sounds were not started");
        _refusedReported = refused;
    }
}

void AudioSystem::BeginOutput(Output output) {
    // Nothing rendered while there was no output; the mix starts now, at the frame's start
    // when called inside a frame so that the frame's own commands are on time.
    const Time& time = _runtime.GetTime();
    double start = time.UnscaledTimeSinceStart();
    if (_runtime.InFrame()) {
        start -= time.UnscaledDeltaTime();
    }
    // Frees every voice and discards commands left in the ring; their clips come back through the
    // released ring, which is why a collection follows directly.
    _mixer.Reset(FrameAt(start));
    CollectReleased();
    _output = output;
    if (!HasAudioFocus()) {
        Queue({.Type = MixerCommand::Kind::Pause});  // the mix starts as it stands: paused
    }
}

bool AudioSystem::StartOfflineRendering(std::shared_ptr<AudioSink> sink, int blockFrames) {
    if (!sink) {
        _runtime.GetLog().Error("Offline audio rendering needs a sink");
        return false;
    }
    if (_output == Output::Device) {
        _runtime.GetLog().Error("Offline audio rendering cannot start while a device plays");
        return false;
    }
    if (_output == Output::Offline) {
        StopOfflineRendering();
    }
    // At least one frame, since an empty block would let RenderOffline loop without ever reaching
    // its target.
    _block.assign(2 * static_cast<size_t>(std::max(blockFrames, 1)), 0.0f);
    _sink = std::move(sink);
    BeginOutput(Output::Offline);
    return true;
}

void AudioSystem::StopOfflineRendering() {
    if (_output != Output::Offline) {
        return;
    }
    _output = Output::None;
    // The state is cleared and the sink moved out before Finish, so a second call returns early
    // and the sink's reference is dropped on return.
    std::shared_ptr<AudioSink> sink = std::move(_sink);
    if (!sink->Finish()) {
        _runtime.GetLog().Error("Offline audio output failed: " + sink->LastError());
    }
}

bool AudioSystem::AttachDevice() {
    if (_output == Output::Offline) {
        _runtime.GetLog().Error("An audio device cannot attach while offline rendering runs");
        return false;
    }
    if (_output == Output::None) {
        BeginOutput(Output::Device);
    }
    return true;
}

void AudioSystem::DetachDevice() {
    if (_output != Output::Device) {
        return;
    }
    _output = Output::None;
    // Resetting to the frame already reached leaves the clock alone and only gives back voices and
    // commands. It touches what Render uses, so the callback must have stopped by now.
    _mixer.Reset(_mixer.RenderedFrames());
    CollectReleased();
}

}  // namespace Engine
