#pragma once

namespace OrbAds {

enum class ENUM_Device_Type { Tablet = 0, Phone = 1, other = 2 };

// The banner every network is asked for on a tablet.
inline constexpr int TabletBannerWidth = 468;
inline constexpr int TabletBannerHeight = 90;

// Phone or tablet, from the engine's screen size and dpi; sizes the banners of every network.
class DeviceTypeChecker {
public:
    static ENUM_Device_Type GetDeviceType();
    // The same test on given facts, for callers that have them at hand.
    static ENUM_Device_Type GetDeviceType(int width, int height, float dpi);
    // Inches; infinite when the dpi is 0.
    static float DeviceDiagonalSizeInInches();
    static float DeviceDiagonalSizeInInches(int width, int height, float dpi);
};

}  // namespace OrbAds
