/*
 * Renders a top-down map of the battle into a texture and shows it on an image inside a HUD frame.
 * BuildMinimap assembles the camera, its stand and the image; Init must follow, as it supplies the
 * texture, the zone mesh and the icons. Map objects share one layer, which the map's camera draws
 * alone and which is taken out of the other cameras' masks. Each LateUpdate moves the stand and
 * lays the characters out on a pool of icons, while an icon's own controller keeps its heading
 * fixed under a turning parent. Height stands for drawing depth: the camera looks down, so a
 * smaller depth value lies nearer to it.
 */
#include "game/ui/hud/minimap.h"

#include <algorithm>
#include <cmath>

#include "engine/render/resources/material.h"
#include "engine/render/resources/mesh.h"
#include "engine/render/resources/shader.h"
#include "engine/render/resources/texture.h"
#include "engine/render/scene/camera.h"
#include "engine/render/scene/mesh_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/layers.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/drawing/sprite_atlas.h"
#include "game/characters/character_model.h"
#include "game/location/placement/placed_views.h"
#include "game/location/location_description.h"
#include "game/ui/hud/battle_hud_host.h"
#include "game/ui/kit/ui_extensions.h"

namespace game {

namespace {

// A turn about the vertical axis: 0 keeps +z, 90 takes +z to +x.
engine::Quaternion Heading(float degrees) { return glm::angleAxis(glm::radians(degrees), engine::Vector3(0, 1, 0)); }

// The first layer past the ones the game names, when nothing names the minimap's.
constexpr int SpareLayer = 31;

std::shared_ptr<engine::Material> VertexColourMaterial() {
    return std::make_shared<engine::Material>(engine::Shader::Find(MiniMapRenderer::RingShader));
}

// Gives the square the colour unless it has it already: a mesh given new colours goes to the
// device again, and a character's icon keeps its colour until the character falls.
void Paint(engine::Mesh& square, const engine::Color& colour) {
    const auto& colours = square.Colors();
    const auto same = [&](const engine::Color& c) {
        return c.r == colour.r && c.g == colour.g && c.b == colour.b && c.a == colour.a;
    };
    // The count is tested first because all_of is true for an empty list, which would leave a mesh
    // without colours unpainted.
    if (colours.size() == 4 && std::all_of(colours.begin(), colours.end(), same)) return;
    square.SetColors(std::vector<engine::Color>(4, colour));
}

}  // namespace

// Registers the name on the spare layer the first time it is missing, so later calls find it by
// name and the camera and the icons agree on one layer.
int MiniMapRendererBase::Layer() {
    int layer = engine::Layers::NameToLayer(LayerName);
    if (layer < 0) {
        engine::Layers::Set(SpareLayer, LayerName);
        layer = SpareLayer;
    }
    return layer;
}

// The masks are changed once, here, so a camera added to the world afterwards keeps the map's
// layer unless its creator removes it.
void MiniMapRendererBase::StartCamera(IUiGameManager& manager, IBattleHudHost& battleController) {
    _manager = &manager;
    _character = engine::Handle<engine::GameObject>(battleController.PlayerCharacterView().CachedTransform().GetGameObject());
    // Unsigned, since the spare layer 31 needs the top bit, which a signed 1 could not be shifted
    // into portably.
    const std::uint32_t bit = 1u << Layer();
    for (engine::Camera* other : GetWorld().FindObjectsOfType<engine::Camera>())
        if (other != Camera) other->SetCullingMask(other->CullingMask() & ~bit);
    _texture = std::make_shared<engine::RenderTexture>(RenderTextureResolution, RenderTextureResolution, false);
    _texture->name = "Minimap";
    // The mask and the texture are set before the camera is enabled, so it does not start without
    // its target.
    if (Camera) {
        Camera->SetCullingMask(bit);
        Camera->SetTargetTexture(_texture);
        Camera->SetEnabled(true);
    }
    if (RadarRenderer) RadarRenderer->SetTexture(_texture);
}

void MiniMapRendererBase::LateUpdate() {
    // Read every frame, so a changed Radius zooms the map without a restart.
    if (Camera) Camera->SetOrthographicSize(Radius);
    if (!CameraStand) return;
    if (!FollowCharacter) {
        CameraStand->SetPosition(FollowPosition);
        return;
    }
    // When the character's object is gone the handle gives null and the stand stays where it last
    // was.
    if (engine::GameObject* character = _character.Get()) CameraStand->SetPosition(character->GetTransform().Position());
}

// The image and the camera are cleared only if they still hold this map's texture, so one assigned
// by somebody else in the meantime survives.
void MiniMapRendererBase::OnDestroy() {
    if (RadarRenderer && RadarRenderer->GetTexture() == _texture) RadarRenderer->SetTexture(nullptr);
    if (Camera && Camera->TargetTexture() == _texture) Camera->SetTargetTexture(nullptr);
    _texture.reset();
}

// The playable area without its border chunks, which are taken off both sides. With 12 chunks, a
// border of 2 and a chunk scale of 10, a side is 10 * (12 - 4) = 80.
engine::Vector2 MiniMapRenderer::InnerSize(const LocationDescription& location) {
    const float scale = location.ChunkScale();
    return {scale * static_cast<float>(location.ChunksCountX() - 2 * location.ChunkBorder()),
            scale * static_cast<float>(location.ChunksCountZ() - 2 * location.ChunkBorder())};
}

// The mesh is centred, so the extra 100 leaves a band 50 wide on every side: an inner side of 80
// gives an outer one of 180.
engine::Vector2 MiniMapRenderer::OuterSize(const LocationDescription& location) {
    return InnerSize(location) + engine::Vector2(100.0f);
}

// Builds 12 vertices: 0-3 are the outer corners, 4-7 the inner ones, and 8-11 the inner ones
// again. The repeat lets the band end in one colour and the playable area start in another along
// the same edge; shared vertices would blend the two.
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
    // resize fills only the elements it adds, so the first four keep the outer colour, 4-7 get the
    // inner one and 8-11 the game zone's.
    colors.resize(8, ExitZoneInnerColor);
    colors.resize(12, GameZoneColor);

