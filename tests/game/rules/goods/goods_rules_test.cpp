/*
 * Runs the rewards, requirements, prices, amounts and observers that deal with goods against real
 * inventories. A test builds a rule from JSON, fills a Profile, whose character has carried
 * "inventories" and worn "equip", or a Holder, then applies the rule and compares the stacks left.
 * Layout names such as bag1, bag3 and bag4 set how many cells there are, and -1 in a list of
 * amounts is an empty cell. The last two tests build observers through the factory and record
 * their events, which follow changes only between Attach and Detach.
 */
#include <gtest/gtest.h>

#include "game/rules/amount.h"
#include "game/rules/arguments.h"
#include "game/rules/observers/observer.h"
#include "game/rules/price.h"
#include "game/rules/requirement.h"
#include "game/rules/reward.h"
#include "game/rules/rewards/reward_results.h"
#include "tests/game/characters/goods_fixture.h"

namespace goods_test {
namespace {

class GoodsRulesTest : public ::testing::Test {
protected:
    // As a fixture member it is set up before a test builds its first rule or item, and it
    // outlives the profiles and holders in the test body.
    GoodsContent content;

    static std::shared_ptr<IReward> Reward(std::string_view json) { return BuildTyped<IReward>(Node(json)); }
    static std::shared_ptr<IRequirement> Requirement(std::string_view json) { return BuildTyped<IRequirement>(Node(json)); }
    static std::shared_ptr<IPrice> Price(std::string_view json) { return BuildTyped<IPrice>(Node(json)); }

    // Awards and casts down to the result type that carries the counts. ASSERT_NE cannot be used
    // here, because it returns without a value and this function returns one.
    static std::shared_ptr<const LimitedInventoryStackRewardResult> AwardLimited(const IReward& reward, IEntity* entity) {
        auto result = std::dynamic_pointer_cast<const LimitedInventoryStackRewardResult>(reward.Award(entity, nullptr));
        EXPECT_NE(result, nullptr);
        return result;
    }
};

TEST_F(GoodsRulesTest, ACountedStackRewardMakesOneStackAndReportsTheRest) {
    const struct {
        const char* name;
        std::vector<std::string> layout;
        const char* amount;
        // added is the generated amount cut to a whole number, not what the cells took. For 25
        // wood it is 25 with a rest of 0, although the one stack made holds 10. With no free cell,
        // rest is the whole amount.
        int added, rest;
        std::vector<int> cells;
    } cases[] = {
        {"nothing generated", {"bag3"}, "0", 0, 0, {-1, -1, -1}},
        {"more than a stack holds", {"bag3"}, "25", 25, 0, {10, -1, -1}},
        {"a fraction is cut", {"bag3"}, "3.9", 3, 0, {3, -1, -1}},
        {"no room", {"bag1"}, "4", 4, 4, {1}},
    };
    for (const auto& c : cases) {
        Profile profile(c.layout);
        // The ring takes the only cell of bag1, which leaves the wood nowhere to go.
        if (c.layout[0] == "bag1") profile.character.inventories->Add(*Stack("ring"));
        const auto reward = Reward(std::string(R"({"type": "limited_inventory_stack", "stack": "wood", "amount": {"type": "single", "amount": )") +
                                   c.amount + "}}");
        const auto result = AwardLimited(*reward, profile.entity.get());
        EXPECT_EQ(result->StackId(), "wood") << c.name;
        EXPECT_EQ(result->AddAmount(), c.added) << c.name;
        EXPECT_EQ(result->RestAmount(), c.rest) << c.name;
        EXPECT_EQ(Amounts(*profile.character.inventories), c.cells) << c.name;
    }

    Profile profile({"bag3"});
    Reward(R"({"type": "time_limited_inventory_stack", "stack": "wood", "amount": {"type": "single", "amount": 2}})")
        ->Award(profile.entity.get(), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<TimeLimitedInvetoryStack>(
                  profile.character.inventories->InventoryParts()[0]->Cells()[0]->Stack()),
              nullptr)
        << "the kind comes from the reward, not from the item";
}

TEST_F(GoodsRulesTest, TheEntityTwinsFillTheEntitysOwnInventories) {
    Holder chest({"bag3"});
    Reward(R"({"type": "entity_limited_inventory_stack", "stack": "wood", "inventory": "inventories",
               "amount": {"type": "single", "amount": 4}})")
        ->Award(chest.entity.get(), nullptr);
    // Unlike the reward above, this one and the weapon reward below name no inventories, and both
    // still fill the chest's own.
    Reward(R"({"type": "entity_single_inventory_stack", "stack": "ring"})")->Award(chest.entity.get(), nullptr);
    Reward(R"({"type": "entity_weapon_inventory_stack", "stack": "pistol", "durability": {"type": "single", "amount": 20}})")
        ->Award(chest.entity.get(), nullptr);
    // Each reward took the next free cell, so the pistol, awarded last, is found at index 2 below.
    EXPECT_EQ(Amounts(*chest.inventories), (std::vector<int>{4, 1, 1}));
    const auto pistol = std::dynamic_pointer_cast<WeaponInventoryStack>(chest.inventories->InventoryParts()[0]->Cells()[2]->Stack());
    ASSERT_NE(pistol, nullptr);
    EXPECT_EQ(pistol->Durability(), 20);
    // The reward's JSON gives only the durability; the recharge does not come from it.
    EXPECT_EQ(pistol->Recharge(), 6);

