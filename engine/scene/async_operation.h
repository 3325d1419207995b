#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/routine.h"

namespace engine {

// Work that the World advances once a frame (in the routine step, before routines resume) until
// it is done: scene loads and unloads, asset releases.
class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;

    bool IsDone() const { return _done; }
    // From 0 to 1; 1 exactly when done.
    float Progress() const { return _progress; }
    // Done without having done its work; Error() says why.
    bool Failed() const { return !_error.empty(); }
    const std::string& Error() const { return _error; }
    // Called once, in the frame the operation is done; at once when it is done already.
    void OnCompleted(std::function<void(AsyncOperation&)> callback);

    // One frame of work. Public so that a fake operation can be driven by hand.
    void Advance();

protected:
    virtual void Step() = 0;
    void SetProgress(float progress);
    void Finish();
    void Fail(std::string error);

private:
    std::string _error;
    bool _done = false;
    float _progress = 0;
    std::vector<std::function<void(AsyncOperation&)>> _completed;
};

using AsyncOperationPtr = std::shared_ptr<AsyncOperation>;

// co_await WaitFor(operation): resumes in the routine step of the first frame, after the one in
// which the wait began, that finds the operation done.
inline WaitUntil WaitFor(AsyncOperationPtr operation) {
    return WaitUntil([op = std::move(operation)] { return !op || op->IsDone(); });
}

}  // namespace engine