    auto mesh = std::make_shared<engine::Mesh>();
    mesh->SetVertices(std::move(vertices));
    mesh->SetUVs(std::move(uvs));
    mesh->SetNormals(std::vector<engine::Vector3>(12, engine::Vector3(0, 0, -1)));
    mesh->SetColors(std::move(colors));
    // The first eight triangles form the band between outer and inner corners, two per side; the
    // last two fill the playable area from its own vertices 8-11. They are wound alike, so they
    // face up together. A change in the corner order above must be carried over here.
    mesh->SetIndices({0, 4, 1, 4, 5, 1, 5, 7, 3, 5, 3, 1, 6, 2, 7, 2, 3, 7, 0, 2, 6, 0, 6, 4, 8, 10, 9, 10, 11, 9});
    mesh->RecalculateBounds();
    return mesh;
}

void MiniMapRenderer::Init(IUiGameManager& manager, IBattleHudHost& battleController) {
    StartCamera(manager, battleController);
    // The player's icon hangs on the player's view and moves with it, which is why LateUpdate
    // leaves the player out.
    AddMinimapIcon(battleController.PlayerCharacterView().CachedTransform(), PlayerIconColor, PlayerIconSize,
                   MinimapDepthLayer::Player);
    // LateUpdate does nothing until both this and the icons' root below are set.
    _host = &battleController;
    const LocationDescription& location = battleController.LocationDescription();
    engine::Transform& parent = battleController.LocationTransform();
    engine::GameObject& zone = parent.GetGameObject().GetWorld().CreateGameObject("zone", &parent);
    GameObjectExtension::ChangeLayers(zone, Layer());
    zone.GetTransform().SetLocalPosition(engine::Vector3(0.0f, -5.0f, 0.0f));
    zone.AddComponent<engine::MeshFilter>(BuildZoneMesh(InnerSize(location), OuterSize(location)));
    auto& renderer = zone.AddComponent<engine::MeshRenderer>(VertexColourMaterial());
    renderer.SetShadowCasting(engine::ShadowCastingMode::Off);
    renderer.SetReceiveShadows(false);
    renderer.SetSortingOrder(-1);
    // Held by handle because the zone hangs under the location and may be gone before the map is;
    // OnDestroy asks before destroying it.
    _zone = engine::Handle<engine::GameObject>(zone);
    _icons = engine::Handle<engine::GameObject>(parent.GetGameObject().GetWorld().CreateGameObject("MinimapIcons", &parent));
    MarkLocationObjects(parent.GetGameObject().GetWorld());
}

