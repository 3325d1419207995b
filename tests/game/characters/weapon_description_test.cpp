/*
 * Checks how weapon descriptions, weapon views and item descriptions are read from JSON, what they
 * default to and which errors they raise. Descriptions with a "type" are built through the
 * factory, so the fixture initialises it before each test. The last two tests work on whole
 * content tables: one breaks a weapon in the document and expects the load to name the table and
 * the entry, the other checks how items find their weapon.
 */
#include "game/characters/weapons/weapon_description.h"

#include <gtest/gtest.h>

#include "game/characters/items/item_description.h"
#include "tests/game/characters/goods_fixture.h"
#include "tests/support/log_capture.h"

namespace goods_test {
namespace {

class WeaponDescriptionTest : public ::testing::Test {
protected:
    void SetUp() override { FactoryManager::Init(); }
};

TEST_F(WeaponDescriptionTest, ReadsEveryKeyAndTheDamageBracketsInOrder) {
    const WeaponDescription weapon("rifle", Node(R"({
        "attack_damage_time": 0.25, "attack_ending_time": 0.5, "recharging_time": 2, "damage": 12,
        "recharge_count": 5, "is_rechargeable": true, "attack_range": 20, "durability_price": 3,
        "speed_modifier": 0.8, "states_count": [0, 2], "attack_action": {"type": "radius", "radius": 1.5},
        "worth": 45, "damage_tree": [[6, [30, 0.1]], [14.7, [34, 0.25]]]})"));
    EXPECT_EQ(weapon.Id(), "rifle");
    EXPECT_FLOAT_EQ(weapon.AttackDamageTime(), 0.25f);
    EXPECT_FLOAT_EQ(weapon.AttackEndingTime(), 0.5f);
    EXPECT_FLOAT_EQ(weapon.RechargingTime(), 2.0f);
    EXPECT_EQ(weapon.Damage(), 12);
    EXPECT_EQ(weapon.RechargeCount(), 5);
    EXPECT_TRUE(weapon.IsRechargeable());
    EXPECT_EQ(weapon.DurabilityPrice(), 3);
    EXPECT_FLOAT_EQ(weapon.SpeedModifier(), 0.8f);
    EXPECT_EQ(weapon.HitStates(), (std::vector<std::int32_t>{0, 2}));
    EXPECT_FLOAT_EQ(weapon.Worth(), 45.0f);
    // The node's "type" decides which class is built, so the cast checks that "radius" chose the
    // right one before its own field is read.
    const auto* radius = dynamic_cast<const RadiusWeaponAttackActionDescription*>(weapon.AttackActionDescription().get());
    ASSERT_NE(radius, nullptr);
    EXPECT_EQ(radius->Type(), "radius");
    EXPECT_FLOAT_EQ(radius->Radius(), 1.5f);
    // Each bracket has the form [range, [damage, miss]], so the first is range 6, damage 30 and
    // miss 0.1.
    ASSERT_EQ(weapon.DamageTree().size(), 2u);
    EXPECT_FLOAT_EQ(weapon.DamageTree()[0].Range(), 6.0f);
    EXPECT_FLOAT_EQ(weapon.DamageTree()[0].Damage(), 30.0f);
    EXPECT_FLOAT_EQ(weapon.DamageTree()[0].Miss(), 0.1f);
    // The range is read as a whole number (half to even), then kept as a float.
    EXPECT_FLOAT_EQ(weapon.DamageTree()[1].Range(), 15.0f);
}

TEST_F(WeaponDescriptionTest, EffectiveRangeFollowsTheAttackRangeOnlyWhenAbsent) {
    // Only a missing key falls back to the attack range of 7.5. An explicit 0 is a value of its
    // own and must stay 0.
    const struct {
        const char* extra;
        float expected;
    } cases[] = {{"", 7.5f}, {R"(, "effective_range": 0)", 0.0f}, {R"(, "effective_range": 3)", 3.0f}};
    for (const auto& c : cases) {
        const WeaponDescription weapon(
            "w", Node(std::string(R"({"attack_range": 7.5, "speed_modifier": 1, "attack_action": {"type": "simple"})") +
                          c.extra + "}"));
        EXPECT_FLOAT_EQ(weapon.EffectiveRange(), c.expected) << c.extra;
    }
}

TEST_F(WeaponDescriptionTest, WrongShapesFailNamingTheKey) {
    // Apart from the last two, the rows also lack a valid speed_modifier, yet the error names
    // another key. This fixes the order of the checks: attack_action, damage_tree, damage and
    // states_count are all judged before speed_modifier. A negative speed_modifier fails just like
    // a missing one.
    const struct {
        const char* node;
        const char* key;
    } cases[] = {
        {R"({})", "attack_action"},
        {R"({"attack_action": {"type": "laser"}})", "attack_action"},
        {R"({"attack_action": {"type": "simple"}, "damage_tree": [[4, [10]]]})", "damage_tree"},
        {R"({"attack_action": {"type": "simple"}, "damage_tree": [4]})", "damage_tree"},
        {R"({"attack_action": {"type": "simple"}, "damage": "many"})", "damage"},
        {R"({"attack_action": {"type": "simple"}, "states_count": 3})", "states_count"},
        {R"({"attack_action": {"type": "simple"}})", "speed_modifier"},
        {R"({"attack_action": {"type": "simple"}, "speed_modifier": -1})", "speed_modifier"},
    };
    for (const auto& c : cases) {
        try {
            WeaponDescription("w", Node(c.node));
            // Reached only when the constructor accepted a bad node.
            ADD_FAILURE() << c.node;
        } catch (const engine::Error& e) {
            // The key is searched for with its quotes, so "damage" is not satisfied by a message
            // about "damage_tree".
            EXPECT_NE(std::string(e.what()).find(std::string("\"") + c.key + "\""), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(WeaponDescription("w", Node("{}")), engine::KeyNotFoundError);
}

TEST_F(WeaponDescriptionTest, TheAttackKindsAndTheViewDefaults) {
    // The vectors compare in order, so a newly registered kind has to be added here at its place
    // in the sequence.
    EXPECT_EQ(FactoryManager::Factory().Keys("WeaponAttackActionDescription"),
              (std::vector<std::string>{"follow_attack", "simple", "radius"}));
    const auto follow =
        BuildTyped<WeaponAttackActionDescription>(Node(R"({"type": "follow_attack", "follow_distance": 2.5})"));
    ASSERT_NE(dynamic_cast<const FollowWeaponAttackActionDescription*>(follow.get()), nullptr);
    EXPECT_FLOAT_EQ(static_cast<const FollowWeaponAttackActionDescription&>(*follow).FollowDistance(), 2.5f);

    // The entry leaves out the vision range and the prefab, which must come back as 5 and an empty
    // string.
    const WeaponViews views(Node(R"({"axe": {"hit_sounds": ["a", "b"], "is_steelarm": true}})"));
    const auto& axe = views.At("axe");
    EXPECT_FLOAT_EQ(axe.VisionRange(), 5.0f);
    EXPECT_EQ(axe.HitSounds(), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(axe.IsSteelarm());
    EXPECT_EQ(axe.Prefab(), "");
    EXPECT_THROW(WeaponViews(Node(R"({"axe": 3})")), engine::InvalidCastError);
}

TEST_F(WeaponDescriptionTest, NestedUseBehavioursNeedTheirType) {
    // The cast gives the null argument the same pointer type that the other behaviour builds pass.
    EXPECT_THROW(FactoryManager::Factory().Build<IInventoryItemBehaviour>("", Node("{}"), static_cast<IInventoryStack*>(nullptr)),
                 engine::KeyNotFoundError)
        << "only the stack's own behaviour node defaults to \"null\"";
}

TEST(WeaponTable, AWeaponWithoutAttackActionFailsTheLoadNamingTheWeapon) {
    FactoryManager::Init();
    NoRequests requests;
    References references(requests, nullptr);
    References::SetInstance(&references);
    std::string document = engine::Json::Write(GoodsContent::Document());
    // Must match the writer's output character for character, including key order and the lack of
    // spaces. If the fixture's club entry changes, the ASSERT below stops the test before the
    // replacement.
    const std::string good = R"("club":{"attack_range":1.5,"speed_modifier":1,"states_count":[0],"attack_action":{"type":"follow_attack","follow_distance":1}})";
    const auto at = document.find(good);
    ASSERT_NE(at, std::string::npos);
    document.replace(at, good.size(), R"("club":{"attack_range":1.5})");
    try {
        references.LoadFromText(document);
        ADD_FAILURE() << "the load went through";
    } catch (const ContentError& e) {
        // The error has to carry the table and the entry id, because the key name alone would not
        // tell which weapon is broken.
        EXPECT_EQ(e.Table(), "weapons");
        EXPECT_EQ(e.EntryId(), "club");
        EXPECT_NE(std::string(e.what()).find("attack_action"), std::string::npos) << e.what();
    }
    // The instance points to a local object, so it is cleared before that object goes away.
    References::SetInstance(nullptr);
}

TEST(ItemTable, ItemsBuildByKindAndAWeaponItemWithoutItsWeaponIsReported) {
    GoodsContent content;
    const auto& items = content.Database().Items();
    EXPECT_EQ(FactoryManager::Factory().Keys("ItemDescription"),
              (std::vector<std::string>{"resource", "furniture", "weapon", "equip", "food"}));
    EXPECT_NE(items.Get<ResourceItemDescription>("wood"), nullptr);
    EXPECT_NE(items.Get<FoodItemDescription>("herb"), nullptr);
    // The item must lead to the same description that the weapons table returns for "pistol".
    EXPECT_EQ(items.Get<WeaponItemDescription>("pistol")->WeaponDescription(), content.Database().Weapons().At("pistol"));
    // "vest" exists but is of another kind, and asking for the wrong kind throws instead of
    // returning null.
    EXPECT_THROW(items.Get<WeaponItemDescription>("vest"), engine::InvalidCastError);

    test_support::LogCapture log;
    // An unknown weapon does not stop the item from being built: the description stays null and a
    // log line reports it. An unknown behaviour type, as in the equip item below, does throw.
    const WeaponItemDescription lost("laser", Node(R"({"type": "weapon", "weapon": "laser"})"));
    EXPECT_EQ(lost.WeaponDescription(), nullptr);
    EXPECT_TRUE(log.Contains("weapon_description: References.Instance = False descrNode = False")) << log.lines.size();
    EXPECT_THROW(EquipItemDescription("x", Node(R"({"equip_behaviour": {"type": "nope"}})")), engine::KeyNotFoundError);
}

}  // namespace
}  // namespace goods_test
