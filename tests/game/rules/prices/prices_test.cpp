/*
 * Checks the price kinds on a wallet entity, and then ActionDescription, which joins a
 * requirement, a price and a reward. Check only answers whether something is possible; Pay and
 * Make act without asking it, so callers have to call Check first. Make pays, then awards, then
 * raises Maked, and an exception from the price stops the two later steps. The "recording"
 * elements write each call into the shared Log, which is how the order and the absence of calls
 * are tested.
 */
#include <gtest/gtest.h>

#include "engine/base/errors.h"
#include "engine/base/random.h"
#include "game/rules/action_description.h"
#include "tests/game/rules/support/rule_test_support.h"

namespace {

using namespace rules_test;

class PricesTest : public RulesTest {
protected:
    static std::shared_ptr<IPrice> Build(std::string_view json) { return BuildTyped<IPrice>(Node(json)); }

    // The second JSON holds the saved state that gives "gold" its starting amount. "hp" is there
    // as a resource of the wrong kind for the static resource prices.
    std::shared_ptr<Entity> Wallet(double gold) {
        return MakeEntity(R"({"gold": {"type": "static_resource"}, "hp": {"type": "limited_resource", "max_amount": 9}})",
                          R"({"gold": {"amount": )" + ToText(RawValue(gold)) + "}}");
    }
};

// Pay subtracts without looking at the balance: 30 gold minus a price of 50 leaves -20. Only Check
// refuses, and exactly 50 gold passes it.
TEST_F(PricesTest, StaticResourceTakesEvenWhatIsNotHeld) {
    const auto price = Build(R"({"type": "static_resource", "resource": "gold", "amount": 50})");
    auto rich = Wallet(50);
    EXPECT_TRUE(price->Check(rich.get(), nullptr));
    price->Pay(rich.get(), nullptr);
    EXPECT_EQ(Collection(*rich)["gold"].Amount(), 0);

    auto poor = Wallet(30);
    EXPECT_FALSE(price->Check(poor.get(), nullptr));
    price->Pay(poor.get(), nullptr);
    EXPECT_EQ(Collection(*poor)["gold"].Amount(), -20);
}

TEST_F(PricesTest, StaticResourceAmountDrawsSeparatelyForCheckAndPay) {
    engine::ScopedRandomScript script;
    // The scripted numbers are used up in this order: Check draws 1, which 2 gold covers, and Pay
    // then draws 3, leaving -1. A passed Check therefore doesn't promise that the amount paid
    // later is covered.
    script.Script().PushInt(1);
    script.Script().PushInt(3);
    const auto price = Build(R"({"type": "static_resource_amount", "resource": "gold",
        "amount": {"type": "range", "min": 1, "max": 3}})");
    auto wallet = Wallet(2);
    EXPECT_TRUE(price->Check(wallet.get(), nullptr));
    price->Pay(wallet.get(), nullptr);
    EXPECT_EQ(Collection(*wallet)["gold"].Amount(), -1);
    EXPECT_THROW(Build(R"({"type": "static_resource_amount", "resource": "gold"})"), engine::KeyNotFoundError);
}

TEST_F(PricesTest, ResourcePricesNeedAStaticResource) {
    auto wallet = Wallet(10);
    // "hp" exists in the wallet, so the lookup succeeds and the failure is one of type. "gems"
    // below is missing altogether and gives KeyNotFoundError instead.
    for (const char* json : {R"({"type": "static_resource", "resource": "hp", "amount": 1})",
                             R"({"type": "static_resource_amount", "resource": "hp", "amount": {"type": "single"}})"}) {
        EXPECT_THROW(Build(json)->Check(wallet.get(), nullptr), engine::InvalidCastError) << json;
        EXPECT_THROW(Build(json)->Pay(wallet.get(), nullptr), engine::InvalidCastError) << json;
    }
    EXPECT_THROW(Build(R"({"type": "static_resource", "resource": "gems"})")->Check(wallet.get(), nullptr),
                 engine::KeyNotFoundError);
}

TEST_F(PricesTest, FreeExternalAndImpossible) {
    auto wallet = Wallet(10);
    references->AddPrice("nothing", R"({"type": "free"})");
    const auto external = Build(R"({"type": "external", "id": "nothing"})");
    EXPECT_TRUE(external->Check(wallet.get(), nullptr));
    external->Pay(wallet.get(), nullptr);
    EXPECT_EQ(Collection(*wallet)["gold"].Amount(), 10);

    // An unknown id does no harm while building; it is resolved when the price is used.
    // Descriptions can thus refer to a price that is added later.
    const auto missing = Build(R"({"type": "external", "id": "later"})");
    EXPECT_THROW(missing->Check(wallet.get(), nullptr), engine::KeyNotFoundError);

    // Unlike a resource price, which can push the balance below zero, this one refuses in Pay as
    // well, so it stops an action even when nobody called Check.
    const auto impossible = Build(R"({"type": "impossible"})");
    EXPECT_FALSE(impossible->Check(wallet.get(), nullptr));
    EXPECT_THROW(impossible->Pay(wallet.get(), nullptr), engine::InvalidOperationError);
}

