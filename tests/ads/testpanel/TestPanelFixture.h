#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ads/testpanel/TestAdsPanel.h"
#include "ads/testpanel/TestAdsScript.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Button.h"
#include "tests/ads/networks/NetworksFixture.h"

namespace AdsTests {

// The game's own test panel template over the ads tree with the sandbox networks.
class TestPanelFixture : public NetworksFixture {
protected:
    void SetUp() override {
        NetworksFixture::SetUp();
        CopyGameContent("templates/AdsTestPanel.template.json");
    }

    void CopyGameContent(const std::string& file) {
        std::ifstream in(std::filesystem::path(GLIMMO_CONTENT_DIR) / file);
        std::stringstream text;
        text << in.rdbuf();
        Content.Write(file, text.str());
    }

    // Opens the panel through its entry point and lets its components wake.
    Engine::GameObject& OpenPanel() {
        OrbAds::TestAdsPanel::Toggle();
        Engine::GameObject* panel = OrbAds::TestAdsPanel::Panel();
        if (!panel) {
            throw std::logic_error("the test panel did not open");
        }
        Driver().Step();
        return *panel;
    }
    OrbAds::TestAdsScript& Script(Engine::GameObject& panel) {
        return *panel.GetComponent<OrbAds::TestAdsScript>();
    }
    // Presses the panel's button of this operation, as a tap would.
    void Press(Engine::GameObject& panel, const std::string& operation) {
        Engine::GameObject* object = panel.Find("Buttons/" + operation);
        if (!object) {
            object = panel.Find(operation);
        }
        if (!object || !object->GetComponent<Engine::Button>()) {
            throw std::logic_error("the panel has no button " + operation);
        }
        object->GetComponent<Engine::Button>()->Press();
    }

    // Every trace record since the trace was last cleared, in a short form: "ad network.format.
    // what", "prefs KEY=VALUE", "url URL", "event NAME", "log LEVEL: TEXT", others by kind.
    std::vector<std::string> Records() {
        std::vector<std::string> records;
        for (const Engine::TraceRecord& record : Driver().TraceRecords().Records()) {
            records.push_back(Short(record));
        }
        return records;
    }
    static std::string Short(const Engine::TraceRecord& record) {
        const auto& f = record.Fields;
        if (record.Kind == "ad") {
            return "ad " + f.value("network", std::string()) + "." +
                   f.value("format", std::string()) + "." + f.value("what", std::string());
        }
        if (record.Kind == "prefs") {
            return "prefs " + f.value("key", std::string()) + "=" + f["value"].dump();
        }
        if (record.Kind == "url") {
            return "url " + f.value("url", std::string());
        }
        if (record.Kind == "event") {
            return "event " + f.value("name", std::string());
        }
        if (record.Kind == "log") {
            return "log " + f.value("level", std::string()) + ": " + f.value("text", std::string());
        }
        return record.Kind + " " + f.dump();
    }
};

}  // namespace AdsTests