void MiniMapRenderer::MarkLocationObjects(engine::World& world) const {
    // The -0.5 raises a chest's icon half a unit above its depth layer, closer to the camera.
    for (LocationChestController* chest : world.FindObjectsOfType<LocationChestController>())
        AddMinimapSpriteIcon(chest->GetTransform(), ChestIconSprite, ChestIconSize, MinimapDepthLayer::Resources, -0.5f);
    // A gathered resource's icon goes out with it.
    for (LocationResourceController* resource : world.FindObjectsOfType<LocationResourceController>())
        if (!resource->MiniMapIconLive.Get())
            resource->MiniMapIconLive = engine::Handle<engine::GameObject>(
                AddMinimapSpriteIcon(resource->GetTransform(), ResourceIconSprite, ResourceIconSize,
                                     MinimapDepthLayer::Resources)
                    .GetGameObject());
}

// Slots belong to positions in this frame's list, not to characters, so place, depth and colour
// are written anew each time. The pool grows to the largest number of others seen: after a frame
// with three, a frame with two uses slots 0 and 1 and hides slot 2.
void MiniMapRenderer::LateUpdate() {
    MiniMapRendererBase::LateUpdate();
    engine::GameObject* root = _icons.Get();
    if (!_host || !root) return;
    std::size_t used = 0;
    for (const HudCharacter& character : _host->LocationCharacters()) {
        if (character.Entity == &_host->PlayerCharacter()) continue;
        if (used == _characterIcons.size()) {
            engine::GameObject& added =
                AddMinimapIcon(root->GetTransform(), EnemyIconColor, EnemyIconSize, MinimapDepthLayer::Enemy).GetGameObject();
            // The square's mesh is kept beside the icon for Paint. IconQuad makes one mesh per
            // icon, so recolouring a fallen character leaves the others as they are.
            _characterIcons.push_back({engine::Handle<engine::GameObject>(added),
                                       added.GetComponent<engine::MeshFilter>()->SharedMesh()});
        }
        const CharacterIcon& slot = _characterIcons[used++];
        engine::GameObject* icon = slot.object.Get();
        if (!icon) continue;
        icon->SetActive(true);
        const auto layer = character.IsDead ? MinimapDepthLayer::Corpse : MinimapDepthLayer::Enemy;
        // The character's own height is dropped: y is the depth layer alone, so hills do not
        // change which icon covers which.
        icon->GetTransform().SetPosition({character.Position.x, -static_cast<float>(layer), character.Position.z});
        Paint(*slot.square, character.IsDead ? CorpseIconColor : EnemyIconColor);
    }
    for (std::size_t i = used; i < _characterIcons.size(); ++i)
        if (engine::GameObject* icon = _characterIcons[i].object.Get()) icon->SetActive(false);
}

// Includes the hidden spare icons of the pool, so the count can exceed the characters now on the
// map.
std::vector<engine::GameObject*> MiniMapRenderer::CharacterIcons() const {
    std::vector<engine::GameObject*> icons;
    for (const auto& icon : _characterIcons)
        if (engine::GameObject* object = icon.object.Get()) icons.push_back(object);
    return icons;
}

// The zone and the icons' root are children of the location, not of the map, so they have to be
// destroyed explicitly; the pooled icons hang under that root. Clearing _host also stops
// LateUpdate.
void MiniMapRenderer::OnDestroy() {
    if (engine::GameObject* zone = _zone.Get()) zone->GetWorld().Destroy(*zone);
    if (engine::GameObject* icons = _icons.Get()) icons->GetWorld().Destroy(*icons);
    _zone = {};
    _icons = {};
    _characterIcons.clear();
    _host = nullptr;
    MiniMapRendererBase::OnDestroy();
}

