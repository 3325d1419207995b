#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/math.h"
#include "game/ai/function_ref.h"

namespace game {

class CharacterModel;
class IEntityAction;
class IInventories;
class LocationDescription;
class LocationModel;
class Player;
class WeaponDescription;

// The bot memory kinds a character keeps: which loot it goes for and what it decided about a fight
// (defined with the character model).
enum class TargetLootType;
enum class BattleDecision;

// An object of the location as bots see it: its key in its collection, where it stands and how far
// it reaches (a bush's or a gatherable object's radius; 0 for a loot container).
struct BotWorldObject {
    std::string index;
    engine::Vector3 position{0.0f};
    float radius = 0;
};

// A gatherable object: its kind id and what is left of it.
struct BotResourceObject : BotWorldObject {
    std::string kind;
    std::int32_t amount = 0;
};

// The walks after a moving target: "follow" re-plans its path as the target moves, "simple_follow"
// arrives only at its path's end, "follow_straight" walks a straight line.
enum class FollowKind { Follow, Simple, Straight };

// Who hit a character last: the player's character, or a location character by its collection key
// (neither: nobody, or one that was not in the location).
struct BotAttacker {
    bool player = false;
    std::string index;
};

// The two kinds of container a bot empties besides a corpse: a loose loot object of the location
// and a container furniture of its building, each under its key.
enum class BotLootSource { LootObject, Container };

// What the bots read and do beyond the triple they are handed: a character's body, stats, states
// and memory, the characters of the location and the player's own, the actions they queue and the
// paths they walk. The battle installs the one over its character model; bot code reaches it only
// through Instance.
class IBotWorld {
public:
    virtual ~IBotWorld() = default;

    // --- who is there
    // The player's battle character; null outside a battle.
    virtual CharacterModel* PlayerCharacter(Player& player) = 0;
    // The location's characters in collection order, with their keys. A visit must not add or
    // remove any (InvalidOperationError): collect what to change and change it after the walk.
    virtual void ForEachCharacter(LocationModel& location,
                                  FunctionRef<void(const std::string& index, CharacterModel&)> visit) = 0;
    // The first of the location's characters, in collection order, that passes the test; the walk
    // ends there. Null when none does. The test must not add or remove any, as above.
    virtual CharacterModel* FirstCharacter(LocationModel& location,
                                           FunctionRef<bool(const std::string& index, CharacterModel&)> test) = 0;
    // The character under the collection key; null when it is not (or no longer) there.
    virtual CharacterModel* FindCharacter(LocationModel& location, const std::string& index) = 0;
    // The named location trigger is set; an unknown one is not.
    virtual bool CheckTrigger(LocationModel& location, const std::string& trigger) = 0;

    // --- the location's objects, each collection in its order
    virtual void ForEachLootObject(LocationModel& location, const std::function<void(const BotWorldObject&)>& visit) = 0;
    virtual void ForEachBush(LocationModel& location, const std::function<void(const BotWorldObject&)>& visit) = 0;
    virtual void ForEachResourceObject(LocationModel& location,
                                       const std::function<void(const BotResourceObject&)>& visit) = 0;
    // The location's named point; KeyNotFoundError for a name it does not hold.
    virtual engine::Vector3 LocationPoint(LocationModel& location, const std::string& name) = 0;
    virtual const game::LocationDescription& DescriptionOf(LocationModel& location) = 0;
    // The distance to the nearest collider of the layer along the ray (direction normalised),
    // within maxDistance; none without a hit.
    virtual std::optional<float> Raycast(engine::Vector3 origin, engine::Vector3 direction, float maxDistance,
                                         const std::string& layer) = 0;

