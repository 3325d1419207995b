/*
 * Answers the bots' queries from plain public containers that a test fills and inspects.
 * FakeBotWorld installs itself as the IBotWorld instance and keeps one body record for each
 * character it makes. Asking it for an action creates a fake one and moves nothing; StepActions
 * later looks at the head of each character's queue and applies the effect. BotContent prepares
 * the factory and the content document, then builds the player, location and world from them, and
 * depends on its member order to do so. The world, the references and the rule log are reached
 * through globals, so one set of them is in force at a time.
 */
#pragma once

// Shared by the bot tests and the behaviour bench: a stand-in world of characters, their bodies,
// memory and actions, over which behaviours, selectors and conditions run; a small action system
// that walks followers and lands strikes; test rule kinds that record what they were asked.

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/errors.h"
#include "engine/base/source_tree.h"
#include "engine/io/files.h"
#include "engine/json/json.h"
#include "engine/physics/ray.h"
#include "game/ai/behaviour.h"
#include "game/ai/bot_world.h"
#include "game/characters/character_model.h"
#include "game/characters/entity_action.h"
#include "game/characters/inventory/inventories.h"
#include "game/core/factory_manager.h"
#include "game/core/references.h"
#include "game/location/location_description.h"
#include "game/location/location_model.h"
#include "game/rules/requirement.h"
#include "game/rules/reward.h"
#include "game/rules/rule_services.h"
#include "game/shell/profile/player.h"
#include "game/shell/requests/request_manager.h"
#include "game/zone/i_vorx.h"
#include "tests/game/characters/goods_fixture.h"
#include "tests/game/location/location_test_support.h"
#include "tests/support/bare_character.h"

