#include "app/match_run.h"

#include <cstdio>

#include "engine/scene/world.h"
#include "game/shell/game_manager.h"
#include "game/shell/profile/player.h"
#include "game/shell/scenes/game_scene_manager.h"
#include "game/ui/lobby/lobby_controller.h"
#include "game/zone/rank.h"

namespace app {

void MatchRun::AfterFrame(game::GameManager& manager) {
    if (_result || !manager.GameSceneManager) return;
    const auto shown = manager.GameSceneManager->ShownSceneId();
    if (!_arenaTaken && shown == "lobby") {
        if (auto* lobby = manager.GetWorld().FindObjectOfType<game::LobbyMainUiController>()) {
            lobby->GoToArenaClick();
            _arenaTaken = true;
        }
        return;
    }
    auto* zone = manager.GetWorld().FindObjectOfType<game::VorxController>();
    if (!zone || !zone->Ended()) return;
    // Showing the result has applied the match to the rank already.
    _result = zone->Result();
    _battlePoints = manager.GetPlayer() ? manager.GetPlayer()->GetRank().BattlePoints() : 0;
    manager.Quit();
}

std::string FormatMatchResult(const game::VorxMatchResult& result, std::int32_t battlePoints) {
    std::string text;
    char line[160];
    for (const auto& death : result.Deaths) {
        std::snprintf(line, sizeof line, "death %.3f %s%s\n", death.Time, death.AvatarId.c_str(),
                      death.ByPlayer ? " by player" : "");
        text += line;
    }
    std::snprintf(line, sizeof line, "match end %.3f\nplace: %d\nkills: %d\nbattle points: %d\n", result.Time,
                  result.Place + 1, result.Kills, battlePoints);
    return text + line;
}

}  // namespace app
