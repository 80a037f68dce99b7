#pragma once

// What the three source files of GoogleAdsManager share: handler numbers, sizes and the
// templates that bring SDK answers to the main thread. Included by those files only.

#include "ads/admob/GoogleAdsManager.h"

#include <ctime>
#include <sstream>
#include <tuple>
#include <type_traits>

#include "ads/analytics/OrbAnalytics.h"
#include "ads/bootstrap/NativeAdsManager.h"
#include "ads/config/AdsConfigLoader.h"
#include "ads/device/DeviceTypeChecker.h"
#include "ads/facade/AdsManager.h"
#include "ads/levelplay/LevelPlayAdsManager.h"
#include "ads/max/MaxAdsManager.h"
#include "engine/device/PlatformServices.h"
#include "engine/object/MissingObjectError.h"
#include "engine/reflect/Reflector.h"
#include "engine/routine/Waits.h"
#include "engine/runtime/Engine.h"
#include "sdks/Sdks.h"

namespace OrbAds {

namespace AdMob = Sdks::AdMob;

namespace {

// Each subscriber's handlers are told apart by number, so one can be taken away again.
enum HandlerNumber { AppStateHandler = 1 };
enum FullScreenHandlerNumber { Opened = 1, Closed, Impression, Click, Failed, Paid };
enum ViewHandlerNumber { ViewLoaded = 1, ViewLoadFailed, ViewOpened, ViewClosed, ViewPaid };

constexpr double FallbackDelaySeconds = 0.1;
// The tablet's native-banner size.
constexpr int TabletNativeSide = 400;

inline bool IsTablet() {
    return DeviceTypeChecker::GetDeviceType() == ENUM_Device_Type::Tablet;
}

}  // namespace

template <class Ad>
AdMob::AdMobSdk::LoadCompletion<Ad> GoogleAdsManager::Completion(
    void (GoogleAdsManager::*handler)(std::shared_ptr<Ad>, std::optional<AdError>)) {
    return [hop = Hop(), handler](std::shared_ptr<Ad> ad, std::optional<AdError> error) {
        hop([handler, ad = std::move(ad), error = std::move(error)](GoogleAdsManager& self) {
            (self.*handler)(ad, error);
        });
    };
}

template <class Ad, class... Args>
std::function<void(Args...)> GoogleAdsManager::WhileHeld(
    const std::shared_ptr<Ad>& ad, std::shared_ptr<Ad> GoogleAdsManager::*field,
    void (GoogleAdsManager::*handler)(Args...)) {
    std::weak_ptr<Ad> weak = ad;
    return [hop = Hop(), weak, field, handler](Args... args) {
        hop([weak, field, handler,
             values = std::make_tuple(std::decay_t<Args>(args)...)](GoogleAdsManager& self) {
            if (field) {
                const std::shared_ptr<Ad> live = weak.lock();
                if (!live || self.*field != live) {
                    return;
                }
            }
            std::apply([&self, handler](const auto&... each) { (self.*handler)(each...); }, values);
        });
    };
}

template <class Ad>
void GoogleAdsManager::Subscribe(const std::shared_ptr<Ad>& ad,
                                 std::shared_ptr<Ad> GoogleAdsManager::*field,
                                 const FullScreenHandlers& handlers) {
    ad->OnAdFullScreenContentOpened.Add({this, Opened}, WhileHeld(ad, field, handlers.Opened));
    ad->OnAdFullScreenContentClosed.Add({this, Closed}, WhileHeld(ad, field, handlers.Closed));
    ad->OnAdImpressionRecorded.Add({this, Impression}, WhileHeld(ad, field, handlers.Impression));
    ad->OnAdClicked.Add({this, Click}, WhileHeld(ad, field, handlers.Click));
    ad->OnAdFullScreenContentFailed.Add({this, Failed}, WhileHeld(ad, field, handlers.Failed));
    ad->OnAdPaid.Add({this, Paid}, WhileHeld(ad, field, handlers.Paid));
}

}  // namespace OrbAds
