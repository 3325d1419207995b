#include "game/core/table_build.h"

#include <algorithm>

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

}  // namespace

BuildResult RunBuildSteps(const std::vector<BuildStep>& steps, engine::TaskPool* pool, std::size_t inlineBelow) {
    if (!pool) return RunInOrder(steps);
    const auto count = steps.size();
    std::vector<std::unique_ptr<TableBuild>> builds(count);
    std::vector<std::vector<PieceOutcome>> outcomes(count);
    std::vector<std::size_t> sizes(count);
    std::vector<bool> started(count), finished(count);
    // The first failure in build order: the failing step, and its failing piece.
    std::size_t failedStep = count;
    std::size_t failedPiece = 0;

    for (;;) {
        // Every step not yet started whose predecessors have finished, as long as it comes before
        // the first failure: what a build in order would have got to.
        std::vector<std::size_t> wave;
        for (std::size_t i = 0; i < failedStep; ++i)
            if (!started[i] && std::all_of(steps[i].after.begin(), steps[i].after.end(),
                                           [&](std::size_t before) { return finished[before]; }))
                wave.push_back(i);
        if (wave.empty()) break;

        std::size_t entries = 0;
        for (const auto i : wave) {
            started[i] = true;
            builds[i] = steps[i].make();
            outcomes[i].resize(builds[i]->Pieces());
            entries += builds[i]->Entries();
        }
        // Steps cut into the smallest pieces hold the costliest entries: handing theirs out first
        // keeps one long piece from running alone at the end.
        auto order = wave;
        const auto perPiece = [&](std::size_t i) {
            return builds[i]->Entries() / std::max<std::size_t>(1, builds[i]->Pieces());
        };
        std::stable_sort(order.begin(), order.end(), [&](auto a, auto b) { return perPiece(a) < perPiece(b); });
        std::vector<std::pair<std::size_t, std::size_t>> pieces;
        for (const auto i : order)
            for (std::size_t piece = 0; piece < builds[i]->Pieces(); ++piece) pieces.emplace_back(i, piece);

        const auto run = [&](std::size_t k) {
            const auto [step, piece] = pieces[k];
            auto& outcome = outcomes[step][piece];
            engine::Log::Collect collect(outcome.lines);
            try {
                builds[step]->BuildPiece(piece);
            } catch (...) {
                outcome.error = std::current_exception();
            }
        };
        if (entries < inlineBelow || pieces.size() < 2)
            for (std::size_t k = 0; k < pieces.size(); ++k) run(k);
        else
            pool->ParallelFor(pieces.size(), run);

        for (const auto i : wave) {
            const auto& stepOutcomes = outcomes[i];
            const auto failed = std::find_if(stepOutcomes.begin(), stepOutcomes.end(),
                                             [](const PieceOutcome& outcome) { return outcome.error != nullptr; });
            if (failed != stepOutcomes.end() && i < failedStep) {
                failedStep = i;
                failedPiece = static_cast<std::size_t>(failed - stepOutcomes.begin());
            }
        }
        for (const auto i : wave)
            if (i < failedStep) {
                sizes[i] = builds[i]->Finish();
                finished[i] = true;
            }
    }

    // A step past the first failure that finished in an earlier wave gives back its table.
    for (auto i = count; i-- > failedStep + 1;)
        if (finished[i]) builds[i]->Undo();

    BuildResult result;
    for (std::size_t i = 0; i < std::min(failedStep + 1, count); ++i) {
        const auto pieceCount = i == failedStep ? failedPiece + 1 : outcomes[i].size();
        for (std::size_t piece = 0; piece < pieceCount; ++piece) engine::Log::Replay(outcomes[i][piece].lines);
        if (i < failedStep) result.sizes.push_back(sizes[i]);
    }
    if (failedStep < count) result.error = outcomes[failedStep][failedPiece].error;
    return result;
}

}  // namespace game
