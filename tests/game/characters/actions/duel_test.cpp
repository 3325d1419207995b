// A bot with claws against the player's character on a small physics scene with a navigation
// mesh, run headless through the "action" system: the bot walks round a wall, strikes until the
// player dies, and the death is paid and looted once.

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "engine/physics/physics_world.h"
#include "game/characters/actions/follow_attack_action.h"
#include "game/core/engine.h"
#include "game/core/systems/action_system.h"
#include "tests/game/characters/actions/attack_fixture.h"

namespace attack_test {
namespace {

TEST(DuelTest, ABotWalksRoundAWallAndStrikesUntilThePlayerDiesOnce) {
    AttackWorld battle;
    NavScene scene;
    scene.Box({0, -0.5f, 0}, {30, 1, 30});
    scene.Box({0, 1, 0}, {2, 2, 8});
    scene.BuildMesh(0.2f, 32);
    ActionServices::SetWalls(std::make_shared<PhysicsAttackWalls>(engine::PhysicsWorld::Of(scene.world)));
    engine::Random::InitState(7);

    auto& hero = *battle.hero;
    hero.SetPosition({6, 0, 0}, false);
    auto brute = AttackWorld::Bot("brute", {-6, 0, 0});
    battle.location.characters = {brute};
    int drops = 0, strikes = 0;
    hero.OnMakeDrop().Subscribe([&](CharacterModel&) { ++drops; });
    hero.OnHit().Subscribe([&](CharacterModel&, std::int32_t, Vector3, const WeaponDescription*, std::int32_t,
                               const std::string&) { ++strikes; });

    auto actions = std::make_shared<ActionSystem<CharacterModel>>();
    actions->Add(brute);
    actions->Add(battle.hero);
    Engine engine;
    engine.Add(actions);

    float widest = 0;
    // The bot's behaviour in small: a new follow attack whenever it stands idle.
    auto attackAgain = [&] {
        if (brute->Actions()->Peek()->Type() == "idle")
            brute->Actions()->Add(battle.Attack(*brute, battle.hero.get()));
    };
    for (int frame = 0; frame < 600 && !hero.IsDead(); ++frame) {
        attackAgain();
        engine.Update(1.0 / 30.0);
        widest = std::max(widest, std::abs(brute->Position().z));
        ASSERT_FALSE(brute->Position().x > -1.5f && brute->Position().x < 1.5f && std::abs(brute->Position().z) < 4)
            << "walked through the wall";
    }
    ASSERT_TRUE(hero.IsDead());
    EXPECT_EQ(strikes, 4);
    EXPECT_GE(widest, 4.0f);
    EXPECT_EQ(drops, 1);
    EXPECT_EQ(RewardLog(), (Strings{"hurt:player@character", "hurt:player@character", "hurt:player@character",
                                    "die:player@profile/character", "hurt:player@character"}));

    // Swings at the corpse change nothing more.
    for (int frame = 0; frame < 60; ++frame) {
        attackAgain();
        engine.Update(1.0 / 30.0);
    }
    EXPECT_EQ(strikes, 4);
    EXPECT_EQ(drops, 1);
    EXPECT_EQ(RewardLog().size(), 5u);
}

}  // namespace
}  // namespace attack_test
