/*
 * Checks how DesktopDialogs picks and presses a button on the overlays a DesktopPresenter holds.
 * CannotPress gives the reason a press is impossible, or nothing if it would work; Press delivers
 * the answer to the handler passed to Show and so uncovers the next dialog.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/desktop/DesktopDialogs.h"

namespace AppTests {
namespace {

using Engine::Overlay;
using Engine::OverlayKind;
using GlimmoApp::DesktopDialogs;
using GlimmoApp::DesktopPresenter;

TEST(DesktopPresenterDialogsTest, PressesTheTopFormDialogOrMessage) {
    DesktopPresenter presenter([] { return 0.0; }, 160);
    DesktopDialogs dialogs(presenter);
    EXPECT_EQ(dialogs.CannotPress(0), "no dialog or consent form is open");

    std::vector<int> rated;
    std::vector<int> messaged;
    presenter.Show({OverlayKind::Dialog, "Rate us", "", {"Rate", "Later"}, {}},
                   [&](int answer) { rated.push_back(answer); });
    presenter.Show({OverlayKind::Message, "No internet", "", {"OK"}, {}},
                   [&](int answer) { messaged.push_back(answer); });
    // Ads and banners are not what a script presses.
    presenter.Show({OverlayKind::FullScreenAd, "admob test ad", "", {"Close"}, {}}, [](int) {});
    presenter.Show({OverlayKind::Banner, "admob test banner", "", {}, {}}, [](int) {});

    EXPECT_EQ(dialogs.CannotPress(1), "\"No internet\" has 1 button, numbered from 0");
    EXPECT_EQ(dialogs.CannotPress(-1), "\"No internet\" has 1 button, numbered from 0");
    // A press on a button that does not exist reaches no handler and leaves the message open.
    dialogs.Press(1);
    EXPECT_TRUE(messaged.empty());
    EXPECT_FALSE(dialogs.CannotPress(0));
    dialogs.Press(0);
    EXPECT_EQ(messaged, std::vector<int>{0});

    // The answered message is gone, so the older dialog is now the target.
    EXPECT_EQ(dialogs.CannotPress(2), "\"Rate us\" has 2 buttons, numbered from 0");
    dialogs.Press(1);
    EXPECT_EQ(rated, std::vector<int>{1});
    // The ad and the banner are still open here, yet they do not count.
    EXPECT_EQ(dialogs.CannotPress(0), "no dialog or consent form is open");
}

}  // namespace
}  // namespace AppTests
