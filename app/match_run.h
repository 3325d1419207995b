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

// What the lobby's rank view shows.
struct LobbyRank {
    std::string Name;
    float Fill = 0;
};

// The lobby's rank view as drawn now; none until the lobby shows with one.
std::optional<LobbyRank> ShownLobbyRank(game::GameManager& manager);

// Plays one zone match of a run as a player would: takes the lobby's arena button once it shows;
// when the match ends notes its result and the rank's points, lets the result dialog play its
// presentation through and confirms it; back in the lobby notes the rank it shows, then asks the
// game to quit.
class MatchRun {
public:
    void AfterFrame(game::GameManager& manager);

    // The result dialog has played its presentation and waits for its confirmation.
    bool ResultPresented() const { return _phase == Phase::Presented; }
    const std::optional<game::VorxMatchResult>& Result() const { return _result; }
    std::int32_t BattlePoints() const { return _battlePoints; }
    // The lobby's rank before the match and once the match brought the player back.
    const std::optional<LobbyRank>& RankBefore() const { return _rankBefore; }
    const std::optional<LobbyRank>& RankAfter() const { return _rankAfter; }
    // The dialog that ended start-up before the lobby showed, when one did.
    const std::string& FinalDialog() const { return _finalDialog; }

private:
    enum class Phase { Lobby, Playing, Presented, Confirmed, Done };

    Phase _phase = Phase::Lobby;
    std::optional<game::VorxMatchResult> _result;
    std::int32_t _battlePoints = 0;
    std::optional<LobbyRank> _rankBefore;
    std::optional<LobbyRank> _rankAfter;
    std::string _finalDialog;
};

// The printed result: one line per counted death, then place, kills and battle points, and the
// rank the lobby showed afterwards when it did.
std::string FormatMatchResult(const game::VorxMatchResult& result, std::int32_t battlePoints,
                              const std::optional<LobbyRank>& lobbyRank = std::nullopt);

}  // namespace app
