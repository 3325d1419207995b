/*
 * Checks the inventory model on small JSON layouts: adding, taking, splitting, counting and
 * dragging goods, and the wear of worn items over time. An Inventories object holds parts, a part
 * holds cells, and a cell holds one stack or none; searches walk them in that order. Operations
 * announce themselves through InventoryChange and InventoryChanged, which the tests write into one
 * ordered list. GoodsContent has to exist before an inventory is built, since it installs the
 * content database. In the expected amounts -1 is an empty cell, and a wood stack is full at 10.
 */
#include "game/characters/inventory/inventories.h"
#include "game/core/systems/use_durability_system.h"

#include <gtest/gtest.h>

#include "tests/game/characters/goods_fixture.h"

namespace goods_test {
namespace {

class InventoriesTest : public ::testing::Test {
protected:
    // Its constructor installs the database and resets the equip log and the Keep flag; its
    // destructor uninstalls the database. As a fixture member it outlives the inventories local to
    // a test body.
    GoodsContent content;
    std::vector<std::string> events;

    // Inventories from an init node of parts.
    static std::shared_ptr<Inventories> Build(std::string_view init) {
        return std::make_shared<Inventories>(nullptr, Node(init));
    }

    // InventoryChange opens an operation. InventoryChanged follows cell changes and also closes
    // the operation, so it can come several times, or not at all, as when RemoveStack gets an
    // object no cell holds. The name tells two holders apart in the shared list.
    void Record(IInventories& inventories, const std::string& name) {
        inventories.InventoryChange().Subscribe([this, name](IInventories&) { events.push_back(name + ":change"); });
        inventories.InventoryChanged().Subscribe([this, name](IInventories&) { events.push_back(name + ":changed"); });
    }

    // Both arguments are positions and go unchecked into operator[], so the part and the cell must
    // exist.
    static const InventoryCellPtr& CellAt(const IInventories& inventories, int part, int cell) {
        return inventories.InventoryParts()[static_cast<std::size_t>(part)]->Cells()[static_cast<std::size_t>(cell)];
    }
};

TEST_F(InventoriesTest, AddMergesIntoFittingStacksThenPlacesTheRest) {
    const auto bag = Build(R"({"0": {"id": "bag3", "inventory": {"cells": {
        "1": {"stack_id": "wood", "stack": {"amount": 8}}, "2": {"stack_id": "wood", "stack": {"amount": 9}}}}}})");
    const auto given = Limited("wood", 5);
    EXPECT_TRUE(bag->Add(*given));
    // Of the 5 wood, 2 fill cell 1 and 1 fills cell 2, and the 2 left go into cell 0. Merging
    // comes before placing, even though the free cell is first in search order.
    EXPECT_EQ(Amounts(*bag), (std::vector<int>{2, 10, 10}));
    EXPECT_EQ(given->GetAmount(), 2) << "the caller keeps what was placed as a clone";
    EXPECT_NE(CellAt(*bag, 0, 0)->Stack(), given);

    Record(*bag, "bag");
    // Having nothing to add counts as success, and the operation is still announced although the
    // cells stay as they were.
    EXPECT_TRUE(bag->Add(*Limited("wood", 0)));
    EXPECT_EQ(events, (std::vector<std::string>{"bag:change", "bag:changed"}));
    EXPECT_EQ(Amounts(*bag), (std::vector<int>{2, 10, 10}));
}

TEST_F(InventoriesTest, AddReportsGoodsThatFoundNoCell) {
    const auto only = MakeInventories({"wood_only"});
    Record(*only, "only");
    EXPECT_FALSE(only->Add(*Stack("ring")));
    EXPECT_EQ(events, (std::vector<std::string>{"only:change", "only:changed"}));
    EXPECT_TRUE(only->IsEmpty());

    const auto locked = MakeInventories({"locked"});
    EXPECT_TRUE(locked->Add(*Stack("ring")));
    EXPECT_FALSE(CellAt(*locked, 0, 0)->IsEmpty()) << "adding does not look at the writable flag";
    const auto full = MakeInventories({"bag1"});
    full->Add(*Limited("wood", 9));
    const auto rest = Limited("wood", 4);
    // 1 of the 4 tops the stack up to 10 and no cell is free. Add therefore answers false after a
    // partial change, and the caller's stack keeps the 3 that found no place.
    EXPECT_FALSE(full->Add(*rest));
    EXPECT_EQ(rest->GetAmount(), 3);
}

