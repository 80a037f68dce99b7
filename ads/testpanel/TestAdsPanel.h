#pragma once

#include <string_view>

#include "engine/object/Ref.h"

namespace Engine {
class GameObject;
}

namespace OrbAds {

// The way into the ads test panel for the studio's own testing (a desktop key, a script
// command, the panel's close button). The panel is the "AdsTestPanel" template, opened as a
// root that survives scene loads.
class TestAdsPanel {
public:
    static constexpr std::string_view TemplateName = "AdsTestPanel";

    // Opens the panel when it is not open and closes it when it is. A missing or broken
    // template is logged and nothing opens.
    static void Toggle();
    static bool IsOpen() { return Panel() != nullptr; }
    // The root of the open panel, or none; a panel being destroyed counts as closed.
    static Engine::GameObject* Panel();

private:
    static void Open();
    static void Close();

    static inline Engine::Ref<Engine::GameObject> _panel;
};

}  // namespace OrbAds
