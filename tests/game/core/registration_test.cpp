/*
 * Compares the factory registry with a list of families and keys read from a JSON fixture. The
 * registry is filled anew before each test; the list is read once and shared. The checks run from
 * loose to strict: what is registered follows the list's order, chosen families are complete, and
 * finally the whole registry equals the list. The rest build objects through their keys and check
 * that a second Init starts from nothing. A change to the registered kinds needs the same change
 * in the fixture, and in the fixed totals below.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/source_tree.h"
#include "engine/io/files.h"
#include "engine/json/json.h"
#include "game/core/factory_manager.h"
#include "game/core/state.h"
#include "game/core/text.h"

namespace game {
namespace {

using Strings = std::vector<std::string>;

// The content vocabulary: every family with its keys, in registration order.
struct Family {
    std::string name;
    Strings keys;
};

const std::vector<Family>& Vocabulary() {
    // Read on first use and kept. Families and keys stay in vectors in the order of the JSON
    // lists, because the tests compare order and not just membership.
    static const std::vector<Family> families = [] {
        std::vector<Family> list;
        const auto document = engine::Json::ParseNode(
            engine::Files::ReadAllText(engine::SourceTree() / "tests/fixtures/core/registration_list.json"));
        for (const auto& entry : *document->At("families").AsList()) {
            Family family{std::string(entry.AsNode()->At("family").AsString()), {}};
            for (const auto& key : *entry.AsNode()->At("keys").AsList()) family.keys.emplace_back(key.AsString());
            list.push_back(std::move(family));
        }
        return list;
    }();
    return families;
}

Strings FamilyOrder() {
    Strings names;
    for (const auto& family : Vocabulary()) names.push_back(family.name);
    return names;
}

class RegistrationTest : public ::testing::Test {
protected:
    // Also clears what an earlier test added to the registry, so the tests do not depend on their
    // order.
    void SetUp() override { FactoryManager::Init(); }
    const FactoryBuilder& Factory() const { return FactoryManager::Factory(); }
};

// Kinds whose subsystem is not built yet are absent; whatever is registered keeps the list's order
// and adds nothing of its own.
TEST_F(RegistrationTest, EveryFamilyHoldsItsListRowsInOrderAndNothingElse) {
    std::size_t rows = 0;
    for (const auto& name : Factory().Families()) {
        const auto family = std::find_if(Vocabulary().begin(), Vocabulary().end(),
                                         [&](const Family& f) { return f.name == name; });
        ASSERT_NE(family, Vocabulary().end()) << "a family outside the list: " << name;
        const Strings keys = Factory().Keys(name);
        rows += keys.size();
        // The search for a key starts after the place of the one before, so it never goes back.
        // With a, b, c in the list, a registered a, c passes, as b may be absent; c, a fails,
        // since nothing is left to search after c, and so does a key registered twice.
        auto next = family->keys.begin();
        for (const auto& key : keys) {
            const auto found = std::find(next, family->keys.end(), key);
            ASSERT_NE(found, family->keys.end())
                << name << ": \"" << key << "\" is not in the list, or stands out of its order";
            next = found + 1;
        }
    }
    // The count the registry gives of itself must agree with the sum over its families, so no row
    // can stand outside them.
    EXPECT_EQ(rows, Factory().RowCount());
}

// The families whose kinds are all built hold every row of theirs.
TEST_F(RegistrationTest, CompletedFamiliesHoldEveryRow) {
    for (const char* name : {"GameSceneModelBase", "IResource", "IComprasion", "IStateDescription", "IState",
                             "IEquipBehaviour", "IEffectDescription", "IEffect", "IArgumentGenerator", "RandomModel",
                             "IText", "ILocationEventDescription", "ILocationEvent", "ILocationEventActionDescription",
                             "ILocationSpawnPosition", "IBehaviourDescription", "ITargetSelectorDescription",
                             "ITargetSelector", "IBehaviour", "IRequirement", "IReward", "IFurnitureInitializer",
                             "IBuildingFurnitureLocationDescription", "LocationCharacterDescription",
                             "TextFormatterInventoryStackViewBase", "IStackController", "IWeaponAttackAction",
                             "WeaponAttackActionDescription", "IBehaviourNodeConditionDescription",
                             "IBehaviourNodeCondition", "IPointOfInterest"}) {
        const auto family = std::find_if(Vocabulary().begin(), Vocabulary().end(),
                                         [&](const Family& f) { return f.name == name; });
        // Stops the test before the end iterator is read, which a misspelt name in the list above
        // would otherwise cause.
        ASSERT_NE(family, Vocabulary().end()) << name;
        // Exact equality, unlike the test before: a missing key fails here too.
        EXPECT_EQ(Factory().Keys(name), family->keys) << name;
    }
}

// The list is 45 families of 523 rows, and every family but the action views (whose kinds come
// with the character views) holds all of its rows; the registry holds nothing else.
TEST_F(RegistrationTest, TheRegistryIsTheWholeList) {
    Strings names;
    std::size_t rows = 0;
    for (const auto& family : Vocabulary()) {
        rows += family.keys.size();
        names.push_back(family.name);
        EXPECT_EQ(Factory().Keys(family.name), family.keys) << family.name;
    }
    // The totals are written out so that a row lost from both the fixture and the registry does
    // not go unnoticed. They have to be changed along with the list.
    EXPECT_EQ(Vocabulary().size(), 45u);
    EXPECT_EQ(rows, 523u);
    EXPECT_EQ(Factory().Families(), names);
    EXPECT_EQ(Factory().RowCount(), rows);
}

TEST_F(RegistrationTest, FamiliesAreRegisteredInTheOrderOfTheList) {
    const Strings order = FamilyOrder();
    // Each registered family is turned into its index in the list. Indexes 0, 2, 5 pass, as gaps
    // are allowed, and 2, 0 is out of order. The pair 2, 2 still counts as sorted, which is why
    // neighbours are compared separately.
    std::vector<std::size_t> positions;
    for (const auto& family : Factory().Families()) {
        const auto it = std::find(order.begin(), order.end(), family);
        ASSERT_NE(it, order.end()) << "a family outside the list: " << family;
        positions.push_back(static_cast<std::size_t>(it - order.begin()));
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
    // Kept in one variable because the iterators below are subtracted and compared, which is valid
    // only within a single container.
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
    // A reference to the object, so that typeid gives the class that was built and not that of the
    // pointer holding it.
    const auto& built = *simple;
    EXPECT_EQ(typeid(built), typeid(StateDescription));
    // The state is given a plain pointer to its owner, so the owner is declared first and
    // destroyed last.
    Entity owner("owner");
    const auto state = Factory().Build<IState>("simple", &owner, std::shared_ptr<const IStateDescription>(simple),
                                               RawNode::Make());
    EXPECT_NE(std::dynamic_pointer_cast<SimpleState>(state), nullptr);
    // Without a type key there is nothing to choose a class by, and the build throws instead of
    // falling back on a default.
    EXPECT_THROW(BuildTyped<IStateDescription>("x", engine::Json::ParseNode("{}")), engine::KeyNotFoundError);
}

TEST_F(RegistrationTest, InitReplacesTheRegistryWithTheSameRows) {
    FactoryManager::Factory().AddVariant<IText, SimpleText>("extra");
    // Counted with the extra row in place, so the count after Init must be one less. Had Init
    // added to the old registry, the count would not drop.
    const auto rows = Factory().RowCount();
    FactoryManager::Init();
    EXPECT_EQ(Factory().RowCount(), rows - 1);
    EXPECT_FALSE(Factory().Contains<IText>("extra"));
}

}  // namespace
}  // namespace game
