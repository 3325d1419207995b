/*
 * Drives timed effects from attachment to removal and checks the rewards they pay, the counters
 * they keep and the changes they report. JSON descriptions are built through the factory, and
 * their rewards write labels to a shared log, so the order of attach, tick and detach can be
 * compared directly. Most tests add effects to the owner's collection, by hand or through a
 * reward, and let the effect system step them one second at a time. Some call Update on an
 * unattached effect instead, which leaves the attach and detach rewards out of the log.
 */
#include "game/characters/effects.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/errors.h"
#include "game/core/systems/effect_system.h"
#include "game/rules/rewards/reward_results.h"
#include "tests/game/rules/support/rule_test_support.h"

namespace {

using namespace rules_test;

// Logs "<label>" or "<label>:<tick_left>" when given a bag; reports "amount" times tick_left.
class TickLogReward final : public Reward {
public:
    explicit TickLogReward(const RawNodePtr& node) : Reward(node), _label(GetString(node, "label", "")) {}
    // Whether a bag was passed shows in the log: attach and tick rewards get none and log the bare
    // label, while a detach logs "detach:heal:2". The amount is ten per tick left, so 2 left
    // reports 20.
    RewardResultPtr Award(IEntity*, const IArguments* arguments) const override {
        if (!arguments) {
            Log().push_back(_label);
            return std::make_shared<EmptyRewardResult>(Type());
        }
        const double left = arguments->GetDouble("tick_left");
        Log().push_back(_label + ":" + std::to_string(static_cast<int>(left)));
        return std::make_shared<AmountRewardResult>(Type(), left * 10.0);
    }

private:
    std::string _label;
};

// Holds while the test's flag is set.
bool forceComplete = false;
// The factory creates the instance from JSON, so a test has no handle on it and steers it through
// the file-level flag. SetUp resets that flag, or a forced case would leak into the next test.
class FlagRequirement final : public Requirement {
public:
    using Requirement::Requirement;
    bool Check(const IEntity*, const IArguments*) const override { return forceComplete; }
};

// Holds the description tables by value and returns references to them, so an entry added after
// SetReferences is seen without registering again.
class EffectsReferences final : public IRuleReferences {
public:
    const Descriptions<IRequirementContainer>& Requirements() const override { return requirements; }
    const Descriptions<IAmountContainer>& Amounts() const override { return amounts; }
    const Descriptions<IPriceContainer>& Prices() const override { return prices; }
    const Descriptions<IRewardContainer>& Rewards() const override { return rewards; }
    const Descriptions<IEffectDescription>& EffectDescriptions() const override { return effects; }

    Descriptions<IRequirementContainer> requirements;
    Descriptions<IAmountContainer> amounts;
    Descriptions<IPriceContainer> prices;
    Descriptions<IRewardContainer> rewards;
    Descriptions<IEffectDescription> effects;
};

// Builds one description whose five nodes carry distinct labels. The label is pasted into the JSON
// unescaped, so it must not contain quotes. EffectJson("heal", 3, 1.0) logs "attach:heal",
// "tick:heal" and "detach:heal:" plus the ticks left.
std::string EffectJson(const std::string& label, int ticks, double time) {
    return R"({"type": "tick", "ticks": )" + std::to_string(ticks) + R"(, "time": )" + std::to_string(time) +
           R"(, "reward": {"type": "log", "label": "tick:)" + label + R"("},
             "attach_reward": {"type": "log", "label": "attach:)" + label + R"("},
             "detach_reward": {"type": "log", "label": "detach:)" + label + R"("},
             "calculate_amount_reward": {"type": "log", "label": "calc:)" + label + R"("},
             "force_complete_requirement": {"type": "flag"}})";
}

// The character as the effect system sees it.
struct Character {
    std::shared_ptr<game::Effects> effects;
    // The accessor through which EffectSystem reaches the effects; this small struct stands in for
    // a full character.
    const std::shared_ptr<game::Effects>& Effects() const { return effects; }
};

