/*
 * Checks how equip behaviours built from JSON nodes change a wearer's stats, answer removal
 * requests and compare with one another. Build picks the variant from the node, the tests then
 * call Weared, Changed and Removed directly, and the outcome is read from the wearer's "stats"
 * collection or from Log(). SetUp has to register the "logging" variant and create the wearer
 * first, since the tests rely on both.
 */
#include "game/characters/items/equip_behaviours.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/errors.h"
#include "game/characters/inventory/inventory_stacks.h"
#include "game/core/states.h"
#include "tests/game/rules/support/rule_test_support.h"

namespace {

using namespace rules_test;

// Logs "<label>" at every call; CheckRemove answers "allow".
class LoggingEquipBehaviour final : public IEquipBehaviour {
public:
    // A node without "allow" agrees to removal, so a test marks just the child that should refuse.
    explicit LoggingEquipBehaviour(const RawNodePtr& node)
        : _label(GetString(node, "label", "")), _allow(GetBool(node, "allow", true)) {}
    bool CheckRemove(IEntity*, IInventoryStack*, const IInventoryCell*) const override {
        Log().push_back("check:" + _label);
        return _allow;
    }
    void Weared(IEntity*, IInventoryStack*) const override { Log().push_back("wear:" + _label); }
    void Removed(IEntity*, IInventoryStack*) const override { Log().push_back("remove:" + _label); }
    // Leaves no entry, so a Changed call cannot be seen in a Log() comparison.
    void Changed(IEntity*, IInventoryStack*) const override {}

private:
    std::string _label;
    bool _allow;
};

class EquipBehavioursTest : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        FactoryManager::Factory().AddVariant<IEquipBehaviour, LoggingEquipBehaviour>("logging");
        wearer = MakeEntity(
            R"({"armor": {"type": "static_resource"}, "move_speed_modifier": {"type": "static_resource"}})",
            R"({"armor": {"amount": 10}, "move_speed_modifier": {"amount": 1}})", "stats");
        wearer->AddProperty<IStates>("states", std::make_shared<States>(wearer.get(), noStates,
                                                                        std::vector<std::string>{}, nullptr));
    }

    // The node serves twice: its "type" selects the variant, "null" when the key is absent, and
    // the whole node is then passed on as that variant's settings.
    std::shared_ptr<IEquipBehaviour> Build(std::string_view json) {
        const auto node = Node(json);
        return FactoryManager::Factory().Build<IEquipBehaviour>(GetString(node, "type", "null"), node);
    }

    double StatOf(const std::string& id) const { return Collection(*wearer, "stats")[id].Amount(); }

    // Declared before wearer, so it is destroyed after the fixture releases the entity whose
    // States was built with it.
    Descriptions<IStateDescription> noStates;
    std::shared_ptr<Entity> wearer;
};

TEST_F(EquipBehavioursTest, StatsAreAddedAndMultipliedWhileWorn) {
    struct Case {
        const char* behaviour;
        double worn;
        double removed;
    };
    // Wearing adds and then multiplies; taking off subtracts and then divides. In the second case
    // 10 becomes (10 + 2) * 2 = 24 and then (24 - 2) / 2 = 11, so a stat with both a sum and a
    // factor does not return to 10.
    for (const auto& c :
         {Case{R"({"type": "states", "stats": {"armor": 5}})", 15, 10},
          Case{R"({"type": "states", "stats": {"armor": 2}, "stats_modifiers": {"armor": 2}})", 24, 11}}) {
        const auto behaviour = Build(c.behaviour);
        // Keeps a case independent of what the previous one left behind.
        Collection(*wearer, "stats")["armor"].SetAmount(10);
        behaviour->Weared(wearer.get(), nullptr);
        EXPECT_DOUBLE_EQ(StatOf("armor"), c.worn) << c.behaviour;
        behaviour->Removed(wearer.get(), nullptr);
        EXPECT_DOUBLE_EQ(StatOf("armor"), c.removed) << c.behaviour;
    }
    const auto speed = Build(R"({"type": "states", "stats_modifiers": {"move_speed_modifier": 0.8}})");
    speed->Weared(wearer.get(), nullptr);
    EXPECT_NEAR(StatOf("move_speed_modifier"), 0.8, 1e-6);
    speed->Removed(wearer.get(), nullptr);
    EXPECT_NEAR(StatOf("move_speed_modifier"), 1.0, 1e-6);
}