    // --- one character
    virtual engine::Vector3 Position(const CharacterModel& character) const = 0;
    // Euler angles in degrees.
    virtual engine::Vector3 Rotation(const CharacterModel& character) const = 0;
    virtual void SetRotation(CharacterModel& character, engine::Vector3 rotation) = 0;
    // The character's position locks may refuse the move.
    virtual void SetPosition(CharacterModel& character, engine::Vector3 position, bool sendEvent) = 0;
    // The bushes the character stands in, in the order of its set.
    virtual void ForEachBushOf(const CharacterModel& character,
                               const std::function<void(const BotWorldObject&)>& visit) const = 0;
    virtual const std::string& AvatarId(const CharacterModel& character) const = 0;
    virtual double TsCreate(const CharacterModel& character) const = 0;
    // KeyNotFoundError for a stat the character does not have.
    virtual double StatAmount(const CharacterModel& character, const std::string& stat) const = 0;
    // The ceiling of a limited stat; InvalidCastError for a stat without one.
    virtual double StatMaximum(const CharacterModel& character, const std::string& stat) const = 0;
    // KeyNotFoundError for a state the character does not have.
    virtual bool StateActivated(const CharacterModel& character, const std::string& state) const = 0;
    virtual const IInventories& Equip(const CharacterModel& character) const = 0;
    virtual const IInventories& Inventories(const CharacterModel& character) const = 0;
    // The weapon in use; null when the character has none.
    virtual std::shared_ptr<const WeaponDescription> Weapon(const CharacterModel& character) const = 0;
    virtual void SwitchDefaultWeapon(CharacterModel& character, const std::string& weaponId) = 0;

    // --- memory
    virtual bool TargetPlayer(const CharacterModel& character) const = 0;
    virtual const std::string& TargetIndex(const CharacterModel& character) const = 0;
    // A variable never set reads 0.
    virtual double GetVar(const CharacterModel& character, const std::string& key) const = 0;
    // The location trigger the character's name stands for; an unmapped name is itself.
    virtual std::string GetTrigger(const CharacterModel& character, const std::string& name) const = 0;
    // Weapon hits taken.
    virtual std::int32_t AggressionLevel(const CharacterModel& character) const = 0;
    // The avatar kind of the last character that hit this one.
    virtual const std::string& LastAvatarId(const CharacterModel& character) const = 0;
    virtual bool ChasingProceess(const CharacterModel& character) const = 0;
    virtual double StartChasing(const CharacterModel& character) const = 0;
    virtual game::BattleDecision BattleDecision(const CharacterModel& character) const = 0;
    virtual game::TargetLootType TargetLootType(const CharacterModel& character) const = 0;

    // --- what the fighting, variable and looting nodes change
    // The target memory: the player outright (the key cleared), a location character by its key
    // (the player flag cleared), or nothing.
    virtual void SetPlayerTarget(CharacterModel& character) = 0;
    virtual void SetTarget(CharacterModel& character, const std::string& index) = 0;
    virtual void ClearTarget(CharacterModel& character) = 0;
    virtual BotAttacker LastAttacker(const CharacterModel& character) const = 0;
    virtual void SetBattleDecision(CharacterModel& character, game::BattleDecision decision) = 0;
    virtual void SetChasingProceess(CharacterModel& character, bool chasing) = 0;
    virtual void SetStartChasing(CharacterModel& character, double ts) = 0;
    // The members of the location's party in order, repeats kept; none for an unknown party.
    virtual std::vector<CharacterModel*> PartyMembers(LocationModel& location, const std::string& party) = 0;
    // Appends the character to the party (made when new) and the party id to its Parties.
    virtual void AddToParty(LocationModel& location, const std::string& party, CharacterModel& character) = 0;
    // A negative value is stored as 0.
    virtual void SetVar(CharacterModel& character, const std::string& key, double value) = 0;
    // Through the stat's own setter, with its limits and events; KeyNotFoundError for a stat the
    // character does not have.
    virtual void SetStatAmount(CharacterModel& character, const std::string& stat, double amount) = 0;
    // KeyNotFoundError for a state the character does not have.
    virtual void SetStateActivated(CharacterModel& character, const std::string& state, bool activated) = 0;
    // The character's view plays the animation (by its parameter hash) or an attack that hits nothing.
    virtual void CallAnimation(CharacterModel& character, std::int32_t code, std::int32_t index) = 0;
    virtual void CallFakeAttackAnimation(CharacterModel& character) = 0;
    virtual void SetLocationTrigger(LocationModel& location, const std::string& trigger, bool value) = 0;
    virtual void SetBehaviour(CharacterModel& character, const std::string& behaviourId) = 0;
    // A new character of the avatar kind added to the location (no location-character id, no
    // reward), facing the yaw in degrees.
    virtual CharacterModel& CreateAvatar(Player& player, LocationModel& location, const std::string& avatarId,
                                         engine::Vector3 position, float yaw) = 0;
    virtual float AdditionDmgComparator(const CharacterModel& character) const = 0;
    virtual float AdditionDefComparator(const CharacterModel& character) const = 0;
    // The goods as the taking and using nodes change them.
    virtual IInventories& MutableEquip(CharacterModel& character) = 0;
    virtual IInventories& MutableInventories(CharacterModel& character) = 0;
    // The loot memory that "selected_loot_type" reads.
    virtual void SetTargetLootObject(CharacterModel& character, game::TargetLootType type, const std::string& key) = 0;
    virtual void ClearLootTarget(CharacterModel& character) = 0;
    // The goods of a loot source; null when the key names none of that kind.
    virtual IInventories* LootInventories(LocationModel& location, BotLootSource source, const std::string& key) = 0;
    // The source's lock opens when its unlock requirement passes for the location.
    virtual void UnlockLoot(LocationModel& location, BotLootSource source, const std::string& key) = 0;
    // A strike with the given weapon's attack, built by its attack description's "type".
    virtual std::shared_ptr<IEntityAction> MakeWeaponAttackAction(CharacterModel& owner, Player& player,
                                                                  LocationModel& location, CharacterModel& target,
                                                                  const WeaponDescription& weapon) = 0;
    // The timed "bot_unlock_loot" of the source's lock, with the location as the unlocking entity;
    // null when the key names no such source.
    virtual std::shared_ptr<IEntityAction> MakeUnlockLootAction(CharacterModel& owner, LocationModel& location,
                                                                BotLootSource source, const std::string& key) = 0;

