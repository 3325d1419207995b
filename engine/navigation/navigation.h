#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/math.h"
#include "engine/navigation/recent_queries.h"
#include "engine/scene/async_operation.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtTileCache;

namespace engine {

class Collider;
class NavMeshObstacle;

struct NavMeshBuildSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45.0f;
    float cellSize = 0.25f;
    float cellHeight = 0.1f;
    // Cells along a tile's side: an obstacle rebuilds only the tiles it touches.
    int tileSize = 48;
    // Colliders of these layers (triggers left out) make the walkable ground and the walls.
    std::uint32_t layerMask = 0xFFFFFFFFu;
};

// World-space triangles, copied from the scene on the main thread for a build elsewhere.
struct NavMeshGeometry {
    std::vector<float> vertices;  // x, y, z
    std::vector<int> triangles;
    Bounds bounds;
    void AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c);
    void AddBox(const Matrix4& localToWorld, const Vector3& center, const Vector3& size);
};

enum class NavMeshPathStatus { Complete, Partial, Invalid };

struct NavMeshPath {
    std::vector<Vector3> corners;
    NavMeshPathStatus status = NavMeshPathStatus::Invalid;
};

// The built mesh: Detour's tile cache, the navmesh it feeds and a query object. Built on any thread,
// used on the main thread only.
class NavMeshData {
public:
    NavMeshData();
    ~NavMeshData();
    NavMeshData(const NavMeshData&) = delete;
    NavMeshData& operator=(const NavMeshData&) = delete;

    // Throws InvalidOperationError with Detour's failure when the geometry cannot be built.
    static std::unique_ptr<NavMeshData> Build(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings);

    // How far from a point a path query looks for the nearest polygon: generous upwards and
    // downwards, since the game asks with positions at ground height 0 over raised ground.
    static constexpr float SearchExtents[3] = {2.0f, 4.0f, 2.0f};

    // The polygon nearest to the point within SearchExtents (0 when there is none) and the nearest
    // point on it, just as Detour's search of the whole box finds them.
    std::uint32_t NearestPolygon(const Vector3& point, Vector3& nearest) const;

    dtNavMesh& Mesh() { return *_mesh; }
    dtNavMeshQuery& Query() { return *_query; }
    dtTileCache& Cache() { return *_cache; }
    int TileCount() const { return _tiles; }
    const NavMeshBuildSettings& Settings() const { return _settings; }

private:
    struct Parts;
    std::unique_ptr<Parts> _parts;
    dtTileCache* _cache = nullptr;
    dtNavMesh* _mesh = nullptr;
    dtNavMeshQuery* _query = nullptr;
    int _tiles = 0;
    NavMeshBuildSettings _settings;
};

// The navigation mesh of one World: built from its colliders, queried for paths over all areas,
// and changed by obstacles switched on and off.
class Navigation final : public WorldModule {
public:
    explicit Navigation(World& world);
    ~Navigation() override;

    static Navigation& Of(World& world) { return world.Module<Navigation>(); }

    // The triangles of the enabled, solid colliders on the settings' layers, as they are now; those
    // the filter refuses (objects that cut themselves out as obstacles) are left out.
    NavMeshGeometry CollectGeometry(const NavMeshBuildSettings& settings,
                                    const std::function<bool(const Collider&)>& include = {}) const;
    // Builds at once on the calling (main) thread.
    void Build(const NavMeshBuildSettings& settings);
    // Copies the geometry now and builds on a worker thread; the mesh replaces the current one in
    // the frame in which the operation, polled once a frame, sees the worker done.
    AsyncOperationPtr BuildAsync(const NavMeshBuildSettings& settings);
    // Takes a mesh built elsewhere.
    void SetData(std::unique_ptr<NavMeshData> data);
    bool IsReady() const { return _data != nullptr; }
    NavMeshData* Data() { return _data.get(); }

