/*
 * Replaces the three network adapters with subclasses that record their operations and answer
 * readiness queries from values the test sets. An override calls its class's private Note, which
 * adds the network's prefix and hands over to NetworkScript; that appends to one shared list and
 * may throw. Rewarded shows then pass their callback to Answer. Because the adapters share the
 * list, a test can check the order of calls across networks, but the list outlives a test and has
 * to be emptied before the next one. Methods not overridden here keep the real adapter's
 * behaviour.
 */
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ads/admob/GoogleAdsManager.h"
#include "ads/levelplay/LevelPlayAdsManager.h"
#include "ads/max/MaxAdsManager.h"

namespace AdsTests {

// Every call the scripted networks received, in order, as "admob.ShowInterstitialAd",
// "levelplay.HideBanner", "max.Init" and so on.
std::vector<std::string>& NetworkCalls();
// The calls since the last Take, and forgets them.
std::vector<std::string> TakeNetworkCalls();

// What every scripted network shares: readiness set by the test, the calls it got, the last
// rewarded callback, and an operation that throws when called.
struct NetworkScript {
    // The scripted loads and shows leave the readiness flags alone, so an ad stays ready after it
    // was shown until the test changes the flag.
    bool InterstitialReady = false;
    // Read by the LevelPlay and MAX classes; the AdMob class has no override that consults it.
    bool RewardedReady = false;
    // Read by the AdMob and MAX classes; the LevelPlay class has no app open override.
    bool AppOpenReady = false;
    // Called at once with this by a rewarded show, when set.
    std::optional<bool> RewardAnswer;
    // Replaced by each rewarded show that reaches Answer, even when the callback passed is empty.
    OrbAds::RewardedCallback LastCallback;
    // An operation name ("ShowInterstitialAd") that throws std::runtime_error when called.
    std::string ThrowOn;

    void Note(const char* network, const std::string& call) const;
    // Runs the callback synchronously, inside the show call. RewardAnswer set to false still
    // invokes it, with false; only an unset answer or an empty callback means no call.
    void Answer(OrbAds::RewardedCallback& callback);
};

class ScriptedGoogleAds : public OrbAds::GoogleAdsManager {
    ENGINE_TYPE("Tests.ScriptedGoogleAds")
public:
    NetworkScript Script;
    // Reads the base class's flag, which the scripted LoadRewardedInterstitialAd does not set.
    bool RewardedInterstitialReady() const { return RewardedInterstitialLoaded; }

    void InitializeAdmob() override { Note("InitializeAdmob"); }
    void InitializeAppOpen() override { Note("InitializeAppOpen"); }
    void LoadInterstitialAd() override { Note("LoadInterstitialAd"); }
    void LoadRewardedAd() override { Note("LoadRewardedAd"); }
    void LoadRewardedInterstitialAd() override { Note("LoadRewardedInterstitialAd"); }
    void LoadAppOpenAd() override { Note("LoadAppOpenAd"); }
    bool HasShowableInterstitial() const override { return Script.InterstitialReady; }
    void ShowInterstitialAd() override { Note("ShowInterstitialAd"); }
    void ShowRewardedAd(OrbAds::RewardedCallback callback) override {
        // Comes before Answer: if ThrowOn is "ShowRewardedAd", the exception leaves here and the
        // callback is neither stored nor run.
        Note("ShowRewardedAd");
        Script.Answer(callback);
    }
    void ShowRewardedInterstitialAd(OrbAds::RewardedCallback callback) override {
        Note("ShowRewardedInterstitialAd");
        Script.Answer(callback);
    }
    bool IsAppOpenAdAvailable() const override { return Script.AppOpenReady; }
    void ShowAppOpenAd() override {
        // Cleared before Note, so the flag is down even when the scripted show throws.
        CanShowAppOpen = false;
        Note("ShowAppOpenAd");
    }
    void ShowBanner() override { Note("ShowBanner"); }
    void HideBanner() override { Note("HideBanner"); }
    void DestroyBanner() override { Note("DestroyBanner"); }
    void ShowNativeBanner() override { Note("ShowNativeBanner"); }
    void HideNativeBanner() override { Note("HideNativeBanner"); }
    void DestroyNativeBanner() override { Note("DestroyNativeBanner"); }

private:
    void Note(const std::string& call) const { Script.Note("admob", call); }
};

class ScriptedLevelPlayAds : public OrbAds::LevelPlayAdsManager {
    ENGINE_TYPE("Tests.ScriptedLevelPlayAds")
public:
    NetworkScript Script;

    void Init() override { Note("Init"); }
    void LoadInterstitial() override { Note("LoadInterstitial"); }
    void LoadRewarded() override { Note("LoadRewarded"); }
    bool isInterstitialLoaded() const override { return Script.InterstitialReady; }
    bool isRewardedLoaded() const override { return Script.RewardedReady; }
    void ShowInterstitialAd() override { Note("ShowInterstitialAd"); }
    void ShowRewardedAd(OrbAds::RewardedCallback callback) override {
        Note("ShowRewardedAd");
        Script.Answer(callback);
    }
    void ShowBanner() override { Note("ShowBanner"); }
    void HideBanner() override { Note("HideBanner"); }

private:
    void Note(const std::string& call) const { Script.Note("levelplay", call); }
};

class ScriptedMaxAds : public OrbAds::MaxAdsManager {
    ENGINE_TYPE("Tests.ScriptedMaxAds")
public:
    NetworkScript Script;

    void GetIds() override {
        // The real method runs after the record, where the other overrides of this class replace
        // theirs. A throw scripted for "GetIds" keeps it from running.
        Note("GetIds");
        OrbAds::MaxAdsManager::GetIds();
    }
    void Init() override { Note("Init"); }
    void LoadInterstitial() override { Note("LoadInterstitial"); }
    void LoadRewardedAd() override { Note("LoadRewardedAd"); }
    void LoadAppOpenAd() override { Note("LoadAppOpenAd"); }
    bool isInterstitialLoaded() const override { return Script.InterstitialReady; }
    bool isRewardedLoaded() const override { return Script.RewardedReady; }
    bool IsAppOpenAdAvailable() const override { return Script.AppOpenReady; }
    void ShowInterstitialAd() override { Note("ShowInterstitialAd"); }
    void ShowRewardedAd(OrbAds::RewardedCallback callback) override {
        Note("ShowRewardedAd");
        Script.Answer(callback);
    }
    void ShowAppOpenAd() override { Note("ShowAppOpenAd"); }
    void ShowBanner() override { Note("ShowBanner"); }
    void HideBanner() override { Note("HideBanner"); }
    void DestroyBanner() override { Note("DestroyBanner"); }
    void ShowNativeBanner() override { Note("ShowNativeBanner"); }
    void HideNativeBanner() override { Note("HideNativeBanner"); }
    void DestroyNativeBanner() override { Note("DestroyNativeBanner"); }

private:
    void Note(const std::string& call) const { Script.Note("max", call); }
};

}  // namespace AdsTests