TEST_F(InventoriesTest, RemoveStackAmountTakesCellByCell) {
    const auto init = R"({"0": {"id": "bag4", "inventory": {"cells": {
        "0": {"stack_id": "wood", "stack": {"amount": 3}}, "1": {"stack_id": "stone", "stack": {"amount": 2}},
        "2": {"stack_id": "wood", "stack": {"amount": 3}}, "3": {"stack_id": "wood", "stack": {"amount": 5}}}}}})";
    // The bag holds 3 + 3 + 5 = 11 wood around a stack of stone. Taking 7 empties cells 0 and 2
    // and takes 1 from cell 3; asking for 40 takes the 11 there are without an error; a negative
    // amount changes nothing.
    const struct {
        int amount;
        std::vector<int> left;
    } cases[] = {{7, {-1, 2, -1, 4}}, {3, {-1, 2, 3, 5}}, {2, {1, 2, 3, 5}}, {40, {-1, 2, -1, -1}}, {-4, {3, 2, 3, 5}}};
    for (const auto& c : cases) {
        const auto bag = Build(init);
        bag->RemoveStackAmount("wood", c.amount);
        EXPECT_EQ(Amounts(*bag), c.left) << c.amount;
    }
    EXPECT_TRUE(Build(init)->CheckStackAmount("wood", 11));
    EXPECT_FALSE(Build(init)->CheckStackAmount("wood", 12));
}

TEST_F(InventoriesTest, RemovingByCellByObjectAndClearing) {
    const auto bag = MakeInventories({"bag3"});
    bag->Add(*Stack("ring"));
    Record(*bag, "bag");
    // Stacks are matched by object and not by item id: this new ring is not the one in cell 0. The
    // operation is opened, but no InventoryChanged follows.
    bag->RemoveStack(*Stack("ring"));
    EXPECT_EQ(events, std::vector<std::string>{"bag:change"}) << "a stack object no cell holds";
    events.clear();
    bag->RemoveStack(0, 2);
    EXPECT_EQ(events, std::vector<std::string>{}) << "an empty cell is left alone";
    bag->RemoveStack(*CellAt(*bag, 0, 0)->Stack());
    EXPECT_TRUE(bag->IsEmpty());
    // Part 1 does not exist, and cell 3 is one past the end of a three-cell bag. Both throw,
    // unlike an empty cell, which is passed over in silence.
    EXPECT_THROW(bag->RemoveStack(1, 0), engine::ArgumentOutOfRangeError);
    EXPECT_THROW(bag->RemoveStack(0, 3), engine::ArgumentOutOfRangeError);

    bag->Add(*Stack("ring"));
    bag->Add(*Stack("vest"));
    events.clear();
    bag->ClearCells();
    EXPECT_TRUE(bag->IsEmpty());
    EXPECT_EQ(events.front(), "bag:change");
    EXPECT_EQ(events.back(), "bag:changed");
    // Clearing two stacks is one operation, so InventoryChange comes once, however many
    // InventoryChanged lie between.
    EXPECT_EQ(std::count(events.begin(), events.end(), "bag:change"), 1);
}

TEST_F(InventoriesTest, SplitHalvesIntoTheFirstFreeWritableCell) {
    const auto bag = Build(R"({"0": {"id": "locked", "inventory": {}}, "1": {"id": "bag3", "inventory": {"cells": {
        "1": {"stack_id": "wood", "stack": {"amount": 5}}, "2": {"stack_id": "wood", "stack": {"amount": 1}}}}}})");
    ASSERT_TRUE(bag->CheckSplit(1, 1));
    // The 5 become 3 that stay and 2 that move. The new stack passes over cell 0 of the "locked"
    // part, which is free but not writable, and lands in that part's cell 1, ahead of the free
    // cell in the bag it came from.
    bag->Split(1, 1);
    EXPECT_EQ(Amounts(*bag), (std::vector<int>{-1, 2, -1, 3, 1})) << "the first part's free cell is writable";
    EXPECT_FALSE(bag->CheckSplit(1, 2)) << "an amount of 1";
    bag->Add(*Stack("vest"));
    EXPECT_FALSE(bag->CheckSplit(0, 0)) << "not readable";

    const auto full = Build(R"({"0": {"id": "bag1", "inventory": {"cells": {"0": {"stack_id": "wood", "stack": {"amount": 6}}}}}})");
    EXPECT_FALSE(full->CheckSplit(0, 0));
    Record(*full, "full");
    // Split may be called although CheckSplit refused: without a target cell it changes nothing
    // and raises no event.
    full->Split(0, 0);
    EXPECT_EQ(Amounts(*full), std::vector<int>{6}) << "with no free cell the stack stays whole";
    EXPECT_EQ(events, std::vector<std::string>{});
    const auto rings = MakeInventories({"bag3"});
    rings->Add(*Stack("vest"));
    EXPECT_FALSE(rings->CheckSplit(0, 0)) << "a stack that is not counted";
}

