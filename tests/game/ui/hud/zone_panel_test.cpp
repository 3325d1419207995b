#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/localization/localization.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/label.h"
#include "game/ui/hud/zone_hud.h"
#include "game/zone/vorx.h"
#include "tests/game/ui/ui_fixture.h"

namespace game {
namespace {

TEST(ZonePanel, TheStatusClockShowsMinutesAndSecondsWithTheHoursDropped) {
    for (const auto& [seconds, text] : std::vector<std::pair<int, std::string>>{
             {0, "00:00"}, {59, "00:59"}, {60, "01:00"}, {3725, "02:05"}, {86400 + 61, "01:01"}})
        EXPECT_EQ(VorxZoneInfoController::ClockText(seconds), text) << seconds;
}

TEST(ZonePanel, TheAliveCounterAndTheSpawnCounterDrawTheirTexts) {
    UiWorld ui;
    engine::Localization localization;
    localization.AddTerms("English", {{"vorx_life_players_count_key", "Alive"}});
    EXPECT_EQ(VorxLifePlayersController::LifeText(localization, 11, 3), "Alive 8");

    engine::GameObject& object = ui.world.CreateGameObject("Spawned");
    auto& spawned = object.AddComponent<VorxSpawnPlayersController>();
    spawned.Text = &object.AddComponent<engine::Label>();
    spawned.Init();
    spawned.AddSpawned();
    spawned.AddSpawned();
    spawned.CharactersOnDied();
    EXPECT_EQ(spawned.Text->Text(), "На сцене: 1");
    spawned.Dispose();
    EXPECT_EQ(spawned.Text->Text(), "На сцене: 0");
}

TEST(ZonePanel, ANoticeHoldsTwoSecondsAfterItsLastRestartThenFadesInAboutOne) {
    UiWorld ui;
    engine::GameObject& object = ui.world.CreateGameObject("Notice");
    auto& notice = object.AddComponent<VorxNotifyEventController>();
    notice.Text = &ui.world.CreateGameObject("Text", &object.GetTransform()).AddComponent<engine::Label>();
    notice.CanvasGroup = &object.AddComponent<engine::CanvasGroup>();
    ui.Frame();
    notice.DrawLifePlayersCountText(5, 1);
    EXPECT_TRUE(notice.Text->Enabled());
    ui.Run(1.5);
    notice.DrawLifePlayersCountText(5, 2);
    ui.Run(1.9);
    EXPECT_EQ(notice.CanvasGroup->Alpha(), 1.0f) << "restarted, so still held";
    ui.Run(0.6);
    EXPECT_LT(notice.CanvasGroup->Alpha(), 1.0f);
    EXPECT_GT(notice.CanvasGroup->Alpha(), 0.0f);
    ui.Run(1.0);
    EXPECT_EQ(notice.CanvasGroup->Alpha(), 0.0f);
    EXPECT_FALSE(notice.Text->Enabled());
    // Hidden, it is not shown at all.
    object.SetActive(false);
    notice.DrawLifePlayersCountText(5, 3);
    EXPECT_FALSE(notice.Text->Enabled());
}

}  // namespace
}  // namespace game
