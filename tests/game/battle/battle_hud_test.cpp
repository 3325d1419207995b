#include "game/battle/battle_hud.h"

#include <map>
#include <string>

#include <gtest/gtest.h>

#include "engine/render/scene/camera.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "game/battle/presentation/camera_system_controller.h"
#include "game/characters/actions/weapon_attack_action.h"
#include "game/rules/resources/static_resource.h"
#include "game/ui/hud/attack_button.h"
#include "game/ui/hud/battle_ui_controller.h"
#include "game/ui/hud/button_slots.h"
#include "game/ui/hud/notifications.h"
#include "game/ui/hud/status_controller.h"
#include "game/ui/kit/hp_hud.h"
#include "game/ui/hud/progress_bars.h"
#include "game/ui/kit/follow_ui.h"
#include "tests/game/battle/battle_fixture.h"
#include "tests/game/ui/ui_fixture.h"

namespace battle_test {
namespace {

BattleUiController* HudOf(engine::World& world) {
    auto* root = world.Find("BattleUi");
    return root ? root->GetComponent<BattleUiController>() : nullptr;
}

// The HUD lives exactly as long as the battle: built and shown in its main mode when the battle
// starts, its canvas the battle's, and gone with its pools when the battle ends.
TEST(BattleHud, StartsShownWithTheBattleAndLeavesWithIt) {
    UiWorld ui;
    BattleRig rig(false);
    AttachBattleHud(*rig.battle, ui.manager);
    ASSERT_EQ(HudOf(rig.world), nullptr);
    ui.manager.cache->Init(ui.manager);
    rig.Start();
    rig.Frame();

    BattleUiController* hud = HudOf(rig.world);
    ASSERT_NE(hud, nullptr);
    EXPECT_TRUE(hud->IsUiEnabled());
    EXPECT_EQ(rig.battle->BattleUiSelection().Item(), &UiState::Main);
    EXPECT_EQ(&rig.battle->MainCanvas(), hud->MainCanvas());
    EXPECT_NE(ui.manager.CacheManager().Find(CacheType::Object), nullptr);
    MainUiController& main = *hud->Container.MainUiController;
    EXPECT_NE(main.Container.AttackController, nullptr);
    EXPECT_EQ(main.Container.QuickButtonControllers.size(), 3u);

    rig.battle->Dispose();
    rig.battle->Dispose();
    rig.Frame();
    EXPECT_EQ(HudOf(rig.world), nullptr);
    EXPECT_EQ(ui.manager.CacheManager().Find(CacheType::Object), nullptr);
}

// The attack button of the running HUD, held, sees the bot standing next to the player through
// the player's volume and strikes it.
TEST(BattleHud, TheHeldAttackButtonStrikesTheBotNextToThePlayer) {
    UiWorld ui;
    BattleRig rig(false);
    AttachBattleHud(*rig.battle, ui.manager);
    ui.manager.cache->Init(ui.manager);
    rig.Start();
    auto& hero = rig.Hero();
    const auto bot = rig.Bots()[0];
    bot->SetPosition(hero.Position() + engine::Vector3(1.0f, 0.0f, 0.0f), true);
    auto& health = bot->Stats()->Get<LimitedResource>("health");
    const double full = health.Amount();
    rig.Run(0.3);
    ASSERT_NE(rig.battle->PlayerView()->EnemyTargetChecker->CurrentTarget(), nullptr);
    EXPECT_EQ(&rig.battle->PlayerView()->EnemyTargetChecker->CurrentTarget()->Model(), bot.get());

    auto& slot = dynamic_cast<AttackButtonSlot&>(*HudOf(rig.world)->Container.MainUiController->Container.AttackController);
    slot.Button->OnPointerDown();
    rig.Run(2.0);
    slot.Button->OnPointerUp();
    EXPECT_LT(health.Amount(), full);
}

// A battle started with its HUD and stepped once.
struct RunningHud {
    RunningHud() {
        AttachBattleHud(*rig.battle, ui.manager);
        ui.manager.cache->Init(ui.manager);
        rig.Start();
        rig.Frame();
    }
    UiWorld ui;
    BattleRig rig{false};
};

// At the player's death the HUD hides and the vignette stays fully on, whatever the mode.
TEST(BattleHud, ThePlayersDeathHidesTheHudAndLeavesTheVignetteOn) {
    RunningHud running;
    auto& rig = running.rig;
    BattleUiController* hud = HudOf(rig.world);
    ASSERT_NE(hud, nullptr);
    rig.Hero().Hit(1000000, rig.Hero().Position(), nullptr, 0, "bot_brawler", "");
    rig.Run(1.0);
    EXPECT_FALSE(hud->IsUiEnabled());
    EXPECT_FALSE(hud->Container.MainUiController->Container.RootGo->ActiveSelf());
    EXPECT_EQ(hud->DamageVignet()->FadeLevel(), 0.0f);
    EXPECT_EQ(hud->DamageVignet()->Image->RendererAlpha(), 1.0f);
}

// Each health change of a character rises over its body from the HUD's popup pool, in the colour of
// its kind, with the amount written without a fraction when it has none.
TEST(BattleHud, AHitCharacterGetsItsNumberFromThePopupPoolOverItsBody) {
    RunningHud running;
    auto& rig = running.rig;
    const auto bot = rig.Bots()[0];
    bot->Hit(7, bot->Position(), nullptr, 0, "player", "x");
    auto& health = rig.Hero().Stats()->Get<LimitedResource>("health");
    health.SetAmount(health.Amount() - 2.5);
    rig.Frame();

    std::map<std::string, const UiHpHudController*> shown;
    for (auto* popup : rig.world.FindObjectsOfType<UiHpHudController>())
        if (popup->GetGameObject().ActiveInHierarchy()) shown[popup->Container()->Label->Text()] = popup;
    ASSERT_EQ(shown.size(), 2u);
    ASSERT_TRUE(shown.contains("7") && shown.contains("2.5"));
    const UiHpHudContainer& container = *shown["7"]->Container();
    EXPECT_EQ(container.Label->GetColor().r, container.DamageSelfColor.r);
    EXPECT_EQ(container.Label->GetColor().g, container.DamageSelfColor.g);
    EXPECT_EQ(shown["2.5"]->Container()->Label->GetColor().g, container.DamageColor.g) << "the player's own loss";
    // Over the bot's body as the world camera sees it.
    const auto& camera = rig.battle->MainCamera();
    const auto body = rig.ViewOf(*bot).Container()->Transfrom.Get()->GetTransform().Position();
    const auto expected = camera.camera.WorldToScreen(body, camera.targetSize);
    const auto at = shown["7"]->GetTransform().Position();
    EXPECT_NEAR(at.x, expected.x, 0.5f);
    EXPECT_NEAR(at.y, expected.y, 0.5f);
}

// The follow camera moves in its late step; the widgets over characters, following in theirs,
// land where the camera that draws the frame puts their characters, not where it stood before.
TEST(BattleHud, AWidgetOverACharacterFollowsTheCameraThatDrawsTheFrameItMovedIn) {
    RunningHud running;
    auto& rig = running.rig;
    const FollowUi& status = *HudOf(rig.world)->Container.FollowStats->Container.FollowUi;
    ASSERT_TRUE(status.IsFollowing());
    const auto& camera = *rig.battle->CameraSystem()->LocationCamera;
    auto& over = rig.battle->PlayerView()->CachedTransform();
    const engine::Vector3 fixed = over.Position();
    for (const engine::Vector3 step : {engine::Vector3(4, 0, 0), engine::Vector3(0, 0, -3), engine::Vector3(-2, 0, 2)}) {
        const auto before = camera.WorldToScreenPoint(fixed);
        rig.Hero().SetPosition(rig.Hero().Position() + step, true);
        rig.Frame();
        ASSERT_GT(glm::distance(engine::Vector2(camera.WorldToScreenPoint(fixed)), engine::Vector2(before)), 10.0f)
            << "the camera moved with the player";
        const auto drawn = camera.WorldToScreenPoint(over.Position());
        const auto at = status.GetTransform().Position();
        EXPECT_NEAR(at.x, drawn.x, 0.5f);
        EXPECT_NEAR(at.y, drawn.y, 0.5f);
    }
}

// A missed strike rises over its attacker from the same pool, translated, in the notice colour.
TEST(BattleHud, AMissedStrikeSaysSoOverTheAttackerInTheGamesLanguage) {
    RunningHud running;
    running.ui.manager.localization.AddTerms("English", {{CharacterController::MissNotice, "Missed!"}});
    auto& rig = running.rig;
    rig.battle->PlayerView()->TargetHit(StrikeVerdict::Miss);
    rig.battle->PlayerView()->TargetHit(StrikeVerdict::True);
    const UiHpHudController* shown = nullptr;
    int count = 0;
    for (auto* popup : rig.world.FindObjectsOfType<UiHpHudController>())
        if (popup->GetGameObject().ActiveInHierarchy()) {
            shown = popup;
            ++count;
        }
    ASSERT_EQ(count, 1) << "a hit says nothing";
    EXPECT_EQ(shown->Container()->Label->Text(), "Missed!");
    EXPECT_EQ(shown->Container()->Label->GetColor().b, shown->Container()->NotifyColor.b);
    EXPECT_EQ(shown->Container()->Label->GetColor().r, shown->Container()->NotifyColor.r);
}

// The player's weapon wearing out is told on the status bar over the player, in the game's
// language, as bad news.
TEST(BattleHud, ThePlayersBrokenWeaponIsToldOnTheStatusBar) {
    RunningHud running;
    running.ui.manager.localization.AddTerms("English", {{"notify_weapon_broken", "Broken!"}});
    auto& rig = running.rig;
    FollowNotifyItemController& line =
        *HudOf(rig.world)->Container.FollowStats->Container.FollowNotifyController->NotifyItem1;
    rig.battle->PlayerWeaponBroken.Raise();
    rig.Run(0.6);
    EXPECT_TRUE(line.IsAnimated);
    EXPECT_EQ(line.Label->Text(), "Broken!");
    EXPECT_EQ(line.Label->GetColor().r, line.BadColor.r);
    EXPECT_EQ(line.Label->GetColor().g, line.BadColor.g);

    // Gone with the HUD: a break after the battle reaches nothing.
    rig.battle->Dispose();
    rig.battle->PlayerWeaponBroken.Raise();
}

// The bars of the player's reload and heal come from the scene's "loot_progress_bar" pool; other
// characters get none, and a scene whose pools lack the bar gives none rather than failing.
TEST(BattleHud, OnlyThePlayerGetsProgressBarsFromTheScenesPool) {
    UiWorld ui;
    BattleRig rig(false);
    auto& canvas = rig.world.CreateGameObject("Hud").AddComponent<engine::Canvas>();
    rig.battle->HudCanvas = &canvas;
    rig.uiManager = &ui.manager;
    rig.Start();
    EXPECT_EQ(rig.battle->PlayerView()->ShowProgressBar(2.0), nullptr) << "no pools";
    AddBattlePool(ui, "other", ObjectTemplate{"Other", [](engine::GameObject&) {}});
    EXPECT_EQ(rig.battle->PlayerView()->ShowProgressBar(2.0), nullptr) << "pools without the bar";

    UiWorld withBar;
    AddBattlePool(withBar, LootChestProgressBarController::PoolKey, ObjectTemplate{"ProgressBar", [](engine::GameObject& root) {
                      auto& bar = root.AddComponent<LootChestProgressBarController>();
                      auto& inner = root.GetWorld().CreateGameObject("Root", &root.GetTransform());
                      bar.Container = {&inner, &inner.GetTransform(), &inner.AddComponent<FollowUi>()};
                      bar.ProgressBarImage = &inner.AddComponent<engine::Image>();
                  }});
    rig.battle->Dispose();
    rig.uiManager = &withBar.manager;
    rig.Start();
    EXPECT_EQ(rig.ViewOf(*rig.Bots()[0]).ShowProgressBar(2.0), nullptr) << "a bot's";
    auto* bar = rig.battle->PlayerView()->ShowProgressBar(2.0);
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->IsPlaing());
    withBar.manager.clock.now += 1.0;
    withBar.Frame();
    EXPECT_NEAR(bar->ProgressBarImage->FillAmount(), 0.5f, 1e-4f) << "half of its 2 s on the game clock";
}

}  // namespace
}  // namespace battle_test
