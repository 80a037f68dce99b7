#pragma once

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sdks/Sdks.h"
#include "sdks/sandbox/SandboxAdStage.h"
#include "tests/ads/support/AdsFixture.h"

namespace AdsTests {

// A consent service that answers only when the test says so, so a test decides how long the
// consent step holds the game's time.
class HeldConsent final : public Sdks::ConsentSdk {
public:
    void Update(const Sdks::ConsentRequestParameters&, Completion onDone) override {
        _pending = std::move(onDone);
    }
    bool CanRequestAds() const override { return true; }
    Sdks::ConsentStatus Status() const override { return Sdks::ConsentStatus::Obtained; }
    void LoadAndShowConsentFormIfRequired(Completion onDone) override {
        _pending = std::move(onDone);
    }
    void ShowPrivacyOptionsForm(Completion onDone) override { _pending = std::move(onDone); }
    void Reset() override {}

    bool Asked() const { return static_cast<bool>(_pending); }
    // Answers the request in waiting, without an error.
    void Answer() {
        Completion pending = std::move(_pending);
        _pending = nullptr;
        if (pending) {
            pending(std::nullopt);
        }
    }

private:
    Completion _pending;
};

// The ads tree with scripted networks, a held consent step and the facade's start sequence.
class FacadeFixture : public AdsFixture {
protected:
    void Configure(Engine::HeadlessOptions& options) override {
        if (_memoryMB) {
            Content.Write("devices/test-device.json",
                          "{\"memoryMB\": " + std::to_string(*_memoryMB) + "}");
            options.Device = "test-device";
        }
    }

    // A new run on a device with this much memory.
    void RestartOnDevice(int memoryMB) {
        _memoryMB = memoryMB;
        Restart();
    }

    // Builds the tree, lets `prepare` set the facade up before its start sequence, and runs
    // the sequence to its end with consent answered at once. The journal of network calls and
    // the trace start empty afterwards.
    template <class Prepare>
    AdsTree StartAds(Prepare&& prepare) {
        Consent = std::make_shared<HeldConsent>();
        Sdks::Attach<Sdks::ConsentSdk>(Runtime(), Consent);
        AdsTree tree = BuildAdsTree();
        // The order lists as the "OrbAds" template sets them.
        tree.Facade->AssignOrder();
        prepare(tree);
        Driver().Advance(1.2);
        Consent->Answer();
        Driver().Advance(10);
        TakeNetworkCalls();
        Driver().TraceRecords().Clear();
        return tree;
    }
    AdsTree StartAds() {
        return StartAds([](AdsTree&) {});
    }

    // Analytics events reported since the trace was last cleared.
    std::vector<std::string> Events() {
        std::vector<std::string> names;
        for (const Engine::TraceRecord& record : Driver().TraceRecords().OfKind("event")) {
            names.push_back(record.Fields.value("name", std::string()));
        }
        return names;
    }
    std::vector<std::string> TakeEvents() {
        std::vector<std::string> names = Events();
        Driver().TraceRecords().Clear();
        return names;
    }

    // Steps frames until `condition` holds; the real seconds that took, or -1 when it did not
    // within `limit`.
    template <class Condition>
    double SecondsUntil(Condition&& condition, double limit = 30) {
        const Engine::Time& time = Runtime().GetTime();
        const double start = time.UnscaledTimeSinceStart();
        while (!condition()) {
            if (time.UnscaledTimeSinceStart() - start > limit) {
                return -1;
            }
            Driver().Step();
        }
        return time.UnscaledTimeSinceStart() - start;
    }
    // The same until the scripted networks got this call (taking the journal up to it).
    double SecondsUntilCalled(const std::string& call, double limit = 30) {
        return SecondsUntil([&] { return CountOf(TakeNetworkCalls(), call) > 0; }, limit);
    }

    static int CountOf(const std::vector<std::string>& calls, const std::string& call) {
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }

    // Consent that answers only when the test says so, for a start sequence to come.
    void HoldConsent() {
        Consent = std::make_shared<HeldConsent>();
        Sdks::Attach<Sdks::ConsentSdk>(Runtime(), Consent);
    }
    // Runs the facade's start sequence to its end with consent answered at once, closes every
    // full-screen ad it left up, and lets the preload pass that follows run. The trace, the log
    // and the journal of the scripted networks start empty afterwards.
    void RunStartSequenceAndSettle() {
        Driver().Advance(1.2);
        Consent->Answer();
        Driver().Advance(12);
        CloseEveryAd();
        Driver().Advance(3);
        Driver().TraceRecords().Clear();
        Driver().Log().Clear();
        TakeNetworkCalls();
    }

    // What the sandbox ad networks put on screen.
    Sdks::SandboxAdStage& Stage() { return Sdks::SandboxAdStage::For(Runtime()); }
    // Closes every full-screen ad on screen and steps a frame so their events arrive.
    void CloseEveryAd() {
        while (Stage().CloseTop()) {
        }
        Driver().Step();
    }

    Engine::Prefs& Prefs() { return Runtime().GetPrefs(); }
    float TimeScale() { return Runtime().GetTime().TimeScale(); }

    std::shared_ptr<HeldConsent> Consent;

private:
    std::optional<int> _memoryMB;
};

}  // namespace AdsTests