namespace bot_test {

using namespace game;

inline RawNodePtr Node(std::string_view json) { return engine::Json::ParseNode(json); }

// What the test rule kinds saw, and what they answer.
struct RuleLog {
    // A name that was not set reads as false and is added by the lookup, so requirements fail
    // unless a test says otherwise.
    std::map<std::string, bool> answers;
    std::vector<std::string> events;
};
// A static local of an inline function is one object across the whole program, so the rules and
// the test see the same log. BotContent empties it while preparing.
inline RuleLog& Rules() {
    static RuleLog log;
    return log;
}

// {"type":"answer","name":N}: holds while answers[N] is set; logs "check:N:<entity id>:<args>".
class AnswerRequirement final : public Requirement {
public:
    explicit AnswerRequirement(const RawNodePtr& node) : Requirement(node), _name(GetString(node, "name", "")) {}
    // The last part of the entry is "none" for null arguments, "args" when x is 0, and "x=" with
    // its whole part otherwise.
    bool Check(const IEntity* entity, const IArguments* arguments) const override {
        std::string args = arguments ? "args" : "none";
        // The cast cuts off the fraction: x = 2.7 logs "x=2", and 0.5 passes the test for non-zero
        // yet logs "x=0".
        if (arguments && arguments->GetDouble("x") != 0) args = "x=" + std::to_string(int(arguments->GetDouble("x")));
        // A null entity is allowed and logged as "null", so a test can tell that a rule was asked
        // without one.
        Rules().events.push_back("check:" + _name + ":" + (entity ? entity->Id() : "null") + ":" + args);
        return Rules().answers[_name];
    }

private:
    std::string _name;
};

// {"type":"note","name":N}: logs "award:N:<entity id>".
class NoteReward final : public Reward {
public:
    explicit NoteReward(const RawNodePtr& node) : Reward(node), _name(GetString(node, "name", "")) {}
    // Gives nothing to the entity; the log entry is the whole effect, and the empty result carries
    // the reward's own type.
    RewardResultPtr Award(IEntity* entity, const IArguments*) const override {
        Rules().events.push_back("award:" + _name + ":" + (entity ? entity->Id() : "null"));
        return std::make_shared<EmptyRewardResult>(Type());
    }

private:
    std::string _name;
};

// The actions the stand-in world builds: each logs its kind, finishes when told, and the follow
// walk closes in on its target in the world's steps.
class FakeAction : public EntityAction {
public:
    FakeAction(std::string type, CharacterModel& owner) : EntityAction(std::move(type), owner) {}
    void Init() override {}
    // Does nothing, so time alone does not finish a fake action; its effect and its end come from
    // outside.
    void Update(double) override {}
    // Opens the completion call to StepActions and to tests that want to end an action at a moment
    // of their choosing.
    void Complete() { CallCompleted(); }
};

// Keeps the arguments of the request for a test to read, and the arrival mark that Followed
// reports.
class FakeFollowAction final : public FakeAction {
public:
    FakeFollowAction(FollowKind kind, CharacterModel& owner, CharacterModel& target, float speed, bool isPlayer)
        : FakeAction("follow", owner), kind(kind), target(&target), speed(speed), isPlayer(isPlayer) {}
    FollowKind kind;
    // Not owned. StepActions reads the target's body through it, so the character has to stay
    // alive as long as the action; the world frees its characters only when it is destroyed.
    CharacterModel* target;
    // Recorded for the test to check; the walk in StepActions covers the same distance whatever
    // this says.
    float speed;
    bool isPlayer;
    // Set by StepActions on arrival. An action that a test completes by hand keeps it false, and
    // so counts as ended without reaching the target.
    bool followed = false;
};

// An attack with whatever weapon the owner holds. It shares the type string "attack" with the
// strike below, so StepActions tells the two apart by class.
class FakeAttackAction final : public FakeAction {
public:
    FakeAttackAction(CharacterModel& owner, CharacterModel& target) : FakeAction("attack", owner), target(&target) {}
    CharacterModel* target;
};

// An attack with a weapon chosen by the caller, whose id is kept for the test to read.
class FakeStrikeAction final : public FakeAction {
public:
    FakeStrikeAction(CharacterModel& owner, CharacterModel& target, std::string weapon)
        : FakeAction("attack", owner), target(&target), weapon(std::move(weapon)) {}
    CharacterModel* target;
    std::string weapon;
};

// Names the lock by source and key and holds no pointer to it. The entry is looked up again when
// the action is stepped, so it has to stay in the world's map until then.
class FakeUnlockAction final : public FakeAction {
public:
    FakeUnlockAction(CharacterModel& owner, BotLootSource source, std::string key)
        : FakeAction("bot_unlock_loot", owner), source(source), key(std::move(key)) {}
    BotLootSource source;
    std::string key;
};

// StepActions goes straight to the last corner; the ones in between serve only a test that
// inspects the path.
class FakeMovePathAction final : public FakeAction {
public:
    FakeMovePathAction(CharacterModel& owner, std::vector<engine::Vector3> corners, float speed)
        : FakeAction("move_path", owner), corners(std::move(corners)), speed(speed) {}
    std::vector<engine::Vector3> corners;
    float speed;
};

// One character's body and memory as the world answers for it.
struct FakeBody {
    engine::Vector3 position{0.0f};
    engine::Vector3 rotation{0.0f};
    std::string avatarId = "bot";
    double tsCreate = 0;
    // A stat exists only if it is listed here. Reading or setting one that is not listed throws,
    // so a body starts with health alone.
    std::map<std::string, double> stats{{"health", 100}};
    // Kept apart from the amounts, so a stat can exist without a ceiling; asking for that ceiling
    // throws a different error from asking for an unknown stat.
    std::map<std::string, double> maxima;
    // As with stats, a state has to be listed, even as false, before it can be read or set.
    std::map<std::string, bool> states;
    // Unlike stats and states, a variable that is absent reads as 0.
    std::map<std::string, double> vars;
    // Replacement names for triggers; a name without an entry stands for itself.
    std::map<std::string, std::string> triggers;
    // The world's setters keep this and targetIndex from both being set: choosing the player
    // clears the index, and choosing an index clears this flag.
    bool targetPlayer = false;
    std::string targetIndex;
    std::int32_t aggressionLevel = 0;
    std::string lastAvatarId;
    bool chasing = false;
    double startChasing = 0;
    BattleDecision decision = BattleDecision::Fight;
    TargetLootType lootType = TargetLootType::Loot;
    float dmgConfidence = 0;
    float defConfidence = 0;
    double chasingDuration = 0;
    // Null means unarmed, and MakeAttackAction then gives no action.
    std::shared_ptr<const WeaponDescription> weapon;
    // Grows by one id for each switch asked for; the weapon field above is left as it was.
    std::vector<std::string> defaultWeapons;
    // The initialiser runs for each body, so no two characters share an inventory unless a test
    // assigns them the same one.
    std::shared_ptr<Inventories> equip = goods_test::MakeInventories({"equip"});
    std::shared_ptr<Inventories> inventories = goods_test::MakeInventories({"bag3"});
    double impassiveDuration = 0;
    // The bushes it stands in, in its set's order.
    std::vector<BotWorldObject> bushes;
    BotAttacker lastAttacker;
    float additionDmgComparator = 0;
    float additionDefComparator = 0;
    // Pairs of code and index, in the order the animations were called.
    std::vector<std::pair<std::int32_t, std::int32_t>> animations;
    std::int32_t fakeAttacks = 0;
    std::string behaviour;
};

// A loot object or container as the stand-in world holds it.
struct FakeLoot {
    std::shared_ptr<Inventories> inventories = goods_test::MakeInventories({"bag3"});
    // Counts direct UnlockLoot calls as well as unlock actions carried out by StepActions.
    std::int32_t unlocks = 0;
};

// A running zone match as the bots read it: two circles the test moves by hand.
class FakeVorx final : public IVorx {
public:
    const std::string& Id() const override { return id; }
    const VorxZone& BlueVorxZone() const override { return blue; }
    const VorxZone& WhiteVorxZone() const override { return white; }
    bool IsChanged() const override { return isChanged; }
    double FinalZoneStateTs() const override { return finalZoneStateTs; }

