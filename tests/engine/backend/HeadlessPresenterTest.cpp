/*
 * Plays both sides of HeadlessPresenter, with Show, Change and Close as a service would call them
 * and Answer as the user's choice, and checks which overlays stay open and whether the callback
 * runs.
 */
#include <gtest/gtest.h>

#include "engine/backend/headless/HeadlessPresenter.h"

namespace {

using Engine::HeadlessPresenter;
using Engine::Overlay;
using Engine::OverlayKind;

TEST(HeadlessPresenterTest, AnswersReachTheServiceOnceAndCloseTheOverlay) {
    HeadlessPresenter presenter;
    std::vector<int> answers;
    auto dialog =
        presenter.Show({OverlayKind::Dialog, "Rate us", "Enjoying it?", {"Later", "Rate"}},
                       [&](int answer) { answers.push_back(answer); });
    // An overlay that expects no answer may pass a null callback.
    auto banner = presenter.Show({OverlayKind::Banner, "", "", {}}, nullptr);

    ASSERT_NE(presenter.TopOpen({OverlayKind::Dialog}), nullptr);
    EXPECT_EQ(presenter.TopOpen({OverlayKind::Dialog})->Id, dialog);
    // Without a list of kinds the newest open overlay wins, here the banner above the dialog.
    EXPECT_EQ(presenter.TopOpen()->Id, banner);

    EXPECT_TRUE(presenter.Answer(dialog, 1));
    EXPECT_FALSE(presenter.Answer(dialog, 0));  // already answered
    EXPECT_EQ(answers, std::vector<int>{1});
    EXPECT_EQ(presenter.TopOpen({OverlayKind::Dialog}), nullptr);
    // A closed overlay stays in the history along with its answer, the index of the chosen button:
    // 1 is "Rate".
    EXPECT_EQ(presenter.History().front().Answer, 1);
}

TEST(HeadlessPresenterTest, ServicesChangeAndCloseWhatTheyShow) {
    HeadlessPresenter presenter;
    bool answered = false;
    auto ad = presenter.Show({OverlayKind::FullScreenAd, "Ad", "", {"Close"}},
                             [&](int) { answered = true; });
    Overlay moved{OverlayKind::FullScreenAd, "Ad", "3 s", {"Close"}};
    presenter.Change(ad, moved);
    EXPECT_EQ(presenter.TopOpen()->Content.Text, "3 s");
    presenter.Close(ad);
    EXPECT_TRUE(presenter.OpenOverlays().empty());
    EXPECT_FALSE(presenter.Answer(ad, 0));
    // Closing by the service is not an answer: the callback runs neither on Close nor on the late
    // Answer.
    EXPECT_FALSE(answered);
}

}  // namespace
