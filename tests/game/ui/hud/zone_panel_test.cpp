/*
 * Checks the texts of the zone panel: the status clock, the player counters and the notice that
 * announces the next zone change. The simple ones are compared as formatted strings, while the
 * notice is run through time to see it hold, fade and go. The last test connects a status line and
 * a notice to one running match and records both whenever the notice changes. Both have to be
 * initialised on the match before it is updated.
 */
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/json/json.h"
#include "engine/localization/localization.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/label.h"
#include "game/core/factory_manager.h"
#include "game/ui/hud/zone_hud.h"
#include "game/zone/vorx.h"
#include "game/zone/vorx_descriptions.h"
#include "tests/game/ui/ui_fixture.h"

namespace game {
namespace {

TEST(ZonePanel, TheStatusClockShowsMinutesAndSecondsWithTheHoursDropped) {
    // 3725 seconds are 1 hour, 2 minutes and 5 seconds and show as 02:05; a day and 61 seconds
    // show as 01:01.
    for (const auto& [seconds, text] : std::vector<std::pair<int, std::string>>{
             {0, "00:00"}, {59, "00:59"}, {60, "01:00"}, {3725, "02:05"}, {86400 + 61, "01:01"}})
        EXPECT_EQ(VorxZoneInfoController::ClockText(seconds), text) << seconds;
}

TEST(ZonePanel, TheAliveCounterAndTheSpawnCounterDrawTheirTexts) {
    UiWorld ui;
    engine::Localization localization;
    localization.AddTerms("English", {{"vorx_life_players_count_key", "Alive"}});
    // The count is total minus deaths, 11 - 3 = 8, and stops at 0 when 12 deaths are reported for
    // 11 players.
    EXPECT_EQ(VorxLifePlayersController::LifeText(localization, 11, 3), "Alive 8");
    EXPECT_EQ(VorxLifePlayersController::LifeText(localization, 11, 12), "Alive 0") << "deaths after the end";

    engine::GameObject& object = ui.world.CreateGameObject("Spawned");
    auto& spawned = object.AddComponent<VorxSpawnPlayersController>();
    spawned.Text = &object.AddComponent<engine::Label>();
    spawned.Init();
    spawned.AddSpawned();
    spawned.AddSpawned();
    spawned.CharactersOnDied();
    EXPECT_EQ(spawned.Text->Text(), "На сцене: 1");
    // Dispose also puts the counter back, so the label does not keep the last match's number.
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
    // The second text comes 1.5 seconds into the first hold and starts the hold again: 1.9 seconds
    // later it is still opaque, at 2.5 it is part faded, and at 3.5 it is gone with its label
    // disabled.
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

// A match whose only stage waits 45 s and shrinks for 20, announced at 30 and 10 seconds left.
TEST(ZonePanel, TheNoticeAnnouncesTheListedSecondsAndTheShrinkWhileTheStatusLineCountsDown) {
    FactoryManager::Init();
    UiWorld ui;
    Vorx vorx(std::make_shared<const VorxDescription>("vorx_0", engine::Json::ParseNode(R"({"delay": 1,
        "notification_times": [30, 10], "zone": {"damage": {"type": "single", "amount": 1},
        "behaviours_info": [{"delay": 45, "duration": 20, "start_radius": 100, "finish_radius": 50}]}})")),
              ui.manager.clock);
    engine::GameObject& panel = ui.world.CreateGameObject("Panel");
    auto& info = ui.world.CreateGameObject("Info", &panel.GetTransform()).AddComponent<VorxZoneInfoController>();
    info.Text = &info.GetGameObject().AddComponent<engine::Label>();
    auto& notice = ui.world.CreateGameObject("Notice", &panel.GetTransform()).AddComponent<VorxNotifyEventController>();
    notice.Text = &notice.GetGameObject().AddComponent<engine::Label>();
    notice.CanvasGroup = &notice.GetGameObject().AddComponent<engine::CanvasGroup>();
    ui.Frame();
    info.Init(vorx);
    notice.Init(vorx);
    // Each new notice with the status line as it stands once the event is drawn.
    std::vector<std::string> shown;
    std::string last;
    // Subscribed after both Init calls, counting on handlers running in order of subscription, so
    // both labels are already drawn when they are read.
    auto record = vorx.OnChangeStatus.Subscribe([&](VorxZoneStatus, std::int32_t) {
        // Status events come more often than notices, so an unchanged notice is skipped and each
        // announcement is recorded once.
        if (notice.Text->Text() == last) return;
        last = notice.Text->Text();
        shown.push_back(last + " | " + info.Text->Text());
    });
    // At 30 frames a second this is 50 seconds. The shrink starts after 1 + 45 = 46 and lasts 20,
    // so the loop ends in the middle of it.
    for (int frame = 0; frame < 30 * 50; ++frame) {
        ui.Frame();
        vorx.Update(ui.dt);
    }
    // Whatever the process's terms are: another test may have loaded the sample localisation.
    const auto t = [](const char* term) { return engine::Localization::Main().Translate(term); };
    EXPECT_EQ(shown, (std::vector<std::string>{
                         t("vorx_ui_zone_will_change_in") + " 30 " + t("seconds") + " | " +
                             t("vorx_zone_status_stable_key") + "\n00:30",
                         t("vorx_ui_zone_will_change_in") + " 10 " + t("seconds") + " | " +
                             t("vorx_zone_status_stable_key") + "\n00:10",
                         t("vorx_ui_zone_began_to_change") + " | " + t("vorx_zone_status_show_key") + "\n00:00"}));
    // Compares the part before the line break, because the clock after it depends on how far the
    // shrink has got.
    EXPECT_EQ(info.Text->Text().substr(0, info.Text->Text().find('\n')), t("vorx_zone_status_minimize_key"));
    // The handler captures locals by reference, so it is cut off before they go out of scope.
    record.Disconnect();
    notice.Dispose();
    info.Dispose();
    EXPECT_EQ(info.Text->Text(), "");
}

}  // namespace
}  // namespace game
