/*
 * Builds requirements and rewards from JSON and runs them against a small location, checking their
 * answers, the characters left behind and the errors raised. The two logging rules write to one
 * shared log, so a test can see which characters a composite rule visited and in what order. The
 * fixture registers those rules, clears the log and puts the location into an argument bag. Tests
 * then fill the location with characters and loot before checking or awarding, and many
 * expectations depend on the order in which the characters were created.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/errors.h"
#include "engine/json/json.h"
#include "game/characters/inventory/inventory_content.h"
#include "game/rules/arguments.h"
#include "game/rules/requirement.h"
#include "game/rules/reward.h"
#include "game/shell/profile/player.h"
#include "tests/game/location/location_model_support.h"

namespace game {
namespace {

using game::testing::LocationContent;
using Strings = std::vector<std::string>;

RawNodePtr Node(std::string_view json) { return engine::Json::ParseNode(json); }

// The log is a function-local static because the factory builds the rules from JSON and a test has
// no handle on the instances. It outlives a single test, so the fixture clears it for each one.
Strings& Log() {
    static Strings log;
    return log;
}

// A null pointer or an entity that is not a character gives "?", because the pointer form of
// dynamic_cast returns null instead of throwing.
std::string KindOf(const IEntity* entity) {
    const auto* character = dynamic_cast<const CharacterModel*>(entity);
    return character ? character->AvatarId() : "?";
}

// Logs the kind of every character it is awarded to, and whether the bag came along.
class RecordingReward final : public Reward {
public:
    using Reward::Reward;
    // Records only whether a bag was passed, not what is in it, which is enough to see that an
    // outer reward hands its arguments on.
    RewardResultPtr Award(IEntity* entity, const IArguments* arguments) const override {
        Log().push_back(KindOf(entity) + (arguments ? " with bag" : ""));
        return std::make_shared<EmptyRewardResult>(Type());
    }
};

// Holds for dead characters and logs whom it was asked about.
class DeadRequirement final : public Requirement {
public:
    using Requirement::Requirement;
    // The entry is logged before the cast, so a visit is recorded even when the entity is not a
    // character. In that case the reference form of dynamic_cast throws std::bad_cast.
    bool Check(const IEntity* entity, const IArguments*) const override {
        Log().push_back("checked " + KindOf(entity));
        return dynamic_cast<const CharacterModel&>(*entity).IsDead();
    }
};

// A location with loot containers; the characters' document brings the kinds and the profile's
// sections.
std::string Sections() {
    // Returns a fragment without outer braces: the text after the location record first closes
    // "locations" and then adds "loot_objects" as a sibling section.
    return R"("locations": {"arena": )" + testing::LocationJson() + R"(},
        "loot_objects": {"crate": {"creation_reward": {"type": "empty"}}})";
}

class LocationRulesTest : public ::testing::Test {
protected:
    // The two variants have to be registered before a test parses JSON that names "log_kind" or
    // "dead", since the factory looks the type up while building. GoogleTest creates a new fixture
    // for each test, so the location, player and bag start fresh.
    LocationRulesTest() : content(Sections()) {
        FactoryManager::Factory().AddVariant<IReward, RecordingReward>("log_kind");
        FactoryManager::Factory().AddVariant<IRequirement, DeadRequirement>("dead");
        Log().clear();
        location = content.Model("arena");
        player = std::make_unique<Player>("0", content.Database(), *content.clock, Node("{}"));
        playerCharacter = character_test::CharacterContent::Make("player");
        player->AddProperty("character", playerCharacter);
        // The bag is given a raw pointer. The location member is declared before the bag and is
        // therefore destroyed after it.
        bag.AddEntity("location", location.get());
    }

    // Health is set after creation, so passing 0 turns a character that was created normally into
    // a dead one. The new character joins the end of the location's collection, and the tests use
    // that order to tell first from second.
    std::shared_ptr<CharacterModel> Add(const std::string& kind, double health, engine::Vector3 position = {}) {
        auto character = location->Characters()->CreateCharacter(kind, position, nullptr, 0, "", 0);
        (*character->Stats())["health"].SetAmount(health);
        return character;
    }
    static void Carry(CharacterModel& character, const std::string& stackId) {
        character.Inventories()->Add(*BuildInventoryStack(stackId, Node(R"({"amount": 1})")));
    }
    // The requirement is a temporary that lives until the end of the full expression, so each call
    // parses and builds a new one.
    static bool Check(std::string_view json, const IEntity* entity, const IArguments* arguments = nullptr) {
        return BuildTyped<IRequirement>(Node(json))->Check(entity, arguments);
    }
    // The target is the fixture's location; a test that needs another target builds the reward
    // itself.
    void Award(std::string_view json, const IArguments* arguments = nullptr) {
        BuildTyped<IReward>(Node(json))->Award(location.get(), arguments);
    }
    // Lists the characters in collection order with a " dead" suffix, so one comparison covers who
    // was removed, who was added, and the order and state of the rest.
    Strings Kinds() const {
        Strings kinds;
        for (const auto& character : *location->Characters())
            kinds.push_back(character->AvatarId() + (character->IsDead() ? " dead" : ""));
        return kinds;
    }

    LocationContent content;
    std::shared_ptr<LocationModel> location;
    std::unique_ptr<Player> player;
    std::shared_ptr<CharacterModel> playerCharacter;
    Arguments bag;
    // A plain entity that is neither a location, a player nor a character, used to provoke the
    // errors for a wrong target.
    Entity stranger{"stranger"};
};

TEST_F(LocationRulesTest, KindsOfTheLocationLookAtItsCharactersAndTriggers) {
    // One dead and one living bot plus a dead scout: the living bot alone makes the check for bots
    // fail, while scouts pass. No bird exists, and the check holds for that empty set too.
    Add("bot", 0);
    const auto alive = Add("bot", 5);
    Add("scout", 0);
    EXPECT_FALSE(Check(R"({"type": "all_character_avatars_dead", "avatar": "bot"})", location.get()));
    EXPECT_TRUE(Check(R"({"type": "all_character_avatars_dead", "avatar": "scout"})", location.get()));
    EXPECT_TRUE(Check(R"({"type": "all_character_avatars_dead", "avatar": "bird"})", location.get()));
    (*alive->Stats())["health"].SetAmount(0);
    EXPECT_TRUE(Check(R"({"type": "all_character_avatars_dead", "avatar": "bot"})", location.get()));
    EXPECT_TRUE(Check(R"({"type": "character_avatar_contain", "avatar": "bot"})", location.get()))
        << "dead characters still count";
    EXPECT_FALSE(Check(R"({"type": "character_avatar_contain", "avatar": "bird"})", location.get()));
    location->SetTrigger("gate", true);
    EXPECT_TRUE(Check(R"({"type": "trigger_location", "trigger_id": "gate"})", location.get()));
    EXPECT_FALSE(Check(R"({"type": "trigger_location", "trigger_id": "door"})", location.get()));
    // The shared JSON has no "item" and no "trigger_id", yet each kind is expected to report the
    // failed cast of the target, not a missing key.
    for (const char* kind : {"all_character_avatars_dead", "character_avatar_contain", "avatar_loot_item", "trigger_location"})
        EXPECT_THROW(Check(R"({"type": ")" + std::string(kind) + R"(", "avatar": "bot"})", &stranger),
                     engine::InvalidCastError)
            << kind;
}

TEST_F(LocationRulesTest, ALootItemIsLookedForInWhatTheFirstCharacterOfTheKindCarries) {
    Carry(*Add("scout", 5), "pistol");
    Add("scout", 5);
    // Index 1 is the second scout, because the collection keeps creation order. The torch goes to
    // it so that a search through all scouts would find the torch and fail the test.
    Carry(*location->Characters()->Values()[1], "torch");
    EXPECT_TRUE(Check(R"({"type": "avatar_loot_item", "avatar": "scout", "item": "pistol"})", location.get()));
    EXPECT_FALSE(Check(R"({"type": "avatar_loot_item", "avatar": "scout", "item": "torch"})", location.get()))
        << "only the first scout is searched";
    Add("bot", 5);
    // Nothing was handed to this bot in the test, so the wood comes with its creation.
    EXPECT_TRUE(Check(R"({"type": "avatar_loot_item", "avatar": "bot", "item": "wood"})", location.get()));
    EXPECT_FALSE(Check(R"({"type": "avatar_loot_item", "avatar": "bot", "item": "vest"})", location.get()))
        << "a worn vest is not carried";
    // With no character of the kind there is nothing to search, and the check throws instead of
    // answering false. The "all dead" check above answers true in the same situation.
    EXPECT_THROW(Check(R"({"type": "avatar_loot_item", "avatar": "bird", "item": "wood"})", location.get()),
                 engine::InvalidOperationError);
}

TEST_F(LocationRulesTest, PlayerDetectorsMeasureFromThePlayersCharacterToTheFirstMatch) {
    // The first bot is sqrt(9 + 16) = 5 away from the player's character and the second only 1.
    // Radius 4.99 must fail although the second bot is well inside it, which proves that the first
    // match decides and not the nearest.
    Add("bot", 5, {3, 0, 4});
    Add("bot", 5, {0, 0, 1});
    auto far = std::make_shared<LootObjectModel>("crate", Node(R"({"creation_reward": {"type": "empty"}})"), RawNode::Make());
    // The first crate is also exactly 5 away, so radius 5 holding shows that the limit is
    // inclusive. The crate added after it is given no position and must not affect the answer.
    far->SetPosition({0, 0, 5});
    location->LootObjects()->AddItem(far);
    location->LootObjects()->AddItem(
        std::make_shared<LootObjectModel>("crate", Node(R"({"creation_reward": {"type": "empty"}})"), RawNode::Make()));
    struct Case {
        const char* requirement;
        bool holds;
    };
    for (const auto& c : {Case{R"({"type": "avatar_radius_detector_with_player", "avatar_id": "bot", "radius": 5})", true},
                          Case{R"({"type": "avatar_radius_detector_with_player", "avatar_id": "bot", "radius": 4.99})", false},
                          Case{R"({"type": "loot_object_radius_detector_with_player", "loot_object_id": "crate", "radius": 5})", true},
                          Case{R"({"type": "loot_object_radius_detector_with_player", "loot_object_id": "crate", "radius": 4.9})", false}})
        EXPECT_EQ(Check(c.requirement, player.get(), &bag), c.holds) << c.requirement;
    // Neither requirement names a radius, because each call has to fail before a distance could
    // matter.
    for (const char* requirement : {R"({"type": "avatar_radius_detector_with_player", "avatar_id": "bird"})",
                                    R"({"type": "loot_object_radius_detector_with_player", "loot_object_id": "vase"})"}) {
        EXPECT_THROW(Check(requirement, player.get(), &bag), engine::NullReferenceError) << "no match: " << requirement;
        EXPECT_THROW(Check(requirement, player.get()), engine::NullReferenceError) << "no bag: " << requirement;
        EXPECT_THROW(Check(requirement, &stranger, &bag), engine::NullReferenceError) << "no player: " << requirement;
        // An existing bag without the "location" key gives a key error, unlike a null bag, which
        // gives a null reference.
        Arguments empty;
        EXPECT_THROW(Check(requirement, player.get(), &empty), engine::KeyNotFoundError) << requirement;
        Arguments wrong;
        // Here the key is present but its entity is not a location, and that again ends in a null
        // reference error.
        wrong.AddEntity("location", &stranger);
        EXPECT_THROW(Check(requirement, player.get(), &wrong), engine::NullReferenceError) << requirement;
    }
}

TEST_F(LocationRulesTest, LocationRewardsReachEveryCharacterClearTheDeadOfAKindAndLayCorpses) {
    Add("bot", 0);
    Add("scout", 0);
    Add("bot", 5);
    // The inner reward reaches dead and living characters alike, in collection order, and each
    // call receives the same bag.
    Award(R"({"type": "location_all_characters", "reward": {"type": "log_kind"}})", &bag);
    EXPECT_EQ(Log(), (Strings{"bot with bag", "scout with bag", "bot with bag"}));
    Log().clear();
    Award(R"({"type": "location_clear_avatars", "requirement": {"type": "dead"}})");
    EXPECT_TRUE(Log().empty()) << "no kinds listed: nobody is checked";
    // Both bots are checked but only the dead one is removed. The dead scout stays because its
    // kind is not listed, and it is not even asked about.
    Award(R"({"type": "location_clear_avatars", "avatars": ["bot"], "requirement": {"type": "dead"}})");
    EXPECT_EQ(Log(), (Strings{"checked bot", "checked bot"}));
    EXPECT_EQ(Kinds(), (Strings{"scout dead", "bot"}));

    Arguments point;
    // The bag has "px" and "pz" but not the "py" that the reward names, so the corpse lands at
    // (1.5, 0, -2).
    point.AddDouble("px", 1.5);
    point.AddDouble("pz", -2);
    Award(R"({"type": "location_dead_avatar", "avatar": "bird", "x_argument": "px", "y_argument": "py", "z_argument": "pz"})",
          &point);
    // This bag holds only the location, so "px" is not found, and the y and z argument names are
    // left out of the JSON altogether. The corpse is still laid, at the origin.
    Award(R"({"type": "location_dead_avatar", "avatar": "bird", "x_argument": "px"})", &bag);
    // A null bag is an error, unlike a bag that lacks the keys. No corpse is left by the failed
    // call: the list below has two birds, not three.
    EXPECT_THROW(Award(R"({"type": "location_dead_avatar", "avatar": "bird"})"), engine::NullReferenceError);
    EXPECT_EQ(Kinds(), (Strings{"scout dead", "bot", "bird dead", "bird dead"}));
    const auto characters = location->Characters()->Values();
    EXPECT_EQ(characters[2]->Position(), engine::Vector3(1.5f, 0, -2));
    EXPECT_EQ(characters[3]->Position(), engine::Vector3(0, 0, 0)) << "coordinates the bag lacks are 0";
    // The position counts as initialised even when all three coordinates fell back to 0.
    EXPECT_TRUE(characters[3]->InitedPosition());
    // The missing inner reward is found while building, so a bad record fails before anything is
    // awarded. A wrong target, in the next check, fails only on awarding, and with a key error
    // where the requirements gave a cast error.
    EXPECT_THROW(BuildTyped<IReward>(Node(R"({"type": "location_all_characters"})")), engine::KeyNotFoundError);
    EXPECT_THROW(BuildTyped<IReward>(Node(R"({"type": "location_all_characters", "reward": {"type": "empty"}})"))
                     ->Award(&stranger, nullptr),
                 engine::KeyNotFoundError);
}

}  // namespace
}  // namespace game
