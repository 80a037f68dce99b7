/*
 * Keeps the sandbox networks' full-screen ads and banner views on the runtime's presenter.
 * ShowFullScreen adds an entry to _showing and gives it two ways out, the overlay's button and a
 * SandboxScheduler timer; both, like Close, lead to End, which settles the reward, removes the
 * entry and calls the caller's handlers. Audio and application focus are taken when the first ad
 * goes up and given back when the last one ends. For a view, UpdateView rebuilds the whole overlay
 * from the changed state. Networks are held as bare pointers between Register and Unregister.
 */
#include "sdks/sandbox/SandboxAdStage.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/Runtime.h"
#include "sdks/sandbox/SandboxAdNetwork.h"

namespace Sdks {

namespace {

constexpr const char* CloseButton = "Close";

}  // namespace

const char* ViewPositionName(ViewPosition position) {
    switch (position) {
        case ViewPosition::Top:
            return "top";
        case ViewPosition::Bottom:
            return "bottom";
        case ViewPosition::TopLeft:
            return "topLeft";
        case ViewPosition::TopRight:
            return "topRight";
        case ViewPosition::BottomLeft:
            return "bottomLeft";
        case ViewPosition::BottomRight:
            return "bottomRight";
        case ViewPosition::Center:
            return "center";
        case ViewPosition::CenterLeft:
            return "centerLeft";
    }
    // Reached only by a value outside the enumerators, such as one made by a cast.
    return "top";
}

SandboxAdStage& SandboxAdStage::For(Engine::Runtime& runtime) {
    if (auto attached = runtime.Extensions().Get<SandboxAdStage>()) {
        return *attached;
    }
    auto stage = std::make_shared<SandboxAdStage>(runtime);
    runtime.Extensions().Set(stage);
    return *stage;
}

SandboxAdStage::SandboxAdStage(Engine::Runtime& runtime) : _runtime(runtime) {}

// Closes the overlays directly rather than through End, so no focus is sent back either. Timers of
// ads still up stay in the scheduler and do nothing when they fire, because _life has expired by
// then.
SandboxAdStage::~SandboxAdStage() {
    for (auto& ad : _showing) {
        _runtime.GetPresenter().Close(ad.Overlay);
    }
    for (auto& view : _views) {
        _runtime.GetPresenter().Close(view.Overlay);
    }
}

Engine::Overlay SandboxAdStage::AdOverlay(const FullScreenAd& ad) const {
    Engine::Overlay overlay;
    overlay.Kind = Engine::OverlayKind::FullScreenAd;
    overlay.Title = ad.Network + " test ad";
    overlay.Text = std::string(AdKindName(ad.Kind)) + " ad";
    overlay.Buttons = {CloseButton};
    overlay.Details["network"] = ad.Network;
    overlay.Details["format"] = AdKindName(ad.Kind);
    overlay.Details["unit"] = ad.Unit;
    overlay.Details["duration"] = ad.Duration;
    if (ad.Rewarded) {
        overlay.Details["reward"] = ad.RewardLine;
    }
    return overlay;
}

// The ad gets its id first, since both callbacks need it to find the entry again. Ids start at 1
// and rise by one per show, which is why ShownCount can be _nextShow - 1.
SandboxAdStage::ShowId SandboxAdStage::ShowFullScreen(FullScreenAd ad,
                                                      FullScreenHandlers handlers) {
    const ShowId id = _nextShow++;
    LiveAd live;
    live.State.Id = id;
    live.State.Ad = ad;
    live.State.ShownAt = _runtime.GetTime().UnscaledTimeSinceStart();
    live.Handlers = std::move(handlers);

    // The callbacks hold a raw this and can outlive the stage, so each checks _life before
    // touching it. They carry the id instead of a pointer because entries move when _showing grows
    // or shrinks.
    std::weak_ptr<const bool> life = _life;
    live.Overlay = _runtime.GetPresenter().Show(AdOverlay(ad), [this, life, id](int) {
        // The user pressed "Close" (or the platform dismissed it): it did not run to its end.
        if (!life.expired()) {
            End(id, false, false);
        }
    });
    // The one path that passes ranToEnd as true, so the only one that can grant a reward on
    // completion. An ad with Duration 5 shown at 12.0 ends in the first frame at or after 17.0.
    live.Timer = SandboxScheduler::For(_runtime).OnMain(ad.Duration, [this, life, id] {
        if (!life.expired()) {
            End(id, true, true);
        }
    });
    // The history holds its own copy, taken before any reward. The 257th ad pushes out the oldest.
    _history.push_back(live.State);
    if (_history.size() > HistoryKept) {
        _history.pop_front();
    }
    _showing.push_back(std::move(live));
    _mostAtOnce = std::max(_mostAtOnce, _showing.size());
    // The ad's own screen takes the focus and the sound; the app stays in the foreground.
    if (_showing.size() == 1) {
        // Sent only when the count goes from none to one; a second ad on top of the first changes
        // nothing.
        _runtime.SendAudioFocus(false);
        _runtime.SendApplicationFocus(false);
    }
    return id;
}

const SandboxAdStage::Showing* SandboxAdStage::Top() const {
    return _showing.empty() ? nullptr : &_showing.back().State;
}

// The pointer is good only until _showing next changes, so look the ad up again after running a
// handler.
SandboxAdStage::LiveAd* SandboxAdStage::FindAd(ShowId id) {
    auto found = std::find_if(_showing.begin(), _showing.end(),
                              [id](const LiveAd& ad) { return ad.State.Id == id; });
    return found == _showing.end() ? nullptr : &*found;
}

// Does nothing for an ad that is not rewarded or has already granted, so OnReward runs at most
// once. The flag is set before the handler runs, so a handler that calls RewardTop on the same ad
// does not grant again.
void SandboxAdStage::Grant(LiveAd& ad) {
    if (ad.State.Rewarded || !ad.State.Ad.Rewarded) {
        return;
    }
    ad.State.Rewarded = true;
    ++_rewarded;
    // The history copy needs the flag as well. An ad that has already dropped out of the history
    // is simply not found.
    for (auto& shown : _history) {
        if (shown.Id == ad.State.Id) {
            shown.Rewarded = true;
        }
    }
    if (ad.Handlers.OnReward) {
        ad.Handlers.OnReward();
    }
}

// An unknown id is ignored, so an ad that has already ended cannot end twice. closeOverlay is
// false when the overlay's own button reported the end.
void SandboxAdStage::End(ShowId id, bool ranToEnd, bool closeOverlay) {
    LiveAd* ad = FindAd(id);
    if (!ad) {
        return;
    }
    if (ranToEnd && ad->State.Ad.RewardOnCompletion && !ad->State.RewardWithheld) {
        Grant(*ad);
    }
    // The reward handler may have closed it.
    ad = FindAd(id);
    if (!ad) {
        return;
    }
    // Stops the timer of an ad that closed early. When the timer itself led here, its task has
    // already left the scheduler and this finds nothing.
    SandboxScheduler::For(_runtime).Cancel(ad->Timer);
    if (closeOverlay) {
        _runtime.GetPresenter().Close(ad->Overlay);
    }
    // The handlers are moved out because erasing the entry destroys it. OnClosed comes last, when
    // the ad is off the list and focus is back, so it may show the next ad, which then takes the
    // focus afresh.
    FullScreenHandlers handlers = std::move(ad->Handlers);
    std::erase_if(_showing, [id](const LiveAd& each) { return each.State.Id == id; });
    if (_showing.empty()) {
        _runtime.SendAudioFocus(true);
        _runtime.SendApplicationFocus(true);
    }
    if (handlers.OnClosed) {
        handlers.OnClosed();
    }
}

// Ends the ad as not run to its end, so a reward not yet granted is lost.
bool SandboxAdStage::Close(ShowId id) {
    if (!FindAd(id)) {
        return false;
    }
    End(id, false, true);
    return true;
}

bool SandboxAdStage::CloseTop() {
    return !_showing.empty() && Close(_showing.back().State.Id);
}

// True means a rewarded ad is on top, even when it had granted its reward earlier. A withheld
// reward is still granted here, since only End looks at RewardWithheld.
bool SandboxAdStage::RewardTop() {
    if (_showing.empty() || !_showing.back().State.Ad.Rewarded) {
        return false;
    }
    Grant(_showing.back());
    return true;
}

bool SandboxAdStage::WithholdTopReward() {
    if (_showing.empty()) {
        return false;
    }
    _showing.back().State.RewardWithheld = true;
    return true;
}

Engine::Overlay SandboxAdStage::ViewOverlay(const ViewState& state) const {
    Engine::Overlay overlay;
    overlay.Kind = Engine::OverlayKind::Banner;
    overlay.Title = state.Network + " test " + AdKindName(state.Kind);
    overlay.Details["network"] = state.Network;
    overlay.Details["format"] = AdKindName(state.Kind);
    overlay.Details["unit"] = state.Unit;
    overlay.Details["width"] = state.Width;
    overlay.Details["height"] = state.Height;
    overlay.Details["position"] = ViewPositionName(state.Position);
    overlay.Details["loaded"] = state.Loaded;
    overlay.Details["visible"] = state.Visible;
    overlay.Details["onScreen"] = state.OnScreen();
    return overlay;
}

// The overlay is shown at once, even with Loaded false; its "onScreen" detail then says false.
// Presses on it are ignored.
SandboxAdStage::ViewId SandboxAdStage::CreateView(ViewState state) {
    LiveView view;
    view.Id = _nextView++;
    view.State = std::move(state);
    view.Overlay = _runtime.GetPresenter().Show(ViewOverlay(view.State), [](int) {});
    _views.push_back(std::move(view));
    return _views.back().Id;
}

SandboxAdStage::LiveView* SandboxAdStage::FindView(ViewId id) {
    auto found = std::find_if(_views.begin(), _views.end(),
                              [id](const LiveView& view) { return view.Id == id; });
    return found == _views.end() ? nullptr : &*found;
}

// An unknown id is ignored and `change` does not run. `change` works on a reference into _views,
// so it must not create or destroy views.
void SandboxAdStage::UpdateView(ViewId id, const std::function<void(ViewState&)>& change) {
    LiveView* view = FindView(id);
    if (!view) {
        return;
    }
    change(view->State);
    _runtime.GetPresenter().Change(view->Overlay, ViewOverlay(view->State));
}

void SandboxAdStage::DestroyView(ViewId id) {
    if (LiveView* view = FindView(id)) {
        _runtime.GetPresenter().Close(view->Overlay);
        std::erase_if(_views, [id](const LiveView& each) { return each.Id == id; });
    }
}

std::optional<SandboxAdStage::ViewState> SandboxAdStage::View(ViewId id) const {
    for (const auto& view : _views) {
        if (view.Id == id) {
            return view.State;
        }
    }
    return std::nullopt;
}

std::vector<SandboxAdStage::ViewState> SandboxAdStage::Views() const {
    std::vector<ViewState> states;
    for (const auto& view : _views) {
        states.push_back(view.State);
    }
    return states;
}

// An empty name matches the views of every network.
std::vector<SandboxAdStage::ViewState> SandboxAdStage::OnScreen(const std::string& network) const {
    std::vector<ViewState> states;
    for (const auto& view : _views) {
        if (view.State.OnScreen() && (network.empty() || view.State.Network == network)) {
            states.push_back(view.State);
        }
    }
    return states;
}

// The stage does not own the network, which must be unregistered before it is destroyed.
void SandboxAdStage::Register(SandboxAdNetwork& network) {
    _networks.push_back(&network);
}

void SandboxAdStage::Unregister(SandboxAdNetwork& network) {
    std::erase(_networks, &network);
}

SandboxAdNetwork* SandboxAdStage::Network(const std::string& name) const {
    for (SandboxAdNetwork* network : _networks) {
        if (network->Name() == name) {
            return network;
        }
    }
    return nullptr;
}

}  // namespace Sdks
