/*
 * Sets up a small world in the constructor and draws it into a texture through its own scene
 * renderer. The constructor makes the lights, the view camera with its two effect components, the
 * ground and the models, and links them by pointer. Start then hands the effects their quality
 * selection and the battle or location they ask about, Draw renders the cameras, and Dispose ends
 * the effects in the reverse order of Start. The raw pointers refer to components that live in the
 * world member.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/source_tree.h"
#include "engine/render/render_device.h"
#include "engine/render/scene/camera.h"
#include "engine/render/scene/light.h"
#include "engine/render/scene/mesh_renderer.h"
#include "engine/render/scene/model_instance.h"
#include "engine/render/scene/scene_renderer.h"
#include "engine/resources/asset_store.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "game/render/effect_hosts.h"
#include "game/render/mobile_shadow.h"
#include "game/render/reflection_controller.h"
#include "game/render/sun_light_system.h"

namespace test_support {

// A small lit scene with every rendering effect of a battle: a view camera carrying the shadow map
// and the reflection, the sun light system, a wet ground, boxes and models from content/models: the
// effects alone, without a battle to build.
class EffectsScene {
public:
    // What the sun light system is given as its battle. The camera is null until the constructor
    // has made the view.
    struct Battle : game::IBattleController {
        engine::Camera* camera = nullptr;
        engine::Camera* LocationCamera() const override { return camera; }
    };
    // Reports wet ground without any condition; Start passes it to the reflection controller.
    struct WetLocation : game::ILocationController {
        bool HasWetGround() const override { return true; }
    };

    // extraModels: more models in rows behind the boxes (the benchmark's crowd).
    EffectsScene(int width, int height, int extraModels = 0) {
        target = std::make_shared<engine::RenderTexture>(width, height);

        auto& sunObject = world.CreateGameObject("sun");
        // The sun object is never moved from its starting place, so this point acts as a
        // direction: down, toward negative x and slightly toward positive z.
        sunObject.GetTransform().LookAt({-1.0f, -1.0f, 0.3f});
        sun = &sunObject.AddComponent<engine::Light>(engine::LightType::Directional);
        sun->SetIntensity(0.85f);
        auto& lamp = world.CreateGameObject("lamp");
        lamp.GetTransform().SetPosition({0.0f, 3.0f, 0.0f});
        point = &lamp.AddComponent<engine::Light>(engine::LightType::Point);

        auto& viewObject = world.CreateGameObject("view");
        viewObject.GetTransform().SetPosition({0.0f, 5.0f, -9.0f});
        viewObject.GetTransform().LookAt({0.0f, 0.5f, 0.0f});
        view = &viewObject.AddComponent<engine::Camera>();
        // Has to be set before Start, which hands this battle to the sun light system.
        battle.camera = view;
        // The view draws into the texture, so its picture is found in target and not in the
        // window.
        view->SetTargetTexture(target);
        view->SetBackgroundColor({0.55f, 0.7f, 0.9f, 1.0f});
        shadow = &viewObject.AddComponent<game::MobileShadow>();
        shadow->SunLight = sun;
        // All bits set: no layer is left out of the casters, the ground's included.
        shadow->CastShadowLayers = ~0u;
        // For scale: the view stands about 10.1 units from the point it looks at, the root of 4.5
        // squared plus 9 squared.
        shadow->ShadowDistance = 12.0f;
        reflection = &viewObject.AddComponent<game::ReflectionController>();

        system = &world.CreateGameObject("SunLightSystem").AddComponent<game::SunLightSystem>();
        system->MobileShadow = shadow;
        system->PointLight = point;
        system->DayLightColor = {1.0f, 0.96f, 0.88f, 1.0f};
        system->DayAmbientColor = {0.38f, 0.4f, 0.46f, 1.0f};

        // The ground is wet all over (an unset wet layer samples white), so the mirror shows everywhere.
        auto ground = std::make_shared<engine::Mesh>();
        ground->SetVertices({{-20, 0, -20}, {-20, 0, 20}, {20, 0, 20}, {20, 0, -20}});
        ground->SetNormals(std::vector<engine::Vector3>(4, {0, 1, 0}));
        ground->SetUVs({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
        ground->SetColors(std::vector<engine::Color>(4, {1, 0, 0, 1}));
        ground->SetIndices({0, 1, 2, 0, 2, 3});
        auto groundMaterial = std::make_shared<engine::Material>(engine::Shader::Find("Morvex/Terrain"));
        // The keyword belongs to this one material; the boxes below use another shader and do not
        // set it.
        groundMaterial->EnableKeyword("REFLECTION");
        auto& groundObject = world.CreateGameObject("ground");
        // The ground shows the mirror picture, so it sits on the layer the controller sets apart
        // from what is mirrored.
        groundObject.SetLayer(game::ReflectionController::UnreflectedLayer);
        groundObject.AddComponent<engine::MeshFilter>(ground);
        groundObject.AddComponent<engine::MeshRenderer>(groundMaterial);

        const auto box = Box();
        const engine::Color colours[] = {{0.85f, 0.3f, 0.25f, 1}, {0.3f, 0.45f, 0.85f, 1}, {0.9f, 0.8f, 0.3f, 1}};
        // The box is one unit high and centred on its origin, so a height of 0.5 rests it on the
        // ground at 0.
        const engine::Vector3 places[] = {{0.0f, 0.5f, 0.0f}, {2.6f, 0.5f, 1.5f}, {-3.0f, 0.5f, 2.5f}};
        for (int i = 0; i < 3; ++i) {
            auto material = std::make_shared<engine::Material>(engine::Shader::Find("Morvex/Object"));
            material->SetMainColor(colours[i]);
            auto& object = world.CreateGameObject("box" + std::to_string(i));
            object.GetTransform().SetPosition(places[i]);
            object.AddComponent<engine::MeshFilter>(box);
            object.AddComponent<engine::MeshRenderer>(material);
        }

        // Models are read from the source tree's content folder, so that folder must be there when
        // the scene is built.
        engine::AssetStore store(engine::SourceTree() / "content");
        const auto chest = store.LoadModel("models/chest");
        const auto rock = store.LoadModel("models/rock");
        engine::InstantiateModel(world, *chest).GetTransform().SetPosition({1.6f, 0.0f, -2.0f});
        engine::InstantiateModel(world, *rock).GetTransform().SetPosition({-2.2f, 0.0f, -1.0f});
        const std::shared_ptr<const engine::Model> crowd[] = {chest, rock, store.LoadModel("models/bush"),
                                                              store.LoadModel("models/tree")};
        for (int i = 0; i < extraModels; ++i) {
            auto& model = engine::InstantiateModel(world, *crowd[i % 4]);
            // Six to a row, with integer division giving the row. For i = 7 the column is 1 and
            // the row 1, so x = 2.2 - 5.5 = -3.3 and z = 4 + 2 = 6, and the model is crowd[3], the
            // tree.
            model.GetTransform().SetPosition({(i % 6) * 2.2f - 5.5f, 0.0f, 4.0f + (i / 6) * 2.0f});
        }
    }

    // As the battle starts them: the lights follow the level from here on.
    void Start() {
        system->Init(quality, battle);
        reflection->Init(quality, location);
    }
    // Nothing in this class calls it: whoever calls Start calls this too, while the scene still
    // exists.
    void Dispose() {
        reflection->Dispose();
        system->Dispose();
    }

    // Every camera of the frame, on the device's open frame.
    void Draw(engine::RenderDevice& device) { renderer.RenderCameras(device); }

    // A unit cube round the origin, with 24 vertices and 36 indices. Corners are repeated for each
    // face so that every face keeps its own flat normal.
    static std::shared_ptr<engine::Mesh> Box() {
        auto mesh = std::make_shared<engine::Mesh>();
        std::vector<engine::Vector3> positions, normals;
        std::vector<std::uint32_t> indices;
        for (int axis = 0; axis < 3; ++axis)
            for (float side : {-1.0f, 1.0f}) {
                engine::Vector3 n(0.0f);
                n[axis] = side;
                // u must not be parallel to n, or the cross product would be zero and the face
                // would collapse to a line. The y axis serves the x and z faces, the x axis the y
                // faces.
                const engine::Vector3 u = axis == 1 ? engine::Vector3(1, 0, 0) : engine::Vector3(0, 1, 0);
                const engine::Vector3 v = glm::cross(n, u);
                // Taken before the four corners are added, so the faces start at 0, 4, 8 and so on
                // up to 20.
                const auto base = static_cast<std::uint32_t>(positions.size());
                for (auto [a, b] : {std::pair{-1.f, -1.f}, {1.f, -1.f}, {1.f, 1.f}, {-1.f, 1.f}}) {
                    // For the top face n = (0, 1, 0), u = (1, 0, 0) and v = (0, 0, -1), so the
                    // first corner is (-0.5, 0.5, 0.5).
                    positions.push_back((n + u * a + v * b) * 0.5f);
                    normals.push_back(n);
                }
                // Clockwise as seen from outside: the winding of the world's meshes.
                for (std::uint32_t i : {0u, 2u, 1u, 0u, 3u, 2u})
                    indices.push_back(base + i);
            }
        mesh->SetVertices(positions);
        mesh->SetNormals(normals);
        mesh->SetIndices(indices);
        return mesh;
    }

    // Declared first: it exists before the renderer takes it and is destroyed after all the other
    // members.
    engine::World world;
    engine::SceneRenderer renderer{world};
    game::Selection<std::optional<game::GraphicsQuality>> quality;
    Battle battle;
    WetLocation location;
    std::shared_ptr<engine::RenderTexture> target;
    engine::Light* sun = nullptr;
    engine::Light* point = nullptr;
    engine::Camera* view = nullptr;
    game::MobileShadow* shadow = nullptr;
    game::ReflectionController* reflection = nullptr;
    game::SunLightSystem* system = nullptr;
};

}  // namespace test_support