    std::string id = "vorx_0";
    // Both circles start at the origin and unbounded, so a test that leaves them alone puts no
    // limit on the bots' positions.
    VorxZone blue{{0.0f, 0.0f}, VorxZone::Unbounded};
    VorxZone white{{0.0f, 0.0f}, VorxZone::Unbounded};
    bool isChanged = false;
    // Lies far past the world's clock, which starts at 0, so the final state is still ahead unless
    // a test sets it otherwise.
    double finalZoneStateTs = 1e9;
};

// A location of 100 × 100 world units, x and z in [-50, 50], with two chest points and two
// building entrances.
inline std::shared_ptr<const LocationDescription> SmallLocation() {
    // Builds twelve entries, three shifts and a scale for each of three layers, all with amount 0.
    // Each ends in a comma, which is why this text has to come before the fixed fields and not
    // after them.
    std::string noise;
    for (const char* layer : {"a", "b", "c"}) {
        for (const char* axis : {"x", "y", "z"})
            noise += std::string("\"noise_shift_") + layer + "_" + axis + R"(": {"type": "single", "amount": 0}, )";
        noise += std::string("\"noise_scale_") + layer + R"(": {"type": "single", "amount": 0}, )";
    }
    // Twelve chunks less a border of one on either side, at scale 10, give (12 - 2) * 10 = 100
    // units along each axis.
    return std::make_shared<const LocationDescription>("arena", engine::Json::ParseNode("{" + noise + R"(
        "chunk_res": 2, "chunk_scale": 10, "chunks_count_x": 12, "chunks_count_z": 12, "chunk_border": 1,
        "chest_loot_points": {"chest_a": [10, 0], "chest_b": [-20, 5]},
        "building_enter_points": [[30, 30], [-5, 8]]})"));
}

class FakeBotWorld final : public IBotWorld {
public:
    // Makes this the instance that the code under test finds, so a world has to exist before any
    // behaviour runs.
    FakeBotWorld() { IBotWorld::SetInstance(this); }
    ~FakeBotWorld() override { IBotWorld::SetInstance(nullptr); }
    // Copying is ruled out because the destructor of a second object would clear the global
    // instance while the first was still in use.
    FakeBotWorld(const FakeBotWorld&) = delete;
    FakeBotWorld& operator=(const FakeBotWorld&) = delete;

    // The one place a character is made, so a change of the model's construction stays here.
    CharacterModel& Add(const std::string& id, bool inLocation = true,
                        const RawNodePtr& body = game::testing::BareCharacterBody()) {
        // Held by unique_ptr so that a character's address survives growth of the vector. The body
        // map is keyed by that address, and the location list and actions keep it as a raw
        // pointer.
        auto& character = *_characters.emplace_back(std::make_unique<CharacterModel>(id, body, RawNode::Make()));
        // Looking the key up creates the default body. Body uses at() and would throw without this
        // line.
        _bodies[&character];
        // The id doubles as the location key. A character added outside the location still has a
        // body and is still stepped.
        if (inLocation) location.emplace_back(id, &character);
        return character;
    }
    // Throws std::out_of_range for a character that this world did not make. The reference stays
    // valid when others are added, since a std::map does not move its entries.
    FakeBody& Body(const CharacterModel& character) { return _bodies.at(&character); }
    const FakeBody& Body(const CharacterModel& character) const { return _bodies.at(&character); }
    // Takes the character out of the location list alone. The model, its body and its queued
    // actions remain, so references held by a test stay valid and StepActions goes on stepping it.
    void Leave(const CharacterModel& character) {
        std::erase_if(location, [&](const auto& entry) { return entry.second == &character; });
    }

