#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/object/Ref.h"
#include "game/core/Singleton.h"

namespace GlimmoEncore {

class GlimmoDabu;
class GlimmoData;

// The stage manager of a gameplay scene: shows the slots, closes their panels, mutes or unmutes
// every costumed slot, resets them all and goes home.
class GlimmoDabuManager final : public Singleton<GlimmoDabuManager> {
    ENGINE_TYPE("GlimmoEncore.GlimmoDabuManager")
public:
    static constexpr const char* AnimationAppear = "Appear";
    static constexpr const char* AnimationAppear2 = "Appear2";
    static constexpr const char* MainMenuScene = "MainStartScreen";

    std::shared_ptr<GlimmoData> _modeData;
    std::vector<Engine::Ref<GlimmoDabu>> dabuList;

    void Reflect(Engine::Reflector& reflector) override;
    void DeclareMessages(Engine::MessageTable& table) override;

    void ActivateAndAnimateDabus();
    static std::string StartAnimation(int32_t count);
    void DisableAllSettingsPanels();
    void MuteAllSounds(bool status);
    void ResetAll();
    void GotoHome();
    void LogAnalyticsEvent(const std::string& eventName);

protected:
    void Start() override;
};

}  // namespace GlimmoEncore
