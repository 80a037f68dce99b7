/*
 * Opens and closes the ads test panel through one static reference, which Toggle consults to
 * decide which of the two to do.
 */
#include "ads/testpanel/TestAdsPanel.h"

#include <string>

#include "engine/content/Template.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"

namespace OrbAds {

void TestAdsPanel::Toggle() {
    if (IsOpen()) {
        Close();
    } else {
        Open();
    }
}

Engine::GameObject* TestAdsPanel::Panel() {
    Engine::GameObject* panel = _panel.Get();
    // Close resets the reference itself; this check covers a panel whose destruction was queued
    // elsewhere, so the next Toggle opens a new one.
    return panel && !panel->IsDestroyQueued() ? panel : nullptr;
}

void TestAdsPanel::Open() {
    auto original = Engine::Runtime::Current().GetResources().Load<Engine::Template>(TemplateName);
    if (!original) {
        Engine::LogError("TestAdsPanel: the \"" + std::string(TemplateName) +
                         "\" template is missing; the ads test panel cannot open");
        return;
    }
    // Instantiate logs each problem of a template with bad content.
    Engine::GameObject* panel = Engine::Instantiate(*original);
    if (!panel) {
        Engine::LogError("TestAdsPanel: the \"" + std::string(TemplateName) +
                         "\" template could not be built; the ads test panel cannot open");
        return;
    }
    Engine::DontDestroyOnLoad(*panel);
    // Stored only after a successful build, so a failed Open still counts as closed and the next
    // Toggle tries again.
    _panel = panel;
}

void TestAdsPanel::Close() {
    if (Engine::GameObject* panel = Panel()) {
        Engine::Destroy(*panel);
    }
    _panel.Reset();
}

}  // namespace OrbAds
