/*
 * Checks how DeviceTypeChecker sorts screens into phones and tablets. The parameterised cases pass
 * width, height and dpi directly and need no engine, while the last fixture starts one with a
 * chosen device profile and calls the overload that reads the running device.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <ostream>

#include "ads/device/DeviceTypeChecker.h"
#include "tests/engine/support/EngineFixture.h"

namespace AdsTests {
namespace {

using OrbAds::DeviceTypeChecker;
using OrbAds::ENUM_Device_Type;

struct ScreenCase {
    const char* Name;
    int Width;
    int Height;
    float Dpi;
    ENUM_Device_Type Expected;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const ScreenCase& c, std::ostream* out) {
    *out << c.Name;
}

class DeviceTypeTest : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(DeviceTypeTest, SortsScreensByAspectAndDiagonal) {
    const ScreenCase& screen = GetParam();
    // The diagonal decides between screens of equal shape: 1920x1200 is about 2264 pixels across,
    // which is 7.0 inches at 323.4 dpi and 6.5 at 348.5.
    EXPECT_EQ(DeviceTypeChecker::GetDeviceType(screen.Width, screen.Height, screen.Dpi),
              screen.Expected)
        << screen.Name;
}

// A 20:9 screen has quotient 2; a 16:10 screen of 7 inches is a tablet's, of 6.5 a phone's.
INSTANTIATE_TEST_SUITE_P(
    Screens, DeviceTypeTest,
    ::testing::Values(ScreenCase{"phone 6.7in 20:9", 2400, 1080, 393, ENUM_Device_Type::Phone},
                      ScreenCase{"20:9 held upright", 1080, 2400, 120, ENUM_Device_Type::Phone},
                      ScreenCase{"7in 16:10", 1920, 1200, 323.4f, ENUM_Device_Type::Tablet},
                      ScreenCase{"6.5in 16:10", 1920, 1200, 348.5f, ENUM_Device_Type::Phone},
                      ScreenCase{"16:9 phone", 1920, 1080, 420, ENUM_Device_Type::Phone},
                      ScreenCase{"10in tablet", 1920, 1200, 224, ENUM_Device_Type::Tablet},
                      ScreenCase{"dpi 0, 16:10", 1920, 1200, 0, ENUM_Device_Type::Tablet},
                      ScreenCase{"dpi 0, 2:1", 2000, 1000, 0, ENUM_Device_Type::Phone}),
    [](const auto& screen) {
        // Test names may hold only letters, digits and underscores, so "7in 16:10" becomes
        // "7in_16_10".
        std::string name = screen.param.Name;
        for (char& c : name) {
            // isalnum is undefined for negative values, which a plain char can have, hence the
            // cast.
            if (!std::isalnum(static_cast<unsigned char>(c))) {
                c = '_';
            }
        }
        return name;
    });

TEST(DeviceDiagonalTest, IsInfiniteWithoutDpi) {
    // An infinite diagonal passes any minimum size, so a screen without dpi is sorted by its
    // aspect alone, as the two "dpi 0" rows show.
    EXPECT_TRUE(std::isinf(DeviceTypeChecker::DeviceDiagonalSizeInInches(1920, 1200, 0)));
    // The diagonal is about 2203 pixels, and 2203 / 420 gives 5.245.
    EXPECT_NEAR(DeviceTypeChecker::DeviceDiagonalSizeInInches(1920, 1080, 420), 5.245f, 0.01f);
}

class DeviceTypeProfileTest : public EngineTests::EngineFixture {
protected:
    // Reads the name kept by Use, so a new device takes effect with the next start of the engine.
    void Configure(Engine::HeadlessOptions& options) override { options.Device = _device; }
    void Use(std::string device) {
        _device = std::move(device);
        // Must be written before Restart, which starts the engine on the named profile. Its 2264
        // pixel diagonal at 224 dpi makes 10.1 inches.
        Content.Write("devices/tablet-10.json",
                      R"({"screenWidth": 1920, "screenHeight": 1200, "dpi": 224})");
        Restart();
    }
    std::string _device;
};

TEST_F(DeviceTypeProfileTest, ReadsTheRunningDevice) {
    EXPECT_EQ(DeviceTypeChecker::GetDeviceType(), ENUM_Device_Type::Phone);
    Use("tablet-10");
    EXPECT_EQ(DeviceTypeChecker::GetDeviceType(), ENUM_Device_Type::Tablet);
}

}  // namespace
}  // namespace AdsTests
