#include "engine/audio/AudioClip.h"

#include <fstream>
#include <iterator>
#include <string>

#include "engine/audio/Resampler.h"
#include "engine/audio/WavDecoder.h"
#include "engine/content/Resources.h"
#include "engine/runtime/Runtime.h"

namespace Engine {

AudioClip::AudioClip(int channels, int rate, std::vector<float> samples)
    : _channels(channels),
      _rate(rate),
      _frames(channels > 0 ? static_cast<int64_t>(samples.size()) / channels : 0),
      _samples(std::move(samples)) {}

namespace {

int MixerRate() {
    Runtime* runtime = Runtime::TryCurrent();
    return runtime ? runtime->Options().AudioRate : 48000;
}

}  // namespace

std::shared_ptr<Asset> AudioClip::LoadAsset(Resources& resources, std::string_view name) {
    std::filesystem::path file =
        resources.Locate(std::filesystem::path("audio") / (std::string(name) + ".wav"));
    std::error_code code;
    if (!std::filesystem::exists(file, code)) {
        return nullptr;  // a missing clip is the caller's to report
    }
    std::ifstream stream(file, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(stream)),
                               std::istreambuf_iterator<char>());
    if (stream.bad()) {
        resources.Log().Error("The audio clip '" + std::string(name) + "' (" + file.string() +
                              ") could not be read");
        return nullptr;
    }
    std::string error;
    std::optional<WavData> wav = DecodeWav(bytes, error);
    if (!wav) {
        resources.Log().Error("The audio clip '" + std::string(name) + "' (" + file.string() +
                              ") failed to load: " + error);
        return nullptr;
    }
    int rate = MixerRate();
    auto clip = std::make_shared<AudioClip>(wav->Channels, rate,
                                            Resample(wav->Samples, wav->Channels, wav->Rate, rate));
    if (clip->Frames() == 0) {
        resources.Log().Error("The audio clip '" + std::string(name) + "' (" + file.string() +
                              ") is too short to play");
        return nullptr;
    }
    Resources::Identify(*clip, name, file);
    return clip;
}

}  // namespace Engine
