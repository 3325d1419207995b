#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/json/json.h"
#include "game/core/factory_manager.h"
#include "game/core/state.h"
#include "game/core/text.h"

namespace game {
namespace {

using Strings = std::vector<std::string>;

// Every family of the content vocabulary, in registration order.
const Strings& FamilyOrder() {
    static const Strings order = {
        "GameSceneModelBase", "IResource", "IActionView", "IInventoryItemBehaviour", "IInventoryStack",
        "TextFormatterInventoryStackViewBase", "IInventoryCell", "IStackController", "ItemDescription",
        "IEquipBehaviour", "IBehaviourDescription", "ITargetSelectorDescription", "ITargetSelector", "IBehaviour",
        "IReward", "IRequirement", "IPrice", "IRequirementObserver", "IPriceObserver", "IAmount",
        "IFurnitureBuildingDescription", "IFurnitureBuilding", "IComprasion", "IBuildingFurnitureLocationDescription",
        "IFurnitureInitializer", "IAmountObserver", "IWeaponAttackAction", "WeaponAttackActionDescription",
        "IEffectDescription", "IEffect", "IStateDescription", "IState", "ILocationEventDescription", "ILocationEvent",
        "ILocationEventActionDescription", "ILocationSpawnPosition", "IArgumentGenerator",
        "IBehaviourNodeConditionDescription", "IBehaviourNodeCondition", "IBehaviourTreeNodeDescription",
        "IBehaviourTreeNode", "IPointOfInterest", "LocationCharacterDescription", "RandomModel", "IText"};
    return order;
}

class RegistrationTest : public ::testing::Test {
protected:
    void SetUp() override { FactoryManager::Init(); }
    const FactoryBuilder& Factory() const { return FactoryManager::Factory(); }
};

TEST_F(RegistrationTest, TheListHoldsFortyFiveFamilies) { EXPECT_EQ(FamilyOrder().size(), 45u); }

TEST_F(RegistrationTest, FamiliesAreRegisteredInTheOrderOfTheList) {
    std::vector<std::size_t> positions;
    for (const auto& family : Factory().Families()) {
        const auto it = std::find(FamilyOrder().begin(), FamilyOrder().end(), family);
        ASSERT_NE(it, FamilyOrder().end()) << "a family outside the list: " << family;
        positions.push_back(static_cast<std::size_t>(it - FamilyOrder().begin()));
    }
    EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end()));
    EXPECT_EQ(std::adjacent_find(positions.begin(), positions.end()), positions.end()) << "a family registered twice";
}

TEST_F(RegistrationTest, TheCoreFamiliesHoldTheirRowsInOrder) {
    struct Case {
        const char* family;
        Strings keys;
    };
    for (const auto& c : {Case{"IStateDescription", {"in_bush_not_visible", "simple"}},
                          Case{"IState", {"in_bush_not_visible", "simple"}},
                          Case{"IText", {"simple", "random_bot_name"}}}) {
        EXPECT_EQ(Factory().Keys(c.family), c.keys) << c.family;
    }
    const auto families = Factory().Families();
    const auto description = std::find(families.begin(), families.end(), "IStateDescription");
    const auto state = std::find(families.begin(), families.end(), "IState");
    const auto text = std::find(families.begin(), families.end(), "IText");
    ASSERT_NE(text, families.end());
    EXPECT_EQ(state - description, 1) << "the state families stand together, descriptions first";
    EXPECT_TRUE(text == families.end() - 1) << "the texts come last";
}

TEST_F(RegistrationTest, TheStateKeysBuildTheirClasses) {
    const auto simple = BuildTyped<IStateDescription>("flag", engine::Json::ParseNode(R"({"type": "simple"})"));
    const auto& built = *simple;
    EXPECT_EQ(typeid(built), typeid(StateDescription));
    Entity owner("owner");
    const auto state = Factory().Build<IState>("simple", &owner, std::shared_ptr<const IStateDescription>(simple),
                                               RawNode::Make());
    EXPECT_NE(std::dynamic_pointer_cast<SimpleState>(state), nullptr);
    EXPECT_THROW(BuildTyped<IStateDescription>("x", engine::Json::ParseNode("{}")), engine::KeyNotFoundError);
}

TEST_F(RegistrationTest, InitReplacesTheRegistryWithTheSameRows) {
    FactoryManager::Factory().AddVariant<IText, SimpleText>("extra");
    const auto rows = Factory().RowCount();
    FactoryManager::Init();
    EXPECT_EQ(Factory().RowCount(), rows - 1);
    EXPECT_FALSE(Factory().Contains<IText>("extra"));
}

}  // namespace
}  // namespace game
