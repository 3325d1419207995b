/*
 * Runs work on a WorkerThread and checks how its end reaches the main thread. A component starts
 * the work from a routine, gives way frame by frame until the worker is done, and only then reads
 * what the thread wrote. Exceptions in the work come back as an error text, and destroying a
 * worker waits for its thread.
 */
#include <atomic>
#include <latch>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/errors.h"
#include "engine/scene/world.h"
#include "engine/threads/worker_thread.h"
#include "../scene/world_driver.h"

namespace {

using engine::WorkerThread;

// Hands a worker's result back to the main thread from a routine that waits frame by frame.
struct Consumer : engine::Component {
    WorkerThread worker;
    std::vector<int> result;
    int resumedAt = -1;
    std::string error;

    engine::Routine Run(std::latch* gate) {
        std::vector<int> input = {1, 2, 3};
        // The input is copied into the work, while the gate and this component are reached by
        // pointer and must outlive it.
        worker.Start([input, gate, this] {
            gate->wait();
            std::vector<int> doubled;
            for (int v : input) doubled.push_back(v * 2);
            // Written here, read by the main thread only once IsDone.
            result = std::move(doubled);
        });
        co_await engine::WaitForWorker(worker);
        resumedAt = static_cast<int>(Time().frameCount);
        error = worker.Error();
    }
};

TEST(WorkerThread, RoutineWaitsFrameByFrameForTheWork) {
    engine::World world;
    WorldDriver driver(world);
    std::latch gate(1);
    auto& consumer = world.CreateGameObject("c").AddComponent<Consumer>();
    consumer.StartRoutine(consumer.Run(&gate));
    driver.Frames(3);
    // The gate is still closed after three frames, so the routine has not passed its wait.
    EXPECT_EQ(consumer.resumedAt, -1);
    EXPECT_FALSE(consumer.worker.IsDone());
    gate.count_down();
    // Joining first takes thread timing out of the test: the work is done before frame 4 begins,
    // so the routine resumes in exactly that frame.
    consumer.worker.Join();
    driver.Frame();
    EXPECT_EQ(consumer.resumedAt, 4);
    EXPECT_EQ(consumer.result, (std::vector<int>{2, 4, 6}));
    EXPECT_TRUE(consumer.error.empty());
}

TEST(WorkerThread, FailureBecomesTheErrorAndTheWorkerIsDone) {
    WorkerThread worker;
    worker.Start([] { throw engine::FormatError("disk full"); });
    worker.Join();
    EXPECT_TRUE(worker.IsDone());
    EXPECT_EQ(worker.Error(), "disk full");
    // A worker takes one piece of work in its life, even when that piece failed.
    EXPECT_THROW(worker.Start([] {}), engine::InvalidOperationError);
}

TEST(WorkerThread, FreedOnlyAfterItsThreadHasEnded) {
    std::atomic<bool> finished{false};
    {
        WorkerThread worker;
        worker.Start([&finished] {
            std::this_thread::yield();
            finished = true;
        });
    }
    // The flag outlives the worker, so it can be read after the destructor, which must have waited
    // for the store.
    EXPECT_TRUE(finished);
}

}  // namespace
