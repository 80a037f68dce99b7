/*
 * Sorts a screen into phone or tablet by its shape and its diagonal in inches. The overloads
 * without parameters read the current device and pass its facts to the ones that calculate, so
 * both routes give the same result.
 */
#include "ads/device/DeviceTypeChecker.h"

#include <algorithm>
#include <cmath>

#include "engine/device/Device.h"
#include "engine/runtime/Runtime.h"

namespace OrbAds {

namespace {

constexpr float PhoneDiagonalInches = 6.5f;

const Engine::Device& CurrentDevice() {
    return Engine::Runtime::Current().GetDevice();
}

}  // namespace

ENUM_Device_Type DeviceTypeChecker::GetDeviceType() {
    const Engine::Device& device = CurrentDevice();
    return GetDeviceType(device.ScreenWidth(), device.ScreenHeight(), device.Dpi());
}

// Orientation does not matter. For example, 1080 x 2400 gives quotient 2, a phone at any dpi; 2560
// x 1600 at 320 dpi gives quotient 1 and 8 x 5 inches, a diagonal of about 9.4, so a tablet. A
// diagonal of exactly 6.5 still counts as a phone.
ENUM_Device_Type DeviceTypeChecker::GetDeviceType(int width, int height, float dpi) {
    const int longer = std::max(width, height);
    const int shorter = std::min(width, height);
    // Whole-number quotient: a screen at least twice as long as it is wide is a phone's.
    const int quotient = shorter > 0 ? longer / shorter : 0;
    const float diagonal = DeviceDiagonalSizeInInches(width, height, dpi);
    return (quotient > 1 || diagonal <= PhoneDiagonalInches) ? ENUM_Device_Type::Phone
                                                             : ENUM_Device_Type::Tablet;
}

float DeviceTypeChecker::DeviceDiagonalSizeInInches() {
    const Engine::Device& device = CurrentDevice();
    return DeviceDiagonalSizeInInches(device.ScreenWidth(), device.ScreenHeight(), device.Dpi());
}

float DeviceTypeChecker::DeviceDiagonalSizeInInches(int width, int height, float dpi) {
    const float inchesWide = static_cast<float>(width) / dpi;
    const float inchesHigh = static_cast<float>(height) / dpi;
    return std::sqrt(inchesWide * inchesWide + inchesHigh * inchesHigh);
}

}  // namespace OrbAds