    CharacterModel* PlayerCharacter(Player&) override { return playerCharacter; }
    void ForEachCharacter(LocationModel&,
                          FunctionRef<void(const std::string&, CharacterModel&)> visit) override {
        // Walks the live list in the order characters were added. A visitor that adds a character
        // to the location or removes one would invalidate this loop.
        for (const auto& [key, character] : location) visit(key, *character);
    }
    void ForEachLootObject(LocationModel&, const std::function<void(const BotWorldObject&)>& visit) override {
        for (const auto& loot : lootObjects) visit(loot);
    }
    void ForEachBush(LocationModel&, const std::function<void(const BotWorldObject&)>& visit) override {
        for (const auto& bush : bushes) visit(bush);
    }
    void ForEachResourceObject(LocationModel&, const std::function<void(const BotResourceObject&)>& visit) override {
        for (const auto& object : resourceObjects) visit(object);
    }
    engine::Vector3 LocationPoint(LocationModel&, const std::string& name) override {
        const auto it = locationPoints.find(name);
        if (it == locationPoints.end()) throw engine::KeyNotFoundError("no location point " + name);
        return it->second;
    }
    // Built on first use, once the registry is filled.
    const LocationDescription& DescriptionOf(LocationModel&) override {
        // A description that a test has assigned beforehand is kept; otherwise the small location
        // is built once and reused.
        if (!description) description = SmallLocation();
        return *description;
    }
    // The nearest box of the layer the ray enters within reach.
    std::optional<float> Raycast(engine::Vector3 origin, engine::Vector3 direction, float maxDistance,
                                 const std::string& layer) override {
        // Stays empty when no box qualifies. With boxes of the layer at distances 3 and 7, a reach
        // of 5 gives 3 and a reach of 2 gives nothing; a hit exactly at the reach counts.
        std::optional<float> nearest;
        for (const auto& [boxLayer, box] : colliders) {
            if (boxLayer != layer) continue;
            const auto hit = engine::IntersectRay(box, engine::Ray{origin, direction});
            if (hit && *hit <= maxDistance && (!nearest || *hit < *nearest)) nearest = hit;
        }
        return nearest;
    }
    // Returns the earliest match in location order, or null if no one passes, so a test can steer
    // the outcome by the order in which it adds characters.
    CharacterModel* FirstCharacter(LocationModel&, FunctionRef<bool(const std::string&, CharacterModel&)> test) override {
        for (const auto& [key, character] : location)
            if (test(key, *character)) return character;
        return nullptr;
    }
    // Compares the location key, not the character's id. The two are equal after Add but can
    // differ in entries a test writes into the list itself.
    CharacterModel* FindCharacter(LocationModel&, const std::string& index) override {
        for (const auto& [key, character] : location)
            if (key == index) return character;
        return nullptr;
    }
    bool CheckTrigger(LocationModel&, const std::string& trigger) override {
        return std::find(setTriggers.begin(), setTriggers.end(), trigger) != setTriggers.end();
    }
    engine::Vector3 Position(const CharacterModel& c) const override { return Body(c).position; }
    engine::Vector3 Rotation(const CharacterModel& c) const override { return Body(c).rotation; }
    void SetRotation(CharacterModel& c, engine::Vector3 rotation) override { Body(c).rotation = rotation; }
    void SetPosition(CharacterModel& c, engine::Vector3 position, bool sendEvent) override {
        // Recorded before the lock is looked at, so a test can see that a move was attempted even
        // when the position is held in place.
        positionEvents.push_back(sendEvent);
        if (!positionLocked) Body(c).position = position;
    }
    void ForEachBushOf(const CharacterModel& c, const std::function<void(const BotWorldObject&)>& visit) const override {
        for (const auto& bush : Body(c).bushes) visit(bush);
    }
    const std::string& AvatarId(const CharacterModel& c) const override { return Body(c).avatarId; }
    double TsCreate(const CharacterModel& c) const override { return Body(c).tsCreate; }
    // Throws instead of answering 0, so a stat that a test forgot to set up shows as an error and
    // not as a dead character.
    double StatAmount(const CharacterModel& c, const std::string& stat) const override {
        const auto& stats = Body(c).stats;
        const auto it = stats.find(stat);
        if (it == stats.end()) throw engine::KeyNotFoundError("no stat " + stat);
        return it->second;
    }
    double StatMaximum(const CharacterModel& c, const std::string& stat) const override {
        // Called for its exception: an unknown stat must be reported as missing before the missing
        // ceiling is considered.
        StatAmount(c, stat);
        const auto& maxima = Body(c).maxima;
        const auto it = maxima.find(stat);
        if (it == maxima.end()) throw engine::InvalidCastError("stat " + stat + " has no ceiling");
        return it->second;
    }
    // A state that is not listed throws rather than reading as inactive.
    bool StateActivated(const CharacterModel& c, const std::string& state) const override {
        const auto& states = Body(c).states;
        const auto it = states.find(state);
        if (it == states.end()) throw engine::KeyNotFoundError("no state " + state);
        return it->second;
    }
    const IInventories& Equip(const CharacterModel& c) const override { return *Body(c).equip; }
    const IInventories& Inventories(const CharacterModel& c) const override { return *Body(c).inventories; }
    std::shared_ptr<const WeaponDescription> Weapon(const CharacterModel& c) const override { return Body(c).weapon; }
    // Notes the request without arming the character; a test that wants the switch to take effect
    // sets the body's weapon itself.
    void SwitchDefaultWeapon(CharacterModel& c, const std::string& weaponId) override {
        Body(c).defaultWeapons.push_back(weaponId);
    }
    bool TargetPlayer(const CharacterModel& c) const override { return Body(c).targetPlayer; }
    const std::string& TargetIndex(const CharacterModel& c) const override { return Body(c).targetIndex; }
    double GetVar(const CharacterModel& c, const std::string& key) const override {
        const auto& vars = Body(c).vars;
        const auto it = vars.find(key);
        return it == vars.end() ? 0 : it->second;
    }
    std::string GetTrigger(const CharacterModel& c, const std::string& name) const override {
        const auto& triggers = Body(c).triggers;
        const auto it = triggers.find(name);
        // Falls back to the name it was asked for, so triggers work unmapped unless a test gives a
        // character its own.
        return it == triggers.end() ? name : it->second;
    }
    std::int32_t AggressionLevel(const CharacterModel& c) const override { return Body(c).aggressionLevel; }
    const std::string& LastAvatarId(const CharacterModel& c) const override { return Body(c).lastAvatarId; }
    bool ChasingProceess(const CharacterModel& c) const override { return Body(c).chasing; }
    double StartChasing(const CharacterModel& c) const override { return Body(c).startChasing; }
    game::BattleDecision BattleDecision(const CharacterModel& c) const override { return Body(c).decision; }
    game::TargetLootType TargetLootType(const CharacterModel& c) const override { return Body(c).lootType; }
    float DmgConfidence(const CharacterModel& c) const override { return Body(c).dmgConfidence; }
    float DefConfidence(const CharacterModel& c) const override { return Body(c).defConfidence; }
    double ChasingDuration(const CharacterModel& c) const override { return Body(c).chasingDuration; }
    double ImpassiveDuration(const CharacterModel& c) const override { return Body(c).impassiveDuration; }

