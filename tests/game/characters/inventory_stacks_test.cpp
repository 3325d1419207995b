/*
 * Checks the stack kinds one by one: how they are created, how amount, durability and charge are
 * kept in range, how two stacks merge, and how clones separate from their source. Changes to a
 * bounded value follow one pattern, in which the value is clamped, the part that didn't fit is
 * returned, and the specific signal comes before the general Changed. The fixture gathers signals
 * from one or more stacks in a single list, so order across stacks can be compared as well. State
 * also goes to the node returned by Serialize, which several tests read back.
 */
#include "game/characters/inventory/inventory_stacks.h"

#include <gtest/gtest.h>

#include "tests/game/characters/goods_fixture.h"

namespace goods_test {
namespace {

class InventoryStacksTest : public ::testing::Test {
protected:
    GoodsContent content;
    std::vector<std::string> events;

    // The name prefix tells stacks apart when two of them write to the shared list, as in the
    // merge test. It is captured by value because callers pass temporaries.
    void Record(IInventoryStack& stack, const std::string& name) {
        stack.Changed().Subscribe([this, name](IInventoryStack&) { events.push_back(name + ":changed"); });
        stack.AmountChanged().Subscribe([this, name](IInventoryStack&, std::int32_t from, std::int32_t to) {
            events.push_back(name + ":amount " + std::to_string(from) + "->" + std::to_string(to));
        });
    }
};

// The expected list is ordered, so registering the same kinds in another sequence fails here too.
TEST_F(InventoryStacksTest, TheRegistryBuildsTheSevenKindsInOrder) {
    EXPECT_EQ(FactoryManager::Factory().Keys("IInventoryStack"),
              (std::vector<std::string>{"limited", "time_limited", "single", "durability", "weapon", "use_durability",
                                        "overheat_durability"}));
    EXPECT_NE(std::dynamic_pointer_cast<TimeLimitedInvetoryStack>(Stack("herb")), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<UseDurabilityInventoryStack>(Stack("torch")), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<OverheatInventoryStack>(Stack("minigun")), nullptr);
    const auto ring = Stack("ring");
    EXPECT_EQ(ring->Tags(), (std::set<std::string>{"jewel"})) << "duplicate tags collapse";
    EXPECT_EQ(ring->Type(), "single");
    // An item without a use behaviour still returns an object, so callers can use the reference
    // without a null check.
    EXPECT_NE(dynamic_cast<NullInventoryItemBehaviour*>(&ring->UseBehaviour()), nullptr);
}

// The result is the part of diff that could not be applied, with its sign. From 8 with a maximum
// of 10, +5 stops at 10 and returns 3, while -12 stops at 0 and returns -4. When the amount stays
// the same, no signal is raised.
TEST_F(InventoryStacksTest, ChangeAmountClampsAndReturnsWhatWasNotApplied) {
    const struct {
        int start;
        int diff;
        int amount;
        int rest;
        std::vector<std::string> events;
    } cases[] = {
        {8, 5, 10, 3, {"s:amount 8->10", "s:changed"}},
        {8, -12, 0, -4, {"s:amount 8->0", "s:changed"}},
        {8, -3, 5, 0, {"s:amount 8->5", "s:changed"}},
        {10, 4, 10, 4, {}},
        {8, 0, 8, 0, {}},
    };
    for (const auto& c : cases) {
        events.clear();
        const auto stack = Limited("wood", c.start);
        Record(*stack, "s");
        // Spoils the stored amount, so that the check below shows ChangeAmount writing it again,
        // even for a diff of 0. The fallback of -1 in that check makes a missing key fail as well.
        stack->Serialize()->Set("amount", -1);
        EXPECT_EQ(stack->ChangeAmount(c.diff), c.rest) << c.start << " " << c.diff;
        EXPECT_EQ(stack->GetAmount(), c.amount);
        EXPECT_EQ(stack->IsEmpty(), c.amount == 0);
        EXPECT_EQ(GetInt(stack->Serialize(), "amount", -1), c.amount) << "written even when unchanged";
        EXPECT_EQ(events, c.events);
    }
    EXPECT_EQ(Limited("wood", 25)->GetAmount(), 10) << "an init amount above the maximum is cut";
    // Kinds without a countable amount apply nothing and hand the whole diff back, whichever sign
    // it has.
    EXPECT_EQ(Stack("ring")->ChangeAmount(-3), -3);
    EXPECT_EQ(Stack("vest")->ChangeAmount(2), 2);
}

// The receiver has room for 10 - 8 = 2, so it takes 2 and the giver keeps 7 - 2 = 5. The giver is
// reduced only after the receiver has raised both of its signals, so a handler on the receiver
// still sees the giver at 7.
TEST_F(InventoryStacksTest, MergeMovesWhatFitsReceiverFirst) {
    const auto receiver = Limited("wood", 8);
    const auto giver = Limited("wood", 7);
    Record(*receiver, "receiver");
    Record(*giver, "giver");
    ASSERT_TRUE(receiver->CheckMerge(*giver));
    receiver->Merge(*giver);
    EXPECT_EQ(receiver->GetAmount(), 10);
    EXPECT_EQ(giver->GetAmount(), 5);
    EXPECT_EQ(events, (std::vector<std::string>{"receiver:amount 8->10", "receiver:changed", "giver:amount 7->5",
                                                "giver:changed"}));

    const auto herb = Stack("herb", R"({"amount": 2})");
    EXPECT_FALSE(Limited("wood", 1)->CheckMerge(*Limited("stone", 1)));
    // Built directly with the id "wood", so that only the class differs from the limited stack.
    // The refusal in both directions shows that an equal id is not enough to merge.
    const auto timed = std::make_shared<TimeLimitedInvetoryStack>("wood", InventoryStackDescription("wood"), Node("{}"));
    EXPECT_FALSE(Limited("wood", 1)->CheckMerge(*timed));
    EXPECT_FALSE(timed->CheckMerge(*Limited("wood", 1)));
    // CheckMerge answers with a bool, but Merge on an unfit stack throws, so callers should ask
    // first. The exception type depends on the receiver's kind.
    EXPECT_THROW(receiver->Merge(*Stack("vest")), engine::InvalidCastError);
    EXPECT_THROW(Stack("ring")->Merge(*Stack("ring")), engine::NotSupportedError);
    try {
        Stack("minigun")->Merge(*Stack("minigun"));
        ADD_FAILURE();
    } catch (const engine::NotSupportedError& e) {
        EXPECT_STREQ(e.what(), "Extended stack merge is not supported");
    }
    const auto vest = Stack("vest");
    EXPECT_FALSE(vest->CheckMerge(*Stack("vest")));
    // Unlike the single and overheat kinds, a durability stack accepts the Merge call without
    // throwing, although its CheckMerge says no.
    EXPECT_NO_THROW(vest->Merge(*Stack("vest")));
}

TEST_F(InventoryStacksTest, DurabilityStartsAtTheMaximumAndStaysInRange) {
    auto durability = [](const InventoryStackPtr& stack) {
        return dynamic_cast<IDurabilityInventoryStack&>(*stack).Durability();
    };
    EXPECT_EQ(durability(Stack("vest")), 40);
    // The maximum for the vest is 40, so a stored 90 is cut when the stack is built.
    EXPECT_EQ(durability(Stack("vest", R"({"durability": 90})")), 40);
    EXPECT_EQ(durability(Stack("vest", R"({"durability": 12})")), 12);

    const auto vest = Stack("vest", R"({"durability": 10})");
    // This reference points into the stack owned by vest and is valid only while that pointer
    // lives.
    auto& wear = dynamic_cast<IDurabilityInventoryStack&>(*vest);
    Record(*vest, "vest");
    wear.DurabilityChanged().Subscribe([this](IInventoryStack&, std::int32_t from, std::int32_t to) {
        events.push_back("durability " + std::to_string(from) + "->" + std::to_string(to));
    });
    // Follows the same rule as amounts: 10 - 15 stops at 0 and returns -5, and later 0 + 45 stops
    // at 40 and returns 5. The call with 0 between them adds no entry to the list.
    EXPECT_EQ(wear.ChangeDurability(-15), -5);
    EXPECT_EQ(wear.Durability(), 0);
    EXPECT_EQ(wear.ChangeDurability(0), 0);
    EXPECT_EQ(wear.ChangeDurability(45), 5);
    EXPECT_EQ(GetInt(vest->Serialize(), "durability", -1), 40);
    EXPECT_EQ(events, (std::vector<std::string>{"durability 10->0", "vest:changed", "durability 0->40", "vest:changed"}));
    EXPECT_TRUE(wear.Brokeable());
    EXPECT_EQ(std::dynamic_pointer_cast<UseDurabilityInventoryStack>(Stack("torch"))->Dot(), 3);
}

// A reload that fills the charge raises Changed twice, once for the new charge and once for the
// reload itself. Handlers that do costly work on Changed run twice for it.
TEST_F(InventoryStacksTest, ReloadRaisesTheChargeChangeThenTheReload) {
    const auto pistol = std::dynamic_pointer_cast<WeaponInventoryStack>(Stack("pistol", R"({"recharge": 2})"));
    ASSERT_NE(pistol, nullptr);
    EXPECT_EQ(pistol->Recharge(), 2);
    pistol->Changed().Subscribe([this](IInventoryStack&) { events.push_back("changed"); });
    pistol->RechargeChanged().Subscribe([this](IInventoryStack&, std::int32_t from, std::int32_t to) {
        events.push_back("recharge " + std::to_string(from) + "->" + std::to_string(to));
    });
    pistol->RechargeReload().Subscribe([this](IInventoryStack&, std::int32_t from, std::int32_t to) {
        events.push_back("reload " + std::to_string(from) + "->" + std::to_string(to));
    });
    pistol->Reload();
    EXPECT_EQ(events, (std::vector<std::string>{"recharge 2->6", "changed", "reload 2->6", "changed"}));
    events.clear();
    pistol->Reload();
    EXPECT_EQ(events, (std::vector<std::string>{"reload 6->6", "changed"})) << "a full reload still reports";
    // The pistol holds 6, so a stored charge of 9 is cut to 6, and a missing one means full and
    // not empty.
    EXPECT_EQ(std::dynamic_pointer_cast<WeaponInventoryStack>(Stack("pistol", R"({"recharge": 9})"))->Recharge(), 6);
    EXPECT_EQ(std::dynamic_pointer_cast<WeaponInventoryStack>(Stack("pistol"))->Recharge(), 6) << "a new one is loaded";

    // The club is a weapon without a charge. Its node has no "recharge" entry, DecRecharge raises
    // no charge signal, and Reload still reports 0->0. Changed is not subscribed for it, hence the
    // single entry in the list.
    const auto club = std::dynamic_pointer_cast<WeaponInventoryStack>(Stack("club"));
    events.clear();
    club->RechargeChanged().Subscribe([this](IInventoryStack&, std::int32_t, std::int32_t) { events.push_back("recharge"); });
    club->RechargeReload().Subscribe([this](IInventoryStack&, std::int32_t from, std::int32_t to) {
        events.push_back("reload " + std::to_string(from) + "->" + std::to_string(to));
    });
    EXPECT_FALSE(club->Serialize()->Contains("recharge"));
    club->DecRecharge();
    club->Reload();
    EXPECT_EQ(events, (std::vector<std::string>{"reload 0->0"}));
}

TEST_F(InventoryStacksTest, ClonesAreIndependentAndCarryTheirState) {
    const auto pistol = std::dynamic_pointer_cast<WeaponInventoryStack>(Stack("pistol", R"({"durability": 40, "recharge": 3})"));
    int raised = 0;
    pistol->Changed().Subscribe([&](IInventoryStack&) { ++raised; });
    const auto copy = std::dynamic_pointer_cast<WeaponInventoryStack>(pistol->Clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, pistol);
    EXPECT_EQ(copy->Durability(), 40);
    EXPECT_EQ(copy->Recharge(), 3);
    // Subscriptions stay with the source. If they were copied, changes to the clone would call
    // handlers meant for the original, and the counter checked below would rise.
    EXPECT_FALSE(copy->Changed().HasHandlers());
    copy->DecRecharge();
    copy->ChangeDurability(-5);
    EXPECT_EQ(pistol->Recharge(), 3);
    EXPECT_EQ(pistol->Durability(), 40);
    EXPECT_EQ(raised, 0);
    EXPECT_NE(copy->Serialize(), pistol->Serialize());

    const auto herb = Stack("herb", R"({"amount": 4})");
    const auto herbCopy = herb->Clone();
    EXPECT_NE(std::dynamic_pointer_cast<TimeLimitedInvetoryStack>(herbCopy), nullptr);
    herbCopy->ChangeAmount(-4);
    EXPECT_EQ(herb->GetAmount(), 4);
    EXPECT_NE(&herbCopy->UseBehaviour(), &herb->UseBehaviour());
    // The clone's behaviour must point at the clone. If it kept the source's pointer, using the
    // copy would act on the original stack.
    EXPECT_EQ(dynamic_cast<InventoryItemBehaviour&>(herbCopy->UseBehaviour()).Stack(), herbCopy.get());

    const auto minigun = std::dynamic_pointer_cast<OverheatInventoryStack>(Stack("minigun", R"({"temperature": 4.5})"));
    const auto hot = std::dynamic_pointer_cast<OverheatInventoryStack>(minigun->Clone());
    ASSERT_NE(hot, nullptr);
    EXPECT_DOUBLE_EQ(hot->Temperature(), 4.5);
}

TEST_F(InventoryStacksTest, OverheatCoolsWithTheClockAndReportsItsStateOnce) {
    const auto minigun = std::dynamic_pointer_cast<OverheatInventoryStack>(Stack("minigun"));
    // The limits are compared with a tolerance: 9.995 already counts as the maximum of 10, and
    // 0.005 as the minimum.
    minigun->SetTemperature(9.995);
    EXPECT_TRUE(minigun->CheckTemperatureMax(10));
    minigun->SetTemperature(0.005);
    EXPECT_TRUE(minigun->CheckTemperatureMin());
    // Heat is capped at the second argument, so 0.005 + 50 ends at exactly 10.
    minigun->AddHeat(50, 10);
    EXPECT_DOUBLE_EQ(minigun->Temperature(), 10);
    minigun->SetTemperature(2);
    // Cooling depends on the time since this mark. With the clock at 103, three units have passed,
    // which is enough to bring 2 down to 0.
    minigun->SetShootingTime(100);

    struct Clock final : ITsNow {
        double Now() const override { return now; }
        double now = 103;
    } clock;
    minigun->UpdateCurrentTemperature(clock, 10);
    EXPECT_DOUBLE_EQ(minigun->Temperature(), 0);
    // The update moves the mark to the current time. Otherwise the next update would count the
    // same three units again and cool the value of 5 set below.
    EXPECT_DOUBLE_EQ(minigun->LastShootingTime(), 103);
    minigun->SetTemperature(5);
    minigun->UpdateCurrentTemperature(clock, 10);
    EXPECT_DOUBLE_EQ(minigun->Temperature(), 5) << "no time passed";

    int flips = 0;
    minigun->OnHeatingChangeState.Subscribe([&](bool) { ++flips; });
    // The state starts as not overheated, so the first call is a real change and the second, with
    // the same value, raises nothing.
    minigun->SetCurrentOverheatState(true);
    minigun->SetCurrentOverheatState(true);
    EXPECT_EQ(flips, 1);
    EXPECT_TRUE(GetBool(minigun->Serialize(), "overheat", false));
}

}  // namespace
}  // namespace goods_test
