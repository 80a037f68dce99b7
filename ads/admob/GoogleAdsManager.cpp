/*
 * Runs the AdMob adapter's life cycle and its app-open ad, and holds helpers that the banner and
 * full-screen code share. SDK answers pass through Hop, which queues them for an update.
 * Initialisation leads to LoadAppOpenAd, whose completion stores and subscribes the ad; a return
 * to the foreground then asks the facade to show it. The shared _adsUp marks a kind just before
 * Show and clears it when the ad closes or fails, and loads of that kind are turned away in
 * between. Start has to run before any load, since it fetches the unit ids.
 */
#include "ads/admob/GoogleAdsManager.inl"

namespace OrbAds {

// --- The component ---------------------------------------------------------------------------

void GoogleAdsManager::Reflect(Engine::Reflector& reflector) {
    reflector.Field("DebugMode", DebugMode);
}

void GoogleAdsManager::Start() {
    Sdk().SetPauseAppWhileFullScreenOnIos(true);
    if (auto loader = AdsConfigLoader::Instance()) {
        ads = loader->adsConfigAndroid;
    }
}

// The views it holds would stay on screen with nobody to take them away.
void GoogleAdsManager::OnDestroy() {
    // Get may come back empty; then there is nothing to unsubscribe from and no view is touched.
    auto sdk = Engine::Runtime::Current().Extensions().Get<AdMob::AdMobSdk>();
    if (sdk && _followsAppState) {
        sdk->AppStateChanged.Remove({this, AppStateHandler});
    }
    if (sdk) {
        // The qualified names bypass virtual dispatch, so an override in a derived class does not
        // run during teardown.
        GoogleAdsManager::DestroyBanner();
        GoogleAdsManager::DestroyNativeBanner();
    }
}

AdMob::AdMobSdk& GoogleAdsManager::Sdk() {
    return Sdks::AdMobAds(Engine::Runtime::Current());
}

void GoogleAdsManager::MainThreadHop::operator()(
    std::function<void(GoogleAdsManager&)> work) const {
    // The lambda copies the members instead of capturing this, because callers such as
    // HandleInitCompleteAction use a temporary hop that may be gone when the update runs.
    _sdk->ExecuteInUpdate([adapter = _adapter, work = std::move(work)] {
        if (GoogleAdsManager* live = adapter.Get()) {
            work(*live);
        }
    });
}

GoogleAdsManager::MainThreadHop GoogleAdsManager::Hop() {
    return MainThreadHop(Sdk(), *this);
}

AdMob::RewardHandler GoogleAdsManager::RewardTo(void (GoogleAdsManager::*handler)(const Reward&)) {
    // A reward counts even when the ad was replaced meanwhile: the user has earned it.
    return [hop = Hop(), handler](const Reward& reward) {
        // The reward is captured by value: the SDK's reference need not outlive this handler, and
        // the work runs later.
        hop([handler, reward](GoogleAdsManager& self) { (self.*handler)(reward); });
    };
}

void GoogleAdsManager::Subscribe(const std::shared_ptr<AdMob::BannerView>& view,
                                 std::shared_ptr<AdMob::BannerView> GoogleAdsManager::*field,
                                 const ViewHandlers& handlers) {
    view->OnBannerAdLoaded.Add({this, ViewLoaded}, WhileHeld(view, field, handlers.Loaded));
    view->OnBannerAdLoadFailed.Add({this, ViewLoadFailed},
                                   WhileHeld(view, field, handlers.LoadFailed));
    view->OnAdFullScreenContentOpened.Add({this, ViewOpened},
                                          WhileHeld(view, field, handlers.Opened));
    view->OnAdFullScreenContentClosed.Add({this, ViewClosed},
                                          WhileHeld(view, field, handlers.Closed));
    view->OnAdPaid.Add({this, ViewPaid}, WhileHeld(view, field, handlers.Paid));
}

void GoogleAdsManager::Print(const std::string& str) const {
    if (DebugMode) {
        Engine::LogInfo(str);
    }
}

void GoogleAdsManager::ClearMemory() {
    Engine::PlatformServices& services = Engine::Runtime::Current().Services();
    // Collection goes first, so that assets held only by dead objects count as unused in the next
    // call.
    services.CollectGarbage();
    services.UnloadUnusedAssets();
}

AdMob::AdRequest GoogleAdsManager::CreateAdRequest() const {
    return AdMob::AdRequest{};
}

bool GoogleAdsManager::IsLowMemoryDevice() const {
    const Engine::Ref<AdsManager> facade = AdsManager::Instance();
    // The comparison is strict: with 2000 needed, a device reporting 1999 is low and one reporting
    // 2000 is not.
    return facade->deviceMem < facade->deviceMemNeeded;
}

const std::string& GoogleAdsManager::UnitId(const std::optional<std::string>& field) const {
    if (!ads) {
        throw Engine::MissingObjectError("OrbAds.AdsConfigAndroid");
    }
    return IdText(field);
}

bool GoogleAdsManager::LoadWaitsForAdOnScreen(FullScreenAdsUp::Kind kind, const char* what) const {
    // Nothing is queued here. True only tells the caller to give up, and the closed or failed
    // handler of that kind asks the facade for a new load.
    if (!_adsUp.Up(kind)) {
        return false;
    }
    Print(std::string(what) + " waits: one is on screen, and its close reloads.");
    return true;
}

std::string GoogleAdsManager::PaidText(const char* what, const AdValue& value) {
    return std::string(what) + " (currency: " + value.CurrencyCode +
           ", value: " + std::to_string(value.Value);
}

std::string GoogleAdsManager::AmountText(double amount) {
    std::ostringstream text;
    // Stream formatting drops trailing zeros, so 10.0 becomes "10" where std::to_string would give
    // "10.000000".
    text << amount;
    return text.str();
}

GoogleAdsManager::LocalDateTime GoogleAdsManager::LocalNow() const {
    if (_localClock) {
        return _localClock();
    }
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    // tm_gmtoff is the local offset in seconds east of UTC, daylight saving included. At 10:00 UTC
    // with an offset of 7200 the result reads 12:00.
    return LocalDateTime(now.time_since_epoch() + std::chrono::seconds(local.tm_gmtoff));
}

// --- Initialisation and the app-open ad ------------------------------------------------------

void GoogleAdsManager::InitializeAdmob() {
    AdMob::RequestConfiguration configuration;
    configuration.TestDeviceIds = {"SIMULATOR"};
    configuration.TagForChildDirectedTreatment = AdMob::ChildDirectedTreatment::Unspecified;
    // The configuration is set before Initialize, so that the app-open load started on completion
    // already runs under it.
    Sdk().SetRequestConfiguration(configuration);
    Sdk().Initialize([hop = Hop()](const AdMob::InitializationStatus& status) {
        hop([status](GoogleAdsManager& self) { self.HandleInitCompleteAction(status); });
    });
}

void GoogleAdsManager::HandleInitCompleteAction(const AdMob::InitializationStatus&) {
    Print("Initialization complete.");
    // Queued through a second hop instead of called directly, so the load is separate work and is
    // skipped if the adapter goes away first.
    Hop()([](GoogleAdsManager& self) { self.LoadAppOpenAd(); });
}

// A second initialisation must not make one return to the foreground show two ads, so the
// handler is taken away before it is added.
void GoogleAdsManager::InitializeAppOpen() {
    AdMob::AdMobSdk& sdk = Sdk();
    sdk.AppStateChanged.Remove({this, AppStateHandler});
    sdk.AppStateChanged.Add({this, AppStateHandler}, [hop = Hop()](AdMob::AppState state) {
        hop([state](GoogleAdsManager& self) { self.OnAppStateChanged(state); });
    });
    // Tells OnDestroy that a handler was added under this key and has to be removed.
    _followsAppState = true;
}

void GoogleAdsManager::OnAppStateChanged(AdMob::AppState state) {
    Print("App State is " + std::string(AdMob::AppStateName(state)));
    // CanShowAppOpen is read when the action runs, not when the state was reported.
    Hop()([state](GoogleAdsManager& self) {
        // ShowAppOpenAd and the opened handlers clear CanShowAppOpen, so after a full-screen ad a
        // return to the foreground shows nothing here until the flag is set again.
        if (state == AdMob::AppState::Foreground && self.CanShowAppOpen) {
            AdsManager::Instance()->ShowAppOpenAd();
        }
    });
}

void GoogleAdsManager::LoadAppOpenAd() {
    Print("Requesting App Open ad.");
    ClearMemory();
    // Both checks stand before DestroyAppOpenAd: an ad on screen must not be destroyed under the
    // user, and a usable one needs no replacement.
    if (LoadWaitsForAdOnScreen(FullScreenAdsUp::Kind::AppOpen, "An app open ad load")) {
        return;
    }
    if (IsAppOpenAdAvailable()) {
        return;
    }
    // What is still held at this point has expired or can no longer be shown. It goes even if the
    // unit id then proves empty.
    DestroyAppOpenAd();
    const std::string& unit =
        IsLowMemoryDevice() ? UnitId(ads->LowAppOpenID) : UnitId(ads->AppOpenID);
    if (unit.empty()) {
        return;
    }
    Sdk().LoadAppOpenAd(unit, CreateAdRequest(), Completion(&GoogleAdsManager::OnAppOpenLoaded));
}

void GoogleAdsManager::OnAppOpenLoaded(std::shared_ptr<AdMob::AppOpenAd> ad,
                                       std::optional<AdError> error) {
    if (error) {
        Print("App open ad failed to load with error: " + error->Message);
        return;
    }
    if (!ad) {
        Print("App open ad failed to load.");
        return;
    }
    Print("App Open ad loaded. Please background the app and return.");
    // Happens when two loads overlap: the first ad is already showing when the second arrives. The
    // newcomer is destroyed and the field keeps the one on screen, so its close event still gets
    // through.
    if (_adsUp.Up(FullScreenAdsUp::Kind::AppOpen) && appOpenAd != ad) {
        ad->Destroy();
        return;
    }
    // Two loads may have been in flight: the one held goes before it is replaced.
    if (appOpenAd != ad) {
        DestroyAppOpenAd();
    }
    appOpenAd = ad;
    // The lifetime counts from the load, not from the request. An ad loaded at 09:00 with the
    // four-hour timeout is available until just before 13:00; at 13:00 exactly it is not.
    appOpenExpireTime = LocalNow() + APPOPEN_TIMEOUT;
    Subscribe(appOpenAd, &GoogleAdsManager::appOpenAd,
              {&GoogleAdsManager::OnAppOpenOpened, &GoogleAdsManager::OnAppOpenClosed,
               &GoogleAdsManager::OnAppOpenImpression, &GoogleAdsManager::OnAppOpenClicked,
               &GoogleAdsManager::OnAppOpenFailed, &GoogleAdsManager::OnAppOpenPaid});
}

bool GoogleAdsManager::IsAppOpenAdAvailable() const {
    return appOpenAd && appOpenAd->CanShowAd() && LocalNow() < appOpenExpireTime;
}

void GoogleAdsManager::ShowAppOpenAd() {
    // Cleared even when no ad turns out to be available.
    CanShowAppOpen = false;
    if (IsAppOpenAdAvailable()) {
        // Marked before Show, so that a close or failure event cannot come ahead of the mark it
        // has to clear.
        _adsUp.Showing(FullScreenAdsUp::Kind::AppOpen);
        appOpenAd->Show();
    }
}

void GoogleAdsManager::DestroyAppOpenAd() {
    if (appOpenAd) {
        appOpenAd->Destroy();
        // Emptying the field also silences the ad: WhileHeld handlers act only for the ad the
        // field still holds.
        appOpenAd.reset();
    }
}

void GoogleAdsManager::OnAppOpenOpened() {
    Print("App open ad opened.");
    CanShowAppOpen = false;
    // The banners of all three networks are hidden, whichever one is showing. This view is only
    // hidden, not destroyed, so it can be shown again after the close.
    if (bannerView) {
        bannerView->Hide();
    }
    LevelPlayAdsManager::Instance()->HideBanner();
    MaxAdsManager::Instance()->HideBanner();
    AdsManager::Instance()->AppOpenShown('A');
    LogAdsEvent("ADMOB_AppOpen_Shown");
}

void GoogleAdsManager::OnAppOpenClosed() {
    Print("App open ad closed.");
    // Must come before LoadAd: while the mark stands, LoadWaitsForAdOnScreen turns a reload of
    // this kind away.
    _adsUp.Ended(FullScreenAdsUp::Kind::AppOpen);
    AdsManager::Instance()->LoadAd();
    AdsManager::Instance()->ShowBanner();
    LogAdsEvent("ADMOB_AppOpen_End");
}

void GoogleAdsManager::OnAppOpenImpression() {
    Print("App open ad recorded an impression.");
}

void GoogleAdsManager::OnAppOpenClicked() {
    Print("App open ad recorded a click.");
}

void GoogleAdsManager::OnAppOpenFailed(const AdError& error) {
    Print("App open ad failed to show with error: " + error.Message);
    // Clears the mark ahead of the reload, as on close. ShowBanner is not called here because it
    // is the opened handler that hides the banners.
    _adsUp.Ended(FullScreenAdsUp::Kind::AppOpen);
    AdsManager::Instance()->LoadAd();
    LogAdsEvent("ADMOB_AppOpen_Error");
}

void GoogleAdsManager::OnAppOpenPaid(const AdValue& value) {
    Print(PaidText("App open ad received a paid event.", value));
}

}  // namespace OrbAds
