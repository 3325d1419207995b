#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/event.h"
#include "engine/base/math.h"
#include "game/ai/bot_world.h"
#include "game/ai/points/point_of_interest.h"
#include "game/ai/started_action.h"
#include "game/ai/structural_tree_nodes.h"

namespace game {

using Corners = std::vector<engine::Vector3>;

// ---- descriptions

// "speed_modifier" (1).
class FollowTargetBehaviourTreeNodeDescription final : public BehaviourTreeNodeDescription {
public:
    explicit FollowTargetBehaviourTreeNodeDescription(const RawNodePtr& node);
    float SpeedModifier() const { return _speedModifier; }

private:
    float _speedModifier;
};

class StraightFollowTargetBehaviourTreeNodeDescription final : public BehaviourTreeNodeDescription {
public:
    using BehaviourTreeNodeDescription::BehaviourTreeNodeDescription;
};

// "key", the name the point is stored under, and the required "point".
class AddPointOfInterestTreeNodeDescription final : public BehaviourTreeNodeDescription {
public:
    explicit AddPointOfInterestTreeNodeDescription(const RawNodePtr& node);
    const std::string& Key() const { return _key; }
    const IPointOfInterest& Point() const { return *_point; }

private:
    std::string _key;
    std::shared_ptr<const IPointOfInterest> _point;
};

// "key"; "indent" (0.5 m), the largest gap allowed between a path's end and the wanted point;
// "speed_modifier" (1); "attempt_count" (2), the rings of probes around the point.
class MoveToPointOfInterestTreeNodeDescription : public BehaviourTreeNodeDescription {
public:
    explicit MoveToPointOfInterestTreeNodeDescription(const RawNodePtr& node);
    const std::string& Key() const { return _key; }
    float Indent() const { return _indent; }
    float SpeedModifier() const { return _speedModifier; }
    std::int32_t AttemptCount() const { return _attemptCount; }

private:
    std::string _key;
    float _indent;
    float _speedModifier;
    std::int32_t _attemptCount;
};

// Plus "delay", seconds between walks.
class MoveToRandomPointwithinBushOfInterestTreeNodeDescription : public MoveToPointOfInterestTreeNodeDescription {
public:
    explicit MoveToRandomPointwithinBushOfInterestTreeNodeDescription(const RawNodePtr& node);
    float Delay() const { return _delay; }

private:
    float _delay;
};

// Plus "radius", how far from the target the walks end.
class MoveToRandomPointWithinTargetOfInterestTreeNodeDescription final
    : public MoveToRandomPointwithinBushOfInterestTreeNodeDescription {
public:
    explicit MoveToRandomPointWithinTargetOfInterestTreeNodeDescription(const RawNodePtr& node);
    float Radius() const { return _radius; }

private:
    float _radius;
};

class TeleportToPointOfInterestTreeNodeDescription final : public BehaviourTreeNodeDescription {
public:
    explicit TeleportToPointOfInterestTreeNodeDescription(const RawNodePtr& node);
    const std::string& Key() const { return _key; }

private:
    std::string _key;
};

// "point", required.
class LookAtTreeNodeDescription final : public BehaviourTreeNodeDescription {
public:
    explicit LookAtTreeNodeDescription(const RawNodePtr& node);
    const IPointOfInterest& Point() const { return *_point; }

private:
    std::shared_ptr<const IPointOfInterest> _point;
};

// "radius" and "speed_modifier" (1).
class RandomRadiusMoveBehaviourTreeNodeDescription final : public BehaviourTreeNodeDescription {
public:
    explicit RandomRadiusMoveBehaviourTreeNodeDescription(const RawNodePtr& node);
    float Radius() const { return _radius; }
    float SpeedModifier() const { return _speedModifier; }

private:
    float _radius;
    float _speedModifier;
};

// "resources"; a description only: no tree can run it.
class HarvestTreeNodeDescription final : public BehaviourTreeNodeDescription {
public:
    explicit HarvestTreeNodeDescription(const RawNodePtr& node);
    const std::vector<std::string>& Resources() const { return _resources; }

private:
    std::vector<std::string> _resources;
};

// ---- runtime

// A path over every area whose end lands within `limit` of the target; none otherwise.
std::optional<Corners> LandedPath(LocationModel& location, engine::Vector3 source, engine::Vector3 target,
                                  float limit);

// The walks after the current target: SUCCESS only when the owner stands exactly on it; after
// the walk ends short of it, RUNNING until the next Init.
template <class D>
class FollowTargetNode : public BehaviourTreeNode<D> {
public:
    using BehaviourTreeNode<D>::BehaviourTreeNode;
    void Init() override { _started.Forget(); }
    EBehaviourTreeNodeResult Run(Player& player, LocationModel& location, CharacterModel& owner) override;

protected:
    virtual std::shared_ptr<IEntityAction> MakeAction(CharacterModel& owner, CharacterModel& target,
                                                      bool isPlayer) = 0;

private:
    StartedAction _started;
};

class FollowTargetBehaviourTreeNode final : public FollowTargetNode<FollowTargetBehaviourTreeNodeDescription> {
public:
    using FollowTargetNode::FollowTargetNode;

private:
    std::shared_ptr<IEntityAction> MakeAction(CharacterModel& owner, CharacterModel& target, bool isPlayer) override;
};

class SimpleFollowTargetBehaviourTreeNode final : public FollowTargetNode<FollowTargetBehaviourTreeNodeDescription> {
public:
    using FollowTargetNode::FollowTargetNode;

private:
    std::shared_ptr<IEntityAction> MakeAction(CharacterModel& owner, CharacterModel& target, bool isPlayer) override;
};

class StraightFollowTargetBehaviourTreeNode final
    : public FollowTargetNode<StraightFollowTargetBehaviourTreeNodeDescription> {
public:
    using FollowTargetNode::FollowTargetNode;

private:
    std::shared_ptr<IEntityAction> MakeAction(CharacterModel& owner, CharacterModel& target, bool isPlayer) override;
};

// Walks to the stored point, or failing a path to it to a probe around it: SUCCESS once the
// owner stands on the point's ground position.
class MoveToPointOfInterestTreeNode : public BehaviourTreeNode<MoveToPointOfInterestTreeNodeDescription> {
public:
    using BehaviourTreeNode::BehaviourTreeNode;
    void Init() override { _started.Forget(); }
    EBehaviourTreeNodeResult Run(Player& player, LocationModel& location, CharacterModel& owner) override;

protected:
    virtual std::optional<Corners> FindPath(LocationModel& location, engine::Vector3 source, engine::Vector3 target);

private:
    // The step between the rings of probes, in metres.
    static constexpr float _attemptOffset = 0.5f;

