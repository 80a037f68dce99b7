/*
 * Checks the event type through which SDK objects call their subscribers. Handlers are stored
 * under a key made of an owner and a number, several may share one key, and Remove takes away one
 * of them per call.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "sdks/common/SdkEvent.h"

namespace AdsTests {
namespace {

using ::testing::ElementsAre;

TEST(SdkEventTest, RemovingBeforeAddingKeepsAHandlerSubscribedOnce) {
    Sdks::SdkEvent<int> event;
    std::vector<std::string> calls;
    int owner = 0;
    const Sdks::HandlerKey first{&owner, 1};
    const Sdks::HandlerKey second{&owner, 2};
    for (int i = 0; i < 3; ++i) {
        // The first pass finds nothing to remove; each later pass removes the handler of the pass
        // before, so one is left after three.
        event.Remove(first);
        event.Add(first, [&](int value) { calls.push_back("first " + std::to_string(value)); });
    }
    // Plain additions pile up, as they do in the SDKs.
    event.Add(second, [&](int value) { calls.push_back("second " + std::to_string(value)); });
    event.Add(second, [&](int value) { calls.push_back("second " + std::to_string(value)); });

    event.Raise(7);
    EXPECT_THAT(calls, ElementsAre("first 7", "second 7", "second 7"));
    EXPECT_EQ(event.Count(first), 1u);
    // Two handlers share this key and one call drops one of them, leaving 1.
    EXPECT_TRUE(event.Remove(second));
    EXPECT_EQ(event.Count(second), 1u);
    EXPECT_FALSE(event.Remove(Sdks::HandlerKey{&owner, 3}));
}

TEST(SdkEventTest, AHandlerMayUnsubscribeItselfWhileTheEventIsRaisedFromAnotherThread) {
    Sdks::SdkEvent<> event;
    int owner = 0;
    int calls = 0;
    const Sdks::HandlerKey key{&owner, 1};
    event.Add(key, [&] {
        ++calls;
        // Remove runs here while Raise is still on the same thread's stack, so Raise must not hold
        // a non-recursive lock around the handler call.
        event.Remove(key);
    });
    std::thread network([&] {
        event.Raise();
        event.Raise();
    });
    // Joining first makes it correct to read the plain int below without a lock.
    network.join();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(event.Count(), 0u);
}

}  // namespace
}  // namespace AdsTests
