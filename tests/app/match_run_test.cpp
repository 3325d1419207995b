/*
 * Runs a whole match without a window or any player input, and checks that the rank it earns is
 * still there after a restart. Each test plays the match in one session and, once that has ended,
 * opens a second one over the same server and data folder to compare points and rank. The first
 * test drives the steps itself, from the lobby through the zone's end and the result dialog. The
 * second leaves them to app::MatchRun, called through the AfterFrame hook of game::RunGame.
 */
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/match_run.h"
#include "engine/json/json.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "game/shell/game_manager.h"
#include "game/shell/profile/player.h"
#include "game/shell/scenes/game_scene_manager.h"
#include "game/shell/startup/game_runner.h"
#include "game/ui/dialogs/vorx_reward_notify_dialog.h"
#include "game/ui/lobby/lobby_controller.h"
#include "game/ui/rank/rank_view_controller.h"
#include "game/zone/rank.h"
#include "game/zone/vorx_controller.h"
#include "tests/game/shell/requests/shell_test_support.h"
#include "tests/support/arena_match.h"

namespace {

using game::testing::ScratchFolder;

// Seconds allowed to each wait on its own, not to a whole test; the second test also gives it to
// RunGame as the limit of its run.
constexpr double Timeout = 120;

// The repository's content with a match of nine opponents and the rank ladder counting places
// against twelve, so that even the idle player's place earns points to save.
std::unique_ptr<arena_match::ArenaServer> Arena(const std::filesystem::path& folder) {
    return std::make_unique<arena_match::ArenaServer>(folder, [](engine::RawNode& document) {
        // The first test's place check subtracts deaths from this same nine, so the two numbers
        // change together.
        document.At("vorx").AsNode()->At("vorx_0").AsNode()->Set("enemy_count", std::int64_t{9});
        // With no opponent dead the place is 9, still three short of these twelve.
        document.At("ranks").AsNode()->At("vorx").AsNode()->Set("enemy_count", std::int64_t{12});
    });
}

TEST(MatchRun, AnIdlePlayersMatchRunsFromTheLobbyToItsEndAndBackWithTheRankSaved) {
    ScratchFolder data("match_run");
    const auto arena = Arena(data.path);
    // Declared outside the block because they are compared after the first session is destroyed.
    std::int32_t points = 0;
    std::string level;
    {
        game::GameSession session(arena_match::Headless(*arena, data.path / "data"));
        auto& manager = session.Manager();
        ASSERT_TRUE(session.RunUntil([&] { return session.ShownScene() == "lobby"; }, 0, Timeout));
        const auto before = manager.GetPlayer()->GetRank().BattlePoints();
        manager.GetWorld().FindObjectOfType<game::LobbyMainUiController>()->GoToArenaClick();

        game::VorxController* zone = nullptr;
        ASSERT_TRUE(session.RunUntil(
            [&] {
                // Looked up again on each pass, since the controller is not there until the
                // arena's scene has replaced the lobby.
                zone = manager.GetWorld().FindObjectOfType<game::VorxController>();
                return zone && zone->Ended();
            },
            0, Timeout))
            << "the zone ends the match of an idle player";
        // Nobody steers or attacks for the player, so a kill here would be credited wrongly.
        EXPECT_EQ(zone->Result().Kills, 0);
        // The arena's bots die to the zone and each other; the place counts the rest of nine.
        EXPECT_EQ(zone->Result().Place, 9 - zone->OpponentDeaths()) << "the opponents still alive";
        // Read while the dialog is still unconfirmed: the points must already count here, and the
        // check after the confirmation shows that it adds none a second time.
        points = manager.GetPlayer()->GetRank().BattlePoints();
        EXPECT_GT(points, before) << "the result applied the match";
        level = manager.GetPlayer()->GetRank().Serialize()->At("level").AsString();

        auto* dialog = manager.GetWorld().FindObjectOfType<game::VorxRewardNotifyDialogContoller>();
        ASSERT_TRUE(dialog && dialog->IsShow());
        // The button is raised only after the dialog unlocks.
        ASSERT_TRUE(session.RunUntil([&] { return !dialog->IsLocked(); }, 0, Timeout));
        dialog->ConfirmButton->OnClick.Raise();
        ASSERT_TRUE(session.RunUntil([&] { return session.ShownScene() == "lobby"; }, 0, Timeout));
        EXPECT_FALSE(manager.GetPlayer()->Vorx()) << "the match left the profile";
        EXPECT_EQ(manager.GetPlayer()->GetRank().BattlePoints(), points) << "applied once";
        // Pending saves are drained before the session goes, because the next one reads the
        // profile back.
        session.DrainSaves(10);
    }
    game::GameSession again(arena_match::Headless(*arena, data.path / "data"));
    ASSERT_TRUE(again.RunUntil([&] { return again.ShownScene() == "lobby"; }, 0, Timeout));
    EXPECT_EQ(again.Manager().GetPlayer()->GetRank().BattlePoints(), points);
    EXPECT_EQ(again.Manager().GetPlayer()->GetRank().Serialize()->At("level").AsString(), level);
}

// The run the game binary makes of --until match-end, in process: the match ends through the real
// result dialog, and the lobby it returns to shows the rank the match saved, as a later start does.
TEST(MatchRun, TheRunConfirmsTheResultDialogAndTheLobbyAfterwardsShowsTheSavedRank) {
    ScratchFolder data("match_run_app");
    const auto arena = Arena(data.path);
    // The hook holds this by reference, so it has to outlive RunGame.
    app::MatchRun match;
    auto options = arena_match::Headless(*arena, data.path / "data");
    options.AfterFrame = [&match](game::GameManager& manager) { match.AfterFrame(manager); };
    options.TimeoutSeconds = Timeout;
    const auto result = game::RunGame(options);
    ASSERT_EQ(result.ExitCode, game::GameRunResult::Reached) << result.Error;
    // Stops the test before the dereferences below if the run recorded no result or missed either
    // rank.
    ASSERT_TRUE(match.Result() && match.RankBefore() && match.RankAfter());
    EXPECT_EQ(result.ShownScene, "lobby");
    EXPECT_GT(match.RankAfter()->Fill, match.RankBefore()->Fill) << "the lobby shows the points the match earned";

    game::GameSession again(arena_match::Headless(*arena, data.path / "data"));
    ASSERT_TRUE(again.RunUntil([&] { return again.ShownScene() == "lobby"; }, 0, Timeout));
    EXPECT_EQ(again.Manager().GetPlayer()->GetRank().BattlePoints(), match.BattlePoints());
    // The points above come from the profile; the name and fill below come from the lobby's
    // widgets, so loading and display are both covered.
    const auto* view = again.Manager().GetWorld().FindObjectOfType<game::LobbyMainUiController>()->Container.RankView;
    ASSERT_TRUE(view);
    EXPECT_EQ(view->Container.RankName->Text(), match.RankAfter()->Name);
    EXPECT_FLOAT_EQ(view->Container.RankPoint->FillAmount(), match.RankAfter()->Fill);
}

}  // namespace
