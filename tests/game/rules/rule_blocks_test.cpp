/*
 * Tests the small parts that rules are put together from: argument bags, comparisons, the
 * transform argument generator, the containers that pair an id with an element, and the factory's
 * key lists. The ArgumentsTest cases use the bags directly and need no fixture. The RuleBlocksTest
 * cases depend on the SetUp of RulesTest, which fills the factory before BuildTyped turns a node
 * into an object by its "type".
 */
#include <gtest/gtest.h>

#include "engine/base/errors.h"
#include "game/core/property.h"
#include "game/rules/argument_generator.h"
#include "game/rules/arguments.h"
#include "game/rules/comprasion.h"
#include "tests/game/rules/support/rule_test_support.h"

namespace {

using namespace rules_test;

TEST(ArgumentsTest, AbsentKeysGiveDefaults) {
    Arguments bag;
    EXPECT_FALSE(bag.GetBool("x"));
    EXPECT_EQ(bag.GetLong("x"), 0);
    EXPECT_EQ(bag.GetDouble("x"), 0.0);
    EXPECT_EQ(bag.GetString("x"), "");
    // Entities have no default: an absent key throws, while the value getters above give false,
    // zero or an empty string.
    EXPECT_THROW(bag.GetEntity("x"), engine::KeyNotFoundError);
}

TEST(ArgumentsTest, ValuesConvertAsRawNodeGettersDo) {
    Arguments bag;
    bag.AddLong("n", 7);
    // 0.5 has an exact binary form, so widening the float to double below compares equal without a
    // tolerance.
    bag.Set("f", 0.5f);
    bag.AddDouble("d", 2.5);
    bag.AddBool("b", true);
    EXPECT_EQ(bag.GetDouble("n"), 7.0);
    EXPECT_EQ(bag.GetDouble("f"), 0.5);
    // 2.5 lies halfway between 2 and 3 and goes to the even 2; rounding half up would give 3.
    EXPECT_EQ(bag.GetLong("d"), 2) << "half to even";
    EXPECT_EQ(bag.GetString("b"), "True");
    // A stored value of the wrong kind gives a cast error, not the key error of an absent entry.
    EXPECT_THROW(bag.GetEntity("n"), engine::InvalidCastError);
}

TEST(ArgumentsTest, AddRefusesAKeyTwiceAndSetReplaces) {
    Arguments bag;
    bag.AddDouble("x", 1);
    EXPECT_THROW(bag.AddDouble("x", 2), engine::DuplicateKeyError);
    // The key alone decides, so a value of another type is refused as well. The check after this
    // shows that the first value survives both failed calls.
    EXPECT_THROW(bag.AddString("x", "two"), engine::DuplicateKeyError);
    EXPECT_EQ(bag.GetDouble("x"), 1);
    bag.Set("x", 2.0);
    EXPECT_EQ(bag.GetDouble("x"), 2);
}

TEST(ArgumentsTest, EntitiesAreHeldByReference) {
    Entity owner("owner");
    Arguments bag;
    bag.AddEntity("owner", &owner);
    // A stored null is a present entry: GetEntity returns null for it, where an absent key would
    // throw.
    bag.Set("none", nullptr);
    // Comparing addresses shows that the bag hands back the same object and not a copy, so the
    // entity has to outlive its use through the bag.
    EXPECT_EQ(bag.GetEntity("owner"), &owner);
    EXPECT_EQ(bag.GetEntity("none"), nullptr);
    EXPECT_THROW(bag.GetDouble("owner"), engine::InvalidCastError);
}

TEST(ArgumentsTest, DescriptionArgumentsReadTheNodeAndNeverGiveEntities) {
    const DescriptionArguments bag(Node(R"({"n": 7, "s": "text", "owner": "player_1"})"));
    EXPECT_EQ(bag.GetDouble("n"), 7.0);
    EXPECT_EQ(bag.GetString("s"), "text");
    EXPECT_EQ(bag.GetLong("absent"), 0);
    // The key is present but holds text, and the result is null. No exception is thrown here,
    // unlike GetEntity on an Arguments bag that holds a number.
    EXPECT_EQ(bag.GetEntity("owner"), nullptr);
}

// Adds nothing to the fixture; it only gives these tests a suite name of their own.
class RuleBlocksTest : public RulesTest {};

TEST_F(RuleBlocksTest, Comparisons) {
    const auto lesser = BuildTyped<IComprasion>(Node(R"({"type": "lesser"})"));
    const auto equal = BuildTyped<IComprasion>(Node(R"({"type": "equal"})"));
    const double nan = std::nan("");
    EXPECT_TRUE(lesser->Check(1, 2));
    // The comparison is strict, so equal operands do not count as lesser.
    EXPECT_FALSE(lesser->Check(2, 2));
    EXPECT_TRUE(equal->Check(0.3, 0.3));
    // In doubles 0.1 + 0.2 is 0.30000000000000004, so this holds only because equality is exact,
    // with no tolerance.
    EXPECT_FALSE(equal->Check(0.1 + 0.2, 0.3));
    // NaN is neither less than nor equal to anything, itself included, so both kinds must answer
    // false wherever it stands.
    for (const auto& comparison : {lesser, equal}) {
        EXPECT_FALSE(comparison->Check(nan, 1));
        EXPECT_FALSE(comparison->Check(1, nan));
        EXPECT_FALSE(comparison->Check(nan, nan));
    }
    EXPECT_EQ(equal->Type(), "equal");
}

TEST_F(RuleBlocksTest, TransformGeneratorReadsPositionHeadingAndOwner) {
    Entity bot("bot");
    bot.AddProperty("position", std::make_shared<PrimitiveProperty<engine::Vector3>>(engine::Vector3(1, 2, 3)));
    // The heading is the y component, 90. The different x and z values, 10 and 20, would expose a
    // read of the wrong axis.
    bot.AddProperty("rotation", std::make_shared<PrimitiveProperty<engine::Vector3>>(engine::Vector3(10, 90, 20)));
    const auto generator = BuildTyped<IArgumentGenerator>(Node(
        R"({"type": "transform", "x_argument": "x", "y_argument": "y", "z_argument": "z", "rotation_argument": "angle"})"));
    const auto bag = generator->Generate(&bot);
    ASSERT_TRUE(bag);
    EXPECT_EQ(bag->GetDouble("x"), 1);
    EXPECT_EQ(bag->GetDouble("y"), 2);
    EXPECT_EQ(bag->GetDouble("z"), 3);
    EXPECT_EQ(bag->GetDouble("angle"), 90);
    // The owner goes in under the fixed key "owner", which the description does not name.
    EXPECT_EQ(bag->GetEntity("owner"), &bot);

    // The "null" kind returns an empty pointer and not an empty bag, so callers must test the
    // result before reading from it.
    EXPECT_FALSE(BuildTyped<IArgumentGenerator>(Node(R"({"type": "null"})"))->Generate(&bot));
    // Two names left out are both the empty key; a name of "owner" clashes with the owner.
    EXPECT_THROW(BuildTyped<IArgumentGenerator>(Node(R"({"type": "transform", "x_argument": "x", "y_argument": "y"})"))
                     ->Generate(&bot),
                 engine::DuplicateKeyError);
    EXPECT_THROW(BuildTyped<IArgumentGenerator>(Node(R"({"type": "transform", "x_argument": "x", "y_argument": "y",
        "z_argument": "z", "rotation_argument": "owner"})"))->Generate(&bot),
                 engine::DuplicateKeyError);
    // With neither position nor rotation on the entity, generating throws and does not fall back
    // to zeros.
    const Entity bare("bare");
    EXPECT_THROW(generator->Generate(const_cast<Entity*>(&bare)), engine::KeyNotFoundError);
}

TEST_F(RuleBlocksTest, ContainersBuildTheirOwnNodeAsTheElement) {
    const RequirementContainer requirement("vip", Node(R"({"type": "false"})"));
    EXPECT_EQ(requirement.Id(), "vip");
    EXPECT_EQ(requirement.Requirement()->Type(), "false");
    const AmountContainer amount("bonus", Node(R"({"type": "single", "amount": 4})"));
    // A "single" amount needs neither an entity nor arguments, so both may be null here.
    EXPECT_EQ(amount.Amount()->Generate(nullptr, nullptr), 4);
    // An unknown type already fails in the constructor, so a bad table entry shows up when it is
    // built and not at its first use.
    EXPECT_THROW(PriceContainer("p", Node(R"({"type": "golden"})")), engine::KeyNotFoundError);
}

TEST_F(RuleBlocksTest, FamiliesRegisterTheirKeysInOrder) {
    const auto& factory = FactoryManager::Factory();
    // Vectors compare element by element, so order counts as well as content: adding, removing or
    // moving a registration means changing the list here too.
    EXPECT_EQ(factory.Keys("IComprasion"), (std::vector<std::string>{"lesser", "equal"}));
    EXPECT_EQ(factory.Keys("IArgumentGenerator"), (std::vector<std::string>{"null", "transform"}));
    EXPECT_EQ(factory.Keys("IResource"),
              (std::vector<std::string>{"static_resource", "limited_resource", "recovery_resource", "consumable_resource",
                                        "experience", "expiring_resource_for_time", "expiring_resource"}));
    // Test kinds added by the fixture come after the real ones.
    auto prices = factory.Keys("IPrice");
    // Drops the "recording" kind that SetUp registered last. The list is a local copy, so the
    // registry keeps its entry.
    prices.pop_back();
    EXPECT_EQ(prices, (std::vector<std::string>{"free", "static_resource", "static_resource_amount", "inventory_stacks",
                                                "external", "impossible"}));
    auto amounts = factory.Keys("IAmount");
    // The fixture adds no amount kind, so this list is compared whole.
    EXPECT_EQ(amounts, (std::vector<std::string>{"single", "range", "float_range", "random_weight", "argument",
                                                 "condition", "resource", "critical", "sum", "builder_container_weight",
                                                 "external", "ts_now", "mult", "first_enter_elapsed_time",
                                                 "character_stat"}));
    auto requirements = factory.Keys("IRequirement");
    // Removes the fixture's "recording" requirement, as with the prices. A second test kind in
    // this family would need another pop.
    requirements.pop_back();
    EXPECT_EQ(requirements,
              (std::vector<std::string>{"empty_inventory_and_equip", "true", "false", "gathering_tool", "level", "and",
                                        "inventory_empty_slot", "entity_inventory_empty_slot", "greater",
                                        "expiring_resource", "operation", "resource", "not", "cooldown_resource",
                                        "first_enter_elapsed_time", "ts_interval", "state", "contain_state",
                                        "player_character", "character_stats", "radius_detector", "cone_detector",
                                        "or", "external", "null_argument", "trigger_location", "platform",
                                        "ad_enable", "character_avatar_contain", "stat_max", "string_argument",
                                        "entity_and_owner_in_bush", "avatar_radius_detector_with_player",
                                        "loot_object_radius_detector_with_player", "character_state", "probability",
                                        "stat", "in_bush", "argument", "player_in_bush", "all_character_avatars_dead",
                                        "avatar_loot_item", "last_hit_avatar"}));
}

}  // namespace
