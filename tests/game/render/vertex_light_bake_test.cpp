/*
 * Checks the baking of point lights into mesh vertex colours. The first tests call the bare
 * functions on single vertices, where the falloff can be worked out by hand. The rest run the
 * component on a scene: Init bakes at once on private copies of the meshes, and later changes are
 * baked by a worker whose result is picked up in a following frame. Lights reach meshes by room
 * and by distance to their bounds. The scene fixture installs its null device as the main one and
 * takes it out again.
 */
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/null_render_device.h"
#include "engine/render/resources/mesh.h"
#include "engine/render/scene/camera.h"
#include "engine/render/scene/light.h"
#include "engine/render/scene/mesh_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "game/render/vertex_light_bake.h"
#include "tests/engine/scene/world_driver.h"

namespace {

using engine::Color;
using engine::Vector3;
using game::BakeLightRecord;
using game::BakeMeshContainer;

// One upward-facing vertex at the origin.
std::shared_ptr<BakeMeshContainer> Point(Color start = {0.5f, 0.5f, 0.5f, 0.7f}) {
    // The three lists run in parallel, with one entry for each vertex. The starting grey shows
    // whether a bake touched the colour, and the alpha of 0.7 shows whether it was kept.
    auto c = std::make_shared<BakeMeshContainer>();
    c->VertexList = {{0, 0, 0}};
    c->NormalsList = {{0, 1, 0}};
    c->ColorsList = {start};
    return c;
}

// Exact comparison is right here: these colours are assigned and do not come out of a calculation.
bool IsOpaqueBlack(const Color& c) { return c.r == 0.0f && c.g == 0.0f && c.b == 0.0f && c.a == 1.0f; }

// The entries of reach are indices into the container list passed to the bake. With intensity 2
// and red 1, the red channel is twice the falloff times the cosine, and green is half of red.
BakeLightRecord Light(Vector3 position, float radius, std::vector<std::size_t> reach = {0}) {
    BakeLightRecord light;
    light.Position = position;
    light.Radius = radius;
    light.Intensity = 2.0f;
    light.Color = {1.0f, 0.5f, 0.25f, 1.0f};
    light.MeshesInRange = std::move(reach);
    return light;
}

TEST(VertexLightBake, FalloffIsOneOverOnePlusTwentyFiveDistanceSquaredOverRadiusSquared) {
    struct Case {
        Vector3 light;
        float radius;
        float expected;  // of the red channel, light colour 1 × intensity 2
    };
    // The first case has d² = 4 and radius² = 16: 25 × 4 / 16 = 6.25, so red is 2 / 7.25, about
    // 0.276. In the second the quotient is 1, so red is 2 / 2 = 1.
    const Case cases[] = {
        {{0, 2, 0}, 4.0f, 2.0f / (1.0f + 25.0f * 4.0f / 16.0f)},
        {{0, 1, 0}, 5.0f, 2.0f / 2.0f},
        // 45 degrees off the normal: cos 45 × falloff at d² = 2
        {{1, 1, 0}, 5.0f, 2.0f * 0.70710678f / (1.0f + 25.0f * 2.0f / 25.0f)},
        // below the surface: no light
        {{0, -1, 0}, 5.0f, 0.0f},
    };
    for (const auto& c : cases) {
        std::vector<std::shared_ptr<BakeMeshContainer>> containers{Point()};
        // The last argument asks for a full bake, which does not look at the visible and changed
        // flags; this container has none of them set.
        game::BakeColorToMesh({Light(c.light, c.radius)}, containers, true);
        const Color out = containers[0]->ColorsList[0];
        EXPECT_NEAR(out.r, c.expected, 1e-5f) << c.light.x << "," << c.light.y;
        EXPECT_NEAR(out.g, c.expected * 0.5f, 1e-5f);
        EXPECT_FLOAT_EQ(out.a, 0.7f) << "alpha is kept";
    }
}

TEST(VertexLightBake, ALightOnTheVertexDividesByNothingAndOffLightsAddNothing) {
    std::vector<std::shared_ptr<BakeMeshContainer>> containers{Point()};
    game::BakeColorToMesh({Light({0, 0, 0}, 5.0f)}, containers, true);
    // d² = 1e-6: L is v / 1e-3 = 0, so nothing is added, and nothing is NaN.
    EXPECT_FLOAT_EQ(containers[0]->ColorsList[0].r, 0.0f);

    auto off = Light({0, 1, 0}, 5.0f);
    // A light that is off still counts as an entry in the list, unlike the empty list in the next
    // test.
    off.On = false;
    game::BakeColorToMesh({off}, containers, true);
    EXPECT_FLOAT_EQ(containers[0]->ColorsList[0].r, 0.0f) << "colour cleared, nothing added";
}

TEST(VertexLightBake, WithoutLightsNothingChangesAndIncrementalBakesOnlyVisibleChangedOnes) {
    std::vector<std::shared_ptr<BakeMeshContainer>> containers{Point(), Point(), Point()};
    // An empty list ends the bake before any colour is cleared, so the grey start value survives
    // even a full bake.
    game::BakeColorToMesh({}, containers, true);
    EXPECT_FLOAT_EQ(containers[0]->ColorsList[0].r, 0.5f);

    // An incremental bake needs a container to be visible and also marked by NeedUpdate or
    // IsDirty. Each of the three containers has a different mix, and just the first meets both
    // conditions.
    containers[0]->Visible = true;
    containers[0]->NeedUpdate = true;
    containers[1]->Visible = false;
    containers[1]->IsDirty = true;
    containers[2]->Visible = true;  // nothing to update
    // The light reaches all three, so the flags alone decide. The first gets 2 / (1 + 25 / 25) =
    // 1.
    game::BakeColorToMesh({Light({0, 1, 0}, 5.0f, {0, 1, 2})}, containers, false);
    EXPECT_FLOAT_EQ(containers[0]->ColorsList[0].r, 1.0f);
    EXPECT_FLOAT_EQ(containers[1]->ColorsList[0].r, 0.5f) << "not visible";
    EXPECT_FLOAT_EQ(containers[2]->ColorsList[0].r, 0.5f) << "visible, but nothing changed";
}

TEST(VertexLightBake, ReachIsTheClosestPointOfTheBoundsWithinTheRadius) {
    // The face towards the light is at x = 1, so a light at x = 3 is exactly 2 away, and the limit
    // is inclusive. A point inside the box is its own closest point, which is why a radius of 0
    // still reaches.
    const engine::Bounds box{{0, 0, 0}, {1, 1, 1}};
    EXPECT_TRUE(game::LightReaches(box, {3, 0, 0}, 2.0f)) << "exactly on the radius";
    EXPECT_FALSE(game::LightReaches(box, {3.01f, 0, 0}, 2.0f));
    EXPECT_TRUE(game::LightReaches(box, {0.5f, 0.5f, 0}, 0.0f)) << "inside";
}

// A scene with the sun, two lights and three marked meshes in two rooms.
struct BakeScene : ::testing::Test {
    struct Battle : game::IBattleController {
        // Null unless a test sets it, so Init and the frames also run without a camera.
        engine::Camera* camera = nullptr;
        engine::Camera* LocationCamera() const override { return camera; }
    };

