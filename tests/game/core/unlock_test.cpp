/*
 * Drives an unlock from JSON text to its raised signals. The fixture registers two requirement
 * kinds, then a test builds a description through Describe and hands it to Model, which also
 * records the states the model raises. Unlock is called with different entities, and both the flag
 * and the recorded sequence are compared. The kinds must be registered before a description is
 * built, because the description resolves its requirement while it is constructed.
 */
#include "game/core/unlock.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/errors.h"
#include "engine/json/json.h"
#include "game/core/factory_manager.h"

namespace game {
namespace {

class AlwaysRequirement : public Requirement {
public:
    using Requirement::Requirement;
    bool Check(const IEntity*, const IArguments*) const override { return true; }
};

// Holds for the entity whose id is the node's "id".
class EntityIsRequirement : public Requirement {
public:
    explicit EntityIsRequirement(const RawNodePtr& node) : Requirement(node), _id(GetString(node, "id", "")) {}
    // A null entity fails the check instead of being dereferenced.
    bool Check(const IEntity* entity, const IArguments*) const override { return entity && entity->Id() == _id; }

private:
    std::string _id;
};

class UnlockTest : public ::testing::Test {
protected:
    void SetUp() override {
        FactoryManager::Init();
        FactoryManager::Factory().AddVariant<IRequirement, AlwaysRequirement>("true");
        FactoryManager::Factory().AddVariant<IRequirement, EntityIsRequirement>("test_entity_is");
    }

    static std::shared_ptr<const UnlockDescription> Describe(const std::string& json) {
        return std::make_shared<const UnlockDescription>("unlock", engine::Json::ParseNode(json));
    }
    std::shared_ptr<UnlockModel> Model(std::shared_ptr<const UnlockDescription> description,
                                       const std::string& saved = "{}") {
        auto model = std::make_shared<UnlockModel>(std::move(description), engine::Json::ParseNode(saved));
        // Models made in one test append to the same list, so raised shows their signals in call
        // order without telling which model sent them. Subscribing follows construction, so only
        // later signals are recorded.
        connections += model->OnChanged().Subscribe([this](bool state) { raised.push_back(state); });
        return model;
    }

    Entity hero{"hero"};
    Entity stranger{"stranger"};
    std::vector<bool> raised;
    engine::Connections connections;
};

TEST_F(UnlockTest, WithoutARequirementAnyoneUnlocksAndEveryUnlockRaisesAgain) {
    // A missing requirement and an empty node must both end up as type "true".
    for (const auto* json : {R"({"unlock_duration": 2.5})", R"({"unlock_requirement": {}})"}) {
        raised.clear();
        auto description = Describe(json);
        EXPECT_EQ(description->UnlockRequirement()->Type(), "true") << json;
        auto model = Model(description);
        EXPECT_FALSE(model->State());
        model->Unlock(&stranger);
        EXPECT_TRUE(model->State());
        // The flag is already set here, yet a second true is expected: the signal marks a passed
        // Unlock, not a change of state.
        model->Unlock(nullptr);
        EXPECT_EQ(raised, (std::vector<bool>{true, true})) << json;
    }
    EXPECT_EQ(Describe(R"({"unlock_duration": 2.5})")->UnlockDuration(), 2.5f);
    EXPECT_EQ(Describe("{}")->UnlockDuration(), 0.0f);
}

TEST_F(UnlockTest, TheContentNodeIsNotChangedByTheDefault) {
    const auto node = engine::Json::ParseNode(R"({"unlock_requirement": {}})");
    UnlockDescription description("unlock", node);
    // The default type must not be written into the parsed node, which the caller still holds.
    EXPECT_TRUE(GetNode(node, "unlock_requirement")->Empty());
}

TEST_F(UnlockTest, ARequirementThatFailsChangesNothing) {
    auto model = Model(Describe(R"({"unlock_requirement": {"type": "test_entity_is", "id": "hero"}})"));
    model->Unlock(&stranger);
    EXPECT_FALSE(model->State());
    EXPECT_TRUE(raised.empty());
    model->Unlock(&hero);
    EXPECT_TRUE(model->State());
    EXPECT_EQ(raised, (std::vector<bool>{true}));
}

TEST_F(UnlockTest, TheFlagStartsFromTheSavedNodeAndCallChangedReportsIt) {
    auto description = Describe("{}");
    auto unlocked = Model(description, R"({"unlocked": true})");
    auto locked = Model(description);
    EXPECT_TRUE(unlocked->State());
    EXPECT_FALSE(locked->State());
    // Neither flag changes here; calling the locked model first is what gives false, then true.
    locked->CallChanged();
    unlocked->CallChanged();
    EXPECT_EQ(raised, (std::vector<bool>{false, true}));
    EXPECT_EQ(unlocked->Description(), description);
}

TEST_F(UnlockTest, ANullOrUnknownRequirementFails) {
    // An explicit null is an error, unlike an absent key, and both throws come from building the
    // description, before any model exists.
    EXPECT_THROW(Describe(R"({"unlock_requirement": null})"), engine::NullReferenceError);
    EXPECT_THROW(Describe(R"({"unlock_requirement": {"type": "no_such_requirement"}})"), engine::KeyNotFoundError);
}

}  // namespace
}  // namespace game
