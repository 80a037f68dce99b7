/*
 * Checks the ads test panel as an object tree: that its buttons, messages, canvas and native
 * screen are wired together, and that it opens, outlives a scene load, closes, and stays shut
 * without its template. The tests inspect live engine objects and the log, not ad traffic. The
 * button test compares three sources with one another: the click bindings found in the tree, the
 * messages the script declares, and the set of operation names kept here. Adding or renaming an
 * operation therefore means changing all three together.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "ads/bootstrap/NativeAdsManager.h"
#include "engine/object/Messages.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/ads/testpanel/TestPanelFixture.h"

namespace AdsTests {
namespace {

using ::testing::HasSubstr;

class TestAdsPanelTest : public TestPanelFixture {
protected:
    // Walks the tree depth first, taking an object's own buttons before those of its children, so
    // buttons nested in groups are found at whatever depth. It appends to the vector, so the
    // caller passes an empty one.
    static void CollectButtons(Engine::GameObject& object, std::vector<Engine::Button*>& buttons) {
        for (Engine::Button* button : object.GetComponents<Engine::Button>()) {
            buttons.push_back(button);
        }
        for (size_t i = 0; i < object.ChildCount(); ++i) {
            CollectButtons(*object.GetChild(i), buttons);
        }
    }
    bool LoggedError(const std::string& text) {
        return Driver().Log().Contains(Engine::LogLevel::Error, text);
    }
};

// The operations a studio engineer finds on the panel, one button each.
const std::set<std::string>& Operations() {
    // Built on the first call and shared afterwards. The names are compared exactly with the
    // bindings and the declared messages, so each must be spelled as the script declares it.
    static const std::set<std::string> operations = {
        "ShowAds",
        "ShowRewardedAds",
        "ShowAppOpen",
        "RemoveAds",
        "RevertRemoveAds",
        "RemoveAllAds",
        "RevertRemoveAllAds",
        "NativeState",
        "RateUs",
        "MoreGames",
        "OpenPolicy",
        "ShowAdmobBanner",
        "HideAdmobBanner",
        "ShowAdmobInterstitial",
        "LoadAdmobInterstitial",
        "ShowAdmobRewardedVideo",
        "LoadAdmobRewardedVideo",
        "ShowAdmobRewardedInterstitial",
        "LoadAdmobRewardedInterstitial",
        "ShowAdmobNativeBanner",
        "HideAdmobNativeBanner",
        "ShowAdmobAppOpen",
        "LoadAdmobAppOpen",
        "ShowLevelPlayBanner",
        "HideLevelPlayBanner",
        "ShowLevelPlayInterstitial",
        "LoadLevelPlayInterstitial",
        "ShowLevelPlayRewardedVideo",
        "LoadLevelPlayRewardedVideo",
        "ShowMAXBanner",
        "HideMAXBanner",
        "ShowMAXInterstitial",
        "LoadMAXnterstitial",
        "ShowMAXRewardedVideo",
        "LoadMAXRewardedVideo",
        "ShowMAXNativeBanner",
        "HideMAXNativeBanner",
        "ShowMAXAppOpen",
        "LoadMAXAppOpen",
        "ClosePanel",
    };
    return operations;
}

TEST_F(TestAdsPanelTest, EveryButtonIsLabelledAndBindsToAnOperationOfTheScript) {
    Engine::GameObject& panel = OpenPanel();
    EXPECT_FALSE(Driver().Log().Contains(Engine::LogLevel::Error, "")) << "it builds cleanly";
    OrbAds::TestAdsScript& script = Script(panel);
    Engine::MessageTable messages;
    // The script fills the table itself, so bindings are checked against what it declares and not
    // against a second list.
    script.DeclareMessages(messages);

    std::vector<Engine::Button*> buttons;
    CollectButtons(panel, buttons);
    // A multiset keeps duplicates. Two buttons bound to "ShowAds" would still pass the set
    // comparison below, but would make the bound count one larger than the number of operations.
    std::multiset<std::string> bound;
    for (Engine::Button* button : buttons) {
        const std::string where = button->GetGameObject().Path();
        const auto& bindings = button->OnClick().Bindings();
        // Fatal, because bindings[0] is read next and an unbound button would have no such
        // element.
        ASSERT_EQ(bindings.size(), 1u) << where;
        EXPECT_EQ(bindings[0].Target.Get(), &panel) << where;
        EXPECT_NE(messages.Find(bindings[0].Method), nullptr) << where << " " << bindings[0].Method;
        bound.insert(bindings[0].Method);
        const auto* label = button->GetGameObject().GetComponentInChildren<Engine::Text>();
        ASSERT_NE(label, nullptr) << where;
        EXPECT_FALSE(label->GetText().empty()) << where;
    }
    EXPECT_EQ(std::set<std::string>(bound.begin(), bound.end()), Operations());
    EXPECT_EQ(bound.size(), Operations().size()) << "one button per operation";
    // Looks up each operation directly, so one that lacks a declaration is named even if no button
    // binds to it.
    for (const std::string& operation : Operations()) {
        EXPECT_NE(messages.Find(operation), nullptr) << operation;
    }
}

TEST_F(TestAdsPanelTest, ThePanelDrawsAboveTheGameWithItsNativeScreenOffAndItsButtonRed) {
    Engine::GameObject& panel = OpenPanel();
    const auto* canvas = panel.GetComponent<Engine::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->RenderMode(), Engine::CanvasRenderMode::ScreenSpaceOverlay);
    // A lower bound, so the template may raise the order without breaking the test.
    EXPECT_GE(canvas->SortingOrder(), 1000);

    OrbAds::TestAdsScript& script = Script(panel);
    ASSERT_TRUE(script.NativeAdsController);
    EXPECT_EQ(script.NativeAdsController->Name(), "NativeScreen");
    EXPECT_FALSE(script.NativeAdsController->ActiveSelf());
    EXPECT_NE(script.NativeAdsController->GetComponent<OrbAds::NativeAdsController>(), nullptr);
    ASSERT_TRUE(script.NativeButton);
    // Compares addresses: the reference must lead to the very object found at that path, not to
    // another of the same name.
    EXPECT_EQ(&script.NativeButton->GetGameObject(), panel.Find("Buttons/NativeState"));
    EXPECT_EQ(script.NativeButton->GetColor(), OrbAds::TestAdsScript::NativeOffColor);
}

TEST_F(TestAdsPanelTest, TheToggleOpensAPanelThatSurvivesASceneLoadAndClosesIt) {
    // The scene holds one object, whose presence later proves that the load has really taken
    // place.
    Content.Write("scenes/Next.scene.json", R"({"objects": [{"name": "Stage"}]})");
    Engine::GameObject& panel = OpenPanel();
    // The persistent scene is not the one that the load below replaces, which is why the panel can
    // outlast it.
    EXPECT_EQ(panel.GetScene(), &World().PersistentScene());

    ASSERT_TRUE(Driver().LoadScene("Next"));
    Driver().StepFrames(2);
    ASSERT_NE(World().FindObject("Stage"), nullptr);
    ASSERT_TRUE(OrbAds::TestAdsPanel::IsOpen());
    // The same address as before the load, so the panel was kept and not built anew.
    EXPECT_EQ(OrbAds::TestAdsPanel::Panel(), &panel);

    OrbAds::TestAdsPanel::Toggle();
    EXPECT_FALSE(OrbAds::TestAdsPanel::IsOpen()) << "closed at once, gone at the frame's end";
    Driver().Step();
    EXPECT_EQ(World().FindObject("AdsTestPanel"), nullptr);

    // Open again, then the close button goes the same way.
    Engine::GameObject& again = OpenPanel();
    Press(again, "ClosePanel");
    EXPECT_FALSE(OrbAds::TestAdsPanel::IsOpen());
    Driver().Step();
    EXPECT_EQ(World().FindObject("AdsTestPanel"), nullptr);
    // After a close by button the toggle must open again, which shows that no open state was left
    // behind.
    OrbAds::TestAdsPanel::Toggle();
    EXPECT_TRUE(OrbAds::TestAdsPanel::IsOpen());
}

TEST_F(TestAdsPanelTest, AMissingTemplateIsLoggedAndNothingOpens) {
    // Removed before the first toggle, so opening the panel finds nothing to build from.
    std::filesystem::remove(Content.Path / "templates/AdsTestPanel.template.json");
    OrbAds::TestAdsPanel::Toggle();
    EXPECT_FALSE(OrbAds::TestAdsPanel::IsOpen());
    EXPECT_TRUE(LoggedError("the \"AdsTestPanel\" template is missing"));
    // A frame runs before the search, so an object that turned up only during that frame would be
    // found too.
    Driver().Step();
    EXPECT_EQ(World().FindObject("AdsTestPanel"), nullptr);
}

}  // namespace
}  // namespace AdsTests
