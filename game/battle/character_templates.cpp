#include "game/battle/character_templates.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/render/resources/material.h"
#include "engine/render/resources/mesh.h"
#include "engine/render/resources/shader.h"
#include "engine/render/scene/mesh_renderer.h"
#include "engine/render/scene/skinned_mesh_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/template_registry.h"
#include "engine/scene/world.h"
#include "game/battle/character_controller.h"
#include "game/buildings/view/door_trigger.h"
#include "game/battle/presentation/bot_character_controller.h"
#include "game/battle/presentation/character_animator_controller.h"
#include "game/battle/presentation/skinned_character.h"
#include "game/characters/avatars/avatar_view_description.h"
#include "game/core/references.h"
#include "game/ui/hud/markers.h"

namespace game {
namespace {

constexpr float BodyHeight = 1.8f;
constexpr float BodyRadius = 0.4f;
// The reach of the volumes around a character: what it can open, whom it sees to attack, and
// (the player's) how near a character hidden in a bush shows.
constexpr float UseVolumeRadius = 2.5f;
constexpr float EnemyVolumeRadius = 8.0f;
constexpr float InBushVisibleRadius = 3.0f;

// An eight-sided prism standing on the origin, narrower at the shoulders so its facing shows.
std::shared_ptr<engine::Mesh> BodyMesh() {
    static const std::shared_ptr<engine::Mesh> mesh = [] {
        auto made = std::make_shared<engine::Mesh>();
        std::vector<engine::Vector3> vertices;
        constexpr int Sides = 8;
        for (int ring = 0; ring < 2; ++ring)
            for (int i = 0; i < Sides; ++i) {
                const float angle = 6.2831853f * float(i) / Sides;
                const float radius = ring == 0 ? BodyRadius : BodyRadius * 0.7f;
                vertices.emplace_back(std::cos(angle) * radius, ring * BodyHeight, std::sin(angle) * radius);
            }
        vertices.emplace_back(0.0f, BodyHeight, 0.0f);
        std::vector<std::uint32_t> indices;
        for (std::uint32_t i = 0; i < Sides; ++i) {
            const std::uint32_t next = (i + 1) % Sides;
            indices.insert(indices.end(), {i, Sides + i, next, next, Sides + i, Sides + next});
            indices.insert(indices.end(), {Sides + i, 2 * Sides, Sides + next});
        }
        // Outward from the axis, straight up at the top: enough light to read the body's shape.
        std::vector<engine::Vector3> normals;
        for (const auto& vertex : vertices)
            normals.push_back(vertex.x == 0.0f && vertex.z == 0.0f ? engine::Vector3(0.0f, 1.0f, 0.0f)
                                                                   : glm::normalize(engine::Vector3(vertex.x, 0.0f, vertex.z)));
        made->SetVertices(std::move(vertices));
        made->SetNormals(std::move(normals));
        made->SetIndices(std::move(indices));
        made->RecalculateBounds();
        return made;
    }();
    return mesh;
}

engine::Color BodyColor(const AvatarViewDescription& view, bool player) {
    if (player) return {0.25f, 0.55f, 0.95f, 1.0f};
    return view.DefaultColor();
}

template <class T>
T& Volume(engine::GameObject& root, const char* name, float radius) {
    auto& object = root.GetWorld().CreateGameObject(name, &root.GetTransform());
    auto& sphere = object.AddComponent<engine::SphereCollider>();
    sphere.SetRadius(radius);
    sphere.SetIsTrigger(true);
    return object.AddComponent<T>();
}

// The body's capsule carries the marks the other characters' volumes find; the use mark's own
// capsule is where a body is opened from. Only the player's body has the volumes around it: its
// checkers offer the HUD's targets and it shows the characters hidden near it, while a bot's
// checkers stay inert, and its volumes would be triggers the physics tracks for nothing.
void BuildMarks(engine::GameObject& root, CharacterContainer& container, bool player) {
    container.DoorTrigger = root.AddComponent<CharacterDoorTrigger>();
    // How the doors and bushes find the character (filled by the view).
    root.AddComponent<DoorTriggerController>();
    container.EnemyMark = root.AddComponent<EnemyMarckController>();
    auto& use = root.AddComponent<UseMarckController>();
    auto& useCapsule = root.GetWorld().CreateGameObject("UseCollider", &root.GetTransform()).AddComponent<engine::CapsuleCollider>();
    useCapsule.SetRadius(BodyRadius);
    useCapsule.SetHeight(BodyHeight);
    useCapsule.SetCenter({0.0f, BodyHeight * 0.5f, 0.0f});
    useCapsule.SetIsTrigger(true);
    use.UseCollider = &useCapsule;
    container.UseMark = use;
    if (!player) return;
    container.UseVolume = Volume<MarckController>(root, "UseMarck", UseVolumeRadius);
    container.EnemyVolume = Volume<MarckController>(root, "EnemyMarck", EnemyVolumeRadius);
    container.InBushVisible = Volume<InBushVisibleMarckController>(root, "InBushVisible", InBushVisibleRadius);
}

// The coloured body of a headless battle: nothing to animate or dress.
void BuildColouredBody(engine::GameObject& root, CharacterContainer& container, engine::Color color) {
    auto& body = root.GetWorld().CreateGameObject("Body", &root.GetTransform());
    body.AddComponent<engine::MeshFilter>().SetSharedMesh(BodyMesh());
    auto material = std::make_shared<engine::Material>(engine::Shader::Find("Morvex/Object"));
    material->name = "Body";
    material->SetColor("_Color", color);
    container.MeshRenderer = body.AddComponent<engine::MeshRenderer>(std::move(material));
}

// Our parts are vertex-coloured: the merged mesh carries their colours, and there is no texture to paint.
void BuildDrawnBody(engine::GameObject& root, CharacterContainer& container, std::shared_ptr<const CharacterLooks> looks) {
    const auto drawn = BuildSkinnedCharacter(root, std::move(looks));
    container.MeshRenderer = engine::Handle<engine::Renderer>(drawn.Body);
    container.BodyRenderer = drawn.Body;
    container.AnimatorController = drawn.Animator;
    container.CombineBodyTexture = false;
    if (auto* neck = root.GetTransform().Find("Body/Hips/Spine/Chest/Neck")) container.NeckTransform = neck->GetGameObject();
}

void BuildBody(engine::GameObject& root, engine::Color color, bool player, const std::shared_ptr<const CharacterLooks>& looks) {
    auto& world = root.GetWorld();
    auto& container = root.AddComponent<CharacterContainer>();
    container.Transfrom = root;
    auto& death = world.CreateGameObject("Death", &root.GetTransform());
    death.GetTransform().SetLocalPosition({0.0f, 0.2f, 0.0f});
    container.DeathTransfrom = death;
    auto& capsule = root.AddComponent<engine::CharacterController>();
    capsule.SetRadius(BodyRadius);
    capsule.SetHeight(BodyHeight);
    capsule.SetCenter({0.0f, BodyHeight * 0.5f, 0.0f});
    container.CharacterMove = capsule;
    if (looks)
        BuildDrawnBody(root, container, looks);
    else
        BuildColouredBody(root, container, color);
    BuildMarks(root, container, player);
    if (player)
        root.AddComponent<CharacterController>();
    else
        root.AddComponent<BotCharacterController>();
}

}  // namespace

void RegisterCharacterTemplates(engine::TemplateRegistry& templates, const References& references,
                                std::shared_ptr<const CharacterLooks> looks) {
    for (const auto& [avatarId, view] : references.AvatarsView()) {
        std::vector<std::pair<std::string, bool>> paths;
        if (!view->Prefab().empty()) paths.emplace_back(view->Prefab(), true);
        for (const auto& path : view->PrefabsLocation()) paths.emplace_back(path, false);
        for (const auto& [path, player] : paths) {
            if (!engine::TemplateRegistry::IsValidPath(path)) continue;
            const auto color = BodyColor(*view, player);
            templates.Register(path, [color, player, looks](engine::GameObject& root) { BuildBody(root, color, player, looks); });
        }
    }
}

}  // namespace game
