/*
 * Passes plays, stops and setting changes to the audio system under this source's id, and keeps
 * its own frame arithmetic beside them. IsPlaying does not ask the system about the voice: it
 * compares the current event frame with the start and length noted by Play, or with the end
 * SetLoop worked out. The system is looked up on the first play, and until then setting changes
 * stay in the fields.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/object/Messages.h"
#include "engine/reflect/Reflector.h"
#include "engine/runtime/Runtime.h"

namespace Engine {

void AudioSource::Reflect(Reflector& reflector) {
    reflector.Field("clip", _clip);
    reflector.Field("loop", _loop);
    reflector.Field("volume", _volume);
    reflector.Field("mute", _mute);
    reflector.Field("playOnAwake", _playOnAwake);
}

void AudioSource::DeclareMessages(MessageTable& table) {
    table.Add("Play", &AudioSource::Play);
    table.Add("Stop", &AudioSource::Stop);
}

AudioSystem& AudioSource::System() {
    if (!_system) {
        _system = &Runtime::Current().GetAudio();
        _id = _system->NewSourceId();
    }
    return *_system;
}

float AudioSource::ClampVolume(float volume) {
    return volume >= 0 ? std::min(volume, 1.0f) : 0.0f;  // NaN reads as silence
}

// Reflect exposes the field without going through SetVolume, so its range is enforced here.
void AudioSource::Awake() {
    _volume = ClampVolume(_volume);
}

void AudioSource::OnEnable() {
    if (_playOnAwake && _clip) {
        Play();
    }
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
}

bool AudioSource::CanPlay(const char* what) {
    if (!IsActiveAndEnabled()) {
        Runtime::Current().GetLog().Warning(std::string("Cannot ") + what + ": " + ToString() +
                                            " is disabled");
        return false;
    }
    return true;
}

void AudioSource::Play() {
    if (!_clip) {
        Runtime::Current().GetLog().Warning("Cannot play " + ToString() + ": it has no clip");
        return;
    }
    if (!CanPlay("play")) {
        return;
    }
    AudioSystem& system = System();
    const int64_t offset = system.Play(_id, _clip, _loop, HeardVolume());
    _playing = true;
    // Backdated by the part skipped: at event frame 10000 with offset 480 the start is 9520, and a
    // clip of 48000 frames ends at 57520.
    _startFrame = system.EventFrame() - offset;
    // Kept apart from _clip, because SetClip may replace that while this one still plays.
    _clipFrames = _clip->Frames();
    // Zero means no fixed end; a value left from an earlier play would end this one wrongly.
    _endFrame = 0;
}

void AudioSource::Stop() {
    if (!_system) {
        return;  // never played
    }
    _playing = false;
    _system->Stop(_id);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale) {
    if (!clip) {
        Runtime::Current().GetLog().Warning("Cannot play a one-shot on " + ToString() +
                                            ": no clip was given");
        return;
    }
    if (!CanPlay("play a one-shot")) {
        return;
    }
    System().PlayOneShot(_id, clip, HeardVolume(), std::max(volumeScale, 0.0f));
}

bool AudioSource::IsPlaying() const {
    if (!_playing) {
        return false;
    }
    int64_t now = _system->EventFrame();
    if (_endFrame != 0) {
        return now < _endFrame;
    }
    return _loop || now < _startFrame + _clipFrames;
}

void AudioSource::SetLoop(bool loop) {
    if (loop == _loop) {
        return;
    }
    if (_playing) {
        // IsPlaying has to judge by the old _loop, so the field changes only after this block.
        // With the new value, a finished clip would seem to be looping.
        if (!IsPlaying()) {
            _playing = false;  // it ended already; looping does not bring it back
        } else if (!loop) {
            // The voice plays on to the end of its current pass.
            int64_t now = _system->EventFrame();
            int64_t into = (now - _startFrame) % _clipFrames;
            // With start 1000, 400 frames and now 2100, the clip is 300 frames into its pass and
            // ends at 2200.
            _endFrame = now + (_clipFrames - into);
        } else {
            // Looping came back before the pass ran out, so the planned end is dropped.
            _endFrame = 0;
        }
    }
    _loop = loop;
    if (_system) {
        _system->SetLoop(_id, loop);
    }
}

void AudioSource::SetVolume(float volume) {
    _volume = ClampVolume(volume);
    if (_system) {
        _system->SetVolume(_id, HeardVolume());
    }
}

// _volume is left alone, so unmuting brings back the level set before or during the mute.
void AudioSource::SetMute(bool mute) {
    _mute = mute;
    if (_system) {
        _system->SetVolume(_id, HeardVolume());
    }
}

}  // namespace Engine