    const auto unnamed = Reward(R"({"type": "entity_time_limited_inventory_stack", "stack": "herb", "amount": {"type": "single", "amount": 1}})");
    EXPECT_THROW(unnamed->Award(chest.entity.get(), nullptr), engine::KeyNotFoundError)
        << "without \"inventory\" the empty name is looked up";
    // An unknown stack id is an error even though there is room. The temporary Profile lives until
    // the end of the full expression, so its entity pointer stays valid during Award.
    EXPECT_THROW(Reward(R"({"type": "single_inventory_stack", "stack": "gold"})")->Award(Profile({"bag3"}).entity.get(), nullptr),
                 engine::KeyNotFoundError);
    // A missing "amount" is refused while building, without an entity to award to.
    EXPECT_THROW(Reward(R"({"type": "limited_inventory_stack", "stack": "wood"})"), engine::KeyNotFoundError);
}

TEST_F(GoodsRulesTest, ADurabilityRewardSetsTheDurabilityWithinItsRange) {
    // The generated number is cut to a whole one and held between 0 and the vest's maximum of 40:
    // 90 gives 40, -5 gives 0 and 12.7 gives 12.
    const struct {
        const char* durability;
        int expected;
    } cases[] = {{"90", 40}, {"-5", 0}, {"12.7", 12}};
    for (const auto& c : cases) {
        Profile profile({"bag3"});
        Reward(std::string(R"({"type": "durability_inventory_stack", "stack": "vest", "inventory": "equip",
                              "durability": {"type": "single", "amount": )") + c.durability + "}}")
            ->Award(profile.entity.get(), nullptr);
        const auto& worn = profile.character.equip->InventoryParts()[0]->Cells()[1];
        ASSERT_FALSE(worn->IsEmpty()) << "the vest went into the body cell of the named inventories";
        // Casting to a reference throws std::bad_cast if the stack has no durability, so no null
        // check is needed.
        EXPECT_EQ(dynamic_cast<IDurabilityInventoryStack&>(*worn->Stack()).Durability(), c.expected) << c.durability;
    }
}

TEST_F(GoodsRulesTest, TakingFromTheInboxAddsFullStacksAndOneRest) {
    Profile profile({"bag4"});
    profile.character.inventories->Add(*Stack("ring"));
    profile.character.inventories->Add(*Stack("ring"));
    Arguments bag;
    bag.AddString("stack", "wood");
    bag.AddLong("amount", 25);
    const auto result = std::dynamic_pointer_cast<const InboxStackTakeRewardResult>(
        Reward(R"({"type": "inbox_stack_take"})")->Award(profile.entity.get(), &bag));
    ASSERT_NE(result, nullptr);
    // The two rings leave two free cells. 25 wood splits into 10, 10 and 5; the full stacks take
    // the cells and the 5 is reported as the rest.
    EXPECT_EQ(result->RestCount(), 5);
    EXPECT_EQ(Amounts(*profile.character.inventories), (std::vector<int>{1, 1, 10, 10}));

    // A ring stack holds a single unit, so an amount of 3 fills three cells and leaves the fourth
    // empty.
    Profile singles({"bag4"});
    Arguments rings;
    rings.AddString("stack", "ring");
    rings.AddLong("amount", 3);
    Reward(R"({"type": "inbox_stack_take"})")->Award(singles.entity.get(), &rings);
    EXPECT_EQ(Amounts(*singles.character.inventories), (std::vector<int>{1, 1, 1, -1})) << "one stack per unit";
    // The stack id and the amount come from the bag, so this reward cannot work without one.
    EXPECT_THROW(Reward(R"({"type": "inbox_stack_take"})")->Award(singles.entity.get(), nullptr), engine::NullReferenceError);
}

TEST_F(GoodsRulesTest, CleaningOutEmptiesCarriedThenWornGoods) {
    Profile profile({"bag3"});
    profile.character.inventories->Add(*Limited("wood", 3));
    profile.character.equip->Add(*Stack("vest"));
    std::vector<std::string> order;
    // Subscribed after both holders are filled, so the list records only what the clean-out
    // raises.
    profile.character.inventories->InventoryChanged().Subscribe([&](IInventories&) { order.push_back("carried"); });
    profile.character.equip->InventoryChanged().Subscribe([&](IInventories&) { order.push_back("worn"); });
    Reward(R"({"type": "clean_out_inventory"})")->Award(profile.entity.get(), nullptr);
    EXPECT_TRUE(profile.character.inventories->IsEmpty());
    EXPECT_TRUE(profile.character.equip->IsEmpty());
    // front and back need a non-empty list. Comparing just the ends leaves open how many change
    // events each holder raises while it is emptied.
    ASSERT_FALSE(order.empty());
    EXPECT_EQ(order.front(), "carried");
    EXPECT_EQ(order.back(), "worn");
}

TEST_F(GoodsRulesTest, ARaidTakesByPriorityAgainstItsPower) {
    const auto raid = Reward(R"({"type": "builder_container_raid_target", "weight_power_argument": "power",
        "loot_priority": {"wood": 2, "stone": 1}, "loot_weight": {"wood": 1, "stone": 1}, "default_loot_weight": 3,
        "not_needed_loot": ["ring"]})");
    // A unit is taken as long as some power is left, so the last one may cost more than remains.
    // Power 10 takes 8 wood first, by priority, then 2 of 5 stone, and leaves the ring, which is
    // not needed. Herb has the default weight 3: 10, 7, 4, 1, -2 makes four units, so 1 of 5
    // stays. Negative power takes nothing.
    const struct {
        std::vector<std::pair<std::string, int>> goods;
        double power;
        std::vector<int> left;
    } cases[] = {
        {{{"stone", 5}, {"wood", 8}, {"ring", 1}}, 10, {3, -1, 1}},
        {{{"herb", 5}}, 10, {1, -1, -1}},
        {{{"stone", 5}, {"wood", 8}}, -3, {5, 8, -1}},
    };
    for (const auto& c : cases) {
        Holder chest({"bag3"});
        // Rings are added as a plain stack, so the number beside them in the table is not used.
        for (const auto& [id, amount] : c.goods) chest.inventories->Add(id == "ring" ? *Stack(id) : *Limited(id, amount));
        Arguments bag;
        bag.AddDouble("power", c.power);
        raid->Award(chest.entity.get(), &bag);
        EXPECT_EQ(Amounts(*chest.inventories), c.left) << c.power;
    }
    // The power is read from the bag, so a raid without one fails instead of counting as power 0.
    EXPECT_THROW(raid->Award(Holder({"bag3"}).entity.get(), nullptr), engine::NullReferenceError);
    EXPECT_THROW(Reward(R"({"type": "builder_container_raid_target", "loot_weight": {}})"), engine::KeyNotFoundError);