    // Like the other Make methods, this creates the action and leaves queueing to the caller.
    // StepActions acts on it once it is at the head of its owner's queue.
    std::shared_ptr<IEntityAction> MakeFollowAction(FollowKind kind, CharacterModel& owner, CharacterModel& target,
                                                    float speedModifier, bool isPlayer) override {
        return std::make_shared<FakeFollowAction>(kind, owner, target, speedModifier, isPlayer);
    }
    bool Followed(const IEntityAction& action) const override {
        // Accepts follow actions alone; the reference cast throws std::bad_cast for any other
        // class.
        return dynamic_cast<const FakeFollowAction&>(action).followed;
    }
    std::shared_ptr<IEntityAction> MakeAttackAction(CharacterModel& owner, Player&, LocationModel&,
                                                    CharacterModel& target) override {
        // An unarmed owner gets null, and no attack is noted.
        if (!Body(owner).weapon) return nullptr;
        // Noted when the action is made, not when it lands, so the list counts attacks begun.
        attacks.emplace_back(owner.Id(), target.Id());
        return std::make_shared<FakeAttackAction>(owner, target);
    }
    std::shared_ptr<IEntityAction> MakeMovePathAction(CharacterModel& owner, std::vector<engine::Vector3> corners,
                                                      float speedModifier) override {
        return std::make_shared<FakeMovePathAction>(owner, std::move(corners), speedModifier);
    }
    // A straight path that ends where `pathEnd` says (at its target unless set); none while paths
    // are off or `pathEnd` gives none.
    std::optional<std::vector<engine::Vector3>> FindPath(LocationModel&, engine::Vector3 from,
                                                         engine::Vector3 to) override {
        // Every query is kept, including those that find no path, so a test can count how often a
        // bot asks.
        pathQueries.emplace_back(from, to);
        if (!pathsExist) return std::nullopt;
        // Without pathEnd the path from (0,0,0) to (5,0,0) is just those two points. If pathEnd
        // gives (3,0,0), the path ends there, short of the target.
        const auto end = pathEnd ? pathEnd(to) : std::optional<engine::Vector3>(to);
        if (!end) return std::nullopt;
        return std::vector<engine::Vector3>{from, *end};
    }
    double Now() const override { return now; }
    double FrameTime() const override { return frameTime; }