void MinimapIconController::Start() {
    if (AutoInit) Init();
}

void MinimapIconController::Init() {
    engine::Transform& transform = GetTransform();
    // A scale of about zero means none was asked for and leaves the transform's own, rather than
    // shrinking the icon to nothing.
    if (std::abs(Scale) > 1e-6f) transform.SetLocalScale(engine::Vector3(Scale));
    engine::Vector3 local = transform.LocalPosition();
    // Replaces y alone. A depth layer of 2 with AddDepth -0.5 gives -1.5, which is above a plain 2
    // at -2.
    local.y = -(static_cast<float>(DepthLayer) + AddDepth);
    transform.SetLocalPosition(local);
    if (FixedAngle) transform.SetRotation(Heading(Angle));
    _inited = true;
}

void MinimapIconController::LateUpdate() {
    if (!_inited) return;
    // With no heading to keep up, the controller removes itself; the icon stays as Init left it.
    if (!AutoUpdate || !FixedAngle) {
        GetGameObject().GetWorld().Destroy(*this);
        return;
    }
    engine::Transform& transform = GetTransform();
    const engine::Transform* parent = transform.Parent();
    const engine::Quaternion parentRotation = parent ? parent->Rotation() : engine::Quaternion(1.0f, 0.0f, 0.0f, 0.0f);
    // Skips the write while nothing that affects the heading has changed. The parent's presence is
    // compared separately, because no parent and an unturned parent both give the identity
    // rotation. The icon's local rotation is compared to notice a turn made from elsewhere.
    if (_turned && (parent != nullptr) == _turnedUnderParent && parentRotation == _turnedParentRotation &&
        transform.LocalRotation() == _turnedLocalRotation && Angle == _turnedAngle)
        return;
    transform.SetRotation(Heading(Angle));
    _turned = true;
    _turnedUnderParent = parent != nullptr;
    _turnedParentRotation = parentRotation;
    // Read back after the write, because the comparison above is exact and needs the value the
    // transform really stores. With Angle 0 under a parent turned by 90 degrees, this is a turn of
    // -90.
    _turnedLocalRotation = transform.LocalRotation();
    _turnedAngle = Angle;
}

// Returns a map that is not running yet: the caller still has to call Init. The stand and the
// camera go into the given world, the image into the frame's own, and these may differ.
MiniMapRenderer& BuildMinimap(engine::World& world, engine::RectTransform& frame) {
    engine::GameObject& stand = world.CreateGameObject("MinimapStand");
    engine::GameObject& eye = world.CreateGameObject("MinimapCamera", &stand.GetTransform());
    // With clip planes at 1 and 100, an eye 50 up sees from 49 above the stand to 50 below it, so
    // icons and zone must stay within that span. Looking straight down, the camera needs a level
    // up vector; the 45 degree heading puts the direction midway between +x and +z at the top of
    // the map.
    eye.GetTransform().SetLocalPosition({0.0f, 50.0f, 0.0f});
    // Up on the map is where the joystick's up walks.
    eye.GetTransform().LookAt(eye.GetTransform().Position() - engine::Vector3(0, 1, 0), Heading(45.0f) * engine::Vector3(0, 0, 1));
    auto& camera = eye.AddComponent<engine::Camera>();
    camera.SetOrthographic(true);
    camera.SetNearClipPlane(1.0f);
    camera.SetFarClipPlane(100.0f);
    camera.SetBackgroundColor({0.05f, 0.07f, 0.1f, 1.0f});
    camera.SetDepth(10.0f);
    // StartCamera switches it on once it has its mask and texture.
    camera.SetEnabled(false);
    auto& minimap = stand.AddComponent<MiniMapRenderer>();
    minimap.Camera = &camera;
    minimap.CameraStand = &stand.GetTransform();
    engine::GameObject& radar = frame.GetGameObject().GetWorld().CreateGameObject("Radar", &frame.GetTransform());
    radar.GetTransform().SetSiblingIndex(0);
    engine::RectTransform::Of(radar).Stretch();
    minimap.RadarRenderer = &radar.AddComponent<engine::RawImage>();
    // Touches on the map are left to the controls around and beneath it.
    minimap.RadarRenderer->SetRaycastTarget(false);
    return minimap;
}

