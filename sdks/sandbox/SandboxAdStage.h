#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/present/Presenter.h"
#include "sdks/sandbox/AdPolicy.h"
#include "sdks/sandbox/SandboxScheduler.h"

namespace Engine {
class Runtime;
}

namespace Sdks {

class SandboxAdNetwork;

// Where a banner view sits on the screen.
enum class ViewPosition {
    Top,
    Bottom,
    TopLeft,
    TopRight,
    BottomLeft,
    BottomRight,
    Center,
    CenterLeft
};
// "top", "bottom", "topLeft", "topRight", "bottomLeft", "bottomRight", "center", "centerLeft".
const char* ViewPositionName(ViewPosition position);

// What the sandbox ad networks of one runtime put on the screen, and the test's or script's
// hand on it. A full-screen ad goes to the presenter, takes the app's focus and its audio focus
// while it is up (as on a phone; the app does not go to the background), and closes by itself after
// its duration of real time unless a test, a script or the user (the overlay's "Close" button)
// closes it first. Banner views go to the presenter as banner overlays that say whether they are on
// screen, their size and their position. Main thread only.
class SandboxAdStage {
public:
    using ShowId = uint64_t;

    struct FullScreenAd {
        std::string Network;
        AdKind Kind = AdKind::Interstitial;
        std::string Unit;
        double Duration = 5;
        // A rewarded ad grants its reward when it runs to its end, unless withheld.
        bool Rewarded = false;
        bool RewardOnCompletion = true;
        std::string RewardLine;
    };
    struct FullScreenHandlers {
        // At most once per ad.
        std::function<void()> OnReward;
        // Once, when the ad leaves the screen.
        std::function<void()> OnClosed;
    };
    struct Showing {
        ShowId Id = 0;
        FullScreenAd Ad;
        double ShownAt = 0;
        bool Rewarded = false;
        bool RewardWithheld = false;
    };

    struct ViewState {
        std::string Network;
        AdKind Kind = AdKind::Banner;
        std::string Unit;
        int Width = 0;
        int Height = 0;
        ViewPosition Position = ViewPosition::Top;
        // An ad has loaded into the view.
        bool Loaded = false;
        // The app wants it shown (not hidden).
        bool Visible = true;
        bool OnScreen() const { return Loaded && Visible; }
    };
    using ViewId = uint64_t;

    // The stage attached to the runtime, attached on first use.
    static SandboxAdStage& For(Engine::Runtime& runtime);

    explicit SandboxAdStage(Engine::Runtime& runtime);
    // Takes away whatever is still on screen; no handler runs any more.
    ~SandboxAdStage();
    SandboxAdStage(const SandboxAdStage&) = delete;
    SandboxAdStage& operator=(const SandboxAdStage&) = delete;

    // Full-screen ads.
    ShowId ShowFullScreen(FullScreenAd ad, FullScreenHandlers handlers);
    // The most recently shown ad still up, if any.
    const Showing* Top() const;
    size_t ShowingCount() const { return _showing.size(); }
    // The most full-screen ads that were ever up at once in this run.
    size_t MostShownAtOnce() const { return _mostAtOnce; }
    // The full-screen ads shown in this run, and of them those that granted their reward.
    size_t ShownCount() const { return _nextShow - 1; }
    size_t RewardedCount() const { return _rewarded; }
    // The most recent HistoryKept full-screen ads shown, in order (for tests and tools); a run
    // of days keeps no more.
    static constexpr size_t HistoryKept = 256;
    const std::deque<Showing>& History() const { return _history; }
    // Closes the top ad now; it grants no reward it has not granted yet. False when none is up.
    bool CloseTop();
    // The top ad grants its reward now (once). False when none is up or it is not rewarded.
    bool RewardTop();
    // The top ad will end without a reward. False when none is up.
    bool WithholdTopReward();
    bool Close(ShowId id);

    // Banner views. A view is drawn from creation on and says whether it is on screen.
    ViewId CreateView(ViewState state);
    void UpdateView(ViewId id, const std::function<void(ViewState&)>& change);
    void DestroyView(ViewId id);
    std::optional<ViewState> View(ViewId id) const;
    // Every live view, in order of creation.
    std::vector<ViewState> Views() const;
    // The live views of a network now on screen.
    std::vector<ViewState> OnScreen(const std::string& network = {}) const;

    // The sandbox networks of this runtime, by name ("admob", "levelplay", "max"), for scripts
    // and tests that force results.
    void Register(SandboxAdNetwork& network);
    void Unregister(SandboxAdNetwork& network);
    SandboxAdNetwork* Network(const std::string& name) const;

private:
    struct LiveAd {
        Showing State;
        FullScreenHandlers Handlers;
        Engine::OverlayId Overlay = 0;
        SandboxScheduler::TaskId Timer = 0;
    };
    struct LiveView {
        ViewId Id = 0;
        ViewState State;
        Engine::OverlayId Overlay = 0;
    };

    LiveAd* FindAd(ShowId id);
    void Grant(LiveAd& ad);
    // Runs its end: the reward if it ran to its end and may grant one, then closed.
    void End(ShowId id, bool ranToEnd, bool closeOverlay);
    Engine::Overlay AdOverlay(const FullScreenAd& ad) const;
    Engine::Overlay ViewOverlay(const ViewState& state) const;
    LiveView* FindView(ViewId id);

    Engine::Runtime& _runtime;
    std::shared_ptr<const bool> _life = std::make_shared<const bool>(true);
    std::vector<LiveAd> _showing;
    std::deque<Showing> _history;
    size_t _mostAtOnce = 0;
    size_t _rewarded = 0;
    ShowId _nextShow = 1;
    std::vector<LiveView> _views;
    ViewId _nextView = 1;
    std::vector<SandboxAdNetwork*> _networks;
};

}  // namespace Sdks