    // A path over all areas between the points' nearest places on the mesh. On success it has at
    // least two corners (the same point twice when from and to coincide); when the goal cannot be
    // reached the path is partial and ends at the reachable point nearest to it. False (and an
    // invalid path) when either point is off the mesh or no mesh is built. A query repeated while
    // the mesh stays as it was (no rebuild, no obstacle change) is answered from the recent ones.
    bool CalculatePath(const Vector3& from, const Vector3& to, NavMeshPath& path);
    // CalculatePath for a caller that takes only a path whose end lies within `reach` of `to` across
    // the ground: false, with no search, when the points' polygons are not joined and none joined to
    // the start's comes that near, for any path would end on one of those. Otherwise (and for a
    // query answered from the recent ones) the same answer.
    bool CalculatePathEndingNear(const Vector3& from, const Vector3& to, float reach, NavMeshPath& path);
    // The nearest point on the mesh within maxDistance of the point.
    std::optional<Vector3> NearestPoint(const Vector3& point, float maxDistance = 2.0f);

    // --- for obstacles
    void Register(NavMeshObstacle& obstacle);
    void Unregister(NavMeshObstacle& obstacle);
    // Applies pending obstacle changes to the tiles they touch.
    void UpdateObstacles();
    std::size_t ObstacleCount() const { return _obstacles.size(); }

private:
    friend class NavMeshObstacle;
    struct FoundPath {
        bool found = false;
        NavMeshPath path;
    };
    // Bots ask again for the paths they asked for moments ago, with the very same points.
    static constexpr std::size_t RecentPaths = 128;

    enum class Outcome { Found, None, TooFar };

    bool Calculate(const Vector3& from, const Vector3& to, const float* reach, NavMeshPath& path);
    Outcome FindPath(const Vector3& from, const Vector3& to, const float* reach, NavMeshPath& path);
    // The number shared by all polygons joined to this one, numbered once per state of the mesh.
    int IslandOf(std::uint32_t polygon);
    bool IslandComesNear(int island, const Vector3& point, float reach);
    void MeshChanged();
    void AddToCache(NavMeshObstacle& obstacle);
    void RemoveFromCache(NavMeshObstacle& obstacle);

    World& _world;
    std::unique_ptr<NavMeshData> _data;
    std::vector<NavMeshObstacle*> _obstacles;  // non-owning: an obstacle unregisters when disabled
    bool _dirty = false;
    bool _obstaclesMoved = false;  // some obstacle's transform changed since the last update
    RecentQueries<FoundPath, RecentPaths> _recentPaths;  // of the mesh as it is now
    std::vector<std::vector<int>> _islands;  // by tile index and polygon; empty until asked for
};

// A box or an upright cylinder cut out of the navigation mesh while enabled.
class NavMeshObstacle final : public Component, private TransformObserver {
public:
    enum class Shape { Box, Cylinder };

    Shape GetShape() const { return _shape; }
    void SetShape(Shape shape);
    // In the object's local space; a box turns with its object about the vertical axis only.
    const Vector3& Center() const { return _center; }
    void SetCenter(const Vector3& center);
    const Vector3& Size() const { return _size; }
    void SetSize(const Vector3& size);
    // For a cylinder: radius and height (scaled by the object's scale).
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    float Height() const { return _height; }
    void SetHeight(float height);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Navigation;
    void Changed();
    // Marks it for the next update to compare its pose with where it was placed.
    void OnTransformMoved() override;

    Shape _shape = Shape::Box;
    Vector3 _center{0.0f};
    Vector3 _size{1.0f};
    float _radius = 0.5f;
    float _height = 2.0f;
    std::uint32_t _ref = 0;  // the tile cache's obstacle; 0 when not in it
    Vector3 _placedPosition{0.0f};
    Quaternion _placedRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Navigation* _navigation = nullptr;
    bool _moved = false;  // its transform changed since the last update looked
};

}  // namespace engine
