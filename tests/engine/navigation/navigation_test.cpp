#include <algorithm>
#include <cmath>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include "engine/navigation/navigation.h"
#include "engine/navigation/recent_queries.h"
#include "engine/physics/collider.h"
#include "engine/scene/world.h"
#include "tests/support/fixed_frames.h"

namespace {

using namespace engine;

struct NavScene : test_support::FixedFrames {
    NavScene() {
        Box("floor", Vector3(0, -0.5f, 0), Vector3(30, 1, 30));
        // A wall across the straight line between (-6, 0, 0) and (6, 0, 0).
        Box("wall", Vector3(0, 1, 0), Vector3(2, 2, 8));
        // A closed pen around (9, 0, 9).
        Box("pen north", Vector3(9, 1, 11), Vector3(5, 2, 1));
        Box("pen south", Vector3(9, 1, 7), Vector3(5, 2, 1));
        Box("pen east", Vector3(11, 1, 9), Vector3(1, 2, 5));
        Box("pen west", Vector3(7, 1, 9), Vector3(1, 2, 5));
        settings.cellSize = 0.2f;
        settings.tileSize = 32;
    }
    GameObject& Box(const std::string& name, Vector3 position, Vector3 size) {
        GameObject& object = world.CreateGameObject(name);
        object.GetTransform().SetPosition(position);
        object.AddComponent<BoxCollider>().SetSize(size);
        return object;
    }
    NavMeshPath Path(Vector3 from, Vector3 to) {
        NavMeshPath path;
        EXPECT_TRUE(navigation.CalculatePath(from, to, path));
        return path;
    }
    // The worker runs on real time; the frames only poll it.
    void FramesUntilDone(const AsyncOperation& operation) {
        for (long i = 0; i < 50'000'000 && !operation.IsDone(); ++i) {
            Frame();
            std::this_thread::yield();
        }
    }
    Navigation& navigation = Navigation::Of(world);
    NavMeshBuildSettings settings;
};

float MaxAbsZ(const NavMeshPath& path) {
    float z = 0;
    for (const auto& c : path.corners) z = std::max(z, std::abs(c.z));
    return z;
}

TEST(Navigation, APathGoesRoundABoxAndEndsAtItsEnds) {
    NavScene scene;
    scene.navigation.Build(scene.settings);
    ASSERT_TRUE(scene.navigation.IsReady());
    EXPECT_GT(scene.navigation.Data()->TileCount(), 1);
    const NavMeshPath path = scene.Path(Vector3(-6, 0, 0), Vector3(6, 0, 0));
    EXPECT_EQ(path.status, NavMeshPathStatus::Complete);
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_NEAR(path.corners.front().x, -6, 0.3f);
    EXPECT_NEAR(path.corners.back().x, 6, 0.3f);
    // Round the end of the wall (half length 4) with the agent's radius to spare.
    EXPECT_GE(MaxAbsZ(path), 4.4f);
}

TEST(Navigation, AnEnclosedGoalGivesAPartialPathToTheNearestReachablePoint) {
    NavScene scene;
    scene.navigation.Build(scene.settings);
    const Vector3 goal(9, 0, 9);
    const NavMeshPath path = scene.Path(Vector3(-6, 0, -6), goal);
    EXPECT_EQ(path.status, NavMeshPathStatus::Partial);
    const Vector3 last = path.corners.back();
    // Outside the pen's walls (outer half size 3) by about the agent's radius.
    const float outside = std::max(std::abs(last.x - 9), std::abs(last.z - 9));
    EXPECT_GT(outside, 3.0f);
    EXPECT_LT(outside, 3.9f);
    EXPECT_LT(glm::length(Vector3(last.x, 0, last.z) - goal), 5.0f) << "on the side facing the goal";
}

TEST(Navigation, FromEqualsToGivesTwoCornersAndOffMeshFails) {
    NavScene scene;
    NavMeshPath path;
    EXPECT_FALSE(scene.navigation.CalculatePath(Vector3(0), Vector3(1), path)) << "nothing built yet";
    scene.navigation.Build(scene.settings);
    path = scene.Path(Vector3(-5, 0, -5), Vector3(-5, 0, -5));
    ASSERT_EQ(path.corners.size(), 2u);
    EXPECT_EQ(path.corners[0], path.corners[1]);
    EXPECT_EQ(path.status, NavMeshPathStatus::Complete);
    EXPECT_FALSE(scene.navigation.CalculatePath(Vector3(100, 0, 100), Vector3(0, 0, -5), path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Invalid);
    EXPECT_TRUE(path.corners.empty());

    const auto nearest = scene.navigation.NearestPoint(Vector3(-5, 0.5f, -5));
    ASSERT_TRUE(nearest);
    EXPECT_NEAR(nearest->x, -5, 1e-3f);
    EXPECT_NEAR(nearest->y, 0, 0.25f);
    EXPECT_FALSE(scene.navigation.NearestPoint(Vector3(0, 1, 0), 0.5f)) << "inside the wall";
}

TEST(Navigation, ObstaclesSwitchedOnRerouteAndOffRestore) {
    NavScene scene;
    scene.navigation.Build(scene.settings);
    const Vector3 from(-6, 0, -10), to(6, 0, -10);
    EXPECT_EQ(scene.Path(from, to).corners.size(), 2u) << "straight across the open floor";

    for (const auto shape : {NavMeshObstacle::Shape::Box, NavMeshObstacle::Shape::Cylinder}) {
        GameObject& block = scene.world.CreateGameObject("block");
        block.GetTransform().SetPosition(Vector3(0, 1, -10));
        auto& obstacle = block.AddComponent<NavMeshObstacle>();
        obstacle.SetShape(shape);
        obstacle.SetSize(Vector3(2, 2, 4));
        obstacle.SetRadius(1.5f);
        NavMeshPath around = scene.Path(from, to);
        EXPECT_GE(around.corners.size(), 3u);
        EXPECT_EQ(around.status, NavMeshPathStatus::Complete);
        obstacle.SetEnabled(false);
        EXPECT_EQ(scene.Path(from, to).corners.size(), 2u);
        obstacle.SetEnabled(true);
        EXPECT_GE(scene.Path(from, to).corners.size(), 3u);
        // Moved off the route, it no longer blocks it.
        block.GetTransform().SetPosition(Vector3(0, 1, 5));
        EXPECT_EQ(scene.Path(from, to).corners.size(), 2u);
        scene.world.Destroy(block);
        scene.Frame();
    }
    EXPECT_EQ(scene.navigation.ObstacleCount(), 0u);
}

// Repeated queries are answered from the recent ones: they must be what a fresh query gives, and
// go once the mesh changes, by an obstacle moving with its parent or by a rebuild.
TEST(Navigation, ARepeatedPathIsTheFreshOneUntilTheMeshChanges) {
    NavScene scene;
    scene.navigation.Build(scene.settings);
    const Vector3 from(-6, 0, -10), to(6, 0, -10);
    const NavMeshPath first = scene.Path(from, to);
    const NavMeshPath again = scene.Path(from, to);
    EXPECT_EQ(again.corners, first.corners);
    EXPECT_EQ(again.status, first.status);
    for (int i = 0; i < 2; ++i) {
        NavMeshPath off;
        EXPECT_FALSE(scene.navigation.CalculatePath(Vector3(-6, 0, -10), Vector3(60, 0, 60), off)) << "off the mesh";
        EXPECT_TRUE(off.corners.empty());
        EXPECT_EQ(off.status, NavMeshPathStatus::Invalid);
    }

    GameObject& cart = scene.world.CreateGameObject("cart");
    cart.GetTransform().SetPosition(Vector3(0, 0, 5));
    GameObject& load = scene.world.CreateGameObject("load", &cart.GetTransform());
    load.GetTransform().SetLocalPosition(Vector3(0, 1, 0));
    load.AddComponent<NavMeshObstacle>().SetSize(Vector3(2, 2, 4));
    EXPECT_EQ(scene.Path(from, to).corners.size(), 2u) << "the obstacle is off the route";
    cart.GetTransform().SetPosition(Vector3(0, 0, -10));
    EXPECT_GE(scene.Path(from, to).corners.size(), 3u) << "moved onto it with its parent";
    cart.GetTransform().SetPosition(Vector3(0, 0, 5));
    EXPECT_EQ(scene.Path(from, to).corners, first.corners);

    scene.Box("bar", Vector3(0, 1, -10), Vector3(2, 2, 4));
    scene.navigation.Build(scene.settings);
    EXPECT_GE(scene.Path(from, to).corners.size(), 3u) << "the rebuilt mesh has the new box";
}

TEST(Navigation, RecentQueriesKeepTheNewestAndMatchPointsBitForBit) {
    RecentQueries<int, 3> recent;
    const auto at = [](float x) { return Vector3(x, 0, 0); };
    for (int i = 0; i < 4; ++i) recent.Store(at(static_cast<float>(i)), at(1), i);
    EXPECT_EQ(recent.Count(), 3u);
    EXPECT_EQ(recent.Find(at(0), at(1)), nullptr) << "the oldest made room";
    for (int i = 1; i < 4; ++i) {
        ASSERT_NE(recent.Find(at(static_cast<float>(i)), at(1)), nullptr);
        EXPECT_EQ(*recent.Find(at(static_cast<float>(i)), at(1)), i);
    }
    EXPECT_EQ(recent.Find(at(1), at(2)), nullptr);
    recent.Store(at(0.0f), at(0), 7);
    EXPECT_EQ(recent.Find(at(-0.0f), at(0)), nullptr) << "a negative zero is another point";
    recent.Clear();
    EXPECT_EQ(recent.Count(), 0u);
    EXPECT_EQ(recent.Find(at(3), at(1)), nullptr);
}

// Each tile's reference changes when the tile is rebuilt.
std::vector<dtTileRef> TileRefs(const dtNavMesh& mesh) {
    std::vector<dtTileRef> refs;
    for (int i = 0; i < mesh.getMaxTiles(); ++i)
        if (const dtMeshTile* tile = mesh.getTile(i); tile && tile->header) refs.push_back(mesh.getTileRef(tile));
    return refs;
}

TEST(Navigation, AnObstacleRebuildsOnlyTheTilesItTouches) {
    NavScene scene;
    scene.navigation.Build(scene.settings);
    const dtNavMesh& mesh = scene.navigation.Data()->Mesh();
    const auto before = TileRefs(mesh);
    const dtTileRef corner = mesh.getTileRefAt(0, 0, 0);
    ASSERT_GT(before.size(), 9u);
    // A small cylinder inside one tile of 6.4 m, clear of the tile edges.
    GameObject& post = scene.world.CreateGameObject("post");
    // The floor starts at -15, so the first tile spans -15 to -8.6.
    post.GetTransform().SetPosition(Vector3(-11.8f, 1, -11.8f));
    auto& obstacle = post.AddComponent<NavMeshObstacle>();
    obstacle.SetShape(NavMeshObstacle::Shape::Cylinder);
    obstacle.SetRadius(0.5f);
    scene.navigation.UpdateObstacles();
    const auto after = TileRefs(mesh);
    ASSERT_EQ(after.size(), before.size());
    int rebuilt = 0;
    for (std::size_t i = 0; i < before.size(); ++i) rebuilt += before[i] != after[i] ? 1 : 0;
    EXPECT_EQ(rebuilt, 1);
    EXPECT_NE(mesh.getTileRefAt(0, 0, 0), corner) << "the corner tile is the one rebuilt";
}

// Points where Detour's nearest-polygon search is easily thrown: every polygon's corners, edge
// midpoints and middle, at, just within and just beyond climbing height above and below, and a
// grid at the heights of the floor, a step, the wall's top and between a deck and the floor.
std::vector<Vector3> ProbePoints(const dtNavMesh& mesh) {
    std::vector<Vector3> points;
    const float rises[] = {0.0f, 0.39f, 0.4f, 0.41f, -0.3f, -0.41f, 1.5f};
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh.getTile(i);
        if (!tile || !tile->header) continue;
        for (int p = 0; p < tile->header->polyCount; ++p) {
            const dtPoly& poly = tile->polys[p];
            Vector3 middle(0.0f);
            std::vector<Vector3> spots;
            for (int k = 0; k < poly.vertCount; ++k) {
                const float* a = &tile->verts[poly.verts[k] * 3];
                const float* b = &tile->verts[poly.verts[(k + 1) % poly.vertCount] * 3];
                spots.emplace_back(a[0], a[1], a[2]);
                spots.push_back((Vector3(a[0], a[1], a[2]) + Vector3(b[0], b[1], b[2])) * 0.5f);
                middle += Vector3(a[0], a[1], a[2]) / static_cast<float>(poly.vertCount);
            }
            spots.push_back(middle);
            for (const Vector3& spot : spots)
                for (const float rise : rises) points.push_back(spot + Vector3(0, rise, 0));
        }
    }
    for (float x = -17.0f; x <= 17.0f; x += 0.37f)
        for (float z = -17.0f; z <= 17.0f; z += 0.37f)
            for (const float y : {0.0f, 0.3f, 1.6f, 2.0f, 3.25f}) points.emplace_back(x, y, z);
    return points;
}

// NearestPolygon must be Detour's answer over the whole search box, bit for bit, on the mesh as
// built and after an obstacle changed it; the table must reach both the points standing on a
// polygon and those whose nearest polygon lies some way off, and points off the mesh.
TEST(Navigation, TheNearestPolygonIsDetoursOverTheWholeSearchBox) {
    NavScene scene;
    scene.Box("step", Vector3(-9, 0.15f, -9), Vector3(4, 0.3f, 4));
    scene.Box("platform", Vector3(9, 0.5f, -9), Vector3(4, 1, 4));
    // A deck with the floor walkable under it: two layers over the same ground.
    scene.Box("deck", Vector3(-9, 3, 9), Vector3(6, 0.5f, 6));
    scene.navigation.Build(scene.settings);
    const auto compare = [&scene](const char* when) {
        NavMeshData& data = *scene.navigation.Data();
        const dtQueryFilter filter;
        int standing = 0, off = 0, none = 0;
        for (const Vector3& point : ProbePoints(data.Mesh())) {
            const float p[3] = {point.x, point.y, point.z};
            dtPolyRef plainRef = 0;
            float plainPoint[3] = {0, 0, 0};
            bool over = false;
            ASSERT_TRUE(dtStatusSucceed(data.Query().findNearestPoly(p, NavMeshData::SearchExtents, &filter,
                                                                     &plainRef, plainPoint, &over)));
            Vector3 nearest(-1e9f);
            const std::uint32_t ref = data.NearestPolygon(point, nearest);
            ASSERT_EQ(ref, plainRef) << when << " at " << point.x << ", " << point.y << ", " << point.z;
            if (!ref) {
                ++none;
                continue;
            }
            EXPECT_EQ(nearest, Vector3(plainPoint[0], plainPoint[1], plainPoint[2]))
                << when << " at " << point.x << ", " << point.y << ", " << point.z;
            if (over && std::abs(point.y - plainPoint[1]) <= scene.settings.agentMaxClimb)
                ++standing;
            else
                ++off;
        }
        EXPECT_GT(standing, 1000) << when;
        EXPECT_GT(off, 1000) << when;
        EXPECT_GT(none, 100) << when;
    };
    compare("as built");
    const auto before = TileRefs(scene.navigation.Data()->Mesh());
    GameObject& block = scene.world.CreateGameObject("block");
    block.GetTransform().SetPosition(Vector3(-3, 1, 9));
    block.AddComponent<NavMeshObstacle>().SetSize(Vector3(3, 2, 3));
    scene.navigation.UpdateObstacles();
    ASSERT_NE(TileRefs(scene.navigation.Data()->Mesh()), before) << "the obstacle changed the mesh";
    compare("after the obstacle");
}

// A path wanted only if it ends near its goal: cut short, with no search, exactly when the goal
// is off the start's island and the partial path would end too far off; otherwise the plain
// query's answer. The islands follow the mesh as the pen is opened and then closed, once by an
// obstacle and once by a rebuild.
TEST(Navigation, APathWantedNearItsGoalIsCutShortOnlyWhenItWouldEndTooFarOff) {
    struct Case {
        Vector3 from, to;
        float reach;
        bool cutWhileClosed;
    };
    const Case cases[] = {
        {Vector3(-6, 0, -6), Vector3(9, 0, 9), 0.5f, true},          // into the pen
        {Vector3(-6, 0, -5), Vector3(9, 0, 9.2f), 5.0f, false},       // into it, but the outside comes near
        {Vector3(9, 0, 9.1f), Vector3(-6, 0, -3), 0.5f, true},         // out of it
        {Vector3(-6, 0, -4), Vector3(6, 0, -8), 0.5f, false},         // over the open floor
        {Vector3(-6, 0, -2), Vector3(60, 0, 60), 0.5f, false},        // off the mesh
    };
    NavScene scene;
    GameObject* west = scene.world.Find("pen west");
    ASSERT_NE(west, nullptr);
    scene.world.Destroy(*west);
    scene.Frame();
    scene.navigation.Build(scene.settings);
    const auto check = [&scene, &cases](const char* when, bool closed) {
        for (const Case& c : cases) {
            NavMeshPath near, plain;
            // The cut one first: the plain one is kept among the recent paths.
            const bool nearFound = scene.navigation.CalculatePathEndingNear(c.from, c.to, c.reach, near);
            const bool plainFound = scene.navigation.CalculatePath(c.from, c.to, plain);
            const std::string where = std::string(when) + " to " + std::to_string(c.to.x) + ", " + std::to_string(c.to.z);
            if (closed && c.cutWhileClosed) {
                EXPECT_FALSE(nearFound) << where;
                EXPECT_TRUE(near.corners.empty()) << where;
                ASSERT_TRUE(plainFound) << where;
                EXPECT_EQ(plain.status, NavMeshPathStatus::Partial) << where;
                const Vector3 end = plain.corners.back();
                EXPECT_GT(glm::length(Vector3(end.x, 0, end.z) - c.to), c.reach) << where << ": it ends too far off";
            } else {
                EXPECT_EQ(nearFound, plainFound) << where;
                EXPECT_EQ(near.corners, plain.corners) << where;
                EXPECT_EQ(near.status, plain.status) << where;
            }
        }
    };
    check("open", false);

    GameObject& gate = scene.world.CreateGameObject("gate");
    gate.GetTransform().SetPosition(Vector3(7, 1, 9));
    gate.AddComponent<NavMeshObstacle>().SetSize(Vector3(1.2f, 2, 5));
    scene.navigation.UpdateObstacles();
    check("gated", true);

    scene.world.Destroy(gate);
    scene.Frame();
    check("open again", false);

    scene.Box("pen west", Vector3(7, 1, 9), Vector3(1, 2, 5));
    scene.navigation.Build(scene.settings);
    check("walled", true);
}

TEST(Navigation, BuildsOnAWorkerAndObstaclesWaitingForTheMeshApplyOnceItIsThere) {
    NavScene scene;
    GameObject& block = scene.world.CreateGameObject("block");
    block.GetTransform().SetPosition(Vector3(0, 1, -10));
    block.AddComponent<NavMeshObstacle>().SetSize(Vector3(2, 2, 4));
    const auto operation = scene.navigation.BuildAsync(scene.settings);
    EXPECT_FALSE(scene.navigation.IsReady());
    scene.FramesUntilDone(*operation);
    ASSERT_TRUE(operation->IsDone());
    EXPECT_FALSE(operation->Failed()) << operation->Error();
    ASSERT_TRUE(scene.navigation.IsReady());
    EXPECT_GE(scene.Path(Vector3(-6, 0, -10), Vector3(6, 0, -10)).corners.size(), 3u);

    // Nothing on the chosen layers: a clear failure, and the old mesh stays.
    NavMeshBuildSettings empty = scene.settings;
    empty.layerMask = 1u << 9;
    const auto failing = scene.navigation.BuildAsync(empty);
    scene.FramesUntilDone(*failing);
    EXPECT_TRUE(failing->Failed());
    EXPECT_TRUE(scene.navigation.IsReady());
    EXPECT_THROW(scene.navigation.Build(empty), InvalidOperationError);
}

}  // namespace
