/*
 * Checks behaviours that hand out new goods when an item is used: a fixed item, a weighted draw,
 * and the crates and bundles of the game's own content. Goods are offered to the inventories the
 * item was used from, then to the user's bag, and what fits in neither is logged as lost. The draw
 * is not random between runs: its seed is a counter kept in the profile's resources, which each
 * use raises by one, so a test can set the counter and know the item.
 */
#include "game/characters/items/new_item_behaviours.h"

#include <gtest/gtest.h>

#include "engine/base/errors.h"
#include "game/rules/resources/resource_collection.h"
#include "tests/game/characters/goods_fixture.h"
#include "tests/support/log_capture.h"

namespace goods_test {
namespace {

class NewItemBehavioursTest : public ::testing::Test {
protected:
    GoodsContent content;
    // The used stack: a herb in the user's own bag.
    InventoryStackPtr herb = Limited("herb", 1);

    std::shared_ptr<IInventoryItemBehaviour> Build(std::string_view json) {
        return FactoryManager::Factory().Build<IInventoryItemBehaviour>(TypeOf(Node(json)), Node(json), herb.get());
    }

    // Adds up one item over all cells of all parts, so the result does not depend on how the goods
    // were split into stacks. The emptiness check comes first because the id and amount are read
    // through the cell's stack.
    static std::int32_t Held(const IInventories& inventories, const std::string& id) {
        std::int32_t amount = 0;
        for (const auto& part : inventories.InventoryParts())
            for (const auto& cell : part->Cells())
                if (!cell->IsEmpty() && cell->Stack()->Id() == id) amount += cell->Stack()->GetAmount();
        return amount;
    }
};

TEST_F(NewItemBehavioursTest, NewGoodsGoToTheUsedInventoriesThenToTheUsersBagAndTheRestIsLoggedAsLost) {
    struct Case {
        const char* name;
        std::int32_t chestFree;  // wood units the chest's one cell still takes
        std::int32_t bagFree;    // wood units the user's one-cell bag still takes
        // Totals after the use, including the wood put in beforehand.
        std::int32_t inChest, inBag;
        bool lost;
    };
    // A cell takes 10 wood and every use makes 4. In the last case the chest holds 9 and takes 1,
    // the bag holds 8 and takes 2, and 4 - 1 - 2 leaves the 1 unit that the log reports.
    const Case cases[] = {
        {"room in the chest", 10, 10, 4, 0, false},
        {"chest nearly full", 1, 10, 10, 3, false},
        {"chest full", 0, 10, 10, 4, false},
        {"both nearly full", 1, 2, 10, 10, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test_support::LogCapture log;
        Holder user({"bag1"});
        const auto chest = MakeInventories({"bag1"});
        // A free space of 10 means the cell stays empty, so nothing is added.
        if (c.chestFree < 10) chest->Add(*Limited("wood", 10 - c.chestFree));
        if (c.bagFree < 10) user.inventories->Add(*Limited("wood", 10 - c.bagFree));
        Build(R"({"type": "new_item", "item": "wood", "data": {"amount": 4}})")
            ->Use(nullptr, user.entity.get(), chest.get());
        EXPECT_EQ(Held(*chest, "wood"), c.inChest);
        EXPECT_EQ(Held(*user.inventories, "wood"), c.inBag);
        EXPECT_EQ(log.Count("new_item: no room for 1 of \"wood\"; the goods are lost"), c.lost ? 1 : 0);
    }
}

TEST_F(NewItemBehavioursTest, UsedFromTheUsersOwnBagTheBagIsTriedOnceAndEveryUseStartsFromTheSameData) {
    test_support::LogCapture log;
    Holder user({"bag1"});
    const auto behaviour = Build(R"({"type": "new_item", "item": "wood", "data": {"amount": 6}})");
    behaviour->Use(nullptr, user.entity.get(), user.inventories.get());
    EXPECT_EQ(Held(*user.inventories, "wood"), 6);
    // The same behaviour object makes 6 again: the bag has room for 4 of them and 2 are lost. An
    // amount changed by the first use, or a second try at the same bag, would show up in the total
    // or in the log line.
    behaviour->Use(nullptr, user.entity.get(), user.inventories.get());
    EXPECT_EQ(Held(*user.inventories, "wood"), 10);
    EXPECT_EQ(log.Count("new_item: no room for 2 of \"wood\"; the goods are lost"), 1);
    // A single item without data, into a fresh bag.
    Holder other({"bag1"});
    Build(R"({"type": "new_item", "item": "ring"})")->Use(nullptr, other.entity.get(), other.inventories.get());
    EXPECT_EQ(Held(*other.inventories, "ring"), 1);
    EXPECT_THROW(Build(R"({"type": "new_item", "item": "gold"})")->Use(nullptr, other.entity.get(),
                                                                      other.inventories.get()),
                 engine::KeyNotFoundError);
}

class ProbabilityRewardTest : public NewItemBehavioursTest {
protected:
    std::shared_ptr<Entity> profile = std::make_shared<Entity>("player");
    // Ten cells leave room for everything the draws below add. UseOnce recognises an item by its
    // changed amount, so a full bag would look like a draw of nothing.
    Holder user{{"bag10"}};

    // The profile gets two counters of different kinds: "luck" has no set amount and starts at 0,
    // while "hp" is a limited resource that the draw refuses as its counter.
    void SetUp() override {
        profile->AddProperty("resources",
                             std::make_shared<ResourceCollection>(
                                 Node(R"({"luck": {"type": "static_resource"},
                                          "hp": {"type": "limited_resource", "max_amount": 5}})"),
                                 RawNode::Make()));
    }
    IResource& Luck() { return GetResourceCollection(profile.get(), "resources")["luck"]; }

    // Entries wood, stone, ring of weights 1, 1, 2 unless given.
    std::shared_ptr<IInventoryItemBehaviour> Draws(std::string_view weights = "1, 1, 2",
                                                   std::string_view counter = "luck") {
        // Splits the list at its commas into the three weights used below, so callers must pass at
        // least three. The space left in front of a piece does no harm inside JSON.
        std::vector<std::string> weight;
        std::string rest(weights);
        for (std::size_t at; (at = rest.find(',')) != std::string::npos; rest = rest.substr(at + 1))
            weight.push_back(rest.substr(0, at));
        weight.push_back(rest);
        return Build(std::string(R"({"type": "probability_reward", "random": ")") + std::string(counter) +
                     R"(", "items": [{"item": "wood", "data": {"amount": 2}, "weight": )" + weight[0] +
                     R"(}, {"item": "stone", "data": {"amount": 3}, "weight": )" + weight[1] +
                     R"(}, {"item": "ring", "weight": )" + weight[2] + "}]}");
    }

    // The item that one use added to the user's bag.
    std::string UseOnce(IInventoryItemBehaviour& behaviour) {
        // The amounts are taken in the same order as ids below, since the two lists are compared
        // by index.
        const auto before = std::vector{Held(*user.inventories, "wood"), Held(*user.inventories, "stone"),
                                        Held(*user.inventories, "ring")};
        behaviour.Use(profile.get(), user.entity.get(), user.inventories.get());
        const char* ids[] = {"wood", "stone", "ring"};
        // Stays empty when nothing was added; if several items had changed, their ids would run
        // together and match no expected name.
        std::string added;
        for (int i = 0; i < 3; ++i)
            if (Held(*user.inventories, ids[i]) != before[static_cast<std::size_t>(i)]) added += ids[i];
        return added;
    }
};

TEST_F(ProbabilityRewardTest, TheWalkTakesTheFirstEntryWhoseShareOfTheRunningTotalReachesTheDraw) {
    const auto behaviour = std::dynamic_pointer_cast<RandomItemInventoryItemBehaviour>(Draws());
    ASSERT_NE(behaviour, nullptr);
    // Weights 1, 1, 2 total 4, so the running shares are 0.25, 0.5 and 1. A draw equal to a share
    // still takes that entry: 0.25 gives wood and 0.2500001 gives stone. A draw above 1 falls
    // through to the last entry.
    const struct {
        double r;
        const char* item;
    } cases[] = {{0.0, "wood"},   {0.25, "wood"},  {0.2500001, "stone"}, {0.5, "stone"},
                 {0.5000001, "ring"}, {0.99, "ring"}, {1.5, "ring"}};
    for (const auto& c : cases) EXPECT_EQ(behaviour->Pick(c.r)->ItemId(), c.item) << c.r;
    // Weights that are all 0 share nothing: only the last entry is ever reached.
    const auto zero = std::dynamic_pointer_cast<RandomItemInventoryItemBehaviour>(Draws("0, 0, 0"));
    EXPECT_EQ(zero->Pick(0.0)->ItemId(), "ring");
    const auto none = std::dynamic_pointer_cast<RandomItemInventoryItemBehaviour>(
        Build(R"({"type": "probability_reward", "random": "luck"})"));
    EXPECT_EQ(none->Pick(0.0), nullptr);
}

TEST_F(ProbabilityRewardTest, TheCounterSeedsTheSineDrawAndRisesOnEveryUse) {
    const auto behaviour = Draws();
    // sin(c) x 2^32, its low 16 bits over 65536, for the counter values 0 to 7.
    const char* expected[] = {"wood", "ring", "ring", "stone", "wood", "ring", "wood", "stone"};
    // For counter 1, sin(1) x 2^32 is about 3614090360; its low 16 bits are 42104, and 42104 /
    // 65536 is about 0.642, past 0.5, so ring. Counter 3 gives 28891 / 65536, about 0.441, so
    // stone. Each use must raise the counter by exactly one for the next row to hold.
    for (int counter = 0; counter < 8; ++counter) {
        EXPECT_EQ(UseOnce(*behaviour), expected[counter]) << counter;
        EXPECT_EQ(Luck().Amount(), counter + 1);
    }
    // Three wood draws of 2, two stone draws of 3 and three single rings.
    EXPECT_EQ(Held(*user.inventories, "wood"), 6);
    EXPECT_EQ(Held(*user.inventories, "stone"), 6);
    EXPECT_EQ(Held(*user.inventories, "ring"), 3);
    // A fractional counter is truncated to its seed: 3.9 draws as 3.
    Luck().SetAmount(3.9);
    EXPECT_EQ(UseOnce(*behaviour), "stone");
    EXPECT_DOUBLE_EQ(Luck().Amount(), 4.9);
    // A fresh counter draws the first entry whatever its weight.
    Luck().SetAmount(0);
    EXPECT_EQ(UseOnce(*Draws("0, 5, 5")), "wood");
}

TEST_F(ProbabilityRewardTest, AnEmptyListStillAdvancesTheCounterAndBadCountersOrItemsFail) {
    UseOnce(*Build(R"({"type": "probability_reward", "random": "luck"})"));
    EXPECT_EQ(Luck().Amount(), 1);
    // "hp" exists but is the wrong kind of resource, while "gems" is not in the collection at all,
    // hence the two different errors.
    EXPECT_THROW(UseOnce(*Draws("1, 1, 2", "hp")), engine::InvalidCastError);
    EXPECT_THROW(UseOnce(*Draws("1, 1, 2", "gems")), engine::KeyNotFoundError);
    // 1e300 is far too large to be turned into an integer seed.
    Luck().SetAmount(1e300);
    EXPECT_THROW(UseOnce(*Draws()), engine::OverflowError);
    EXPECT_EQ(Luck().Amount(), 1e300);
    // An item missing from the goods fails at use, after the counter moved on.
    Luck().SetAmount(0);
    EXPECT_THROW(UseOnce(*Build(R"({"type": "probability_reward", "random": "luck",
                                    "items": [{"item": "gold", "weight": 1}]})")),
                 engine::KeyNotFoundError);
    EXPECT_EQ(Luck().Amount(), 1);
}

}  // namespace
}  // namespace goods_test

namespace goods_test {
namespace {

// The game's own crates and bundles, used from a backpack of the game's layout.
TEST(GameContentUses, ACrateDrawsFromTheProfilesCounterAndABundleUnpacksIntoScrap) {
    FactoryManager::Init();
    NoRequests requests;
    References references(requests, nullptr);
    references.LoadFromText(
        engine::Files::ReadAllText((engine::SourceTree() / "content/content.json").string()));
    // Clears the global instance on every way out, including the early return of a failed ASSERT.
    // It is declared after references, so it is destroyed first and the global pointer does not
    // outlive the object it points to.
    struct Installed {
        explicit Installed(References& r) { References::SetInstance(&r); }
        ~Installed() { References::SetInstance(nullptr); }
    } installed(references);
    const auto profile = std::make_shared<Entity>("player");
    profile->AddProperty("resources",
                         std::make_shared<ResourceCollection>(references.GetNode("resources"), RawNode::Make()));
    Holder user({"character_backpack"}, {"character_equip"});
    // The order matters: the crates take cell 0 and the bundle cell 1, so the first new goods are
    // expected in cell 2.
    user.inventories->Add(*Limited("supply_crate", 2));
    user.inventories->Add(*Limited("scrap_bundle", 1));
    const auto& cells = user.inventories->InventoryParts()[0]->Cells();
    const auto crate = cells[0]->Stack();
    crate->UseBehaviour().Use(profile.get(), user.entity.get(), user.inventories.get());
    // A fresh counter draws the first entry: two bandages.
    EXPECT_EQ(GetResourceCollection(profile.get(), "resources")["supply_roll"].Amount(), 1);
    EXPECT_EQ(crate->GetAmount(), 1);
    ASSERT_FALSE(cells[2]->IsEmpty());
    EXPECT_EQ(cells[2]->Stack()->Id(), "bandage");
    EXPECT_EQ(cells[2]->Stack()->GetAmount(), 2);
    // The bundle is a single unit, so using it must empty its own cell as well as deliver the
    // scrap.
    cells[1]->Stack()->UseBehaviour().Use(profile.get(), user.entity.get(), user.inventories.get());
    EXPECT_TRUE(cells[1]->IsEmpty());
    // Summed over all cells, so the check does not depend on where the scrap lands.
    std::int32_t scrap = 0;
    for (const auto& cell : cells)
        if (!cell->IsEmpty() && cell->Stack()->Id() == "scrap") scrap += cell->Stack()->GetAmount();
    EXPECT_EQ(scrap, 6);
}

}  // namespace
}  // namespace goods_test
