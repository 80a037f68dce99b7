// The game's real start, init screen then start screen, with the Android ids file naming a
// remote ad-id document on a local server that misbehaves as real networks and servers do.
// Whatever the server does, the game goes on: the start screen loads, a bad document leaves
// the ids-file values in force with one error that names its address, and memory stays near
// what the game needs, however large the answer.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/AdsTypes.h"
#include "ads/bootstrap/AdsLoader.h"
#include "ads/config/AdsConfigLoader.h"
#include "app/headless/HeadlessRunner.h"
#include "app/script/ScriptParser.h"
#include "app/script/ScriptRunner.h"
#include "app/session/ProcessStats.h"
#include "app/session/SandboxSetup.h"
#include "engine/net/HttpClient.h"
#include "engine/runtime/Runtime.h"
#include "game/GameTypes.h"
#include "tests/engine/support/TempFolder.h"
#include "tests/support/AdIdMembers.h"
#include "tests/support/LocalHttpServer.h"

namespace AppTests {
namespace {

using nlohmann::json;
using TestSupport::LocalHttpServer;
using namespace std::chrono_literals;

// Where the document is served; a row that holds it back holds this path.
constexpr const char* DocumentPath = "/ids.json";

// The ids-file value the game's own content gives, and the one the good document brings.
constexpr const char* FileBannerId = "test-admob-banner-0001";
constexpr const char* RemoteBannerId = "remote-BannerID";

// A document the loader takes: every member, the ids of the remote kind.
json GoodDocument() {
    json element = json::object();
    for (const char* id : TestSupport::AdIdMembers) {
        element[id] = std::string("remote-") + id;
    }
    element["DisableAdsVersion"] = "0.0.0-none";
    element["DisableInHouse"] = "0";
    element["InterstitialOrder"] = "AIM";
    element["RewardedOrder"] = "AIM";
    element["50PercentAds"] = "0";
    element["FirstAdMiss"] = "0";
    return json{{"Android", json::array({element})}};
}

class FaultSession;

// One way the remote document can go. A row with an empty Error serves a good document, which
// must be taken; the lead's rows for documents that arrive at awkward moments hold it back
// with DeliverAt and say what must hold in AlsoCheck.
struct DocumentFault {
    const char* Name;
    // Puts the fault on the server (or finds an address that has it) and gives the address.
    std::function<std::string(FaultSession&)> Address = nullptr;
    // What the one error says besides the address; empty: the document is good.
    std::string Error = "";
    // Seconds of the session (unscaled) until which the server holds its answer back; -1
    // answers at once.
    double DeliverAt = -1;
    // A profile in the content's sandbox folder; empty for the default one.
    std::string Sandbox = "";
    // Played from the start, in the language of glimmo's --script.
    std::string Script = "";
    // Seconds of the session (unscaled); it goes on past them while the request is in flight.
    double Seconds = 14;
    std::function<void(FaultSession&)> AlsoCheck = nullptr;
};

void PrintTo(const DocumentFault& fault, std::ostream* out) {
    *out << fault.Name;
}

// A first launch of the game over a copy of its content whose Android ids file names the
// address, run headless frame by frame with the sandbox SDKs answering.
class FaultSession : public ::testing::TestWithParam<DocumentFault> {
public:
    LocalHttpServer Server;
    TestSupport::RefusingPort Refusing;

    // The server's address for the document.
    std::string DocumentUrl() const { return Server.Url(DocumentPath); }
    Engine::Runtime& Runtime() { return _runner->GetRuntime(); }
    Engine::HeadlessDriver& Driver() { return _runner->Driver(); }
    double Now() { return Runtime().GetTime().UnscaledTimeSinceStart(); }