class EffectsTest : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        // Both variants must be registered before the loop below, which builds descriptions that
        // name the types "log" and "flag".
        FactoryManager::Factory().AddVariant<IReward, TickLogReward>("log");
        FactoryManager::Factory().AddVariant<IRequirement, FlagRequirement>("flag");
        forceComplete = false;
        RuleServices::SetReferences(tables);
        for (const auto& [id, ticks, time] : {std::tuple{"heal", 3, 1.0}, {"burn", 2, 1.0}, {"none", 0, 1.0}})
            tables->effects.Set(id, BuildTyped<IEffectDescription>(id, Node(EffectJson(id, ticks, time))));
        character->effects = std::make_shared<game::Effects>(owner.get(), tables->effects, nullptr);
        // The entity gets the same object the system steps, so an effect attached by a reward
        // through the owner shows up in character->effects.
        owner->AddProperty<IEffects>("effects", character->effects);
        _changed = character->effects->Changed().Subscribe([this](IEffects&) { ++changes; });
        system.Add(character);
        // The rate system's first tick only starts its clock.
        system.Update(1.0);
    }

    // Builds an effect without attaching it, so nothing is logged and no change is counted. A
    // non-empty init restores saved counters.
    std::shared_ptr<IEffect> Make(const std::string& id, std::string_view init = "{}") {
        const auto& description = tables->effects.At(id);
        return FactoryManager::Factory().Build<IEffect>(description->Type(), owner.get(), description, Node(init));
    }

    // One step of the "effect" system: a second of game time.
    void Step() { system.Update(1.0); }

    RewardResultPtr AwardJson(std::string_view json) {
        return BuildTyped<IReward>(Node(json))->Award(owner.get(), nullptr);
    }

    std::shared_ptr<EffectsReferences> tables = std::make_shared<EffectsReferences>();
    std::shared_ptr<Entity> owner = std::make_shared<Entity>("bot");
    std::shared_ptr<Character> character = std::make_shared<Character>();
    EffectSystem<Character> system;
    int changes = 0;

private:
    engine::Connection _changed;
};

TEST_F(EffectsTest, TickEffectRunsItsCourseThroughTheSystem) {
    character->effects->Add(Make("heal"));
    for (int i = 0; i < 3; ++i) Step();
    EXPECT_EQ(Log(), (std::vector<std::string>{"attach:heal", "tick:heal", "tick:heal", "tick:heal", "detach:heal:0"}));
    EXPECT_TRUE(character->effects->EffectsData().empty());
    // One change for the add and one for the removal; the three ticks in between raise none.
    EXPECT_EQ(changes, 2);
}

TEST_F(EffectsTest, EndsEarlyOrWithoutTicks) {
    struct Case {
        const char* id;
        bool force;
        std::vector<std::string> expected;
    };
    // With zero ticks the first step ends the effect without paying. With the flag set the first
    // tick is still paid and the effect then ends, leaving 3 - 1 = 2.
    for (const auto& c : {Case{"none", false, {"attach:none", "detach:none:0"}},
                          Case{"heal", true, {"attach:heal", "tick:heal", "detach:heal:2"}}}) {
        Log().clear();
        forceComplete = c.force;
        character->effects->Add(Make(c.id));
        Step();
        EXPECT_EQ(Log(), c.expected) << c.id;
        EXPECT_TRUE(character->effects->EffectsData().empty()) << c.id;
    }
}

TEST_F(EffectsTest, LongStepsAndZeroIntervalsPaySeveralTicks) {
    auto effect = Make("heal");
    effect->Update(2.5);
    // Ticks counts what has been paid, not what is left: 2.5 seconds at an interval of 1 pay two,
    // and the remaining 0.5 is carried to the next update.
    EXPECT_EQ(std::dynamic_pointer_cast<TickEffect>(effect)->Ticks, 2);
    EXPECT_DOUBLE_EQ(std::dynamic_pointer_cast<TickEffect>(effect)->ElapsedTime(), 0.5);

    tables->effects.Set("instant", BuildTyped<IEffectDescription>("instant", Node(EffectJson("instant", 4, 0.0))));
    Log().clear();
    auto instant = Make("instant");
    // With an interval of zero, time never limits the paying, so the tick count must: four are
    // paid in one update of no length.
    instant->Update(0.0);
    EXPECT_EQ(Log(), (std::vector<std::string>(4, "tick:instant")));
    EXPECT_TRUE(instant->IsOver());
}

