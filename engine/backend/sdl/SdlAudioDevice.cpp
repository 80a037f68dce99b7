/*
 * Opens SDL's default output in two halves, feeds it from the mixer through the pump, and copies
 * what it plays to a sink on request. BeginOpen starts the subsystem and a worker that opens the
 * device; FinishOpen collects the result, attaches the audio system and only then unpauses. From
 * there the callback runs on SDL's thread and shares the pump with the main thread, which locks
 * the device to start or stop the copy but drains it without the lock. Quitting the subsystem
 * falls to whichever holds the Impl: ~Opening, FinishOpen's failure paths or the device's
 * destructor.
 */
#include "engine/backend/sdl/SdlAudioDevice.h"

#include <SDL.h>

#include <algorithm>
#include <future>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/AudioSink.h"
#include "engine/audio/AudioSystem.h"
#include "engine/backend/sdl/AlsaMessages.h"
#include "engine/core/Log.h"

namespace Engine {

namespace {

constexpr int Channels = 2;
// The copy ring holds this many seconds, so the main thread may stall that long before a
// recording misses anything.
constexpr int RecordingRingSeconds = 2;
// The most frames handed to the sink in one Write; Block holds 2 * 4096 = 8192 floats for them.
constexpr int DrainBlockFrames = 4096;

void Warn(Logger& log, const std::string& reason) {
    log.Warning("No sound device: playing silently (" + reason + ")");
}

}  // namespace

struct SdlAudioDevice::Impl {
    Impl(AudioSystem& audio, Logger& log, std::unique_ptr<AlsaMessagesToLog> alsaMessages)
        : Audio(audio), Log(log), Pump(audio.GetMixer()), AlsaMessages(std::move(alsaMessages)) {}

    // SDL's audio thread; everything it does is the pump's, which never locks or allocates.
    static void Callback(void* pump, Uint8* stream, int bytes) {
        // SDL counts bytes; a stereo float frame takes 8, so 8192 bytes ask for 1024 frames.
        const int frames = bytes / static_cast<int>(Channels * sizeof(float));
        static_cast<AudioPump*>(pump)->Fill(reinterpret_cast<float*>(stream), frames);
    }

    void StopCopying() {
        // The lock keeps the callback from running while the copy is switched off.
        SDL_LockAudioDevice(Device);
        Pump.StopCopy();
        SDL_UnlockAudioDevice(Device);
    }

