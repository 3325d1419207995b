/*
 * Turns behaviour tree steps into character movement: following a target, walking to stored or
 * random points, teleporting and facing a point. The description constructors read settings from
 * the raw node; the Run methods apply them through IBotWorld, which supplies positions, paths and
 * actions. Follow, stored-point and repeated random walks give way with FAIL while the owner's
 * queue is busy with other work. Between calls a walk is remembered in _started or _action, and
 * Init drops that memory so that a later Run can start another. AddPointOfInterestTreeNode stores
 * points on the character, and the move and teleport nodes read them back by the same key.
 */
#include "game/ai/nodes/movement_nodes.h"

#include <algorithm>

#include "engine/base/random.h"
#include "game/ai/bot_math.h"
#include "game/characters/character_model.h"
#include "game/location/location_description.h"
#include "game/ui/kit/ui_extensions.h"

namespace game {
namespace {

using engine::Vector3;

// Drops the height, so that gaps are measured on the plane y = 0: (3, 7, 4) becomes (3, 0, 4).
Vector3 Ground(Vector3 point) { return {point.x, 0.0f, point.z}; }

// The point pulled into the location's playable rectangle.
Vector3 WithinBorders(LocationModel& location, Vector3 point) {
    // The description gives a lower corner and a size, not two corners. With MinBorderX -50 and
    // XRange 100, x is held in [-50, 50], so 60 becomes 50. The ranges must not be negative, as
    // std::clamp needs its lower bound first. The height passes through unchanged.
    const auto& d = IBotWorld::Instance().DescriptionOf(location);
    return {std::clamp(point.x, d.MinBorderX(), d.MinBorderX() + d.XRange()), point.y,
            std::clamp(point.z, d.MinBorderZ(), d.MinBorderZ() + d.ZRange())};
}

// A point on the circle of the radius about the centre, at a heading drawn in [0, 360).
Vector3 OnRim(Vector3 centre, float radius) {
    const float heading = engine::Random::Value() * 360.0f;
    return Ground(centre) + TurnAboutVertical({1.0f, 0.0f, 0.0f}, heading) * radius;
}

// Queues the walk directly instead of through StartedAction, and returns the shared action so that
// the caller can subscribe to its end and later recognise it by address. Init runs before the
// action enters the queue.
std::shared_ptr<IEntityAction> QueueWalk(CharacterModel& owner, Corners corners, float speedModifier) {
    auto action = IBotWorld::Instance().MakeMovePathAction(owner, std::move(corners), speedModifier);
    action->Init();
    owner.Actions()->Add(action);
    return action;
}

// The wait between walks grows by the engine's frame duration on each 0.1 s step of the tree, not
// by the step itself, so above ten frames a second it outlasts "delay". Content may be tuned to
// that; the increment is kept as it is, and only here, so that one change would make it count steps.
float DelayIncrement() { return static_cast<float>(IBotWorld::Instance().FrameTime()); }

}  // namespace

FollowTargetBehaviourTreeNodeDescription::FollowTargetBehaviourTreeNodeDescription(const RawNodePtr& node)
    : BehaviourTreeNodeDescription(node), _speedModifier(GetFloat(node, "speed_modifier", 1.0f)) {}

AddPointOfInterestTreeNodeDescription::AddPointOfInterestTreeNodeDescription(const RawNodePtr& node)
    : BehaviourTreeNodeDescription(node),
      _key(GetString(node, "key", "")),
      _point(BuildPointOfInterest(GetNodeRef(node, "point"))) {}

MoveToPointOfInterestTreeNodeDescription::MoveToPointOfInterestTreeNodeDescription(const RawNodePtr& node)
    : BehaviourTreeNodeDescription(node),
      _key(GetString(node, "key", "")),
      _indent(GetFloat(node, "indent", 0.5f)),
      _speedModifier(GetFloat(node, "speed_modifier", 1.0f)),
      _attemptCount(GetInt(node, "attempt_count", 2)) {}

MoveToRandomPointwithinBushOfInterestTreeNodeDescription::MoveToRandomPointwithinBushOfInterestTreeNodeDescription(
    const RawNodePtr& node)
    : MoveToPointOfInterestTreeNodeDescription(node), _delay(GetFloat(node, "delay", 0.0f)) {}

// With the default radius of 0 the rim shrinks to its centre, so the walks head for the target's
// own ground position.
MoveToRandomPointWithinTargetOfInterestTreeNodeDescription::MoveToRandomPointWithinTargetOfInterestTreeNodeDescription(
    const RawNodePtr& node)
    : MoveToRandomPointwithinBushOfInterestTreeNodeDescription(node), _radius(GetFloat(node, "radius", 0.0f)) {}

TeleportToPointOfInterestTreeNodeDescription::TeleportToPointOfInterestTreeNodeDescription(const RawNodePtr& node)
    : BehaviourTreeNodeDescription(node), _key(GetString(node, "key", "")) {}

LookAtTreeNodeDescription::LookAtTreeNodeDescription(const RawNodePtr& node)
    : BehaviourTreeNodeDescription(node), _point(BuildPointOfInterest(GetNodeRef(node, "point"))) {}

RandomRadiusMoveBehaviourTreeNodeDescription::RandomRadiusMoveBehaviourTreeNodeDescription(const RawNodePtr& node)
    : BehaviourTreeNodeDescription(node),
      _radius(GetFloat(node, "radius", 0.0f)),
      _speedModifier(GetFloat(node, "speed_modifier", 1.0f)) {}

HarvestTreeNodeDescription::HarvestTreeNodeDescription(const RawNodePtr& node)
    : BehaviourTreeNodeDescription(node), _resources(GetStringList(node, "resources")) {}

// Only the path's end is put on the ground here, so the target must already have y = 0; otherwise
// its height would count towards the gap. With a limit of 0.5, a path ending 0.4 m short is
// accepted and one ending 0.6 m short gives none. An empty path is turned down before back() is
// called on it.
std::optional<Corners> LandedPath(LocationModel& location, Vector3 source, Vector3 target, float limit) {
    auto path = IBotWorld::Instance().FindPathEndingNear(location, source, target, limit);
    if (!path || path->empty() || glm::length(Ground(path->back()) - target) > limit) return std::nullopt;
    return path;
}

template <class D>
EBehaviourTreeNodeResult FollowTargetNode<D>::Run(Player& player, LocationModel& location, CharacterModel& owner) {
    auto& world = IBotWorld::Instance();
    auto* target = CurrentTarget(player, location, owner);
    if (!target) return EBehaviourTreeNodeResult::FAIL;
    auto& queue = *owner.Actions();
    // Work queued by others blocks a new walk, but this node's own walk must not block itself,
    // hence the test of _started first. This comes before the distance check, so a busy queue
    // gives FAIL even when the owner already stands on the target.
    if (!_started.Action() && StartedAction::IsBusy(queue)) return EBehaviourTreeNodeResult::FAIL;
    // The height counts here, unlike in the walk to a stored point, which compares x and z only.
    const auto offset = world.Position(owner) - world.Position(*target);
    if (glm::dot(offset, offset) <= 0.0f) return EBehaviourTreeNodeResult::SUCCESS;
    const bool isPlayer = &owner == world.PlayerCharacter(player);
    // The second callback answers false each time: arrival is decided by the distance check above,
    // not by the end of the action.
    return _started.Run(queue, [&] { return MakeAction(owner, *target, isPlayer); }, [] { return false; });
}

// The template's bodies live in this source file, so each description type used with it needs an
// instantiation here, or other translation units fail to link.
template class FollowTargetNode<FollowTargetBehaviourTreeNodeDescription>;
template class FollowTargetNode<StraightFollowTargetBehaviourTreeNodeDescription>;

std::shared_ptr<IEntityAction> FollowTargetBehaviourTreeNode::MakeAction(CharacterModel& owner, CharacterModel& target,
                                                                         bool isPlayer) {
    return IBotWorld::Instance().MakeFollowAction(FollowKind::Follow, owner, target, Description().SpeedModifier(),
                                                  isPlayer);
}

std::shared_ptr<IEntityAction> SimpleFollowTargetBehaviourTreeNode::MakeAction(CharacterModel& owner,
                                                                               CharacterModel& target, bool isPlayer) {
    return IBotWorld::Instance().MakeFollowAction(FollowKind::Simple, owner, target, Description().SpeedModifier(),
                                                  isPlayer);
}

// This node's description carries no speed setting, so the modifier is fixed at 1.
std::shared_ptr<IEntityAction> StraightFollowTargetBehaviourTreeNode::MakeAction(CharacterModel& owner,
                                                                                 CharacterModel& target,
                                                                                 bool isPlayer) {
    return IBotWorld::Instance().MakeFollowAction(FollowKind::Straight, owner, target, 1.0f, isPlayer);
}

EBehaviourTreeNodeResult MoveToPointOfInterestTreeNode::Run(Player&, LocationModel& location, CharacterModel& owner) {
    const auto& d = Description();
    const auto goal = owner.GetPointOfInterest(d.Key());
    const auto position = IBotWorld::Instance().Position(owner);
    const float dx = position.x - goal.x;
    const float dz = position.z - goal.z;
    // Arrival means an exact match in x and z with the stored point itself; ending on a probe
    // beside it does not count. The test precedes the one for a started walk, so arrival is
    // reported while that walk is still remembered.
    if (dx * dx + dz * dz <= 0.0f) return EBehaviourTreeNodeResult::SUCCESS;
    // Leaves before any path query, so the search is not repeated on each step. A walk under way
    // is therefore not re-aimed when the point under the key changes.
    if (_started.Action()) return EBehaviourTreeNodeResult::RUNNING;
    auto& queue = *owner.Actions();
    if (StartedAction::IsBusy(queue)) return EBehaviourTreeNodeResult::FAIL;
    // Without a ring to probe the walk has no corners and ends on its first step.
    auto path = d.AttemptCount() > 0 ? Probe(location, Ground(position), Ground(goal)) : Corners{};
    if (!path) return EBehaviourTreeNodeResult::FAIL;
    // The lambda moves the corners out of the path, so it can build only one walk per Run.
    return _started.Run(
        queue, [&] { return IBotWorld::Instance().MakeMovePathAction(owner, std::move(*path), d.SpeedModifier()); },
        [] { return false; });
}

std::optional<Corners> MoveToPointOfInterestTreeNode::Probe(LocationModel& location, Vector3 source, Vector3 goal) {
    if (auto path = FindPath(location, source, goal)) return path;
    // The goal itself is the first attempt, so rings start at 1. The default count of 2 gives one
    // ring at 0.5 m, at most 1 + 4 = 5 queries; a count of 3 adds a ring at 1 m, for at most 9.
    for (std::int32_t ring = 1; ring < Description().AttemptCount(); ++ring) {
        const float d = static_cast<float>(ring) * _attemptOffset;
        for (const Vector3 shift : {Vector3(d, 0, 0), Vector3(-d, 0, 0), Vector3(0, 0, d), Vector3(0, 0, -d)})
            if (auto path = FindPath(location, source, goal + shift)) return path;
    }
    return std::nullopt;
}

std::optional<Corners> MoveToPointOfInterestTreeNode::FindPath(LocationModel& location, Vector3 source,
                                                               Vector3 target) {
    return LandedPath(location, source, target, Description().Indent());
}

// Since this always yields a path, Probe returns on its first call and tries no ring.
std::optional<Corners> DirectMoveToPointOfInterestTreeNode::FindPath(LocationModel&, Vector3 source, Vector3 target) {
    return Corners{source, target};
}

EBehaviourTreeNodeResult RandomRadiusMoveBehaviourTreeNode::Run(Player&, LocationModel& location,
                                                                CharacterModel& owner) {
    const auto& d = Description();
    auto& queue = *owner.Actions();
    std::optional<Corners> path;
    // The path is filled only when a new walk can start. The lambda below dereferences it, so
    // RunUntilQueueFree may call that lambda only under this same condition.
    if (!_started.Action() && !StartedAction::IsBusy(queue)) {
        const float heading = engine::Random::Range(0.0f, 360.0f);
        // The distance is drawn evenly, not the area, so points crowd towards the owner: half of
        // the draws fall within half the radius, which is a quarter of the disc.
        const float distance = engine::Random::Range(0.0f, d.Radius());
        const auto position = IBotWorld::Instance().Position(owner);
        const auto destination =
            WithinBorders(location, position + TurnAboutVertical({0.0f, 0.0f, 1.0f}, heading) * distance);
        path = LandedPath(location, Ground(position), Ground(destination), 0.5f);
        if (!path) return EBehaviourTreeNodeResult::FAIL;
    }
    return _started.RunUntilQueueFree(
        queue, [&] { return IBotWorld::Instance().MakeMovePathAction(owner, std::move(*path), d.SpeedModifier()); });
}

template <class D>
EBehaviourTreeNodeResult RandomPointMoveNode<D>::Run(Player& player, LocationModel& location, CharacterModel& owner) {
    const auto& d = this->Description();
    // _startDelay is false until a first walk has ended, so that walk starts without waiting. Once
    // the wait is over the flag stays set until a walk is queued, so a Run that finds no path can
    // try again on the next step without a new wait.
    if (_startDelay && _elapsedDelay < d.Delay()) {
        // With a delay of 1 s at 30 frames a second each step adds about 0.033, so about 30 steps
        // pass, or 3 s at 0.1 s a step.
        _elapsedDelay += DelayIncrement();
        return EBehaviourTreeNodeResult::RUNNING;
    }
    if (_action) return EBehaviourTreeNodeResult::RUNNING;
    // After Init has dropped _action, a walk still in the queue is no longer known as this node's
    // own and is treated like other work.
    if (StartedAction::IsBusy(*owner.Actions())) return EBehaviourTreeNodeResult::FAIL;
    const auto destination = Destination(player, location, owner);
    if (!destination) return EBehaviourTreeNodeResult::SUCCESS;
    auto path = FindPath(location, Ground(IBotWorld::Instance().Position(owner)), *destination);
    if (!path) return EBehaviourTreeNodeResult::FAIL;
    _startDelay = false;
    _action = QueueWalk(owner, std::move(*path), d.SpeedModifier());
    // Drops subscriptions left from an earlier walk that Init forgot, so that its end cannot
    // restart the wait during the new one.
    _actionEvents.DisconnectAll();
    _actionEvents += _action->SubscribeCompleted([this](IEntityAction& a) { OnWalkEnded(a); });
    _actionEvents += _action->Cleared().Subscribe([this](IEntityAction& a) { OnWalkEnded(a); });
    return EBehaviourTreeNodeResult::RUNNING;
}

template <class D>
void RandomPointMoveNode<D>::OnWalkEnded(const IEntityAction& action) {
    _actionEvents.DisconnectAll();
    // An Init may have let this walk go already; the wait starts all the same.
    if (_action.get() == &action) _action.reset();
    _elapsedDelay = 0;
    _startDelay = true;
}

// Must stay below the bodies of both Run and OnWalkEnded, since an explicit instantiation covers
// only members already defined at that point.
template class RandomPointMoveNode<MoveToRandomPointwithinBushOfInterestTreeNodeDescription>;
template class RandomPointMoveNode<MoveToRandomPointWithinTargetOfInterestTreeNodeDescription>;

std::optional<Vector3> MoveToRandomPointWithinBushOfInterestTreeNode::Destination(Player&, LocationModel&,
                                                                                 CharacterModel& owner) {
    std::vector<BotWorldObject> bushes;
    IBotWorld::Instance().ForEachBushOf(owner, [&](const BotWorldObject& bush) { bushes.push_back(bush); });
    if (bushes.empty()) return std::nullopt;
    const auto count = static_cast<std::int32_t>(bushes.size());
    // Value() scaled by the count picks the index: with 3 bushes, 0.5 gives 1.5 and so index 1.
    // The min covers a draw of exactly 1, which would otherwise give 3, one past the end.
    const auto index = std::min(static_cast<std::int32_t>(engine::Random::Value() * static_cast<float>(count)), count - 1);
    const auto& bush = bushes[static_cast<std::size_t>(index)];
    return OnRim(bush.position, bush.radius);
}

std::optional<Vector3> MoveToRandomPointWithinTargetOfInterestTreeNode::Destination(Player& player,
                                                                                   LocationModel& location,
                                                                                   CharacterModel& owner) {
    const auto* target = CurrentTarget(player, location, owner);
    if (!target) return std::nullopt;
    // The pull into the borders comes after the draw, so a point can end nearer than the radius:
    // with the border 2 m away and a radius of 5, a heading straight at it ends 2 m from the
    // target.
    return WithinBorders(location, OnRim(IBotWorld::Instance().Position(*target), Description().Radius()));
}

EBehaviourTreeNodeResult AddPointOfInterestTreeNode::Run(Player& player, LocationModel& location,
                                                         CharacterModel& owner) {
    // The point is worked out now and its result stored, so nodes reading the key get this
    // position until it is stored again.
    owner.SetPointOfInterest(Description().Key(), Description().Point().Generate(player, location, owner));
    return EBehaviourTreeNodeResult::SUCCESS;
}

EBehaviourTreeNodeResult TeleportToPointOfInterestTreeNode::Run(Player&, LocationModel&, CharacterModel& owner) {
    IBotWorld::Instance().SetPosition(owner, Ground(owner.GetPointOfInterest(Description().Key())), false);
    return EBehaviourTreeNodeResult::SUCCESS;
}

EBehaviourTreeNodeResult LookAtTreeNode::Run(Player& player, LocationModel& location, CharacterModel& owner) {
    auto& world = IBotWorld::Instance();
    // The point is generated afresh on each Run, so the owner turns after a point that moves
    // between steps.
    const auto point = Description().Point().Generate(player, location, owner);
    const auto direction = engine::NormalizedOrZero(point - world.Position(owner));
    world.SetRotation(owner, Vector2Extension::RotationVector(direction));
    return EBehaviourTreeNodeResult::SUCCESS;
}

}  // namespace game
