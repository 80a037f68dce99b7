/*
 * Puts the ads code behind test buttons: each message in the table runs one method here, and most
 * of those pass a small lambda to the wrapper for the facade or for one network's adapter. The
 * wrapper looks up that manager's current instance and gives both to Forward, which warns when
 * there is no instance and logs a standard exception thrown by the call. Network buttons call
 * their adapter directly instead of asking the facade. Reverting the purchase flag, switching the
 * native screen and closing the panel do not go through Forward.
 */
#include "ads/testpanel/TestAdsScript.h"

#include <exception>
#include <string>

#include "ads/admob/GoogleAdsManager.h"
#include "ads/facade/AdsManager.h"
#include "ads/levelplay/LevelPlayAdsManager.h"
#include "ads/max/MaxAdsManager.h"
#include "ads/testpanel/TestAdsPanel.h"
#include "engine/object/GameObject.h"
#include "engine/object/Messages.h"
#include "engine/reflect/Reflector.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Image.h"

namespace OrbAds {

namespace {

// Builds the common start of this script's log lines: "RateUs" becomes "TestAdsScript.RateUs: ".
// The view is copied into a std::string first because the + operator does not join a string
// literal and a string_view.
std::string Heading(std::string_view operation) {
    return "TestAdsScript." + std::string(operation) + ": ";
}

}  // namespace

void TestAdsScript::Reflect(Engine::Reflector& reflector) {
    reflector.Field("NativeAdsController", NativeAdsController);
    reflector.Field("NativeButton", NativeButton);
}

// The strings are the names a sender has to use, and the compiler does not compare them with the
// methods beside them. A renamed method therefore keeps its message name unless the string is
// changed too, and a new button method needs a row here to be reachable by message.
void TestAdsScript::DeclareMessages(Engine::MessageTable& table) {
    table.Add("ShowAds", &TestAdsScript::ShowAds);
    table.Add("ShowRewardedAds", &TestAdsScript::ShowRewardedAds);
    table.Add("ShowAppOpen", &TestAdsScript::ShowAppOpen);
    table.Add("RemoveAds", &TestAdsScript::RemoveAds);
    table.Add("RevertRemoveAds", &TestAdsScript::RevertRemoveAds);
    table.Add("RemoveAllAds", &TestAdsScript::RemoveAllAds);
    table.Add("RevertRemoveAllAds", &TestAdsScript::RevertRemoveAllAds);
    table.Add("NativeState", &TestAdsScript::NativeState);
    table.Add("RateUs", &TestAdsScript::RateUs);
    table.Add("MoreGames", &TestAdsScript::MoreGames);
    table.Add("OpenPolicy", &TestAdsScript::OpenPolicy);

    table.Add("ShowAdmobBanner", &TestAdsScript::ShowAdmobBanner);
    table.Add("HideAdmobBanner", &TestAdsScript::HideAdmobBanner);
    table.Add("ShowAdmobInterstitial", &TestAdsScript::ShowAdmobInterstitial);
    table.Add("LoadAdmobInterstitial", &TestAdsScript::LoadAdmobInterstitial);
    table.Add("ShowAdmobRewardedVideo", &TestAdsScript::ShowAdmobRewardedVideo);
    table.Add("LoadAdmobRewardedVideo", &TestAdsScript::LoadAdmobRewardedVideo);
    table.Add("ShowAdmobRewardedInterstitial", &TestAdsScript::ShowAdmobRewardedInterstitial);
    table.Add("LoadAdmobRewardedInterstitial", &TestAdsScript::LoadAdmobRewardedInterstitial);
    table.Add("ShowAdmobNativeBanner", &TestAdsScript::ShowAdmobNativeBanner);
    table.Add("HideAdmobNativeBanner", &TestAdsScript::HideAdmobNativeBanner);
    table.Add("ShowAdmobAppOpen", &TestAdsScript::ShowAdmobAppOpen);
    table.Add("LoadAdmobAppOpen", &TestAdsScript::LoadAdmobAppOpen);

    table.Add("ShowLevelPlayBanner", &TestAdsScript::ShowLevelPlayBanner);
    table.Add("HideLevelPlayBanner", &TestAdsScript::HideLevelPlayBanner);
    table.Add("ShowLevelPlayInterstitial", &TestAdsScript::ShowLevelPlayInterstitial);
    table.Add("LoadLevelPlayInterstitial", &TestAdsScript::LoadLevelPlayInterstitial);
    table.Add("ShowLevelPlayRewardedVideo", &TestAdsScript::ShowLevelPlayRewardedVideo);
    table.Add("LoadLevelPlayRewardedVideo", &TestAdsScript::LoadLevelPlayRewardedVideo);

    table.Add("ShowMAXBanner", &TestAdsScript::ShowMAXBanner);
    table.Add("HideMAXBanner", &TestAdsScript::HideMAXBanner);
    table.Add("ShowMAXInterstitial", &TestAdsScript::ShowMAXInterstitial);
    // Spelled this way in the table, the method name and the log heading alike. Changing the
    // string here alone would leave anything that sends the present name without a match.
    table.Add("LoadMAXnterstitial", &TestAdsScript::LoadMAXnterstitial);
    table.Add("ShowMAXRewardedVideo", &TestAdsScript::ShowMAXRewardedVideo);
    table.Add("LoadMAXRewardedVideo", &TestAdsScript::LoadMAXRewardedVideo);
    table.Add("ShowMAXNativeBanner", &TestAdsScript::ShowMAXNativeBanner);
    table.Add("HideMAXNativeBanner", &TestAdsScript::HideMAXNativeBanner);
    table.Add("ShowMAXAppOpen", &TestAdsScript::ShowMAXAppOpen);
    table.Add("LoadMAXAppOpen", &TestAdsScript::LoadMAXAppOpen);

    table.Add("ClosePanel", &TestAdsScript::ClosePanel);
}

// The facade.

void TestAdsScript::ShowAds() {
    // The operation name serves only the log heading. It is typed by hand in each of these
    // methods, so a copied method needs its own name or its warnings will point to the wrong
    // button.
    OnFacade("ShowAds", [](AdsManager& facade) { facade.ShowAds(); });
}

void TestAdsScript::ShowRewardedAds() {
    OnFacade("ShowRewardedAds", [](AdsManager& facade) {
        // Captures nothing: the reward may arrive after the panel has closed.
        facade.ShowRewardedAds([] { Engine::LogInfo(RewardGrantedText); });
    });
}

void TestAdsScript::ShowAppOpen() {
    OnFacade("ShowAppOpen", [](AdsManager& facade) { facade.ShowAppOpenAd(); });
}

void TestAdsScript::RemoveAds() {
    OnFacade("RemoveAds", [](AdsManager& facade) { facade.RemoveAds(); });
}

// Needs no facade: the purchase flag lives in the key-value store.
void TestAdsScript::RevertRemoveAds() {
    // Only the stored flag changes here; this button neither requests nor shows an ad.
    Engine::Runtime::Current().GetPrefs().SetInt(AdsManager::RemoveAdsKey, 0);
}

// Makes the same facade call as RemoveAds; only the heading of a logged problem tells the two
// buttons apart.
void TestAdsScript::RemoveAllAds() {
    OnFacade("RemoveAllAds", [](AdsManager& facade) { facade.RemoveAds(); });
}

// Since both removal buttons make the same facade call, both reverts share one implementation and
// write 0 to the same key.
void TestAdsScript::RevertRemoveAllAds() {
    RevertRemoveAds();
}

// The native screen's own controller swaps the banner and the native banner as it comes and
// goes; the button only shows which way it went.
void TestAdsScript::NativeState() {
    Engine::GameObject* screen = NativeAdsController.Get();
    if (!screen) {
        Engine::LogWarning(Heading("NativeState") + "no native screen object is set; nothing done");
        return;
    }
    // The screen's own active flag is the only record of the state. No copy is kept here, so a
    // press still goes the right way after something else has switched the screen.
    if (screen->ActiveSelf()) {
        screen->SetActive(false);
        SetNativeButtonColor(NativeOffColor);
    } else {
        screen->SetActive(true);
        SetNativeButtonColor(NativeOnColor);
    }
}

// Called after the screen has already been switched, so a missing image costs only the colour and
// does not undo the switch.
void TestAdsScript::SetNativeButtonColor(Engine::Color color) {
    if (Engine::Image* image = NativeButton.Get()) {
        image->SetColor(color);
        return;
    }
    Engine::LogWarning(Heading("NativeState") +
                       "no button image is set; the native screen changed but no colour shows it");
}

void TestAdsScript::RateUs() {
    OnFacade("RateUs", [](AdsManager& facade) { facade.RateUs(); });
}

void TestAdsScript::MoreGames() {
    OnFacade("MoreGames", [](AdsManager& facade) { facade.MoreGames(); });
}

void TestAdsScript::OpenPolicy() {
    OnFacade("OpenPolicy", [](AdsManager& facade) { facade.OpenPrivacyPolicy(); });
}

// AdMob. The rewarded shows get no callback: the adapter then reports nothing.

void TestAdsScript::ShowAdmobBanner() {
    OnAdmob("ShowAdmobBanner", [](GoogleAdsManager& admob) { admob.ShowBanner(); });
}

void TestAdsScript::HideAdmobBanner() {
    OnAdmob("HideAdmobBanner", [](GoogleAdsManager& admob) { admob.HideBanner(); });
}

void TestAdsScript::ShowAdmobInterstitial() {
    OnAdmob("ShowAdmobInterstitial", [](GoogleAdsManager& admob) { admob.ShowInterstitialAd(); });
}

void TestAdsScript::LoadAdmobInterstitial() {
    OnAdmob("LoadAdmobInterstitial", [](GoogleAdsManager& admob) { admob.LoadInterstitialAd(); });
}

void TestAdsScript::ShowAdmobRewardedVideo() {
    // A default-constructed callback means that a reward earned through this button runs no code
    // of the panel. The facade's ShowRewardedAds button is the one that logs RewardGrantedText.
    OnAdmob("ShowAdmobRewardedVideo",
            [](GoogleAdsManager& admob) { admob.ShowRewardedAd(RewardedCallback()); });
}

void TestAdsScript::LoadAdmobRewardedVideo() {
    OnAdmob("LoadAdmobRewardedVideo", [](GoogleAdsManager& admob) { admob.LoadRewardedAd(); });
}

void TestAdsScript::ShowAdmobRewardedInterstitial() {
    OnAdmob("ShowAdmobRewardedInterstitial",
            [](GoogleAdsManager& admob) { admob.ShowRewardedInterstitialAd(RewardedCallback()); });
}

void TestAdsScript::LoadAdmobRewardedInterstitial() {
    OnAdmob("LoadAdmobRewardedInterstitial",
            [](GoogleAdsManager& admob) { admob.LoadRewardedInterstitialAd(); });
}

void TestAdsScript::ShowAdmobNativeBanner() {
    OnAdmob("ShowAdmobNativeBanner", [](GoogleAdsManager& admob) { admob.ShowNativeBanner(); });
}

void TestAdsScript::HideAdmobNativeBanner() {
    OnAdmob("HideAdmobNativeBanner", [](GoogleAdsManager& admob) { admob.HideNativeBanner(); });
}

void TestAdsScript::ShowAdmobAppOpen() {
    OnAdmob("ShowAdmobAppOpen", [](GoogleAdsManager& admob) { admob.ShowAppOpenAd(); });
}

void TestAdsScript::LoadAdmobAppOpen() {
    OnAdmob("LoadAdmobAppOpen", [](GoogleAdsManager& admob) { admob.LoadAppOpenAd(); });
}

// LevelPlay.

void TestAdsScript::ShowLevelPlayBanner() {
    OnLevelPlay("ShowLevelPlayBanner",
                [](LevelPlayAdsManager& levelPlay) { levelPlay.ShowBanner(); });
}

void TestAdsScript::HideLevelPlayBanner() {
    OnLevelPlay("HideLevelPlayBanner",
                [](LevelPlayAdsManager& levelPlay) { levelPlay.HideBanner(); });
}

void TestAdsScript::ShowLevelPlayInterstitial() {
    OnLevelPlay("ShowLevelPlayInterstitial",
                [](LevelPlayAdsManager& levelPlay) { levelPlay.ShowInterstitialAd(); });
}

void TestAdsScript::LoadLevelPlayInterstitial() {
    OnLevelPlay("LoadLevelPlayInterstitial",
                [](LevelPlayAdsManager& levelPlay) { levelPlay.LoadInterstitial(); });
}

void TestAdsScript::ShowLevelPlayRewardedVideo() {
    OnLevelPlay("ShowLevelPlayRewardedVideo", [](LevelPlayAdsManager& levelPlay) {
        // Empty as in the AdMob shows, so the button tests the presentation of the ad and not the
        // granting of a reward.
        levelPlay.ShowRewardedAd(RewardedCallback());
    });
}

void TestAdsScript::LoadLevelPlayRewardedVideo() {
    OnLevelPlay("LoadLevelPlayRewardedVideo",
                [](LevelPlayAdsManager& levelPlay) { levelPlay.LoadRewarded(); });
}

// MAX.

void TestAdsScript::ShowMAXBanner() {
    OnMax("ShowMAXBanner", [](MaxAdsManager& max) { max.ShowBanner(); });
}

void TestAdsScript::HideMAXBanner() {
    OnMax("HideMAXBanner", [](MaxAdsManager& max) { max.HideBanner(); });
}

void TestAdsScript::ShowMAXInterstitial() {
    OnMax("ShowMAXInterstitial", [](MaxAdsManager& max) { max.ShowInterstitialAd(); });
}

void TestAdsScript::LoadMAXnterstitial() {
    OnMax("LoadMAXnterstitial", [](MaxAdsManager& max) { max.LoadInterstitial(); });
}

void TestAdsScript::ShowMAXRewardedVideo() {
    // Also passes an empty callback; of the rewarded buttons, only the facade's supplies one that
    // does something.
    OnMax("ShowMAXRewardedVideo",
          [](MaxAdsManager& max) { max.ShowRewardedAd(RewardedCallback()); });
}

void TestAdsScript::LoadMAXRewardedVideo() {
    OnMax("LoadMAXRewardedVideo", [](MaxAdsManager& max) { max.LoadRewardedAd(); });
}

void TestAdsScript::ShowMAXNativeBanner() {
    OnMax("ShowMAXNativeBanner", [](MaxAdsManager& max) { max.ShowNativeBanner(); });
}

void TestAdsScript::HideMAXNativeBanner() {
    OnMax("HideMAXNativeBanner", [](MaxAdsManager& max) { max.HideNativeBanner(); });
}

void TestAdsScript::ShowMAXAppOpen() {
    OnMax("ShowMAXAppOpen", [](MaxAdsManager& max) { max.ShowAppOpenAd(); });
}

void TestAdsScript::LoadMAXAppOpen() {
    OnMax("LoadMAXAppOpen", [](MaxAdsManager& max) { max.LoadAppOpenAd(); });
}

// The panel.

void TestAdsScript::ClosePanel() {
    // This component may sit on an object deep inside the panel, so the whole tree is closed from
    // its root; destroying only its own object could leave the rest on screen.
    Engine::GameObject& panel = GetGameObject().Root();
    // The panel the entry point opened closes through it; one placed some other way simply goes.
    if (TestAdsPanel::Panel() == &panel) {
        // Toggle can only close here: Panel() has just returned this object, so IsOpen() is true.
        // Going through it also resets the stored reference.
        TestAdsPanel::Toggle();
    } else {
        Engine::Destroy(panel);
    }
}

// Forwarding.

void TestAdsScript::OnFacade(std::string_view operation,
                             const std::function<void(AdsManager&)>& call) {
    // The instance is looked up on each press and not stored, so a manager that appears after the
    // panel was opened is found by the next press. The result may be null, which Forward handles.
    Forward(operation, "ads facade (AdsManager)", AdsManager::Instance().Get(), call);
}

void TestAdsScript::OnAdmob(std::string_view operation,
                            const std::function<void(GoogleAdsManager&)>& call) {
    Forward(operation, "AdMob adapter (GoogleAdsManager)", GoogleAdsManager::Instance().Get(),
            call);
}

void TestAdsScript::OnLevelPlay(std::string_view operation,
                                const std::function<void(LevelPlayAdsManager&)>& call) {
    Forward(operation, "LevelPlay adapter (LevelPlayAdsManager)",
            LevelPlayAdsManager::Instance().Get(), call);
}

void TestAdsScript::OnMax(std::string_view operation,
                          const std::function<void(MaxAdsManager&)>& call) {
    Forward(operation, "MAX adapter (MaxAdsManager)", MaxAdsManager::Instance().Get(), call);
}

// The shared end of the four wrappers above. Manager is deduced from both the pointer and the
// function type, so the two must name the same class. The function is used only before this
// returns, which is why a reference to the wrapper's temporary is enough. The template is defined
// in this source file, so a use from another one would not find its body.
template <class Manager>
void TestAdsScript::Forward(std::string_view operation, std::string_view managerName,
                            Manager* manager, const std::function<void(Manager&)>& call) {
    // A missing manager is a warning and not an error, since the panel can be open before the
    // managers exist. Pressing ShowMAXBanner without the adapter logs
    // "TestAdsScript.ShowMAXBanner: no MAX adapter (MaxAdsManager) is there yet; nothing done".
    if (!manager) {
        Engine::LogWarning(Heading(operation) + "no " + std::string(managerName) +
                           " is there yet; nothing done");
        return;
    }
    // A manager reaching for a missing partner raises; a test button must not take the frame
    // down with it.
    try {
        // Only exceptions raised before the call returns are caught here. Work that a manager
        // leaves for a later event or routine runs outside this block, and so does its failure.
        call(*manager);
    } catch (const std::exception& error) {
        // Joins the button's name to the exception's own text, so the log shows which press led to
        // it. A thrown object not derived from std::exception is not caught and passes on to the
        // caller.
        Engine::LogError(Heading(operation) + error.what());
    }
}

}  // namespace OrbAds
