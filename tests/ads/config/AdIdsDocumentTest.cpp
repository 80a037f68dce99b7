/*
 * Checks how the loader downloads the ad-id document and applies it to its own id record, the
 * facade and the MAX adapter. A local HTTP server serves the document, the tests build an ads tree
 * whose loader points at it, and frames are stepped until the download is finished. The ids file
 * supplies the values that must stay in force when a document fails, so most checks compare
 * "file-" values with tagged ones from the document. Recorded network calls show which adapters
 * were reached and in what order.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/HttpClient.h"
#include "tests/ads/support/AdsFixture.h"
#include "tests/support/AdIdMembers.h"
#include "tests/support/LocalHttpServer.h"

namespace AdsTests {
namespace {

using Engine::LogLevel;
using nlohmann::json;
using OrbAds::AdsConfigLoader;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using namespace std::chrono_literals;

// The values the loader's ids file gives, which a failed download must leave in force.
constexpr const char* FileIds = "BannerID X:X file-banner\nAppLovinBannerID X:X file-max-banner\n";

// An element naming every member, with switches that differ from the facade's defaults.
json Element(const std::string& tag = "r") {
    // The tag goes into every id, so "one-BannerID" and "two-BannerID" tell which element a value
    // came from.
    json element = json::object();
    for (const char* id : TestSupport::AdIdMembers) {
        element[id] = tag + "-" + id;
    }
    // Must not equal the running version, because a match switches ads off; tests that want that
    // overwrite it.
    element["DisableAdsVersion"] = "0.0.1-old";
    element["DisableInHouse"] = "1";
    element["InterstitialOrder"] = "MIA";
    element["RewardedOrder"] = "IAM";
    element["50PercentAds"] = "1";
    element["FirstAdMiss"] = "1";
    return element;
}

// There is only an Android member, so the iOS record should stay untouched whatever the elements
// hold.
json Document(std::vector<json> elements) {
    return json{{"Android", std::move(elements)}};
}

class AdIdsDocumentTest : public AdsFixture {
protected:
    // A fresh launch whose loader fetches the document at this address.
    AdsTree Launch(const std::string& url) {
        // Drops calls recorded by an earlier launch, which LoaderCalls would otherwise report as
        // this one's.
        TakeNetworkCalls();
        AdsTree tree = BuildAdsTree(_withFacade);
        // The ids file and the address are put in place before the first frame, since the loader
        // reads both when it starts.
        tree.Loader->androidIdsTextFile = std::make_shared<Engine::TextAsset>(FileIds);
        tree.Loader->adsConfigAndroid->JsonLink = url;
        StepUntilDownloaded();
        return tree;
    }
    AdsTree Serve(const json& document) {
        // The page has to be served before Launch, which steps the loader through its request.
        Server.Serve("/ids.json", document.dump());
        return Launch(Server.Url("/ids.json"));
    }

    // Steps frames, giving the worker real time between them, until no request is in flight.
    void StepUntilDownloaded() {
        // Limits the wait, so a request that never ends makes the test's checks fail instead of
        // hanging the run.
        auto deadline = std::chrono::steady_clock::now() + 10s;
        // Steps before it tests: the request starts in the first frame, so nothing is in flight
        // yet and a check up front would end the wait at once.
        do {
            std::this_thread::sleep_for(1ms);
            Driver().Step();
        } while (Runtime().GetHttp().InFlight() > 0 && std::chrono::steady_clock::now() < deadline);
        // One more frame, so that work following the finished download is done before the checks.
        Driver().Step();
    }

    // The calls through which the loader reaches the adapters.
    static std::vector<std::string> LoaderCalls() {
        std::vector<std::string> calls;
        for (const std::string& call : TakeNetworkCalls()) {
            // Startup makes other adapter calls as well; keeping these two kinds leaves a list
            // that can be compared exactly.
            if (call.ends_with(".GetIds") || call.ends_with(".HideBanner")) {
                calls.push_back(call);
            }
        }
        return calls;
    }
    // The networks of the facade's interstitial order list, as AssignOrder last built it.
    static std::string InterstitialList(const AdsTree& tree) {
        // One letter per entry, in list order, so a list built from "MIA" reads "MIA". It can
        // differ from the facade's order text when that was assigned but the list was not rebuilt.
        std::string networks;
        for (const auto& entry : tree.Facade->interstitialOrder) {
            networks += entry.Character;
        }
        return networks;
    }
    std::vector<std::string> Errors() {
        std::vector<std::string> errors;
        for (const auto& line : Driver().Log().Lines()) {
            if (line.Level == LogLevel::Error) {
                errors.push_back(line.Text);
            }
        }
        return errors;
    }

    // Read by Launch, so a test has to clear it before calling Launch or Serve.
    bool _withFacade = true;
    TestSupport::LocalHttpServer Server;
};

TEST_F(AdIdsDocumentTest, ElementSetsTheRecordTheFacadeAndTheMaxIds) {
    json element = Element();
    element["DisableInHouse"] = 1;         // a bare number reads like its text
    element["LowNativeBanner"] = nullptr;  // null means no unit, as a missing member does
    AdsTree tree = Serve(Document({element}));

    const auto& android = *tree.Loader->adsConfigAndroid;
    EXPECT_EQ(android.BannerID, "r-BannerID");
    EXPECT_EQ(android.LowInterstitialID, "r-LowInterstitialID");
    EXPECT_EQ(android.AppLovinNativeBannerID, "r-AppLovinNativeBannerID");
    EXPECT_EQ(android.LowNativeBanner, std::nullopt);
    EXPECT_EQ(android.LevelPlayKey, "r-LevelPlayKey");
    // From here to the iOS record, the values are ones the document must leave alone.
    EXPECT_EQ(android.AppLovinSDKKey, "default");
    EXPECT_EQ(android.PrivacyPolicy, "policylink");
    EXPECT_EQ(android.JsonLink, Server.Url("/ids.json"));
    EXPECT_EQ(tree.Loader->adsConfigIOS->BannerID, "default");

    EXPECT_EQ(tree.Facade->InterstitalAdsOrder, "MIA");
    EXPECT_EQ(tree.Facade->RewardedAdsOrder, "IAM");
    ASSERT_EQ(tree.Facade->interstitialOrder.size(), 3u);
    EXPECT_EQ(tree.Facade->interstitialOrder[0].Character, 'M');
    // Order numbers count from 1, so the entry at index 2 carries 3.
    EXPECT_EQ(tree.Facade->rewardedOrder[2].orderNumber, 3);
    EXPECT_FALSE(tree.Facade->Disable);
    EXPECT_TRUE(tree.Facade->DisableInhouse);
    EXPECT_TRUE(tree.Facade->ShowAds50Percent);
    EXPECT_TRUE(tree.Facade->FirstMissAd);
    EXPECT_TRUE(tree.Native->CanShowBanner);

    // The version does not match, so no banner is hidden and handing the ids to MAX is the one
    // call made.
    EXPECT_THAT(LoaderCalls(), ElementsAre("max.GetIds"));
    EXPECT_EQ(tree.Max->bannerAdUnitId, "r-AppLovinBannerID");
    EXPECT_THAT(Errors(), IsEmpty());
}

TEST_F(AdIdsDocumentTest, VersionKillSwitchHidesEveryBannerAndKeepsBannersOffForTheLaunch) {
    json off = Element("one");
    // Equal to the running version, which is what triggers the switch.
    off["DisableAdsVersion"] = Runtime().Application().Version;
    json on = Element("two");
    // The member is removed from the second element to show that an absent id replaces
    // "one-BannerID" with nothing instead of leaving it.
    on.erase("BannerID");
    AdsTree tree = Serve(Document({off, on}));

    // The first element gives the ids to MAX and then hides three banners. The second, whose
    // version does not match, accounts for the last GetIds alone.
    EXPECT_THAT(LoaderCalls(), ElementsAre("max.GetIds", "admob.HideBanner", "levelplay.HideBanner",
                                           "max.HideBanner", "max.GetIds"));
    EXPECT_FALSE(tree.Facade->Disable);        // the later element cleared it
    EXPECT_FALSE(tree.Native->CanShowBanner);  // but banners stay off
    EXPECT_EQ(tree.Loader->adsConfigAndroid->BannerID, std::nullopt);
    EXPECT_EQ(tree.Loader->adsConfigAndroid->AppOpenID, "two-AppOpenID");
    EXPECT_THAT(Errors(), IsEmpty());
}

TEST_F(AdIdsDocumentTest, KillSwitchAloneDisablesAds) {
    json off = Element();
    off["DisableAdsVersion"] = Runtime().Application().Version;
    // With no later element to clear it, the facade's switch stays on, unlike in the test above.
    AdsTree tree = Serve(Document({off}));
    EXPECT_TRUE(tree.Facade->Disable);
    EXPECT_FALSE(tree.Native->CanShowBanner);
}

struct RefusedCase {
    const char* Name;
    // Changes one member of an otherwise good element, so the refusal can have no other cause.
    std::function<void(json&)> Spoil;
    const char* Problem;
    // Counts from 0, while the error message counts from 1.
    size_t Spoilt = 0;  // which of the two elements
};

// An element is checked whole before anything of the document is applied: one that fails
// leaves the ids-file values, the facade's orders and switches and the MAX ids as they were,
// whichever element it is, and the one error names the member, the element and the address.
TEST_F(AdIdsDocumentTest, BadElementLeavesEverythingAsItWas) {
    const RefusedCase cases[] = {
        {"interstitial order missing", [](json& e) { e.erase("InterstitialOrder"); },
         "\"InterstitialOrder\" is missing"},
        {"rewarded order null", [](json& e) { e["RewardedOrder"] = nullptr; },
         "\"RewardedOrder\" is missing"},
        {"order a number", [](json& e) { e["InterstitialOrder"] = 123; },
         "\"InterstitialOrder\" is a number (123), not text"},
        {"id a number", [](json& e) { e["BannerID"] = 5; },
         "\"BannerID\" is a number (5), not text"},
        {"id a boolean", [](json& e) { e["LevelPlayKey"] = false; },
         "\"LevelPlayKey\" is a boolean (false), not text"},
        {"id an object", [](json& e) { e["AppOpenID"] = json::object(); },
         "\"AppOpenID\" is an object, not text"},
        {"version a number", [](json& e) { e["DisableAdsVersion"] = 1.5; },
         "\"DisableAdsVersion\" is a number (1.5), not text"},
        {"in-house switch empty", [](json& e) { e["DisableInHouse"] = ""; },
         "\"DisableInHouse\" is \"\", not an integer"},
        {"half switch not a number", [](json& e) { e["50PercentAds"] = "yes"; },
         "\"50PercentAds\" is \"yes\", not an integer"},
        {"half switch a fraction", [](json& e) { e["50PercentAds"] = 1.0; },
         "\"50PercentAds\" is a number (1.0), not an integer"},
        {"first-miss switch a boolean", [](json& e) { e["FirstAdMiss"] = true; },
         "\"FirstAdMiss\" is a boolean (true), not an integer"},
        {"first-miss switch missing", [](json& e) { e.erase("FirstAdMiss"); },
         "\"FirstAdMiss\" is missing"},
        {"second element bad", [](json& e) { e["RewardedID"] = 7; },
         "\"RewardedID\" is a number (7), not text", 1},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Restart();
        // Each case serves two elements and spoils one, which also shows whether a good neighbour
        // is applied.
        std::vector<json> elements = {Element("one"), Element("two")};
        c.Spoil(elements[c.Spoilt]);
        AdsTree tree = Serve(Document(elements));

        EXPECT_EQ(tree.Loader->adsConfigAndroid->BannerID, "file-banner");
        // The ids file does not name this member, so it still has the record's built-in value.
        EXPECT_EQ(tree.Loader->adsConfigAndroid->AppOpenID, "default");
        EXPECT_EQ(tree.Facade->InterstitalAdsOrder, "AIM");
        // The list is compared with the document's order instead of a fixed text: what matters is
        // that the refused document did not rebuild it.
        EXPECT_NE(InterstitialList(tree), "MIA");
        EXPECT_FALSE(tree.Facade->DisableInhouse);
        EXPECT_FALSE(tree.Facade->ShowAds50Percent);
        EXPECT_FALSE(tree.Facade->FirstMissAd);
        // This matters most when the second element is the bad one: the first is good, yet it must
        // not have reached MAX either.
        EXPECT_THAT(LoaderCalls(), IsEmpty());
        auto errors = Errors();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0], "The ad-id document from " + Server.Url("/ids.json") +
                                 " is not applied: Android element " +
                                 std::to_string(c.Spoilt + 1) + " of 2 is refused, " + c.Problem);
    }
}

// A step that fails for want of a component keeps what the element assigned before it and
// applies nothing after it, neither in this element nor in the next.
TEST_F(AdIdsDocumentTest, MissingMaxAdapterStopsAtItsStep) {
    Server.Serve("/ids.json", Document({Element("one"), Element("two")}).dump());
    AdsTree tree = BuildAdsTree();
    tree.Loader->adsConfigAndroid->JsonLink = Server.Url("/ids.json");
    // The adapter goes before any frame is stepped, so it is already missing when the document is
    // applied.
    Engine::Destroy(tree.Max->GetGameObject());
    StepUntilDownloaded();

    // The value from element "one", not "two", shows that the second element was never started.
    EXPECT_EQ(tree.Loader->adsConfigAndroid->BannerID, "one-BannerID");
    EXPECT_EQ(tree.Facade->InterstitalAdsOrder, "MIA");
    // The order texts were assigned in an earlier step, but the failure came before the lists were
    // rebuilt from them and before the switches were set.
    EXPECT_NE(InterstitialList(tree), "MIA");
    EXPECT_FALSE(tree.Facade->DisableInhouse);
    auto errors = Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr("element 1 of 2, step 3 "));
    EXPECT_THAT(errors[0], HasSubstr("OrbAds.MaxAdsManager"));
}

TEST_F(AdIdsDocumentTest, MissingFacadeStopsAfterTheIds) {
    _withFacade = false;
    AdsTree tree = Serve(Document({Element()}));
    // The ids belong to the step before the facade is needed, so they are kept even though the
    // element fails there.
    EXPECT_EQ(tree.Loader->adsConfigAndroid->BannerID, "r-BannerID");
    EXPECT_THAT(LoaderCalls(), IsEmpty());
    auto errors = Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr("step 2 "));
    EXPECT_THAT(errors[0], HasSubstr("OrbAds.AdsManager"));
}

struct NothingCase {
    const char* Name;
    // Prepares the server for its case and returns the address, so it is called once per case,
    // after the restart.
    std::function<std::string(TestSupport::LocalHttpServer&)> Url;
    const char* Error;  // "" when the document is silently empty
    // False when the document arrived and parsed but an element was refused, since that error does
    // not start with the download prefix.
    bool DownloadFailed = true;
};

TEST_F(AdIdsDocumentTest, DocumentsThatBringNothingLeaveTheIdsFileValues) {
    // Body and status are captured by value, because the returned function runs long after `page`
    // has returned.
    auto page = [](std::string body, int status = 200) {
        return [body, status](TestSupport::LocalHttpServer& server) {
            server.Serve("/doc", body, status);
            return server.Url("/doc");
        };
    };
    json huge = Document({Element()});
    // The padding alone has as many characters as the limit allows in bytes, so with quotes,
    // braces and the valid element around it the body is certain to be too large. The element is
    // good, so size is the only reason for refusal.
    huge["padding"] = std::string(AdsConfigLoader::MaxDocumentBytes, 'x');
    // Declared before the table because the refused-connection case captures it by reference and
    // uses it inside the loop.
    TestSupport::RefusingPort refusing;
    const NothingCase cases[] = {
        {"no platform member", page(json{{"iOS", {Element()}}}.dump()), ""},
        {"null platform member", page(R"({"Android": null})"), ""},
        {"empty array", page(R"({"Android": []})"), ""},
        {"bad JSON", page(R"({"Android": [)"), "the document is not JSON"},
        {"empty body", page(""), "the document is empty"},
        {"huge body", page(huge.dump()), "larger than the 1048576 bytes allowed"},
        {"top level array", page("[1, 2]"), "the document is not a JSON object"},
        {"platform member not an array", page(R"({"Android": {"BannerID": "x"}})"),
         "\"Android\" member is not an array"},
        {"element not an object", page(R"({"Android": [5]})"),
         "element 1 of 1 is refused, it is a number (5), not an object", false},
        {"not found", page("gone", 404), "answered HTTP 404"},
        {"server error", page("broke", 500), "answered HTTP 500"},
        {"refused connection", [&](TestSupport::LocalHttpServer&) { return refusing.Url("/doc"); },
         "Cannot GET"},
    };
    for (const NothingCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Restart();
        // Kept in a variable because the error text must name the same address.
        std::string url = c.Url(Server);
        AdsTree tree = Launch(url);

        EXPECT_EQ(tree.Loader->adsConfigAndroid->BannerID, "file-banner");
        EXPECT_EQ(tree.Loader->adsConfigAndroid->AppOpenID, "default");
        EXPECT_EQ(tree.Facade->InterstitalAdsOrder, "AIM");
        EXPECT_FALSE(tree.Facade->DisableInhouse);
        EXPECT_THAT(LoaderCalls(), IsEmpty());
        auto errors = Errors();
        if (*c.Error == '\0') {
            EXPECT_THAT(errors, IsEmpty());
        } else {
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_THAT(errors[0], HasSubstr(c.Error));
            EXPECT_THAT(errors[0], HasSubstr(url));
            if (c.DownloadFailed) {
                EXPECT_THAT(errors[0], ::testing::StartsWith("Error downloading JSON file: "));
            }
        }
    }
}

TEST_F(AdIdsDocumentTest, IdsFileMayNameTheLink) {
    Server.Serve("/ids.json", Document({Element()}).dump());
    AdsTree tree = BuildAdsTree();
    // The address comes from the ids file alone here, so that file has to be read into the record
    // before the request is made; the single hit and the document's BannerID show that it was.
    tree.Loader->androidIdsTextFile =
        std::make_shared<Engine::TextAsset>("JsonLink X:X " + Server.Url("/ids.json"));
    StepUntilDownloaded();
    EXPECT_EQ(Server.Hits(), 1);
    EXPECT_EQ(tree.Loader->adsConfigAndroid->BannerID, "r-BannerID");
}

TEST_F(AdIdsDocumentTest, EmptyLinkMakesNoRequest) {
    AdsTree tree = Launch("");
    // Extra time in which a delayed request would show up on the server or in the trace.
    Driver().Advance(2);
    EXPECT_EQ(Server.Hits(), 0);
    EXPECT_THAT(Driver().TraceRecords().OfKind("http"), IsEmpty());
    // The ids file is applied without any download, so its value is in force here too.
    EXPECT_EQ(tree.Loader->adsConfigAndroid->BannerID, "file-banner");
    EXPECT_EQ(tree.Facade->InterstitalAdsOrder, "AIM");
    EXPECT_FALSE(tree.Facade->ShowAds50Percent);
    EXPECT_THAT(LoaderCalls(), IsEmpty());
}

TEST_F(AdIdsDocumentTest, MembersReadAsTextOrAbsent) {
    struct Case {
        json Value;
        std::optional<std::string> Expected;
    };
    // Text stays as it is, and numbers and booleans become their JSON text, such as 1.5 giving
    // "1.5". Null and arrays count as absent, which is not the same as text of no length.
    const Case cases[] = {
        {"abc", "abc"},
        {"", ""},
        {1, "1"},
        {-3, "-3"},
        {1.5, "1.5"},
        {true, "true"},
        {nullptr, std::nullopt},
        {json::array({1}), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Value.dump());
        // The same value goes in under a switch name and an id name, to show that both are read by
        // the same rule. The underscore in `_50PercentAds` is there because a C++ name cannot
        // start with a digit.
        auto data =
            AdsConfigLoader::parseIDs(json{{"50PercentAds", c.Value}, {"BannerID", c.Value}});
        EXPECT_EQ(data._50PercentAds, c.Expected);
        EXPECT_EQ(data.BannerID, c.Expected);
        // Never named in the input, so a missing member reads the same as a null one.
        EXPECT_EQ(data.AppOpenID, std::nullopt);
    }
}

}  // namespace
}  // namespace AdsTests