    // --- the character's avatar kind (KeyNotFoundError when the kind is not in the content)
    virtual float DmgConfidence(const CharacterModel& character) const = 0;
    virtual float DefConfidence(const CharacterModel& character) const = 0;
    virtual double ChasingDuration(const CharacterModel& character) const = 0;
    // How long the character ignores one it has let go.
    virtual double ImpassiveDuration(const CharacterModel& character) const = 0;

    // --- actions (built, not yet initialised or queued) and paths
    // A walk to the target; `isPlayer` marks the player's own character walking.
    virtual std::shared_ptr<IEntityAction> MakeFollowAction(FollowKind kind, CharacterModel& owner,
                                                            CharacterModel& target, float speedModifier,
                                                            bool isPlayer) = 0;
    // Whether a follow action ended with the follower at its target.
    virtual bool Followed(const IEntityAction& followAction) const = 0;
    // The owner's current weapon's attack, built by its attack description's "type"; null when the
    // owner has no weapon.
    virtual std::shared_ptr<IEntityAction> MakeAttackAction(CharacterModel& owner, Player& player,
                                                            LocationModel& location, CharacterModel& target) = 0;
    virtual std::shared_ptr<IEntityAction> MakeMovePathAction(CharacterModel& owner,
                                                              std::vector<engine::Vector3> corners,
                                                              float speedModifier) = 0;
    // The corner points of a path over every area; empty when there is none.
    virtual std::optional<std::vector<engine::Vector3>> FindPath(LocationModel& location, engine::Vector3 from,
                                                                 engine::Vector3 to) = 0;
    // FindPath for a caller that takes only a path ending within `reach` of `to` across the ground:
    // it may answer none, without searching, where no path can end that near.
    virtual std::optional<std::vector<engine::Vector3>> FindPathEndingNear(LocationModel& location, engine::Vector3 from,
                                                                           engine::Vector3 to, float) {
        return FindPath(location, from, to);
    }

    // --- time
    // The game clock, in seconds.
    virtual double Now() const = 0;
    // The engine's current frame duration, in seconds of frame time.
    virtual double FrameTime() const = 0;

    // The world of the running battle; NullReferenceError before one is installed.
    static IBotWorld& Instance();
    static void SetInstance(IBotWorld* world);
};

// The stat "health" is above 0.
bool IsAlive(const CharacterModel& character);

// The owner's current target: the player's character when it targets the player, else the
// location's character under its target index; null when there is none.
CharacterModel* CurrentTarget(Player& player, LocationModel& location, const CharacterModel& owner);

// Turns the owner about the vertical axis to face the target; nothing when they stand on one spot.
void FaceTarget(CharacterModel& owner, const CharacterModel& target);

}  // namespace game
