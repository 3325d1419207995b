/*
 * Gives the bots their view of a battle and carries out their orders, passing each call on to the
 * character, location, navigation or physics object that holds the data. Questions read live state
 * at the moment of the call, and characters and goods handed out by plain pointer or reference are
 * not owned by the receiver. Loot calls first resolve a source and key to goods and a lock, and
 * path calls share one query over the world's navigation. The methods that make actions only build
 * them; starting one is left to the caller.
 */
#include "game/battle/bot_world_adapter.h"

#include <cstddef>
#include <type_traits>
#include <utility>

#include "engine/base/errors.h"
#include "engine/navigation/navigation.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/layers.h"
#include "engine/scene/world.h"
#include "game/battle/battle_controller.h"
#include "game/buildings/builder_model.h"
#include "game/buildings/buildings.h"
#include "game/characters/avatars/avatar_description.h"
#include "game/characters/actions/follow_actions.h"
#include "game/characters/actions/weapon_attack_action.h"
#include "game/characters/character_model.h"
#include "game/characters/simple_actions.h"
#include "game/core/unlock.h"
#include "game/characters/weapons/weapon_description.h"
#include "game/core/factory_manager.h"
#include "game/characters/characters.h"
#include "game/core/references.h"
#include "game/core/states.h"
#include "game/core/ts_now.h"
#include "game/location/location_model.h"
#include "game/location/objects/bush_object_model.h"
#include "game/location/objects/loot_object_model.h"
#include "game/location/objects/resource_object_model.h"
#include "game/rules/resources/static_resource.h"
#include "game/shell/profile/player.h"

