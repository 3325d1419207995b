/*
 * Renders one small scene through SceneRenderer and checks which draw commands come out, in what
 * order, and which pixels they light. The first three tests use a null device that records
 * commands, so they need no display. They render with Frame and read the command list and the
 * renderer's statistics. The last test draws the same scene with OpenGL in a 64 x 48 window and
 * counts pixels that differ from the background. SceneDrawing is built afresh in each test,
 * whereas the sorting layers are static state of Renderer and have to be put back.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/render/gl/gl_render_device.h"
#include "engine/render/null_render_device.h"
#include "engine/render/particles/particle_system.h"
#include "engine/render/render_commands.h"
#include "engine/render/scene/camera.h"
#include "engine/render/scene/line_renderer.h"
#include "engine/render/scene/mesh_renderer.h"
#include "engine/render/scene/scene_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "tests/support/gl_test_window.h"

using namespace engine;

namespace {

// A flat square in the plane z = 0, 2 * half on a side: half 1.5 gives 3 m. Corners 0 and 2 are
// shared by both triangles, so four vertices are enough.
std::shared_ptr<Mesh> Square(float half, Color color) {
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices({{-half, -half, 0}, {half, -half, 0}, {half, half, 0}, {-half, half, 0}});
    mesh->SetColors({color, color, color, color});
    mesh->SetIndices({0, 1, 2, 0, 2, 3});
    return mesh;
}

// Shader::Find returns null for an unregistered name, so the name has to match a registered shader
// exactly.
std::shared_ptr<Material> MaterialOf(const char* shader) { return std::make_shared<Material>(Shader::Find(shader)); }

// A dissolving crate at the origin, a burst of sparks in front of it and a camera 6 m behind both,
// looking along +z.
struct SceneDrawing {
    SceneDrawing() {
        GameObject& eye = world.CreateGameObject("Camera");
        eye.GetTransform().SetPosition({0, 0, -6});
        camera = &eye.AddComponent<Camera>();
        camera->SetBackgroundColor(Color{0.05f, 0.05f, 0.08f, 1});
        camera->SetNearClipPlane(0.1f);
        camera->SetFarClipPlane(50.0f);

        GameObject& crate = world.CreateGameObject("Crate");
        crate.AddComponent<MeshFilter>(Square(1.5f, Color{0.8f, 0.1f, 0.1f, 1}));
        mesh = &crate.AddComponent<MeshRenderer>(MaterialOf("Unlit/Dissolve"));

        GameObject& sparks = world.CreateGameObject("Sparks");
        sparks.GetTransform().SetPosition({0, 0, -1});
        particles = &sparks.AddComponent<ParticleSystem>();
        particles->SetSharedMaterial(MaterialOf("Particles/Additive"));
        particles->Main().startSpeed = 3.0f;
        particles->Main().startSize = 0.6f;
        particles->Main().startColor = Color{0.3f, 0.9f, 1.0f, 1.0f};
        particles->Emission().burst = 40;
        particles->Emission().spread = 1.0f;
        particles->Play();
        // Advances the burst by a fixed 0.3 s instead of waiting for a clock, so the sparks have
        // left their starting point before the first frame.
        particles->Simulate(0.3f);
    }
    // The renderer keeps company with this world, so world must stay declared first: members are
    // built in this order and destroyed in reverse. The three pointers below are filled in by the
    // constructor and own nothing.
    World world;
    SceneRenderer renderer{world};
    Camera* camera = nullptr;
    MeshRenderer* mesh = nullptr;
    ParticleSystem* particles = nullptr;
};

// Renders one complete frame and returns its draw commands in submission order. The vector holds
// plain pointers into what the device recorded, so the device must outlive it, and the tests fetch
// a new list after rendering again.
std::vector<const DrawCommand*> Frame(NullRenderDevice& device, SceneRenderer& renderer) {
    device.BeginFrame();
    renderer.RenderCameras(device);
    device.EndFrame();
    return device.LastFrameOf<DrawCommand>();
}

// The camera at (0, 6, -6), pitched by 45 degrees, looks along (0, -0.71, 0.71), straight at the
// crate. A 0.6 m quad edge along the world's y axis would give a dot product of about -0.42 with
// that direction, far outside the tolerance.
TEST(SceneRenderer, OpaqueGeometryFirstThenParticlesAsQuadsFacingTheCamera) {
    SceneDrawing scene;
    // Looking down at a slant, so that quads built from the wrong axes would show.
    scene.camera->GetTransform().SetPositionAndRotation(
        {0, 6, -6}, glm::angleAxis(glm::radians(45.0f), Vector3(1, 0, 0)));
    NullRenderDevice device({64, 48});
    const auto draws = Frame(device, scene.renderer);
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0]->material->GetShader()->Name(), "Unlit/Dissolve");
    EXPECT_EQ(draws[1]->material->GetShader()->Name(), "Particles/Additive");
    EXPECT_GE(scene.particles->Particles().size(), 40u);
    ASSERT_EQ(draws[1]->vertexCount, scene.particles->Particles().size() * 4);

    const Vector3 forward = scene.camera->GetTransform().Forward();
    const auto& vertices = draws[1]->mesh->Vertices();
    // Four vertices make up one particle. The edges from corner k to k + 1 and to k + 3 span the
    // quad, so if both are perpendicular to the view direction the quad faces the camera. The edge
    // length has to equal startSize.
    for (std::size_t k = 0; k + 3 < vertices.size(); k += 4) {
        EXPECT_NEAR(glm::dot(vertices[k + 1] - vertices[k], forward), 0.0f, 1e-4f) << "quad " << k / 4;
        EXPECT_NEAR(glm::dot(vertices[k + 3] - vertices[k], forward), 0.0f, 1e-4f) << "quad " << k / 4;
        EXPECT_NEAR(glm::length(vertices[k + 1] - vertices[k]), 0.6f, 1e-4f);
    }
}

TEST(SceneRenderer, DynamicRenderersAreCulledAndSkippedLikeMeshes) {
    SceneDrawing scene;
    scene.particles->Clear();
    GameObject& trail = scene.world.CreateGameObject("Trail");
    auto& line = trail.AddComponent<LineRenderer>();
    line.SetSharedMaterial(MaterialOf("Unlit/Color"));
    line.Width = 0.5f;
    NullRenderDevice device({64, 48});

    Frame(device, scene.renderer);
    EXPECT_EQ(scene.renderer.LastStats().drawCalls, 1) << "no particles and a line of no points draw nothing";

    line.SetPositions({{-1, 0, 0}, {1, 0, 0}});
    auto draws = Frame(device, scene.renderer);
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[1]->material->GetShader()->Name(), "Unlit/Color");
    EXPECT_EQ(draws[1]->vertexCount, 4u);

    // The camera stands at z = -6 and looks along +z, so this line lies 14 m behind it. The
    // cleared particle system is still in the world but does not add to the culled count, which
    // stays at 1.
    line.SetPositions({{-1, 0, -20}, {1, 0, -20}});
    draws = Frame(device, scene.renderer);
    EXPECT_EQ(draws.size(), 1u);
    EXPECT_EQ(scene.renderer.LastStats().culled, 1) << "a line behind the camera";
}

struct SortingCase {
    const char* name;
    std::string nearLayer, farLayer;
    int nearOrder, farOrder;
    bool nearFirst;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SortingCase. Without it a failure would show the parameter as raw bytes.
void PrintTo(const SortingCase& c, std::ostream* os) { *os << c.name; }

class TransparentSorting : public ::testing::TestWithParam<SortingCase> {
protected:
    // The destructor runs even when an ASSERT leaves the test body early, so the three layers
    // never leak into later tests.
    ~TransparentSorting() override { Renderer::SetSortingLayers({"Default"}); }
};

TEST_P(TransparentSorting, LayerThenOrderThenDistance) {
    const SortingCase& c = GetParam();
    Renderer::SetSortingLayers({"Back", "Default", "Effects"});
    SceneDrawing scene;
    scene.particles->Clear();
    // Adds a horizontal line at depth z with a transparent material, so it is sorted among the
    // transparent draws and not with the crate.
    const auto line = [&](const char* name, float z, const std::string& layer, int order) -> LineRenderer& {
        GameObject& object = scene.world.CreateGameObject(name);
        auto& renderer = object.AddComponent<LineRenderer>();
        renderer.SetSharedMaterial(MaterialOf("Particles/Additive"));
        renderer.SetPositions({{-1, 0, z}, {1, 0, z}});
        renderer.SetSortingLayerName(layer);
        renderer.SetSortingOrder(order);
        return renderer;
    };
    // Seen from z = -6 the near line is 4 m away and the far one 10 m. The sign of the centre's z
    // tells them apart in the draw list.
    line("near", -2, c.nearLayer, c.nearOrder);
    line("far", 4, c.farLayer, c.farOrder);
    NullRenderDevice device({64, 48});
    const auto draws = Frame(device, scene.renderer);
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(draws[0]->material->GetShader()->Name(), "Unlit/Dissolve") << "the opaque queue comes first";
    EXPECT_EQ(draws[1]->mesh->GetBounds().center.z < 0.0f, c.nearFirst) << "the near line drawn first";
}

// Layer decides first, then order, then distance with the farther line first. Near in Effects with
// order -5 still follows far in Default with order 5, because the layer outranks the order. An
// unknown layer must not sort as Back, or the near line would come first. The case names become
// part of the test names, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    SceneRenderer, TransparentSorting,
    ::testing::Values(SortingCase{"BackToFrontByDefault", "Default", "Default", 0, 0, false},
                      SortingCase{"AHigherOrderDrawsLater", "Default", "Default", 0, 1, true},
                      SortingCase{"ALaterLayerDrawsLater", "Effects", "Default", -5, 5, false},
                      SortingCase{"AnEarlierLayerBeatsTheOrder", "Back", "Default", 9, 0, true},
                      SortingCase{"AnUnknownLayerIsDefault", "Nowhere", "Default", 0, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

class SceneDrawingGl : public ::testing::Test {
protected:
    void SetUp() override {
        device = window.Open("scene drawing test", 64, 48);
        // Skipping here keeps the test body from running with a null device. TearDown still runs
        // afterwards.
        if (!device)
            GTEST_SKIP() << "no display";
    }
    void TearDown() override { window.Close(); }

    // Pixel (x, y) counted from the bottom row, as the device's coordinates are.
    static std::uint32_t At(const RasterImage& image, int x, int y) { return image.PixelAt(x, image.height - 1 - y); }

    // Counts the pixels of a frame of the scene that differ from the dark background.
    int LitPixels(SceneDrawing& scene, bool withParticles, float dissolve, std::uint32_t* centre = nullptr) {
        // Both settings are written on every call, since the material and the component keep them
        // between calls. The pixels are read before EndFrame closes the frame. Pixel (0, 0) serves
        // as the background colour, so nothing in the scene may cover that corner.
        scene.mesh->SharedMaterial()->SetFloat("_Dissolve", dissolve);
        scene.particles->SetEnabled(withParticles);
        device->BeginFrame();
        scene.renderer.RenderCameras(*device);
        const auto image = device->ReadPixels();
        device->EndFrame();
        const std::uint32_t background = At(*image, 0, 0);
        if (centre)
            *centre = At(*image, 32, 24);
        int lit = 0;
        for (int y = 0; y < image->height; ++y)
            for (int x = 0; x < image->width; ++x)
                lit += At(*image, x, y) != background ? 1 : 0;
        return lit;
    }

    test_support::GlTestWindow window;
    GlRenderDevice* device = nullptr;
};

// The crate's red of 0.8 becomes 0.8 * 255 = 204, or 0xCC, in the top byte of the pixel. The bound
// of 300 leaves slack below 21 * 21 = 441. The count of zero has to come before the last check, as
// it shows that the pixels counted there belong to the sparks.
TEST_F(SceneDrawingGl, TheDissolveEatsTheMeshAwayAndParticlesGlow) {
    SceneDrawing scene;
    std::uint32_t centre = 0;
    const int whole = LitPixels(scene, false, 0.0f, &centre);
    EXPECT_GT(whole, 300) << "a 3 m square at 6 m covers about 21 x 21 pixels";
    EXPECT_EQ(centre >> 24, 0xCCu) << "the crate's red at the centre";
    const int half = LitPixels(scene, false, 0.5f);
    EXPECT_LT(half, whole);
    EXPECT_GT(half, 0);
    EXPECT_EQ(LitPixels(scene, false, 1.01f), 0) << "fully dissolved, nothing is left";
    EXPECT_GT(LitPixels(scene, true, 1.01f), 20) << "the particles alone";
}

}  // namespace
