#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "sdks/sandbox/SandboxAdNetwork.h"
#include "sdks/sandbox/SandboxAdStage.h"
#include "sdks/sandbox/SandboxProfile.h"
#include "tests/ads/facade/FacadeFixture.h"

namespace AdsTests {

// The ads tree with the real adapters over the sandbox networks, started by the facade's start
// sequence with consent answered at once.
class NetworkFixture : public FacadeFixture {
protected:
    // Builds the tree, lets `prepare` set things up before the start sequence (profile values,
    // forced results, facade settings), and runs the sequence to its end: the networks are
    // initialised and have loaded what their policies fill. Then every full-screen ad still up
    // is closed, the preload pass that follows has run, and the trace starts empty.
    template <class Prepare>
    SandboxAdsTree StartSandboxAds(Prepare&& prepare) {
        HoldConsent();
        SandboxAdsTree tree = BuildSandboxAdsTree();
        tree.Facade->AssignOrder();
        prepare(tree);
        RunStartSequenceAndSettle();
        return tree;
    }
    SandboxAdsTree StartSandboxAds() {
        return StartSandboxAds([](SandboxAdsTree&) {});
    }

    // The sandbox network of that name ("admob", "levelplay", "max"); it exists once its
    // adapter has first used it.
    Sdks::SandboxAdNetwork& Network(const std::string& name) {
        Sdks::SandboxAdNetwork* network = Stage().Network(name);
        if (!network) {
            throw std::logic_error("No sandbox network " + name);
        }
        return *network;
    }
    // One policy value of a network's ad kind, as a script's "sandbox" command changes it.
    void SetPolicy(const std::string& network, const std::string& kind, const std::string& key,
                   nlohmann::json value) {
        Sdks::SandboxProfile::For(Runtime()).Set(network, kind, key, std::move(value));
    }

    // The "ad" trace records since the trace was last cleared, as "network.format.what".
    std::vector<std::string> AdRecords() {
        std::vector<std::string> records;
        for (const Engine::TraceRecord& record : Driver().TraceRecords().OfKind("ad")) {
            records.push_back(record.Fields.value("network", std::string()) + "." +
                              record.Fields.value("format", std::string()) + "." +
                              record.Fields.value("what", std::string()));
        }
        return records;
    }
};

}  // namespace AdsTests
