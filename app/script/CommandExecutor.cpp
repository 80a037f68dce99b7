/*
 * Checks a script command against the running game, then carries it out through the runtime, the
 * ad stage, the dialog answerer or the gesture starter. Problem looks without acting and gives a
 * reason in words; Act discards or skips those checks and relies on their outcome, so it must
 * follow a Problem that gave none. Objects named by path are looked up again in each step and no
 * pointer to them is kept between the two. Quitting merely sets a flag, which the owner has to
 * poll.
 */
#include "app/script/CommandExecutor.h"

#include <array>
#include <string_view>
#include <variant>

#include "ads/testpanel/TestAdsPanel.h"
#include "app/script/DialogAnswerer.h"
#include "app/script/ScreenPoint.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Button.h"
#include "sdks/sandbox/AdPolicy.h"
#include "sdks/sandbox/SandboxAdStage.h"
#include "sdks/sandbox/SandboxProfile.h"

namespace GlimmoApp {

namespace {

// Matched exactly, case included. The message in SandboxProblem spells out the same names, so the
// two must change together.
constexpr std::array<std::string_view, 3> Networks = {"admob", "levelplay", "max"};

bool IsNetwork(const std::string& name) {
    for (std::string_view network : Networks) {
        if (network == name) {
            return true;
        }
    }
    return false;
}

}  // namespace

// The connection is read once, here, so that going online after going offline restores what the
// device had at the start. A device that starts unreachable gets LocalArea instead, since
// restoring its own state would leave it offline.
CommandExecutor::CommandExecutor(Engine::Runtime& runtime, DialogAnswerer& dialogs,
                                 GestureStarter startGesture)
    : _runtime(runtime),
      _dialogs(dialogs),
      _startGesture(std::move(startGesture)),
      _online(runtime.GetDevice().IsInternetReachable() ? runtime.GetDevice().Reachability()
                                                        : Engine::NetworkReachability::LocalArea) {}

std::optional<std::string> CommandExecutor::Problem(const ScriptCommand& command) const {
    switch (command.Kind) {
        case CommandKind::Tap:
        case CommandKind::Drag:
            return TouchProblem(command);
        case CommandKind::Click:
            return ClickProblem(command.Path);
        case CommandKind::AdClose:
            return AdProblem(false);
        case CommandKind::AdReward:
            return AdProblem(true);
        case CommandKind::Dialog:
            return _dialogs.CannotPress(command.Button);
        case CommandKind::Sandbox:
            return SandboxProblem(command);
        // Focus, pause, connection, test panel and quit commands depend on nothing that has to be
        // found first, so they are not refused here. A new kind that needs a check must get its
        // own case, or it falls through to this one.
        default:
            return std::nullopt;
    }
}

void CommandExecutor::Act(const ScriptCommand& command) {
    switch (command.Kind) {
        case CommandKind::Tap:
        case CommandKind::Drag:
            Touch(command);
            break;
        case CommandKind::Click:
            // Neither pointer is tested, because ClickProblem has already established that the
            // object and its button exist. Without that check in the same frame this could
            // dereference null.
            _runtime.GetWorld().FindObject(command.Path)->GetComponent<Engine::Button>()->Press();
            break;
        case CommandKind::FocusLost:
            _runtime.SendApplicationFocus(false);
            break;
        case CommandKind::FocusGained:
            _runtime.SendApplicationFocus(true);
            break;
        case CommandKind::Pause:
            _runtime.SendApplicationPause(true);
            break;
        case CommandKind::Resume:
            _runtime.SendApplicationPause(false);
            break;
        case CommandKind::Offline:
            _runtime.GetDevice().SetReachability(Engine::NetworkReachability::NotReachable);
            break;
        case CommandKind::Online:
            _runtime.GetDevice().SetReachability(_online);
            break;
        case CommandKind::AdClose:
            Sdks::SandboxAdStage::For(_runtime).CloseTop();
            break;
        case CommandKind::AdReward:
            Sdks::SandboxAdStage::For(_runtime).RewardTop();
            break;
        case CommandKind::Dialog:
            _dialogs.Press(command.Button);
            break;
        case CommandKind::Sandbox:
            Sdks::SandboxProfile::For(_runtime).Set(command.Network, command.AdKind, command.Key,
                                                    command.Value);
            break;
        case CommandKind::TestPanel:
            OrbAds::TestAdsPanel::Toggle();
            break;
        case CommandKind::Quit:
            _quit = true;
            break;
    }
}

// Screen coordinates win over a path when a point has them. `screen` is written only on success,
// so a caller must not use it after getting a reason.
std::optional<std::string> CommandExecutor::Resolve(const TouchPoint& point,
                                                    Engine::Vector2& screen) const {
    if (point.Screen) {
        screen = *point.Screen;
        return std::nullopt;
    }
    auto found = ScreenPointOf(_runtime.GetWorld(), point.Path);
    if (auto* why = std::get_if<std::string>(&found)) {
        return *why;
    }
    screen = std::get<Engine::Vector2>(found);
    return std::nullopt;
}

std::optional<std::string> CommandExecutor::TouchProblem(const ScriptCommand& command) const {
    Engine::Vector2 screen;
    // All points are tried, so a drag whose start exists but whose end does not is refused before
    // the finger goes down. The coordinates found here are thrown away; Touch works them out
    // again.
    for (const TouchPoint& point : command.Points) {
        if (auto why = Resolve(point, screen)) {
            return why;
        }
    }
    return std::nullopt;
}

void CommandExecutor::Touch(const ScriptCommand& command) {
    Engine::Vector2 from;
    Engine::Vector2 to;
    // The reasons are ignored because TouchProblem has already ruled them out. `Points` must not
    // be empty: a tap has one point, so front and back are the same and `from` equals `to`, while
    // a drag has two.
    Resolve(command.Points.front(), from);
    Resolve(command.Points.back(), to);
    _startGesture(
        from, to,
        command.Kind == CommandKind::Drag ? std::optional(command.Seconds) : std::nullopt);
}

// A click calls the button's Press directly and sends no pointer event, so unlike a tap it needs
// no camera or position on screen. The state of the button is therefore checked here, from
// existence to interactability, and the first failure is the one reported.
std::optional<std::string> CommandExecutor::ClickProblem(const std::string& path) const {
    Engine::GameObject* object = _runtime.GetWorld().FindObject(path);
    if (!object) {
        return "no object at " + path;
    }
    auto* button = object->GetComponent<Engine::Button>();
    if (!button) {
        return path + " has no button";
    }
    if (!object->ActiveInHierarchy() || !button->Enabled()) {
        return "the button at " + path + " is not active";
    }
    if (!button->IsInteractable()) {
        return "the button at " + path + " is not interactable";
    }
    return std::nullopt;
}

std::optional<std::string> CommandExecutor::AdProblem(bool needsReward) const {
    const Sdks::SandboxAdStage::Showing* top = Sdks::SandboxAdStage::For(_runtime).Top();
    if (!top) {
        return "no full-screen ad is showing";
    }
    // The two flags differ: the one in `Ad` must be set for the ad to have a reward at all, while
    // the one on the showing must still be unset. An ad already marked as rewarded is refused.
    if (needsReward && (!top->Ad.Rewarded || top->Rewarded)) {
        return "the full-screen ad showing has no reward to grant";
    }
    return std::nullopt;
}

std::optional<std::string> CommandExecutor::SandboxProblem(const ScriptCommand& command) const {
    if (!IsNetwork(command.Network)) {
        return "unknown network '" + command.Network + "' (admob, levelplay or max)";
    }
    // The kind is converted just to see whether the name is known; Act passes the name itself on
    // to the profile.
    if (!Sdks::AdKindFromName(command.AdKind)) {
        return "unknown ad kind '" + command.AdKind +
               "' (interstitial, rewarded, rewardedInterstitial, appOpen, banner or mrec)";
    }
    return std::nullopt;
}

}  // namespace GlimmoApp
