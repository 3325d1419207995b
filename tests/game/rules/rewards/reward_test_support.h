#pragma once

// Shared by the reward tests: the real "empty" back in place, reward building, a logging global
// draw, a recording analytics sink and rule tables that also carry "actions".

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/random.h"
#include "game/rules/action_description.h"
#include "game/rules/rewards/flow_rewards.h"
#include "game/rules/rewards/resource_rewards.h"
#include "game/rules/rewards/stat_rewards.h"
#include "game/rules/rewards/state_rewards.h"
#include "game/rules/rewards/weight_rewards.h"
#include "game/rules/rewards/reward_results.h"
#include "tests/game/rules/support/rule_test_support.h"

namespace rules_test {

// Logs "draw" into the shared log at every float draw and answers the queued values in order.
class LoggingDrawSource final : public engine::RandomSource {
public:
    void InitState(std::int32_t) override {}
    float Value() override { return Take(); }
    float Range(float, float) override { return Take(); }
    std::int32_t Range(std::int32_t min, std::int32_t) override { return min; }
    engine::Vector2 InsideUnitCircle() override { return {}; }
    std::vector<float> values;

private:
    float Take() {
        Log().push_back("draw");
        if (_next >= values.size()) throw std::logic_error("an unplanned draw");
        return values[_next++];
    }
    std::size_t _next = 0;
};

struct TrackedEvent {
    std::string category, action, label;
    std::int32_t value;
    bool operator==(const TrackedEvent&) const = default;
};

class FakeAnalytics final : public IRuleAnalytics {
public:
    void CustomTrack(const std::string& category, const std::string& action, const std::string& label,
                     std::int32_t value) override {
        events.push_back({category, action, label, value});
    }
    std::vector<TrackedEvent> events;
};

// The rule tables of the shared fixture plus an "actions" table.
class ActionReferences final : public IRuleReferences {
public:
    explicit ActionReferences(std::shared_ptr<TestReferences> tables) : _tables(std::move(tables)) {}
    const Descriptions<IRequirementContainer>& Requirements() const override { return _tables->Requirements(); }
    const Descriptions<IAmountContainer>& Amounts() const override { return _tables->Amounts(); }
    const Descriptions<IPriceContainer>& Prices() const override { return _tables->Prices(); }
    const Descriptions<IRewardContainer>& Rewards() const override { return _tables->Rewards(); }
    const Descriptions<ActionDescription>& ActionDescriptions() const override { return actions; }

    Descriptions<ActionDescription> actions;

private:
    std::shared_ptr<TestReferences> _tables;
};

class RewardsTest : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        // The shared fixture stands a recording kind in for "empty"; these tests need the real one.
        FactoryManager::Factory().AddVariant<IReward, EmptyReward>("empty");
    }
    void TearDown() override {
        RuleServices::SetAnalytics(nullptr);
        RulesTest::TearDown();
    }

    static std::shared_ptr<IReward> Build(std::string_view json) { return BuildTyped<IReward>(Node(json)); }

    LoggingDrawSource& InstallDraws(std::vector<float> values) {
        auto source = std::make_unique<LoggingDrawSource>();
        source->values = std::move(values);
        auto& ref = *source;
        engine::Random::SetSource(std::move(source));
        return ref;
    }

    void AddReward(const std::string& id, std::string_view json) {
        references->rewards.Set(id, std::make_shared<const RewardContainer>(id, Node(json)));
    }
};

}  // namespace rules_test
