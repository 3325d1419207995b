/*
 * Runs one callable on its own thread and turns whatever it throws into a message, stored before
 * _done is set so that a reader who sees IsDone finds the error in place.
 */
#include "engine/threads/worker_thread.h"

#include <exception>
#include <system_error>

#include "engine/base/errors.h"

namespace engine {

void WorkerThread::Start(std::function<void()> work) {
    if (_started) throw InvalidOperationError("a worker thread runs only once");
    // Set before the thread is made, so a Start that failed can't be repeated either.
    _started = true;
    _work = std::move(work);
    try {
        _thread = std::thread(&WorkerThread::Run, this);
    } catch (const std::system_error& e) {
        {
            std::lock_guard lock(_errorMutex);
            _error = e.what();
        }
        _done.store(true, std::memory_order_release);
    }
}

void WorkerThread::Run() {
    try {
        if (_work) _work();
    } catch (const std::exception& e) {
        std::lock_guard lock(_errorMutex);
        _error = e.what();
        if (_error.empty()) _error = "worker failed";
    } catch (...) {
        std::lock_guard lock(_errorMutex);
        _error = "worker failed";
    }
    // The release pairs with the acquire in IsDone, which makes the work's writes visible to the
    // reader.
    _done.store(true, std::memory_order_release);
}

std::string WorkerThread::Error() const {
    std::lock_guard lock(_errorMutex);
    return _error;
}

void WorkerThread::Join() {
    if (_thread.joinable()) _thread.join();
}

}  // namespace engine
