/*
 * Builds inventories from named layouts and checks how their cells accept, store, follow and
 * release stacks. The tests write down the signals a cell raises as strings, so that one
 * comparison covers both which signals came and in what order. For equipment cells the same list
 * also receives the entries of the recording equip behaviour, which places the behaviour's calls
 * between the cell's own signals. The last test feeds broken layouts and looks for the faulty
 * names in the error text.
 */
#include "game/characters/inventory/inventory_cells.h"

#include <gtest/gtest.h>

#include "tests/game/characters/goods_fixture.h"

namespace goods_test {
namespace {

class InventoryCellsTest : public ::testing::Test {
protected:
    GoodsContent content;

    // The init node defaults to an empty object, which leaves every cell of the layout without a
    // stack.
    static std::shared_ptr<Inventory> Part(const std::string& layout, std::string_view init = "{}") {
        return std::make_shared<Inventory>(nullptr, layout, 0, InventoryDescription(layout), Node(init));
    }

    // The handlers keep a reference to the log, so the vector must stay alive for as long as the
    // cell can raise signals.
    void Record(IInventoryCell& cell, std::vector<std::string>& log) {
        cell.StackAdded().Subscribe([&log](IInventoryCell&, const InventoryStackPtr& s) { log.push_back("stack_added:" + s->Id()); });
        cell.StackRemoved().Subscribe(
            [&log](IInventoryCell&, const InventoryStackPtr& s) { log.push_back("stack_removed:" + s->Id()); });
        cell.Changed().Subscribe([&log](IInventoryCell&) { log.push_back("changed"); });
    }
};

TEST_F(InventoryCellsTest, CellsComeInTheOrderOfTheirKeysAndAcceptByKind) {
    EXPECT_EQ(FactoryManager::Factory().Keys("IInventoryCell"), (std::vector<std::string>{"simple", "equip", "item", "tag"}));
    const auto part = Part("mixed");
    ASSERT_EQ(part->Size(), 3);
    // Position and id are different things: the cell at position 0 has id "2", so code that needs
    // a certain cell can't use its id as an index.
    EXPECT_EQ(part->Cells()[0]->Id(), "2");
    EXPECT_EQ(part->Cells()[1]->Id(), "0");
    EXPECT_EQ(part->Cells()[2]->Id(), "1");

    const auto& simple = *part->Cells()[0];
    const auto& item = *part->Cells()[1];
    const auto& tag = *part->Cells()[2];
    const struct {
        const char* stack;
        bool simple, item, tag;
    } cases[] = {{"wood", true, true, false}, {"stone", true, false, false}, {"ring", true, false, true}};
    for (const auto& c : cases) {
        const auto stack = Stack(c.stack);
        EXPECT_EQ(simple.Check(*stack), c.simple) << c.stack;
        EXPECT_EQ(item.Check(*stack), c.item) << c.stack;
        EXPECT_EQ(tag.Check(*stack), c.tag) << c.stack;
    }
    const auto weaponTag = Part("equip")->Cells()[0];
    EXPECT_TRUE(weaponTag->Check(*Stack("torch"))) << "a tag cell takes any kind that carries its tag";
}

TEST_F(InventoryCellsTest, AStackFromTheInitNodeRaisesNothing) {
    const auto part = Part("equip", R"({"cells": {"1": {"stack_id": "vest", "stack": {"durability": 12}}}})");
    const auto& cell = part->Cells()[1];
    ASSERT_FALSE(cell->IsEmpty());
    EXPECT_EQ(dynamic_cast<IDurabilityInventoryStack&>(*cell->Stack()).Durability(), 12);
    EXPECT_EQ(EquipLog(), std::vector<std::string>{}) << "no Weared for a stack the cell was built with";
    cell->Remove();
    EXPECT_EQ(EquipLog(), std::vector<std::string>{"removed:vest"});
    // A stack id that the goods content doesn't know stops the construction instead of leaving the
    // cell empty.
    EXPECT_THROW(Part("bag3", R"({"cells": {"0": {"stack_id": "gold"}}})"), engine::KeyNotFoundError);
}

TEST_F(InventoryCellsTest, AddStoresAClonedStackAndFollowsIt) {
    const auto part = Part("bag3");
    const auto& cell = part->Cells()[0];
    int partChanges = 0;
    part->Changed().Subscribe([&](IInventory&) { ++partChanges; });
    std::vector<std::string> log;
    Record(*cell, log);

    const auto given = Limited("wood", 4);
    cell->Add(*given);
    EXPECT_NE(cell->Stack(), given);
    // Raises the caller's stack from 4 to 7. The cell still holds 4, which shows that it keeps a
    // clone and not a link to the given stack.
    given->ChangeAmount(3);
    EXPECT_EQ(cell->Stack()->GetAmount(), 4);
    EXPECT_EQ(log, (std::vector<std::string>{"stack_added:wood", "changed"}));
    log.clear();
    partChanges = 0;
    cell->Stack()->ChangeAmount(-1);
    EXPECT_EQ(log, std::vector<std::string>{"changed"});
    EXPECT_EQ(partChanges, 1);

    // Holds the stack beyond its removal, so that it can still be changed once the cell has let it
    // go.
    const auto held = cell->Stack();
    log.clear();
    cell->Remove();
    EXPECT_EQ(log, (std::vector<std::string>{"stack_removed:wood", "changed"}));
    held->ChangeAmount(-1);
    cell->Remove();
    EXPECT_EQ(log.size(), 2u) << "a removed stack is no longer followed, and an empty cell removes nothing";
}

TEST_F(InventoryCellsTest, EquipmentCellsRunTheBehaviourAfterAddingAndBeforeRemoving) {
    const auto part = Part("equip");
    const auto& body = part->Cells()[1];
    std::vector<std::string>& log = EquipLog();
    // Passing the behaviour's own log here merges both sources into one sequence. With two
    // separate lists the order between cell signals and behaviour calls would be lost.
    Record(*body, log);
    body->Add(*Stack("vest"));
    EXPECT_EQ(log, (std::vector<std::string>{"stack_added:vest", "changed", "weared:vest"}));
    log.clear();
    dynamic_cast<IDurabilityInventoryStack&>(*body->Stack()).ChangeDurability(-1);
    EXPECT_EQ(log, (std::vector<std::string>{"changed", "changed:vest"}));
    log.clear();
    // Keep() hands out a reference to a flag shared through the class, so it has to go back to
    // false before the removal check below can succeed.
    RecordingEquipBehaviour::Keep() = true;
    EXPECT_FALSE(body->CheckRemove(nullptr));
    RecordingEquipBehaviour::Keep() = false;
    EXPECT_TRUE(body->CheckRemove(nullptr));
    body->Remove();
    EXPECT_EQ(log, (std::vector<std::string>{"removed:vest", "stack_removed:vest", "changed"}));
    EXPECT_THROW(part->Cells()[2]->Add(*Stack("wood")), engine::InvalidCastError)
        << "a worn stack must be an equippable item";
}

TEST_F(InventoryCellsTest, LayoutFaultsNameTheLayoutAndTheCell) {
    // Each row pairs a faulty set of cells with the words its error must contain. Keys need not be
    // sorted, as the mixed layout shows, but a lone cell keyed "1" is refused with both "1" and
    // "0" in the message.
    const struct {
        const char* cells;
        std::vector<std::string> mentioned;
    } cases[] = {
        {R"({"0": {"type": "equip"}, "x": {"type": "equip"}})", {"layout", "\"x\"", "\"1\""}},
        {R"({"1": {"type": "equip"}})", {"\"1\"", "\"0\""}},
        {R"({"0": {"type": "box"}})", {"\"0\"", "box"}},
        {R"({"0": {"type": "simple", "readable": "maybe"}})", {"\"0\"", "readable"}},
        {R"({"0": 4})", {"\"0\""}},
    };
    for (const auto& c : cases) {
        try {
            Inventory(nullptr, "layout", 0, Node(std::string(R"({"cells": )") + c.cells + "}"), Node("{}"));
            ADD_FAILURE() << c.cells;
        } catch (const engine::Error& e) {
            for (const auto& word : c.mentioned)
                EXPECT_NE(std::string(e.what()).find(word), std::string::npos) << e.what();
        }
    }
    // A layout without a "cells" entry is an error too, not an inventory of size 0.
    EXPECT_THROW(Inventory(nullptr, "layout", 0, Node("{}"), Node("{}")), engine::KeyNotFoundError);
}

}  // namespace
}  // namespace goods_test
