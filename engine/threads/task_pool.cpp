/*
 * Hands out the indices of one job, one at a time under _mutex, to the calling thread and the
 * pool's workers. ParallelFor publishes the job and bumps _generation to wake the workers, then
 * takes pieces itself through the RunPieces loop they also use. It waits until no piece is running
 * before it clears the job and rethrows a failure.
 */
#include "engine/threads/task_pool.h"

#include <algorithm>

namespace engine {
namespace {

// Set on the pool's own threads and while a thread does a job's pieces: a ParallelFor from
// there runs inline instead of waiting for threads that may be the caller itself.
thread_local bool insidePiece = false;

void RunInOrder(std::size_t count, const std::function<void(std::size_t)>& piece) {
    std::exception_ptr first;
    for (std::size_t i = 0; i < count; ++i) {
        try {
            piece(i);
        } catch (...) {
            if (!first) first = std::current_exception();
        }
    }
    if (first) std::rethrow_exception(first);
}

}  // namespace

TaskPool& TaskPool::Shared() {
    // Sixteen cores give 7 workers and four give 3; an unknown count, reported as 0, gives none,
    // and jobs then run on the caller.
    static TaskPool pool(std::min(MaxSharedWorkers, std::max(1u, std::thread::hardware_concurrency()) - 1));
    return pool;
}

TaskPool::TaskPool(unsigned workers) {
    _threads.reserve(workers);
    for (unsigned i = 0; i < workers; ++i) {
        try {
            _threads.emplace_back(&TaskPool::WorkerLoop, this);
        } catch (const std::system_error&) {
            break;  // fewer threads than asked: the caller does the rest itself
        }
    }
}

TaskPool::~TaskPool() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _workAvailable.notify_all();
    for (auto& thread : _threads) thread.join();
}

bool TaskPool::Lends() const { return !_threads.empty() && !insidePiece; }

void TaskPool::ParallelFor(std::size_t count, const std::function<void(std::size_t)>& piece) {
    if (count == 0) return;
    std::unique_lock submit(_submit, std::defer_lock);
    // insidePiece is tested before try_lock, because a thread must not try a std::mutex it already
    // holds.
    if (count == 1 || _threads.empty() || insidePiece || !submit.try_lock()) return RunInOrder(count, piece);
    std::unique_lock lock(_mutex);
    _job = Job{};
    _job.piece = &piece;
    _job.count = count;
    ++_generation;
    _workAvailable.notify_all();
    RunPieces(lock);
    // The caller's loop ended with no index left to take, so running == 0 means the whole job is
    // finished; piece must stay alive until then.
    _jobFinished.wait(lock, [this] { return _job.running == 0; });
    const auto error = _job.error;
    _job = Job{};
    lock.unlock();
    if (error) std::rethrow_exception(error);
}

void TaskPool::RunPieces(std::unique_lock<std::mutex>& lock) {
    const bool wasInside = insidePiece;
    insidePiece = true;
    while (_job.next < _job.count) {
        const std::size_t i = _job.next++;
        const auto& piece = *_job.piece;
        ++_job.running;
        lock.unlock();
        std::exception_ptr error;
        try {
            piece(i);
        } catch (...) {
            error = std::current_exception();
        }
        lock.lock();
        // If piece 5 fails first and piece 2 later, 2's exception replaces 5's.
        if (error && (!_job.error || i < _job.failedAt)) {
            _job.error = error;
            _job.failedAt = i;
        }
        if (--_job.running == 0 && _job.next == _job.count) _jobFinished.notify_all();
    }
    insidePiece = wasInside;
}

void TaskPool::WorkerLoop() {
    insidePiece = true;
    std::uint64_t seen = 0;
    std::unique_lock lock(_mutex);
    for (;;) {
        // Once the job is reset, next and count are both 0, so a worker that wakes late goes back
        // to waiting.
        _workAvailable.wait(lock, [&] { return _stopping || (_generation != seen && _job.next < _job.count); });
        if (_stopping) return;
        seen = _generation;
        RunPieces(lock);
    }
}

}  // namespace engine
