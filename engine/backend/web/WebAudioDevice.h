#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioPump.h"

namespace Engine {

class AudioSystem;
class Logger;

// The page's sound: a Web Audio context at the device's own rate whose script processor pulls
// the mixer through an AudioPump, buffer by buffer, on the page's main thread. Browsers keep the
// context suspended until the page is first touched or clicked; the device is attached to the
// audio system when the context runs, and from then on its played frames are the runtime's real
// time, as a sound card's are on the desktop. Main thread only.
class WebAudioDevice {
public:
    // Opens the context (suspended) before the runtime exists, so the mixer can be made at its
    // rate; none, with a warning, when the page has no Web Audio.
    static std::unique_ptr<WebAudioDevice> Open(Logger& log, int bufferFrames = 2048);
    ~WebAudioDevice();
    WebAudioDevice(const WebAudioDevice&) = delete;
    WebAudioDevice& operator=(const WebAudioDevice&) = delete;

    int Rate() const { return _rate; }
    int BufferFrames() const { return _bufferFrames; }

    // The mixer the processor will pull, and the log that hears of it; both must outlive the
    // device.
    void Connect(AudioSystem& audio, Logger& log);
    // Each frame: attaches the device once its context runs.
    void Update();
    // Attached and pulling the mixer.
    bool IsPlaying() const { return _clock.has_value(); }
    // Seconds on the mixer's time line as heard now; only while playing.
    double Now();
    // "suspended", "running" or "closed", as the browser tells it.
    std::string State() const;
    // Mixer frames the processor has taken.
    int64_t FramesTaken() const;

private:
    WebAudioDevice(int rate, int bufferFrames);
    static void Fill(void* device, int frames);

    Logger* _log = nullptr;
    int _rate;
    int _bufferFrames;
    std::vector<float> _buffer;
    AudioSystem* _audio = nullptr;
    std::optional<AudioPump> _pump;
    std::optional<AudioDeviceClock> _clock;
};

}  // namespace Engine
