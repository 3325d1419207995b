/*
 * Answers yes-or-no questions that behaviour nodes ask about a bot's surroundings: match circles,
 * loot, bushes, paths and weapon reach. The description constructors read the node's settings, and
 * the Check methods combine them with the owner's own records and what IBotWorld reports at that
 * moment. Circle checks fetch the match through Match first and answer false on null. The result
 * is only a bool: the object that satisfied a test is not passed on.
 */
#include "game/ai/conditions/world_conditions.h"

#include <algorithm>

#include "game/ai/bot_math.h"
#include "game/ai/bot_world.h"
#include "game/characters/character_model.h"
#include "game/characters/inventory/inventory_interfaces.h"
#include "game/characters/weapons/weapon_description.h"
#include "game/location/location_description.h"
#include "game/shell/profile/player.h"
#include "game/zone/i_vorx.h"

namespace game {
namespace {

// The circles exist only while a zone match runs; outside one every zone condition is false.
const IVorx* Match(const Player& player) { return player.Vorx().get(); }

// Works on the ground plane: the height is dropped, so a point on a roof counts like the ground
// below it. A larger margin makes the test stricter.
bool Inside(const VorxZone& zone, engine::Vector3 point, float margin) {
    return zone.CheckInZone(point.x, point.z, margin);
}

}  // namespace

CheckZoneBehaviourNodeConditionDescription::CheckZoneBehaviourNodeConditionDescription(std::string id,
                                                                                       const RawNodePtr& node)
    : BehaviourNodeConditionDescription(std::move(id), node), _radius(GetFloat(node, "radius", 0.0f)) {}

CheckWhiteZoneNodeConditionDescription::CheckWhiteZoneNodeConditionDescription(std::string id, const RawNodePtr& node)
    : BehaviourNodeConditionDescription(std::move(id), node),
      _target(GetString(node, "target", "")),
      _offset(GetFloat(node, "offset", 0.0f)) {}

TargetLootUsableBehaviourNodeConditionDescription::TargetLootUsableBehaviourNodeConditionDescription(
    std::string id, const RawNodePtr& node)
    : BehaviourNodeConditionDescription(std::move(id), node),
      _pointOfInterest(GetString(node, "point_of_interest", "")) {}

CheckLootTargetZoneBehaviourNodeConditionDescription::CheckLootTargetZoneBehaviourNodeConditionDescription(
    std::string id, const RawNodePtr& node)
    : TargetLootUsableBehaviourNodeConditionDescription(std::move(id), node),
      _radius(GetFloat(node, "radius", 0.0f)) {}

// The negation makes the margin an early warning: with a circle of 50 and a radius of 5, a bot 47
// from the centre already gets true although it is still inside the circle.
bool CheckZoneBehaviourNodeCondition::Check(Player& player, LocationModel&, CharacterModel& owner) {
    const auto* vorx = Match(player);
    return vorx &&
           !Inside(vorx->BlueVorxZone(), IBotWorld::Instance().Position(owner), Description().Radius());
}

bool ZoneChangedBehaviourNodeCondition::Check(Player& player, LocationModel&, CharacterModel&) {
    const auto* vorx = Match(player);
    return vorx && vorx->IsChanged();
}

bool CheckWhiteZoneNodeCondition::Check(Player& player, LocationModel&, CharacterModel& owner) {
    const auto* vorx = Match(player);
    return vorx && Description().Target() == "self" &&
           Inside(vorx->WhiteVorxZone(), IBotWorld::Instance().Position(owner), Description().Offset());
}

bool CheckFinishZoneNodeCondition::Check(Player& player, LocationModel&, CharacterModel&) {
    const auto* vorx = Match(player);
    return vorx && vorx->FinalZoneStateTs() <= IBotWorld::Instance().Now();
}

bool CheckLootTargetZoneBehaviourNodeCondition::Check(Player& player, LocationModel&, CharacterModel& owner) {
    const auto* vorx = Match(player);
    const auto& key = Description().PointOfInterest();
    // CheckPointOfInterest must come before the point is fetched, so that a bot without one gets
    // false and is not taken to be outside.
    return vorx && owner.CheckPointOfInterest(key) &&
           !Inside(vorx->BlueVorxZone(), owner.GetPointOfInterest(key), Description().Radius());
}

bool CheckAmbushNodeCondition::Check(Player& player, LocationModel& location, CharacterModel& owner) {
    const auto* vorx = Match(player);
    if (!vorx) return false;
    bool found = false;
    IBotWorld::Instance().ForEachBush(location, [&](const BotWorldObject& bush) {
        // The walk cannot be stopped from here, so found is carried along and skips the tests once
        // true. If the only bush inside is the last ambush, the answer is false.
        found = found || (bush.index != owner.LastAmbushId && Inside(vorx->BlueVorxZone(), bush.position, 3.0f));
    });
    return found;
}

// Each kind of loot has its own record on the owner: containers by index in LootedObjects, chest
// points by key in BuildingLootedObjects. Chest points are read only when no container fits.
bool LootExistNodeCondition::Check(Player& player, LocationModel& location, CharacterModel& owner) {
    const auto* vorx = Match(player);
    if (!vorx) return false;
    const auto& zone = vorx->WhiteVorxZone();
    auto& world = IBotWorld::Instance();
    bool found = false;
    world.ForEachLootObject(location, [&](const BotWorldObject& loot) {
        found = found || (!ContainsId(owner.LootedObjects, loot.index) && Inside(zone, loot.position, 1.0f));
    });
    if (found) return true;
    for (const auto& [key, point] : world.DescriptionOf(location).ChestLootPoints())
        if (!ContainsId(owner.BuildingLootedObjects, key) && zone.CheckInZone(point[0], point[1], 1.0f)) return true;
    return false;
}

bool LootAvailableBehaviourNodeCondition::Check(Player&, LocationModel& location, CharacterModel& owner) {
    std::size_t count = 0;
    IBotWorld::Instance().ForEachLootObject(location, [&](const BotWorldObject&) { ++count; });
    // Sizes are compared, not ids: with 5 containers, 3 entries give true and 5 give false. This
    // relies on each looted container being entered just once.
    return owner.LootedObjects.size() < count;
}

bool BuildingChestAvailableBehaviourNodeCondition::Check(Player&, LocationModel& location, CharacterModel& owner) {
    return owner.BuildingLootedObjects.size() <
           IBotWorld::Instance().DescriptionOf(location).ChestLootPoints().Size();
}

bool CheckCorpseLootNodeCondition::Check(Player& player, LocationModel& location, CharacterModel& owner) {
    auto& world = IBotWorld::Instance();
    const auto& index = world.TargetIndex(owner);
    if (index.empty()) return false;
    // An index may no longer name a character, so null is handled apart from the empty index.
    // Whether the character is alive is not looked at here.
    const auto* corpse = world.FindCharacter(location, index);
    if (!corpse || corpse == world.PlayerCharacter(player)) return false;
    return !world.Inventories(*corpse).IsEmpty();
}

bool TargetLootUsableBehaviourNodeCondition::Check(Player&, LocationModel&, CharacterModel& owner) {
    const auto& key = Description().PointOfInterest();
    // Content stores the point before this test; a bot that has none has nothing to use yet.
    if (!owner.CheckPointOfInterest(key)) return false;
    return glm::length(owner.GetPointOfInterest(key) - IBotWorld::Instance().Position(owner)) < 0.3f;
}

bool PathToTargetNodeCondition::Check(Player& player, LocationModel& location, CharacterModel& owner) {
    auto& world = IBotWorld::Instance();
    const auto* target = CurrentTarget(player, location, owner);
    if (!target) return false;
    const auto goal = world.Position(*target);
    constexpr float Landing = 0.5f;
    const auto path = world.FindPathEndingNear(location, world.Position(owner), goal, Landing);
    if (!path || path->empty()) return false;
    // The end is set at height 0 while goal keeps its own height, which therefore counts too. With
    // goal at height 0, an end 0.3 off in both x and z is about 0.42 away and passes; 0.4 off in
    // both is about 0.57 and fails.
    const engine::Vector3 end(path->back().x, 0.0f, path->back().z);
    return glm::length(end - goal) <= Landing;
}

bool TargetInWeaponRangeBehaviourNodeCondition::Check(Player& player, LocationModel& location,
                                                      CharacterModel& owner) {
    auto& world = IBotWorld::Instance();
    const auto* target = CurrentTarget(player, location, owner);
    if (!target) return false;
    // An unarmed bot has no range to be in.
    const auto weapon = world.Weapon(owner);
    if (!weapon) return false;
    const float range = owner.FirstContact ? weapon->EffectiveRange() : weapon->AttackRange();
    const auto offset = world.Position(*target) - world.Position(owner);
    return glm::dot(offset, offset) <= range * range;
}

bool WeaponCheckWallsBehaviourNodeContdition::Check(Player& player, LocationModel& location, CharacterModel& owner) {
    auto& world = IBotWorld::Instance();
    const auto* target = CurrentTarget(player, location, owner);
    if (!target) return false;
    const auto weapon = world.Weapon(owner);
    // Without a weapon there is no range to cast over, so the way counts as clear. The weapon
    // range condition answers false in the same case.
    if (!weapon) return true;
    return !CheckWalls(*target, world.Position(owner), *weapon);
}

bool WeaponCheckWallsBehaviourNodeContdition::CheckWalls(const CharacterModel& target, engine::Vector3 source,
                                                         const WeaponDescription& weapon) {
    auto& world = IBotWorld::Instance();
    const auto goal = world.Position(target);
    // Taken between the unraised positions, so the ray runs parallel to the line to the target and
    // its hit distance can be compared with the plain distance. A zero direction covers both
    // standing on one spot.
    const auto direction = engine::NormalizedOrZero(goal - source);
    const auto hit = world.Raycast(source + engine::Vector3(0.0f, 0.6f, 0.0f), direction, weapon.AttackRange(),
                                   "AttackCollider");
    // True means blocked, and Check negates it. With a range of 12 and the target 8 away, a hit at
    // 5 blocks, while one at 10 lies behind the target and does not.
    return hit && *hit <= glm::length(goal - source);
}

bool PlayerBushBehaviourNodeCondition::Check(Player& player, LocationModel&, CharacterModel& owner) {
    auto& world = IBotWorld::Instance();
    const auto* playerCharacter = world.PlayerCharacter(player);
    if (!playerCharacter) return false;
    const auto position = world.Position(owner);
    bool inside = false;
    // The owner is measured against the bushes of the player's character, on x and z alone. For a
    // radius of 2, offsets of 1 and 1.5 give 3.25 against 4, which is inside.
    world.ForEachBushOf(*playerCharacter, [&](const BotWorldObject& bush) {
        const float dx = bush.position.x - position.x;
        const float dz = bush.position.z - position.z;
        inside = inside || dx * dx + dz * dz <= bush.radius * bush.radius;
    });
    return inside;
}

}  // namespace game