TEST_F(InventoriesTest, CountsAndFreeSpace) {
    const auto bag = Build(R"({"0": {"id": "bag4", "inventory": {"cells": {
        "0": {"stack_id": "wood", "stack": {"amount": 7}}, "1": {"stack_id": "ring"}}}}, "1": {"id": "wood_only"}})");
    const auto wood = Limited("wood", 3);
    EXPECT_EQ(bag->CellsCount(), 5);
    EXPECT_EQ(bag->CellsCount(*wood), 5);
    // The overload with a stack counts the cells that would accept it: the four of "bag4" take a
    // ring, the one of "wood_only" does not.
    EXPECT_EQ(bag->CellsCount(*Stack("ring")), 4);
    EXPECT_EQ(bag->OccupiedCellsCount(), 2);
    // The ring's cell counts too: what matters is that an occupied cell accepts wood, not that it
    // holds wood.
    EXPECT_EQ(bag->OccupiedCellsCount(*wood), 2);
    EXPECT_EQ(bag->OccupiedCellsCount(1), 0);
    EXPECT_EQ(bag->FreeCellsCount(*wood), 3);
    // Three free cells of 10 each, plus the 3 missing from the stack of 7.
    EXPECT_EQ(bag->StackAmountFreeSpace(*wood), 3 * 10 + 3);
    // CheckMerge looks for room in a stack that is already there and leaves free cells out: 7 + 3
    // = 10 fits, 7 + 4 does not.
    EXPECT_TRUE(bag->CheckMerge(*wood));
    EXPECT_FALSE(bag->CheckMerge(*Limited("wood", 4)));

    const auto spread = Build(R"({"0": {"id": "bag4", "inventory": {"cells": {
        "0": {"stack_id": "wood", "stack": {"amount": 8}}, "1": {"stack_id": "wood", "stack": {"amount": 8}}}}}})");
    // The two stacks have 2 + 2 = 4 free between them, but neither can take 3.
    EXPECT_FALSE(spread->CheckMerge(*Limited("wood", 3))) << "the room must be in one cell";
    const auto tidy = Build(R"({"0": {"id": "bag3", "inventory": {"cells": {"0": {"stack_id": "wood", "stack": {"amount": 7}}}}}})");
    EXPECT_EQ(tidy->StackAmountFreeSpace(*Limited("wood", 1)), 23);
}

TEST_F(InventoriesTest, PartsComeAndGoWithTheirEvents) {
    const auto bag = MakeInventories({"bag10", "bag4"});
    for (int i = 0; i < 5; ++i) bag->Add(*Stack("ring"));
    EXPECT_TRUE(bag->CheckRemoveInventory(1));
    EXPECT_FALSE(bag->CheckRemoveInventory(0));
    Record(*bag, "bag");
    bag->InventoryRemoved().Subscribe(
        [this](IInventories&, const InventoryPtr& part) { events.push_back("removed:" + part->Id()); });
    // RemoveInventory does not depend on CheckRemoveInventory: part 0 goes although the check has
    // just refused it. InventoryRemoved comes between the opening and the closing event.
    bag->RemoveInventory(0);
    EXPECT_EQ(events, (std::vector<std::string>{"bag:change", "removed:bag10", "bag:changed"}));
    ASSERT_EQ(bag->InventoryParts().size(), 1u);
    // After a removal, a part's position in InventoryParts and its Index() can differ, here 0 and
    // 1.
    EXPECT_EQ(bag->InventoryParts()[0]->Index(), 1) << "a part keeps the index it was built for";
    events.clear();
    bag->Add(*Stack("ring"));
    EXPECT_EQ(events, (std::vector<std::string>{"bag:change", "bag:changed", "bag:changed"}))
        << "the part's change, then the operation's end";
    EXPECT_THROW(bag->RemoveInventory(4), engine::ArgumentOutOfRangeError);
    // The change mark has to be cleared on the throwing path as well, or the holder would look as
    // if it were in the middle of an operation from then on.
    EXPECT_FALSE(bag->IsChanging()) << "a failed operation is over";
    EXPECT_THROW(std::make_shared<Inventories>(nullptr, Node(R"({"0": {"id": "nowhere"}})")), engine::KeyNotFoundError);
    EXPECT_THROW(std::make_shared<Inventories>(nullptr, Node(R"({"0": 3})")), engine::InvalidCastError);
}

