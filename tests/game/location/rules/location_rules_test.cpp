#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/errors.h"
#include "engine/base/source_tree.h"
#include "engine/io/files.h"
#include "engine/json/json.h"
#include "game/characters/inventory/inventories.h"
#include "game/characters/inventory/inventory_content.h"
#include "game/rules/arguments.h"
#include "game/rules/requirement.h"
#include "game/rules/reward.h"
#include "game/shell/profile/player.h"
#include "tests/game/location/location_model_support.h"

namespace game {
namespace {

using game::testing::FakeLocationCharacter;
using game::testing::LocationContent;
using Strings = std::vector<std::string>;

RawNodePtr Node(std::string_view json) { return engine::Json::ParseNode(json); }

Strings& Log() {
    static Strings log;
    return log;
}

std::string KindOf(const IEntity* entity) {
    const auto* character = dynamic_cast<const ILocationCharacterModel*>(entity);
    return character ? character->AvatarId() : "?";
}

// Logs the kind of every character it is awarded to, and whether the bag came along.
class RecordingReward final : public Reward {
public:
    using Reward::Reward;
    RewardResultPtr Award(IEntity* entity, const IArguments* arguments) const override {
        Log().push_back(KindOf(entity) + (arguments ? " with bag" : ""));
        return std::make_shared<EmptyRewardResult>(Type());
    }
};

// Holds for dead characters and logs whom it was asked about.
class DeadRequirement final : public Requirement {
public:
    using Requirement::Requirement;
    bool Check(const IEntity* entity, const IArguments*) const override {
        Log().push_back("checked " + KindOf(entity));
        return dynamic_cast<const ILocationCharacterModel&>(*entity).IsDead();
    }
};

// The shell's content (the profile needs its resources and ranks) with a location and loot.
std::string Document() {
    const auto document = engine::Json::ParseNode(
        engine::Files::ReadAllText(engine::SourceTree() / "tests/fixtures/shell/content.json"));
    document->Set("locations", Node(R"({"arena":)" + testing::LocationJson() + "}"));
    document->Set("loot_objects", Node(R"({"crate": {"creation_reward": {"type": "empty"}}})"));
    document->Set("inventories", Node(R"({"bag": {"cells": {"0": {"type": "simple"}, "1": {"type": "simple"}}}})"));
    document->Set("inventory_stacks", Node(R"({"ammo": {"type": "limited", "max_amount": 50},
        "bandage": {"type": "limited", "max_amount": 5}})"));
    return engine::Json::Write(document);
}

class LocationRulesTest : public ::testing::Test {
protected:
    LocationRulesTest() : content(LocationContent::WholeDocument{Document()}) {
        FactoryManager::Factory().AddVariant<IReward, RecordingReward>("recording");
        FactoryManager::Factory().AddVariant<IRequirement, DeadRequirement>("dead");
        Log().clear();
        location = content.Model("arena");
        player = std::make_unique<Player>("0", content.Database(), *content.clock, Node("{}"));
        player->AddProperty("character", playerCharacter);
        bag.AddEntity("location", location.get());
    }

    std::shared_ptr<FakeLocationCharacter> Add(const std::string& kind, double health, engine::Vector3 position = {}) {
        auto character = std::make_shared<FakeLocationCharacter>(kind, position, "");
        character->health = health;
        LocationContent::CharactersOf(*location).Add(character);
        return character;
    }
    static std::shared_ptr<IInventories> Carrying(const std::string& stackId) {
        auto inventories = std::make_shared<Inventories>(nullptr, RawNode::Make());
        inventories->AddInventory(Inventories::BuildInventory(nullptr, "bag", 0, RawNode::Make()));
        auto stack = BuildInventoryStack(stackId, Node(R"({"amount": 1})"));
        inventories->Add(*stack);
        return inventories;
    }
    static bool Check(std::string_view json, const IEntity* entity, const IArguments* arguments = nullptr) {
        return BuildTyped<IRequirement>(Node(json))->Check(entity, arguments);
    }
    void Award(std::string_view json, const IArguments* arguments = nullptr) {
        BuildTyped<IReward>(Node(json))->Award(location.get(), arguments);
    }
    Strings Kinds() const {
        Strings kinds;
        for (const auto& [key, character] : location->Characters()->CharacterEntries())
            kinds.push_back(character->AvatarId() + (character->IsDead() ? " dead" : ""));
        return kinds;
    }

