/*
 * Turns data nodes into objects that each compute a world position for an AI-controlled character.
 * RegisterPointsOfInterest ties a data key to each class, BuildPointOfInterest creates one from a
 * node, and a point that depends on other points builds them recursively in its constructor.
 * Settings are read once at construction; Generate then works from the live world, so repeated
 * calls can give different answers. Searches share the Nearest helper and fall back to Nowhere
 * when nothing qualifies. Some searches also record what they chose on the owner, so calling
 * Generate can change the character's state.
 */
#include "game/ai/points/points_of_interest.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/base/errors.h"
#include "engine/base/random.h"
#include "engine/physics/ray.h"
#include "game/ai/bot_math.h"
#include "game/ai/bot_world.h"
#include "game/characters/character_model.h"
#include "game/core/factory_builder.h"
#include "game/location/location_description.h"
#include "game/shell/profile/player.h"
#include "game/zone/i_vorx.h"

namespace game {
namespace {

using engine::Vector3;

// Stands for "no point found". It is the world origin, an ordinary position too, so a caller
// cannot tell the two apart from the value alone.
const Vector3 Nowhere(0.0f);

// A one-pass search that keeps the candidate strictly nearest to the origin.
class Nearest {
public:
    explicit Nearest(Vector3 origin) : _origin(origin) {}
    // True when the candidate is the new best.
    bool Offer(Vector3 candidate) {
        // The distance includes height, so candidates placed at y = 0 are measured from the
        // owner's real height.
        const float distance = glm::length(candidate - _origin);
        // Testing _best first lets the first candidate in at any distance, because _distance means
        // nothing until then. Ties keep the earlier candidate: distances 5, 3, 3, 4 give true,
        // true, false, false.
        if (_best && distance >= _distance) return false;
        _best = candidate;
        _distance = distance;
        return true;
    }
    // Empty until one candidate has been offered, which is how callers detect a search without
    // results.
    const std::optional<Vector3>& Best() const { return _best; }

private:
    Vector3 _origin;
    std::optional<Vector3> _best;
    float _distance = 0;
};

// `short` short of the target on the line from the origin.
Vector3 ShortOf(Vector3 origin, Vector3 target, float shortBy) {
    // From (0, 0, 0) to (10, 0, 0) with shortBy 2 the result is (8, 0, 0). If the target is nearer
    // than shortBy the factor turns negative and the result lies behind the origin: a target 1
    // away gives -1. When both points coincide the direction is zero and the origin comes back.
    const Vector3 offset = target - origin;
    return origin + engine::NormalizedOrZero(offset) * (glm::length(offset) - shortBy);
}

// The signed near-face distance of the flat box along the ray; a miss, or a ray without a
// direction, reports 0.
float RayBoxDistance(engine::Vector3 size, Vector3 origin, Vector3 direction) {
    if (glm::dot(direction, direction) == 0.0f) return 0.0f;
    // The box is centred on the world origin and takes half sizes, so a size of 160 spans -80 to
    // 80. It has no height, so only a ray that meets the plane y = 0 can hit it.
    const engine::Bounds box{Vector3(0.0f), size * 0.5f};
    // From inside the box the near face lies behind the start, so the distance is negative: at x =
    // 30 in a box of ±80, a ray along +x gives -110, and one along -x gives -50.
    const auto distance = engine::SignedRayBoxDistance(box, engine::Ray{origin, direction});
    return distance && std::isfinite(*distance) ? *distance : 0.0f;
}

// Full width and depth, chunk count times chunk scale: 10 chunks of scale 16 give 160.
// RayBoxDistance does the halving.
Vector3 LocationBoxSize(IBotWorld& world, LocationModel& location) {
    const auto& description = world.DescriptionOf(location);
    return {static_cast<float>(description.ChunksCountX()) * description.ChunkScale(), 0.0f,
            static_cast<float>(description.ChunksCountZ()) * description.ChunkScale()};
}

// Goes back through BuildPointOfInterest, so a nested point can be any registered kind, including
// one that nests further points.
std::shared_ptr<const IPointOfInterest> BuildRequired(const RawNodePtr& node, std::string_view key) {
    return BuildPointOfInterest(GetNodeRef(node, key));
}

}  // namespace

std::shared_ptr<const IPointOfInterest> BuildPointOfInterest(const RawNodePtr& node) {
    return BuildTyped<IPointOfInterest>(node);
}

// The inner point is built here, before any subclass constructor body runs, so subclasses can rely
// on Wrapped() in Generate.
WrappedPointOfInterest::WrappedPointOfInterest(const RawNodePtr& node)
    : PointOfInterest(node), _wrapped(BuildRequired(node, "point")) {}

Vector3 OwnerPointOfInterest::Generate(Player&, LocationModel&, CharacterModel& owner) const {
    return IBotWorld::Instance().Position(owner);
}

OwnerSavedPointOfInterest::OwnerSavedPointOfInterest(const RawNodePtr& node)
    : PointOfInterest(node), _key(GetString(node, "key", "")) {}

// The key is looked up on the owner at each call, so the point has to be stored before Generate
// runs, not before this object is built. There is no fallback to Nowhere here.
Vector3 OwnerSavedPointOfInterest::Generate(Player&, LocationModel&, CharacterModel& owner) const {
    return owner.GetPointOfInterest(_key);
}

LineContinuationPointOfInterest::LineContinuationPointOfInterest(const RawNodePtr& node)
    : PointOfInterest(node),
      _startPoint(BuildRequired(node, "start_point")),
      _endPoint(BuildRequired(node, "end_point")),
      _continuationLength(GetFloat(node, "continuation_length", 0.0f)) {}

Vector3 LineContinuationPointOfInterest::Generate(Player& player, LocationModel& location,
                                                  CharacterModel& owner) const {
    // Both points are generated anew on each call, start first. With start (0, 0, 0), end (4, 0,
    // 0) and length 3 the result is (7, 0, 0). If they coincide the direction is zero and the end
    // point is returned unchanged.
    const auto start = _startPoint->Generate(player, location, owner);
    const auto end = _endPoint->Generate(player, location, owner);
    return end + engine::NormalizedOrZero(end - start) * _continuationLength;
}

Vector3 LocationMirrorPointOfInterest::Generate(Player& player, LocationModel& location, CharacterModel& owner) const {
    const auto p = Wrapped().Generate(player, location, owner);
    const auto& description = IBotWorld::Instance().DescriptionOf(location);
    // Twice the minimum plus the range equals minimum plus maximum, so subtracting the coordinate
    // reflects it about the middle. With a minimum of 10 and a range of 100, x = 30 becomes 20 +
    // 100 - 30 = 90. Height is kept. A Nowhere from the inner point is mirrored like any other
    // position.
    return {2.0f * description.MinBorderX() + description.XRange() - p.x, p.y,
            2.0f * description.MinBorderZ() + description.ZRange() - p.z};
}

RandomShiftPointOfInterest::RandomShiftPointOfInterest(const RawNodePtr& node)
    : WrappedPointOfInterest(node), _radius(GetFloat(node, "radius", 0.0f)) {}

Vector3 RandomShiftPointOfInterest::Generate(Player& player, LocationModel& location, CharacterModel& owner) const {
    const auto p = Wrapped().Generate(player, location, owner);
    const float yaw = engine::Random::Range(0.0f, 360.0f);
    // The distance, not the area, is drawn evenly, so results gather near the inner point: about
    // half fall within half the radius, a quarter of the disc. The default radius of 0 leaves the
    // inner point where it is.
    const float distance = engine::Random::Range(0.0f, _radius);
    return p + TurnAboutVertical({0.0f, 0.0f, 1.0f}, yaw) * distance;
}

ClosestResourcePointOfInterest::ClosestResourcePointOfInterest(const RawNodePtr& node)
    : PointOfInterest(node), _resources(GetStringList(node, "resources")) {}

Vector3 ClosestResourcePointOfInterest::Generate(Player&, LocationModel& location, CharacterModel& owner) const {
    auto& world = IBotWorld::Instance();
    const auto origin = world.Position(owner);
    Nearest nearest(origin);
    float radius = 0;
    world.ForEachResourceObject(location, [&](const BotResourceObject& object) {
        // Offer must come last, since it records the candidate as a side effect; an empty or
        // unwanted object must never reach it. The radius is stored only when Offer accepts, so it
        // always belongs to the current best. An object 10 away with radius 2 yields a point 8
        // from the owner.
        if (object.amount > 0 && ContainsId(_resources, object.kind) && nearest.Offer(object.position))
            radius = object.radius;
    });
    return nearest.Best() ? ShortOf(origin, *nearest.Best(), radius) : Nowhere;
}

EscapePointOfInterest::EscapePointOfInterest(const RawNodePtr& node)
    : PointOfInterest(node),
      _enemies(GetStringList(node, "enemies")),
      _safeDistance(GetFloat(node, "safe_distance", 0.0f)) {}

Vector3 EscapePointOfInterest::Generate(Player& player, LocationModel& location, CharacterModel& owner) const {
    auto& world = IBotWorld::Instance();
    std::vector<CharacterModel*> enemies;
    // The player's character is looked up separately and can be null, so it is checked before its
    // avatar id is read.
    auto* playerCharacter = world.PlayerCharacter(player);
    if (playerCharacter && ContainsId(_enemies, world.AvatarId(*playerCharacter))) enemies.push_back(playerCharacter);
    world.ForEachCharacter(location, [&](const std::string&, CharacterModel& character) {
        if (ContainsId(_enemies, world.AvatarId(character))) enemies.push_back(&character);
    });
    // With nobody to flee from there is no direction, as a search that finds nothing.
    if (enemies.empty()) return Nowhere;
    // Each list entry is equally likely, whatever its distance. The empty check above guarantees
    // at least one entry to index.
    const auto& enemy = *enemies[static_cast<std::size_t>(engine::Random::Range(0, static_cast<std::int32_t>(enemies.size())))];
    const auto position = world.Position(owner);
    const auto direction = engine::NormalizedOrZero(position - world.Position(enemy));
    // The distance is added to the owner's own position, not measured from the enemy: an owner at
    // x = 5 fleeing an enemy at 0 with a safe distance of 10 is sent to 15.
    if (_safeDistance > 0) return position + direction * _safeDistance;
    return position - direction * RayBoxDistance(LocationBoxSize(world, location), position, direction);
}

VorxEscapePointOfInterest::VorxEscapePointOfInterest(const RawNodePtr& node)
    : PointOfInterest(node),
      _allAlive(GetBool(node, "all_alive", false)),
      _enemies(GetStringList(node, "enemies")),
      _safeDistance(GetFloat(node, "safe_distance", 0.0f)) {}

Vector3 VorxEscapePointOfInterest::Generate(Player& player, LocationModel& location, CharacterModel& owner) const {
    constexpr float HalfSquare = 80.0f;
    constexpr float Slide = 20.0f;
    auto& world = IBotWorld::Instance();
    const auto* target = CurrentTarget(player, location, owner);
    if (!target) return Nowhere;
    const auto p = world.Position(owner);
    const auto q = world.Position(*target);
    // Two characters on almost the same spot give no usable direction, so a fixed one is used. It
    // is about 0.76 long rather than a unit vector, so a safe distance of 10 then moves the owner
    // roughly 7.6.
    const auto direction = glm::length(p - q) < 0.01f ? Vector3(0.7f, 0.0f, 0.3f) : engine::NormalizedOrZero(p - q);
    if (_safeDistance > 0) return p + direction * _safeDistance;

    const Vector3 square(2 * HalfSquare, 0.0f, 2 * HalfSquare);
    // The ray is reversed so that the near face is the wall ahead of the fleeing owner. At x = 30
    // fleeing along +x, the ray along -x gives -50, and 30 + 50 lands on the wall at 80.
    auto escape = p - direction * RayBoxDistance(square, p, -direction);
    // Less than 2 units of room means the owner is already at the wall, or the ray missed and
    // returned 0. The forward ray then picks the opposite wall: from x = 79 it gives -159, and 79
    // - 159 = -80.
    if (glm::length(escape - p) < 2.0f) {
        const float ahead = RayBoxDistance(square, p, direction);
        escape = p + direction * ahead;
        // A zero here would leave the escape point on the owner itself, so it would have nowhere
        // to go. Instead one coordinate moves by Slide against its sign, for example x = 80 to 60,
        // and the height is set to 0.
        if (std::fabs(ahead) < 0.0001f) {
            if (std::fabs(p.x) - HalfSquare < 0.0001f)
                escape = {p.x > 0 ? p.x - Slide : p.x + Slide, 0.0f, p.z};
            else
                escape = {p.x, 0.0f, p.z > 0 ? p.z - Slide : p.z + Slide};
        }
    }
    return escape;
}

Vector3 RandomEscapePointOfInterest::Generate(Player&, LocationModel& location, CharacterModel& owner) const {
    auto& world = IBotWorld::Instance();
    const auto degrees = static_cast<float>(engine::Random::Range(0, 360));
    const auto direction = TurnAboutVertical({1.0f, 0.0f, 0.0f}, degrees);
    const auto position = world.Position(owner);
    // From inside the box the signed distance is negative, so the point lies on the wall opposite
    // the drawn direction: at x = 30 in a box of ±80, 0 degrees gives 30 - 110 = -80. As the
    // direction is random, either side serves. A miss returns the owner's position.
    return position + direction * RayBoxDistance(LocationBoxSize(world, location), position, direction);
}

LocationPointOfInterest::LocationPointOfInterest(const RawNodePtr& node)
    : PointOfInterest(node), _name(GetString(node, "name", "")) {}

Vector3 LocationPointOfInterest::Generate(Player&, LocationModel& location, CharacterModel&) const {
    return IBotWorld::Instance().LocationPoint(location, _name);
}

SimplePointOfInterest::SimplePointOfInterest(const RawNodePtr& node) : PointOfInterest(node) {
    // Bad data is rejected at construction, so Generate has nothing left to check. A missing list
    // and a short one raise different errors.
    if (!node->Contains("point")) throw engine::KeyNotFoundError("a \"point\" point of interest needs its \"point\"");
    const auto xyz = GetFloatList(node, "point");
    // The count must be checked before the three reads below. Numbers after the third are ignored.
    if (xyz.size() < 3)
        throw engine::FormatError("the \"point\" of a \"point\" point of interest needs x, y and z, not " +
                                  std::to_string(xyz.size()) + " numbers");
    _point = {xyz[0], xyz[1], xyz[2]};
}

Vector3 SimplePointOfInterest::Generate(Player&, LocationModel&, CharacterModel&) const { return _point; }

Vector3 ZoneSafePointOfInterest::Generate(Player& player, LocationModel&, CharacterModel&) const {
    const auto centre = CurrentBlueZone(player.Vorx().get()).Center();
    // The centre is a flat two-part vector whose y is the world's z.
    return {centre.x, 0.0f, centre.y};
}

Vector3 PlayerBushPointOfInterest::Generate(Player& player, LocationModel&, CharacterModel&) const {
    auto& world = IBotWorld::Instance();
    const auto* playerCharacter = world.PlayerCharacter(player);
    std::optional<Vector3> first;
    if (playerCharacter)
        world.ForEachBushOf(*playerCharacter, [&](const BotWorldObject& bush) {
            // The loop has no early exit, so this guard is what keeps the first bush rather than
            // the last.
            if (!first) first = bush.position;
        });
    return first.value_or(Nowhere);
}

Vector3 PlayerPointOfInterest::Generate(Player& player, LocationModel&, CharacterModel&) const {
    auto& world = IBotWorld::Instance();
    const auto* playerCharacter = world.PlayerCharacter(player);
    return playerCharacter ? world.Position(*playerCharacter) : Nowhere;
}

Vector3 LootObjectPointOfInterest::Generate(Player&, LocationModel& location, CharacterModel& owner) const {
    auto& world = IBotWorld::Instance();
    const auto origin = world.Position(owner);
    Nearest nearest(origin);
    world.ForEachLootObject(location, [&](const BotWorldObject& loot) {
        if (ContainsId(owner.LootedObjects, loot.index)) return;
        // The target is set on each improvement, so after the loop it is the nearest container,
        // matching the returned point. If nothing qualifies, the owner's earlier target is left
        // untouched.
        if (nearest.Offer(loot.position)) owner.SetTargetLootObject(TargetLootType::Loot, loot.index);
    });
    return nearest.Best() ? ShortOf(origin, *nearest.Best(), 1.0f) : Nowhere;
}

Vector3 VorxBuildingPointOfInterest::Generate(Player&, LocationModel& location, CharacterModel& owner) const {
    auto& world = IBotWorld::Instance();
    Nearest nearest(world.Position(owner));
    // Entrances carry only x and z, so the result is at ground height.
    for (const auto& [x, z] : world.DescriptionOf(location).BuildingEnterPoints()) nearest.Offer({x, 0.0f, z});
    return nearest.Best().value_or(Nowhere);
}

Vector3 VorxBuildingChestPointOfInterest::Generate(Player&, LocationModel& location, CharacterModel& owner) const {
    auto& world = IBotWorld::Instance();
    Nearest nearest(world.Position(owner));
    for (const auto& [key, point] : world.DescriptionOf(location).ChestLootPoints()) {
        // Chests have their own looted list and are identified by key, separate from the loot
        // objects' list and index. Unlike loose loot, the returned point is the chest point
        // itself, not one unit short of it.
        if (ContainsId(owner.BuildingLootedObjects, key)) continue;
        if (nearest.Offer({point[0], 0.0f, point[1]})) owner.SetTargetLootObject(TargetLootType::BuildingLoot, key);
    }
    return nearest.Best().value_or(Nowhere);
}

Vector3 AmbushPointOfInterest::Generate(Player& player, LocationModel& location, CharacterModel& owner) const {
    auto& world = IBotWorld::Instance();
    const auto& zone = CurrentBlueZone(player.Vorx().get());
    // A copy, because SetAmbush runs during the loop and changes the owner's last ambush.
    // Comparing with the live value would let the previous bush back in once another candidate had
    // been accepted.
    const std::string last = owner.LastAmbushId;
    Nearest nearest(world.Position(owner));
    world.ForEachBush(location, [&](const BotWorldObject& bush) {
        // Filtering before Offer keeps a rejected bush from blocking a farther valid one. If the
        // last bush is the only one in the zone, the result is Nowhere.
        if (bush.index == last || !zone.CheckInZone(bush.position.x, bush.position.z, 3.0f)) return;
        if (nearest.Offer(bush.position)) owner.SetAmbush(bush.index);
    });
    return nearest.Best().value_or(Nowhere);
}

Vector3 EnemyCorpsePointOfInterest::Generate(Player&, LocationModel& location, CharacterModel& owner) const {
    auto& world = IBotWorld::Instance();
    const auto& index = world.TargetIndex(owner);
    // Runs before the checks, so the corpse target is overwritten even when the index is empty or
    // the result is Nowhere.
    owner.SetTargetCorpse(index);
    if (world.TargetPlayer(owner) || index.empty()) return Nowhere;
    const auto* corpse = world.FindCharacter(location, index);
    return corpse ? world.Position(*corpse) : Nowhere;
}

Vector3 SneakInsideAmbushPointOfInterest::Generate(Player&, LocationModel&, CharacterModel& owner) const {
    auto& world = IBotWorld::Instance();
    std::optional<BotWorldObject> last;
    // Each visit overwrites the previous one, so with overlapping bushes the last visited wins,
    // whereas PlayerBushPointOfInterest keeps the first.
    world.ForEachBushOf(owner, [&](const BotWorldObject& bush) { last = bush; });
    // Outside a bush the owner stays where it is; Nowhere would send it to the world origin.
    if (!last) return world.Position(owner);
    // The two offsets are drawn independently, so the area is a square around the bush centre.
    // With a radius of 2, the corner offset (2, 2) is about 2.83 away.
    const float u = engine::Random::Range(-last->radius, last->radius);
    const float w = engine::Random::Range(-last->radius, last->radius);
    return {last->position.x + u, 0.0f, last->position.z + w};
}

// A class becomes available to data through its row here. The keys are what data refers to, so
// renaming one breaks existing nodes, while renaming a class does not.
void RegisterPointsOfInterest(FactoryBuilder& factory) {
    factory.AddVariant<IPointOfInterest, OwnerPointOfInterest>("owner");
    factory.AddVariant<IPointOfInterest, OwnerSavedPointOfInterest>("owner_saved");
    factory.AddVariant<IPointOfInterest, LineContinuationPointOfInterest>("line_continuation");
    // This kind and "random_shift" derive from WrappedPointOfInterest and read their inner node
    // from the "point" field.
    factory.AddVariant<IPointOfInterest, LocationMirrorPointOfInterest>("location_mirror");
    factory.AddVariant<IPointOfInterest, RandomShiftPointOfInterest>("random_shift");
    factory.AddVariant<IPointOfInterest, ClosestResourcePointOfInterest>("closest_resources");
    factory.AddVariant<IPointOfInterest, EscapePointOfInterest>("escape");
    factory.AddVariant<IPointOfInterest, VorxEscapePointOfInterest>("vorx_escape");
    factory.AddVariant<IPointOfInterest, RandomEscapePointOfInterest>("random_escape");
    factory.AddVariant<IPointOfInterest, LocationPointOfInterest>("location");
    // "point" is both this kind's key and the name of its field. Here the field holds numbers,
    // while in the wrapping kinds the same field name holds a nested node.
    factory.AddVariant<IPointOfInterest, SimplePointOfInterest>("point");
    factory.AddVariant<IPointOfInterest, ZoneSafePointOfInterest>("zone_safe_point");
    factory.AddVariant<IPointOfInterest, PlayerBushPointOfInterest>("player_bush_point");
    factory.AddVariant<IPointOfInterest, PlayerPointOfInterest>("player");
    factory.AddVariant<IPointOfInterest, LootObjectPointOfInterest>("loot_object");
    factory.AddVariant<IPointOfInterest, VorxBuildingPointOfInterest>("vorx_building");
    factory.AddVariant<IPointOfInterest, VorxBuildingChestPointOfInterest>("vorx_building_chest");
    factory.AddVariant<IPointOfInterest, AmbushPointOfInterest>("ambush");
    factory.AddVariant<IPointOfInterest, EnemyCorpsePointOfInterest>("corpse");
    factory.AddVariant<IPointOfInterest, SneakInsideAmbushPointOfInterest>("sneak_inside_ambush");
}

}  // namespace game
