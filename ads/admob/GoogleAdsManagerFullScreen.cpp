/*
 * Loads, shows and follows the interstitial, rewarded and rewarded interstitial ads. Each kind
 * goes the same way: a load request, a completion that stores the ad and subscribes its handlers,
 * a show that marks the kind as up, and a close or failure that clears the mark and has the facade
 * load again. The interstitial is judged by asking the ad itself, the two rewarded kinds by a
 * loaded flag kept beside the ad. Both rewarded kinds answer through the single rewardCallback, so
 * the latest show owns it.
 */
#include "ads/admob/GoogleAdsManager.inl"

namespace OrbAds {

// --- Interstitial ----------------------------------------------------------------------------

void GoogleAdsManager::LoadInterstitialAd() {
    // Has to come first: the steps below let go of the held ad, which may be the one on screen.
    if (LoadWaitsForAdOnScreen(FullScreenAdsUp::Kind::Interstitial, "An interstitial ad load")) {
        return;
    }
    const std::string& unit =
        IsLowMemoryDevice() ? UnitId(ads->LowInterstitialID) : UnitId(ads->InterstitialID);
    if (unit.empty()) {
        // With no unit configured the held ad is let go too, so isInterstitialLoaded turns false.
        interstitialAd.reset();
        return;
    }
    // Even an ad that could still be shown is given up here, unlike in LoadAppOpenAd. Until the
    // new one arrives, isInterstitialLoaded is false.
    if (interstitialAd) {
        interstitialAd->Destroy();
        interstitialAd.reset();
    }
    Sdk().LoadInterstitialAd(unit, CreateAdRequest(),
                             Completion(&GoogleAdsManager::OnInterstitialLoaded));
}

void GoogleAdsManager::OnInterstitialLoaded(std::shared_ptr<AdMob::InterstitialAd> ad,
                                            std::optional<AdError> error) {
    if (error) {
        Print("Interstitial ad failed to load with error: " + error->Message);
        return;
    }
    if (!ad) {
        Print("Interstitial ad failed to load.");
        return;
    }
    Print("Interstitial ad loaded.");
    // A load begun before the show can finish during it. The new ad is destroyed, because
    // replacing the field would cut off the close event of the ad on screen and leave the kind
    // marked as up.
    if (_adsUp.Up(FullScreenAdsUp::Kind::Interstitial) && interstitialAd != ad) {
        ad->Destroy();
        return;
    }
    interstitialAd = ad;
    Subscribe(
        interstitialAd, &GoogleAdsManager::interstitialAd,
        {&GoogleAdsManager::OnInterstitialOpened, &GoogleAdsManager::OnInterstitialClosed,
         &GoogleAdsManager::OnInterstitialImpression, &GoogleAdsManager::OnInterstitialClicked,
         &GoogleAdsManager::OnInterstitialFailed, &GoogleAdsManager::OnInterstitialPaid});
}

bool GoogleAdsManager::isInterstitialLoaded() const {
    // The ad is asked each time, so one that can no longer be shown stops counting without any
    // flag to maintain.
    return interstitialAd && interstitialAd->CanShowAd();
}

void GoogleAdsManager::ShowInterstitialAd() {
    // When nothing is showable the call does nothing and reports nothing. A caller that needs to
    // know asks HasShowableInterstitial first.
    if (isInterstitialLoaded()) {
        _adsUp.Showing(FullScreenAdsUp::Kind::Interstitial);
        interstitialAd->Show();
    }
}

void GoogleAdsManager::OnInterstitialOpened() {
    Print("Interstitial ad opening.");
    // Keeps the next return to the foreground from bringing up an app-open ad after this one.
    CanShowAppOpen = false;
    LogAdsEvent("ADMOB_Inter_Shown");
}

void GoogleAdsManager::OnInterstitialClosed() {
    Print("Interstitial ad closed.");
    // The mark is cleared before LoadAd; in the other order LoadInterstitialAd would still see the
    // ad as up and skip the reload.
    _adsUp.Ended(FullScreenAdsUp::Kind::Interstitial);
    AdsManager::Instance()->LoadAd();
    LogAdsEvent("ADMOB_Inter_End");
}

void GoogleAdsManager::OnInterstitialImpression() {
    Print("Interstitial ad recorded an impression.");
}

void GoogleAdsManager::OnInterstitialClicked() {
    Print("Interstitial ad recorded a click.");
}

void GoogleAdsManager::OnInterstitialFailed(const AdError& error) {
    Print("Interstitial ad failed to show with error: " + error.Message);
    // A failed show never reaches the closed handler's work, so the mark is cleared and the reload
    // asked for here as well.
    _adsUp.Ended(FullScreenAdsUp::Kind::Interstitial);
    AdsManager::Instance()->LoadAd();
    LogAdsEvent("ADMOB_Inter_Error");
}

void GoogleAdsManager::OnInterstitialPaid(const AdValue& value) {
    Print(PaidText("Interstitial ad received a paid event.", value));
}

// --- Rewarded --------------------------------------------------------------------------------

// Below the memory tier there are no rewarded ads from this network.
void GoogleAdsManager::LoadRewardedAd() {
    if (IsLowMemoryDevice()) {
        return;
    }
    if (LoadWaitsForAdOnScreen(FullScreenAdsUp::Kind::Rewarded, "A rewarded ad load")) {
        return;
    }
    // The adapter's reference is dropped without Destroy, so an ad that is still finishing can
    // deliver its reward and closing events.
    rewardedAd.reset();
    const std::string& unit = UnitId(ads->RewardedID);
    if (unit.empty()) {
        return;
    }
    Sdk().LoadRewardedAd(unit, CreateAdRequest(), Completion(&GoogleAdsManager::OnRewardedLoaded));
}

void GoogleAdsManager::OnRewardedLoaded(std::shared_ptr<AdMob::RewardedAd> ad,
                                        std::optional<AdError> error) {
    if (error) {
        Print("Rewarded ad failed to load with error: " + error->Message);
        // A failed load leaves nothing to offer, so the flag goes down and ShowRewardedAd answers
        // false at once.
        RewardedLoaded = false;
        return;
    }
    if (!ad) {
        Print("Rewarded ad failed to load.");
        RewardedLoaded = false;
        return;
    }
    Print("Rewarded ad loaded.");
    rewardedAd = ad;
    RewardedLoaded = true;
    // A rewarded ad is dropped, never destroyed, by a later load: what it still reports counts.
    Subscribe(rewardedAd, {},
              {&GoogleAdsManager::OnRewardedOpened, &GoogleAdsManager::OnRewardedClosed,
               &GoogleAdsManager::OnRewardedImpression, &GoogleAdsManager::OnRewardedClicked,
               &GoogleAdsManager::OnRewardedFailed, &GoogleAdsManager::OnRewardedPaid});
}

void GoogleAdsManager::ShowRewardedAd(RewardedCallback callback) {
    if (IsLowMemoryDevice()) {
        return;
    }
    // Stored before Show, because OnRewardedEarned and OnRewardedFailed run later and find the
    // callback only through this field.
    rewardCallback = callback;
    // Both parts matter: after opening, the ad object is still held but the flag is down, and
    // while a new load runs the object itself is gone.
    if (rewardedAd && RewardedLoaded) {
        _adsUp.Showing(FullScreenAdsUp::Kind::Rewarded);
        rewardedAd->Show(RewardTo(&GoogleAdsManager::OnRewardedEarned));
        return;
    }
    // Nothing to show, so the caller hears false before this method returns.
    if (callback) {
        callback(false);
    }
}

void GoogleAdsManager::OnRewardedEarned(const Reward& reward) {
    if (rewardCallback) {
        rewardCallback(true);
    }
    Print("Rewarded ad granted a reward: " + AmountText(reward.Amount));
}

void GoogleAdsManager::OnRewardedOpened() {
    Print("Rewarded ad opening.");
    // An ad serves one show. Lowering the flag on opening stops a second ShowRewardedAd from
    // presenting the same object again.
    RewardedLoaded = false;
    CanShowAppOpen = false;
    LogAdsEvent("ADMOB_Rewarded_Shown");
}

void GoogleAdsManager::OnRewardedClosed() {
    Print("Rewarded ad closed.");
    // Comes before LoadAd, or LoadRewardedAd would take the ad as still on screen and wait.
    _adsUp.Ended(FullScreenAdsUp::Kind::Rewarded);
    RewardedLoaded = false;
    AdsManager::Instance()->LoadAd();
    LogAdsEvent("ADMOB_Rewarded_End");
}

void GoogleAdsManager::OnRewardedImpression() {
    Print("Rewarded ad recorded an impression.");
}

void GoogleAdsManager::OnRewardedClicked() {
    Print("Rewarded ad recorded a click.");
}

void GoogleAdsManager::OnRewardedFailed(const AdError& error) {
    Print("Rewarded ad failed to show with error: " + error.Message);
    _adsUp.Ended(FullScreenAdsUp::Kind::Rewarded);
    // The mark and the flag are both cleared before the callback runs, so a callback that checks
    // isRewardedLoaded or FullScreenAdUp sees the state after the failure. The reload comes last.
    RewardedLoaded = false;
    if (rewardCallback) {
        rewardCallback(false);
    }
    AdsManager::Instance()->LoadAd();
    LogAdsEvent("ADMOB_Reward_Error");
}

void GoogleAdsManager::OnRewardedPaid(const AdValue& value) {
    Print(PaidText("Rewarded ad received a paid event.", value));
}

// --- Rewarded interstitial -------------------------------------------------------------------

void GoogleAdsManager::LoadRewardedInterstitialAd() {
    if (IsLowMemoryDevice()) {
        return;
    }
    if (LoadWaitsForAdOnScreen(FullScreenAdsUp::Kind::RewardedInterstitial,
                               "A rewarded interstitial ad load")) {
        return;
    }
    const std::string& unit = UnitId(ads->RewardedInterstitial);
    if (unit.empty()) {
        // The ad object stays in its field, but with the flag down ShowRewardedInterstitialAd will
        // not present it.
        RewardedInterstitialLoaded = false;
        return;
    }
    // The held one stays until a new one arrives.
    Sdk().LoadRewardedInterstitialAd(unit, CreateAdRequest(),
                                     Completion(&GoogleAdsManager::OnRewardedInterstitialLoaded));
}

void GoogleAdsManager::OnRewardedInterstitialLoaded(
    std::shared_ptr<AdMob::RewardedInterstitialAd> ad, std::optional<AdError> error) {
    if (error) {
        Print("Rewarded intersitial ad failed to load with error: " + error->Message);
        // A failed reload also withdraws the ad held so far: if one was ready and its replacement
        // fails, the next show answers false although the object is still there.
        RewardedInterstitialLoaded = false;
        return;
    }
    if (!ad) {
        Print("Rewarded intersitial ad failed to load.");
        RewardedInterstitialLoaded = false;
        return;
    }
    Print("Rewarded interstitial ad loaded.");
    rewardedInterstitialAd = ad;
    RewardedInterstitialLoaded = true;
    // The empty field argument means no check against the held ad, so one replaced by a later load
    // still reports its close and clears the mark.
    Subscribe(rewardedInterstitialAd, {},
              {&GoogleAdsManager::OnRewardedInterstitialOpened,
               &GoogleAdsManager::OnRewardedInterstitialClosed,
               &GoogleAdsManager::OnRewardedInterstitialImpression,
               &GoogleAdsManager::OnRewardedInterstitialClicked,
               &GoogleAdsManager::OnRewardedInterstitialFailed,
               &GoogleAdsManager::OnRewardedInterstitialPaid});
}

void GoogleAdsManager::ShowRewardedInterstitialAd(RewardedCallback callback) {
    if (IsLowMemoryDevice()) {
        return;
    }
    rewardCallback = callback;
    // The flag is needed besides the pointer, since a load leaves the old ad in the field even
    // after it has been shown.
    if (rewardedInterstitialAd && RewardedInterstitialLoaded) {
        _adsUp.Showing(FullScreenAdsUp::Kind::RewardedInterstitial);
        rewardedInterstitialAd->Show(RewardTo(&GoogleAdsManager::OnRewardedInterstitialEarned));
        return;
    }
    if (callback) {
        callback(false);
    }
    Print("Rewarded Interstitial ad is not ready yet.");
}

void GoogleAdsManager::OnRewardedInterstitialEarned(const Reward& reward) {
    // The callback may be empty, as a show can be started without one; the reward is then only
    // logged.
    if (rewardCallback) {
        rewardCallback(true);
    }
    Print("Rewarded interstitial granded a reward: " + AmountText(reward.Amount));
}

void GoogleAdsManager::OnRewardedInterstitialOpened() {
    Print("Rewarded intersitial ad opening.");
    RewardedInterstitialLoaded = false;
    CanShowAppOpen = false;
    // Logged under the same event names as the rewarded ad, on closing and failing too, so these
    // events do not tell the two kinds apart.
    LogAdsEvent("ADMOB_Rewarded_Shown");
}

void GoogleAdsManager::OnRewardedInterstitialClosed() {
    Print("Rewarded intersitial ad closed.");
    // Cleared ahead of LoadAd, so that LoadRewardedInterstitialAd is free to send a new request.
    _adsUp.Ended(FullScreenAdsUp::Kind::RewardedInterstitial);
    RewardedInterstitialLoaded = false;
    AdsManager::Instance()->LoadAd();
    LogAdsEvent("ADMOB_Rewarded_End");
}

void GoogleAdsManager::OnRewardedInterstitialImpression() {
    Print("Rewarded intersitial ad recorded an impression.");
}

void GoogleAdsManager::OnRewardedInterstitialClicked() {
    Print("Rewarded intersitial ad recorded a click.");
}

void GoogleAdsManager::OnRewardedInterstitialFailed(const AdError& error) {
    Print("Rewarded intersitial ad failed to show with error: " + error.Message);
    // Follows OnRewardedFailed step for step: state first, then the false answer, then the reload.
    // Keep the two in the same order when changing either.
    _adsUp.Ended(FullScreenAdsUp::Kind::RewardedInterstitial);
    RewardedInterstitialLoaded = false;
    if (rewardCallback) {
        rewardCallback(false);
    }
    AdsManager::Instance()->LoadAd();
    LogAdsEvent("ADMOB_Reward_Error");
}

void GoogleAdsManager::OnRewardedInterstitialPaid(const AdValue& value) {
    Print(PaidText("Rewarded intersitial ad received a paid event.", value));
}

}  // namespace OrbAds
