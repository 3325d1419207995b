#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "engine/input/input.h"
#include "engine/scene/game_object.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "game/battle/battle_hud.h"
#include "game/battle/chest_use_site.h"
#include "game/characters/simple_actions.h"
#include "game/core/unlock.h"
#include "game/location/placement/placed_views.h"
#include "game/rules/resources/static_resource.h"
#include "game/ui/dialogs/overlay_dialogs_controller.h"
#include "game/ui/hud/battle_ui_controller.h"
#include "game/ui/hud/button_slots.h"
#include "game/ui/hud/dpad_controller.h"
#include "game/ui/hud/health_bars.h"
#include "game/ui/hud/minimap.h"
#include "game/ui/inventory/loot_dialog.h"
#include "tests/game/battle/battle_fixture.h"
#include "tests/game/ui/ui_fixture.h"

namespace battle_test {
namespace {

using engine::Vector2;
using engine::Vector3;

// The running battle with its HUD, played by hand: the touches and the mouse go into the input the
// game manager reads, the event system beside it turns them into presses on the HUD's buttons, and
// the HUD's touch tracking into the joystick's swipes. Nothing calls a handler directly.
struct HandPlay : ::testing::Test {
    HandPlay() {
        rig.world.CreateGameObject("EventSystem").AddComponent<engine::EventSystem>(input);
        AttachBattleHud(*rig.battle, ui.manager);
        ui.manager.cache->Init(ui.manager);
        rig.Start();
        Run(0.3);
    }

    void Frame() {
        rig.Frame();
        input.EndFrame();
    }
    void Run(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += BattleRig::Dt) Frame();
    }

    MainUiController& Main() {
        return *rig.world.Find("BattleUi")->GetComponent<BattleUiController>()->Container.MainUiController;
    }
    // Where a HUD object's centre lies on the screen, in pixels from the bottom left.
    static Vector2 ScreenCentre(const engine::Component& component) {
        const auto corners = engine::RectTransform::Of(component.GetGameObject()).GetWorldCorners();
        return engine::RectTransform::WorldToScreenPoint(nullptr, (corners[0] + corners[2]) * 0.5f);
    }
    template <class Slot>
    static Vector2 ScreenCentre(Slot* slot) {
        return ScreenCentre(dynamic_cast<engine::Component&>(*slot));
    }

    static float Health(const CharacterModel& character) {
        return static_cast<float>(character.Stats()->Get<LimitedResource>("health").Amount());
    }

