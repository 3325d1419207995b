/*
 * Registers the makers that assemble chests, decor, gatherable objects and bushes out of drawn
 * parts, colliders and path obstacles. Each maker gets an empty root and a Look, adds the view
 * component and hands it handles to the parts built. The views in placed_views.cpp work through
 * those handles later, so a part left out here is one the view finds empty there.
 */
#include "game/location/placement/location_templates.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/navigation/navigation.h"
#include "engine/physics/collider.h"
#include "engine/render/resources/mesh.h"
#include "engine/render/scene/mesh_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/template_registry.h"
#include "engine/scene/world.h"
#include "game/buildings/view/structure_templates.h"
#include "game/buildings/view/template_parts.h"
#include "game/core/attack_layer.h"
#include "game/location/placement/placed_views.h"
#include "game/ui/hud/minimap.h"

namespace game {
namespace {

using template_parts::Box;
using template_parts::BoxMesh;
using template_parts::Child;

// How one template is drawn: its model through the looks, or without looks a box shared by
// every instance.
struct Look {
    // Not owned: the registered maker holds the shared pointer and fills this in on each call.
    const TemplateLooks* looks = nullptr;
    std::string_view model;
    std::shared_ptr<engine::Mesh> box;
    engine::Vector3 size{0.0f};
};

// Returns the object that carries the drawing, apart from the colliders, so that callers can
// search it, hide it or turn it on its own.
engine::GameObject& Drawn(engine::GameObject& root, const Look& look) {
    if (!look.looks) return template_parts::Drawn(root, look.box);
    auto& model = Child(root, "Model");
    DrawTemplatePart(model, look.looks, look.model, look.size, true);
    return model;
}

// Depth-first search by name that does not test the starting transform itself; null when nothing
// matches.
engine::GameObject* FindDescendant(engine::Transform& under, std::string_view name) {
    for (auto* child : under.Children()) {
        if (child->GetGameObject().Name() == name) return &child->GetGameObject();
        if (auto* found = FindDescendant(*child, name)) return found;
    }
    return nullptr;
}

// The minimap's icon of an object that never turns on the map: placed once by the generator, under
// the resources, and left out of the batch the object's meshes merge into.
engine::Handle<engine::GameObject> StillMinimapIcon(engine::GameObject& root, std::string_view sprite, float size,
                                                    float addDepth) {
    auto& icon = AddMinimapSpriteIcon(root.GetTransform(), sprite, size, MinimapDepthLayer::Resources, addDepth);
    icon.AutoInit = false;
    icon.AutoUpdate = false;
    icon.GetGameObject().SetTag("IgnoreMeshCombine");
    return engine::Handle<engine::GameObject>(icon.GetGameObject());
}

// A body characters walk around, on the still objects' layer.
engine::BoxCollider& Still(engine::BoxCollider& body) {
    body.GetGameObject().SetLayer(StaticWorldLayer());
    return body;
}

void Chest(engine::GameObject& root, const Look& look) {
    const auto size = look.size;
    auto& view = root.AddComponent<LocationChestController>();
    auto& drawn = Drawn(root, look);
    // The model's lid, hinged on its back edge.
    view.ChestLidTransform = FindDescendant(drawn.GetTransform(), "Lid");
    view.Body = Still(Box(Child(root, "Body"), size, false));
    // Two units wider in x and z, one on each side: a 1.2 by 0.8 chest gets a 3.2 by 2.8 checker
    // of the same height.
    view.ResourceChecker = Box(Child(root, "ResourceChecker"), size + engine::Vector3(2.0f, 0.0f, 2.0f), true);
    view.UseTransform = root;
    // The view's Radius() reads this sphere's radius back.
    auto& use = root.AddComponent<engine::SphereCollider>();
    use.SetRadius(1.5f);
    use.SetIsTrigger(true);
    view.UseCollider = use;
    auto& obstacle = root.AddComponent<engine::NavMeshObstacle>();
    obstacle.SetShape(engine::NavMeshObstacle::Shape::Box);
    obstacle.SetSize(size);
    view.ObstacleRef = obstacle;
}

void Decor(engine::GameObject& root, const Look& look) {
    const auto size = look.size;
    auto& view = root.AddComponent<LocationDecorController>();
    Drawn(root, look);
    Still(Box(Child(root, "Body"), size, false));
    // Grows on all three axes, half a unit on each side: 2 x 1.5 x 2 becomes 3 x 2.5 x 3.
    view.ResourceCheckers.emplace_back(Box(Child(root, "ResourceChecker"), size + engine::Vector3(1.0f), true));
    view.MiniMapIconLive = StillMinimapIcon(root, MiniMapRenderer::DecorIconSprite, 3.5f, 0.5f);
}

void Resource(engine::GameObject& root, const Look& look) {
    const auto size = look.size;
    auto& view = root.AddComponent<LocationResourceController>();
    view.Body = Drawn(root, look);
    // Turn and size go to this object when the view is placed, while the collider and the obstacle
    // stay outside it and keep theirs.
    view.MeshTransform = view.Body;
    auto& body = Child(root, "Collider");
    body.SetTag("BuilderObstacle");
    view.ColliderRef = Still(Box(body, size, false));
    view.ColliderDistance = view.ColliderRef;
    auto& obstacle = root.AddComponent<engine::NavMeshObstacle>();
    obstacle.SetShape(engine::NavMeshObstacle::Shape::Cylinder);
    // Half the wider side, so the circle spans the longer side of the footprint: 0.4 for the tree,
    // 0.6 for the stone.
    obstacle.SetRadius(std::max(size.x, size.z) * 0.5f);
    obstacle.SetHeight(size.y);
    view.ObstacleRef = obstacle;
}

void Bush(engine::GameObject& root, const Look& look) {
    const auto size = look.size;
    root.AddComponent<LocationBushController>();
    auto& drawn = Drawn(root, look);
    // The trigger is on the root, beside the controller that handles characters entering and
    // leaving.
    Box(root, size, true);
    auto& container = Child(root, "Container").AddComponent<LocationBushContainer>();
    // The controller's SetPosition finds this container among its children and turns the mesh
    // named here; without it the root would be turned, trigger included.
    container.MeshTransform = drawn;
    auto& items = Child(container.GetGameObject(), "Items");
    Child(items, "Berries");
    container.Items = items;
    container.MiniMapIconLive = StillMinimapIcon(root, MiniMapRenderer::BushIconSprite, 3.0f, 0.25f);
}

}  // namespace

void RegisterLocationTemplates(engine::TemplateRegistry& templates, std::shared_ptr<const TemplateLooks> looks) {
    using Maker = void (*)(engine::GameObject&, const Look&);
    const auto add = [&](std::string_view path, Maker make, std::string_view model, engine::Vector3 size) {
        // The box mesh is built once, at registration, and shared by all instances. The captured
        // shared pointer keeps the looks alive as long as the maker exists.
        templates.Register(path, [make, looks, look = Look{nullptr, model, BoxMesh(size), size}](engine::GameObject& root) {
            // The captured Look is const inside this lambda, so the pointer is set on a copy.
            auto drawn = look;
            drawn.looks = looks.get();
            make(root, drawn);
        });
    };
    add(location_templates::Crate, Chest, "chest", {1.2f, 1.0f, 0.8f});
    add(location_templates::Rock, Decor, "rock", {2.0f, 1.5f, 2.0f});
    add(location_templates::Tree, Resource, "tree", {0.8f, 4.0f, 0.8f});
    add(location_templates::Stone, Resource, "stone", {1.2f, 0.8f, 1.2f});
    add(location_templates::Bush, Bush, "bush", {1.6f, 1.2f, 1.6f});
    // Must stay last: add copies looks anew on each call, and after the move the templates would
    // get an empty pointer.
    RegisterStructureTemplates(templates, std::move(looks));
}

}  // namespace game
