/*
 * Finds or adds a screen's audio player and plays its click sound on it.
 */
#include "game/screens/ScreenAudio.h"

#include "engine/audio/AudioSource.h"
#include "engine/object/GameObject.h"

namespace GlimmoEncore {

// Calling it again gives the same player, as one is added only when the object has none.
Engine::Ref<Engine::AudioSource> BindScreenAudio(Engine::Component& screen) {
    return Engine::Ref<Engine::AudioSource>(
        &screen.GetGameObject().GetOrAddComponent<Engine::AudioSource>());
}

void PlayClick(const Engine::Ref<Engine::AudioSource>& source,
               const std::shared_ptr<Engine::AudioClip>& clip) {
    // Both are tested here, so screens can pass their fields unchecked.
    if (Engine::AudioSource* player = source.Get(); player && clip) {
        player->PlayOneShot(clip);
    }
}

}  // namespace GlimmoEncore