    // The goal first, then +x, -x, +z, -z of it at each ring; none when no probe finds a path.
    std::optional<Corners> Probe(LocationModel& location, engine::Vector3 source, engine::Vector3 goal);

    StartedAction _started;
};

// A straight line, with no query.
class DirectMoveToPointOfInterestTreeNode final : public MoveToPointOfInterestTreeNode {
public:
    using MoveToPointOfInterestTreeNode::MoveToPointOfInterestTreeNode;

protected:
    std::optional<Corners> FindPath(LocationModel& location, engine::Vector3 source, engine::Vector3 target) override;
};

// A walk to a random point within "radius", then SUCCESS once the queue is free again.
class RandomRadiusMoveBehaviourTreeNode final : public BehaviourTreeNode<RandomRadiusMoveBehaviourTreeNodeDescription> {
public:
    using BehaviourTreeNode::BehaviourTreeNode;
    void Init() override { _started.Forget(); }
    EBehaviourTreeNodeResult Run(Player& player, LocationModel& location, CharacterModel& owner) override;

private:
    StartedAction _started;
};

// Walks again and again to random points, each after "delay" from the end of the last walk. Init
// forgets the walk under way but not the wait, so a bot re-entering its state keeps waiting.
template <class D>
class RandomPointMoveNode : public BehaviourTreeNode<D> {
public:
    using BehaviourTreeNode<D>::BehaviourTreeNode;
    ~RandomPointMoveNode() override { _actionEvents.DisconnectAll(); }
    void Init() override { _action.reset(); }
    EBehaviourTreeNodeResult Run(Player& player, LocationModel& location, CharacterModel& owner) override;

protected:
    // Where the next walk goes; none when there is nowhere to go.
    virtual std::optional<engine::Vector3> Destination(Player& player, LocationModel& location,
                                                       CharacterModel& owner) = 0;
    virtual std::optional<Corners> FindPath(LocationModel& location, engine::Vector3 source, engine::Vector3 target) {
        return LandedPath(location, source, target, this->Description().Indent());
    }

private:
    void OnWalkEnded(const IEntityAction& action);

    std::shared_ptr<IEntityAction> _action;
    bool _startDelay = false;
    float _elapsedDelay = 0;
    engine::Connections _actionEvents;
};

// Random points on the rim of a bush the owner stands in; SUCCESS while it stands in none.
class MoveToRandomPointWithinBushOfInterestTreeNode final
    : public RandomPointMoveNode<MoveToRandomPointwithinBushOfInterestTreeNodeDescription> {
public:
    using RandomPointMoveNode::RandomPointMoveNode;

private:
    std::optional<engine::Vector3> Destination(Player& player, LocationModel& location, CharacterModel& owner) override;
};

// Random points "radius" from the current target, inside the borders; SUCCESS without a target.
class MoveToRandomPointWithinTargetOfInterestTreeNode final
    : public RandomPointMoveNode<MoveToRandomPointWithinTargetOfInterestTreeNodeDescription> {
public:
    using RandomPointMoveNode::RandomPointMoveNode;

private:
    std::optional<engine::Vector3> Destination(Player& player, LocationModel& location, CharacterModel& owner) override;
};

// Stores the point under "key".
class AddPointOfInterestTreeNode final : public BehaviourTreeNode<AddPointOfInterestTreeNodeDescription> {
public:
    using BehaviourTreeNode::BehaviourTreeNode;
    void Init() override {}
    EBehaviourTreeNodeResult Run(Player& player, LocationModel& location, CharacterModel& owner) override;
};

// Puts the owner on the stored point's ground position; SUCCESS even when a lock holds it back.
class TeleportToPointOfInterestTreeNode final : public BehaviourTreeNode<TeleportToPointOfInterestTreeNodeDescription> {
public:
    using BehaviourTreeNode::BehaviourTreeNode;
    void Init() override {}
    EBehaviourTreeNodeResult Run(Player& player, LocationModel& location, CharacterModel& owner) override;
};

// Turns the owner about the vertical to face the point.
class LookAtTreeNode final : public BehaviourTreeNode<LookAtTreeNodeDescription> {
public:
    using BehaviourTreeNode::BehaviourTreeNode;
    void Init() override {}
    EBehaviourTreeNodeResult Run(Player& player, LocationModel& location, CharacterModel& owner) override;
};

}  // namespace game