namespace game {

CharacterModel* BattleBotWorld::PlayerCharacter(Player& player) { return player.Character().get(); }

namespace {

// The location's collections are walked in place, as the bots ask for them for every bot every
// tick. By position, so that a visit breaking the rule below is caught before the walk touches
// moved entries. A visit that answers true ends the walk there.
template <class Collection, class Visit>
void WalkInPlace(const Collection& collection, const char* what, const Visit& visit) {
    // The reference and the count are taken once for the whole walk, so a visit may change the
    // items but not which items there are.
    const auto& entries = collection.Entries();
    const std::size_t count = collection.Count();
    for (std::size_t i = 0; i < count; ++i) {
        const auto& [index, item] = *(entries.begin() + static_cast<std::ptrdiff_t>(i));
        bool stop = false;
        // The visit's return type is settled at compile time: a void visit has no way to stop and
        // sees every entry, a bool one may end the walk early.
        if constexpr (std::is_same_v<decltype(visit(index, *item)), bool>)
            stop = visit(index, *item);
        else
            visit(index, *item);
        // Tested before the stop flag and before the next entry is reached, so a visit that
        // changes the count throws even when it also asks to stop.
        if (collection.Count() != count)
            throw engine::InvalidOperationError(std::string("a visit of the location's ") + what +
                                                " added or removed one");
        if (stop) return;
    }
}

}  // namespace

void BattleBotWorld::ForEachCharacter(LocationModel& location,
                                      FunctionRef<void(const std::string& index, CharacterModel&)> visit) {
    WalkInPlace(*location.Characters(), "characters", visit);
}

CharacterModel* BattleBotWorld::FirstCharacter(LocationModel& location,
                                               FunctionRef<bool(const std::string& index, CharacterModel&)> test) {
    // The collection's order decides between several matches, and test is not called again once
    // one has passed. Null means none did.
    CharacterModel* first = nullptr;
    WalkInPlace(*location.Characters(), "characters", [&](const std::string& index, CharacterModel& character) {
        if (test(index, character)) first = &character;
        return first != nullptr;
    });
    return first;
}

CharacterModel* BattleBotWorld::FindCharacter(LocationModel& location, const std::string& index) {
    return location.Characters()->GetItem(index).get();
}

bool BattleBotWorld::CheckTrigger(LocationModel& location, const std::string& trigger) {
    return location.CheckTrigger(trigger);
}

void BattleBotWorld::ForEachLootObject(LocationModel& location, const std::function<void(const BotWorldObject&)>& visit) {
    WalkInPlace(*location.LootObjects(), "loot objects", [&](const std::string& index, const LootObjectModel& loot) {
        visit({index, loot.Position(), 0.0f});
    });
}

void BattleBotWorld::ForEachBush(LocationModel& location, const std::function<void(const BotWorldObject&)>& visit) {
    WalkInPlace(*location.BushObjects(), "bushes", [&](const std::string& index, const BushObjectModel& bush) {
        visit({index, bush.Position(), bush.Radius()});
    });
}

void BattleBotWorld::ForEachResourceObject(LocationModel& location,
                                           const std::function<void(const BotResourceObject&)>& visit) {
    WalkInPlace(*location.ResourceObjects(), "resource objects",
                [&](const std::string& index, const ResourceObjectModel& resource) {
                    BotResourceObject object;
                    object.index = index;
                    object.position = resource.Position();
                    object.radius = resource.Radius();
                    object.kind = resource.Id();
                    object.amount = resource.Amount();
                    visit(object);
                });
}

engine::Vector3 BattleBotWorld::LocationPoint(LocationModel& location, const std::string& name) {
    return location.GetPointOfInterest(name);
}

const LocationDescription& BattleBotWorld::DescriptionOf(LocationModel& location) { return *location.Description(); }

std::optional<float> BattleBotWorld::Raycast(engine::Vector3 origin, engine::Vector3 direction, float maxDistance,
                                             const std::string& layer) {
    // The named layer is the only one in the mask, so things on other layers do not block the ray.
    // An empty result means no hit within maxDistance, which differs from a hit at distance 0.
    const auto hit =
        engine::PhysicsWorld::Of(_battle.GetWorld()).Raycast(origin, direction, maxDistance, engine::Layers::GetMask({layer}));
    if (!hit) return std::nullopt;
    return hit->distance;
}

void BattleBotWorld::SetPosition(CharacterModel& character, engine::Vector3 position, bool sendEvent) {
    character.SetPosition(position, sendEvent);
}

void BattleBotWorld::ForEachBushOf(const CharacterModel& character,
                                   const std::function<void(const BotWorldObject&)>& visit) const {
    // The character gives its bushes only as pointers, so each is matched by address in the
    // battle's current location to find its index. A bush that the location does not list is
    // passed over.
    const auto& bushes = _battle.Location()->BushObjects()->Entries();
    for (const auto* model : character.Bushes())
        for (const auto& [index, bush] : bushes)
            if (bush.get() == model) visit({index, bush->Position(), bush->Radius()});
}

engine::Vector3 BattleBotWorld::Position(const CharacterModel& character) const { return character.Position(); }
engine::Vector3 BattleBotWorld::Rotation(const CharacterModel& character) const { return character.Rotation(); }
void BattleBotWorld::SetRotation(CharacterModel& character, engine::Vector3 rotation) { character.SetRotation(rotation); }
const std::string& BattleBotWorld::AvatarId(const CharacterModel& character) const { return character.AvatarId(); }
double BattleBotWorld::TsCreate(const CharacterModel& character) const { return character.TsCreate(); }

double BattleBotWorld::StatAmount(const CharacterModel& character, const std::string& stat) const {
    return (*character.Stats())[stat].Amount();
}

// Asks for the stat as a LimitedResource, since the maximum is read from that type; StatAmount
// works through the plain resource and has no such need.
double BattleBotWorld::StatMaximum(const CharacterModel& character, const std::string& stat) const {
    return character.Stats()->Get<LimitedResource>(stat).Maximum();
}

bool BattleBotWorld::StateActivated(const CharacterModel& character, const std::string& state) const {
    return character.States()->Values().At(state)->Activated();
}

const IInventories& BattleBotWorld::Equip(const CharacterModel& character) const { return *character.Equip(); }
const IInventories& BattleBotWorld::Inventories(const CharacterModel& character) const { return *character.Inventories(); }

std::shared_ptr<const WeaponDescription> BattleBotWorld::Weapon(const CharacterModel& character) const {
    return character.Weapon();
}

void BattleBotWorld::SwitchDefaultWeapon(CharacterModel& character, const std::string& weaponId) {
    character.SwitchDefaultWeapon(weaponId);
}

bool BattleBotWorld::TargetPlayer(const CharacterModel& character) const { return character.TargetPlayer(); }
const std::string& BattleBotWorld::TargetIndex(const CharacterModel& character) const { return character.TargetIndex(); }
double BattleBotWorld::GetVar(const CharacterModel& character, const std::string& key) const { return character.GetVar(key); }

std::string BattleBotWorld::GetTrigger(const CharacterModel& character, const std::string& name) const {
    return character.GetTrigger(name);
}

std::int32_t BattleBotWorld::AggressionLevel(const CharacterModel& character) const { return character.AggressionLevel(); }
const std::string& BattleBotWorld::LastAvatarId(const CharacterModel& character) const { return character.LastAvatarId(); }
bool BattleBotWorld::ChasingProceess(const CharacterModel& character) const { return character.ChasingProceess; }
double BattleBotWorld::StartChasing(const CharacterModel& character) const { return character.StartChasing; }
game::BattleDecision BattleBotWorld::BattleDecision(const CharacterModel& character) const { return character.BattleDecision; }
game::TargetLootType BattleBotWorld::TargetLootType(const CharacterModel& character) const { return character.TargetLootType; }

// The description belongs to the avatar's kind and is found by id on each call, so the confidence,
// comparator and duration getters give equal values for characters of one kind.
const AvatarDescription& BattleBotWorld::Avatar(const CharacterModel& character) const {
    return *_battle.Services().References->Avatars().At(character.AvatarId());
}

float BattleBotWorld::DmgConfidence(const CharacterModel& character) const { return Avatar(character).DmgConfidence(); }
float BattleBotWorld::DefConfidence(const CharacterModel& character) const { return Avatar(character).DefConfidence(); }
double BattleBotWorld::ChasingDuration(const CharacterModel& character) const { return Avatar(character).ChasingDuration(); }
double BattleBotWorld::ImpassiveDuration(const CharacterModel& character) const {
    return Avatar(character).ImpassiveDuration();
}

std::shared_ptr<IEntityAction> BattleBotWorld::MakeFollowAction(FollowKind kind, CharacterModel& owner,
                                                                CharacterModel& target, float speedModifier, bool isPlayer) {
    // Every path yields an action: Follow, and any value outside the enumerators, drops out of the
    // switch to the plain FollowAction. With no default label a compiler can warn when a new kind
    // is left out.
    switch (kind) {
        case FollowKind::Simple: return std::make_shared<SimpleFollowAction>(owner, &target, speedModifier, isPlayer);
        case FollowKind::Straight: return std::make_shared<StraightFollowAction>(owner, &target, speedModifier, isPlayer);
        case FollowKind::Follow: break;
    }
    return std::make_shared<FollowAction>(owner, &target, speedModifier, isPlayer);
}

bool BattleBotWorld::Followed(const IEntityAction& followAction) const {
    // An action of another type gives a null cast and so the answer false, not an error.
    const auto* follow = dynamic_cast<const FollowAbstractAction*>(&followAction);
    return follow && follow->Followed;
}

IAttackLocation& BattleBotWorld::AttackLocation(LocationModel& location) {
    // Built at first use from that location's characters and handed back unchanged afterwards,
    // whichever location is passed. One adapter therefore goes with one location, and it must
    // outlive the attack actions that are given this object's address.
    if (!_attackLocation) _attackLocation = std::make_unique<CharactersAttackLocation>(*location.Characters());
    return *_attackLocation;
}

std::shared_ptr<IEntityAction> BattleBotWorld::MakeAttackAction(CharacterModel& owner, Player& player, LocationModel& location,
                                                                CharacterModel& target) {
    const auto weapon = owner.Weapon();
    // An owner without a weapon gets no action, so the caller has to test the result before using
    // it.
    if (!weapon) return nullptr;
    return MakeWeaponAttackAction(owner, player, location, target, *weapon);
}

std::shared_ptr<IEntityAction> BattleBotWorld::MakeWeaponAttackAction(CharacterModel& owner, Player& player,
                                                                      LocationModel& location, CharacterModel& target,
                                                                      const WeaponDescription& weapon) {
    // The description's type picks which attack class the factory builds. The weapon is a
    // parameter of its own, so it need not be the one the owner holds. The argument list has to
    // match what the factory's IWeaponAttackAction entries accept.
    const auto& description = weapon.AttackActionDescription();
    return FactoryManager::Factory().Build<IWeaponAttackAction>(description->Type(), owner, &player,
                                                                &AttackLocation(location), &target, description, false);
}

// Finds goods and lock together so that the loot methods below agree on what a key means. A key
// names a loot object or a piece of furniture depending on source, and an empty result stands for
// whatever could not be found.
BattleBotWorld::LootSource BattleBotWorld::Source(LocationModel& location, BotLootSource source,
                                                 const std::string& key) const {
    if (source == BotLootSource::LootObject) {
        const auto loot = location.LootObjects()->GetItem(key);
        if (!loot) return {};
        return {loot->Inventories(), loot->UnlockModel()};
    }
    const auto& builder = location.BuilderModel();
    const auto* found = builder ? builder->Furnitures().Find(key) : nullptr;
    // Three misses end in the same empty answer: no builder in the location, no furniture under
    // the key, and furniture that is not a container.
    const auto chest = found ? std::dynamic_pointer_cast<ContainerFurnitureBuilding>(*found) : nullptr;
    if (!chest) return {};
    return {chest->Inventories(), chest->Unlock()};
}

IInventories* BattleBotWorld::LootInventories(LocationModel& location, BotLootSource source, const std::string& key) {
    // The pair returned by Source is gone after this line, so the pointer relies on the loot
    // object or chest keeping its goods. It is null when the source was not found.
    return Source(location, source, key).inventories.get();
}

void BattleBotWorld::UnlockLoot(LocationModel& location, BotLootSource source, const std::string& key) {
    if (const auto lock = Source(location, source, key).lock) lock->Unlock(&location);
}

std::shared_ptr<IEntityAction> BattleBotWorld::MakeUnlockLootAction(CharacterModel& owner, LocationModel& location,
                                                                    BotLootSource source, const std::string& key) {
    // Null when there is nothing to unlock. Otherwise the lock is moved on to the new action;
    // location serves just the lookup, while the action gets the battle's own location.
    auto lock = Source(location, source, key).lock;
    if (!lock) return nullptr;
    return std::make_shared<BotUnlockLootObjectAction>(owner, _battle.Location(), std::move(lock));
}

void BattleBotWorld::SetPlayerTarget(CharacterModel& character) { character.SetPlayerTarget(); }
void BattleBotWorld::SetTarget(CharacterModel& character, const std::string& index) { character.SetTarget(index); }
void BattleBotWorld::ClearTarget(CharacterModel& character) { character.ClearTarget(); }

// Turns a remembered name into someone a bot can find. The battle's hero is tried first and
// answered without an index; then come the location's characters in order, leaving out the
// character itself, which may bear the same name as its attacker. If several share the name, the
// first one listed is the answer.
BotAttacker BattleBotWorld::LastAttacker(const CharacterModel& character) const {
    const auto& name = character.LastTargetName();
    if (name.empty()) return {};
    if (const auto& hero = _battle.Character(); hero && hero->Name() == name) return {true, ""};
    for (const auto& [index, other] : _battle.Location()->Characters()->Entries())
        if (other.get() != &character && other->Name() == name) return {false, index};
    // The name can outlast its bearer: an attacker who is no longer in the location gives the same
    // empty answer as no attacker at all.
    return {};
}

void BattleBotWorld::SetBattleDecision(CharacterModel& character, game::BattleDecision decision) {
    character.SetBattleDecision(decision);
}
void BattleBotWorld::SetChasingProceess(CharacterModel& character, bool chasing) { character.ChasingProceess = chasing; }
void BattleBotWorld::SetStartChasing(CharacterModel& character, double ts) { character.StartChasing = ts; }

std::vector<CharacterModel*> BattleBotWorld::PartyMembers(LocationModel& location, const std::string& party) {
    std::vector<CharacterModel*> members;
    // GetParty refuses an unknown party; the members of a known one are characters of the location.
    for (const auto& [index, character] : location.Characters()->Entries())
        for (const auto& id : character->Parties())
            if (id == party) {
                // One character with the party proves that GetParty may be asked. Returning at
                // once keeps the members from being added again for the next character that
                // belongs to it.
                for (const auto& member : location.GetParty(party)) members.push_back(member.get());
                return members;
            }
    return members;
}

void BattleBotWorld::AddToParty(LocationModel& location, const std::string& party, CharacterModel& character) {
    // Joining needs the location's own shared pointer, and the caller has just a reference, so the
    // entry is found by address. Two characters of the same avatar are thus not mixed up.
    for (const auto& [index, member] : location.Characters()->Entries())
        if (member.get() == &character) {
            location.AddToParty(party, member);
            return;
        }
    throw engine::KeyNotFoundError("the character \"" + character.AvatarId() + "\" is not one of the location's");
}

void BattleBotWorld::SetVar(CharacterModel& character, const std::string& key, double value) { character.SetVar(key, value); }

void BattleBotWorld::SetStatAmount(CharacterModel& character, const std::string& stat, double amount) {
    (*character.Stats())[stat].SetAmount(amount);
}

void BattleBotWorld::SetStateActivated(CharacterModel& character, const std::string& state, bool activated) {
    // The state is looked up first, through the same At that StateActivated reads by, so both
    // treat an unknown name alike before anything is switched.
    auto& states = *character.States();
    (void)states.Values().At(state);
    if (activated)
        states.Activate(state);
    else
        states.Deactivate(state);
}

void BattleBotWorld::CallAnimation(CharacterModel& character, std::int32_t code, std::int32_t index) {
    character.CallAnimation(code, index);
}
void BattleBotWorld::CallFakeAttackAnimation(CharacterModel& character) { character.CallFakeAttackAnimation(); }

void BattleBotWorld::SetLocationTrigger(LocationModel& location, const std::string& trigger, bool value) {
    location.SetTrigger(trigger, value);
}

void BattleBotWorld::SetBehaviour(CharacterModel& character, const std::string& behaviourId) {
    character.SetBehaviour(behaviourId);
}

CharacterModel& BattleBotWorld::CreateAvatar(Player& player, LocationModel& location, const std::string& avatarId,
                                             engine::Vector3 position, float yaw) {
    // The new character belongs to the location's collection, so calling this from inside a
    // ForEachCharacter visit would change the count and make that walk throw.
    return *location.Characters()->CreateCharacter(avatarId, position, &player, yaw, "", 0);
}

float BattleBotWorld::AdditionDmgComparator(const CharacterModel& character) const {
    return Avatar(character).AdditionDmgComparator();
}
float BattleBotWorld::AdditionDefComparator(const CharacterModel& character) const {
    return Avatar(character).AdditionDefComparator();
}

// The same objects that Equip and Inventories show read-only, so a change made here is seen there
// at once.
IInventories& BattleBotWorld::MutableEquip(CharacterModel& character) { return *character.Equip(); }
IInventories& BattleBotWorld::MutableInventories(CharacterModel& character) { return *character.Inventories(); }

void BattleBotWorld::SetTargetLootObject(CharacterModel& character, game::TargetLootType type, const std::string& key) {
    character.SetTargetLootObject(type, key);
}
void BattleBotWorld::ClearLootTarget(CharacterModel& character) { character.ClearLootTarget(); }

std::shared_ptr<IEntityAction> BattleBotWorld::MakeMovePathAction(CharacterModel& owner, std::vector<engine::Vector3> corners,
                                                                  float speedModifier) {
    return std::make_shared<MovePathAction>(owner, std::move(corners), speedModifier);
}

namespace {

// Shared by both path methods: a null reach asks for a path to the very point, a set one for a
// path ending near it. A pointer keeps the two apart even for a reach of 0.
std::optional<std::vector<engine::Vector3>> PathOver(engine::World& world, engine::Vector3 from, engine::Vector3 to,
                                                     const float* reach) {
    auto& navigation = engine::Navigation::Of(world);
    // Navigation that is not ready answers like a missing path, so an empty result does not prove
    // that the goal is out of reach.
    if (!navigation.IsReady()) return std::nullopt;
    engine::NavMeshPath path;
    const bool found = reach ? navigation.CalculatePathEndingNear(from, to, *reach, path)
                             : navigation.CalculatePath(from, to, path);
    // A path handed out has at least one corner, so callers can read the first without a test.
    if (!found || path.corners.empty()) return std::nullopt;
    return path.corners;
}

}  // namespace

std::optional<std::vector<engine::Vector3>> BattleBotWorld::FindPath(LocationModel&, engine::Vector3 from,
                                                                     engine::Vector3 to) {
    // The location is not used: navigation belongs to the battle's world.
    return PathOver(_battle.GetWorld(), from, to, nullptr);
}

std::optional<std::vector<engine::Vector3>> BattleBotWorld::FindPathEndingNear(LocationModel&, engine::Vector3 from,
                                                                               engine::Vector3 to, float reach) {
    return PathOver(_battle.GetWorld(), from, to, &reach);
}

double BattleBotWorld::Now() const { return _battle.Services().Clock->Now(); }
double BattleBotWorld::FrameTime() const { return _battle.FrameTime(); }

}  // namespace game
