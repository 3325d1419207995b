/*
 * Builds small worlds of cameras, cubes and lights, renders them through SceneRenderer and checks
 * the commands a NullRenderDevice recorded. The usual path is Frame(), which opens a device frame,
 * renders the cameras, closes the frame and returns its draws; other tests use the device, camera
 * matrices, mesh merging or the pool of temporary textures directly. The screen size, the render
 * settings and the pre-cull event of all cameras are global, so the fixture sets the first and
 * undoes the others. Cameras look along +Z unless they are turned.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/base/errors.h"
#include "engine/render/null_render_device.h"
#include "engine/render/scene/camera.h"
#include "engine/render/scene/light.h"
#include "engine/render/scene/mesh_combine.h"
#include "engine/render/scene/mesh_renderer.h"
#include "engine/render/scene/scene_renderer.h"
#include "engine/scene/world.h"

using namespace engine;

namespace {

// A unit cube around the origin with 8 shared corners and 36 indices. The loops change z fastest,
// so a corner's index is 4, 2 and 1 added up for positive x, y and z: 5 is (0.5, -0.5, 0.5).
// Corner 0 is (-0.5, -0.5, -0.5), on which the merging test relies.
std::shared_ptr<Mesh> Cube() {
    auto mesh = std::make_shared<Mesh>();
    std::vector<Vector3> p;
    for (float x : {-0.5f, 0.5f})
        for (float y : {-0.5f, 0.5f})
            for (float z : {-0.5f, 0.5f})
                p.emplace_back(x, y, z);
    mesh->SetVertices(p);
    mesh->SetIndices({0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1, 2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4,
                      1, 5, 7, 1, 7, 3});
    return mesh;
}

// A quarter turn about x takes the forward axis +Z to -Y and the up axis +Y to +Z, so +Z points up
// on the screen.
Quaternion LookingDown() { return glm::angleAxis(glm::radians(90.0f), Vector3(1, 0, 0)); }

class SceneRenderTest : public ::testing::Test {
protected:
    // Cameras work out their pixel rectangles from this global size, so it has to agree with the
    // size of the device below.
    SceneRenderTest() { Camera::SetScreenSize({800, 600}); }
    // The handlers capture locals of a test that is over by now, and the event of all cameras
    // outlives the fixture. They are cut off here, while the world and its cameras still exist,
    // since members are destroyed only after this body.
    ~SceneRenderTest() override {
        hooks.DisconnectAll();
        RenderSettings::Reset();
    }

    // The default rotation is the identity, with w given first. The world owns the object; the
    // test only borrows the component.
    Camera& MakeCamera(const std::string& name, Vector3 position, Quaternion rotation = Quaternion(1, 0, 0, 0)) {
        auto& object = world.CreateGameObject(name);
        object.GetTransform().SetPositionAndRotation(position, rotation);
        return object.AddComponent<Camera>();
    }

    // All cubes share one mesh. The position is in world space even below a parent, and a null
    // material is allowed: such a cube is not drawn.
    GameObject& MakeCube(const std::string& name, Vector3 position, std::shared_ptr<Material> material,
                         Transform* parent = nullptr) {
        auto& object = world.CreateGameObject(name, parent);
        object.GetTransform().SetPosition(position);
        object.AddComponent<MeshFilter>(cube);
        object.AddComponent<MeshRenderer>(std::move(material));
        return object;
    }

    // The pointers lead into the device's record of the last frame, so they have to be read before
    // another frame takes its place.
    std::vector<const DrawCommand*> Frame() {
        device.BeginFrame();
        renderer.RenderCameras(device);
        device.EndFrame();
        return device.LastFrameOf<DrawCommand>();
    }

    static std::shared_ptr<Material> MaterialOf(const char* shader) {
        return std::make_shared<Material>(Shader::Find(shader));
    }

    World world;
    NullRenderDevice device{{800, 600}};
    SceneRenderer renderer{world};
    std::shared_ptr<Mesh> cube = Cube();
    std::shared_ptr<Material> structure = MaterialOf("Morvex/Structure");
    Connections hooks;
};

TEST_F(SceneRenderTest, PerspectiveAndOrthographicCamerasMapTheWorldToTheScreen) {
    auto& perspective = MakeCamera("perspective", {0, 0, -10});
    // Half the height visible at distance 10 with a field of view of 60 degrees: 10 * tan(30°),
    // about 5.77. Times 800 / 600 it gives the half width, about 7.70, so the corner point lands
    // at (800, 600).
    const float halfHeight = 10.0f * std::tan(glm::radians(30.0f));
    const auto centre = perspective.WorldToScreenPoint({0, 0, 0});
    EXPECT_NEAR(centre.x, 400, 1e-3);
    EXPECT_NEAR(centre.y, 300, 1e-3);
    EXPECT_NEAR(centre.z, 10, 1e-4);
    // +X is to the right and +Y up: a mirrored view would swap the corners.
    const auto corner = perspective.WorldToScreenPoint({halfHeight * 800.0f / 600.0f, halfHeight, 0});
    EXPECT_NEAR(corner.x, 800, 1e-2);
    EXPECT_NEAR(corner.y, 600, 1e-2);

    auto& top = MakeCamera("top", {0, 10, 0}, LookingDown());
    top.SetOrthographic(true);
    // The orthographic size is half the height of the view. Five units up reach the top edge, and
    // 5 * 800 / 600, about 6.67, the right one.
    top.SetOrthographicSize(5);
    // Looking down with +Z up the screen, as a map is read.
    const auto mapCorner = top.WorldToScreenPoint({5.0f * 800.0f / 600.0f, 0, 5});
    EXPECT_NEAR(mapCorner.x, 800, 1e-2);
    EXPECT_NEAR(mapCorner.y, 600, 1e-2);
    EXPECT_NEAR(mapCorner.z, 10, 1e-4);

    const Vector3 viewport{0.25f, 0.75f, 7.0f};
    const auto back = perspective.WorldToViewportPoint(perspective.ViewportToWorldPoint(viewport));
    EXPECT_NEAR(back.x, viewport.x, 1e-4);
    EXPECT_NEAR(back.y, viewport.y, 1e-4);
    EXPECT_NEAR(back.z, viewport.z, 1e-3);

    // The right half of the screen: x and width become 0.5 * 800 = 400. The aspect ratio follows
    // the rectangle, not the screen.
    perspective.SetRect({0.5f, 0.0f, 0.5f, 1.0f});
    EXPECT_EQ(perspective.PixelRect(), (RectInt{400, 0, 400, 600}));
    EXPECT_FLOAT_EQ(perspective.Aspect(), 400.0f / 600.0f);
    EXPECT_THROW(perspective.SetFieldOfView(0), ArgumentOutOfRangeError);
}

TEST_F(SceneRenderTest, ExplicitMatricesOverrideTheTransformUntilReset) {
    auto& camera = MakeCamera("camera", {1, 2, 3});
    const Matrix4 fromTransform = camera.WorldToCameraMatrix();
    // Takes the cube at z = 40 to z = -2 in camera space, which lies within the projection's range
    // of 0 to 8 in front of the camera.
    const Matrix4 view = glm::translate(Matrix4(1.0f), Vector3(0, 0, -42));
    const Matrix4 projection = glm::ortho(-1.0f, 1.0f, -1.0f, 1.0f, 0.0f, 8.0f);
    camera.SetWorldToCameraMatrix(view);
    camera.SetProjectionMatrix(projection);
    camera.GetTransform().SetPosition({9, 9, 9});
    MakeCube("cube", {0, 0, 40}, structure);

    const auto draws = Frame();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0]->view, view);
    EXPECT_EQ(draws[0]->projection, projection);

    camera.ResetWorldToCameraMatrix();
    camera.ResetProjectionMatrix();
    camera.GetTransform().SetPosition({1, 2, 3});
    EXPECT_EQ(camera.WorldToCameraMatrix(), fromTransform);
    EXPECT_FALSE(camera.HasExplicitProjection());
}

TEST_F(SceneRenderTest, CamerasDrawByDepthIntoTheirTargetsWithTheirClears) {
    auto target = std::make_shared<RenderTexture>(64, 32);
    auto& screen = MakeCamera("screen", {0, 0, -10});
    // Created first but drawn second: the order comes from the depths -1, 1 and 2.
    screen.SetDepth(1);
    screen.SetBackgroundColor({1, 0, 0, 1});
    auto& offscreen = MakeCamera("offscreen", {0, 0, -10});
    offscreen.SetDepth(-1);
    offscreen.SetTargetTexture(target);
    offscreen.SetClearFlags(CameraClearFlags::Depth);
    auto& disabled = MakeCamera("disabled", {0, 0, -10});
    disabled.SetEnabled(false);
    auto& corner = MakeCamera("corner map", {0, 10, 0}, LookingDown());
    corner.SetDepth(2);
    corner.SetRect({0.75f, 0.75f, 0.25f, 0.25f});
    MakeCube("cube", {0, 0, 0}, structure);

    const auto draws = Frame();
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(draws[0]->target, target);
    EXPECT_EQ(draws[1]->target, nullptr);
    const auto clears = device.LastFrameOf<ClearCommand>();
    ASSERT_EQ(clears.size(), 3u);
    EXPECT_EQ(clears[0]->target, target);
    EXPECT_FALSE(clears[0]->color);
    EXPECT_FALSE(clears[0]->area.has_value());
    EXPECT_TRUE(clears[1]->color);
    EXPECT_EQ(clears[1]->value.r, 1.0f);
    // The map clears its corner only, not the view drawn before it.
    EXPECT_EQ(clears[2]->area, (RectInt{600, 450, 200, 150}));
    EXPECT_EQ(renderer.LastStats().cameras, 3);
}

TEST_F(SceneRenderTest, OnlyRenderersOfTheMaskInsideTheFrustumAreDrawn) {
    auto& camera = MakeCamera("camera", {0, 0, -10});
    camera.SetCullingMask(~(1u << 3));
    MakeCube("seen", {0, 0, 0}, structure);
    MakeCube("masked", {1, 0, 0}, structure).SetLayer(3);
    // Ten units behind the camera, so it is the one object that counts as culled. The masked,
    // inactive and switched-off cubes and the one without a material drop out without being
    // counted.
    MakeCube("behind", {0, 0, -20}, structure);
    MakeCube("inactive", {0, 1, 0}, structure).SetActive(false);
    MakeCube("off", {0, -1, 0}, structure).GetComponent<MeshRenderer>()->SetEnabled(false);
    MakeCube("no material", {0, 2, 0}, nullptr);

    const auto draws = Frame();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0]->model[3], Vector4(0, 0, 0, 1));
    EXPECT_EQ(renderer.LastStats().culled, 1);
}

TEST_F(SceneRenderTest, OpaqueGoesFrontToBackThenTransparentBackToFront) {
    MakeCamera("camera", {0, 0, 0});
    auto glass = MaterialOf("Morvex/Object");
    glass->SetRenderQueue(3000);
    for (float z : {5.0f, 2.0f, 8.0f})
        MakeCube("opaque", {0, 0, z}, structure);
    for (float z : {3.0f, 6.0f})
        MakeCube("glass", {0, 0, z}, glass);

    std::vector<float> order;
    for (const auto* draw : Frame())
        order.push_back(draw->model[3].z);
    // Nearest opaque cubes first, so that they hide what is behind; then the glass from far to
    // near, since blending needs the background to be there already.
    EXPECT_EQ(order, (std::vector<float>{2, 5, 8, 6, 3}));
}

TEST_F(SceneRenderTest, LightsArePublishedAsGlobalValues) {
    auto& camera = MakeCamera("camera", {0, 0, -10});
    RenderSettings::Current().ambientLight = {0.1f, 0.2f, 0.3f, 1};
    auto& sun = world.CreateGameObject("sun");
    sun.GetTransform().SetRotation(LookingDown());
    sun.AddComponent<Light>(LightType::Directional).SetIntensity(0.5f);
    auto& far = world.CreateGameObject("far lamp");
    // 100 units from the camera and created before the nearer torch, so slot 0 can go to the torch
    // only through sorting by distance.
    far.GetTransform().SetPosition({0, 0, 90});
    far.AddComponent<Light>(LightType::Point).SetRange(20);
    auto& torch = world.CreateGameObject("torch");
    torch.GetTransform().SetPosition({1, 2, -9});
    auto& torchLight = torch.AddComponent<Light>(LightType::Point);
    torchLight.SetRange(5);
    torchLight.SetColor({1, 0.5f, 0, 1});
    world.CreateGameObject("fill").AddComponent<Light>(LightType::Ambient).SetColor({0.1f, 0.1f, 0.1f, 1});
    (void)camera;
    Frame();

    const auto vector = [&](const char* name) { return device.GetGlobalVector(Shader::PropertyToID(name)).value(); };
    const Vector4 toSun = vector("_SunDirection");
    EXPECT_NEAR(toSun.y, 1.0f, 1e-5);  // the sun shines down: towards it is up
    EXPECT_EQ(vector("_SunColor"), Vector4(0.5f, 0.5f, 0.5f, 1));
    EXPECT_NEAR(vector("_AmbientColor").x, 0.2f, 1e-6);
    EXPECT_NEAR(vector("_AmbientColor").z, 0.4f, 1e-6);
    // The nearer light first; a range of 5 gives 25 / 5² = 1.
    EXPECT_EQ(vector("_PointLightPos0"), Vector4(1, 2, -9, 1));
    EXPECT_EQ(vector("_PointLightColor0"), Vector4(1, 0.5f, 0, 1));
    // The fourth component is 25 / range², here 25 / 400 for a range of 20.
    EXPECT_EQ(vector("_PointLightPos1"), Vector4(0, 0, 90, 25.0f / 400.0f));
    // A slot without a light is still written, as black; otherwise a shader could read a light
    // from an earlier frame.
    EXPECT_EQ(vector("_PointLightColor2"), Vector4(0, 0, 0, 0));
}

TEST_F(SceneRenderTest, PreCullHooksRunBeforeCullingAndMayRenderOtherCameras) {
    auto mirrorTarget = std::make_shared<RenderTexture>(32, 32);
    auto& main = MakeCamera("main", {0, 0, -10});
    auto& mirror = MakeCamera("mirror", {0, 0, -10});
    mirror.SetEnabled(false);
    mirror.SetTargetTexture(mirrorTarget);
    MakeCube("cube", {0, 0, 0}, structure).SetLayer(4);

    std::vector<std::string> global, own;
    hooks += Camera::OnPreCull().Subscribe([&](Camera& c) { global.push_back(c.GetGameObject().Name()); });
    hooks += mirror.PreCull.Subscribe([&](Camera& c) { own.push_back("mirror:" + c.GetGameObject().Name()); });
    hooks += main.PreCull.Subscribe([&](Camera& c) {
        own.push_back("main:" + c.GetGameObject().Name());
        mirror.Render();
        // Still before the main camera culls: the mask set here decides what it draws.
        c.SetCullingMask(~(1u << 4));
    });

    const auto draws = Frame();
    // Main comes first, so the event of all cameras is raised before the camera's own, whose
    // handler starts the mirror.
    EXPECT_EQ(global, (std::vector<std::string>{"main", "mirror"}));
    EXPECT_EQ(own, (std::vector<std::string>{"main:main", "mirror:mirror"}));
    // Only the mirror drew the cube: the main camera took layer 4 out of its mask before it
    // culled.
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0]->target, mirrorTarget);
    // The main camera's target and camera are back after the nested render.
    const auto targets = device.LastFrameOf<SetRenderTargetCommand>();
    EXPECT_EQ(targets.back()->target, nullptr);
}

TEST_F(SceneRenderTest, RenderingOnRequestNeedsARunningRenderAndEndsAtTheNestingLimit) {
    auto& camera = MakeCamera("camera", {0, 0, -10});
    EXPECT_THROW(camera.Render(), InvalidOperationError);

    int renders = 0;
    // Each render asks for another one inside itself. The count goes up before the call, and the
    // request beyond the limit throws before it raises the event, so the count stops at
    // MaxNesting.
    hooks += camera.PreCull.Subscribe([&](Camera& c) {
        ++renders;
        c.Render();
    });
    device.BeginFrame();
    EXPECT_THROW(renderer.RenderCamera(device, camera), InvalidOperationError);
    device.EndFrame();
    EXPECT_EQ(renders, SceneRenderer::MaxNesting);
    // The exception passes through every level, and the current renderer has to be cleared on the
    // way out too.
    EXPECT_EQ(SceneRenderer::Current(), nullptr);
}

// One row of the table below: the keywords enabled on the device, those enabled on the material,
// and the variant to expect. The expected names are compared in order.
struct KeywordCase {
    const char* shader;
    std::vector<std::string> global;
    std::vector<std::string> material;
    std::vector<std::string> expected;
};

TEST_F(SceneRenderTest, KeywordsPickTheShaderVariant) {
    MakeCamera("camera", {0, 0, -10});
    const std::vector<KeywordCase> cases = {
        {"Morvex/Structure", {}, {}, {}},
        {"Morvex/Structure", {"FOG", "HIGH"}, {}, {"FOG", "HIGH"}},
        {"Morvex/Structure", {"FOG", "HIGH", "ULTRA"}, {}, {"FOG", "HIGH", "ULTRA"}},
        {"Morvex/Object", {"FOG"}, {"ULTRA"}, {"FOG", "ULTRA"}},
        {"Morvex/Terrain", {"HIGH", "ULTRA"}, {"REFLECTION"}, {"HIGH", "ULTRA", "REFLECTION"}},
        // A keyword the shader has no variant for changes nothing.
        {"Morvex/Grass", {"FOG"}, {"REFLECTION"}, {"FOG"}},
    };
    auto& object = MakeCube("cube", {0, 0, 0}, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.shader) + " with " + std::to_string(c.global.size()) + " global keywords");
        auto material = MaterialOf(c.shader);
        for (const auto& k : c.material)
            material->EnableKeyword(k);
        object.GetComponent<MeshRenderer>()->SetSharedMaterial(material);
        for (const auto& k : c.global)
            device.EnableGlobalKeyword(k);
        const auto draws = Frame();
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_EQ(draws[0]->Keywords(), c.expected);
        // Global keywords stay on the device across frames, so they are switched off again for the
        // next case.
        for (const auto& k : c.global)
            device.DisableGlobalKeyword(k);
    }
}

TEST_F(SceneRenderTest, CombiningStaticChildrenCutsTheDrawCalls) {
    MakeCamera("camera", {100, 30, 0}, LookingDown());
    auto& chunk = world.CreateGameObject("chunk");
    chunk.GetTransform().SetPosition({100, 0, 0});
    chunk.AddComponent<MeshFilter>();
    chunk.AddComponent<MeshRenderer>(structure);
    // A grid of 10 by 10 from -7 to 6.5 around the chunk. From 30 units up the camera sees at
    // least 17 to each side, so no block is culled.
    for (int x = 0; x < 10; ++x)
        for (int z = 0; z < 10; ++z)
            MakeCube("block", {100 + x * 1.5f - 7, 0, z * 1.5f - 7}, structure, &chunk.GetTransform());
    EXPECT_EQ(Frame().size(), 100u);

    // The blocks' own renderers are switched off by the merge, which is why one draw remains.
    EXPECT_EQ(CombineChildren(chunk), 100);
    auto draws = Frame();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0]->vertexCount, 100 * cube->VertexCount());
    EXPECT_EQ(draws[0]->indexCount, 100 * cube->Indices().size());
    const auto& combined = chunk.GetComponent<MeshFilter>()->SharedMesh();
    // Relative to the chunk: the first block's corner keeps its place.
    EXPECT_EQ(combined->Vertices().front(), Vector3(-7.5f, -0.5f, -7.5f));

    // A block tagged to stay out is drawn on its own after the next merge.
    auto* door = chunk.GetTransform().GetChild(0).GetGameObject().GetComponent<MeshRenderer>();
    door->GetGameObject().SetTag("IgnoreMeshCombine");
    // The first merge switched this renderer off, so it has to be turned on again to be drawn.
    door->SetEnabled(true);
    EXPECT_EQ(CombineChildren(chunk, false, "IgnoreMeshCombine"), 99);
    draws = Frame();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(renderer.LastStats().drawCalls, 2);
}

TEST_F(SceneRenderTest, CombinedPartsKeepTheirFacingAndFillMissingAttributes) {
    auto coloured = std::make_shared<Mesh>();
    coloured->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    coloured->SetNormals({{0, 0, -1}, {0, 0, -1}, {0, 0, -1}});
    coloured->SetColors({{1, 0, 0, 1}, {1, 0, 0, 1}, {1, 0, 0, 1}});
    coloured->SetIndices({0, 1, 2});
    auto plain = std::make_shared<Mesh>();
    plain->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    plain->SetIndices({0, 1, 2});

    const Matrix4 mirror = glm::scale(Matrix4(1.0f), Vector3(-1, 1, 1));
    const Matrix4 turned = glm::rotate(Matrix4(1.0f), glm::radians(90.0f), Vector3(0, 1, 0));
    const auto combined = CombineMeshes({{coloured, mirror}, {coloured, turned}, {plain, Matrix4(1.0f)}});
    EXPECT_EQ(combined->SubMeshCount(), 1);
    // The mirrored triangle's corners are swapped, so it still faces the same way.
    EXPECT_EQ(combined->Indices(), (std::vector<std::uint32_t>{0, 2, 1, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(combined->Vertices()[2], Vector3(-1, 0, 0));
    EXPECT_NEAR(combined->Normals()[3].x, -1.0f, 1e-6);  // (0, 0, -1) turned a quarter about y
    EXPECT_EQ(combined->Normals()[6], Vector3(0, 1, 0));
    EXPECT_EQ(combined->Colors()[6].g, 1.0f);  // white where the part had no colours
    EXPECT_EQ(combined->Colors()[0].g, 0.0f);

    // The null mesh is passed over: it takes up neither a submesh nor vertices.
    const auto separate = CombineMeshes({{coloured, Matrix4(1.0f)}, {nullptr, Matrix4(1.0f)}, {plain, Matrix4(1.0f)}},
                                        false);
    EXPECT_EQ(separate->SubMeshCount(), 2);
    // Submeshes share one vertex list, so the second part's indices start after the 3 vertices of
    // the first.
    EXPECT_EQ(separate->Indices(1), (std::vector<std::uint32_t>{3, 4, 5}));
}

TEST_F(SceneRenderTest, ReplacementShadersFollowTheShaderTag) {
    auto& camera = MakeCamera("camera", {0, 0, -10});
    const auto replacement = Shader::Find("Unlit/Color");
    structure->SetMainColor({0, 1, 0, 1});
    MakeCube("wall", {0, 0, 0}, structure);
    MakeCube("ground", {1, 0, 0}, MaterialOf("Morvex/Terrain"));

    const auto shaders = [&] {
        std::vector<std::string> names;
        for (const auto* draw : Frame())
            names.push_back(draw->material->GetShader()->Name());
        return names;
    };
    EXPECT_EQ(shaders(), (std::vector<std::string>{"Morvex/Structure", "Morvex/Terrain"}));

    camera.SetReplacementShader(replacement, "CustomShadow");
    const auto tagged = Frame();
    ASSERT_EQ(tagged.size(), 1u);  // the ground has no "CustomShadow" tag
    EXPECT_EQ(tagged[0]->material->GetShader(), replacement);
    EXPECT_EQ(tagged[0]->material->MainColor().g, 1.0f);  // its own values stay
    EXPECT_EQ(structure->GetShader()->Name(), "Morvex/Structure");

    camera.SetReplacementShader(replacement, "");
    EXPECT_EQ(shaders(), (std::vector<std::string>{"Unlit/Color", "Unlit/Color"}));
    camera.ResetReplacementShader();
    EXPECT_EQ(shaders(), (std::vector<std::string>{"Morvex/Structure", "Morvex/Terrain"}));
}

TEST_F(SceneRenderTest, TheObliqueMatrixClipsAtTheMirrorPlane) {
    // A mirror's camera: below the ground, looking up at what the ground reflects.
    auto& camera = MakeCamera("camera", {0, -5, -10});
    camera.GetTransform().LookAt({0, 0, 0});
    const Matrix4 view = camera.WorldToCameraMatrix();
    // The ground just above y = 0, taken into camera space.
    const Vector3 point = Vector3(view * Vector4(0, 0.07f, 0, 1));
    // A direction, so only the rotation part is applied, not the shift. The view neither scales
    // nor shears, so the normal needs no other treatment.
    const Vector3 normal = glm::normalize(glm::mat3(view) * Vector3(0, 1, 0));
    // A plane as (n, d), where n · p + d = 0 on the plane. The camera is at y = -5 and the plane
    // at 0.07, so d is about -5.07.
    const Matrix4 oblique = camera.CalculateObliqueMatrix(Vector4(normal, -glm::dot(point, normal)));
    const Matrix4 normalProjection = camera.ProjectionMatrix();

    // Divides by w to get normalized coordinates, in which the near plane is at z = -1 and the far
    // plane at 1.
    const auto ndc = [&](const Matrix4& projection, Vector3 world) {
        const Vector4 clip = projection * view * Vector4(world, 1);
        return Vector3(clip) / clip.w;
    };
    for (const Vector3 onPlane : {Vector3(0, 0.07f, 0), Vector3(2, 0.07f, 3), Vector3(-3, 0.07f, -4)}) {
        EXPECT_NEAR(ndc(oblique, onPlane).z, -1.0f, 1e-4);
        // Only depth changes: the picture stays where it was.
        EXPECT_NEAR(ndc(oblique, onPlane).x, ndc(normalProjection, onPlane).x, 1e-5);
    }
    const float above = ndc(oblique, {0, 1, 0}).z;
    EXPECT_GT(above, -1.0f);
    EXPECT_LT(above, 1.0f);
    // Between the camera and the mirror: clipped, though the plain projection would draw it.
    EXPECT_LT(ndc(oblique, {0, -1, -1}).z, -1.0f);
    EXPECT_GT(ndc(normalProjection, {0, -1, -1}).z, -1.0f);
}

TEST_F(SceneRenderTest, InvertedCullingAndDiscardsAreRecordedUntilTheFrameEnds) {
    MakeCamera("camera", {0, 0, -10});
    MakeCube("cube", {0, 0, 0}, structure);
    auto shadowMap = std::make_shared<RenderTexture>(16, 16);
    device.BeginFrame();
    device.SetInvertCulling(true);
    renderer.RenderCameras(device);
    device.SetInvertCulling(false);
    renderer.RenderCameras(device);
    // Left on at the end of the frame, so that the next BeginFrame has something to reset.
    device.SetInvertCulling(true);
    device.DiscardContents(shadowMap);
    EXPECT_THROW(device.DiscardContents(nullptr), ArgumentNullError);
    device.EndFrame();
    const auto draws = device.LastFrameOf<DrawCommand>();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_TRUE(draws[0]->invertCulling);
    EXPECT_FALSE(draws[1]->invertCulling);
    const auto discards = device.LastFrameOf<DiscardContentsCommand>();
    ASSERT_EQ(discards.size(), 1u);
    EXPECT_EQ(discards[0]->texture, shadowMap);
    device.BeginFrame();
    EXPECT_FALSE(device.InvertCulling());
    device.EndFrame();
}

TEST(RenderTexturePoolTest, ReleasedTexturesAreLentAgainAndIdleOnesDropped) {
    NullRenderDevice device{{320, 200}};
    auto a = device.GetTemporary(256, 256);
    auto b = device.GetTemporary(256, 256);
    EXPECT_NE(a, b);
    device.ReleaseTemporary(a);
    // A released texture of the same shape is lent again. This call borrows it once more, so it is
    // in use from here on.
    EXPECT_EQ(device.GetTemporary(256, 256), a);
    EXPECT_NE(device.GetTemporary(256, 256, false), a);  // no depth: another shape
    EXPECT_NE(device.GetTemporary(128, 128), a);
    // These are a, b, the one without depth and the small one; lending a again created nothing.
    EXPECT_EQ(device.Temporaries().CreatedCount(), 4u);

    EXPECT_THROW(device.ReleaseTemporary(std::make_shared<RenderTexture>(4, 4)), InvalidOperationError);
    device.ReleaseTemporary(b);
    EXPECT_THROW(device.ReleaseTemporary(b), InvalidOperationError);
    EXPECT_THROW(device.GetTemporary(0, 16), ArgumentOutOfRangeError);

    // b idles; a is still lent out and must survive however long it is kept.
    for (int i = 0; i <= RenderTexturePool::IdleFramesKept; ++i) {
        // The loop runs one frame more than idle textures are kept, which is long enough to drop
        // b.
        device.BeginFrame();
        device.EndFrame();
    }
    EXPECT_EQ(device.Temporaries().FreeCount(), 0u);
    // These are a, the one without depth and the small one, all still lent out.
    EXPECT_EQ(device.Temporaries().InUseCount(), 3u);
    device.ReleaseTemporary(a);
    // The test still holds b, so its address cannot have been given to a new texture and the
    // comparison is meaningful.
    EXPECT_NE(device.GetTemporary(256, 256), b);
}

}  // namespace