TEST_F(EffectsTest, RestoredEffectsKeepCountersAndPayNoAttachReward) {
    const auto init = Node(R"({"effects": [{"id": "heal", "effect": {"elapsed_time": 0.5, "ticks": 2}}]})");
    const Effects restored(owner.get(), tables->effects, init);
    ASSERT_EQ(restored.EffectsData().size(), 1u);
    const auto tick = std::dynamic_pointer_cast<TickEffect>(restored.EffectsData()[0]);
    // Two of three ticks were already paid before saving, so one remains. The attach reward
    // belongs to Add and must not be paid again on loading.
    EXPECT_EQ(tick->Ticks, 2);
    EXPECT_TRUE(Log().empty());
    const auto saved = tick->Serialize();
    EXPECT_DOUBLE_EQ(GetDouble(saved, "elapsed_time", -1), 0.5);
    EXPECT_EQ(GetInt(saved, "ticks", -1), 2);
    // The effect saves just its two counters; its id stands beside it in the list entry, as in the
    // init above.
    EXPECT_EQ(saved->Size(), 2u);

    // An unknown id and an entry without its "effect" node both fail the load instead of being
    // skipped.
    EXPECT_THROW(Effects(owner.get(), tables->effects, Node(R"({"effects": [{"id": "gone", "effect": {}}]})")),
                 engine::KeyNotFoundError);
    EXPECT_THROW(Effects(owner.get(), tables->effects, Node(R"({"effects": [{"id": "heal"}]})")),
                 engine::KeyNotFoundError);
}

TEST_F(EffectsTest, RemoveOfAnEffectNotAttachedDoesNothing) {
    const auto effect = Make("heal");
    character->effects->Add(effect);
    character->effects->Remove(effect);
    // The second removal must pay no detach reward and raise no change. The single detach entry
    // shows 3 left because no step ran.
    character->effects->Remove(effect);
    EXPECT_EQ(Log(), (std::vector<std::string>{"attach:heal", "detach:heal:3"}));
    EXPECT_EQ(changes, 2);
}

TEST_F(EffectsTest, ClearStopsEveryEffectInOrder) {
    character->effects->Add(Make("heal"));
    character->effects->Add(Make("burn"));
    Log().clear();
    changes = 0;
    character->effects->Clear();
    EXPECT_EQ(Log(), (std::vector<std::string>{"detach:heal:3", "detach:burn:2"}));
    // Clear reports once per effect, not once for the whole call.
    EXPECT_EQ(changes, 2);
}

TEST_F(EffectsTest, RewardsAttachDetachAndCount) {
    AwardJson(R"({"type": "effect", "effect": "heal"})");
    AwardJson(R"({"type": "effect", "effect": "burn"})");
    AwardJson(R"({"type": "effect", "effect": "heal"})");
    Step();
    Log().clear();

    // An id listed twice counts its effects twice; a heal has 2 ticks left, a burn 1.
    const auto amount = AwardJson(R"({"type": "calc_effects_amount_by_time", "effects": ["heal", "burn", "heal"]})");
    EXPECT_DOUBLE_EQ(std::dynamic_pointer_cast<const AmountRewardResult>(amount)->Amount(), 20 + 20 + 10 + 20 + 20);
    EXPECT_EQ(amount->Type(), "calc_effects_amount_by_time");

    Log().clear();
    AwardJson(R"({"type": "detach_effects", "effects": ["heal", "heal"]})");
    // Each heal is detached a single time although its id is listed twice, and the burn stays.
    EXPECT_EQ(Log(), (std::vector<std::string>{"detach:heal:2", "detach:heal:2"}));
    ASSERT_EQ(character->effects->EffectsData().size(), 1u);
    EXPECT_EQ(character->effects->EffectsData()[0]->Description()->Id(), "burn");

    EXPECT_THROW(AwardJson(R"({"type": "effect", "effect": "gone"})"), engine::KeyNotFoundError);
}

TEST_F(EffectsTest, DescriptionsNeedEveryNode) {
    for (const char* key : {"reward", "attach_reward", "detach_reward", "calculate_amount_reward",
                            "force_complete_requirement"}) {
        // Built anew in each round because Remove alters the node; reusing it would leave several
        // keys missing and hide which one caused the error.
        auto node = Node(EffectJson("x", 1, 1.0));
        node->Remove(key);
        EXPECT_THROW(BuildTyped<IEffectDescription>("x", node), engine::KeyNotFoundError) << key;
    }
    auto untyped = Node(EffectJson("x", 1, 1.0));
    // The node is present here but cannot be built, as the factory has no type to choose by.
    GetNode(untyped, "reward")->Remove("type");
    EXPECT_THROW(BuildTyped<IEffectDescription>("x", untyped), engine::Error);
}

}  // namespace