    void SetPlayerTarget(CharacterModel& c) override {
        Body(c).targetPlayer = true;
        Body(c).targetIndex.clear();
    }
    void SetTarget(CharacterModel& c, const std::string& index) override {
        Body(c).targetPlayer = false;
        Body(c).targetIndex = index;
    }
    // Leaves the body with neither the player nor another character as its target.
    void ClearTarget(CharacterModel& c) override { SetTarget(c, ""); }
    BotAttacker LastAttacker(const CharacterModel& c) const override { return Body(c).lastAttacker; }
    void SetBattleDecision(CharacterModel& c, game::BattleDecision d) override { Body(c).decision = d; }
    void SetChasingProceess(CharacterModel& c, bool chasing) override { Body(c).chasing = chasing; }
    void SetStartChasing(CharacterModel& c, double ts) override { Body(c).startChasing = ts; }
    // An unknown party gives an empty list and is not created by the question.
    std::vector<CharacterModel*> PartyMembers(LocationModel&, const std::string& party) override {
        const auto it = parties.find(party);
        return it == parties.end() ? std::vector<CharacterModel*>{} : it->second;
    }
    // Records the membership twice, in the world's list that PartyMembers reads and on the
    // character itself, so both views agree.
    void AddToParty(LocationModel&, const std::string& party, CharacterModel& c) override {
        parties[party].push_back(&c);
        c.SetParties(party);
    }
    void SetVar(CharacterModel& c, const std::string& key, double value) override {
        // Negative values are raised to 0: setting -3 stores 0.
        Body(c).vars[key] = std::max(0.0, value);
    }
    void SetStatAmount(CharacterModel& c, const std::string& stat, double amount) override {
        // Called for its exception. Without it the assignment below would quietly create a stat
        // the character does not have.
        StatAmount(c, stat);
        Body(c).stats[stat] = amount;
    }
    void SetStateActivated(CharacterModel& c, const std::string& state, bool activated) override {
        // Serves the same purpose as the lookup in SetStatAmount: an unknown state must throw, not
        // come into being.
        StateActivated(c, state);
        Body(c).states[state] = activated;
    }
    void CallAnimation(CharacterModel& c, std::int32_t code, std::int32_t index) override {
        Body(c).animations.emplace_back(code, index);
    }
    void CallFakeAttackAnimation(CharacterModel& c) override { ++Body(c).fakeAttacks; }
    void SetLocationTrigger(LocationModel&, const std::string& trigger, bool value) override {
        // Removing the name first keeps it in the list at most once, so setting a trigger twice
        // and clearing it once leaves it clear.
        std::erase(setTriggers, trigger);
        if (value) setTriggers.push_back(trigger);
    }
    void SetBehaviour(CharacterModel& c, const std::string& behaviourId) override { Body(c).behaviour = behaviourId; }
    CharacterModel& CreateAvatar(Player&, LocationModel&, const std::string& avatarId, engine::Vector3 position,
                                 float yaw) override {
        // Named after the number of characters made so far: with three present the new one is
        // "spawn3". Characters that left still count, so spawned names do not repeat. The new one
        // joins the location at once.
        auto& character = Add("spawn" + std::to_string(_characters.size()));
        auto& body = Body(character);
        body.avatarId = avatarId;
        body.position = position;
        // The yaw goes in as the y component, with x and z at 0.
        body.rotation = {0.0f, yaw, 0.0f};
        return character;
    }
    float AdditionDmgComparator(const CharacterModel& c) const override { return Body(c).additionDmgComparator; }
    float AdditionDefComparator(const CharacterModel& c) const override { return Body(c).additionDefComparator; }
    IInventories& MutableEquip(CharacterModel& c) override { return *Body(c).equip; }
    IInventories& MutableInventories(CharacterModel& c) override { return *Body(c).inventories; }
    void SetTargetLootObject(CharacterModel& c, game::TargetLootType type, const std::string& key) override {
        // The target lives in two places: the model holds type and key, while TargetLootType
        // answers from the body. Both have to change together, here and in ClearLootTarget.
        c.SetTargetLootObject(type, key);
        Body(c).lootType = type;
    }
    void ClearLootTarget(CharacterModel& c) override {
        c.ClearLootTarget();
        Body(c).lootType = game::TargetLootType::None;
    }
    // Gives null for an unknown key. Sources other than LootObject are looked up among the
    // containers, so the same key can name one thing in each map.
    FakeLoot* Loot(BotLootSource source, const std::string& key) {
        auto& sources = source == BotLootSource::LootObject ? lootSources : containers;
        const auto it = sources.find(key);
        return it == sources.end() ? nullptr : &it->second;
    }
    IInventories* LootInventories(LocationModel&, BotLootSource source, const std::string& key) override {
        auto* loot = Loot(source, key);
        return loot ? loot->inventories.get() : nullptr;
    }
    void UnlockLoot(LocationModel&, BotLootSource source, const std::string& key) override {
        // An unknown key is ignored, in contrast to the lookups that throw.
        if (auto* loot = Loot(source, key)) ++loot->unlocks;
    }
    // The weapon is passed in, so unlike MakeAttackAction this does not require the owner to hold
    // one.
    std::shared_ptr<IEntityAction> MakeWeaponAttackAction(CharacterModel& owner, Player&, LocationModel&,
                                                          CharacterModel& target,
                                                          const WeaponDescription& weapon) override {
        attacks.emplace_back(owner.Id(), target.Id());
        return std::make_shared<FakeStrikeAction>(owner, target, weapon.Id());
    }
    std::shared_ptr<IEntityAction> MakeUnlockLootAction(CharacterModel& owner, LocationModel&, BotLootSource source,
                                                        const std::string& key) override {
        // Null for loot that is not in the world, so a caller has to test the result before
        // queueing it.
        if (!Loot(source, key)) return nullptr;
        return std::make_shared<FakeUnlockAction>(owner, source, key);
    }