    BakeScene() { engine::RenderDevice::SetMain(&device); }
    // This body runs before the members are destroyed, so the main device is already cleared when
    // the world goes and no global pointer to the dead device remains.
    ~BakeScene() override {
        engine::RenderDevice::SetMain(nullptr);
        engine::RenderSettings::Reset();
    }

    static std::shared_ptr<engine::Mesh> Quad(bool colours) {
        auto mesh = std::make_shared<engine::Mesh>();
        // A flat square with sides of 2 around its origin, facing up. Its corners, not its centre,
        // are what gets lit.
        mesh->SetVertices({{-1, 0, -1}, {-1, 0, 1}, {1, 0, 1}, {1, 0, -1}});
        mesh->SetNormals(std::vector<Vector3>(4, {0, 1, 0}));
        // Without colours the baker has to supply its own start values; with them, the alpha of
        // 0.4 has to survive.
        if (colours)
            mesh->SetColors(std::vector<Color>(4, {0.9f, 0.9f, 0.9f, 0.4f}));
        mesh->SetIndices({0, 1, 2, 0, 2, 3});
        return mesh;
    }
    game::VertexBakeObject& Marked(const char* name, Vector3 at, int room, bool colours = false) {
        auto& object = world.CreateGameObject(name);
        object.GetTransform().SetPosition(at);
        auto& filter = object.AddComponent<engine::MeshFilter>(Quad(colours));
        object.AddComponent<engine::MeshRenderer>();
        auto& marked = object.AddComponent<game::VertexBakeObject>();
        marked.MeshFilter = &filter;
        marked.RoomIndex = room;
        return marked;
    }
    game::CustomPointLight& Lamp(const char* name, Vector3 at, int room, float range) {
        auto& object = world.CreateGameObject(name);
        object.GetTransform().SetPosition(at);
        auto& light = object.AddComponent<engine::Light>(engine::LightType::Point);
        // The range of the engine light is the radius used by the bake. Colour and intensity keep
        // their defaults.
        light.SetRange(range);
        auto& record = object.AddComponent<game::CustomPointLight>();
        record.RoomIndex = room;
        return record;
    }
    static const std::vector<Color>& Colours(const game::VertexBakeObject& object) {
        return object.MeshFilter->SharedMesh()->Colors();
    }

