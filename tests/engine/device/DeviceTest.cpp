/*
 * Checks device profiles, the device a running engine builds from one, and the platform services
 * for opening addresses and releasing assets. A profile that cannot be used is logged and replaced
 * by the default phone, so a load yields a usable profile either way. The runtime tests observe
 * results through the driver's log and trace and through a recording opener.
 */
#include <gtest/gtest.h>

#include "engine/content/TextAsset.h"
#include "engine/device/Device.h"
#include "engine/device/PlatformServices.h"
#include "tests/engine/support/EngineFixture.h"

namespace EngineTests {
namespace {

// Climbs three levels from the fixtures path and enters content there: /a/b/c/d gives /a/content.
// A trailing slash in the macro would use up one of the climbs.
std::filesystem::path ShippedContent() {
    return std::filesystem::path(GLIMMO_TEST_FIXTURES).parent_path().parent_path().parent_path() /
           "content";
}

TEST(DeviceProfiles, ShippedProfilesLoadCleanly) {
    struct Case {
        const char* Name;
        Engine::Platform Platform;
        int32_t MemoryMB;
    };
    const Case cases[] = {
        {"phone", Engine::Platform::Android, 4096},
        {"low-memory-phone", Engine::Platform::Android, 2048},
        {"phone-20x9", Engine::Platform::Android, 6144},
        {"tablet-10", Engine::Platform::Android, 4096},
        {"iphone", Engine::Platform::IOS, 4096},
        {"ipad", Engine::Platform::IOS, 8192},
    };
    for (const Case& c : cases) {
        // A fresh logger for each profile ties any complaint to the profile that caused it.
        Engine::Logger log;
        auto capture = std::make_shared<Engine::CaptureLogSink>();
        log.AddSink(capture);
        Engine::DeviceProfile profile = Engine::Device::LoadProfile(ShippedContent(), c.Name, log);
        // A failed load still returns a profile, so the empty log is what shows that the shipped
        // file itself was used.
        EXPECT_TRUE(capture->Lines().empty()) << c.Name;
        EXPECT_EQ(profile.Platform, c.Platform) << c.Name;
        EXPECT_EQ(profile.MemoryMB, c.MemoryMB) << c.Name;
        EXPECT_GT(profile.ScreenWidth, profile.ScreenHeight) << c.Name << " is held sideways";
    }
}

TEST(DeviceProfiles, TheTallPhoneIsTwentyByNine) {
    Engine::Logger log;
    auto profile = Engine::Device::LoadProfile(ShippedContent(), "phone-20x9", log);
    // The cast comes before the division; in whole numbers a 2400 by 1080 screen would give 2
    // instead of 2.22.
    EXPECT_FLOAT_EQ(static_cast<float>(profile.ScreenWidth) / profile.ScreenHeight, 20.0f / 9.0f);
}

TEST(DeviceProfiles, BadProfilesAreNamedAndGiveTheDefaultPhone) {
    TempFolder content;
    content.Write("devices/broken.json", "{ not json");
    content.Write("devices/unknown.json", R"({"model": "X", "colour": "red"})");
    content.Write("devices/flat.json", R"({"screenWidth": 0})");
    content.Write("devices/typed.json", R"({"memoryMB": "lots"})");
    for (const char* name : {"missing", "broken", "unknown", "flat", "typed", "../escape"}) {
        Engine::Logger log;
        auto capture = std::make_shared<Engine::CaptureLogSink>();
        log.AddSink(capture);
        Engine::DeviceProfile profile = Engine::Device::LoadProfile(content.Path, name, log);
        // The unknown case sets a model of its own next to the unknown member, so this also shows
        // that a bad file is dropped whole and not applied in part.
        EXPECT_EQ(profile.Model, Engine::DeviceProfile().Model) << name;
        ASSERT_FALSE(capture->Lines().empty()) << name;
        EXPECT_TRUE(capture->Contains("default phone")) << name;
        // For these two names only the mention of the default phone is required, not a file name.
        if (std::string(name) != "../escape" && std::string(name) != "missing") {
            EXPECT_TRUE(capture->Contains(std::string(name) + ".json")) << name;
        }
    }
}

class DeviceInRuntime : public EngineFixture {
protected:
    // The profile is written here, along with the option that selects it, so that it is in place
    // when the runtime looks for it.
    void Configure(Engine::HeadlessOptions& options) override {
        Content.Write("devices/slate.json",
                      R"({"model": "Slate", "screenWidth": 2000, "screenHeight": 1200,
                          "dpi": 240, "platform": "iOS", "internet": "CarrierData"})");
        options.Device = "slate";
    }
};

TEST_F(DeviceInRuntime, TheRuntimeUsesTheChosenProfileAndTracesConnectivity) {
    Engine::Device& device = Runtime().GetDevice();
    EXPECT_EQ(device.Model(), "Slate");
    EXPECT_EQ(device.ScreenWidth(), 2000);
    EXPECT_EQ(device.GetPlatform(), Engine::Platform::IOS);
    // The slate profile leaves out memoryMB.
    EXPECT_EQ(device.MemoryMB(), 4096) << "a missing member keeps its default";
    EXPECT_TRUE(device.IsInternetReachable());

    device.SetReachability(Engine::NetworkReachability::NotReachable);
    // Setting the same value again is no change, so the two calls must leave a single trace
    // record.
    device.SetReachability(Engine::NetworkReachability::NotReachable);
    EXPECT_FALSE(device.IsInternetReachable());
    auto records = Driver().TraceRecords().OfKind("reachability");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].Fields["value"], "NotReachable");
}

