/*
 * Carries an operation to a single completion, whether it succeeds or fails. Advance runs Step and
 * turns a standard exception into Fail, which records the error and goes through Finish, where the
 * callbacks run.
 */
#include "engine/scene/async_operation.h"

#include <algorithm>
#include <exception>

#include "engine/base/log.h"

namespace engine {

void AsyncOperation::OnCompleted(std::function<void(AsyncOperation&)> callback) {
    if (!callback) return;
    if (_done) {
        callback(*this);
        return;
    }
    _completed.push_back(std::move(callback));
}

void AsyncOperation::Advance() {
    if (_done) return;
    try {
        Step();
    } catch (const std::exception& e) {
        // A failed operation still ends, so that nobody waits for it for ever.
        Log::Error(std::string("asynchronous operation failed: ") + e.what());
        Fail(e.what());
    }
}

void AsyncOperation::SetProgress(float progress) { _progress = std::clamp(progress, 0.0f, 1.0f); }

void AsyncOperation::Fail(std::string error) {
    // Failed() looks for a non-empty error, so an empty message must be replaced.
    _error = error.empty() ? "failed" : std::move(error);
    Finish();
}

void AsyncOperation::Finish() {
    if (_done) return;
    _done = true;
    _progress = 1;
    // Taken out first: a handler that calls OnCompleted again is served at once and leaves this
    // list unchanged.
    auto callbacks = std::move(_completed);
    _completed.clear();
    for (auto& callback : callbacks) {
        try {
            callback(*this);
        } catch (const std::exception& e) {
            Log::Error(std::string("completion handler failed: ") + e.what());
        }
    }
}

}  // namespace engine
