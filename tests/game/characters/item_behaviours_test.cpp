/*
 * Runs item use behaviours, built from JSON through the factory, against an inventory and checks
 * what is left in its cells. A behaviour is tied to one stack when it is built, and Use then acts
 * on the inventories passed to it, so the tests put goods in a bag, fetch the held stack and build
 * over that. The cases cover consuming, choosing a branch by a requirement, and the error for a
 * missing or unknown type.
 */
#include "game/characters/items/item_behaviours.h"

#include <gtest/gtest.h>

#include "engine/base/errors.h"
#include "game/characters/inventory/inventories.h"
#include "tests/game/characters/goods_fixture.h"

namespace goods_test {
namespace {

class ItemBehavioursTest : public ::testing::Test {
protected:
    GoodsContent content;

    std::shared_ptr<IInventoryItemBehaviour> Build(std::string_view json, IInventoryStack* stack) {
        return FactoryManager::Factory().Build<IInventoryItemBehaviour>(TypeOf(Node(json)), Node(json), stack);
    }
};

TEST_F(ItemBehavioursTest, ConsumeTakesOneUnitAndTheLastRemovesTheStack) {
    struct Case {
        InventoryStackPtr stack;
        std::vector<int> after;
    };
    for (const auto& c : {Case{Limited("wood", 3), {2, -1, -1}}, Case{Limited("wood", 1), {-1, -1, -1}},
                          Case{Stack("ring"), {-1, -1, -1}}}) {
        const auto bag = MakeInventories({"bag3"});
        ASSERT_TRUE(bag->Add(*c.stack->Clone()));
        // The behaviour has to be built over the stack in the bag's cell, not over c.stack,
        // because consuming a stack the bag does not hold changes nothing.
        const auto& held = bag->InventoryParts()[0]->Cells()[0]->Stack();
        Build(R"({"type": "consume"})", held.get())->Use(nullptr, nullptr, bag.get());
        EXPECT_EQ(Amounts(*bag), c.after) << c.stack->Id();
    }
}

TEST_F(ItemBehavioursTest, ConsumeOfAStackTheInventoriesDoNotHoldDoesNothing) {
    const auto bag = MakeInventories({"bag3"});
    bag->Add(*Limited("wood", 2));
    const auto elsewhere = Limited("wood", 1);
    EXPECT_NO_THROW(Build(R"({"type": "consume"})", elsewhere.get())->Use(nullptr, nullptr, bag.get()));
    EXPECT_EQ(elsewhere->GetAmount(), 1);
    EXPECT_EQ(Amounts(*bag), (std::vector<int>{2, -1, -1}));
}

TEST_F(ItemBehavioursTest, RequirementElseRunsOneBranchAndNestedNodesNeedATypeAtEveryDepth) {
    const auto bag = MakeInventories({"bag3"});
    bag->Add(*Limited("wood", 3));
    const auto& held = bag->InventoryParts()[0]->Cells()[0]->Stack();
    for (const auto& [requirement, after] : {std::pair{"false", 2}, {"true", 3}}) {
        const auto json = std::string(R"({"type": "requirement_else", "requirement": {"type": ")") + requirement +
                          R"("}, "behaviour": {"type": "null"}, "else_behaviour": {"type": "composite",
                          "behaviours": [{"type": "consume"}]}})";
        // Both rounds share this stack, so it is set back to 3 first. The false round consumes one
        // unit and leaves 2; the next round adds 3 - 2 = 1 back, and its null branch leaves 3.
        held->ChangeAmount(3 - held->GetAmount());
        Build(json, held.get())->Use(nullptr, nullptr, bag.get());
        EXPECT_EQ(held->GetAmount(), after) << requirement;
    }
    EXPECT_THROW(Build(R"({"type": "composite", "behaviours": [{}]})", held.get()), engine::KeyNotFoundError);
    EXPECT_THROW(Build(R"({"type": "reward"})", held.get()), engine::KeyNotFoundError);
}

}  // namespace
}  // namespace goods_test
