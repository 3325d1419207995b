/*
 * Runs the character controller against the engine's real animator and the clips of the model in
 * content, so the controller's triggers and the state graph built from those clips are tested
 * together. Animated does the wiring: model clips into a graph, the graph into the animator, and a
 * bridge between animator and controller. A test then calls the controller, advances the animator
 * for a stretch of time and asks which state layer 0 is in.
 */
#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/base/source_tree.h"
#include "engine/json/json.h"
#include "engine/resources/asset_store.h"
#include "engine/resources/model.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "game/battle/presentation/character_animator_asset.h"
#include "game/battle/presentation/character_animator_controller.h"

namespace game {
namespace {

// Answers the controller with neutral values and drops sounds and blood, since these tests look at
// animator states alone. The root belongs to the world passed in, which must therefore outlive
// this object.
struct NoCharacter : IPresentedCharacter {
    explicit NoCharacter(engine::World& world) : root(world.CreateGameObject("root").GetTransform()) {}
    engine::Transform& Root() override { return root; }
    engine::Vector3 HitPoint() const override { return {}; }
    bool HasBlueprint() const override { return false; }
    void ShowBlueprint(bool) override {}
    void SetBlueprintTrigger(std::string_view) override {}
    float BlueprintDisableTime() const override { return 0; }
    void PlaySound3D(const std::string&) override {}
    void PlayBlood(const engine::Vector3&, const engine::Vector3&) override {}
    engine::Transform& root;
};

// Our character's animator driven by the character animator presentation, as the game runs them.
struct Animated {
    Animated() : character(world) {
        engine::AssetStore store(engine::SourceTree() / "content");
        const auto model = store.LoadModel("models/character");
        auto& object = world.CreateGameObject("model");
        animator = &object.AddComponent<engine::Animator>();
        animator->SetController(MakeCharacterAnimatorController(model->animations));
        bridge = std::make_unique<EngineCharacterAnimator>(*animator);
        controller = &object.AddComponent<CharacterAnimatorController>();
        controller->Animator = bridge.get();
        controller->CharacterContainer = &character;
        controller->Init();
    }
    // Tries a fixed list of names and gives "?" for a state outside it. A test that expects a
    // further state has to add its name here first.
    std::string State() const {
        for (const char* name : {"Idle", "Walk", "Run", "ActionIdle", "ActionAttackMeleeFists", "ActionHeal",
                                 "die_back", "die_front"})
            if (animator->GetCurrentAnimatorStateInfo(0).IsName(name)) return name;
        return "?";
    }
    // Advances in whole frames of 1/30 s, so other times round up: 0.25 s is 7.5 frames and runs
    // 8. Run(1.0 / 30) is exactly one frame, because t then equals seconds and the loop ends. Only
    // the animator moves; the controller's LateStep is not called.
    void Run(double seconds) {
        for (double t = 0; t < seconds; t += 1.0 / 30) animator->Advance(1.0 / 30);
    }
    engine::World world;
    NoCharacter character;
    engine::Animator* animator;
    std::unique_ptr<EngineCharacterAnimator> bridge;
    CharacterAnimatorController* controller;
};

TEST(CharacterAnimatorAsset, LocomotionFollowsTheMoveSpeed) {
    Animated a;
    EXPECT_EQ(a.State(), "Idle");
    a.controller->SetMoveSpeed(0.4f);
    a.Run(0.5);
    EXPECT_EQ(a.State(), "Walk");
    a.controller->SetMoveSpeed(1.0f);
    a.Run(0.5);
    EXPECT_EQ(a.State(), "Run");
    a.controller->SetMoveSpeed(0.0f);
    a.Run(1);
    EXPECT_EQ(a.State(), "Idle");
}

TEST(CharacterAnimatorAsset, AnAttackPlaysEndsInItsStanceAndRestartsWhenRepeated) {
    Animated a;
    a.controller->Attack(0);
    a.Run(0.2);
    EXPECT_EQ(a.State(), "ActionAttackMeleeFists");
    const float before = a.animator->GetCurrentAnimatorStateInfo(0).normalizedTime;
    a.controller->Attack(0);
    // Checked before another frame runs, while the restart is only a request set on the animator.
    EXPECT_TRUE(a.animator->GetBool("ActionProcessStop")) << "the running attack restarts";
    // One frame is enough to bring the clip back near its start, so its normalized time drops
    // below the value read before the repeat.
    a.Run(1.0 / 30);
    EXPECT_LT(a.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, before);
    // The clip ends within this second, and the character then waits in ActionIdle until the
    // stance is stopped.
    a.Run(1);
    EXPECT_EQ(a.State(), "ActionIdle");
    a.controller->StopActionStance(true);
    a.Run(0.5);
    EXPECT_EQ(a.State(), "Idle");
}

TEST(CharacterAnimatorAsset, HealingHoldsUntilStoppedAndADelayedDeathFalls) {
    Animated a;
    a.controller->Heal();
    a.Run(2);
    EXPECT_EQ(a.State(), "ActionHeal");
    a.controller->StopActionStance(true);
    a.Run(0.5);
    EXPECT_EQ(a.State(), "Idle");
    const DeathAnimationView view(engine::Json::ParseNode(
        R"({"forces":{},"cut_limbs":[],"cut_limbs_sound":[],"death_animation_trigger":"die_back","death_animation_delay":1})"));
    // The delay of 1 lets the animator play the fall first. No LateStep runs here to count that
    // delay down, so the ragdoll stays off.
    a.controller->PlayDeath(&view);
    a.Run(0.3);
    EXPECT_EQ(a.State(), "die_back");
    EXPECT_FALSE(a.controller->RagdollEnabled());
}

// A gun's attack trigger plays its shot, and with the reload's hit state (100) its reload clip,
// one second long, so at the attack speed over the recharging time it lasts the reload.
TEST(CharacterAnimatorAsset, AGunsTriggerWithTheReloadsHitStatePlaysItsReload) {
    for (const int index : {1, 100}) {
        Animated a;
        // Both indices go through the same trigger; the index alone selects the shot or the
        // reload.
        a.controller->StartAction("ActionAttackRangeRifle", index, 0.5f);
        a.Run(0.2);
        const auto state = a.animator->GetCurrentAnimatorStateInfo(0);
        EXPECT_TRUE(state.IsName(index == 100 ? "ActionAttackRangeRifleReload" : "ActionAttackRangeRifle")) << index;
        EXPECT_TRUE(state.IsTag("ActionProcess")) << index;
        if (index == 100) {
            EXPECT_NEAR(state.length, 1.0f, 1e-4f);
        }
    }
}

}  // namespace
}  // namespace game