    Holder chest({"bag3"});
    chest.inventories->Add(*Limited("wood", 8));
    chest.inventories->Add(*Limited("stone", 5));
    const auto weight = BuildTyped<IAmount>(Node(R"({"type": "builder_container_weight", "loot_weight": {"wood": 2}, "default_loot_weight": 1})"));
    // 8 wood at weight 2 and 5 stone at the default weight 1: 16 + 5 = 21.
    EXPECT_DOUBLE_EQ(weight->Generate(chest.entity.get(), nullptr), 21.0);
}

TEST_F(GoodsRulesTest, TheStacksPriceCountsBothHoldersAndPaysFromTheBagFirst) {
    Profile profile({"bag3"}, {"bag3"});
    profile.character.inventories->Add(*Limited("wood", 1));
    profile.character.equip->Add(*Limited("wood", 4));
    // 5 * 0.5 = 2.5 is charged as 2 units: the single carried wood goes first, then one of the
    // four worn, which leaves 0 and 3.
    const auto half = Price(R"({"type": "inventory_stacks", "stacks": {"wood": 5}, "modifier": {"type": "single", "amount": 0.5}})");
    EXPECT_TRUE(half->Check(profile.entity.get(), nullptr));
    half->Pay(profile.entity.get(), nullptr);
    EXPECT_EQ(profile.character.inventories->StackAmount("wood"), 0);
    EXPECT_EQ(profile.character.equip->StackAmount("wood"), 3);

    // The 3 wood left would cover its part, but there is no stone: every listed stack has to be
    // covered.
    const auto two = Price(R"({"type": "inventory_stacks", "stacks": {"stone": 1, "wood": 1}, "modifier": {"type": "single", "amount": 1}})");
    EXPECT_FALSE(two->Check(profile.entity.get(), nullptr));
    // A price that lists nothing is met, and paying it is allowed.
    const auto none = Price(R"({"type": "inventory_stacks", "stacks": {}, "modifier": {"type": "single", "amount": 1}})");
    EXPECT_TRUE(none->Check(profile.entity.get(), nullptr));
    none->Pay(profile.entity.get(), nullptr);
    const auto negative = Price(R"({"type": "inventory_stacks", "stacks": {"wood": 2}, "modifier": {"type": "single", "amount": -1}})");
    negative->Pay(profile.entity.get(), nullptr);
    EXPECT_EQ(profile.character.equip->StackAmount("wood"), 3) << "a negative price hands nothing out";
    // "modifier" is required even when no stacks are listed.
    EXPECT_THROW(Price(R"({"type": "inventory_stacks", "stacks": {}})"), engine::KeyNotFoundError);
}

