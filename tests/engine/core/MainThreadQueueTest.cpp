/*
 * Posts closures to a queue, from one thread or several, and runs them by calling Drain on the
 * test's thread. Drain returns how many items it took, counting those that threw, and leaves items
 * posted during the drain for the next call. Order is kept for each producer, while items of
 * different producers may interleave.
 */
#include "engine/core/MainThreadQueue.h"

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace Engine {
namespace {

TEST(MainThreadQueueTest, ConcurrentPostersLoseNothingAndKeepTheirOrder) {
    constexpr int Producers = 8;
    constexpr int ItemsEach = 10000;
    MainThreadQueue queue;
    // Only the draining thread touches these, so no lock is needed: a race here is a queue fault.
    std::vector<std::vector<int>> ran(Producers);
    std::atomic<int> producersDone = 0;

    std::vector<std::thread> producers;
    for (int p = 0; p < Producers; ++p) {
        producers.emplace_back([&, p] {
            for (int i = 0; i < ItemsEach; ++i) {
                // The numbers are captured by value because the closure runs later, when the loop
                // has moved on; the vector outlives the queue's work and is taken by reference.
                queue.Post([&ran, p, i] { ran[p].push_back(i); });
            }
            ++producersDone;
        });
    }
    size_t total = 0;
    // Draining while the producers are still posting is what exercises the two sides against each
    // other.
    while (producersDone.load() < Producers) {
        total += queue.Drain();
    }
    // A producer raises the counter after its last post, so once all are counted everything left
    // is in the queue and one more drain takes it.
    total += queue.Drain();
    for (auto& producer : producers) {
        producer.join();
    }

    EXPECT_EQ(total, size_t{Producers} * ItemsEach);
    EXPECT_EQ(queue.Pending(), 0u);
    for (int p = 0; p < Producers; ++p) {
        ASSERT_EQ(ran[p].size(), size_t{ItemsEach}) << "producer " << p;
        for (int i = 0; i < ItemsEach; ++i) {
            ASSERT_EQ(ran[p][i], i) << "producer " << p;
        }
    }
}

TEST(MainThreadQueueTest, ItemsPostedWhileDrainingWaitForTheNextDrain) {
    MainThreadQueue queue;
    std::vector<std::string> ran;
    queue.Post([&] {
        ran.push_back("first");
        queue.Post([&] { ran.push_back("posted by first"); });
    });
    queue.Post([&] { ran.push_back("second"); });

    // The nested post is not counted or run here; otherwise an item that reposts itself would keep
    // a drain from ending.
    EXPECT_EQ(queue.Drain(), 2u);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(queue.Pending(), 1u);

    EXPECT_EQ(queue.Drain(), 1u);
    EXPECT_EQ(ran.back(), "posted by first");
    EXPECT_EQ(queue.Drain(), 0u);
}

TEST(MainThreadQueueTest, ThrowingItemIsReportedAndTheRestStillRun) {
    MainThreadQueue queue;
    std::vector<int> ran;
    std::vector<std::string> errors;
    queue.Post([&] { ran.push_back(1); });
    queue.Post([] { throw std::runtime_error("sample failed to decode"); });
    queue.Post([] { throw 42; });
    queue.Post([&] { ran.push_back(4); });

    EXPECT_EQ(queue.Drain([&](std::string_view error) { errors.emplace_back(error); }), 4u);
    EXPECT_EQ(ran, (std::vector<int>{1, 4}));
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "sample failed to decode");
    // A thrown int carries no message, so only some non-empty text is required.
    EXPECT_FALSE(errors[1].empty());

    // Without a handler a throwing item is still contained.
    queue.Post([] { throw std::runtime_error("ignored"); });
    queue.Post([&] { ran.push_back(6); });
    EXPECT_EQ(queue.Drain(), 2u);
    EXPECT_EQ(ran.back(), 6);
}

}  // namespace
}  // namespace Engine
