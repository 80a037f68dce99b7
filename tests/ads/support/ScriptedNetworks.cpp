/*
 * Keeps the one process-wide list that the scripted adapters append to, and plays back the failure
 * or reward a test has scripted.
 */
#include "tests/ads/support/ScriptedNetworks.h"

namespace AdsTests {

std::vector<std::string>& NetworkCalls() {
    static std::vector<std::string> calls;
    return calls;
}

std::vector<std::string> TakeNetworkCalls() {
    std::vector<std::string> calls;
    calls.swap(NetworkCalls());
    return calls;
}

void NetworkScript::Note(const char* network, const std::string& call) const {
    // Recorded before the throw below, so an operation that fails still appears in the list.
    NetworkCalls().push_back(std::string(network) + "." + call);
    if (call == ThrowOn) {
        throw std::runtime_error(std::string(network) + " failed in " + call);
    }
}

void NetworkScript::Answer(OrbAds::RewardedCallback& callback) {
    // Stored even when no answer is scripted, so a test can invoke it later.
    LastCallback = callback;
    if (RewardAnswer && callback) {
        callback(*RewardAnswer);
    }
}

}  // namespace AdsTests