    engine::NullRenderDevice device;
    engine::World world;
    WorldDriver driver{world};
    Battle battle;
};

TEST_F(BakeScene, InitSetsSunAndAmbientAndBakesEveryMeshOfTheLightsRoom) {
    auto& sunObject = world.CreateGameObject("sun");
    auto& sun = sunObject.AddComponent<engine::Light>(engine::LightType::Directional);
    auto& lit = Marked("lit", {0, 0, 0}, 1);
    auto& coloured = Marked("coloured", {0, 0, 0}, 1, true);
    // In the same place as the lit mesh, so the room index is all that can keep the lamp away from
    // it.
    auto& otherRoom = Marked("other room", {0, 0, 0}, 2);
    // Its nearest edge is at x = 9, well outside the lamp's radius of 5.
    auto& far = Marked("far", {10, 0, 0}, 1);
    Lamp("lamp", {0, 1, 0}, 1, 5.0f);
    // Holding the original from before Init lets the test compare it with what the filter has
    // afterwards.
    const auto shared = lit.MeshFilter->SharedMesh();
    auto& bake = world.CreateGameObject("bake").AddComponent<game::BakeVertexLight>();
    bake.SunLight = &sun;
    driver.Frame();
    bake.Init(battle);

    EXPECT_FLOAT_EQ(sun.Intensity(), 0.3f);
    const Color ambient = engine::RenderSettings::Current().ambientLight;
    EXPECT_FLOAT_EQ(ambient.r, 0.2f);
    EXPECT_FLOAT_EQ(ambient.g, 0.22f);
    EXPECT_FLOAT_EQ(ambient.b, 0.25f);
    EXPECT_FLOAT_EQ(ambient.a, 1.0f);
    // Shaders get the same 0.3 that the sun was dimmed to.
    EXPECT_EQ(device.GetGlobalFloat(engine::Shader::PropertyToID("_DirectLightIntensity")), 0.3f);

    EXPECT_NE(lit.MeshFilter->SharedMesh(), shared) << "a copy replaces the shared mesh";
    EXPECT_TRUE(shared->Colors().empty()) << "the shared mesh stays untouched";
    // The vertex (-1, 0, -1) is 3 units² from the lamp, 1 above the plane.
    const float expected = (1.0f / std::sqrt(3.0f)) / (1.0f + 25.0f * 3.0f / 25.0f);
    // The cosine is 1 / √3, about 0.577, and the divisor is 1 + 25 × 3 / 25 = 4, which gives about
    // 0.144.
    EXPECT_NEAR(Colours(lit)[0].r, expected, 1e-5f);
    EXPECT_FLOAT_EQ(Colours(lit)[0].a, 1.0f) << "no colours: opaque black to start";
    EXPECT_NEAR(Colours(coloured)[0].r, expected, 1e-5f) << "its colour is lost";
    EXPECT_FLOAT_EQ(Colours(coloured)[0].a, 0.4f) << "its alpha is kept";
    EXPECT_TRUE(IsOpaqueBlack(Colours(otherRoom)[0])) << "another room is never reached";
    EXPECT_TRUE(IsOpaqueBlack(Colours(far)[0])) << "bounds outside the radius";
}

TEST_F(BakeScene, AMovedDirtyLightIsRebakedOnTheWorkerWhileVisible) {
    auto& camObject = world.CreateGameObject("camera");
    camObject.GetTransform().SetPosition({0, 10, 0});
    // The view is straight down, parallel to the usual up axis, so another up direction has to be
    // given.
    camObject.GetTransform().LookAt({0, 0, 0}, {0, 0, 1});
    battle.camera = &camObject.AddComponent<engine::Camera>();
    auto& mesh = Marked("mesh", {0, 0, 0}, 0);
    // From 4 units up, d² to a corner is 18 and the colour is about 0.943 / 19 = 0.05. Lowered to
    // 1 unit it rises to about 0.144.
    auto& lamp = Lamp("lamp", {0, 4, 0}, 0, 5.0f);
    auto& bake = world.CreateGameObject("bake").AddComponent<game::BakeVertexLight>();
    driver.Frame();
    bake.Init(battle);
    const float before = Colours(mesh)[0].r;

    lamp.GetTransform().SetPosition({0, 1, 0});
    lamp.IsDirty = true;
    // The worker's finish is polled once a frame; frames go on until it is seen.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // One frame runs before the loop because the move is not noticed until then, and Baking would
    // still be false.
    driver.Frame();
    while (bake.Baking() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::yield();
        driver.Frame();
    }
    EXPECT_GT(Colours(mesh)[0].r, before) << "rebaked nearer the lamp";
    EXPECT_FALSE(lamp.IsDirty);
    // The record holds its own copy of the position, which the rebake has to refresh from the
    // transform.
    EXPECT_EQ(lamp.Position, (Vector3{0, 1, 0}));
    EXPECT_FALSE(bake.Containers()[0]->IsDirty) << "cleared once applied";
}

TEST_F(BakeScene, DisposeWhileAJobRunsWaitsForItAndDropsTheCopies) {
    auto& mesh = Marked("mesh", {0, 0, 0}, 0);
    auto& lamp = Lamp("lamp", {0, 1, 0}, 0, 5.0f);
    // An animated light is baked again without being marked dirty, so the next frame starts a job.
    lamp.Animated = true;
    auto& bake = world.CreateGameObject("bake").AddComponent<game::BakeVertexLight>();
    driver.Frame();
    bake.Init(battle);
    driver.Frame();
    // This does not depend on the worker's speed: a finished job still counts as running until a
    // later frame polls it.
    EXPECT_TRUE(bake.Baking());
    bake.Dispose();
    EXPECT_FALSE(bake.Baking());
    EXPECT_TRUE(bake.Containers().empty());
    // The filter is left empty after disposal; the mesh it had before Init is not put back.
    EXPECT_EQ(mesh.MeshFilter->SharedMesh(), nullptr);
    // The lamp is still animated, so a component that went on working would start another job in
    // these frames.
    driver.Frames(3);  // no bake starts after disposal
    EXPECT_FALSE(bake.Baking());
}

}  // namespace
