#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/facade/AdsManager.h"
#include "engine/runtime/Engine.h"
#include "sdks/sandbox/SandboxAdStage.h"
#include "tests/game/support/StageFixture.h"

namespace GameTests {
namespace {

using ::testing::Contains;
using ::testing::IsEmpty;
using ::testing::IsSupersetOf;

// The stage over the whole ads package as the game starts it, with the sandbox networks of the
// game's own profile answering: the player's requests reach real (sandbox) ads and the game
// goes on whatever they do.
class StageSessionTest : public StageFixture {
protected:
    Sdks::SandboxAdStage& AdStage() { return Sdks::SandboxAdStage::For(Runtime()); }
    std::string Showing() {
        const auto* top = AdStage().Top();
        return top ? top->Ad.Network + "." + Sdks::AdKindName(top->Ad.Kind) : "";
    }
    // Whether some network was asked to show a rewarded kind of ad.
    bool RewardedShowAsked() {
        for (const auto& record : Driver().TraceRecords().OfKind("ad")) {
            const std::string format = record.Fields.value("format", std::string());
            if (record.Fields.value("what", std::string()).starts_with("Show") &&
                (format == "rewarded" || format == "rewardedInterstitial")) {
                return true;
            }
        }
        return false;
    }
    std::vector<std::string> Problems() {
        std::vector<std::string> problems;
        for (const auto& line : Driver().Log().Lines()) {
            if (line.Level != Engine::LogLevel::Info) {
                problems.push_back(line.Text);
            }
        }
        return problems;
    }
};

TEST_F(StageSessionTest, APlayerFillsTheStageMutesASlotAndUnlocksAnIconOverRealAds) {
    Options.WholeAdsPackage = true;
    BuildStage();
    // The ads start: consent, networks, the first banner and app-open ad.
    Driver().Advance(14);
    ASSERT_TRUE(AdsPackageReady());
    while (AdStage().CloseTop()) {
    }
    Driver().Advance(2);
    ASSERT_EQ(Showing(), "");
    const size_t mark = EventMark();

    DragIconToSlot(0, 0);
    DragIconToSlot(1, 1);
    Driver().Advance(2.5);
    EXPECT_TRUE(Slots[0].Dabu->isEquipped);
    EXPECT_TRUE(Slots[1].Dabu->isEquipped);
    EXPECT_FALSE(SlotOnsets(0).empty());
    EXPECT_FALSE(SlotOnsets(1).empty());

    // Mute slot 0 from its panel: an interstitial comes up and the countdown starts again.
    Countdown->adTimer = 10;
    Driver().Tap(SlotPoint(0).X, SlotPoint(0).Y);
    ASSERT_TRUE(Slots[0].Panel->ActiveInHierarchy());
    const Engine::Vector2 mute = UiPoint(Slots[0].MuteCurrent->GetGameObject());
    Driver().Tap(mute.X, mute.Y);
    EXPECT_TRUE(Slots[0].Dabu->isMuted);
    EXPECT_NE(Showing(), "");
    EXPECT_NEAR(Countdown->adTimer, Countdown->forceAdTime, 0.1);
    Driver().Advance(8);
    EXPECT_EQ(Showing(), "");
    EXPECT_FLOAT_EQ(Runtime().GetTime().TimeScale(), 1);

    // The fourth icon is locked; its overlay asks for a rewarded ad and unlocks it at once.
    ASSERT_FALSE(Icons[3].Drag->CanDrag);
    Engine::GameObject* overlay = World().FindObject("Canvas/Tray/Icon3/RuntimeButton");
    ASSERT_NE(overlay, nullptr);
    const Engine::Vector2 lock = UiPoint(*overlay);
    Driver().Tap(lock.X, lock.Y);
    EXPECT_TRUE(Icons[3].Drag->CanDrag);
    // Whether the network then shows its ad or fails to, the icon stays unlocked.
    EXPECT_TRUE(RewardedShowAsked());
    Driver().Advance(1);
    EXPECT_TRUE(Icons[3].Drag->CanDrag);
    AdStage().CloseTop();
    Driver().Advance(2);

    std::vector<std::string> events = Events(mark);
    EXPECT_THAT(events, Contains("CurrentSoundMuted_Mode1"));
    EXPECT_THAT(events, IsSupersetOf({"ADMOB_Inter_Shown", "ADMOB_Inter_End"}));
    EXPECT_EQ(GlimmoEncore::Glimmo::EquipCount(), 2);
    EXPECT_THAT(Problems(), IsEmpty());
}

}  // namespace
}  // namespace GameTests
