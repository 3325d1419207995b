#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/base/math.h"

namespace engine {
class Navigation;
class PhysicsWorld;
}  // namespace engine

namespace game {

// What a follower asks of the navigation mesh.
class INavigationPaths {
public:
    virtual ~INavigationPaths() = default;
    // The corners of a path over every area between the points (partial when the goal cannot be
    // reached); false when there is none at all.
    virtual bool CalculatePath(const engine::Vector3& from, const engine::Vector3& to,
                               std::vector<engine::Vector3>& corners) = 0;
    // The same for a caller that takes only a path ending within reach of `to` across the ground;
    // false may then also stand for a path that would end farther off.
    virtual bool CalculatePathEndingNear(const engine::Vector3& from, const engine::Vector3& to, float /*reach*/,
                                         std::vector<engine::Vector3>& corners) {
        return CalculatePath(from, to, corners);
    }
};

// The location's navigation mesh.
class NavigationPaths final : public INavigationPaths {
public:
    explicit NavigationPaths(engine::Navigation& navigation) : _navigation(navigation) {}
    bool CalculatePath(const engine::Vector3& from, const engine::Vector3& to,
                       std::vector<engine::Vector3>& corners) override;
    bool CalculatePathEndingNear(const engine::Vector3& from, const engine::Vector3& to, float reach,
                                 std::vector<engine::Vector3>& corners) override;

private:
    engine::Navigation& _navigation;
};

// What the player's strikes ask of the physics: the nearest hit along a ray on the layer
// "AttackCollider".
class IAttackWalls {
public:
    virtual ~IAttackWalls() = default;
    virtual std::optional<float> Raycast(const engine::Vector3& origin, const engine::Vector3& direction,
                                         float maxDistance) = 0;
};

class PhysicsAttackWalls final : public IAttackWalls {
public:
    explicit PhysicsAttackWalls(engine::PhysicsWorld& physics) : _physics(physics) {}
    std::optional<float> Raycast(const engine::Vector3& origin, const engine::Vector3& direction,
                                 float maxDistance) override;

private:
    engine::PhysicsWorld& _physics;
};

// The scene services of the battle that the actions reach, installed by the battle (and by tests).
// Without a navigation mesh no path is found; without physics no wall stands in the way.
class ActionServices {
public:
    static INavigationPaths* Paths();
    static void SetPaths(std::shared_ptr<INavigationPaths> paths);
    static IAttackWalls* Walls();
    static void SetWalls(std::shared_ptr<IAttackWalls> walls);
};

// The path query of the follow kinds: the mesh's corners when the path's last corner, on the
// ground, lies within 0.5 of the target; none otherwise.
std::optional<std::vector<engine::Vector3>> FindPath(const engine::Vector3& source, const engine::Vector3& target);

}  // namespace game
