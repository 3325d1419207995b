#include <gtest/gtest.h>

#include <memory>

#include "engine/render/null_render_device.h"
#include "engine/render/particles/particle_system.h"
#include "engine/render/render_commands.h"
#include "engine/render/scene/renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "tests/engine/render/gl_fixture.h"

namespace {

// A camera 6 m behind the origin looking along +z.
CameraData Front(int width, int height) {
    return CameraData::Perspective(60.0f, static_cast<float>(width) / static_cast<float>(height), 0.1f, 50.0f,
                                   {0, 0, -6}, Quaternion(1, 0, 0, 0));
}

std::shared_ptr<Mesh> Square(float half, Color color) {
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices({{-half, -half, 0}, {half, -half, 0}, {half, half, 0}, {-half, half, 0}});
    mesh->SetColors({color, color, color, color});
    mesh->SetIndices({0, 1, 2, 0, 2, 3});
    return mesh;
}

struct SceneDrawing {
    SceneDrawing() {
        engine::GameObject& crate = world.CreateGameObject("Crate");
        mesh = &crate.AddComponent<MeshRenderer>();
        mesh->SetMesh(Square(1.5f, Color{0.8f, 0.1f, 0.1f, 1}));
        mesh->SetSharedMaterial(std::make_shared<Material>(Shader::Find("Unlit/Dissolve")));
        engine::GameObject& sparks = world.CreateGameObject("Sparks");
        sparks.GetTransform().SetPosition({0, 0, -1});
        particles = &sparks.AddComponent<ParticleSystem>();
        particles->SetSharedMaterial(std::make_shared<Material>(Shader::Find("Particles/Additive")));
        particles->Main().startSpeed = 3.0f;
        particles->Main().startSize = 0.6f;
        particles->Main().startColor = Color{0.3f, 0.9f, 1.0f, 1.0f};
        particles->Emission().burst = 40;
        particles->Emission().spread = 1.0f;
        particles->Play();
        particles->Simulate(0.3f);
    }
    World world;
    MeshRenderer* mesh = nullptr;
    ParticleSystem* particles = nullptr;
};

TEST(SceneRenderer, OpaqueGeometryFirstThenParticlesAsFacingQuads) {
    SceneDrawing scene;
    NullRenderDevice device({64, 48});
    device.BeginFrame();
    device.SetCamera(Front(64, 48));
    SceneRenderer::Draw(device, scene.world);
    device.EndFrame();
    const auto draws = device.LastFrameOf<DrawCommand>();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0]->material->GetShader()->Name(), "Unlit/Dissolve");
    EXPECT_EQ(draws[1]->material->GetShader()->Name(), "Particles/Additive");
    EXPECT_EQ(draws[1]->vertexCount, scene.particles->Particles().size() * 4);
    EXPECT_GE(scene.particles->Particles().size(), 40u);
}

class SceneDrawingGl : public GlRenderDeviceTest {
protected:
    // Counts the pixels of a frame of the scene that differ from the dark background.
    int LitPixels(SceneDrawing& scene, bool withParticles, float dissolve, std::uint32_t* centre = nullptr) {
        scene.mesh->SharedMaterial()->SetFloat("_Dissolve", dissolve);
        scene.particles->SetEnabled(withParticles);
        device->BeginFrame();
        device->SetCamera(Front(64, 48));
        device->Clear(true, true, Color{0.05f, 0.05f, 0.08f, 1});
        SceneRenderer::Draw(*device, scene.world);
        const auto image = device->ReadPixels();
        device->EndFrame();
        const std::uint32_t background = At(*image, 0, 0);
        if (centre) *centre = At(*image, 32, 24);
        int lit = 0;
        for (int y = 0; y < image->height; ++y)
            for (int x = 0; x < image->width; ++x) lit += At(*image, x, y) != background ? 1 : 0;
        return lit;
    }
};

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