    AudioSystem& Audio;
    Logger& Log;
    AudioPump Pump;
    // For as long as the device is open: what ALSA says goes to the log.
    std::unique_ptr<AlsaMessagesToLog> AlsaMessages;
    std::optional<AudioDeviceClock> Clock;
    SDL_AudioDeviceID Device = 0;
    int Rate = 0;
    int BufferFrames = 0;
    std::shared_ptr<AudioSink> Sink;
    std::vector<float> Block;
    bool DropsReported = false;
};

struct SdlAudioDevice::Opening::State {
    Logger* Log = nullptr;
    std::unique_ptr<Impl> Device;
    SDL_AudioSpec Want{};
    SDL_AudioSpec Have{};
    std::string Error;
    std::future<SDL_AudioDeviceID> Opened;
};

SdlAudioDevice::Opening::Opening() = default;
SdlAudioDevice::Opening::Opening(Opening&&) noexcept = default;
SdlAudioDevice::Opening& SdlAudioDevice::Opening::operator=(Opening&&) noexcept = default;

SdlAudioDevice::Opening::~Opening() {
    // FinishOpen moves Device out, so an empty one means the opening was finished or SDL's audio
    // never started; neither leaves anything to close.
    if (!_state || !_state->Device) {
        return;
    }
    // Waits for the worker, which writes into the state, before the state goes.
    if (const SDL_AudioDeviceID device = _state->Opened.get(); device != 0) {
        SDL_CloseAudioDevice(device);
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(AudioSystem& audio, Logger& log,
                                                     int bufferFrames) {
    return FinishOpen(BeginOpen(audio, log, bufferFrames));
}

SdlAudioDevice::Opening SdlAudioDevice::BeginOpen(AudioSystem& audio, Logger& log,
                                                  int bufferFrames) {
    Opening opening;
    opening._state = std::make_unique<Opening::State>();
    Opening::State& state = *opening._state;
    state.Log = &log;
    // A missing device is this warning's to tell, not ALSA's own lines on the terminal.
    auto alsaMessages = std::make_unique<AlsaMessagesToLog>(log);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        state.Error = SDL_GetError();
        return opening;
    }
    state.Device = std::make_unique<Impl>(audio, log, std::move(alsaMessages));
    state.Want.freq = audio.Rate();
    state.Want.format = AUDIO_F32SYS;
    state.Want.channels = Channels;
    state.Want.samples = static_cast<Uint16>(std::clamp(bufferFrames, 1, 32768));
    state.Want.callback = &Impl::Callback;
    state.Want.userdata = &state.Device->Pump;
    // Only the buffer size may change: SDL converts to the hardware's rate and format, so the
    // mixer's frames stay the device's frames. SDL's errors are per thread: the worker keeps its
    // own.
    state.Opened = std::async(std::launch::async, [&state] {
        const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &state.Want, &state.Have,
                                                             SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
        if (device == 0) {
            state.Error = SDL_GetError();
        }
        return device;
    });
    return opening;
}

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::FinishOpen(Opening opening) {
    Opening::State& state = *opening._state;
    Logger& log = *state.Log;
    if (!state.Device) {
        Warn(log, state.Error);
        return nullptr;
    }
    // Taking the Impl out also tells ~Opening to close nothing, so from here each failure cleans
    // up for itself.
    std::unique_ptr<Impl> impl = std::move(state.Device);
    AudioSystem& audio = impl->Audio;
    impl->Device = state.Opened.get();
    if (impl->Device == 0) {
        Warn(log, state.Error);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // The device opens paused, so the mixer is reset while nothing renders.
    if (!audio.AttachDevice()) {
        SDL_CloseAudioDevice(impl->Device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    impl->Rate = audio.Rate();
    impl->BufferFrames = state.Have.samples;
    impl->Clock.emplace(impl->Pump, impl->Rate, impl->BufferFrames);
    // One buffer plus a thirtieth of a second: 1024 frames at 48000 Hz give 1024 + 1600 = 2624.
    audio.SetSchedulingLatency(impl->BufferFrames + impl->Rate / 30);
    const char* driver = SDL_GetCurrentAudioDriver();
    log.Info("Sound device: SDL driver \"" + std::string(driver ? driver : "?") + "\", " +
             std::to_string(impl->Rate) + " Hz, " + std::to_string(impl->BufferFrames) +
             "-frame buffer");
    // Last, since the callback may start at once.
    SDL_PauseAudioDevice(impl->Device, 0);
    return std::unique_ptr<SdlAudioDevice>(new SdlAudioDevice(std::move(impl)));
}

SdlAudioDevice::SdlAudioDevice(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}

SdlAudioDevice::~SdlAudioDevice() {
    // The recording is finished first, while the device can still be locked; the detach below
    // waits until no callback can reach the mixer.
    StopRecording();
    // Returns once the callback has run for the last time.
    SDL_CloseAudioDevice(_impl->Device);
    _impl->Audio.DetachDevice();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int SdlAudioDevice::Rate() const {
    return _impl->Rate;
}

int SdlAudioDevice::BufferFrames() const {
    return _impl->BufferFrames;
}

double SdlAudioDevice::Now() {
    return _impl->Clock->Now();
}

const AudioPump& SdlAudioDevice::Pump() const {
    return _impl->Pump;
}

bool SdlAudioDevice::StartRecording(std::shared_ptr<AudioSink> sink) {
    if (!sink) {
        _impl->Log.Error("Recording the mix needs a sink");
        return false;
    }
    if (!sink->LastError().empty()) {
        _impl->Log.Error("Recording the mix failed: " + sink->LastError());
        return false;
    }
    // Ends any earlier recording; coming after the checks, it leaves that one running when the new
    // sink is refused.
    StopRecording();
    _impl->Block.resize(2 * static_cast<size_t>(DrainBlockFrames));
    // The callback must not run while the copy is set up: at 48000 Hz the ring is 2 * 48000 =
    // 96000 frames.
    SDL_LockAudioDevice(_impl->Device);
    _impl->Pump.StartCopy(RecordingRingSeconds * _impl->Rate);
    SDL_UnlockAudioDevice(_impl->Device);
    _impl->Sink = std::move(sink);
    _impl->DropsReported = false;
    return true;
}

void SdlAudioDevice::DrainRecording() {
    Impl& impl = *_impl;
    while (impl.Sink) {
        int64_t firstFrame = 0;
        const int frames = impl.Pump.TakeCopied(impl.Block.data(), DrainBlockFrames, firstFrame);
        if (frames == 0) {
            break;
        }
        std::span<const float> samples(impl.Block.data(), 2 * static_cast<size_t>(frames));
        if (!impl.Sink->Write(samples, firstFrame)) {
            impl.Log.Error("Recording the mix failed: " + impl.Sink->LastError());
            // A failed sink is dropped without Finish, and its absence tells StopRecording that
            // nothing is left to finish.
            impl.StopCopying();
            impl.Sink.reset();
            return;
        }
    }
    // Told once per recording, so the count is the one at the first notice.
    if (impl.Sink && !impl.DropsReported && impl.Pump.DroppedFrames() > 0) {
        impl.DropsReported = true;
        impl.Log.Warning("The mix recording misses " + std::to_string(impl.Pump.DroppedFrames()) +
                         " frames: the game fell behind the sound device");
    }
}

void SdlAudioDevice::StopRecording() {
    Impl& impl = *_impl;
    if (!impl.Sink) {
        return;
    }
    // Stopping the copy first gives the drain a fixed amount to empty. The drain may itself drop
    // the sink on a failed write, hence the second look at it.
    impl.StopCopying();
    DrainRecording();
    if (impl.Sink && !impl.Sink->Finish()) {
        impl.Log.Error("Recording the mix failed: " + impl.Sink->LastError());
    }
    impl.Sink.reset();
}

}  // namespace Engine
