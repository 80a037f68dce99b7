/*
 * Plays the mixer through the page's Web Audio. Open shares a sample buffer and a callback with
 * the page's script, and Connect supplies the audio system. Update then waits for the context to
 * run before it builds the pump and clock, which Now depends on. From there Fill writes mixed
 * frames into the shared buffer at each callback.
 */
#include "engine/backend/web/WebAudioDevice.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"

extern "C" {
using GlimmoAudioFill = void (*)(void* user, int frames);
int glimmo_web_audio_open(int bufferFrames, float* buffer, GlimmoAudioFill fill, void* user);
int glimmo_web_audio_state();
void glimmo_web_audio_attach(int attached);
void glimmo_web_audio_close();
}

namespace Engine {

std::unique_ptr<WebAudioDevice> WebAudioDevice::Open(Logger& log, int bufferFrames) {
    // The processor's buffer is a power of two from 256 to 16384 frames.
    int frames = 256;
    // Rounds up to a power of two: 3000 gives 4096, while anything above 16384 stays at 16384.
    while (frames < bufferFrames && frames < 16384) {
        frames *= 2;
    }
    // The script is handed the addresses of the buffer and the device, so both must exist before
    // it can return the rate.
    std::unique_ptr<WebAudioDevice> device(new WebAudioDevice(0, frames));
    const int rate =
        glimmo_web_audio_open(frames, device->_buffer.data(), &WebAudioDevice::Fill, device.get());
    if (rate <= 0) {
        log.Warning("No sound device: playing silently (the page has no Web Audio)");
        return nullptr;
    }
    device->_rate = rate;
    return device;
}

WebAudioDevice::WebAudioDevice(int rate, int bufferFrames)
    : _rate(rate), _bufferFrames(bufferFrames), _buffer(2 * bufferFrames) {}

WebAudioDevice::~WebAudioDevice() {
    glimmo_web_audio_close();
    if (_clock && _audio != nullptr) {
        _audio->DetachDevice();
    }
}

void WebAudioDevice::Connect(AudioSystem& audio, Logger& log) {
    _audio = &audio;
    _log = &log;
}

void WebAudioDevice::Update() {
    if (_clock || _audio == nullptr || glimmo_web_audio_state() != 1) {
        return;
    }
    // Attached before the processor first pulls: the mixer starts at the current frame.
    if (!_audio->AttachDevice()) {
        return;
    }
    _pump.emplace(_audio->GetMixer());
    _clock.emplace(*_pump, _rate, _bufferFrames);
    // One buffer plus a thirtieth of a second: 2048 frames at 48000 Hz give 2048 + 1600 = 3648.
    _audio->SetSchedulingLatency(_bufferFrames + _rate / 30);
    glimmo_web_audio_attach(1);
    _log->Info("Sound device: Web Audio, " + std::to_string(_rate) + " Hz, " +
               std::to_string(_bufferFrames) + "-frame buffer");
}

double WebAudioDevice::Now() {
    return _clock->Now();
}

std::string WebAudioDevice::State() const {
    switch (glimmo_web_audio_state()) {
        case 0:
            return "suspended";
        case 1:
            return "running";
        default:
            return "closed";
    }
}

int64_t WebAudioDevice::FramesTaken() const {
    return _pump ? _pump->NextFrame() : 0;
}

void WebAudioDevice::Fill(void* user, int frames) {
    auto& device = *static_cast<WebAudioDevice*>(user);
    // Without a pump, or when asked for more frames than the buffer holds, it leaves the buffer
    // untouched.
    if (device._pump && frames <= device._bufferFrames) {
        device._pump->Fill(device._buffer.data(), frames);
    }
}

}  // namespace Engine
