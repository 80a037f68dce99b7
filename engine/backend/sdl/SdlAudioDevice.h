#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include "engine/audio/AudioPump.h"

namespace Engine {

class AudioSink;
class AudioSystem;
class Logger;

// The sound device: SDL's default output at the mixer's rate, stereo float, its callback pulling
// the mixer through an AudioPump at whatever buffer size SDL gives. Opening attaches the device
// to the audio system and sets the scheduling latency so that commands reach the callback before
// they are due; closing stops the callback and detaches. Starts and stops SDL's audio subsystem
// itself (reference-counted by SDL). The audio system and the log must outlive the device.
// Everything here is for the main thread; only the pump's readings are safe from any thread.
class SdlAudioDevice {
public:
    // None, with a warning, when there is no device to open: the game then plays silently.
    static std::unique_ptr<SdlAudioDevice> Open(AudioSystem& audio, Logger& log,
                                                int bufferFrames = 1024);

    // Opening the device takes SDL a while (ALSA reads its configuration at every try), so it can
    // go on while the window opens: BeginOpen starts SDL's audio here and has a worker open the
    // device, paused, touching nothing else; FinishOpen waits for it and attaches it to the
    // audio system as Open does. Both on the main thread. An opening never finished closes its
    // device when it goes.
    class Opening {
    public:
        Opening();
        Opening(Opening&&) noexcept;
        Opening& operator=(Opening&&) noexcept;
        ~Opening();

    private:
        friend class SdlAudioDevice;
        struct State;
        std::unique_ptr<State> _state;
    };
    static Opening BeginOpen(AudioSystem& audio, Logger& log, int bufferFrames = 1024);
    static std::unique_ptr<SdlAudioDevice> FinishOpen(Opening opening);
    ~SdlAudioDevice();
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    int Rate() const;
    // The buffer size the device gave (which may differ from the one asked for).
    int BufferFrames() const;
    // Seconds of real time on the runtime's clock, as the listener hears them.
    double Now();
    const AudioPump& Pump() const;

    // Records what the device plays into the sink from now on; Drain (each frame, main thread)
    // writes what the callback copied; Stop drains the rest and finishes the sink. False
    // (logged) for no sink or one that has already failed (a file that could not be opened);
    // a write that fails later is logged and ends the recording.
    bool StartRecording(std::shared_ptr<AudioSink> sink);
    void DrainRecording();
    void StopRecording();

private:
    struct Impl;
    explicit SdlAudioDevice(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> _impl;
};

}  // namespace Engine