TEST_F(InventoriesTest, GetStacksWalksInOrderSkipsIgnoredCellsAndOtherClasses) {
    const auto worn = Build(R"({"0": {"id": "equip", "inventory": {"cells": {"0": {"stack_id": "pistol"}}}},
        "1": {"id": "bag3", "inventory": {"cells": {"0": {"stack_id": "club"}, "1": {"stack_id": "torch"}}}}})");
    // Generic, because the element type of the returned list varies with the template argument of
    // GetStacks.
    auto ids = [](const auto& stacks) {
        std::vector<std::string> out;
        for (const auto& s : stacks) out.push_back(s->Id());
        return out;
    };
    EXPECT_EQ(ids(worn->GetStacks<IInventoryStack>("weapon")), (std::vector<std::string>{"pistol", "club", "torch"}));
    // The second argument names cell tags to skip. The pistol lies in a weapon-tagged equip cell
    // and drops out, while club and torch are still found in the bag by their own weapon tag.
    EXPECT_EQ(ids(worn->GetStacks<IInventoryStack>("weapon", {"weapon"})), (std::vector<std::string>{"club", "torch"}));
    EXPECT_EQ(ids(worn->GetStacks<WeaponInventoryStack>("weapon")), (std::vector<std::string>{"pistol", "club"}))
        << "a weapon-tagged stack of another kind is passed over";
    EXPECT_EQ(ids(worn->GetStacks<IDurabilityInventoryStack>("tool")), std::vector<std::string>{"club"});
}