    LocationContent content;
    std::shared_ptr<LocationModel> location;
    std::unique_ptr<Player> player;
    std::shared_ptr<FakeLocationCharacter> playerCharacter = std::make_shared<FakeLocationCharacter>("player", engine::Vector3(0.0f), "");
    Arguments bag;
    Entity stranger{"stranger"};
};

TEST_F(LocationRulesTest, KindsOfTheLocationLookAtItsCharactersAndTriggers) {
    Add("wolf", 0);
    const auto alive = Add("wolf", 5);
    Add("bear", 0);
    EXPECT_FALSE(Check(R"({"type": "all_character_avatars_dead", "avatar": "wolf"})", location.get()));
    EXPECT_TRUE(Check(R"({"type": "all_character_avatars_dead", "avatar": "bear"})", location.get()));
    EXPECT_TRUE(Check(R"({"type": "all_character_avatars_dead", "avatar": "fox"})", location.get()));
    alive->health = 0;
    EXPECT_TRUE(Check(R"({"type": "all_character_avatars_dead", "avatar": "wolf"})", location.get()));
    EXPECT_TRUE(Check(R"({"type": "character_avatar_contain", "avatar": "wolf"})", location.get()))
        << "dead characters still count";
    EXPECT_FALSE(Check(R"({"type": "character_avatar_contain", "avatar": "fox"})", location.get()));
    location->SetTrigger("gate", true);
    EXPECT_TRUE(Check(R"({"type": "trigger_location", "trigger_id": "gate"})", location.get()));
    EXPECT_FALSE(Check(R"({"type": "trigger_location", "trigger_id": "door"})", location.get()));
    for (const char* kind : {"all_character_avatars_dead", "character_avatar_contain", "avatar_loot_item", "trigger_location"})
        EXPECT_THROW(Check(R"({"type": ")" + std::string(kind) + R"(", "avatar": "wolf"})", &stranger),
                     engine::InvalidCastError)
            << kind;
}

TEST_F(LocationRulesTest, ALootItemIsLookedForInTheFirstCharacterOfTheKind) {
    Add("wolf", 5)->inventories = Carrying("ammo");
    Add("wolf", 5)->inventories = Carrying("bandage");
    EXPECT_TRUE(Check(R"({"type": "avatar_loot_item", "avatar": "wolf", "item": "ammo"})", location.get()));
    EXPECT_FALSE(Check(R"({"type": "avatar_loot_item", "avatar": "wolf", "item": "bandage"})", location.get()))
        << "only the first wolf is searched";
    EXPECT_THROW(Check(R"({"type": "avatar_loot_item", "avatar": "fox", "item": "ammo"})", location.get()),
                 engine::InvalidOperationError);
}

TEST_F(LocationRulesTest, PlayerDetectorsMeasureFromThePlayersCharacterToTheFirstMatch) {
    Add("wolf", 5, {3, 0, 4});
    Add("wolf", 5, {0, 0, 1});
    auto far = std::make_shared<LootObjectModel>("crate", Node(R"({"creation_reward": {"type": "empty"}})"), RawNode::Make());
    far->SetPosition({0, 0, 5});
    location->LootObjects()->AddItem(far);
    location->LootObjects()->AddItem(
        std::make_shared<LootObjectModel>("crate", Node(R"({"creation_reward": {"type": "empty"}})"), RawNode::Make()));
    struct Case {
        const char* requirement;
        bool holds;
    };
    for (const auto& c : {Case{R"({"type": "avatar_radius_detector_with_player", "avatar_id": "wolf", "radius": 5})", true},
                          Case{R"({"type": "avatar_radius_detector_with_player", "avatar_id": "wolf", "radius": 4.99})", false},
                          Case{R"({"type": "loot_object_radius_detector_with_player", "loot_object_id": "crate", "radius": 5})", true},
                          Case{R"({"type": "loot_object_radius_detector_with_player", "loot_object_id": "crate", "radius": 4.9})", false}})
        EXPECT_EQ(Check(c.requirement, player.get(), &bag), c.holds) << c.requirement;
    for (const char* requirement : {R"({"type": "avatar_radius_detector_with_player", "avatar_id": "fox"})",
                                    R"({"type": "loot_object_radius_detector_with_player", "loot_object_id": "vase"})"}) {
        EXPECT_THROW(Check(requirement, player.get(), &bag), engine::NullReferenceError) << "no match: " << requirement;
        EXPECT_THROW(Check(requirement, player.get()), engine::NullReferenceError) << "no bag: " << requirement;
        EXPECT_THROW(Check(requirement, &stranger, &bag), engine::NullReferenceError) << "no player: " << requirement;
        Arguments empty;
        EXPECT_THROW(Check(requirement, player.get(), &empty), engine::KeyNotFoundError) << requirement;
        Arguments wrong;
        wrong.AddEntity("location", &stranger);
        EXPECT_THROW(Check(requirement, player.get(), &wrong), engine::NullReferenceError) << requirement;
    }
}

TEST_F(LocationRulesTest, LocationRewardsReachEveryCharacterClearTheDeadOfAKindAndLayCorpses) {
    Add("wolf", 0);
    Add("bear", 0);
    Add("wolf", 5);
    Award(R"({"type": "location_all_characters", "reward": {"type": "recording"}})", &bag);
    EXPECT_EQ(Log(), (Strings{"wolf with bag", "bear with bag", "wolf with bag"}));
    Log().clear();
    Award(R"({"type": "location_clear_avatars", "requirement": {"type": "dead"}})");
    EXPECT_TRUE(Log().empty()) << "no kinds listed: nobody is checked";
    Award(R"({"type": "location_clear_avatars", "avatars": ["wolf"], "requirement": {"type": "dead"}})");
    EXPECT_EQ(Log(), (Strings{"checked wolf", "checked wolf"}));
    EXPECT_EQ(Kinds(), (Strings{"bear dead", "wolf"}));

    Arguments point;
    point.AddDouble("px", 1.5);
    point.AddDouble("pz", -2);
    Award(R"({"type": "location_dead_avatar", "avatar": "fox", "x_argument": "px", "y_argument": "py", "z_argument": "pz"})",
          &point);
    Award(R"({"type": "location_dead_avatar", "avatar": "fox", "x_argument": "px"})", &bag);
    EXPECT_THROW(Award(R"({"type": "location_dead_avatar", "avatar": "fox"})"), engine::NullReferenceError);
    EXPECT_EQ(Kinds(), (Strings{"bear dead", "wolf", "fox dead", "fox dead"}));
    const auto& characters = LocationContent::CharactersOf(*location);
    EXPECT_EQ(characters.At(2)->position, engine::Vector3(1.5f, 0, -2));
    EXPECT_EQ(characters.At(3)->position, engine::Vector3(0, 0, 0)) << "coordinates the bag lacks are 0";
    EXPECT_TRUE(characters.At(3)->initedPosition);
    EXPECT_THROW(BuildTyped<IReward>(Node(R"({"type": "location_all_characters"})")), engine::KeyNotFoundError);
    EXPECT_THROW(BuildTyped<IReward>(Node(R"({"type": "location_all_characters", "reward": {"type": "empty"}})"))
                     ->Award(&stranger, nullptr),
                 engine::KeyNotFoundError);
}

}  // namespace
}  // namespace game
