#include "game/battle/battle_scene_effects.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/null_render_device.h"
#include "engine/render/resources/shader.h"
#include "engine/render/scene/camera.h"
#include "engine/render/scene/scene_renderer.h"
#include "engine/scene/game_object.h"
#include "game/location/location_container.h"
#include "game/location/location_controller.h"
#include "game/render/foliage_wind.h"
#include "game/render/mobile_shadow.h"
#include "game/render/pixelate.h"
#include "game/render/reflection_controller.h"
#include "game/render/sun_light_system.h"
#include "game/render/vertex_light_bake.h"
#include "engine/render/scene/light.h"
#include "engine/render/scene/mesh_renderer.h"
#include "tests/game/battle/battle_fixture.h"

namespace battle_test {
namespace {

using Quality = Selection<std::optional<GraphicsQuality>>;

// The effects of the arena's battle, started by the battle itself on the camera that shows the
// location, following the game's quality from start to disposal.
TEST(BattleSceneEffects, TheBattleStartsEveryEffectOnItsCameraAndTheyFollowTheQualityLive) {
    Quality quality;
    quality.SetItem(GraphicsQuality::Low);
    BattleRig rig(false);
    rig.quality = &quality;
    rig.Start();
    auto* effects = rig.battle->Effects();
    ASSERT_NE(effects, nullptr);
    auto* camera = rig.battle->LocationCamera();
    ASSERT_NE(camera, nullptr);
    auto& eye = camera->GetGameObject();

    EXPECT_EQ(eye.GetComponent<MobileShadow>(), &effects->Shadow());
    EXPECT_EQ(effects->Shadow().ViewCamera(), camera);
    EXPECT_NE(effects->Shadow().SunLight, nullptr) << "the scene's sun casts the shadows";
    EXPECT_EQ(effects->SunLight().MobileShadow, &effects->Shadow());
    EXPECT_EQ(effects->Shadow().ShadowOpacity, 1.0f);
    // The arena's ground is wet: the location controller started the mirror on the same camera.
    ASSERT_NE(effects->Reflection(), nullptr);
    EXPECT_TRUE(effects->Reflection()->Initialised());
    EXPECT_EQ(effects->Reflection()->ViewCamera(), camera);
    EXPECT_EQ(effects->Pixelate().GameCamera.Get(), camera);
    EXPECT_EQ(effects->Pixelate().GenTransform.Get(), &rig.ViewOf(rig.Hero()).GetGameObject());
    EXPECT_EQ(effects->XRayCamera().ReplacementShader(), engine::Shader::Find("Morvex/XRay"));
    EXPECT_EQ(effects->XRayCamera().ReplacementTag(), "XRay");
    EXPECT_GT(effects->XRayCamera().Depth(), camera->Depth()) << "the silhouettes go over the view";
    EXPECT_EQ(effects->XRayCamera().ClearFlags(), engine::CameraClearFlags::Nothing);
    // The overlay takes the view's lens when it draws, also after the view's changes.
    camera->SetFieldOfView(33.0f);
    effects->XRayCamera().PreCull.Raise(effects->XRayCamera());
    EXPECT_EQ(effects->XRayCamera().FieldOfView(), 33.0f);

    // From the first frame on, fog and shadow follow the follow camera's distance: 29 at its 25.
    rig.Frame();
    EXPECT_NEAR(effects->Shadow().ShadowDistance, 29.0f, 1e-3f);

    // The level applies at start and every change shows at once.
    EXPECT_EQ(effects->Shadow().TextureSize, MobileShadow::Dimension::x256);
    quality.SetItem(GraphicsQuality::Ultra);
    EXPECT_EQ(effects->Shadow().TextureSize, MobileShadow::Dimension::x1024);
    EXPECT_TRUE(effects->Shadow().SoftShadow);
    EXPECT_TRUE(effects->Pixelate().Reflection()) << "Ultra on wet ground pixelates the mirror too";
    quality.SetItem(GraphicsQuality::High);
    EXPECT_EQ(effects->Shadow().TextureSize, MobileShadow::Dimension::x512);
    EXPECT_FALSE(effects->Pixelate().Reflection());

    // Disposal lets go of the selection: later levels change nothing.
    auto& shadow = effects->Shadow();
    auto* reflection = effects->Reflection();
    rig.battle->Dispose();
    EXPECT_EQ(rig.battle->Effects(), nullptr);
    EXPECT_FALSE(reflection->Initialised()) << "the location's disposal ends the mirror";
    quality.SetItem(GraphicsQuality::Low);
    EXPECT_EQ(shadow.TextureSize, MobileShadow::Dimension::x512);
}

TEST(BattleSceneEffects, PixelationCoversThePlayerOnlyWhileThePlayerStandsInABush) {
    BattleRig rig;
    auto& pixelate = rig.battle->Effects()->Pixelate();
    EXPECT_FALSE(pixelate.Enabled());
    struct Bush : IModel {} first, second;
    rig.Hero().AppendToBush(first);
    rig.Hero().AppendToBush(second);
    EXPECT_TRUE(pixelate.Enabled());
    rig.Hero().RemoveFromBush(first);
    EXPECT_TRUE(pixelate.Enabled()) << "still inside the other bush";
    rig.Hero().RemoveFromBush(second);
    EXPECT_FALSE(pixelate.Enabled());
}

// The arena carries no lamps to bake; a location object that does gets its light baked into the
// meshes of its room when the battle starts.
TEST(BattleSceneEffects, TheVertexLightBakeStartsOnlyForALocationWithLampsToBake) {
    {
        BattleRig plain;
        EXPECT_EQ(plain.battle->Effects()->Bake(), nullptr);
    }
    BattleRig rig(false);
    auto& lamp = rig.world.CreateGameObject("lamp");
    lamp.GetTransform().SetPosition({0.0f, 1.0f, 0.0f});
    lamp.AddComponent<engine::Light>(engine::LightType::Point).SetRange(5.0f);
    lamp.AddComponent<CustomPointLight>();
    auto& wall = rig.world.CreateGameObject("wall");
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->SetVertices({{-1, 0, 0.5f}, {1, 0, 0.5f}, {0, 2, 0.5f}});
    mesh->SetNormals(std::vector<engine::Vector3>(3, {0, 0, -1}));
    mesh->SetIndices({0, 1, 2});
    auto& filter = wall.AddComponent<engine::MeshFilter>(mesh);
    wall.AddComponent<engine::MeshRenderer>(std::make_shared<engine::Material>(engine::Shader::Find("Morvex/Structure")));
    wall.AddComponent<VertexBakeObject>().MeshFilter = filter;
    rig.Start();

    auto* bake = rig.battle->Effects()->Bake();
    ASSERT_NE(bake, nullptr);
    ASSERT_EQ(bake->Containers().size(), 1u);
    const auto& colors = bake->Containers()[0]->MeshCopy->Colors();
    ASSERT_EQ(colors.size(), 3u);
    EXPECT_GT(colors[2].r, 0.0f) << "the lamp in front of the wall lights it";
    EXPECT_EQ(filter.SharedMesh(), bake->Containers()[0]->MeshCopy) << "the wall shows the baked copy";
    rig.battle->Dispose();
    EXPECT_TRUE(bake->Containers().empty()) << "the battle's end lets the copies go";
}

// The mirror's camera goes below Ultra and comes back new: the pixelation's pass moves onto it.
TEST(BattleSceneEffects, PixelationFollowsTheMirrorsCameraBackToUltra) {
    engine::NullRenderDevice device({320, 180});
    engine::RenderDevice::SetMain(&device);
    engine::Camera::SetScreenSize(device.ScreenSize());
    Quality quality;
    quality.SetItem(GraphicsQuality::Ultra);
    BattleRig rig(false);
    rig.quality = &quality;
    rig.Start();
    engine::SceneRenderer renderer(rig.world);
    const auto frame = [&] {
        rig.Frame();
        device.BeginFrame();
        renderer.RenderCameras(device);
        device.EndFrame();
    };
    auto& effects = *rig.battle->Effects();
    frame();
    ASSERT_NE(effects.Reflection()->ReflectionCamera(), nullptr);
    EXPECT_EQ(effects.Pixelate().ReflectionCamera.Get(), effects.Reflection()->ReflectionCamera());
    EXPECT_NE(effects.Pixelate().ReflectionTexture(), nullptr);

    quality.SetItem(GraphicsQuality::High);
    frame();
    EXPECT_EQ(effects.Reflection()->ReflectionCamera(), nullptr) << "below Ultra the mirror's camera is freed";
    EXPECT_EQ(effects.Pixelate().ReflectionTexture(), nullptr);
    quality.SetItem(GraphicsQuality::Ultra);
    frame();
    ASSERT_NE(effects.Reflection()->ReflectionCamera(), nullptr);
    EXPECT_EQ(effects.Pixelate().ReflectionCamera.Get(), effects.Reflection()->ReflectionCamera());
    const auto& passes = effects.Reflection()->ReflectionCamera()->GetCommandBuffers(engine::CameraEvent::AfterForwardAlpha);
    ASSERT_EQ(passes.size(), 1u) << "the new mirror camera has its pass";
    EXPECT_EQ(passes[0]->name, CommandBufferPixelate::BufferName);
    rig.battle->Dispose();
    engine::RenderDevice::SetMain(nullptr);
    engine::RenderSettings::Reset();
}

// What a character is at a moment of the match, as text: equal runs print equal lines.
std::vector<std::string> Snapshot(const BattleRig& rig) {
    std::vector<std::string> lines;
    const auto add = [&lines](const CharacterModel& character) {
        const auto p = character.Position();
        lines.push_back(character.AvatarId() + " " + std::to_string(p.x) + " " + std::to_string(p.z) + " " +
                        std::to_string((*character.Stats())["health"].Amount()));
    };
    add(rig.Hero());
    for (const auto& bot : rig.Bots()) add(*bot);
    return lines;
}

// The arena without the damage a location may start with, which is drawn from the clock and so
// differs between two battles.
std::string UndamagedArena() {
    auto text = ArenaDocument();
    for (const std::string key : {"\"characters\": {\"bot_brawler\"", "\"resources\": {\"tree\""}) {
        const auto at = text.find(key);
        if (at == std::string::npos) throw engine::KeyNotFoundError("the arena's damage entry changed");
        const auto name = key.substr(0, key.find(':'));
        text.replace(at, key.size(), name + ": {}, \"unused\": {" + key.substr(key.rfind('{') + 1));
    }
    return text;
}

// Drawing every frame at Ultra, with every effect rendering, plays the same match as a run that
// draws nothing: the effects take nothing from the simulation's draws.
TEST(BattleSceneEffects, AMatchDrawnAtUltraIsTheMatchOfARunThatDrawsNothing) {
    std::vector<std::string> undrawn;
    {
        BattleRig rig(UndamagedArena(), nullptr, true);
        const auto start = Snapshot(rig);
        rig.Run(2.0);
        undrawn = Snapshot(rig);
        ASSERT_NE(undrawn, start) << "the bots moved";
    }
    engine::NullRenderDevice device({320, 180});
    engine::RenderDevice::SetMain(&device);
    Quality quality;
    quality.SetItem(GraphicsQuality::Ultra);
    BattleRig rig(UndamagedArena(), nullptr);
    rig.quality = &quality;
    engine::Camera::SetScreenSize(device.ScreenSize());
    rig.Start();
    engine::SceneRenderer renderer(rig.world);
    std::size_t mirrored = 0;
    for (double t = 0; t < 2.0 - 1e-9; t += BattleRig::Dt) {
        rig.Frame();
        device.BeginFrame();
        renderer.RenderCameras(device);
        device.EndFrame();
        if (rig.battle->Effects()->Reflection()->ReflectionTexture()) ++mirrored;
    }
    EXPECT_EQ(Snapshot(rig), undrawn);
    EXPECT_GT(mirrored, 0u) << "the drawn run rendered the mirror";
    rig.battle->Dispose();
    engine::RenderDevice::SetMain(nullptr);
    engine::RenderSettings::Reset();
}

}  // namespace
}  // namespace battle_test
