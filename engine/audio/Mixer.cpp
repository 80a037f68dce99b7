/*
 * Plays voices into interleaved stereo blocks as stamped commands direct. Render drains the
 * command ring into _pending, sorted by frame, cuts the block wherever a command falls due,
 * applies it there, mixes the stretches between and limits the sum. Each start either becomes a
 * voice or gives its clip straight back, and a voice gives its clip back when it is freed or
 * replaced, so the sender can match returns against starts. Reset works on the same voices and
 * pending commands without a lock, so it must not run beside Render.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SampleLoops.h"

namespace Engine {

// _pending gets its full size here, so draining commands during a render does not allocate.
Mixer::Mixer(int rate) : _rate(rate), _pending(CommandCapacity) {}

bool Mixer::Submit(const MixerCommand& command) {
    return _commands.Push(command);
}

bool Mixer::TakeReleased(const AudioClip*& clip) {
    return _released.Pop(clip);
}

void Mixer::Reset(int64_t frame) {
    for (Voice& voice : _voices) {
        if (voice.Clip) {
            Free(voice);
        }
    }
    DrainCommands();
    // _pending may fill up before the ring is empty, so the two are emptied in turn. The commands
    // are not applied; only their clips are given back, and Release ignores those without one.
    while (_pendingCount > 0) {
        for (size_t i = 0; i < _pendingCount; ++i) {
            Release(_pending[i].Clip);
        }
        _pendingCount = 0;
        DrainCommands();
    }
    _frame = frame;
    _paused = false;
    _pauseLateness = 0;
    _publishedFrame.store(frame, std::memory_order_release);
    _activeVoices.store(0, std::memory_order_relaxed);
}

void Mixer::Render(float* out, int frames) {
    DrainCommands();
    std::fill(out, out + 2 * static_cast<int64_t>(std::max(frames, 0)), 0.0f);
    const int64_t blockStart = _frame;
    const int64_t blockEnd = _frame + std::max(frames, 0);
    size_t next = 0;
    for (int64_t now = blockStart; now < blockEnd;) {
        // A block from 1000 to 1512 with a command due at 1200 mixes 200 frames, applies it and
        // mixes the other 312. Commands already overdue are applied at the block's start. After
        // this loop the next stamp lies beyond now, so each pass moves forward.
        while (next < _pendingCount && _pending[next].Frame <= now) {
            Apply(_pending[next++], now);
        }
        int64_t until = blockEnd;
        if (next < _pendingCount) {
            until = std::min(until, _pending[next].Frame);
        }
        // A paused stretch keeps the zeros written above, while now and the clock still advance.
        if (!_paused) {
            MixSegment(out + 2 * (now - blockStart), until - now);
        }
        now = until;
    }
    // Moves commands due in later blocks to the front, still sorted, for the next Render to insert
    // among.
    std::copy(_pending.begin() + static_cast<std::ptrdiff_t>(next),
              _pending.begin() + static_cast<std::ptrdiff_t>(_pendingCount), _pending.begin());
    _pendingCount -= next;
    Limit(out, 2 * (blockEnd - blockStart));
    _frame = blockEnd;
    int active = 0;
    for (const Voice& voice : _voices) {
        active += voice.Clip != nullptr;
    }
    _activeVoices.store(active, std::memory_order_relaxed);
    _publishedFrame.store(_frame, std::memory_order_release);
}

void Mixer::DrainCommands() {
    MixerCommand command;
    // Commands that find _pending full stay in the ring until a later drain.
    while (_pendingCount < _pending.size() && _commands.Pop(command)) {
        Insert(command);
    }
}

void Mixer::Insert(const MixerCommand& command) {
    // After every command of the same or an earlier frame, so same-frame commands keep the
    // order they were given in; commands mostly arrive in order, so this rarely moves any.
    size_t at = _pendingCount;
    while (at > 0 && _pending[at - 1].Frame > command.Frame) {
        _pending[at] = _pending[at - 1];
        --at;
    }
    _pending[at] = command;
    ++_pendingCount;
}

void Mixer::Apply(const MixerCommand& command, int64_t now) {
    bool starts =
        command.Type == MixerCommand::Kind::Play || command.Type == MixerCommand::Kind::PlayOneShot;
    // Voices rely on this check: a clip of zero frames would divide by zero in the loop arithmetic
    // of Start and Shift.
    if (starts && (!command.Clip || command.Clip->Frames() == 0 || !command.Clip->IsLoaded())) {
        Release(command.Clip);  // nothing to play
        return;
    }
    switch (command.Type) {
        case MixerCommand::Kind::Play: {
            // A source has one main voice, and a new Play takes over its slot. Only the old clip
            // is released, as Start overwrites the rest, so restarting a sounding source cannot be
            // refused for want of a voice.
            Voice* voice = MainVoice(command.Source);
            if (voice) {
                Release(voice->Clip);
            } else {
                voice = AllocateVoice();
            }
            // Null only when every voice is a main one, as AllocateVoice gives up one-shots first.
            if (!voice) {
                _refusedStarts.fetch_add(1, std::memory_order_relaxed);
                Release(command.Clip);
                return;
            }
            Start(*voice, command, now, true);
            return;
        }
        case MixerCommand::Kind::PlayOneShot: {
            Voice* voice = AllocateVoice();
            if (!voice) {
                _refusedStarts.fetch_add(1, std::memory_order_relaxed);
                Release(command.Clip);
                return;
            }
            Start(*voice, command, now, false);
            return;
        }
        case MixerCommand::Kind::Stop:
            for (Voice& voice : _voices) {
                if (voice.Clip && voice.Source == command.Source) {
                    Free(voice);
                }
            }
            return;
        case MixerCommand::Kind::SetVolume:
            for (Voice& voice : _voices) {
                if (voice.Clip && voice.Source == command.Source) {
                    voice.Volume = command.Volume;
                }
            }
            return;
        case MixerCommand::Kind::SetLoop:
            if (Voice* voice = MainVoice(command.Source)) {
                voice->Loop = command.Loop;
            }
            return;
        case MixerCommand::Kind::Pause:
            // A second Pause is ignored, so the lateness of the first is kept for the Resume.
            if (!_paused) {
                _paused = true;
                _pauseLateness = now - command.Frame;
            }
            return;
        case MixerCommand::Kind::Resume:
            if (_paused) {
                _paused = false;
                // The voices ran on for as long as the pause came late and stood for as long
                // as the resume did; they must have stood exactly from stamp to stamp.
                Shift((now - command.Frame) - _pauseLateness);
                _pauseLateness = 0;
            }
            return;
    }
}

void Mixer::Start(Voice& voice, const MixerCommand& command, int64_t now, bool main) {
    const AudioClip& clip = *command.Clip;
    voice.Clip = &clip;
    voice.Pcm16 = clip.Pcm16().empty() ? nullptr : clip.Pcm16().data();
    voice.Floats = clip.Floats().data();
    voice.Frames = clip.Frames();
    voice.Channels = clip.Channels();
    int64_t position = command.Offset;
    // A start stamped 1000 with offset 480 but applied at 1064 begins at 544, in step with what
    // was on time. In a paused mix no voice has moved on, so nothing is added.
    if (command.KeepPhase && !_paused) {
        position += now - command.Frame;
    }
    voice.Position = std::max<int64_t>(position, 0);
    voice.Started = now;
    voice.Source = command.Source;
    voice.Volume = command.Volume;
    voice.Scale = main ? 1.0f : command.Scale;
    voice.Main = main;
    voice.Loop = main && command.Loop;
    if (voice.Position >= voice.Frames) {
        if (voice.Loop) {
            // A loop wraps as often as needed: position 2300 in a clip of 1000 frames becomes 300.
            voice.Position %= voice.Frames;
        } else {
            Free(voice);  // it would already have ended
        }
    }
}

void Mixer::Shift(int64_t frames) {
    if (frames == 0) {
        return;
    }
    for (Voice& voice : _voices) {
        if (!voice.Clip) {
            continue;
        }
        int64_t position = voice.Position + frames;
        if (voice.Loop) {
            position %= voice.Frames;
            // The remainder keeps the sign of a negative position: moving a loop of 1000 frames
            // from 100 by -300 gives -200, which becomes 800. A voice that does not loop stops at
            // 0 instead.
            position += position < 0 ? voice.Frames : 0;
        } else if (position >= voice.Frames) {
            Free(voice);
            continue;
        }
        voice.Position = std::max<int64_t>(position, 0);
    }
}

Mixer::Voice* Mixer::MainVoice(uint32_t source) {
    for (Voice& voice : _voices) {
        if (voice.Clip && voice.Main && voice.Source == source) {
            return &voice;
        }
    }
    return nullptr;
}

// Takes the first free slot, else the one-shot that started earliest. Main voices are not stolen,
// so loops and music started with Play survive a burst of one-shots.
Mixer::Voice* Mixer::AllocateVoice() {
    Voice* oldestShot = nullptr;
    for (Voice& voice : _voices) {
        if (!voice.Clip) {
            return &voice;
        }
        if (!voice.Main && (!oldestShot || voice.Started < oldestShot->Started)) {
            oldestShot = &voice;
        }
    }
    if (oldestShot) {
        _stolenVoices.fetch_add(1, std::memory_order_relaxed);
        Free(*oldestShot);
    }
    return oldestShot;
}

void Mixer::Free(Voice& voice) {
    Release(voice.Clip);
    // A null Clip is what marks a slot as free; the other fields keep their old values, so Clip
    // must be tested before they are read.
    voice.Clip = nullptr;
}

void Mixer::Release(const AudioClip* clip) {
    if (!clip) {
        return;
    }
    // The ring has room for every start that can be outstanding; were it ever full, the clip
    // would merely stay loaded.
    (void)_released.Push(clip);
}

void Mixer::MixSegment(float* out, int64_t frames) {
    if (frames <= 0) {
        return;
    }
    for (Voice& voice : _voices) {
        if (!voice.Clip) {
            continue;
        }
        // MixVoice only reports the end; the voice is freed here, once its last samples are in the
        // block.
        bool ended = false;
        MixVoice(voice, out, frames, ended);
        if (ended) {
            Free(voice);
        }
    }
}

namespace {

// Adds gain × source to the stereo target, a frame at a time; 16-bit samples are scaled by
// 2^-15 within the gain, which rounds exactly as dividing each sample first would. Plain loops
// over restrict pointers, so they vectorise.
template <typename Sample>
void MixerAddMono(float* __restrict target, const Sample* __restrict source, int64_t count,
                  float gain) {
    for (int64_t i = 0; i < count; ++i) {
        // Both sides get the same value at full gain, with no pan or level correction for mono.
        float value = gain * static_cast<float>(source[i]);
        target[2 * i] += value;
        target[2 * i + 1] += value;
    }
}

template <typename Sample>
void MixerAddStereo(float* __restrict target, const Sample* __restrict source, int64_t count,
                    float gain) {
    // Source and target are interleaved alike, so left and right need no separate handling.
    for (int64_t i = 0; i < 2 * count; ++i) {
        target[i] += gain * static_cast<float>(source[i]);
    }
}

}  // namespace

ENGINE_SAMPLE_LOOP void Mixer::MixVoice(Voice& voice, float* out, int64_t frames, bool& ended) {
    const float gain = voice.Volume * voice.Scale;
    const float pcmGain = gain * (1.0f / 32768.0f);
    int64_t done = 0;
    while (done < frames) {
        // Runs to the end of the stretch or of the clip, whichever is nearer. A loop of 1000
        // frames at 900 asked for 300 mixes 100, wraps, mixes 200 and stands at 200. Position
        // stays below Frames between passes, so count is at least 1.
        int64_t count = std::min(frames - done, voice.Frames - voice.Position);
        // A silent voice still moves on, so it stays in step for when it is heard again.
        if (gain != 0) {
            float* target = out + 2 * done;
            // Position counts frames but the arrays hold samples, so a stereo clip at frame 10 is
            // read from index 20.
            const int64_t first = voice.Channels * voice.Position;
            if (voice.Pcm16 && voice.Channels == 1) {
                MixerAddMono(target, voice.Pcm16 + first, count, pcmGain);
            } else if (voice.Pcm16) {
                MixerAddStereo(target, voice.Pcm16 + first, count, pcmGain);
            } else if (voice.Channels == 1) {
                MixerAddMono(target, voice.Floats + first, count, gain);
            } else {
                MixerAddStereo(target, voice.Floats + first, count, gain);
            }
        }
        voice.Position += count;
        done += count;
        if (voice.Position == voice.Frames) {
            if (!voice.Loop) {
                ended = true;
                return;
            }
            voice.Position = 0;
        }
    }
}

ENGINE_SAMPLE_LOOP void Mixer::Limit(float* samples, int64_t count) {
    // Most blocks stay below the threshold throughout: one vectorised pass finds that out,
    // and only a block with a peak above it is bent sample by sample.
    int above = 0;
    for (int64_t i = 0; i < count; ++i) {
        // Gathered with a bitwise or instead of an early exit, which would keep the loop from
        // being vectorised.
        above |= std::abs(samples[i]) > LimiterThreshold;
    }
    if (!above) {
        return;
    }
    constexpr float knee = 1.0f - LimiterThreshold;
    for (int64_t i = 0; i < count; ++i) {
        float magnitude = std::abs(samples[i]);
        if (magnitude > LimiterThreshold) {
            // The curve leaves the threshold with slope 1, so there is no jump where it sets in,
            // and tanh keeps the result from passing 1. A peak one knee above the threshold comes
            // out about 0.76 of a knee above it.
            float bent = LimiterThreshold + knee * std::tanh((magnitude - LimiterThreshold) / knee);
            // The bend works on the magnitude, so the sign is put back here and both halves of the
            // wave are shaped alike.
            samples[i] = std::copysign(bent, samples[i]);
        }
    }
}

}  // namespace Engine
