#include <atomic>
#include <chrono>
#include <latch>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/threads/task_pool.h"

namespace {

using engine::TaskPool;

TEST(TaskPool, RunsEveryPieceOnceWithThePoolAndTheCallerAtOnce) {
    TaskPool pool(3);
    ASSERT_EQ(pool.Workers(), 3u);
    // Four pieces that each wait for all four to have started: this finishes only if the three
    // workers and the caller hold one piece each at the same time.
    std::latch together(4);
    std::atomic<bool> timedOut = false;
    std::vector<std::atomic<int>> runs(4);
    pool.ParallelFor(4, [&](std::size_t i) {
        runs[i]++;
        together.count_down();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!together.try_wait())
            if (std::chrono::steady_clock::now() > deadline) return void(timedOut = true);
    });
    EXPECT_FALSE(timedOut);
    for (const auto& count : runs) EXPECT_EQ(count, 1);

    std::vector<int> squares(1000);
    pool.ParallelFor(squares.size(), [&](std::size_t i) { squares[i] = static_cast<int>(i * i); });
    for (std::size_t i = 0; i < squares.size(); ++i) ASSERT_EQ(squares[i], static_cast<int>(i * i));
}

TEST(TaskPool, RethrowsTheLowestFailedPieceAfterAllRan) {
    for (const unsigned workers : {0u, 4u}) {
        TaskPool pool(workers);
        std::atomic<int> ran = 0;
        try {
            pool.ParallelFor(200, [&](std::size_t i) {
                ++ran;
                if (i == 37 || i == 120 || i == 199) throw std::runtime_error("piece " + std::to_string(i));
            });
            ADD_FAILURE() << "nothing thrown with " << workers << " workers";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "piece 37") << workers << " workers";
        }
        EXPECT_EQ(ran, 200) << workers << " workers";
        // The pool takes the next job after a failed one.
        std::atomic<int> again = 0;
        pool.ParallelFor(10, [&](std::size_t) { ++again; });
        EXPECT_EQ(again, 10);
    }
}

TEST(TaskPool, NestedAndConcurrentJobsFinish) {
    TaskPool pool(2);
    std::atomic<int> inner = 0;
    pool.ParallelFor(8, [&](std::size_t) { pool.ParallelFor(5, [&](std::size_t) { ++inner; }); });
    EXPECT_EQ(inner, 40);

    // A second thread asks while the first job runs: both jobs do all their pieces.
    std::atomic<int> first = 0, second = 0;
    std::thread other([&] {
        for (int round = 0; round < 50; ++round) pool.ParallelFor(20, [&](std::size_t) { ++second; });
    });
    for (int round = 0; round < 50; ++round) pool.ParallelFor(20, [&](std::size_t) { ++first; });
    other.join();
    EXPECT_EQ(first, 1000);
    EXPECT_EQ(second, 1000);
}

// A large document is read in slices only where the pool would share them out: never on a pool
// without threads, nor from inside a piece, where its job would run in order.
TEST(TaskPool, LendsOnlyOutsideItsPiecesWhenItHasThreads) {
    TaskPool none(0);
    EXPECT_FALSE(none.Lends());
    TaskPool pool(2);
    EXPECT_TRUE(pool.Lends());
    std::vector<int> lent(4, -1);
    pool.ParallelFor(lent.size(), [&](std::size_t i) { lent[i] = pool.Lends() || none.Lends(); });
    for (const auto value : lent) EXPECT_EQ(value, 0);
    EXPECT_TRUE(pool.Lends());
}

}  // namespace