class DragTest : public InventoriesTest {
protected:
    // Wraps the cells into an init node with one part. Both arguments are pasted into the JSON
    // unescaped, so cells has to be a complete JSON object and layout a plain id.
    std::shared_ptr<Inventories> Bag(std::string_view cells, const std::string& layout = "bag3") {
        return Build(std::string(R"({"0": {"id": ")") + layout + R"(", "inventory": {"cells": )" + std::string(cells) + "}}}");
    }
};

TEST_F(DragTest, OntoAnEmptyCellMovesAndOntoOtherGoodsSwaps) {
    const auto from = Bag(R"({"0": {"stack_id": "wood", "stack": {"amount": 4}}, "1": {"stack_id": "ring"}})");
    const auto to = Bag(R"({"0": {"stack_id": "stone", "stack": {"amount": 2}}})");
    const auto moved = CellAt(*from, 0, 1)->Stack();
    ASSERT_TRUE(from->CheckDragItemTo(0, 1, *to, 0, 2));
    from->DragItemTo(0, 1, *to, 0, 2, true);
    EXPECT_TRUE(CellAt(*from, 0, 1)->IsEmpty());
    EXPECT_EQ(CellAt(*to, 0, 2)->Stack()->Id(), "ring");
    // A drag puts a clone into the target cell, so a pointer taken beforehand no longer names the
    // stored stack.
    EXPECT_NE(CellAt(*to, 0, 2)->Stack(), moved);

    // Subscribed after the first drag, so the list holds the events of the swap alone.
    Record(*from, "from");
    Record(*to, "to");
    std::vector<bool> changing;
    // Samples, at each InventoryChanged of the source, whether either holder is still changing.
    // The third sample falls at the source's own end and is true because the target is still open.
    from->InventoryChanged().Subscribe([&](IInventories&) { changing.push_back(from->IsChanging() || to->IsChanging()); });
    auto follow = [this](IInventoryCell& cell, const std::string& name) {
        cell.StackAdded().Subscribe([this, name](IInventoryCell&, const InventoryStackPtr& s) {
            events.push_back(name + " add " + s->Id());
        });
        cell.StackRemoved().Subscribe([this, name](IInventoryCell&, const InventoryStackPtr& s) {
            events.push_back(name + " remove " + s->Id());
        });
    };
    follow(*CellAt(*from, 0, 0), "a");
    follow(*CellAt(*to, 0, 0), "b");
    const auto wood = CellAt(*from, 0, 0)->Stack();
    ASSERT_TRUE(from->CheckDragItemTo(0, 0, *to, 0, 0));
    from->DragItemTo(0, 0, *to, 0, 0, true);
    // Both holders open first, then both cells are emptied before either is filled, and the source
    // closes before the target. A listener called in between can therefore find both cells empty.
    EXPECT_EQ(events, (std::vector<std::string>{"from:change", "to:change", "a remove wood", "from:changed",
                                                "b remove stone", "to:changed", "a add stone", "from:changed",
                                                "b add wood", "to:changed", "from:changed", "to:changed"}));
    EXPECT_EQ(changing, (std::vector<bool>{true, true, true})) << "the other holder ends its change last";
    EXPECT_FALSE(to->IsChanging());
    EXPECT_EQ(CellAt(*from, 0, 0)->Stack()->Id(), "stone");
    EXPECT_EQ(CellAt(*to, 0, 0)->Stack()->GetAmount(), 4);
    EXPECT_NE(CellAt(*to, 0, 0)->Stack(), wood);
}

TEST_F(DragTest, OntoTheSameGoodsMergesAndTheRestGoesToTheOtherHolder) {
    const auto from = Bag(R"({"0": {"stack_id": "wood", "stack": {"amount": 6}}})");
    const auto to = Bag(R"({"0": {"stack_id": "wood", "stack": {"amount": 8}}})");
    // 2 of the 6 fill the target stack to 10. With true as the last argument, the other 4 go to a
    // free cell of the target holder.
    from->DragItemTo(0, 0, *to, 0, 0, true);
    EXPECT_EQ(Amounts(*to), (std::vector<int>{10, 4, -1}));
    EXPECT_TRUE(from->IsEmpty());

    const auto giver = Bag(R"({"0": {"stack_id": "wood", "stack": {"amount": 6}}})");
    const auto cramped = Bag(R"({"0": {"stack_id": "wood", "stack": {"amount": 8}}})", "bag1");
    giver->DragItemTo(0, 0, *cramped, 0, 0, true);
    EXPECT_EQ(Amounts(*cramped), std::vector<int>{10});
    EXPECT_EQ(Amounts(*giver), (std::vector<int>{4, -1, -1})) << "no room: the rest stays";

    const auto kept = Bag(R"({"0": {"stack_id": "wood", "stack": {"amount": 6}}})");
    kept->DragItemTo(0, 0, *Bag(R"({"0": {"stack_id": "wood", "stack": {"amount": 8}}})"), 0, 0, false);
    EXPECT_EQ(Amounts(*kept), (std::vector<int>{4, -1, -1})) << "without create nothing else is placed";

    const auto same = Bag(R"({"0": {"stack_id": "wood", "stack": {"amount": 6}}, "1": {"stack_id": "wood", "stack": {"amount": 10}}})");
    same->DragItemTo(0, 0, *same, 0, 1, true);
    EXPECT_EQ(Amounts(*same), (std::vector<int>{6, 10, -1})) << "a full stack of the same goods takes nothing and swaps nothing";
    // In the other direction, cell 0 takes 4 of the 10 and cell 1 is left with 6.
    same->DragItemTo(0, 1, *same, 0, 0, true);
    EXPECT_EQ(Amounts(*same), (std::vector<int>{10, 6, -1}));
}

TEST_F(DragTest, TheSevenConditionsOfADrag) {
    // A number in a name refers to the condition under test, and keep makes the recording equip
    // behaviour refuse removal. Condition 6 concerns the stack that comes back in a swap: it must
    // be free to leave its cell, and the from-cell must accept it. Condition 7 wants the to-cell
    // readable and the from-cell writable for the same reason; a merge sends nothing back, so it
    // passes without them.
    const struct {
        const char* name;
        const char* fromCells;
        const char* fromLayout;
        int fromCell;
        const char* toCells;
        const char* toLayout;
        int toCell;
        bool keep;
        bool expected;
    } cases[] = {
        {"a move", R"({"0": {"stack_id": "ring"}})", "bag3", 0, "{}", "bag3", 0, false, true},
        {"1 the from-cell is empty", "{}", "bag3", 0, "{}", "bag3", 0, false, false},
        {"2 the from-cell is not readable", R"({"0": {"stack_id": "ring"}})", "locked", 0, "{}", "bag3", 0, false, false},
        {"3 the to-cell is not writable", R"({"0": {"stack_id": "ring"}})", "bag3", 0, "{}", "locked", 0, false, false},
        {"4 the to-cell refuses the stack", R"({"0": {"stack_id": "ring"}})", "bag3", 0, "{}", "equip", 1, false, false},
        {"5 the worn item refuses to leave", R"({"2": {"stack_id": "ring"}})", "equip", 2, "{}", "bag3", 0, true, false},
        {"6 the other stack refuses to leave", R"({"0": {"stack_id": "vest"}})", "bag3", 0, R"({"1": {"stack_id": "vest"}})",
         "equip", 1, true, false},
        {"6 the from-cell refuses the other stack", R"({"1": {"stack_id": "vest"}})", "equip", 1,
         R"({"0": {"stack_id": "wood", "stack": {"amount": 1}}})", "bag3", 0, false, false},
        {"a swap", R"({"0": {"stack_id": "ring"}})", "bag3", 0, R"({"0": {"stack_id": "vest"}})", "bag3", 0, false,
         true},
        {"7 a swap with an unreadable to-cell", R"({"0": {"stack_id": "ring"}})", "bag3", 0,
         R"({"0": {"stack_id": "vest"}})", "write_only", 0, false, false},
        {"7 a swap out of an unwritable from-cell", R"({"0": {"stack_id": "ring"}})", "read_only", 0,
         R"({"0": {"stack_id": "vest"}})", "bag3", 0, false, false},
        {"7 does not hold back a merge", R"({"0": {"stack_id": "wood", "stack": {"amount": 1}}})", "read_only", 0,
         R"({"0": {"stack_id": "wood", "stack": {"amount": 1}}})", "write_only", 0, false, true},
        {"a merge", R"({"0": {"stack_id": "wood", "stack": {"amount": 1}}})", "bag3", 0,
         R"({"0": {"stack_id": "wood", "stack": {"amount": 1}}})", "bag3", 0, false, true},
    };
    for (const auto& c : cases) {
        const auto from = Bag(c.fromCells, c.fromLayout);
        const auto to = Bag(c.toCells, c.toLayout);
        RecordingEquipBehaviour::Keep() = c.keep;
        EXPECT_EQ(from->CheckDragItemTo(0, c.fromCell, *to, 0, c.toCell), c.expected) << c.name;
        // Keep is static and would carry over into the next case. EXPECT_EQ does not leave the
        // loop on a mismatch, so this reset is still reached.
        RecordingEquipBehaviour::Keep() = false;
    }
}

}  // namespace
}  // namespace goods_test