TEST_F(GoodsRulesTest, RoomForOneMoreUnitCountsFreeCellsMergesAndWhatThePriceFrees) {
    // A wood stack holds 10, so 9 leaves room to merge one more unit and 10 does not. Where the
    // price is counted, it must empty the cell: 3 of 3 stone frees it, while 2 of 3 leaves one
    // stone in the way.
    const struct {
        const char* name;
        std::vector<std::pair<std::string, int>> goods;
        const char* requirement;
        bool expected;
    } cases[] = {
        {"a free cell", {}, R"({"reward_stack": "wood"})", true},
        {"full, no fitting stack", {{"ring", 1}}, R"({"reward_stack": "wood"})", false},
        {"full, a stack with room", {{"wood", 9}}, R"({"reward_stack": "wood"})", true},
        {"full, a full stack", {{"wood", 10}}, R"({"reward_stack": "wood"})", false},
        {"the price empties the cell", {{"stone", 3}}, R"({"reward_stack": "wood", "price_stacks": {"stone": 3}})", true},
        {"the price leaves some", {{"stone", 3}}, R"({"reward_stack": "wood", "price_stacks": {"stone": 2}})", false},
    };
    for (const auto& c : cases) {
        Profile profile({"bag1"});
        for (const auto& [id, amount] : c.goods) profile.character.inventories->Add(id == "ring" ? *Stack(id) : *Limited(id, amount));
        auto node = Node(c.requirement);
        // The type is the same for all rows, so it is set here and the table holds only the keys
        // that differ.
        node->Set("type", "inventory_empty_slot");
        EXPECT_EQ(BuildTyped<IRequirement>(node)->Check(profile.entity.get(), nullptr), c.expected) << c.name;
    }

    Profile later({"bag1", "bag1"});
    // Filling the cells directly decides which part holds which stack. A price of 2 would use up
    // the single stone in the second part, but it is counted against the 3 in the first, which
    // keeps its cell.
    later.character.inventories->InventoryParts()[0]->Cells()[0]->Add(*Limited("stone", 3));
    later.character.inventories->InventoryParts()[1]->Cells()[0]->Add(*Limited("stone", 1));
    EXPECT_FALSE(Requirement(R"({"type": "inventory_empty_slot", "reward_stack": "wood", "price_stacks": {"stone": 2}})")
                     ->Check(later.entity.get(), nullptr))
        << "only the first stack of a price id counts";

    Profile worn({"bag1"});
    worn.character.inventories->Add(*Stack("ring"));
    // The carried bag is full, yet the check passes because "inventory" sends it to the worn
    // goods.
    EXPECT_TRUE(Requirement(R"({"type": "inventory_empty_slot", "reward_stack": "vest", "inventory": "equip"})")
                    ->Check(worn.entity.get(), nullptr));
    Holder chest({"bag1"});
    EXPECT_TRUE(Requirement(R"({"type": "entity_inventory_empty_slot", "reward_stack": "ring"})")->Check(chest.entity.get(), nullptr));
    // The unknown reward stack is an error, not a plain "no room".
    EXPECT_THROW(Requirement(R"({"type": "inventory_empty_slot", "reward_stack": "gold"})")->Check(worn.entity.get(), nullptr),
                 engine::KeyNotFoundError);
}