    UiWorld ui;
    BattleRig rig{false};
    engine::Input& input = ui.manager.input;
};

// A finger put down in the lower left and dragged up walks the character up the screen, turned by
// the camera's 45 degrees, while the queue never holds more than the one move action it replaces.
TEST_F(HandPlay, ASwipeInTheLowerLeftWalksTheCharacterWithOneMoveActionQueued) {
    auto& hero = rig.Hero();
    const Vector3 start = hero.Position();
    const Vector2 down(0.2f * 1280.0f, 0.3f * 720.0f);
    input.TouchDown(0, down);
    Frame();
    input.TouchMove(0, down + Vector2(0.0f, 80.0f));
    int moves = 0;
    for (int frame = 0; frame < 45; ++frame) {
        Frame();
        const auto& actions = *hero.Actions();
        ASSERT_LE(actions.Count(), 1u) << "frame " << frame;
        if (std::dynamic_pointer_cast<MoveAction>(actions.Peek())) ++moves;
    }
    EXPECT_GT(moves, 30) << "a held finger keeps the character walking";
    const Vector3 walked = hero.Position() - start;
    EXPECT_GT(glm::length(walked), 1.0f);
    EXPECT_GT(walked.x, 0.0f);
    EXPECT_GT(walked.z, 0.0f);
    EXPECT_NEAR(walked.x, walked.z, 0.35f * glm::length(walked)) << "up the screen is the camera's diagonal";

    input.TouchUp(0, down + Vector2(0.0f, 80.0f));
    Run(0.5);
    const Vector3 stopped = hero.Position();
    Run(0.5);
    EXPECT_LT(glm::length(hero.Position() - stopped), 0.01f) << "the lifted finger stops the walk";
    auto* minimap = rig.world.Find("BattleUi")->GetComponent<BattleUiController>()->Container.MiniMapRenderer;
    ASSERT_NE(minimap, nullptr);
    const Vector3 view = rig.battle->PlayerView()->CachedTransform().Position();
    EXPECT_LT(glm::distance(minimap->CameraStand->Position(), view), 0.01f) << "the minimap stands over the player where it walked";
}

// A press that lands on a button never takes the joystick, however far it slides; the keys steer
// the same joystick.
TEST_F(HandPlay, APressOnAButtonNeverSteersButTheKeysDo) {
    auto& hero = rig.Hero();
    auto* dpad = rig.world.Find("BattleUi")->GetComponent<BattleUiController>()->Container.DpadController;
    const Vector2 quick = ScreenCentre(Main().Container.QuickButtonControllers[0]);
    input.TouchDown(0, quick);
    Frame();
    EXPECT_TRUE(input.IsPointerOverUi(0));
    input.TouchMove(0, Vector2(0.2f * 1280.0f, 0.3f * 720.0f));
    Run(0.3);
    EXPECT_EQ(dpad->FingerIndex(), -1);
    EXPECT_EQ(hero.Actions()->Count(), 0u);
    input.TouchUp(0, Vector2(0.2f * 1280.0f, 0.3f * 720.0f));
    Frame();

    const Vector3 start = hero.Position();
    input.SetKey(engine::KeyCode::W, true);
    for (int frame = 0; frame < 30; ++frame) {
        Frame();
        ASSERT_LE(hero.Actions()->Count(), 1u);
    }
    input.SetKey(engine::KeyCode::W, false);
    EXPECT_GT(glm::length(hero.Position() - start), 0.5f);
}

// The mouse held on the attack button (finger 0) walks the player to a bot out of reach and
// strikes it until it is let go.
TEST_F(HandPlay, HoldingTheAttackButtonChasesAndStrikesTheBot) {
    auto& hero = rig.Hero();
    const auto bot = rig.Bots()[0];
    bot->SetPosition(hero.Position() + Vector3(3.0f, 0.0f, 0.0f), true);
    Run(0.3);
    ASSERT_NE(rig.battle->PlayerView()->EnemyTargetChecker->CurrentTarget(), nullptr);
    const float full = Health(*bot);
    const Vector3 start = hero.Position();

    input.MouseMove(ScreenCentre(Main().Container.AttackController));
    input.MouseButton(true);
    Run(3.0);
    EXPECT_GT(glm::length(hero.Position() - start), 0.5f) << "the player walked up to the bot";
    EXPECT_LT(Health(*bot), full);
    input.MouseButton(false);
    Run(1.5);
    const float after = Health(*bot);
    Run(1.5);
    EXPECT_EQ(Health(*bot), after) << "no strike once the button is let go";
}

// Pressed on, the button fights a wounded bot to its end; the enemy's bar lets go of the fallen
// bot and the HUD runs on.
TEST_F(HandPlay, TheAttackButtonFightsTheBotDownAndTheHudRunsOn) {
    auto& hero = rig.Hero();
    const auto bot = rig.Bots()[0];
    bot->SetPosition(hero.Position() + Vector3(1.0f, 0.0f, 0.0f), true);
    bot->Stats()->Get<LimitedResource>("health").SetAmount(15);
    Run(0.3);
    auto& attack = *dynamic_cast<AttackButtonSlot&>(*Main().Container.AttackController).Button;
    input.MouseMove(ScreenCentre(Main().Container.AttackController));
    input.MouseButton(true);
    for (double t = 0; t < 40.0 && Health(*bot) > 0; t += BattleRig::Dt) {
        Frame();
        // A hit taken (any other action at the head) ends a hold: the player lifts and presses again.
        if (!attack.Pressed()) input.MouseButton(!input.GetMouseButton());
    }
    input.MouseButton(false);
    EXPECT_LE(Health(*bot), 0.0f);
    Run(1.0);
    EXPECT_FALSE(Main().Container.EnemyHealthController->Container.RootGo->ActiveSelf());

    // The minimap marks every other character where it stands, the fallen one a layer lower.
    auto* minimap = rig.world.Find("BattleUi")->GetComponent<BattleUiController>()->Container.MiniMapRenderer;
    const auto others = rig.battle->LocationCharacters();
    const auto icons = minimap->CharacterIcons();
    ASSERT_EQ(icons.size(), others.size() - 1);
    int fallenSeen = 0;
    for (std::size_t i = 1; i < others.size(); ++i) {
        const Vector3 at = icons[i - 1]->GetTransform().Position();
        // Placed in the frame before the simulation stepped the characters on.
        EXPECT_NEAR(at.x, others[i].Position.x, 0.5f);
        EXPECT_NEAR(at.z, others[i].Position.z, 0.5f);
        const bool fallen = others[i].Entity == bot.get();
        fallenSeen += fallen ? 1 : 0;
        EXPECT_FLOAT_EQ(at.y, fallen ? -static_cast<float>(MinimapDepthLayer::Corpse) : -static_cast<float>(MinimapDepthLayer::Enemy));
    }
    EXPECT_EQ(fallenSeen, 1);
}

// One press on the use button by a chest unlocks it once and opens its goods once, however long
// the finger stays down.
TEST_F(HandPlay, OnePressOnTheUseButtonOpensTheChestOnce) {
    auto& hero = rig.Hero();
    const auto sites = rig.world.FindObjectsOfType<LocationChestUseSite>();
    ASSERT_FALSE(sites.empty()) << "the arena's chests take the use button";
    LocationChestUseSite* chest = nullptr;
    float nearest = std::numeric_limits<float>::max();
    for (auto* site : sites) {
        const float d = glm::distance(site->Transform().Position(), hero.Position());
        if (d < nearest) nearest = d, chest = site;
    }
    const Vector3 at = chest->Transform().Position();
    hero.SetPosition(at + glm::normalize(Vector3(hero.Position().x - at.x, 0.0f, hero.Position().z - at.z)) * 2.2f, true);
    Run(0.3);
    ASSERT_EQ(rig.battle->PlayerView()->UseTargetChecker->CurrentTarget(), chest->GetGameObject().GetComponent<LocationChestController>());

    int unlocks = 0;
    auto counted = hero.Actions()->Changed().Subscribe([&](EntityActions&, IEntityAction& head) {
        if (dynamic_cast<UnlockLootObjectAction*>(&head)) ++unlocks;
    });
    auto* loot = ui.manager.dialogs.OverlayDialogs()->LootDialog;
    ASSERT_NE(loot, nullptr);
    input.TouchDown(1, ScreenCentre(Main().Container.UseController));
    Run(5.0);
    EXPECT_EQ(unlocks, 1);
    EXPECT_TRUE(loot->IsShow()) << "the chest's goods are shown";
    EXPECT_TRUE(chest->Entity()->Get<UnlockModel>("unlock")->State());
    input.TouchUp(1, ScreenCentre(Main().Container.UseController));
    Run(1.0);
    EXPECT_EQ(unlocks, 1);
}

}  // namespace
}  // namespace battle_test