class ActionTest : public RulesTest {
protected:
    std::shared_ptr<ActionDescription> Action(std::string_view json) {
        return std::make_shared<ActionDescription>("buy", Node(json));
    }
};

TEST_F(ActionTest, MakePaysThenAwardsThenRaisesMaked) {
    // The requirement is false on purpose: pay, award and event still happen, which proves that
    // Make ignores it.
    const auto action = Action(R"({"requirement": {"type": "false"}, "price": {"type": "recording"},
        "reward": {"type": "recording", "label": "chest"}})");
    auto connection = action->Maked().Subscribe([] { Log().push_back("maked"); });
    Entity player("player");
    // Filled by Make with the outcome of the reward. Callers that don't need it use the overload
    // without this argument.
    RewardResultPtr result;
    action->Make(&player, result);
    EXPECT_EQ(Log(), (std::vector<std::string>{"pay", "award:chest", "maked"})) << "Make does not check first";
    ASSERT_TRUE(result);
    EXPECT_EQ(result->Type(), "recording");
    connection.Disconnect();
}

TEST_F(ActionTest, ImpossiblePriceFailsMakeBeforeItsReward) {
    const auto action = Action(R"({"requirement": {"type": "true"}, "price": {"type": "impossible"},
        "reward": {"type": "recording", "label": "chest"}})");
    auto connection = action->Maked().Subscribe([] { Log().push_back("maked"); });
    Entity player("player");
    // The requirement holds, so this refusal comes from the price alone.
    EXPECT_FALSE(action->Check(&player));
    EXPECT_THROW(action->Make(&player), engine::InvalidOperationError);
    // Empty means that neither "award:chest" nor "maked" was reached, so a failed payment gives
    // nothing away and tells no subscriber.
    EXPECT_TRUE(Log().empty());
    connection.Disconnect();
}

TEST_F(ActionTest, CheckAsksThePriceOnlyWhenTheRequirementHolds) {
    // The price would log "check" if it were asked. Only "check:r" appears, so a refused
    // requirement ends Check early.
    const auto refused = Action(R"({"requirement": {"type": "recording", "label": "r", "result": false},
        "price": {"type": "recording"}, "reward": {"type": "recording"}})");
    EXPECT_FALSE(refused->Check(nullptr));
    EXPECT_EQ(Log(), (std::vector<std::string>{"check:r"}));
    // The log is shared by all recording elements and would otherwise carry "check:r" into the
    // second half.
    Log().clear();
    const auto unaffordable = Action(R"({"requirement": {"type": "true"}, "price": {"type": "recording", "result": false},
        "reward": {"type": "recording"}})");
    EXPECT_FALSE(unaffordable->Check(nullptr));
    EXPECT_EQ(Log(), (std::vector<std::string>{"check"}));
}

// The same rule with a real resource: Check refuses 50 against 30 gold, yet Make goes through and
// leaves a debt of 20.
TEST_F(ActionTest, MakeWithAResourcePrice) {
    auto wallet = MakeEntity(R"({"gold": {"type": "static_resource"}})", R"({"gold": {"amount": 30}})");
    const auto action = Action(R"({"requirement": {"type": "true"},
        "price": {"type": "static_resource", "resource": "gold", "amount": 50}, "reward": {"type": "recording"}})");
    EXPECT_FALSE(action->Check(wallet.get()));
    action->Make(wallet.get());
    EXPECT_EQ(Collection(*wallet)["gold"].Amount(), -20);
}

// The first three lines each leave out one node, and the last names an unregistered price kind.
// All fail in the constructor, so a broken action can't wait unnoticed until it is used.
TEST_F(ActionTest, AllThreeNodesAreRequired) {
    EXPECT_THROW(Action(R"({"price": {"type": "free"}, "reward": {"type": "recording"}})"), engine::KeyNotFoundError);
    EXPECT_THROW(Action(R"({"requirement": {"type": "true"}, "reward": {"type": "recording"}})"), engine::KeyNotFoundError);
    EXPECT_THROW(Action(R"({"requirement": {"type": "true"}, "price": {"type": "free"}})"), engine::KeyNotFoundError);
    EXPECT_THROW(Action(R"({"requirement": {"type": "true"}, "price": {"type": "gold"}, "reward": {"type": "recording"}})"),
                 engine::KeyNotFoundError);
}

}  // namespace
