/*
 * Runs the stage as a whole by walking dabuList and acting on the slots it names. On start the
 * slots are activated and animated, their panels are closed and a first event is logged; later
 * calls can arrive by name through the message table. An entry of the list may name no slot, so
 * each loop checks the pointer before using it. Whether a costume is on is read from the slot
 * itself, and the mode data serves to complete the event names.
 */
#include "game/stage/GlimmoDabuManager.h"

#include "engine/anim/Animator.h"
#include "engine/object/Messages.h"
#include "engine/reflect/Reflector.h"
#include "engine/runtime/Engine.h"
#include "game/core/SceneLoadingManager.h"
#include "game/data/GlimmoData.h"
#include "game/hooks/GlimmoAdsCallManager.h"
#include "game/stage/GlimmoDabu.h"

namespace GlimmoEncore {

namespace {

// Seconds the loading panel shows before the start screen loads.
constexpr float HomeLoadDelay = 5;

}  // namespace

void GlimmoDabuManager::Reflect(Engine::Reflector& reflector) {
    reflector.Field("_modeData", _modeData);
    reflector.Field("dabuList", dabuList);
}

// Callers reach these by string, so a method can be renamed here, but its string has to stay as
// the callers spell it.
void GlimmoDabuManager::DeclareMessages(Engine::MessageTable& table) {
    table.Add("ActivateAndAnimateDabus", &GlimmoDabuManager::ActivateAndAnimateDabus);
    table.Add("DisableAllSettingsPanels", &GlimmoDabuManager::DisableAllSettingsPanels);
    table.Add("MuteAllSounds", &GlimmoDabuManager::MuteAllSounds);
    table.Add("ResetAll", &GlimmoDabuManager::ResetAll);
    table.Add("GotoHome", &GlimmoDabuManager::GotoHome);
    table.Add("LogAnalyticsEvent", &GlimmoDabuManager::LogAnalyticsEvent);
}

void GlimmoDabuManager::Start() {
    ActivateAndAnimateDabus();
    // Comes after the activation, so a panel that appears along with its slot doesn't stay open.
    DisableAllSettingsPanels();
    LogAnalyticsEvent("GamePlay");
}

void GlimmoDabuManager::ActivateAndAnimateDabus() {
    int32_t count = 0;
    for (const Engine::Ref<GlimmoDabu>& entry : dabuList) {
        if (GlimmoDabu* dabu = entry.Get()) {
            // Activating enables the slot, which records its starting state first.
            dabu->GetGameObject().SetActive(true);
            if (Engine::Animator* animator = dabu->_animator.Get()) {
                animator->CrossFade(StartAnimation(count), GlimmoDabu::CrossFadeDuration);
            }
        } else {
            Engine::LogWarning("GlimmoDabuManager '" + GetGameObject().Path() +
                               "': an entry of its slot list names no slot");
        }
        // Counted by stage position, so the pattern holds even past a missing entry.
        count = (count + 1) % 2;
    }
}

// The count is the caller's 0 or 1 toggle, not a total: slots 0, 1 and 2 start with "Appear",
// "Appear2" and "Appear".
std::string GlimmoDabuManager::StartAnimation(int32_t count) {
    return count > 0 ? AnimationAppear2 : AnimationAppear;
}

void GlimmoDabuManager::DisableAllSettingsPanels() {
    for (const Engine::Ref<GlimmoDabu>& entry : dabuList) {
        GlimmoDabu* dabu = entry.Get();
        if (Engine::GameObject* panel = dabu ? dabu->settingsPanel.Get() : nullptr) {
            panel->SetActive(false);
        }
    }
}

// True mutes and false plays again. Slots without a costume are passed over either way, so a
// costume put on later isn't covered by an earlier call.
void GlimmoDabuManager::MuteAllSounds(bool status) {
    for (const Engine::Ref<GlimmoDabu>& entry : dabuList) {
        GlimmoDabu* dabu = entry.Get();
        if (!dabu || !dabu->isEquipped) {
            continue;
        }
        if (status) {
            dabu->MuteCurrentSound(false);
            Engine::LogInfo(dabu->GetGameObject().Name());
        } else {
            dabu->PlayCurrentSound(false);
        }
    }
}

void GlimmoDabuManager::ResetAll() {
    for (const Engine::Ref<GlimmoDabu>& entry : dabuList) {
        GlimmoDabu* dabu = entry.Get();
        if (!dabu) {
            continue;
        }
        // Only a worn costume is taken off, yet the slot is logged either way, and the single
        // event below goes out even when nothing was worn.
        if (dabu->isEquipped) {
            dabu->ResetCostume();
        }
        Engine::LogInfo(dabu->ToString());
    }
    LogAnalyticsEvent("CharacterReset");
}

void GlimmoDabuManager::GotoHome() {
    // The loader's lookup logs its error when there is none; then nothing else happens.
    Engine::Ref<SceneLoadingManager> loader = SceneLoadingManager::Instance();
    if (!loader) {
        return;
    }
    loader->LoadScene(MainMenuScene, HomeLoadDelay);
    GlimmoAdsCallManager::ShowAd();
    LogAnalyticsEvent("HomeVisit");
}

// With mode data the mode's name follows the underscore; without it "GamePlay" still goes out, as
// "GamePlay_".
void GlimmoDabuManager::LogAnalyticsEvent(const std::string& eventName) {
    // "{0}_{1}": the event, then the mode's name.
    if (!_modeData) {
        Engine::LogWarning("GlimmoDabuManager '" + GetGameObject().Path() +
                           "' has no character data; event '" + eventName +
                           "' goes out without a mode");
    }
    std::string mode = _modeData ? ModeName(_modeData->mode) : std::string();
    GlimmoAdsCallManager::LogAnalyticsEvent(eventName + "_" + mode);
}

}  // namespace GlimmoEncore
