#pragma once

#include <string>

#include "engine/threads/worker_thread.h"

namespace game {

// A work item run on a worker thread of its own. The main thread hands the job everything it
// needs before Start and reads its results only once IsDone.
class ThreadedJob {
public:
    ThreadedJob() = default;
    ThreadedJob(const ThreadedJob&) = delete;
    ThreadedJob& operator=(const ThreadedJob&) = delete;
    // Derived jobs call Join in their own destructor: the thread must not outlive their fields.
    virtual ~ThreadedJob() { Join(); }

    // When no thread can be made, the failure becomes the error and the job is done at once.
    virtual void Start();
    bool IsDone() const { return Thread.IsDone(); }
    // Empty unless the work failed; meaningful once IsDone.
    std::string GetError() const { return Thread.Error(); }
    // co_await job.WaitFor(): checks once a frame, ends in the first frame that finds it done.
    engine::WaitUntil WaitFor() const { return engine::WaitForWorker(Thread); }
    void Join() { Thread.Join(); }

protected:
    // The work, on the worker thread; a throw becomes the error.
    virtual void ThreadFunction() {}

    engine::WorkerThread Thread;
};

}  // namespace game
