#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Sdks::AdMob {

// Why a load or a show did not work. A failed load answers one of these.
struct AdError {
    int Code = 0;
    std::string Message;
};

// The kinds of AdError::Code.
namespace AdErrorCode {
constexpr int Internal = 0;
constexpr int InvalidRequest = 1;
constexpr int NetworkError = 2;
constexpr int NoFill = 3;
constexpr int ShowFailed = 4;
// A show of an ad that was shown already.
constexpr int AdReused = 5;
}  // namespace AdErrorCode

// What an ad earned, as its paid event reports it.
struct AdValue {
    std::string CurrencyCode;
    // Millionths of the currency unit.
    int64_t Value = 0;
};

// What a rewarded ad grants once the user has earned it.
struct Reward {
    std::string Type;
    double Amount = 0;
};

// Where the app went, as the app-state notifier reports it.
enum class AppState { Background, Foreground };
// "Background", "Foreground".
std::string_view AppStateName(AppState state);

// How ad requests are to treat the app's audience. Unspecified is a setting of its own: the
// app says it leaves the question open.
enum class ChildDirectedTreatment { Unspecified, True, False };

// Settings that apply to every ad request of the app.
struct RequestConfiguration {
    // Devices that get test ads ("SIMULATOR" for emulators).
    std::vector<std::string> TestDeviceIds;
    ChildDirectedTreatment TagForChildDirectedTreatment = ChildDirectedTreatment::Unspecified;
};

// One ad request's targeting; the game sends empty ones.
struct AdRequest {
    std::vector<std::string> Keywords;
    std::map<std::string, std::string> Extras;
};

// The size of a banner view, in density-independent pixels (pixels × 160 / dpi), the SDK's
// units.
struct AdSize {
    // A width that stands for the device's whole screen width in the SDK's units, in the
    // orientation the screen has when the view is made; the SDK resolves it then.
    static constexpr int FullWidth = -1;

    int Width = 0;
    // 0 for an adaptive size: the SDK chooses the height for the width.
    int Height = 0;
    // An anchored adaptive banner: the full-width strip whose height the SDK picks.
    bool Adaptive = false;

    // The standard banner, 320 by 50.
    static AdSize Banner() { return {320, 50, false}; }
    // The medium rectangle, 300 by 250.
    static AdSize MediumRectangle() { return {300, 250, false}; }
    static AdSize Custom(int width, int height) { return {width, height, false}; }
    // The anchored adaptive banner for the screen's current orientation at `width`
    // (FullWidth for the whole screen).
    static AdSize CurrentOrientationAnchoredAdaptive(int width) { return {width, 0, true}; }

    bool operator==(const AdSize&) const = default;
};

// Where a banner view is placed on the screen; Top and Bottom are centred horizontally.
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

// How far the SDK got with one of its mediation adapters at initialisation.
enum class AdapterState { NotReady, Ready };

// What the SDK's initialisation reports: a state per mediation adapter, by adapter name.
struct InitializationStatus {
    std::map<std::string, AdapterState> Adapters;
};

}  // namespace Sdks::AdMob
