#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/core/Math.h"
#include "engine/object/Ref.h"
#include "engine/reflect/EnumInfo.h"

namespace Engine {
class AnimatorController;
class AudioClip;
class GameObject;
class Reflector;
class Sprite;
}  // namespace Engine

namespace GlimmoEncore {

// The five chapters. The value's name ends the game's analytics event names.
enum class Modes : int32_t { Mode1 = 0, Mode2 = 1, Mode3 = 2, Mode4 = 3, Mode5 = 4 };

// "Mode1" ... "Mode5".
std::string ModeName(Modes mode);

// What a stage slot needs to wear one character.
struct GlimmoDataContainer {
    std::shared_ptr<Engine::Sprite> character_Sprite;
    bool alignTransform = false;
    bool alignScale = false;
    std::shared_ptr<Engine::AnimatorController> _runtTimeAnimator;
    float scaleFactor = 1;
    Engine::Vector3 offset;
    std::shared_ptr<Engine::AudioClip> sound;
    // May be empty: the second sound event then starts `sound`.
    std::shared_ptr<Engine::AudioClip> sound2;

    void Reflect(Engine::Reflector& reflector);
};

// One mode's characters, in the order of the costume icons' `index`. Read only at play time;
// the authoring commands write it.
class GlimmoData final : public Engine::DataAsset {
    ENGINE_TYPE("GlimmoEncore.GlimmoData")
public:
    Modes mode = Modes::Mode1;
    std::vector<GlimmoDataContainer> _charactersDataMode1;
    // Source objects for AssignData; not read at play time.
    std::vector<Engine::Ref<Engine::GameObject>> objects;
    float defaultScale = 1;
    Engine::Vector3 defaultPos;

    void Reflect(Engine::Reflector& reflector) override;

    // Authoring commands.
    void AssignData();
    void AssignDefaultScale();
    void AssignDefaultPos();
    void AssignTruetoScaleandTransform();
    void Save();
};

}  // namespace GlimmoEncore

template <>
struct Engine::EnumInfo<GlimmoEncore::Modes> {
    static std::span<const EnumEntry> Entries();
};
