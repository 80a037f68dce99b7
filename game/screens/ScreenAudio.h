#pragma once

#include <memory>

#include "engine/object/Ref.h"

namespace Engine {
class AudioClip;
class AudioSource;
class Component;
}  // namespace Engine

namespace GlimmoEncore {

// The audio player on the screen's own object, added when there is none.
Engine::Ref<Engine::AudioSource> BindScreenAudio(Engine::Component& screen);
// One play of the screen's click; a screen without its clip or player stays silent.
void PlayClick(const Engine::Ref<Engine::AudioSource>& source,
               const std::shared_ptr<Engine::AudioClip>& clip);

}  // namespace GlimmoEncore