    std::vector<std::string> Errors() { return Driver().Log().Texts(Engine::LogLevel::Error); }
    std::vector<std::string> ScenesLoaded() {
        std::vector<std::string> names;
        for (const auto& record : Driver().TraceRecords().OfKind("scene")) {
            if (record.Fields.value("phase", "") == "loaded") {
                names.push_back(record.Fields.value("name", ""));
            }
        }
        return names;
    }
    // Seconds of the session (unscaled) at which the document's request ended; -1 if it did not.
    double DocumentArrivedAt() {
        for (const auto& record : Driver().TraceRecords().OfKind("http")) {
            if (record.Fields.value("phase", "") == "end") {
                return record.Stamp.RealTime;
            }
        }
        return -1;
    }
    // When each analytics event of this name was sent, in seconds of the session (unscaled).
    std::vector<double> EventsNamed(const std::string& name) {
        std::vector<double> times;
        for (const auto& record : Driver().TraceRecords().OfKind("event")) {
            if (record.Fields.value("name", std::string()) == name) {
                times.push_back(record.Stamp.RealTime);
            }
        }
        return times;
    }
    const OrbAds::AdsConfigAndroid& AndroidRecord() {
        return *OrbAds::AdsConfigLoader::Instance()->adsConfigAndroid;
    }

protected:
    ~FaultSession() override {
        _script.reset();
        _runner.reset();
    }

    void Start(const DocumentFault& fault, const std::string& url) {
        const std::filesystem::path content = _folder.Path / "content";
        std::filesystem::copy(GLIMMO_SOURCE_CONTENT_DIR, content,
                              std::filesystem::copy_options::recursive);
        std::ofstream(content / "text" / "AndroidIds.txt", std::ios::app)
            << "\nJsonLink X:X " << url << "\n";

        Engine::HeadlessOptions options;
        options.ContentDir = content;
        options.MoreContentDirs = {GLIMMO_GENERATED_CONTENT_DIR};
        options.DataDir = _folder.Path / "data";
        _runner = std::make_unique<GlimmoApp::HeadlessRunner>(options, GlimmoApp::Speed::Max);
        OrbAds::RegisterAdsTypes(Runtime().Types());
        GlimmoEncore::RegisterGameTypes(Runtime().Types());
        GlimmoApp::AttachSandboxProfile(Runtime(),
                                        fault.Sandbox.empty()
                                            ? std::nullopt
                                            : std::optional(content / "sandbox" / fault.Sandbox),
                                        std::nullopt);
        // A stalled answer is given up after a second rather than the phone's half minute.
        Runtime().GetHttp().SetStallLimit(1s);
        if (!fault.Script.empty()) {
            GlimmoApp::ParsedScript parsed = GlimmoApp::ScriptParser::Parse(fault.Script);
            ASSERT_FALSE(parsed.Error) << parsed.Error->Line << ": " << parsed.Error->Message;
            _script = std::make_unique<GlimmoApp::ScriptRunner>(Runtime(), std::move(parsed.Parsed),
                                                                _runner->Dialogs());
        }
        Runtime().MakeCurrent();
        OrbAds::AdsLoader::OnRuntimeInitialized();
        ASSERT_TRUE(Runtime().Scenes().LoadScene("Init"));
    }

    // Steps the session's frames, giving the HTTP worker real time while the request is in
    // flight and not held back.
    void Run(const DocumentFault& fault) {
        const bool held = fault.DeliverAt >= 0;
        bool released = !held;
        while (Now() < fault.Seconds ||
               (Runtime().GetHttp().InFlight() > 0 && Now() < fault.Seconds + 60)) {
            if (!released && Now() >= fault.DeliverAt) {
                Server.Release(DocumentPath);
                released = true;
            }
            if (released && Runtime().GetHttp().InFlight() > 0) {
                std::this_thread::sleep_for(1ms);
            }
            Driver().Step();
        }
    }

