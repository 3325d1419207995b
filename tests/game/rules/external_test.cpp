/*
 * Builds requirements, amounts and prices of type "external", which stand for another entry by id,
 * and checks how they resolve and fail. The fixture's references are the tables they look in, and
 * tests may add entries there after building the object that points at them. A missing id and a
 * chain that returns to itself give different errors.
 */
#include <gtest/gtest.h>

#include "engine/base/errors.h"
#include "game/core/references.h"
#include "tests/game/rules/support/rule_test_support.h"

namespace {

using namespace rules_test;

// "external" chains, for each family that follows ids.
class ExternalChainTest : public RulesTest {};

TEST_F(ExternalChainTest, FollowsIdsAtEveryCallAndFailsOnAMissingOne) {
    const auto requirement = BuildTyped<IRequirement>(Node(R"({"type": "external", "id": "vip"})"));
    const auto amount = BuildTyped<IAmount>(Node(R"({"type": "external", "id": "bonus"})"));
    // Building with an unknown id succeeded, since the lookup waits for the call. The same two
    // objects work below once their entries exist.
    EXPECT_THROW(requirement->Check(nullptr, nullptr), engine::KeyNotFoundError);
    EXPECT_THROW(amount->Generate(nullptr, nullptr), engine::KeyNotFoundError);
    references->AddRequirement("vip", R"({"type": "external", "id": "vip_inner"})");
    references->AddRequirement("vip_inner", R"({"type": "true"})");
    references->AddAmount("bonus", R"({"type": "single", "amount": 3})");
    EXPECT_TRUE(requirement->Check(nullptr, nullptr));
    EXPECT_EQ(amount->Generate(nullptr, nullptr), 3);
    // The same id used twice side by side is no cycle.
    EXPECT_EQ(BuildTyped<IAmount>(Node(R"({"type": "sum", "amounts": [{"type": "external", "id": "bonus"},
        {"type": "external", "id": "bonus"}]})"))->Generate(nullptr, nullptr), 6);
}

TEST_F(ExternalChainTest, AChainThatReachesItselfEndsInAContentErrorNamingTheId) {
    // The loop runs through "and" and "not", so the ids being followed must be remembered across
    // other kinds of requirement in between.
    references->AddRequirement("loop_a", R"({"type": "and", "requirements": [{"type": "external", "id": "loop_b"}]})");
    references->AddRequirement("loop_b", R"({"type": "not", "requirement": {"type": "external", "id": "loop_a"}})");
    references->AddAmount("self", R"({"type": "mult", "first": {"type": "single", "amount": 2},
        "second": {"type": "external", "id": "self"}})");
    references->AddPrice("circle", R"({"type": "external", "id": "circle"})");

    // Expects the error to carry the id that was met a second time: loop_a, loop_b, loop_a reports
    // loop_a. An exception of another type escapes and fails the test.
    auto expectCycle = [](auto call, const std::string& table, const std::string& id) {
        try {
            call();
            ADD_FAILURE() << "no error";
        } catch (const ContentError& error) {
            EXPECT_EQ(error.Table(), table);
            EXPECT_EQ(error.EntryId(), id);
            EXPECT_NE(std::string(error.what()).find("\"" + id + "\""), std::string::npos) << error.what();
        }
    };
    const auto requirement = BuildTyped<IRequirement>(Node(R"({"type": "external", "id": "loop_a"})"));
    expectCycle([&] { requirement->Check(nullptr, nullptr); }, "requirements", "loop_a");
    const auto amount = BuildTyped<IAmount>(Node(R"({"type": "external", "id": "self"})"));
    expectCycle([&] { amount->Generate(nullptr, nullptr); }, "amounts", "self");
    const auto price = BuildTyped<IPrice>(Node(R"({"type": "external", "id": "circle"})"));
    expectCycle([&] { price->Check(nullptr, nullptr); }, "prices", "circle");
    // Pay follows the chain itself, so it needs its own stop, not just the one in Check.
    expectCycle([&] { price->Pay(nullptr, nullptr); }, "prices", "circle");

    // The failed walks leave nothing behind: a sound chain still works afterwards.
    references->AddRequirement("fine", R"({"type": "true"})");
    EXPECT_TRUE(BuildTyped<IRequirement>(Node(R"({"type": "external", "id": "fine"})"))->Check(nullptr, nullptr));
    expectCycle([&] { requirement->Check(nullptr, nullptr); }, "requirements", "loop_a");
}

}  // namespace