    // One step of the action system: a follower closes in at 1 m a step and arrives within
    // "arrival"; a strike takes 10 health and ends; an unlock opens its lock; a path walk lands
    // at its end.
    void StepActions(float arrival = 1.0f) {
        // Takes characters in the order they were made, each seeing the moves of those before it.
        // Those outside the location are stepped as well.
        for (const auto& character : _characters) {
            // At most one action per character is handled in a step; what follows it in the queue
            // waits for the next call. A null head fails every cast below, and an action of
            // another class is left untouched.
            const auto head = character->Actions()->Peek();
            if (auto* follow = dynamic_cast<FakeFollowAction*>(head.get())) {
                auto& body = Body(*character);
                const auto to = Body(*follow->target).position - body.position;
                const float distance = glm::length(to);
                if (distance <= arrival) {
                    // Set before completing, so whatever reacts to the completion already finds
                    // the follow marked as arrived.
                    follow->followed = true;
                    follow->Complete();
                } else {
                    // Moves one unit or just to the arrival distance, whichever is less. With an
                    // arrival of 1, a target 2.5 away is 1.5 away after one step and 1 after the
                    // next; the step after that completes the action. Dividing by the distance is
                    // sound because this branch needs it to exceed the arrival distance.
                    body.position += to / distance * std::min(1.0f, distance - arrival);
                }
            } else if (auto* strike = dynamic_cast<FakeAttackAction*>(head.get())) {
                // Comes off without a floor: a target with 5 health is left with -5.
                Body(*strike->target).stats["health"] -= 10;
                strike->Complete();
            } else if (auto* blow = dynamic_cast<FakeStrikeAction*>(head.get())) {
                Body(*blow->target).stats["health"] -= 10;
                blow->Complete();
            } else if (auto* unlock = dynamic_cast<FakeUnlockAction*>(head.get())) {
                ++Loot(unlock->source, unlock->key)->unlocks;
                unlock->Complete();
            } else if (auto* walk = dynamic_cast<FakeMovePathAction*>(head.get())) {
                // An empty path leaves the owner where it stands, and the action still completes.
                if (!walk->corners.empty()) Body(*character).position = walk->corners.back();
                walk->Complete();
            }
        }
    }

    // Location key and character, in the order in which visits and searches go through them. Tests
    // may edit the list directly.
    std::vector<std::pair<std::string, CharacterModel*>> location;
    // Null until a test picks one of its characters, so by default the player has no body in the
    // world.
    CharacterModel* playerCharacter = nullptr;
    std::vector<std::string> setTriggers;
    std::vector<std::pair<std::string, std::string>> attacks;
    bool pathsExist = true;
    // Maps the requested end of a path to where it really ends; left empty, paths reach their
    // target.
    std::function<std::optional<engine::Vector3>(engine::Vector3)> pathEnd;
    std::vector<std::pair<engine::Vector3, engine::Vector3>> pathQueries;
    std::vector<BotWorldObject> lootObjects;
    std::vector<BotWorldObject> bushes;
    std::vector<BotResourceObject> resourceObjects;
    std::map<std::string, engine::Vector3> locationPoints;
    std::shared_ptr<const LocationDescription> description;
    // (layer, box)
    std::vector<std::pair<std::string, engine::Bounds>> colliders;
    // While set, SetPosition leaves bodies in place. StepActions writes positions directly and is
    // not held back by it.
    bool positionLocked = false;
    // The sendEvent argument of each SetPosition call, in order.
    std::vector<bool> positionEvents;
    std::map<std::string, std::vector<CharacterModel*>> parties;
    // Loot objects and building containers by key.
    std::map<std::string, FakeLoot> lootSources;
    std::map<std::string, FakeLoot> containers;
    // Stands still until a test moves it; neither StepActions nor any query advances it.
    double now = 0;
    double frameTime = 1.0 / 30;

private:
    std::vector<std::unique_ptr<CharacterModel>> _characters;
    // Keyed by address, which works because the characters above are neither moved nor freed while
    // the world lives.
    std::map<const CharacterModel*, FakeBody> _bodies;
};

