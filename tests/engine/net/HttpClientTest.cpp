/*
 * Runs the HTTP client against a real local server and checks outcomes, limits, tracing,
 * cancellation and the moment at which results become visible. Get starts a transfer away from the
 * main thread; its answer is queued for the main thread and applied by a later Step, so tests have
 * to step frames and let real time pass as well. LocalServer supplies the pages, and its /slow
 * page holds its answer back so that a test can look at a request in flight. The last test
 * replaces the network with a transport that records requests and is finished by hand.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/device/Device.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpTransport.h"
#include "tests/engine/support/EngineFixture.h"
#include "tests/support/LocalHttpServer.h"

namespace EngineTests {
namespace {

using ::testing::HasSubstr;
using namespace std::chrono_literals;

// A body of `size` bytes of printable text that differs along its length.
std::string PatternText(size_t size) {
    std::string text(size, ' ');
    for (size_t i = 0; i < size; ++i) {
        // The i / 4096 term shifts the letters by one in each 4096-byte block, so a lost or
        // swapped block shows up. For example, i = 1 gives 7, 'h', and i = 4096 gives 28673 % 26 =
        // 21, 'v', where 7 * i alone would give 20, 'u'.
        text[i] = static_cast<char>('a' + (i * 7 + i / 4096) % 26);
    }
    return text;
}

// The shared test server with the pages these tests need: redirects, a large body, binary
// bytes and a page that answers only when the test releases it.
class LocalServer {
public:
    LocalServer() {
        TestSupport::LocalHttpServer::Page stalled;
        stalled.How = TestSupport::LocalHttpServer::Delivery::Stalled;
        _http.Serve("/stalled", stalled);
        _http.ServeGenerated("/sized", LargeSize, true);
        // Far more than any test takes: only an aborted transfer ends in time.
        _http.ServeGenerated("/unsized", size_t{1} << 40, false);
    }
    // The destructor body runs before the members are destroyed. A /slow handler still waiting is
    // let go here; otherwise the server would wait for a thread that can't finish.
    ~LocalServer() { Release(); }

    std::string Url(const std::string& path) const { return _http.Url(path); }
    int Hits() const { return _http.Hits(); }

    // The slow page answers only after this.
    void Release() {
        std::lock_guard lock(_mutex);
        // Stays set for the life of the server, so a /slow request made after the release is
        // answered without waiting.
        _released = true;
        _changed.notify_all();
    }
    bool WaitForSlowRequest() {
        std::unique_lock lock(_mutex);
        // Gives false after ten seconds without a request. The flag isn't cleared, so this tells
        // of the first /slow request and not of later ones.
        return _changed.wait_for(lock, 10s, [this] { return _slowArrived; });
    }

    // Comes to 6291473, the number written out in the error expected for /sized, so the two have
    // to change together.
    static constexpr size_t LargeSize = 6 * 1024 * 1024 + 17;

private:
    void AddRoutes(httplib::Server& server) {
        server.Get("/ok", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("hello", "text/plain");
        });
        server.Get("/missing", [](const httplib::Request&, httplib::Response& response) {
            response.status = 404;
            response.set_content("no such page", "text/plain");
        });
        server.Get("/broken", [](const httplib::Request&, httplib::Response& response) {
            response.status = 500;
            response.set_content("it broke", "text/plain");
        });
        server.Get("/binary", [](const httplib::Request&, httplib::Response& response) {
            // The length is given because the bytes contain a zero: built from the literal alone,
            // the string would end there with 10 bytes instead of 12.
            response.set_content(std::string("\x89PNG\r\n\x1a\n\xff\xfe\x00\x01", 12),
                                 "application/octet-stream");
        });
        server.Get("/large", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(PatternText(LargeSize), "text/plain");
        });
        server.Get("/redirect", [](const httplib::Request&, httplib::Response& response) {
            response.set_redirect("/ok");
        });
        server.Get("/loop", [](const httplib::Request&, httplib::Response& response) {
            // Points back to itself, so following it can end only when the client gives up.
            response.set_redirect("/loop");
        });
        server.Get("/to-file", [](const httplib::Request&, httplib::Response& response) {
            response.set_redirect("file:///etc/hostname");
        });
        server.Get("/slow", [this](const httplib::Request&, httplib::Response& response) {
            // The test thread and this handler wait on the same condition variable for different
            // flags, which is why both sides use notify_all and a predicate. Waiting gives up the
            // mutex, so Release can take it while the handler is held here.
            std::unique_lock lock(_mutex);
            _slowArrived = true;
            _changed.notify_all();
            _changed.wait(lock, [this] { return _released; });
            response.set_content("at last", "text/plain");
        });
    }

    std::mutex _mutex;
    std::condition_variable _changed;
    bool _slowArrived = false;
    bool _released = false;
    // Last, so it stops (and joins its threads) before the state its routes use goes.
    TestSupport::LocalHttpServer _http{[this](httplib::Server& server) { AddRoutes(server); }};
};

// Awaits a request in a routine and notes the frame it resumed in.
class Downloader final : public Engine::Component {
    ENGINE_TYPE("Tests.Downloader")
public:
    // Takes the address by value: the routine's frame keeps its own copy, whereas a reference
    // could outlive the caller's temporary.
    Engine::Routine Fetch(std::string url) {
        auto request = Engine::CurrentRuntime().GetHttp().Get(std::move(url));
        co_await request;
        // Runs after the request is done and records the outcome name and the text, for example
        // "Success hello" for /ok.
        EngineFixture::Journal().push_back(
            std::string(Engine::HttpOutcomeName(request->Outcome())) + " " +
            std::string(request->Text()));
    }
};

class HttpClientTest : public EngineFixture {
protected:
    Engine::HttpClient& Http() { return Runtime().GetHttp(); }

    // Steps frames until the request is done, giving the worker real time between them.
    bool StepUntilDone(const Engine::HttpRequest& request) {
        // A bound in real time rather than in frames, because headless frames can pass much faster
        // than the network answers. If it runs out, the result is false and the caller's assertion
        // fails instead of the test hanging.
        auto deadline = std::chrono::steady_clock::now() + 10s;
        while (!request.IsDone() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(1ms);
            Driver().Step();
        }
        return request.IsDone();
    }
    // Waits without stepping, so the answer is queued but not yet applied when this returns true.
    // It counts whatever is pending on the main thread, not just HTTP answers, so a test that
    // posts other work can't rely on it.
    bool WaitForPostedWork() {
        auto deadline = std::chrono::steady_clock::now() + 10s;
        while (Runtime().MainThread().Pending() == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }

    // The test framework builds a new fixture for each test, so the hit count and the /slow flags
    // start fresh.
    LocalServer Server;
};

// For a Success row ErrorPart isn't looked at, since the test then expects an empty error.
struct OutcomeCase {
    const char* Path;
    Engine::HttpOutcome Outcome;
    int32_t Status;
    const char* Body;  // expected Text()
    const char* ErrorPart;
};

TEST_F(HttpClientTest, OutcomesFollowTheAnswer) {
    using Engine::HttpOutcome;
    // The status is that of the last response received, whatever the outcome: /binary has 200
    // although its text can't be used, and a redirect that isn't followed to its end leaves 302.
    const OutcomeCase cases[] = {
        {"/ok", HttpOutcome::Success, 200, "hello", ""},
        {"/redirect", HttpOutcome::Success, 200, "hello", ""},
        {"/missing", HttpOutcome::ProtocolError, 404, "no such page", "HTTP 404"},
        {"/broken", HttpOutcome::ProtocolError, 500, "it broke", "HTTP 500"},
        {"/binary", HttpOutcome::DataProcessingError, 200, "", "not UTF-8 text"},
        {"/loop", HttpOutcome::ConnectionError, 302, "", "redirect"},
        {"/to-file", HttpOutcome::ConnectionError, 302, "", "only http and https"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Path);
        std::string url = Server.Url(c.Path);
        auto request = Http().Get(url);
        // Holds even if the server has already answered, because no frame has been stepped since
        // Get.
        EXPECT_FALSE(request->IsDone());
        ASSERT_TRUE(StepUntilDone(*request));
        EXPECT_EQ(request->Outcome(), c.Outcome);
        EXPECT_EQ(request->Failed(), c.Outcome != HttpOutcome::Success);
        EXPECT_EQ(request->ResponseCode(), c.Status);
        EXPECT_EQ(request->Text(), c.Body);
        // Progress reaches 1 for failed requests too, so it means finished and not succeeded.
        EXPECT_FLOAT_EQ(request->Progress(), 1);
        if (c.Outcome == HttpOutcome::Success) {
            EXPECT_EQ(request->Error(), "");
        } else {
            EXPECT_THAT(request->Error(), HasSubstr(c.ErrorPart));
            // The error names the address that was asked for, not the one a redirect led to.
            EXPECT_THAT(request->Error(), HasSubstr(url));
        }
    }
    EXPECT_EQ(Http().InFlight(), 0u);
}

// Options left out of a row keep their defaults, so each row exercises one limit.
struct LimitCase {
    const char* Path;
    Engine::HttpRequestOptions Options;
    Engine::HttpOutcome Outcome;
    const char* ErrorPart;
};

// A body over its cap is refused as soon as it passes it (or its Content-Length says it will),
// and a transfer that receives nothing for its stall limit is given up.
TEST_F(HttpClientTest, SizeCapAndStallLimitEndTheTransfer) {
    using Engine::HttpOutcome;
    // The two /ok rows sit on either side of the boundary: "hello" has 5 bytes, so a cap of 5 lets
    // it through and a cap of 4 refuses it. The /sized error can name the full size, while the
    // /unsized one can name just the cap.
    const LimitCase cases[] = {
        {"/ok", {.MaxBodyBytes = 5}, HttpOutcome::Success, ""},
        {"/ok",
         {.MaxBodyBytes = 4},
         HttpOutcome::DataProcessingError,
         "the body is larger than the 4 bytes allowed"},  // decoded bytes count
        {"/sized",
         {.MaxBodyBytes = 1000},
         HttpOutcome::DataProcessingError,
         "the body of 6291473 bytes is larger than the 1000 bytes allowed"},
        {"/unsized",
         {.MaxBodyBytes = 1000},
         HttpOutcome::DataProcessingError,
         "the body is larger than the 1000 bytes allowed"},
        {"/stalled",
         {.StallLimit = 1s},
         HttpOutcome::ConnectionError,
         "the transfer stalled, nothing arrived for 1 s"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Path + std::string(" capped at ") + std::to_string(c.Options.MaxBodyBytes));
        std::string url = Server.Url(c.Path);
        auto request = Http().Get(url, c.Options);
        ASSERT_TRUE(StepUntilDone(*request));
        EXPECT_EQ(request->Outcome(), c.Outcome);
        if (c.Outcome == HttpOutcome::Success) {
            EXPECT_EQ(request->Text(), "hello");
        } else {
            EXPECT_EQ(request->Error(), "Cannot GET " + url + ": " + c.ErrorPart);
            // The bytes that came in before the transfer was ended aren't handed out as a partial
            // body.
            EXPECT_TRUE(request->Body().empty());
        }
    }
}

TEST_F(HttpClientTest, TheClientsStallLimitServesRequestsWithoutTheirOwn) {
    EXPECT_EQ(Http().StallLimit(), Engine::HttpClient::DefaultStallLimit);
    Http().SetStallLimit(0s);  // a second at least: libcurl would take 0 as no limit
    EXPECT_EQ(Http().StallLimit(), 1s);
    // Passes no options, so the one second in the expected error can come only from the client's
    // own setting.
    auto request = Http().Get(Server.Url("/stalled"));
    ASSERT_TRUE(StepUntilDone(*request));
    EXPECT_THAT(request->Error(), HasSubstr("stalled, nothing arrived for 1 s"));
}

TEST_F(HttpClientTest, BinaryBodyKeepsItsBytes) {
    auto request = Http().Get(Server.Url("/binary"));
    ASSERT_TRUE(StepUntilDone(*request));
    // The same page counts as a DataProcessingError when outcomes are checked, yet its raw bytes
    // stay readable through Body. A body over its cap differs: there Body is empty.
    EXPECT_EQ(request->Body(), std::string("\x89PNG\r\n\x1a\n\xff\xfe\x00\x01", 12));
}

TEST_F(HttpClientTest, EveryRequestIsTracedAtStartAndEnd) {
    auto ok = Http().Get(Server.Url("/ok"));
    auto missing = Http().Get(Server.Url("/missing"));
    ASSERT_TRUE(StepUntilDone(*ok));
    ASSERT_TRUE(StepUntilDone(*missing));
    auto records = Driver().TraceRecords().OfKind("http");
    // Two requests with a start and an end record each. Starts follow the order of the Get calls.
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0].Fields["phase"], "start");
    EXPECT_EQ(records[0].Fields["url"], Server.Url("/ok"));
    EXPECT_EQ(records[1].Fields["phase"], "start");
    for (size_t i : {2u, 3u}) {
        EXPECT_EQ(records[i].Fields["phase"], "end");
        // The two transfers can finish in either order, so each end record is matched by its
        // address instead of its position.
        bool isOk = records[i].Fields["url"] == Server.Url("/ok");
        EXPECT_EQ(records[i].Fields["outcome"], isOk ? "Success" : "ProtocolError");
        EXPECT_EQ(records[i].Fields["status"], isOk ? 200 : 404);
    }
}

TEST_F(HttpClientTest, RefusedConnectionIsAConnectionError) {
    TestSupport::RefusingPort closed;
    std::string url = closed.Url("/ok");
    auto request = Http().Get(url);
    ASSERT_TRUE(StepUntilDone(*request));
    EXPECT_EQ(request->Outcome(), Engine::HttpOutcome::ConnectionError);
    // No response ever arrived, so there is no HTTP status to report and the code stays 0.
    EXPECT_EQ(request->ResponseCode(), 0);
    EXPECT_THAT(request->Error(), HasSubstr(url));
}

TEST_F(HttpClientTest, OnlyWebAddressesAreFetched) {
    for (const char* url :
         {"file:///etc/hostname", "FILE:///etc/passwd", "ftp://127.0.0.1/x", "127.0.0.1/ok", ""}) {
        SCOPED_TRACE(url);
        auto request = Http().Get(url);
        // Done straight from Get, with no frame stepped: the address is refused before a transfer
        // starts. The list covers other schemes in both cases, an address with no scheme and an
        // empty one.
        ASSERT_TRUE(request->IsDone());
        EXPECT_EQ(request->Outcome(), Engine::HttpOutcome::ConnectionError);
        EXPECT_THAT(request->Error(), HasSubstr("only http and https"));
        EXPECT_TRUE(request->Body().empty());
    }
    // The literal prefix is 17 characters long, the same as its lower-case form in Url, so
    // substr(17) leaves the port and path. A scheme in capitals has to be accepted.
    auto upper = Http().Get("HTTP://127.0.0.1:" + Server.Url("/ok").substr(17));
    ASSERT_TRUE(StepUntilDone(*upper));
    EXPECT_TRUE(upper->Succeeded());
}

TEST_F(HttpClientTest, OfflineDeviceFailsAtOnceWithoutTheNetwork) {
    Runtime().GetDevice().SetReachability(Engine::NetworkReachability::NotReachable);
    auto request = Http().Get(Server.Url("/ok"));
    ASSERT_TRUE(request->IsDone());
    EXPECT_EQ(request->Outcome(), Engine::HttpOutcome::ConnectionError);
    EXPECT_THAT(request->Error(), HasSubstr("offline"));
    bool called = false;
    // The request is already finished, so the callback runs inside OnComplete itself, before any
    // Step. Callers must be ready for that.
    request->OnComplete([&](Engine::HttpRequest& done) { called = done.IsDone(); });
    EXPECT_TRUE(called);
    // The frames give a wrongly started transfer a chance to show before the server's hits are
    // counted.
    Driver().StepFrames(3);
    EXPECT_EQ(Server.Hits(), 0);

    // The same client now succeeds, so reachability is looked at for each request and not kept
    // from the first one; mobile data counts as online.
    Runtime().GetDevice().SetReachability(Engine::NetworkReachability::CarrierData);
    auto online = Http().Get(Server.Url("/ok"));
    ASSERT_TRUE(StepUntilDone(*online));
    EXPECT_TRUE(online->Succeeded());
}

TEST_F(HttpClientTest, SlowAnswerCompletesOnTheMainThreadAtAFrameStart) {
    auto request = Http().Get(Server.Url("/slow"));
    int calls = 0;
    request->OnComplete([&](Engine::HttpRequest&) { ++calls; });
    // From here the request is known to be held in the server's handler, so the frames below run
    // with a transfer truly in flight.
    ASSERT_TRUE(Server.WaitForSlowRequest());
    int64_t before = Runtime().GetTime().FrameCount();
    for (int i = 0; i < 20; ++i) {
        Driver().Step();
    }
    // Twenty frames went by while the server held its answer, so stepping doesn't wait for the
    // network.
    EXPECT_EQ(Runtime().GetTime().FrameCount(), before + 20);
    EXPECT_FALSE(request->IsDone());
    EXPECT_EQ(request->Outcome(), Engine::HttpOutcome::InProgress);
    EXPECT_EQ(Http().InFlight(), 1u);

    Server.Release();
    // Separates the two halves of completion: the answer is in the main thread's queue, but
    // neither the request nor its callback changes until the Step below runs that queue.
    ASSERT_TRUE(WaitForPostedWork());
    EXPECT_FALSE(request->IsDone());  // the answer waits for the main thread
    EXPECT_EQ(calls, 0);
    Driver().Step();
    ASSERT_TRUE(request->IsDone());
    EXPECT_EQ(request->Text(), "at last");
    EXPECT_EQ(calls, 1);
}

TEST_F(HttpClientTest, LargeBodyArrivesIntact) {
    auto request = Http().Get(Server.Url("/large"));
    ASSERT_TRUE(StepUntilDone(*request));
    ASSERT_TRUE(request->Succeeded()) << request->Error();
    ASSERT_EQ(request->Body().size(), LocalServer::LargeSize);
    // Compares inside EXPECT_TRUE because EXPECT_EQ would print both bodies, over 6 MB each, on a
    // mismatch. The size was asserted just above.
    EXPECT_TRUE(request->Body() == PatternText(LocalServer::LargeSize));
}

TEST_F(HttpClientTest, ManyRequestsRunTogether) {
    std::vector<std::shared_ptr<Engine::HttpRequest>> requests;
    requests.push_back(Http().Get(Server.Url("/slow")));
    // Makes sure the slow transfer is already under way before the others are started, so that
    // they really have to run beside it.
    ASSERT_TRUE(Server.WaitForSlowRequest());
    // The slow one holds no one up.
    for (int i = 0; i < 8; ++i) {
        requests.push_back(Http().Get(Server.Url(i % 2 ? "/ok" : "/missing")));
    }
    // Starts at 1 to leave out the slow request, which can't finish before Release.
    for (size_t i = 1; i < requests.size(); ++i) {
        ASSERT_TRUE(StepUntilDone(*requests[i]));
    }
    EXPECT_FALSE(requests[0]->IsDone());
    Server.Release();
    ASSERT_TRUE(StepUntilDone(*requests[0]));
    EXPECT_TRUE(requests[0]->Succeeded());
}

TEST_F(HttpClientTest, RoutineAwaitsARequest) {
    auto& downloader = World().CreateObject("Downloader").AddComponent<Downloader>();
    downloader.StartRoutine(downloader.Fetch(Server.Url("/ok")));
    auto deadline = std::chrono::steady_clock::now() + 10s;
    // Watches the journal because the request lives inside the routine, where the test can't reach
    // it.
    while (Journal().empty() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(1ms);
        Driver().Step();
    }
    EXPECT_THAT(TakeJournal(), ::testing::ElementsAre("Success hello"));
}

TEST_F(HttpClientTest, DestroyedClientCancelsWithoutLateCompletion) {
    // A second client beside the runtime's own, so that it can be destroyed while the runtime
    // keeps stepping frames.
    auto client = std::make_unique<Engine::HttpClient>(Runtime());
    auto request = client->Get(Server.Url("/slow"));
    bool called = false;
    request->OnComplete([&](Engine::HttpRequest&) { called = true; });
    ASSERT_TRUE(Server.WaitForSlowRequest());
    // Destroyed while the server still holds the answer. The server is released afterwards, and
    // the loop gives a late answer about 40 ms and twenty frames to do harm.
    client.reset();
    Server.Release();
    for (int i = 0; i < 20; ++i) {
        std::this_thread::sleep_for(2ms);
        Driver().Step();
    }
    EXPECT_FALSE(called);
    // The test's own pointer keeps the request readable after its client is gone. It has ended as
    // cancelled, but without running its callback, so code waiting on OnComplete hears nothing in
    // this case.
    EXPECT_TRUE(request->IsDone());
    EXPECT_EQ(request->Outcome(), Engine::HttpOutcome::ConnectionError);
    EXPECT_THAT(request->Error(), HasSubstr("cancelled"));
}

TEST_F(HttpClientTest, ClientDestroyedAfterItsAnswerWasPostedRunsNothing) {
    auto client = std::make_unique<Engine::HttpClient>(Runtime());
    auto request = client->Get(Server.Url("/ok"));
    bool called = false;
    request->OnComplete([&](Engine::HttpRequest&) { called = true; });
    // Here the answer is already queued when the client goes, so the Step below meets work whose
    // client no longer exists and must drop it.
    ASSERT_TRUE(WaitForPostedWork());
    client.reset();
    Driver().Step();
    EXPECT_FALSE(called);
}

// Stands in for a backend's own transport (the web's fetch): notes what it is asked to start.
class GivenTransport final : public Engine::HttpTransport {
public:
    struct Started {
        uint64_t Id;
        std::string Url;
        Engine::HttpRequestOptions Options;
    };
    // Holds references to the fixture's fields because the runtime destroys the transport before
    // the test has finished looking at them.
    GivenTransport(std::vector<Started>& started, bool& destroyed)
        : _started(started), _destroyed(destroyed) {}
    ~GivenTransport() override { _destroyed = true; }
    void Start(uint64_t id, std::string url, Engine::HttpRequestOptions options) override {
        // Just records the call. The request stays in flight until the test calls Finish with the
        // same id.
        _started.push_back({id, std::move(url), options});
    }

private:
    std::vector<Started>& _started;
    bool& _destroyed;
};

class HttpTransportTest : public EngineFixture {
protected:
    void Configure(Engine::HeadlessOptions& options) override {
        // Keeps the client's completion callback in Finish, through which the test later plays the
        // part of the network.
        options.HttpTransport = [this](std::string, Engine::HttpTransport::Finished finished) {
            ++Made;
            Finish = std::move(finished);
            return std::make_unique<GivenTransport>(Started, Destroyed);
        };
    }

    int Made = 0;
    Engine::HttpTransport::Finished Finish;
    std::vector<GivenTransport::Started> Started;
    bool Destroyed = false;
};

// The runtime's options give the transport: made with the first request, it carries every
// request with the client's limits, its answers land at the next frame's start, and it goes
// with the runtime, whose requests still in flight are cancelled.
TEST_F(HttpTransportTest, AGivenTransportCarriesTheRequestsAndGoesWithTheRuntime) {
    // Nothing is made until a request needs it; after three Get calls the count is still 1, so the
    // transport is shared.
    EXPECT_EQ(Made, 0);
    auto ids = Runtime().GetHttp().Get("https://example.test/ids.json", {.MaxBodyBytes = 100});
    auto other = Runtime().GetHttp().Get("http://example.test/other");
    auto refused = Runtime().GetHttp().Get("file:///etc/hostname");
    EXPECT_EQ(Made, 1);
    EXPECT_TRUE(refused->Failed());
    ASSERT_EQ(Started.size(), 2u) << "a refused address never reaches the transport";
    EXPECT_EQ(Started[0].Url, "https://example.test/ids.json");
    EXPECT_EQ(Started[0].Options.MaxBodyBytes, 100u);
    // This request was given no options, so the client's default stall limit must have been filled
    // in before Start was called.
    EXPECT_EQ(Started[1].Options.StallLimit, Engine::HttpClient::DefaultStallLimit);

    Finish(Started[0].Id, Engine::HttpResult::FromResponse(Started[0].Url, 200, "{}"));
    // Finish alone doesn't complete the request: as with a real transfer, the result waits for the
    // next Step.
    EXPECT_FALSE(ids->IsDone());
    Driver().Step();
    ASSERT_TRUE(ids->Succeeded());
    EXPECT_EQ(ids->Text(), "{}");
    EXPECT_FALSE(other->IsDone());

    Restart();
    EXPECT_TRUE(Destroyed);
    // This request never got a Finish call, so taking down the old runtime is what ended it.
    ASSERT_TRUE(other->IsDone());
    EXPECT_THAT(other->Error(), HasSubstr("cancelled"));
}

}  // namespace
}  // namespace EngineTests
