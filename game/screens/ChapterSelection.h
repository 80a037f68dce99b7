#pragma once

#include <memory>
#include <string>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace Engine {
class AudioClip;
class AudioSource;
}  // namespace Engine

namespace GlimmoEncore {

// The chapter selection screen: each chapter button opens its gameplay scene after an
// interstitial or a rewarded request. The button passes the scene's name.
class ChapterSelection final : public Engine::Component {
    ENGINE_TYPE("GlimmoEncore.ChapterSelection")
public:
    static constexpr float ChapterLoadDelay = 5;

    std::shared_ptr<Engine::AudioClip> clickSound;

    void Reflect(Engine::Reflector& reflector) override;
    void DeclareMessages(Engine::MessageTable& table) override;

    void LoadChapterWithAd(const std::string& chapter);
    // The chapter opens whatever the advertisement does.
    void LoadChapterWithRewardedAd(const std::string& chapter);
    void LoadChapter(const std::string& chapter);

protected:
    void Start() override;

private:
    Engine::Ref<Engine::AudioSource> _audioSource;
};

}  // namespace GlimmoEncore
