#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"

namespace GameTests {

// Notes whether the loading panel shows at the moment the facade takes each interstitial request
// (a facade with no network behind it logs every one as failed).
class PanelAtRequest final : public Engine::LogSink {
public:
    explicit PanelAtRequest(Engine::Ref<Engine::GameObject> panel) : _panel(std::move(panel)) {}
    void Write(Engine::LogLevel, std::string_view text) override {
        if (text.find("AdsManager.ShowAds failed") != std::string_view::npos) {
            Seen.push_back(_panel && _panel->ActiveInHierarchy());
        }
    }
    std::vector<bool> Seen;

private:
    Engine::Ref<Engine::GameObject> _panel;
};

}  // namespace GameTests
