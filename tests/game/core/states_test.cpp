/*
 * Checks how States builds a group of named, switchable states from descriptions and saved JSON,
 * and how its states activate, raise events and save themselves. SetUp registers two test kinds
 * and parses one description table; Make then builds the group for a chosen owner and counts its
 * Changed events. The hiding state's requirement holds for the id hero, so a test picks success or
 * refusal by passing hero or stranger as the owner. Tests that need the saved node or a state's
 * own event build a States or a single state directly.
 */
#include "game/core/states.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/errors.h"
#include "engine/json/json.h"
#include "game/core/factory_manager.h"
#include "game/core/state.h"

namespace game {
namespace {

// Holds for the entity whose id is the node's "id".
class EntityIsRequirement : public Requirement {
public:
    explicit EntityIsRequirement(const RawNodePtr& node) : Requirement(node), _id(GetString(node, "id", "")) {}
    bool Check(const IEntity* entity, const IArguments*) const override { return entity && entity->Id() == _id; }

private:
    std::string _id;
};

// A description kind without a state kind of its own.
class OrphanStateDescription : public StateDescription {
public:
    using StateDescription::StateDescription;
};

class StatesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The factory must know the test kinds before the table is parsed, since the types in the
        // JSON are looked up there by name.
        FactoryManager::Init();
        FactoryManager::Factory().AddVariant<IRequirement, EntityIsRequirement>("test_entity_is");
        FactoryManager::Factory().AddVariant<IStateDescription, OrphanStateDescription>("test_orphan");
        table = BuildTypedDictionaryDescription<IStateDescription>(engine::Json::ParseNode(R"({
            "flag": {"type": "simple"},
            "hidden": {"type": "in_bush_not_visible", "break_invise_duration": 5,
                       "requirement": {"type": "test_entity_is", "id": "hero"}},
            "orphan": {"type": "test_orphan"}})"));
    }

    std::unique_ptr<States> Make(Entity& owner, const std::string& saved = "{}") {
        auto states = std::make_unique<States>(&owner, table, std::vector<std::string>{"flag", "hidden"},
                                               engine::Json::ParseNode(saved));
        // Subscribing after construction means that changes counts what happens from here on, not
        // events raised while States was being built.
        connections += states->Changed().Subscribe([this](IStates&) { ++changes; });
        return states;
    }

    Descriptions<IStateDescription> table;
    Entity hero{"hero"};
    Entity stranger{"stranger"};
    int changes = 0;
    // Declared after changes and so destroyed before it, as the subscribed handlers write to that
    // counter.
    engine::Connections connections;
};

TEST_F(StatesTest, BuildsTheListedStatesInOrderFromTheirSavedFlags) {
    // The flag state has no saved entry and starts inactive, while hidden takes true from its
    // entry.
    auto states = Make(hero, R"({"hidden": {"activated": true}})");
    std::vector<std::string> ids;
    for (const auto& [id, state] : states->Values()) ids.push_back(id);
    EXPECT_EQ(ids, (std::vector<std::string>{"flag", "hidden"}));
    EXPECT_FALSE(states->Values().At("flag")->Activated());
    EXPECT_TRUE(states->Values().At("hidden")->Activated());
    EXPECT_NE(std::dynamic_pointer_cast<SimpleState>(states->Values().At("flag")), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<InBushNotVisibleState>(states->Values().At("hidden")), nullptr);
    EXPECT_EQ(changes, 0);
}

// How often States.Changed is raised: once by the state's own change and once more after asking it.
TEST_F(StatesTest, ChangedRaisesForSuccessfulRefusedAndRepeatedRequests) {
    struct Case {
        const char* what;
        Entity* owner;
        const char* saved;
        bool activate;
        const char* id;
        int changes;
        bool activeAfter;
    };
    // Two raises mean the state changed, one means the request reached the state and was refused,
    // and none means the state was already as asked. For example, stranger activating hidden fails
    // the id check, so the state stays silent and just the raise after asking is counted.
    const Case cases[] = {
        {"a simple state activated", &hero, "{}", true, "flag", 2, true},
        {"an active simple state activated again", &hero, R"({"flag": {"activated": true}})", true, "flag", 0, true},
        {"a hiding state whose requirement holds", &hero, "{}", true, "hidden", 2, true},
        {"a hiding state whose requirement fails", &stranger, "{}", true, "hidden", 1, false},
        {"an active simple state deactivated", &hero, R"({"flag": {"activated": true}})", false, "flag", 2, false},
        {"an inactive state deactivated", &hero, "{}", false, "flag", 0, false},
        // Leaving a state is never refused, or a character could stay hidden for good.
        {"a hiding state deactivated when its requirement fails", &stranger, R"({"hidden": {"activated": true}})",
         false, "hidden", 2, false},
    };
    for (const auto& c : cases) {
        // The fixture lives through the whole loop, so the count from the previous case has to be
        // cleared.
        changes = 0;
        auto states = Make(*c.owner, c.saved);
        if (c.activate)
            states->Activate(c.id);
        else
            states->Deactivate(c.id);
        EXPECT_EQ(changes, c.changes) << c.what;
        EXPECT_EQ(states->Values().At(c.id)->Activated(), c.activeAfter) << c.what;
    }
}

