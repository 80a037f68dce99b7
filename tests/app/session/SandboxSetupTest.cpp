/*
 * Attaches a sandbox profile to a fresh headless runtime and checks which seed and sections it
 * ends up with. Start must come before Profile, which looks the profile up through the driver that
 * Start made.
 */
#include <gtest/gtest.h>

#include <memory>

#include "app/session/SandboxSetup.h"
#include "engine/backend/headless/HeadlessDriver.h"
#include "sdks/sandbox/SandboxProfile.h"
#include "tests/app/support/AppContent.h"

namespace AppTests {
namespace {

class SandboxSetupTest : public ::testing::Test {
protected:
    // The returned runtime belongs to the driver, so a reference to it is good only until the next
    // Start.
    Engine::Runtime& Start() {
        _driver.reset();  // one runtime at a time
        Engine::HeadlessOptions options;
        options.ContentDir = Content.Path();
        options.DataDir = Data.Path;
        _driver = std::make_unique<Engine::HeadlessDriver>(options);
        return _driver->GetRuntime();
    }
    Sdks::SandboxProfile& Profile() { return Sdks::SandboxProfile::For(_driver->GetRuntime()); }

    AppContent Content{false};
    EngineTests::TempFolder Data;

private:
    // Declared last and so destroyed first: the runtime is gone before the folders it was given
    // are removed.
    std::unique_ptr<Engine::HeadlessDriver> _driver;
};

TEST_F(SandboxSetupTest, ASeedReplacesTheDefaultProfilesSeedAndKeepsTheRest) {
    GlimmoApp::AttachSandboxProfile(Start(), std::nullopt, 7);
    EXPECT_EQ(Profile().Seed(), 7u);
    EXPECT_EQ(Profile().Section("admob")["interstitial"]["fill"], 0.9);
}

TEST_F(SandboxSetupTest, AGivenProfileIsUsedWithItsOwnSeedUnlessOneIsGiven) {
    Content.Write("mine.json", R"({"seed": 3, "consent": {"geography": "EEA"}})");
    GlimmoApp::AttachSandboxProfile(Start(), Content.Path() / "mine.json", std::nullopt);
    EXPECT_EQ(Profile().Seed(), 3u);
    EXPECT_EQ(Profile().Section("consent")["geography"], "EEA");
    // A given file replaces the default profile instead of being merged into it: it has no admob
    // section, so none is found.
    EXPECT_TRUE(Profile().Section("admob").empty());

    GlimmoApp::AttachSandboxProfile(Start(), Content.Path() / "mine.json", 11);
    EXPECT_EQ(Profile().Seed(), 11u);
    EXPECT_EQ(Profile().Section("consent")["geography"], "EEA");
}

TEST_F(SandboxSetupTest, AnUnreadableProfileLeavesTheDefaultsWithTheSeed) {
    GlimmoApp::AttachSandboxProfile(Start(), Content.Path() / "missing.json", 5);
    EXPECT_EQ(Profile().Seed(), 5u);
    // A missing file gives an empty profile, not the default one with its fill of 0.9; only the
    // seed is set.
    EXPECT_TRUE(Profile().Section("admob").empty());
}

}  // namespace
}  // namespace AppTests
