#include "game/core/table_build.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <tuple>

#include "engine/base/log.h"

namespace game {
namespace {

BuildResult RunInOrder(const std::vector<BuildStep>& steps) {
    BuildResult result;
    for (const auto& step : steps) {
        try {
            const auto build = step.make();
            for (std::size_t piece = 0; piece < build->Pieces(); ++piece) build->BuildPiece(piece);
            result.sizes.push_back(build->Finish());
        } catch (...) {
            result.error = std::current_exception();
            break;
        }
    }
    return result;
}

// What one piece left: its log lines and its failure.
struct PieceOutcome {
    engine::Log::Lines lines;
    std::exception_ptr error;
};

// Hands out the pieces of every step whose predecessors have finished, to as many threads as
// the pool lends; the thread that ends a step's last piece finishes it and makes ready the steps
// waiting on it, so no thread waits for a whole wave to end.
class StepScheduler {
public:
    explicit StepScheduler(const std::vector<BuildStep>& steps)
        : _steps(steps),
          _builds(steps.size()),
          _outcomes(steps.size()),
          _sizes(steps.size()),
          _waitingOn(steps.size()),
          _piecesLeft(steps.size()),
          _finished(steps.size()),
          _followers(steps.size()),
          _failedStep(steps.size()) {
        for (std::size_t i = 0; i < steps.size(); ++i) {
            _waitingOn[i] = steps[i].after.size();
            for (const auto before : steps[i].after) _followers[before].push_back(i);
        }
    }

    // Makes the steps that wait on none; gives how many entries they hold.
    std::size_t Start() {
        std::size_t entries = 0;
        std::vector<std::size_t> ready;
        for (std::size_t i = 0; i < _steps.size(); ++i)
            if (_waitingOn[i] == 0) {
                Make(i);
                entries += _builds[i]->Entries();
                ready.push_back(i);
            }
        // Steps that others wait on go first, then those of one piece (a table built whole, which
        // no other thread can share), then those cut into the smallest pieces (their entries cost
        // the most), so that no long piece is left to run alone at the end.
        const auto order = [&](std::size_t i) {
            const auto pieces = std::max<std::size_t>(1, _builds[i]->Pieces());
            return std::tuple(_followers[i].empty(), pieces > 1, _builds[i]->Entries() / pieces);
        };
        std::stable_sort(ready.begin(), ready.end(), [&](std::size_t a, std::size_t b) { return order(a) < order(b); });
        for (const auto i : ready) Queue(i, false);
        return entries;
    }

    // One thread's share: runs pieces until every step that can be built has been.
    void Work() {
        std::unique_lock lock(_mutex);
        for (;;) {
            if (_queue.empty()) {
                if (_active == 0) return;
                _changed.wait(lock);
                continue;
            }
            const auto [step, piece] = _queue.front();
            _queue.pop_front();
            ++_active;
            // Nothing past the first failure found so far is needed.
            const bool needed = step < _failedStep;
            lock.unlock();
            if (needed) Run(step, piece);
            lock.lock();
            auto& outcome = _outcomes[step][piece];
            if (outcome.error && (step < _failedStep || (step == _failedStep && piece < _failedPiece))) {
                _failedStep = step;
                _failedPiece = piece;
            }
            if (--_piecesLeft[step] == 0 && step < _failedStep) {
                lock.unlock();
                const auto ready = Finish(step);
                lock.lock();
                for (const auto follower : ready) Queue(follower, true);
            }
            --_active;
            _changed.notify_all();
        }
    }

    BuildResult Result() {
        const auto count = _steps.size();
        // A step past the first failure that finished before it was found gives back its table.
        for (auto i = count; i-- > _failedStep + 1;)
            if (_finished[i]) _builds[i]->Undo();
        BuildResult result;
        for (std::size_t i = 0; i < std::min(_failedStep + 1, count); ++i) {
            const auto pieces = i == _failedStep ? _failedPiece + 1 : _outcomes[i].size();
            for (std::size_t piece = 0; piece < pieces; ++piece) engine::Log::Replay(_outcomes[i][piece].lines);
            if (i < _failedStep) result.sizes.push_back(_sizes[i]);
        }
        if (_failedStep < count) result.error = _outcomes[_failedStep][_failedPiece].error;
        return result;
    }

private:
    // An empty table still has one piece, that builds nothing, so that it finishes like another.
    std::size_t PieceCount(std::size_t step) const { return std::max<std::size_t>(1, _builds[step]->Pieces()); }

    void Make(std::size_t step) {
        _builds[step] = _steps[step].make();
        _outcomes[step].resize(PieceCount(step));
        _piecesLeft[step] = PieceCount(step);
    }

    // Under the lock. A step's followers jump the queue: they lead to what is left.
    void Queue(std::size_t step, bool first) {
        const auto pieces = PieceCount(step);
        for (std::size_t piece = pieces; piece-- > 0;) {
            if (first)
                _queue.emplace_front(step, piece);
            else
                _queue.emplace_back(step, pieces - 1 - piece);
        }
    }

    void Run(std::size_t step, std::size_t piece) {
        auto& outcome = _outcomes[step][piece];
        engine::Log::Collect collect(outcome.lines);
        try {
            if (piece < _builds[step]->Pieces()) _builds[step]->BuildPiece(piece);
        } catch (...) {
            outcome.error = std::current_exception();
        }
    }

    // Off the lock: stores the step's table and makes the followers it was the last to wait for.
    std::vector<std::size_t> Finish(std::size_t step) {
        _sizes[step] = _builds[step]->Finish();
        std::vector<std::size_t> ready;
        {
            std::lock_guard lock(_mutex);
            _finished[step] = true;
            for (const auto follower : _followers[step])
                if (--_waitingOn[follower] == 0 && follower < _failedStep) ready.push_back(follower);
        }
        for (const auto follower : ready) Make(follower);
        return ready;
    }

    const std::vector<BuildStep>& _steps;
    std::vector<std::unique_ptr<TableBuild>> _builds;
    std::vector<std::vector<PieceOutcome>> _outcomes;
    std::vector<std::size_t> _sizes;
    std::vector<std::size_t> _waitingOn;
    std::vector<std::size_t> _piecesLeft;
    std::vector<bool> _finished;
    std::vector<std::vector<std::size_t>> _followers;
    std::mutex _mutex;
    std::condition_variable _changed;
    std::deque<std::pair<std::size_t, std::size_t>> _queue;
    std::size_t _active = 0;
    // The first failure in build order: the failing step, and its first failing piece.
    std::size_t _failedStep;
    std::size_t _failedPiece = 0;
};

}  // namespace

BuildResult RunBuildSteps(const std::vector<BuildStep>& steps, engine::TaskPool* pool, std::size_t inlineBelow) {
    if (!pool) return RunInOrder(steps);
    StepScheduler scheduler(steps);
    if (scheduler.Start() < inlineBelow)
        scheduler.Work();
    else
        pool->ParallelFor(pool->Workers() + 1, [&](std::size_t) { scheduler.Work(); });
    return scheduler.Result();
}

}  // namespace game
