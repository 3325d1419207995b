/*
 * Steps a healing action by hand through a character's action queue and checks when it starts,
 * when its effect ends and when it takes a unit of the herb. Use() queues the heal, Step() updates
 * whatever is at the head, and the stack's start, finish and cancel events go into one log. A heal
 * can end by running out its time, by Clear on the queue or by its own Cancel, and these differ in
 * what they consume and leave running.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/errors.h"
#include "game/characters/heal_action.h"
#include "game/characters/inventory/inventory_stacks.h"
#include "game/characters/simple_actions.h"
#include "tests/game/characters/character_fixture.h"

namespace character_test {
namespace {

using Strings = std::vector<std::string>;

// The hero carries two herbs in its first cell; "regen" has 5 ticks of 2 s.
class HealActionTest : public ::testing::Test {
protected:
    HealActionTest() : hero(CharacterContent::Make("player")) {
        // Holds the very object from cell 0, so herb still names that object after a drag has put
        // a copy elsewhere.
        herb = std::dynamic_pointer_cast<TimeLimitedInvetoryStack>(Cell(0)->Stack());
        connections += herb->OnStart.Subscribe([this](float duration) { log.push_back("start:" + std::to_string(int(duration))); });
        connections += herb->OnFinish.Subscribe([this] { log.push_back("finish"); });
        connections += herb->OnCancel.Subscribe([this] { log.push_back("cancel"); });
    }
    // The subscribed lambdas capture this and write to log, so they are cut off while both still
    // exist.
    ~HealActionTest() override { connections.DisconnectAll(); }

    const InventoryCellPtr& Cell(int index) const { return hero->Inventories()->InventoryParts()[0]->Cells()[index]; }
    void Use() { herb->UseBehaviour().Use(content.profile.get(), hero.get(), hero->Inventories().get()); }
    // Steps the head of the queue as the action system does.
    void Step(double dt, int times = 1) {
        for (int i = 0; i < times; ++i) {
            // Peeked again on each pass, as an update can finish the action and bring up another
            // head. The local pointer keeps the action alive if its own update drops it from the
            // queue.
            const auto head = hero->Actions()->Peek();
            head->Update(dt);
        }
    }
    std::size_t RunningEffects() const { return hero->Effects()->EffectsData().size(); }

    // Declared first, so it is built before the initializer list makes the hero and destroyed
    // after the hero member.
    CharacterContent content;
    std::shared_ptr<CharacterModel> hero;
    std::shared_ptr<TimeLimitedInvetoryStack> herb;
    Strings log;
    engine::Connections connections;
};

TEST_F(HealActionTest, TheUseClearsTheQueueAndTheHealLastsTicksTimesTimeLessOneAndConsumesOnCompletionOnly) {
    auto move = std::make_shared<MoveAction>(*hero, engine::Vector3{1, 0, 0}, 0, 1, 5);
    hero->Actions()->Add(move);
    Use();
    ASSERT_EQ(hero->Actions()->Peek()->Type(), "heal");
    const auto heal = std::dynamic_pointer_cast<HealAction>(hero->Actions()->Peek());
    // 5 ticks * 2 s - 1 = 9 s: eight steps of 1 s leave the heal at the head, and the ninth
    // completes it.
    EXPECT_FLOAT_EQ(heal->Duration(), 9.0f);
    EXPECT_EQ(heal->Stack(), herb);

    // Stepping the heal brings this speed back to 0.
    hero->ChangeSpeed(3);
    Step(1.0, 8);
    EXPECT_EQ(hero->CurrentSpeed(), 0);
    EXPECT_EQ(RunningEffects(), 1u);
    EXPECT_EQ(herb->GetAmount(), 2);
    EXPECT_EQ(hero->Actions()->Peek(), heal);
    Step(1.0);
    EXPECT_EQ(hero->Actions()->Peek()->Type(), "idle");
    EXPECT_EQ(herb->GetAmount(), 1);
    EXPECT_EQ(log, (Strings{"start:9", "finish"}));
}

TEST_F(HealActionTest, TheLastUnitEmptiesItsCellAfterTheQueueHasMovedOn) {
    herb->ChangeAmount(-1);
    Use();
    std::string headWhenEmptied;
    hero->Inventories()->InventoryChanged().Subscribe([&](IInventories&) {
        // One operation can raise InventoryChanged several times; the second condition keeps the
        // head seen at the first event with the cell empty.
        if (Cell(0)->IsEmpty() && headWhenEmptied.empty()) headWhenEmptied = hero->Actions()->Peek()->Type();
    });
    // A single update as long as the heal both starts and completes it.
    Step(9.0);
    EXPECT_TRUE(Cell(0)->IsEmpty());
    EXPECT_EQ(headWhenEmptied, "idle");
}

TEST_F(HealActionTest, ClearingARunningHealRemovesItsEffectAndConsumesNothing) {
    Use();
    Step(2.0);
    EXPECT_EQ(RunningEffects(), 1u);
    hero->Actions()->Clear();
    EXPECT_EQ(RunningEffects(), 0u);
    EXPECT_EQ(herb->GetAmount(), 2);
    EXPECT_EQ(log, (Strings{"start:9", "cancel"}));

    // Cleared before its first step, it had started nothing.
    log.clear();
    Use();
    hero->Actions()->Clear();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(herb->GetAmount(), 2);
}

TEST_F(HealActionTest, AStackMovedDuringTheHealPaysFromWhereItWentAndOneThatLeftPaysNothing) {
    Use();
    Step(2.0);
    // Moved to another cell: the cell holds a copy, which pays the unit.
    hero->Inventories()->DragItemTo(0, 0, *hero->Inventories(), 0, 3, false);
    // 2 + 7 = 9 s completes the heal. The unit comes off the copy in cell 3, which drops to 1,
    // while herb, the object that left cell 0, still reads 2.
    Step(7.0);
    EXPECT_EQ(CellIds(*hero->Inventories()), (Strings{"-", "-", "-", "herbx1"}));
    EXPECT_EQ(herb->GetAmount(), 2);

    // Gone from the inventories: nothing to take, and no unit of the lost object is counted.
    const auto moved = std::dynamic_pointer_cast<TimeLimitedInvetoryStack>(Cell(3)->Stack());
    moved->UseBehaviour().Use(content.profile.get(), hero.get(), hero->Inventories().get());
    Step(1.0);
    hero->Inventories()->RemoveStack(0, 3);
    // 1 + 8 = 9 s again, so the heal runs its full time with its stack gone.
    Step(8.0);
    EXPECT_EQ(moved->GetAmount(), 1);
    EXPECT_EQ(CellIds(*hero->Inventories()), (Strings{"-", "-", "-", "-"}));
}

TEST_F(HealActionTest, ACancelledHealStillConsumesAndAnUnknownEffectQueuesNothing) {
    Use();
    Step(1.0);
    // Unlike Clear on the queue, Cancel on the action takes a unit, 2 to 1, and leaves the effect
    // running.
    hero->Actions()->Peek()->Cancel();
    EXPECT_EQ(herb->GetAmount(), 1);
    EXPECT_EQ(RunningEffects(), 1u);
    // The constructor itself throws, so there is no action that could be queued.
    EXPECT_THROW(HealAction(*hero, herb, hero->Inventories().get(), "poison"), engine::KeyNotFoundError);
    // A stack that the given inventories do not hold cannot be used to heal.
    EXPECT_THROW(herb->UseBehaviour().Use(nullptr, hero.get(), hero->Equip().get()), engine::InvalidOperationError);
}

}  // namespace
}  // namespace character_test
