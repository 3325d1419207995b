/*
 * Answers the path and wall queries of character actions. Two process-wide slots hold the
 * installed services, which adapt the navigation mesh and the physics world; both start empty, so
 * callers must expect null. FindPath goes through the path slot and checks the result itself.
 */
#include "game/characters/actions/action_services.h"

#include "engine/navigation/navigation.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/layers.h"
#include "game/characters/actions/ground_motion.h"

namespace game {
namespace {

std::shared_ptr<INavigationPaths>& InstalledPaths() {
    static std::shared_ptr<INavigationPaths> paths;
    return paths;
}

std::shared_ptr<IAttackWalls>& InstalledWalls() {
    static std::shared_ptr<IAttackWalls> walls;
    return walls;
}

constexpr float LandingTolerance = 0.5f;

}  // namespace

bool NavigationPaths::CalculatePath(const engine::Vector3& from, const engine::Vector3& to,
                                    std::vector<engine::Vector3>& corners) {
    engine::NavMeshPath path;
    if (!_navigation.CalculatePath(from, to, path)) return false;
    // The caller's corners are replaced only on success; a failed query leaves them as they were.
    corners = std::move(path.corners);
    return true;
}

bool NavigationPaths::CalculatePathEndingNear(const engine::Vector3& from, const engine::Vector3& to, float reach,
                                              std::vector<engine::Vector3>& corners) {
    engine::NavMeshPath path;
    if (!_navigation.CalculatePathEndingNear(from, to, reach, path)) return false;
    corners = std::move(path.corners);
    return true;
}

std::optional<float> PhysicsAttackWalls::Raycast(const engine::Vector3& origin, const engine::Vector3& direction,
                                                 float maxDistance) {
    // The mask limits the ray to one layer, so other bodies never shorten it. No value means that
    // nothing on that layer was hit within maxDistance.
    const auto hit = _physics.Raycast(origin, direction, maxDistance, engine::Layers::GetMask({"AttackCollider"}));
    if (!hit) return std::nullopt;
    return hit->distance;
}

// The slot keeps ownership: do not hold this pointer across a SetPaths call, which may destroy the
// service. The same goes for Walls.
INavigationPaths* ActionServices::Paths() { return InstalledPaths().get(); }
void ActionServices::SetPaths(std::shared_ptr<INavigationPaths> paths) { InstalledPaths() = std::move(paths); }
IAttackWalls* ActionServices::Walls() { return InstalledWalls().get(); }
void ActionServices::SetWalls(std::shared_ptr<IAttackWalls> walls) { InstalledWalls() = std::move(walls); }

std::optional<std::vector<engine::Vector3>> FindPath(const engine::Vector3& source, const engine::Vector3& target) {
    auto* paths = ActionServices::Paths();
    std::vector<engine::Vector3> corners;
    if (!paths || !paths->CalculatePathEndingNear(source, target, LandingTolerance, corners) || corners.empty())
        return std::nullopt;
    // The end is measured again because an implementation may ignore the reach, as the interface's
    // default does, and return a partial path. A path ending 0.6 away is dropped, one at exactly
    // 0.5 is kept. Only the corner goes through Ground, so the target must already lie on the
    // ground.
    if (glm::length(Ground(corners.back()) - target) > LandingTolerance) return std::nullopt;
    return corners;
}

}  // namespace game