class PlatformServicesTest : public EngineFixture {};

TEST_F(PlatformServicesTest, OnlyAddressesWithASchemeAreOpened) {
    Engine::PlatformServices& services = Runtime().Services();
    EXPECT_TRUE(services.OpenUrl("https://example.org/privacy?a=1&b=2"));
    EXPECT_TRUE(services.OpenUrl("market://details?id=com.example.game"));
    // These lack a scheme, start it with a digit or a dash, leave it empty, or have a space or
    // line break in the address.
    for (const char* refused : {"", "example.org", "--help https://x", "1http://x", "://x",
                                "https://x\nrm -rf /", "ht tp://x"}) {
        EXPECT_FALSE(services.OpenUrl(refused)) << refused;
    }
    // Casting to a reference throws when the opener is of another type, so the test fails here
    // instead of going on with null.
    auto& opener = dynamic_cast<Engine::RecordingUrlOpener&>(services.Opener());
    EXPECT_EQ(opener.Opened(), (std::vector<std::string>{"https://example.org/privacy?a=1&b=2",
                                                         "market://details?id=com.example.game"}));
    // Only opened addresses are traced; each of the seven refusals logs one error instead.
    EXPECT_EQ(Driver().TraceRecords().OfKind("url").size(), 2u);
    EXPECT_EQ(Driver().Log().Count(Engine::LogLevel::Error), 7u);
}

TEST_F(PlatformServicesTest, MemoryReleaseDropsOnlyUnheldAssets) {
    Content.Write("text/kept.txt", "a");
    Content.Write("text/dropped.txt", "b");
    auto kept = Runtime().GetResources().Load<Engine::TextAsset>("kept");
    // The returned handle is a temporary that is gone after this statement, so nothing in the test
    // holds this asset any longer.
    ASSERT_TRUE(Runtime().GetResources().Load<Engine::TextAsset>("dropped"));
    Runtime().Services().CollectGarbage();
    EXPECT_EQ(Runtime().Services().UnloadUnusedAssets(), 1u);
    // The held asset must still be the same object, not a second copy read from disk.
    EXPECT_EQ(Runtime().GetResources().Load<Engine::TextAsset>("kept"), kept);
}

}  // namespace
}  // namespace EngineTests
