#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "game/zone/vorx_controller.h"

namespace game {
class GameManager;
}  // namespace game

namespace app {

// The server time of a seeded run's embedded server, so that the game clock (and every draw
// seeded from it) is the same on every run.
inline constexpr std::int64_t SeededServerTime = 1767225600;

// Plays one zone match of a run: takes the lobby's arena button once it shows, and when the
// match ends for the player notes its result and the rank's points, then asks the game to quit.
class MatchRun {
public:
    void AfterFrame(game::GameManager& manager);

    const std::optional<game::VorxMatchResult>& Result() const { return _result; }
    std::int32_t BattlePoints() const { return _battlePoints; }

private:
    bool _arenaTaken = false;
    std::optional<game::VorxMatchResult> _result;
    std::int32_t _battlePoints = 0;
};

// The printed result: one line per counted death, then place, kills and battle points.
std::string FormatMatchResult(const game::VorxMatchResult& result, std::int32_t battlePoints);

}  // namespace app
