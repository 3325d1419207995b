/*
 * Checks how a character's view becomes a target. A trigger volume passes an entering collider on
 * to a checker, which names its current target after Update, and each mark decides for itself
 * whether it may be used at that moment. MarkedView builds one such view around a FakeMarked,
 * whose dead flag and character model the tests change between checks. The volumes ignore what
 * enters before their Init. Disposing the enemy mark takes it out of the checker, and disposing
 * the bush volume hides again whoever it had revealed.
 */
#include <memory>

#include <gtest/gtest.h>

#include "engine/physics/collider.h"
#include "engine/scene/game_object.h"
#include "game/characters/character_model.h"
#include "game/ui/hud/markers.h"
#include "tests/game/ui/hud/action_buttons_fixture.h"

namespace buttons_test {
namespace {

// A bot's view as the markers read it: alive until the test kills it.
class FakeMarked final : public IMarkedCharacter {
public:
    FakeMarked(std::shared_ptr<CharacterModel> model, engine::Transform& transform)
        : model(std::move(model)), _transform(transform) {}
    CharacterModel& Model() const override { return *model; }
    bool IsDead() const override { return dead; }
    // Use and attack give opposite answers, so flipping the one flag closes the enemy mark and
    // opens the use mark together.
    bool CheckUse() const override { return dead; }
    bool CheckEnemyAttack() const override { return !dead; }
    engine::Transform& GetUseTransform() const override { return _transform; }
    float MoverRadius() const override { return 0.4f; }

    std::shared_ptr<CharacterModel> model;
    bool dead = false;

private:
    engine::Transform& _transform;
};

// One character's view object: its collider, door trigger and the two target marks.
struct MarkedView {
    // Members are initialised in the order they are declared, so object has to stay first:
    // collider and marked are both made from it.
    MarkedView(engine::World& world, std::shared_ptr<CharacterModel> model)
        : object(world.CreateGameObject("view")),
          collider(object.AddComponent<engine::BoxCollider>()),
          marked(std::make_shared<FakeMarked>(std::move(model), object.GetTransform())) {
        object.AddComponent<CharacterDoorTrigger>().Init(marked);
        enemy = &object.AddComponent<EnemyMarckController>();
        enemy->Init(marked);
        use = &object.AddComponent<UseMarckController>();
        use->UseCollider = &object.AddComponent<engine::CapsuleCollider>();
        use->Init(marked);
    }
    engine::GameObject& object;
    engine::BoxCollider& collider;
    std::shared_ptr<FakeMarked> marked;
    EnemyMarckController* enemy = nullptr;
    UseMarckController* use = nullptr;
};

// ButtonsWorld is a base and therefore complete before bot is built, which lets the initialiser
// use world and Bot().
struct Markers : ::testing::Test, ButtonsWorld {
    MarkedView bot{world, Bot("bot", {2, 0, 0})};
};

TEST_F(Markers, TheVolumeHandsEnteringCharactersToTheCheckerOnlyOnceInitialised) {
    auto& volume = world.CreateGameObject("volume").AddComponent<MarckController>();
    volume.Feed(enemyVolume);
    volume.OnTriggerEnter(bot.collider);
    // Feed alone is not enough: without Init the volume drops the entry, so the collider is sent
    // in a second time below.
    EXPECT_EQ(enemyChecker.CandidateCount(), 0u);
    volume.Init();
    volume.OnTriggerEnter(bot.collider);
    enemyChecker.Update();
    // The volume is given the view's collider, yet the target that comes out is the enemy mark
    // sitting on the same object.
    EXPECT_EQ(enemyChecker.CurrentTarget(), bot.enemy);
    EXPECT_EQ(bot.enemy->ControllerTag(), "enemy");
    // A mark that goes away leaves the checker.
    bot.enemy->Dispose();
    EXPECT_EQ(enemyChecker.CandidateCount(), 0u);
    volume.Dispose();
}

TEST_F(Markers, AnEnemyHiddenInABushOrDeadCannotBeAttacked) {
    EXPECT_TRUE(bot.enemy->CheckUse());
    // The bush blocks the attack only while the character is not visible: SetVisible(true) lifts
    // the block although the bush state is still set.
    bot.marked->model->SetInBushVisibleState(true);
    EXPECT_FALSE(bot.enemy->CheckUse());
    bot.marked->model->SetVisible(true);
    EXPECT_TRUE(bot.enemy->CheckUse());
    bot.marked->dead = true;
    EXPECT_FALSE(bot.enemy->CheckUse());
}

TEST_F(Markers, ABodyIsOpenedThroughItsUseMarkWithItsAvatarsTagAndSound) {
    EXPECT_FALSE(bot.use->CheckUse());
    bot.marked->dead = true;
    EXPECT_TRUE(bot.use->CheckUse());
    EXPECT_EQ(bot.use->ControllerTag(), "character");
    EXPECT_EQ(bot.use->LootSound(), "sounds_loot_body");
    EXPECT_EQ(bot.use->Inventories(), bot.marked->model->Inventories());
    EXPECT_EQ(bot.object.GetComponent<CharacterDoorTrigger>()->ControllerTag(), "character");
}

TEST_F(Markers, TheBushVolumeRevealsOtherLivingCharactersWhileTheyAreInside) {
    MarkedView dead{world, Bot("bot", {3, 0, 0})};
    dead.marked->dead = true;
    MarkedView self{world, hero};
    MarkedView other{world, Bot("bot", {4, 0, 0})};
    auto& volume = world.CreateGameObject("bush volume").AddComponent<InBushVisibleMarckController>();
    volume.OnTriggerEnter(bot.collider);
    EXPECT_FALSE(bot.marked->model->Visible());
    volume.Init(*hero);
    // Four views enter and two are revealed: dead is left out for its flag, and self because its
    // model is the hero that Init was given.
    for (auto* view : {&bot, &dead, &self, &other}) volume.OnTriggerEnter(view->collider);
    EXPECT_TRUE(bot.marked->model->Visible());
    EXPECT_TRUE(other.marked->model->Visible());
    EXPECT_FALSE(dead.marked->model->Visible());
    EXPECT_EQ(volume.VisibleCount(), 2u);
    volume.OnTriggerExit(bot.collider);
    EXPECT_FALSE(bot.marked->model->Visible());
    // The bot has already left, so other is the one character still inside, and its being hidden
    // shows that Dispose undoes a reveal without an exit.
    volume.Dispose();
    EXPECT_FALSE(other.marked->model->Visible());
    EXPECT_EQ(volume.VisibleCount(), 0u);
}

}  // namespace
}  // namespace buttons_test
