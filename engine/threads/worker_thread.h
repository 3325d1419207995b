#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "engine/scene/routine.h"

namespace engine {

// One piece of work on a thread of its own. The work is a callable taken by value: it must carry
// copies of everything it reads, made on the main thread before Start, since the main thread goes
// on changing its own data meanwhile. The main thread reads the work's results only once IsDone.
// The thread is joined before the worker is freed.
class WorkerThread {
public:
    WorkerThread() = default;
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;
    ~WorkerThread() { Join(); }

    // A second Start is an InvalidOperationError. When no thread can be made, the failure becomes
    // the error and the worker is done at once.
    void Start(std::function<void()> work);
    bool IsStarted() const { return _started; }
    bool IsDone() const { return _done.load(std::memory_order_acquire); }
    // The message of what the work threw; empty unless it failed. Meaningful once IsDone.
    std::string Error() const;
    void Join();

private:
    void Run();

    std::function<void()> _work;
    std::thread _thread;
    bool _started = false;
    std::atomic<bool> _done{false};
    mutable std::mutex _errorMutex;
    std::string _error;
};

// co_await WaitForWorker(worker): checks once a frame and resumes in the first frame that finds
// the worker done.
inline WaitUntil WaitForWorker(const WorkerThread& worker) {
    return WaitUntil([&worker] { return worker.IsDone(); });
}

}  // namespace engine
