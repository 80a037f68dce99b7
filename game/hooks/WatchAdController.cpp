/*
 * Counts game time down to the next forced interstitial, announces its last seconds on a panel and
 * requests it at zero. Update runs InterAdsTimer while isActive is set, and that passes the
 * request to GlimmoAdsCallManager. An advertisement requested there from elsewhere comes back
 * through Instance() to ResetTimer, so both paths share adTimer.
 */
#include "game/hooks/WatchAdController.h"

#include <cmath>
#include <cstdio>

#include "engine/reflect/Reflector.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Text.h"
#include "game/hooks/GlimmoAdsCallManager.h"

namespace GlimmoEncore {

namespace {

constexpr float AnnounceSeconds = 5;

// Seconds rounded as the "F0" format rounds them: halves away from zero, and a value that rounds
// to zero is 0, never -0.
double RoundedSeconds(float seconds) {
    double rounded = std::round(static_cast<double>(seconds));
    return rounded == 0 ? 0 : rounded;
}

std::string WholeSeconds(double rounded) {
    // The largest float prints as 39 digits, so the sign and the terminator fit as well.
    char text[48];
    std::snprintf(text, sizeof text, "%.0f", rounded);
    return text;
}

}  // namespace

void WatchAdController::Reflect(Engine::Reflector& reflector) {
    reflector.Field("isActive", isActive);
    reflector.Field("forceAdTime", forceAdTime);
    reflector.Field("timerPanel", timerPanel);
    reflector.Field("timerTxt", timerTxt);
    reflector.Field("adTimer", adTimer);
}

void WatchAdController::Start() {
    if (!timerPanel || !timerTxt) {
        Engine::LogWarning(GetGameObject().Path() +
                           ": the countdown has no timer panel or text to announce the "
                           "interstitial; it still requests it");
    }
    adTimer = forceAdTime;
    if (timerPanel) {
        timerPanel->SetActive(false);
    }
    isActive = true;
}

void WatchAdController::Update() {
    if (isActive) {
        InterAdsTimer();
    }
}

void WatchAdController::InterAdsTimer() {
    adTimer -= static_cast<float>(Engine::CurrentRuntime().GetTime().DeltaTime());
    if (Engine::Text* text = timerTxt.Get()) {
        double seconds = RoundedSeconds(adTimer);
        if (_shownOn.Get() != text || seconds != _shownSeconds) {
            text->SetText("Advertisement Will Show in " + WholeSeconds(seconds) + " Seconds");
            _shownOn = text;
            _shownSeconds = seconds;
        }
    }
    if (timerPanel) {
        // Strictly below 5: ForceTimerAd sets exactly 5, and the panel shows once the next frame's
        // time is taken off.
        timerPanel->SetActive(adTimer < AnnounceSeconds && isActive);
    }
    if (adTimer <= 0) {
        GlimmoAdsCallManager::ShowAd();
        // ShowAd drops failures and may then skip its own ResetTimer; without this line adTimer
        // would stay at or below zero and a request would go out every frame.
        adTimer = forceAdTime;
    }
}

void WatchAdController::Activate(bool value) {
    isActive = value;
}

void WatchAdController::ForceTimerAd() {
    adTimer = AnnounceSeconds;
}

void WatchAdController::ResetTimer() {
    adTimer = forceAdTime;
}

}  // namespace GlimmoEncore