namespace {

// A flat square facing up under the parent, on the minimap's layer at its depth.
MinimapIconController& IconQuad(engine::Transform& parent, float size, engine::Color colour, engine::Vector2 uvMin,
                                engine::Vector2 uvMax, std::shared_ptr<engine::Material> material,
                                MinimapDepthLayer layer) {
    engine::GameObject& icon = parent.GetGameObject().GetWorld().CreateGameObject("MinimapIcon", &parent);
    // Half the side, so the square is centred on the parent: a size of 6 puts the corners at -3
    // and 3.
    const float h = size / 2.0f;
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->SetVertices({{-h, 0, -h}, {h, 0, -h}, {-h, 0, h}, {h, 0, h}});
    mesh->SetUVs({uvMin, {uvMax.x, uvMin.y}, {uvMin.x, uvMax.y}, uvMax});
    mesh->SetNormals(std::vector<engine::Vector3>(4, engine::Vector3(0, 1, 0)));
    mesh->SetColors(std::vector<engine::Color>(4, colour));
    // Wound to face up: from corner 0, the edge to 2 runs along +z and the edge to 1 along +x, and
    // their cross product points to +y, toward the camera.
    mesh->SetIndices({0, 2, 1, 2, 3, 1});
    mesh->RecalculateBounds();
    icon.AddComponent<engine::MeshFilter>(std::move(mesh));
    auto& renderer = icon.AddComponent<engine::MeshRenderer>(std::move(material));
    renderer.SetShadowCasting(engine::ShadowCastingMode::Off);
    renderer.SetReceiveShadows(false);
    // Without this the square would stay off the map, whose camera draws this layer alone.
    GameObjectExtension::ChangeLayers(icon, MiniMapRendererBase::Layer());
    auto& controller = icon.AddComponent<MinimapIconController>();
    // Read in the controller's Init, as AddDepth is, so both have to be written before that runs.
    controller.DepthLayer = layer;
    controller.AutoUpdate = true;
    return controller;
}

}  // namespace

MinimapIconController& AddMinimapIcon(engine::Transform& parent, engine::Color colour, float size,
                                      MinimapDepthLayer layer) {
    return IconQuad(parent, size, colour, {0, 0}, {1, 1}, VertexColourMaterial(), layer);
}

MinimapIconController& AddMinimapSpriteIcon(engine::Transform& parent, std::string_view sprite, float size,
                                            MinimapDepthLayer layer, float addDepth) {
    return AddMinimapSpriteIcon(parent, sprite, size, layer, addDepth, engine::SpriteAtlasRegistry::Default());
}

MinimapIconController& AddMinimapSpriteIcon(engine::Transform& parent, std::string_view sprite, float size,
                                            MinimapDepthLayer layer, float addDepth,
                                            const engine::SpriteAtlasRegistry& atlases) {
    // Blended over what lies below it, as the HUD draws its pictures.
    auto material = std::make_shared<engine::Material>(engine::Shader::Find("UI/Default"));
    engine::Vector2 uvMin{0, 0}, uvMax{1, 1};
    // A sprite fills part of its atlas, so the square takes the sprite's own corners: from (0.5,
    // 0) to (0.75, 0.25) it shows one sixteenth of the sheet. An unknown name does not fail but
    // leaves a plain white square with the full 0 to 1 range.
    if (const auto resolved = atlases.Resolve(sprite)) {
        material->SetMainTexture(resolved->atlas->Texture());
        uvMin = resolved->sprite->uvMin;
        uvMax = resolved->sprite->uvMax;
    } else {
        material->SetMainTexture(engine::Texture2D::Solid(engine::Color{1, 1, 1, 1}, 4, 4));
    }
    auto& icon = IconQuad(parent, size, engine::Color{1, 1, 1, 1}, uvMin, uvMax, std::move(material), layer);
    icon.AddDepth = addDepth;
    return icon;
}

}  // namespace game
