/*
 * Shows the AdMob banner and native banner and hands over to another network when AdMob has
 * nothing to show. A request tries the unit for the device's memory tier, a failed load tries the
 * low unit, and a second failure starts a routine that waits, removes the held view and passes on:
 * the banner to LevelPlay, the native banner to MAX. Loading replaces the held view, subscribes to
 * the new one and only then asks for an ad, so the adapter holds at most one view of each kind.
 */
#include "ads/admob/GoogleAdsManager.inl"

namespace OrbAds {

// --- Banner ----------------------------------------------------------------------------------

void GoogleAdsManager::ShowBanner() {
    switch (AdsManager::Instance()->BannerBehaviourOnHide) {
        case AdsManager::BannerBehavior::HideBanner:
            // In this mode a hidden view is kept and simply shown again, without a new ad request.
            // The other mode asks for a fresh view on each show.
            if (bannerView) {
                bannerView->Show();
                return;
            }
            RequestBanner();
            return;
        case AdsManager::BannerBehavior::DestroyBanner:
            RequestBanner();
            return;
    }
}

void GoogleAdsManager::HideBanner() {
    if (bannerView) {
        bannerView->Hide();
    }
}

void GoogleAdsManager::DestroyBanner() {
    if (bannerView) {
        bannerView->Destroy();
        bannerView.reset();
    }
}

void GoogleAdsManager::RequestBanner() {
    // With banners switched off the chain stops here, and no other network is asked either.
    if (!NativeAdsManager::Instance()->CanShowBanner) {
        return;
    }
    // On a low-memory device the first request already uses LowBanner, so a failure tries that
    // same unit once more before the handover.
    const std::string& unit = IsLowMemoryDevice() ? UnitId(ads->LowBanner) : UnitId(ads->BannerID);
    // With no unit there is nothing to ask AdMob for: the next network takes over, and the
    // fallback removes whatever banner is held when it does.
    if (unit.empty()) {
        StartRoutine(OnBannerFailed());
        return;
    }
    ClearMemory();
    LoadBannerView(unit, &GoogleAdsManager::OnFirstBannerLoadFailed);
}

void GoogleAdsManager::RequestSecondBanner() {
    // Asked again because the first failure arrives some time after the request, and the switch
    // may have changed since.
    if (!NativeAdsManager::Instance()->CanShowBanner) {
        return;
    }
    const std::string& unit = UnitId(ads->LowBanner);
    if (unit.empty()) {
        StartRoutine(OnBannerFailed());
        return;
    }
    LoadBannerView(unit, &GoogleAdsManager::OnSecondBannerLoadFailed);
}

void GoogleAdsManager::LoadBannerView(const std::string& unit,
                                      void (GoogleAdsManager::*onFailed)(const AdError&)) {
    // The old view goes before the new one is created, so two banners never overlap and late
    // events of the old one no longer match the field.
    DestroyBanner();
    bannerView = CreateBanner(unit);
    // With banner type None the old view is already gone and nothing replaces it. This is not a
    // load failure, so the fallback does not start.
    if (!bannerView) {
        return;
    }
    // The view has to be in the field before its events arrive, since they count only while it is
    // held there, and the handlers have to be in place before LoadAd so that no answer is missed.
    Subscribe(bannerView, &GoogleAdsManager::bannerView,
              {&GoogleAdsManager::OnBannerLoaded, onFailed, &GoogleAdsManager::OnViewOpened,
               &GoogleAdsManager::OnViewClosed, &GoogleAdsManager::OnViewPaid});
    bannerView->LoadAd(CreateAdRequest());
}

std::shared_ptr<AdMob::BannerView> GoogleAdsManager::CreateBanner(const std::string& unit) const {
    AdMob::AdSize size;
    switch (AdsManager::Instance()->Banner) {
        case AdsManager::BannerType::SmallBanner:
            size = IsTablet() ? AdMob::AdSize::Custom(TabletBannerWidth, TabletBannerHeight)
                              : AdMob::AdSize::Banner();
            break;
        case AdsManager::BannerType::LargeBanner:
            // The height is worked out for the orientation at the moment the view is created.
            size = AdMob::AdSize::CurrentOrientationAnchoredAdaptive(AdMob::AdSize::FullWidth);
            break;
        case AdsManager::BannerType::None:
        default:
            return nullptr;
    }
    // The banner sits at the top and the native banner at the bottom left, so the two can be on
    // screen together.
    return Sdk().CreateBannerView(unit, size, AdMob::AdPosition::Top);
}

Engine::Routine GoogleAdsManager::OnBannerFailed() {
    co_await Engine::WaitRealSeconds{FallbackDelaySeconds};
    // Checked after the wait, because the field may have changed meanwhile. Whatever is held now
    // is removed before LevelPlay shows its banner.
    if (bannerView) {
        bannerView->Hide();
        DestroyBanner();
    }
    LevelPlayAdsManager::Instance()->ShowBanner();
}

void GoogleAdsManager::OnBannerLoaded() {
    Print("Banner ad loaded.");
    // The other networks' banners stay up until this one has really loaded, and are hidden now so
    // that only one remains.
    MaxAdsManager::Instance()->HideBanner();
    LevelPlayAdsManager::Instance()->HideBanner();
    LogAdsEvent("ad_impression_ADMOB_Banner");
}

void GoogleAdsManager::OnFirstBannerLoadFailed(const AdError& error) {
    Print("Banner ad failed to load with error: " + error.Message);
    RequestSecondBanner();
}

void GoogleAdsManager::OnSecondBannerLoadFailed(const AdError& error) {
    Print("Banner ad failed to load with error: " + error.Message);
    // End of the AdMob chain: there is no third unit, so the handover starts.
    StartRoutine(OnBannerFailed());
}

void GoogleAdsManager::OnViewOpened() {
    // The banner and the native banner share the opened, closed and paid handlers, so these log
    // lines do not tell which view reported.
    Print("Banner ad opening.");
}

void GoogleAdsManager::OnViewClosed() {
    Print("Banner ad closed.");
}

void GoogleAdsManager::OnViewPaid(const AdValue& value) {
    Print(PaidText("Banner ad received a paid event.", value));
}

// --- Native banner ---------------------------------------------------------------------------

void GoogleAdsManager::ShowNativeBanner() {
    switch (AdsManager::Instance()->NativeBehaviourOnHide) {
        case AdsManager::NativeBehavior::HideNative:
            if (nativeBanner) {
                nativeBanner->Show();
                return;
            }
            RequestNativeBanner();
            return;
        case AdsManager::NativeBehavior::DestroyNative:
            // A held view is not reused in this mode; LoadNativeView destroys it once the request
            // gets that far.
            RequestNativeBanner();
            return;
    }
}

void GoogleAdsManager::HideNativeBanner() {
    if (nativeBanner) {
        nativeBanner->Hide();
    }
}

void GoogleAdsManager::DestroyNativeBanner() {
    if (nativeBanner) {
        nativeBanner->Destroy();
        nativeBanner.reset();
    }
}

void GoogleAdsManager::RequestNativeBanner() {
    if (!NativeAdsManager::Instance()->CanShowNative) {
        return;
    }
    const std::string& unit =
        IsLowMemoryDevice() ? UnitId(ads->LowNativeBanner) : UnitId(ads->NativeBanner);
    // As for the banner: no unit, no request; the fallback hands over.
    if (unit.empty()) {
        StartRoutine(OnNativeFailed());
        return;
    }
    LoadNativeView(unit, &GoogleAdsManager::OnFirstNativeLoadFailed);
}

void GoogleAdsManager::RequestSecondNativeBanner() {
    // The switch is read again for the second link, as for the banner; when it is off, the chain
    // ends without a handover.
    if (!NativeAdsManager::Instance()->CanShowNative) {
        return;
    }
    const std::string& unit = UnitId(ads->LowNativeBanner);
    if (unit.empty()) {
        StartRoutine(OnNativeFailed());
        return;
    }
    LoadNativeView(unit, &GoogleAdsManager::OnSecondNativeLoadFailed);
}

void GoogleAdsManager::LoadNativeView(const std::string& unit,
                                      void (GoogleAdsManager::*onFailed)(const AdError&)) {
    // No check for a missing view follows, unlike in LoadBannerView, because CreateNativeBanner
    // has no branch that declines to make one.
    DestroyNativeBanner();
    nativeBanner = CreateNativeBanner(unit);
    Subscribe(nativeBanner, &GoogleAdsManager::nativeBanner,
              {&GoogleAdsManager::OnNativeLoaded, onFailed, &GoogleAdsManager::OnViewOpened,
               &GoogleAdsManager::OnViewClosed, &GoogleAdsManager::OnViewPaid});
    nativeBanner->LoadAd(CreateAdRequest());
}

// Whatever the banner type says.
std::shared_ptr<AdMob::BannerView> GoogleAdsManager::CreateNativeBanner(
    const std::string& unit) const {
    // Tablets get a square, its one constant serving as both width and height; other devices get
    // the standard medium rectangle.
    const AdMob::AdSize size = IsTablet()
                                   ? AdMob::AdSize::Custom(TabletNativeSide, TabletNativeSide)
                                   : AdMob::AdSize::MediumRectangle();
    return Sdk().CreateBannerView(unit, size, AdMob::AdPosition::BottomLeft);
}

Engine::Routine GoogleAdsManager::OnNativeFailed() {
    co_await Engine::WaitRealSeconds{FallbackDelaySeconds};
    if (nativeBanner) {
        nativeBanner->Hide();
        DestroyNativeBanner();
    }
    const Engine::Ref<MaxAdsManager> max = MaxAdsManager::Instance();
    // MAX is asked first whether it can load one. If it cannot, the chain ends here with no native
    // banner shown.
    if (max->CanLoadNativeBanner()) {
        max->ShowNativeBanner();
    }
}

void GoogleAdsManager::OnNativeLoaded() {
    Print("Banner ad loaded.");
    // Only MAX is told to hide, since it is the network OnNativeFailed hands over to.
    MaxAdsManager::Instance()->HideNativeBanner();
    LogAdsEvent("ad_impression_ADMOB_N_Banner");
}

void GoogleAdsManager::OnFirstNativeLoadFailed(const AdError& error) {
    Print("Banner ad failed to load with error: " + error.Message);
    RequestSecondNativeBanner();
}

void GoogleAdsManager::OnSecondNativeLoadFailed(const AdError& error) {
    Print("Banner ad failed to load with error: " + error.Message);
    StartRoutine(OnNativeFailed());
}

}  // namespace OrbAds