// Serves the player and the location model. The world's own clock is a separate value that starts
// at 0, so the two do not agree.
class FixedClock final : public ITsNow {
public:
    double Now() const override { return 5000; }
};

// The registry with the test rule kinds, the shell's content with the goods tables, a profile, a
// location and the stand-in world.
class BotContent {
public:
    BotContent() = default;
    // `extraContent`: a JSON object of tables whose entries join (or replace) the test document's.
    explicit BotContent(std::string extraContent) : _extraContent(std::move(extraContent)) {}
    // Runs before the members are destroyed, so the globals let go of the references while those
    // still exist.
    ~BotContent() {
        RuleServices::SetReferences(nullptr);
        References::SetInstance(nullptr);
    }
    BotContent(const BotContent&) = delete;
    BotContent& operator=(const BotContent&) = delete;

private:
    // Has to be declared above "prepared": Prepare reads it during member initialisation, and
    // further down the string would not be constructed yet.
    std::string _extraContent;

public:
    // Precedes references, which is constructed from it.
    RequestManager requests;
    References references{requests, [](std::string_view) { return std::string(); }};
    FixedClock clock;
    // The registry and the document stand before the models below are built from them.
    bool prepared = Prepare();
    // Relies on the content loaded by Prepare, and so has to stay below it.
    std::unique_ptr<Player> player = std::make_unique<Player>("0", references, clock, engine::Json::ParseNode("{}"));
    // The clock is passed as a pointer without an owner; it is a member declared earlier, so it
    // outlives the location model.
    LocationModel locationModel{"arena", references, std::shared_ptr<const ITsNow>(std::shared_ptr<void>(), &clock),
                                RawNode::Make()};
    // Declared last and so destroyed first, which clears the world instance while the player,
    // location and content still stand.
    FakeBotWorld world;

    std::shared_ptr<const WeaponDescription> Weapon(const std::string& id) const { return references.Weapons().At(id); }

private:
    // Returns a value only so that it can initialise a member and thereby run between the
    // references and the models.
    bool Prepare() {
        FactoryManager::Init();
        auto& factory = FactoryManager::Factory();
        // The test kinds have to be known to the factory before the load at the end meets their
        // type strings.
        factory.AddVariant<IRequirement, AnswerRequirement>("answer");
        factory.AddVariant<IReward, NoteReward>("note");
        factory.AddVariant<IEquipBehaviour, goods_test::RecordingEquipBehaviour>("recording");
        // Clears answers and events left by an earlier BotContent in the same process.
        Rules() = {};
        References::SetInstance(&references);
        const auto document =
            engine::Json::ParseNode(engine::Files::ReadAllText(engine::SourceTree() / "tests/fixtures/shell/content.json"));
        const auto goods = goods_test::GoodsContent::Document();
        // Swaps these five tables whole for the goods fixture's, so the weapons and items of the
        // shell document are gone before the additions below.
        for (const char* table : {"weapon_views", "weapons", "items", "inventory_stacks", "inventories"})
            document->Set(table, goods->At(table));
        // A weapon that reaches exactly one metre.
        document->At("weapons").AsNode()->Set(
            "knife", Node(R"({"attack_range":1,"speed_modifier":1,"attack_action":{"type":"simple"}})"));
        // One that hits surely at half its reach.
        document->At("weapons").AsNode()->Set(
            "bow", Node(R"({"attack_range":6,"effective_range":3,"speed_modifier":1,"attack_action":{"type":"simple"}})"));
        // Leaves one location, under the id that locationModel is built with.
        document->Set("locations", Node(R"({"arena":)" + game::testing::LocationJson(R"("seed":1)") + "}"));
        // Comes after the built-in additions, so a test's own entries win over them.
        if (!_extraContent.empty()) {
            const auto extra = Node(_extraContent);
            // Merges entry by entry: {"weapons":{"knife":{...}}} replaces the knife and keeps the
            // bow. The table must exist in the document already, as At only looks it up.
            for (const auto& [table, entries] : *extra)
                for (const auto& [key, entry] : *entries.AsNode()) document->At(table).AsNode()->Set(key, entry);
        }
        // Loads once, after all tables are merged, so that entries which refer to each other are
        // present together.
        references.LoadFromText(engine::Json::Write(document));
        // Shares the references without owning them; the destructor withdraws the pointer again
        // before they are destroyed.
        RuleServices::SetReferences(std::shared_ptr<const IRuleReferences>(std::shared_ptr<void>(), &references));
        return true;
    }
};

}  // namespace bot_test