namespace goods_test {
namespace {

// The battle's wear system over the real goods model: worn use-durability stacks in cells of the
// listed tags lose their dot each step and are taken off at 0.
struct WornCharacter {
    std::shared_ptr<Inventories> equip;
    // The system is a template over the character type, so a struct that offers its worn
    // inventories through Equip() is enough here.
    std::shared_ptr<Inventories> Equip() const { return equip; }
};

TEST(UseDurabilityOverGoods, WornTorchesBurnDownAndAreTakenOff) {
    // There is no fixture in this test, so the database is a local, declared first to outlive the
    // equipment built on it.
    GoodsContent content;
    auto character = std::make_shared<WornCharacter>();
    character->equip = std::make_shared<Inventories>(nullptr, Node(R"({"0": {"id": "equip", "inventory": {"cells": {
        "0": {"stack_id": "torch", "stack": {"durability": 5}}, "1": {"stack_id": "vest", "stack": {"durability": 5}}}}}})"));
    UseDurabilitySystem<WornCharacter, TagInventoryCell, UseDurabilityInventoryStack> wear({"weapon"});
    wear.Add(character);
    const auto& cells = character->equip->InventoryParts()[0]->Cells();
    wear.Update(4.0);  // fills the rate system up to its period
    // The first step of wear takes 3 from the torch, 5 to 2.
    wear.Update(4.0);
    EXPECT_EQ(dynamic_cast<IDurabilityInventoryStack&>(*cells[0]->Stack()).Durability(), 2);
    // Another 3 is more than the 2 left, so the torch is used up and its cell emptied, while the
    // vest in cell 1 keeps its 5.
    wear.Update(4.0);
    EXPECT_TRUE(cells[0]->IsEmpty());
    EXPECT_EQ(dynamic_cast<IDurabilityInventoryStack&>(*cells[1]->Stack()).Durability(), 5) << "not a listed tag";
}

}  // namespace
}  // namespace goods_test