// Taking off divides by the modifier, so a 0 could not be undone. The error comes from Build,
// before anything is worn.
TEST_F(EquipBehavioursTest, AZeroModifierIsRefusedAtLoad) {
    EXPECT_THROW(Build(R"({"type": "states", "stats_modifiers": {"armor": 0}})"), engine::InvalidOperationError);
    EXPECT_THROW(Build(R"({"type": "effect"})"), engine::KeyNotFoundError);
}

// The vest's maximum of 3 is used up by -1 and then -2. With 2 left the bonus stays in full, at 0
// Changed takes the 5 back, and after that neither Removed nor Weared touches the stat.
TEST_F(EquipBehavioursTest, DurabilityGatesTheStats) {
    const auto behaviour = Build(R"({"type": "durability", "stats": {"armor": 5}})");
    DurabilityInventoryStack vest("vest", Node(R"({"type": "durability", "max_durability": 3})"), Node("{}"));
    behaviour->Weared(wearer.get(), &vest);
    EXPECT_DOUBLE_EQ(StatOf("armor"), 15);
    vest.ChangeDurability(-1);
    behaviour->Changed(wearer.get(), &vest);
    EXPECT_DOUBLE_EQ(StatOf("armor"), 15);
    vest.ChangeDurability(-2);
    behaviour->Changed(wearer.get(), &vest);
    EXPECT_DOUBLE_EQ(StatOf("armor"), 10);
    behaviour->Removed(wearer.get(), &vest);
    EXPECT_DOUBLE_EQ(StatOf("armor"), 10) << "taking off a broken item removes nothing twice";
    behaviour->Weared(wearer.get(), &vest);
    EXPECT_DOUBLE_EQ(StatOf("armor"), 10) << "a broken item worn has no effect";
}

// CheckRemove stops at "b", so "c" is missing among the checks, while Weared reaches the three
// children whatever they answered.
TEST_F(EquipBehavioursTest, CompositeAsksItsChildrenInOrderUntilOneRefuses) {
    const auto composite = Build(R"({"type": "composite", "behaviours": [
        {"type": "logging", "label": "a"}, {"type": "logging", "label": "b", "allow": false},
        {"type": "logging", "label": "c"}]})");
    EXPECT_FALSE(composite->CheckRemove(wearer.get(), nullptr, nullptr));
    composite->Weared(wearer.get(), nullptr);
    EXPECT_EQ(Log(), (std::vector<std::string>{"check:a", "check:b", "wear:a", "wear:b", "wear:c"}));
    EXPECT_THROW(Build(R"({"type": "composite", "behaviours": [{"type": "nope"}]})"), engine::KeyNotFoundError);
}

TEST_F(EquipBehavioursTest, CompareAnswersTheSignOfTheOthersStat) {
    // The cast yields null for any other kind of behaviour, so the "weapon" variant has to be a
    // StatesEquipBehaviour too.
    const auto states = [&](std::string_view json) {
        return std::dynamic_pointer_cast<StatesEquipBehaviour>(Build(json));
    };
    const auto light = states(R"({"type": "states", "stats": {"armor": 5}})");
    const auto heavy = states(R"({"type": "weapon", "stats": {"armor": 8}})");
    // The sign is that of the other's armor minus this one's: 8 - 5 gives 1 for light, 5 - 8 gives
    // -1 for heavy.
    EXPECT_EQ(light->CompareTo(*heavy), 1);
    EXPECT_EQ(heavy->CompareTo(*light), -1);
    EXPECT_EQ(light->CompareTo(*Build(R"({"type": "null"})")), 0);
    // Nothing has been worn here: 15 is the wearer's 10 with the node's 5 on top.
    const auto stats = light->GetStats(wearer.get());
    EXPECT_FLOAT_EQ(stats.At("armor"), 15.0f);
}

}  // namespace
