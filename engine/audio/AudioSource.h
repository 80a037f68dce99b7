#pragma once

#include <cstdint>
#include <memory>

#include "engine/object/Component.h"

namespace Engine {

class AudioClip;
class AudioSystem;

// Plays one clip on one voice of the mixer, plus any number of overlapping one-shots. Starts and
// stops take effect at the mixer frame of the moment they are asked for (see AudioSystem).
// Disabling or destroying the source stops everything it plays.
class AudioSource final : public Component {
    ENGINE_TYPE("Engine.AudioSource")
public:
    const std::shared_ptr<AudioClip>& Clip() const { return _clip; }
    // The next Play uses it; what plays now carries on.
    void SetClip(std::shared_ptr<AudioClip> clip) { _clip = std::move(clip); }
    bool Loop() const { return _loop; }
    void SetLoop(bool loop);
    // 0 to 1.
    float Volume() const { return _volume; }
    void SetVolume(float volume);
    // A muted source keeps playing silently, in step.
    bool Mute() const { return _mute; }
    void SetMute(bool mute);
    // Plays when the source is enabled.
    bool PlayOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool playOnAwake) { _playOnAwake = playOnAwake; }

    // The clip from its beginning; restarts it when it already plays. From an animation event
    // delivered late (a state that joined its clock between two events), it begins as far into
    // the clip as the event lies behind, as if it had started there.
    void Play();
    // The clip and every one-shot of this source.
    void Stop();
    // Another clip over whatever plays, at volume × volumeScale; it does not stop the clip.
    void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1);
    // True from Play until Stop, or until a clip that does not loop has played to its end.
    bool IsPlaying() const;

    void Reflect(Reflector& reflector) override;
    void DeclareMessages(MessageTable& table) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    AudioSystem& System();
    bool CanPlay(const char* what);
    float HeardVolume() const { return _mute ? 0.0f : _volume; }
    static float ClampVolume(float volume);

    std::shared_ptr<AudioClip> _clip;
    bool _loop = false;
    float _volume = 1;
    bool _mute = false;
    bool _playOnAwake = true;

    AudioSystem* _system = nullptr;
    uint32_t _id = 0;
    bool _playing = false;
    int64_t _startFrame = 0;
    int64_t _clipFrames = 0;
    // Where a clip that no longer loops ends, when looping was turned off while it played.
    int64_t _endFrame = 0;
};

}  // namespace Engine
