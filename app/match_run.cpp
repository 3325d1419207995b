/*
 * Plays one match without a person, as a small state machine stepped by AfterFrame. Each call
 * looks at the world as it is now and either returns to wait or acts and moves to the next phase,
 * so no call blocks the frame loop. The notes taken on the way stay in the MatchRun for main to
 * read and format once the game has quit.
 */
#include "app/match_run.h"

#include <cstdio>

#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "game/shell/game_manager.h"
#include "game/shell/profile/player.h"
#include "game/shell/scenes/game_scene_manager.h"
#include "game/ui/dialogs/vorx_reward_notify_dialog.h"
#include "game/ui/lobby/lobby_controller.h"
#include "game/ui/rank/rank_view_controller.h"
#include "game/zone/rank.h"

namespace app {

// GameSceneManager must exist, as AfterFrame checks first. The name and fill are copied out, so
// the answer outlives the view.
std::optional<LobbyRank> ShownLobbyRank(game::GameManager& manager) {
    if (manager.GameSceneManager->ShownSceneId() != "lobby") return std::nullopt;
    auto* lobby = manager.GetWorld().FindObjectOfType<game::LobbyMainUiController>();
    const auto* view = lobby ? lobby->Container.RankView : nullptr;
    if (!view || !view->Container.RankName || !view->Container.RankPoint) return std::nullopt;
    return LobbyRank{view->Container.RankName->Text(), view->Container.RankPoint->FillAmount()};
}

void MatchRun::AfterFrame(game::GameManager& manager) {
    if (!manager.GameSceneManager) return;
    auto& world = manager.GetWorld();
    switch (_phase) {
        case Phase::Lobby: {
            // No match to wait for: the run ends as one until a scene does.
            if (!manager.FinalDialog().empty()) {
                _finalDialog = manager.FinalDialog();
                _phase = Phase::Done;
                manager.Quit();
                return;
            }
            _rankBefore = ShownLobbyRank(manager);
            auto* lobby = world.FindObjectOfType<game::LobbyMainUiController>();
            // While the lobby isn't ready the phase stays, and the next frame reads the rank
            // again. The last reading, taken just before the click, is the one kept.
            if (!_rankBefore || !lobby) return;
            lobby->GoToArenaClick();
            _phase = Phase::Playing;
            return;
        }
        case Phase::Playing: {
            auto* zone = world.FindObjectOfType<game::VorxController>();
            // The phase can last many frames while the dialog plays, so the guard keeps the first
            // reading. Without a player the points are 0.
            if (!zone || !zone->Ended()) return;
            // The match as it ended; showing the result has applied it to the rank already.
            if (!_result) {
                _result = zone->Result();
                _battlePoints = manager.GetPlayer() ? manager.GetPlayer()->GetRank().BattlePoints() : 0;
            }
            const auto* dialog = world.FindObjectOfType<game::VorxRewardNotifyDialogContoller>();
            // The dialog must be shown, unlocked and finished presenting. From here until the next
            // call ResultPresented() is true, which is the moment main's screenshot condition
            // waits for.
            if (dialog && dialog->IsShow() && !dialog->IsLocked() && !dialog->Presenting()) _phase = Phase::Presented;
            return;
        }
        case Phase::Presented: {
            // A frame after the presentation ended, so that a picture of it could be taken.
            auto* dialog = world.FindObjectOfType<game::VorxRewardNotifyDialogContoller>();
            if (!dialog || !dialog->ConfirmButton) return;
            // Raises the button's own click event, so its subscribers run as for a real press.
            dialog->ConfirmButton->OnClick.Raise();
            _phase = Phase::Confirmed;
            return;
        }
        case Phase::Confirmed:
            // Empty until the lobby shows its rank again, so a set value also means that the match
            // went full circle.
            _rankAfter = ShownLobbyRank(manager);
            if (!_rankAfter) return;
            _phase = Phase::Done;
            manager.Quit();
            return;
        case Phase::Done: return;
    }
}

std::string FormatMatchResult(const game::VorxMatchResult& result, std::int32_t battlePoints,
                              const std::optional<LobbyRank>& lobbyRank) {
    std::string text;
    // One buffer serves each line in turn; snprintf writes at most 199 characters and the
    // terminator, and the text is appended before the next use.
    char line[200];
    for (const auto& death : result.Deaths) {
        std::snprintf(line, sizeof line, "death %.3f %s%s\n", death.Time, death.AvatarId.c_str(),
                      death.ByPlayer ? " by player" : "");
        text += line;
    }
    // Place counts from 0, so the winner's 0 prints as "place: 1".
    std::snprintf(line, sizeof line, "match end %.3f\nplace: %d\nkills: %d\nbattle points: %d\n", result.Time,
                  result.Place + 1, result.Kills, battlePoints);
    text += line;
    if (lobbyRank) {
        // A name of "A" with a fill of 0.25 prints "lobby rank: A 0.250".
        std::snprintf(line, sizeof line, "lobby rank: %s %.3f\n", lobbyRank->Name.c_str(), lobbyRank->Fill);
        text += line;
    }
    return text;
}

}  // namespace app