    EngineTests::TempFolder _folder;
    std::unique_ptr<GlimmoApp::HeadlessRunner> _runner;
    std::unique_ptr<GlimmoApp::ScriptRunner> _script;
};

TEST_P(FaultSession, TheGameGoesOnAndABadDocumentChangesNothing) {
    const DocumentFault& fault = GetParam();
    const std::string url = fault.Address(*this);
    if (fault.DeliverAt >= 0) {
        Server.Hold(DocumentPath);
    }
    Start(fault, url);
    const double peakBefore = GlimmoApp::PeakMemoryMB().value_or(0);
    Run(fault);

    EXPECT_EQ(Runtime().GetHttp().InFlight(), 0u);
    EXPECT_THAT(ScenesLoaded(), ::testing::Contains("MainStartScreen"));
    std::vector<std::string> naming;
    for (const std::string& error : Errors()) {
        if (error.find(url) != std::string::npos) {
            naming.push_back(error);
        }
    }
    if (fault.Error.empty()) {
        EXPECT_EQ(AndroidRecord().BannerID, RemoteBannerId);
        EXPECT_THAT(naming, ::testing::IsEmpty());
    } else {
        EXPECT_EQ(AndroidRecord().BannerID, FileBannerId);
        ASSERT_EQ(naming.size(), 1u) << ::testing::PrintToString(Errors());
        EXPECT_THAT(naming[0], ::testing::HasSubstr(fault.Error));
    }
    EXPECT_THAT(Errors(), ::testing::SizeIs(naming.size())) << "no other error";
    // However large the answer, the game holds no more than a capped document of it.
    const double peakAfter = GlimmoApp::PeakMemoryMB().value_or(0);
    RecordProperty("PeakGrowthMB", std::to_string(peakAfter - peakBefore));
    EXPECT_LT(peakAfter - peakBefore, 64) << "peak " << peakAfter << " MB";
    if (fault.AlsoCheck) {
        fault.AlsoCheck(*this);
    }
}

// Serves the body at the document's path and gives its address.
std::function<std::string(FaultSession&)> Page(std::string body, int status = 200) {
    return [body = std::move(body), status](FaultSession& session) {
        session.Server.Serve(DocumentPath, body, status);
        return session.DocumentUrl();
    };
}

std::function<std::string(FaultSession&)> Delivered(LocalHttpServer::Delivery how,
                                                    std::string body = "") {
    return [how, body = std::move(body)](FaultSession& session) {
        LocalHttpServer::Page page;
        page.How = how;
        page.Body = body;
        session.Server.Serve(DocumentPath, page);
        return session.DocumentUrl();
    };
}

std::function<std::string(FaultSession&)> Generated(size_t size, bool declareLength) {
    return [size, declareLength](FaultSession& session) {
        session.Server.ServeGenerated(DocumentPath, size, declareLength);
        return session.DocumentUrl();
    };
}

std::function<std::string(FaultSession&)> RedirectedTo(std::string location) {
    return [location = std::move(location)](FaultSession& session) {
        session.Server.ServeRedirect(DocumentPath,
                                     location.empty() ? std::string(DocumentPath) : location);
        return session.DocumentUrl();
    };
}

json WrongTypes() {
    json document = GoodDocument();
    document["Android"][0]["BannerID"] = 12345;
    document["Android"][0]["InterstitialOrder"] = true;
    return document;
}

const DocumentFault Faults[] = {
    {.Name = "refused",
     .Address = [](FaultSession& session) { return session.Refusing.Url(DocumentPath); },
     .Error = "Error downloading JSON file: Cannot GET"},
    {.Name = "not found", .Address = Page("gone", 404), .Error = "answered HTTP 404"},
    {.Name = "server error", .Address = Page("broke", 500), .Error = "answered HTTP 500"},
    {.Name = "stalled",
     .Address = Delivered(LocalHttpServer::Delivery::Stalled),
     .Error = "the transfer stalled, nothing arrived for 1 s"},
    {.Name = "truncated",
     .Address = Delivered(LocalHttpServer::Delivery::Truncated, GoodDocument().dump()),
     .Error = "transfer closed with"},
    {.Name = "10 MB",
     .Address = Generated(10 * 1024 * 1024, true),
     .Error = "the body of 10485760 bytes is larger than the 1048576 bytes allowed"},
    {.Name = "200 MB, no length",
     .Address = Generated(200 * 1000 * 1000, false),
     .Error = "the body is larger than the 1048576 bytes allowed"},
    {.Name = "invalid UTF-8",
     .Address = Page(std::string("{\"Android\": [{\"BannerID\": \"\xff\xfe\"}]}")),
     .Error = "not UTF-8 text"},
    {.Name = "invalid JSON", .Address = Page(R"({"Android": [{)"), .Error = "not JSON"},
    {.Name = "redirect loop", .Address = RedirectedTo(""), .Error = "redirects followed"},
    {.Name = "redirect to a file",
     .Address = RedirectedTo("file:///etc/hostname"),
     .Error = "only http and https"},
    {.Name = "wrong member types",
     .Address = Page(WrongTypes().dump()),
     .Error = "\"BannerID\" is a number (12345), not text"},
    {.Name = "good", .Address = Page(GoodDocument().dump())},
    {.Name = "good, after the start screen",
     .Address = Page(GoodDocument().dump()),
     .DeliverAt = 12,
     .AlsoCheck = [](FaultSession& session) { EXPECT_GE(session.DocumentArrivedAt(), 12); }},
    // The start-up app-open ad is up from about 10.4 s for 4 s: the reload the document starts
    // waits for its close, so the ad ends as it should.
    {.Name = "good, during the start-up app-open ad",
     .Address = Page(GoodDocument().dump()),
     .DeliverAt = 11,
     .Seconds = 18,
     .AlsoCheck =
         [](FaultSession& session) {
             const double arrived = session.DocumentArrivedAt();
             EXPECT_EQ(session.EventsNamed("ADMOB_AppOpen_Shown").size(), 1u);
             ASSERT_EQ(session.EventsNamed("ADMOB_AppOpen_End").size(), 1u);
             EXPECT_LT(session.EventsNamed("ADMOB_AppOpen_Shown")[0], arrived);
             EXPECT_GT(session.EventsNamed("ADMOB_AppOpen_End")[0], arrived);
         }},
    // The consent form is open from about 1.6 s until the script consents at 8 s: the document's
    // values are taken, but neither the game's time nor any ad request moves before consent.
    {.Name = "good, while the consent form is open",
     .Address = Page(GoodDocument().dump()),
     .DeliverAt = 4,
     .Sandbox = "consent-eea.json",
     .Script = "at 8 dialog 0\n",
     .Seconds = 22,
     .AlsoCheck =
         [](FaultSession& session) {
             const double arrived = session.DocumentArrivedAt();
             EXPECT_GE(arrived, 4);
             EXPECT_LT(arrived, 8);
             for (const auto& record : session.Driver().TraceRecords().OfKind("timescale")) {
                 if (record.Fields.value("value", 0.0) == 1.0) {
                     EXPECT_GT(record.Stamp.RealTime, 7.99) << "the game resumed behind the form";
                 }
             }
             for (const auto& record : session.Driver().TraceRecords().OfKind("ad")) {
                 if (record.Fields.value("what", std::string()).rfind("Load", 0) == 0) {
                     EXPECT_GT(record.Stamp.RealTime, 7.99) << "an ad asked for before consent";
                 }
             }
         }},
};

std::string RowName(const ::testing::TestParamInfo<DocumentFault>& info) {
    std::string name;
    for (const char* c = info.param.Name; *c; ++c) {
        if (std::isalnum(static_cast<unsigned char>(*c))) {
            name += *c;
        } else if (!name.empty() && name.back() != '_') {
            name += '_';
        }
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(RemoteDocument, FaultSession, ::testing::ValuesIn(Faults), RowName);

}  // namespace
}  // namespace AppTests
