#include "game/ui/hud/minimap.h"

#include <cmath>

#include "engine/render/resources/material.h"
#include "engine/render/resources/mesh.h"
#include "engine/render/resources/shader.h"
#include "engine/render/resources/texture.h"
#include "engine/render/scene/camera.h"
#include "engine/render/scene/mesh_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "game/location/location_description.h"
#include "game/ui/hud/battle_hud_host.h"
#include "game/ui/kit/ui_extensions.h"

namespace game {

namespace {

engine::Quaternion Heading(float degrees) { return glm::angleAxis(glm::radians(degrees), engine::Vector3(0, 1, 0)); }

}  // namespace

void MiniMapRendererBase::StartCamera(IUiGameManager& manager, IBattleHudHost& battleController) {
    _manager = &manager;
    _character = engine::Handle<engine::GameObject>(battleController.PlayerCharacterView().CachedTransform().GetGameObject());
    _texture = std::make_shared<engine::RenderTexture>(RenderTextureResolution, RenderTextureResolution, false);
    if (Camera) {
        Camera->SetTargetTexture(_texture);
        Camera->SetEnabled(true);
    }
    if (RadarRenderer && RadarRenderer->SharedMaterial()) RadarRenderer->SharedMaterial()->SetTexture("_MainTex", _texture);
}

void MiniMapRendererBase::LateUpdate() {
    if (Camera) Camera->SetOrthographicSize(Radius);
    if (!CameraStand) return;
    if (!FollowCharacter) {
        CameraStand->SetPosition(FollowPosition);
        return;
    }
    if (engine::GameObject* character = _character.Get()) CameraStand->SetPosition(character->GetTransform().Position());
}

void MiniMapRendererBase::OnDestroy() {
    if (RadarRenderer && RadarRenderer->SharedMaterial()) RadarRenderer->SharedMaterial()->SetTexture("_MainTex", nullptr);
    if (Camera && Camera->TargetTexture() == _texture) Camera->SetTargetTexture(nullptr);
    _texture.reset();
}

engine::Vector2 MiniMapRenderer::InnerSize(const LocationDescription& location) {
    const float scale = location.ChunkScale();
    return {scale * static_cast<float>(location.ChunksCountX() - 2 * location.ChunkBorder()),
            scale * static_cast<float>(location.ChunksCountZ() - 2 * location.ChunkBorder())};
}

engine::Vector2 MiniMapRenderer::OuterSize(const LocationDescription& location) {
    return InnerSize(location) + engine::Vector2(100.0f);
}

std::shared_ptr<engine::Mesh> MiniMapRenderer::BuildZoneMesh(engine::Vector2 inner, engine::Vector2 outer) const {
    const auto corners = [](engine::Vector2 size) {
        const float x = size.x / 2.0f;
        const float z = size.y / 2.0f;
        return std::vector<engine::Vector3>{{-x, 0, -z}, {x, 0, -z}, {-x, 0, z}, {x, 0, z}};
    };
    std::vector<engine::Vector3> vertices = corners(outer);
    for (int copy = 0; copy < 2; ++copy)
        for (const auto& corner : corners(inner)) vertices.push_back(corner);
    const std::vector<engine::Vector2> innerUv = {{0.25f, 0.25f}, {0.75f, 0.25f}, {0.25f, 0.75f}, {0.75f, 0.75f}};
    std::vector<engine::Vector2> uvs = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    uvs.insert(uvs.end(), innerUv.begin(), innerUv.end());
    uvs.insert(uvs.end(), innerUv.begin(), innerUv.end());
    std::vector<engine::Color> colors(4, ExitZoneOuterColor);
    colors.resize(8, ExitZoneInnerColor);
    colors.resize(12, GameZoneColor);

    auto mesh = std::make_shared<engine::Mesh>();
    mesh->SetVertices(std::move(vertices));
    mesh->SetUVs(std::move(uvs));
    mesh->SetNormals(std::vector<engine::Vector3>(12, engine::Vector3(0, 0, -1)));
    mesh->SetColors(std::move(colors));
    mesh->SetIndices({0, 4, 1, 4, 5, 1, 5, 7, 3, 5, 3, 1, 6, 2, 7, 2, 3, 7, 0, 2, 6, 0, 6, 4, 8, 10, 9, 10, 11, 9});
    mesh->RecalculateBounds();
    return mesh;
}

void MiniMapRenderer::Init(IUiGameManager& manager, IBattleHudHost& battleController) {
    StartCamera(manager, battleController);
    const LocationDescription& location = battleController.LocationDescription();
    engine::Transform& parent = battleController.LocationTransform();
    engine::GameObject& zone = parent.GetGameObject().GetWorld().CreateGameObject("zone", &parent);
    GameObjectExtension::ChangeLayers(zone, "MiniMapObjects");
    zone.GetTransform().SetLocalPosition(engine::Vector3(0.0f, -5.0f, 0.0f));
    zone.AddComponent<engine::MeshFilter>(BuildZoneMesh(InnerSize(location), OuterSize(location)));
    auto& renderer = zone.AddComponent<engine::MeshRenderer>(std::make_shared<engine::Material>(engine::Shader::Find(RingShader)));
    renderer.SetShadowCasting(engine::ShadowCastingMode::Off);
    renderer.SetReceiveShadows(false);
    renderer.SetSortingOrder(-1);
    _zone = engine::Handle<engine::GameObject>(zone);
}

void MiniMapRenderer::OnDestroy() {
    if (engine::GameObject* zone = _zone.Get()) zone->GetWorld().Destroy(*zone);
    _zone = {};
    MiniMapRendererBase::OnDestroy();
}

void MinimapIconController::Start() {
    if (AutoInit) Init();
}

void MinimapIconController::Init() {
    engine::Transform& transform = GetTransform();
    if (std::abs(Scale) > 1e-6f) transform.SetLocalScale(engine::Vector3(Scale));
    engine::Vector3 local = transform.LocalPosition();
    local.y = -(static_cast<float>(DepthLayer) + AddDepth);
    transform.SetLocalPosition(local);
    if (FixedAngle) transform.SetRotation(Heading(Angle));
    _inited = true;
}

void MinimapIconController::LateUpdate() {
    if (!_inited) return;
    if (!AutoUpdate || !FixedAngle) {
        GetGameObject().GetWorld().Destroy(*this);
        return;
    }
    GetTransform().SetRotation(Heading(Angle));
}

}  // namespace game
