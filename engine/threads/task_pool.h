#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

// A few long-lived threads that share out the pieces of one job with the thread that asks for
// it, for work that splits into independent pieces (building a document's parts, a table's
// entries). One job runs at a time: a call made while another runs, or made from inside a piece,
// does its pieces itself, in order, so nesting never waits on a busy pool.
class TaskPool {
public:
    // The process's pool: one thread fewer than the machine has cores (at most MaxSharedWorkers),
    // started on first use.
    static TaskPool& Shared();
    static constexpr unsigned MaxSharedWorkers = 7;

    explicit TaskPool(unsigned workers);
    ~TaskPool();
    TaskPool(const TaskPool&) = delete;
    TaskPool& operator=(const TaskPool&) = delete;

    unsigned Workers() const { return static_cast<unsigned>(_threads.size()); }
    // Whether a ParallelFor called here may share its pieces out: the pool has threads and this
    // is not one of them, nor inside a piece. (Another job running at the time still makes it run
    // in order.)
    bool Lends() const;

    // Calls piece(i) once for every i in [0, count) and returns when all have returned. Pieces
    // run in any order on any of the threads, so they must not share what they write; each is
    // handed out under a lock, so a piece should be worth far more than that. When
    // pieces throw, every other piece still runs and the exception of the lowest i is rethrown:
    // the failure a loop in order would have met first.
    void ParallelFor(std::size_t count, const std::function<void(std::size_t)>& piece);

private:
    struct Job {
        const std::function<void(std::size_t)>* piece = nullptr;
        std::size_t count = 0;
        std::size_t next = 0;      // first piece nobody took yet
        std::size_t running = 0;   // pieces taken and not finished
        std::size_t failedAt = 0;  // lowest failed piece, valid with error
        std::exception_ptr error;
    };

    void WorkerLoop();
    // Runs pieces of the current job until none is left to take; the lock is held on entry and
    // on return.
    void RunPieces(std::unique_lock<std::mutex>& lock);

    std::vector<std::thread> _threads;
    std::mutex _submit;  // one job at a time
    std::mutex _mutex;   // the job's bookkeeping
    std::condition_variable _workAvailable;
    std::condition_variable _jobFinished;
    Job _job;
    std::uint64_t _generation = 0;
    bool _stopping = false;
};

}  // namespace engine