TEST_F(StatesTest, TheStateKeepsItsSavedNodeInStep) {
    const auto saved = engine::Json::ParseNode(R"({"flag": {"activated": false, "other": 1}})");
    States states(&hero, table, {"flag", "hidden"}, saved);
    states.Activate("flag");
    const auto& flag = dynamic_cast<SimpleState&>(*states.Values().At("flag"));
    EXPECT_TRUE(GetBool(flag.Serialize(), "activated", false));
    EXPECT_TRUE(GetBool(GetNode(saved, "flag"), "activated", false)) << "the saved entry is the kept node";
    const auto& hidden = dynamic_cast<InBushNotVisibleState&>(*states.Values().At("hidden"));
    // The fallback is true, so this passes only if false was really written to the node.
    EXPECT_FALSE(GetBool(hidden.Serialize(), "activated", true));
    EXPECT_EQ(hidden.Entity(), &hero);
}

TEST_F(StatesTest, AStateActivatedWhileActiveRunsAndRaisesAgain) {
    SimpleState state(&hero, table.At("flag"), RawNode::Make());
    int raised = 0;
    auto connection = state.Changed().Subscribe([&](IState&) { ++raised; });
    // States skips a request for an already active state, but the state itself does not: each of
    // these calls raises once.
    state.Activate(&hero);
    state.Activate(&hero);
    EXPECT_EQ(raised, 2);
    connection.Disconnect();
}

TEST_F(StatesTest, UnknownIdsAndKindsFail) {
    EXPECT_THROW(States(&hero, table, {"flag", "missing"}, RawNode::Make()), engine::KeyNotFoundError);
    // The orphan description parses without trouble; the failure comes when a state has to be made
    // for its kind.
    EXPECT_THROW(States(&hero, table, {"orphan"}, RawNode::Make()), engine::KeyNotFoundError);
    auto states = Make(hero);
    EXPECT_THROW(states->Activate("missing"), engine::KeyNotFoundError);
    EXPECT_THROW(states->Deactivate("missing"), engine::KeyNotFoundError);
    EXPECT_THROW(InBushNotVisibleState(&hero, table.At("flag"), RawNode::Make()), engine::InvalidCastError)
        << "a state of another kind's description";
}

TEST_F(StatesTest, HidingReturnsOnlyAfterTheBreakDurationHasPassed) {
    InBushNotVisibleState state(&hero, table.At("hidden"), RawNode::Make());
    EXPECT_EQ(state.BreakInviseTs(), 0.0);
    EXPECT_EQ(state.Description()->BreakInviseDuration(), 5.0f);
    state.BreakInvise(100.0);
    EXPECT_FALSE(state.CheckInvise(100.0));
    // A break at 100 with a duration of 5 ends at 105, and that moment itself still counts as
    // broken; hiding needs a strictly later time.
    EXPECT_FALSE(state.CheckInvise(105.0));
    EXPECT_TRUE(state.CheckInvise(105.000001));
}

TEST_F(StatesTest, TheHidingDescriptionNeedsItsRequirement) {
    // A missing requirement and an explicit null must fail alike.
    for (const auto* json : {R"({"type": "in_bush_not_visible"})",
                             R"({"type": "in_bush_not_visible", "requirement": null})"}) {
        EXPECT_THROW(InBushNotVisibleStateDescription("hidden", engine::Json::ParseNode(json)), engine::Error) << json;
    }
    InBushNotVisibleStateDescription plain("hidden",
                                           engine::Json::ParseNode(R"({"requirement": {"type": "test_entity_is"}})"));
    // A duration left out of the JSON reads as 0.
    EXPECT_EQ(plain.BreakInviseDuration(), 0.0f);
    EXPECT_EQ(plain.Requirement()->Type(), "test_entity_is");
}

}  // namespace
}  // namespace game
