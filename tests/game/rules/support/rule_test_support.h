#pragma once

// Shared by the rule tests: a settable clock, content tables for the "external" kinds, recording
// rewards and prices, and entities carrying resource collections.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/random.h"
#include "engine/json/json.h"
#include "game/core/entity.h"
#include "game/core/factory_manager.h"
#include "game/rules/containers.h"
#include "game/rules/price.h"
#include "game/rules/requirement.h"
#include "game/rules/resources/resource_collection.h"
#include "game/rules/reward.h"
#include "game/rules/rule_services.h"

namespace rules_test {

using namespace game;

inline RawNodePtr Node(std::string_view json) { return engine::Json::ParseNode(json); }

class FakeClock final : public ITsNow {
public:
    double Now() const override { return now; }
    double now = 0.0;
};

// What the recording kinds did, in order.
inline std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

// Logs "award:<label>" and hands back an empty result of its own type.
class RecordingReward final : public Reward {
public:
    explicit RecordingReward(const RawNodePtr& node) : Reward(node), _label(GetString(node, "label", "")) {}
    RewardResultPtr Award(IEntity*, const IArguments*) const override {
        Log().push_back("award:" + _label);
        return std::make_shared<EmptyRewardResult>(Type());
    }

private:
    std::string _label;
};

// Logs "check" and "pay"; Check gives "result".
class RecordingPrice final : public Price {
public:
    explicit RecordingPrice(const RawNodePtr& node) : Price(node), _result(GetBool(node, "result", true)) {}
    bool Check(const IEntity*, const IArguments*) const override {
        Log().push_back("check");
        return _result;
    }
    void Pay(IEntity*, const IArguments*) const override { Log().push_back("pay"); }

private:
    bool _result;
};

// Logs "check:<label>"; gives "result".
class RecordingRequirement final : public Requirement {
public:
    explicit RecordingRequirement(const RawNodePtr& node)
        : Requirement(node), _label(GetString(node, "label", "")), _result(GetBool(node, "result", true)) {}
    bool Check(const IEntity*, const IArguments*) const override {
        Log().push_back("check:" + _label);
        return _result;
    }

private:
    std::string _label;
    bool _result;
};

class TestReferences final : public IRuleReferences {
public:
    const Descriptions<IRequirementContainer>& Requirements() const override { return requirements; }
    const Descriptions<IAmountContainer>& Amounts() const override { return amounts; }
    const Descriptions<IPriceContainer>& Prices() const override { return prices; }
    const Descriptions<IRewardContainer>& Rewards() const override { return rewards; }

    void AddRequirement(const std::string& id, std::string_view json) {
        requirements.Set(id, std::make_shared<const RequirementContainer>(id, Node(json)));
    }
    void AddAmount(const std::string& id, std::string_view json) {
        amounts.Set(id, std::make_shared<const AmountContainer>(id, Node(json)));
    }
    void AddPrice(const std::string& id, std::string_view json) {
        prices.Set(id, std::make_shared<const PriceContainer>(id, Node(json)));
    }

    Descriptions<IRequirementContainer> requirements;
    Descriptions<IAmountContainer> amounts;
    Descriptions<IPriceContainer> prices;
    Descriptions<IRewardContainer> rewards;
};

// A fresh registry with the rule families plus the recording kinds, a clock at 1000 and empty
// tables; everything is taken down again afterwards.
// A profile that the rules can read, first launched at a given clock time.
class FakeProfile final : public Entity, public IRuleProfile {
public:
    explicit FakeProfile(double firstLaunch) : Entity("0"), _firstLaunch(firstLaunch) {}
    double FirstLaunchTs() const override { return _firstLaunch; }

private:
    double _firstLaunch;
};

class RulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        FactoryManager::Init();
        FactoryManager::Factory().AddVariant<IReward, RecordingReward>("recording");
        FactoryManager::Factory().AddVariant<IReward, RecordingReward>("empty");
        FactoryManager::Factory().AddVariant<IPrice, RecordingPrice>("recording");
        FactoryManager::Factory().AddVariant<IRequirement, RecordingRequirement>("recording");
        clock->now = 1000.0;
        RuleServices::SetClock(clock);
        RuleServices::SetReferences(references);
        Log().clear();
    }

    void TearDown() override {
        RuleServices::SetClock(nullptr);
        RuleServices::SetReferences(nullptr);
        RuleServices::SetAds(nullptr);
        engine::Random::SetSource(nullptr);
        Log().clear();
    }

    // An entity with a resource collection under the name, built from description and save.
    std::shared_ptr<Entity> MakeEntity(std::string_view description, std::string_view init = "{}",
                                       const std::string& name = "resources") {
        auto entity = std::make_shared<Entity>("player");
        entity->AddProperty(name, std::make_shared<ResourceCollection>(Node(description), Node(init)));
        return entity;
    }

    static IResourceCollection& Collection(const Entity& entity, const std::string& name = "resources") {
        return *entity.Get<IResourceCollection>(name);
    }

    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    std::shared_ptr<TestReferences> references = std::make_shared<TestReferences>();
};

}  // namespace rules_test
