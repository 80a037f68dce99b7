/*
 * Runs the start menu: it resets the game's speed, binds the click sound and gives three buttons
 * their actions. Start leads through InitializeMainMenu to SetupMenuButtons, and the same three
 * handlers can also be reached as messages. Play goes to the scene loader, while the other two go
 * to the ads facade and do nothing beyond the click and a warning when it is missing.
 */
#include "game/screens/MainStartScreen.h"

#include "ads/facade/AdsManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/Messages.h"
#include "engine/reflect/Reflector.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "game/core/SceneLoadingManager.h"
#include "game/hooks/GlimmoAdsCallManager.h"
#include "game/screens/ScreenAudio.h"

namespace GlimmoEncore {

namespace {

// The facade, or none with a line that says which button found it missing.
OrbAds::AdsManager* Facade(const char* action) {
    OrbAds::AdsManager* ads = OrbAds::AdsManager::Instance().Get();
    if (!ads) {
        Engine::LogWarning(std::string("MainStartScreen.") + action +
                           ": no ads manager is running; nothing opens");
    }
    return ads;
}

}  // namespace

void MainStartScreen::Reflect(Engine::Reflector& reflector) {
    reflector.Field("clickSound", clickSound);
    reflector.Field("playButton", playButton);
    reflector.Field("rateUsButton", rateUsButton);
    reflector.Field("privacyButton", privacyButton);
}

void MainStartScreen::DeclareMessages(Engine::MessageTable& table) {
    table.Add("ChapterSelection", &MainStartScreen::ChapterSelection);
    table.Add("RateUs", &MainStartScreen::RateUs);
    table.Add("OpenPrivacy", &MainStartScreen::OpenPrivacy);
}

void MainStartScreen::Start() {
    InitializeMainMenu();
}

void MainStartScreen::InitializeMainMenu() {
    // The time scale belongs to the runtime, not to a scene, so a pause or slow-down left by an
    // earlier scene would otherwise still hold here.
    Engine::CurrentRuntime().GetTime().SetTimeScale(1);
    GlimmoAdsCallManager::LogAnalyticsEvent("MainMenu");
    // Bound before the buttons get their actions, so the first click already finds a player.
    _audioSource = BindScreenAudio(*this);
    SetupMenuButtons();
}

void MainStartScreen::SetupMenuButtons() {
    SetupButton(playButton, [this] { ChapterSelection(); });
    SetupButton(rateUsButton, [this] { RateUs(); });
    SetupButton(privacyButton, [this] { OpenPrivacy(); });
}

void MainStartScreen::SetupButton(const Engine::Ref<Engine::Button>& button,
                                  std::function<void()> action) {
    Engine::Button* target = button.Get();
    if (!target) {
        return;
    }
    // Clearing first means that setting a button up twice still leaves one action; otherwise one
    // click would run it twice.
    target->OnClick().RemoveAllListeners();
    target->OnClick().AddListener(std::move(action));
}

void MainStartScreen::ChapterSelection() {
    GlimmoAdsCallManager::ShowAd();
    // Without a loader (the lookup logs it) the ad is still requested and the click plays.
    if (Engine::Ref<SceneLoadingManager> loader = SceneLoadingManager::Instance()) {
        loader->LoadScene(ChapterSelectionScene, ChapterSelectionLoadDelay);
    }
    PlayClick(_audioSource, clickSound);
}

void MainStartScreen::RateUs() {
    // Played before the facade is looked up, so the press is heard even when nothing opens.
    PlayClick(_audioSource, clickSound);
    if (OrbAds::AdsManager* ads = Facade("RateUs")) {
        ads->RateUs();
    }
}

void MainStartScreen::OpenPrivacy() {
    PlayClick(_audioSource, clickSound);
    if (OrbAds::AdsManager* ads = Facade("OpenPrivacy")) {
        ads->OpenPrivacyPolicy();
    }
}

}  // namespace GlimmoEncore