TEST_F(GoodsRulesTest, ToolsAndEmptyHolders) {
    Profile profile({"bag3"});
    const auto tool = Requirement(R"({"type": "gathering_tool", "tool_tag": "tool"})");
    EXPECT_FALSE(tool->Check(profile.entity.get(), nullptr));
    profile.character.inventories->Add(*Stack("club", R"({"durability": 0})"));
    EXPECT_FALSE(tool->Check(profile.entity.get(), nullptr)) << "a worn-out tool";
    // The worn-out club is still in the bag, so one usable tool is enough and a broken one before
    // it does not end the search.
    profile.character.inventories->Add(*Stack("club", R"({"durability": 1})"));
    EXPECT_TRUE(tool->Check(profile.entity.get(), nullptr));

    const auto empty = Requirement(R"({"type": "empty_inventory_and_equip"})");
    Holder corpse({"bag3"});
    Arguments bag;
    bag.AddEntity("character", corpse.entity.get());
    // The entity to look at comes from the bag under "character"; the entity argument is not
    // needed and may be null.
    EXPECT_TRUE(empty->Check(nullptr, &bag));
    corpse.equip->Add(*Stack("vest"));
    EXPECT_FALSE(empty->Check(nullptr, &bag)) << "wearing one item and carrying nothing";
    EXPECT_THROW(empty->Check(nullptr, nullptr), engine::NullReferenceError);
}

TEST_F(GoodsRulesTest, ThePriceObserverFollowsCarriedAndWornGoods) {
    Profile profile({"bag3"}, {"bag3"});
    const std::shared_ptr<const IPrice> price =
        Price(R"({"type": "inventory_stacks", "stacks": {"wood": 5}, "modifier": {"type": "single", "amount": 1}})");
    const auto observer = FactoryManager::Factory().Build<IPriceObserver>("inventory_stacks", profile.entity.get(), price);
    std::vector<std::string> events;
    // Subscribed before Attach, so an event raised while attaching would be recorded too.
    observer->Completed().Subscribe([&](IPriceObserver&) { events.push_back("completed"); });
    observer->Incompleted().Subscribe([&](IPriceObserver&) { events.push_back("incompleted"); });
    // With 5 wood the price is met before the observer attaches, so the first event to expect is
    // "incompleted".
    profile.character.inventories->Add(*Limited("wood", 5));
    observer->Attach();
    EXPECT_EQ(events, std::vector<std::string>{}) << "attaching raises nothing";
    // The whole stack of 5 moves from the carried to the worn goods, and the sum over both stays
    // 5.
    profile.character.inventories->DragItemTo(0, 0, *profile.character.equip, 0, 0, true);
    EXPECT_EQ(events, std::vector<std::string>{}) << "a move between the two changes nothing";
    profile.character.equip->RemoveStackAmount("wood", 1);
    EXPECT_EQ(events, std::vector<std::string>{"incompleted"}) << "a change of the worn goods alone is followed";
    // 1 carried and 4 worn make 5 again, so the price is met across both holders.
    profile.character.inventories->Add(*Limited("wood", 1));
    EXPECT_EQ(events, (std::vector<std::string>{"incompleted", "completed"}));
    observer->Detach();
    // Clearing the worn goods drops the sum to 1, which would raise "incompleted" if the observer
    // were still attached.
    profile.character.equip->ClearCells();
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(GoodsRulesTest, TheRoomObserverFlipsWithTheCarriedGoods) {
    Profile profile({"bag1"});
    const std::shared_ptr<const IRequirement> room = Requirement(R"({"type": "inventory_empty_slot", "reward_stack": "ring"})");
    const auto observer = FactoryManager::Factory().Build<IRequirementObserver>("inventory_empty_slot", profile.entity.get(), room);
    std::vector<std::string> events;
    observer->Completed().Subscribe([&](IRequirementObserver&) { events.push_back("completed"); });
    observer->Incompleted().Subscribe([&](IRequirementObserver&) { events.push_back("incompleted"); });
    observer->Attach();
    // The ring fills the only cell and ends the room; removing it brings the room back, so each
    // change flips the state once.
    profile.character.inventories->Add(*Stack("ring"));
    profile.character.inventories->RemoveStack(0, 0);
    EXPECT_EQ(events, (std::vector<std::string>{"incompleted", "completed"}));
    observer->Detach();
    // The same addition that raised "incompleted" above raises nothing after Detach.
    profile.character.inventories->Add(*Stack("ring"));
    EXPECT_EQ(events.size(), 2u);
}

}  // namespace
}  // namespace goods_test
