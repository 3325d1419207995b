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
#include "game/location/placement/placed_views.h"

namespace game {
namespace {

// A box of the size standing on its object's origin, shared by every instance of one template.
std::shared_ptr<engine::Mesh> BoxMesh(engine::Vector3 size) {
    auto mesh = std::make_shared<engine::Mesh>();
    std::vector<engine::Vector3> vertices;
    for (int i = 0; i < 8; ++i)
        vertices.emplace_back((i & 1 ? 0.5f : -0.5f) * size.x, (i & 2 ? 1.0f : 0.0f) * size.y,
                              (i & 4 ? 0.5f : -0.5f) * size.z);
    mesh->SetVertices(std::move(vertices));
    mesh->SetIndices({0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 4, 2, 2, 4, 6,
                      1, 3, 5, 3, 7, 5, 0, 1, 4, 1, 5, 4, 2, 6, 3, 3, 6, 7});
    mesh->RecalculateBounds();
    return mesh;
}

engine::GameObject& Child(engine::GameObject& root, std::string name) {
    return root.GetWorld().CreateGameObject(std::move(name), &root.GetTransform());
}

engine::GameObject& Drawn(engine::GameObject& root, const std::shared_ptr<engine::Mesh>& mesh) {
    auto& model = Child(root, "Model");
    model.AddComponent<engine::MeshFilter>().SetSharedMesh(mesh);
    model.AddComponent<engine::MeshRenderer>();
    return model;
}

engine::BoxCollider& Box(engine::GameObject& object, engine::Vector3 size, bool trigger) {
    auto& box = object.AddComponent<engine::BoxCollider>();
    box.SetSize(size);
    box.SetCenter({0.0f, size.y * 0.5f, 0.0f});
    box.SetIsTrigger(trigger);
    return box;
}

void Chest(engine::GameObject& root, const std::shared_ptr<engine::Mesh>& mesh, engine::Vector3 size) {
    auto& view = root.AddComponent<LocationChestController>();
    Drawn(root, mesh);
    Box(Child(root, "Body"), size, false);
    view.ResourceChecker = Box(Child(root, "ResourceChecker"), size + engine::Vector3(2.0f, 0.0f, 2.0f), true);
}

void Decor(engine::GameObject& root, const std::shared_ptr<engine::Mesh>& mesh, engine::Vector3 size) {
    auto& view = root.AddComponent<LocationDecorController>();
    Drawn(root, mesh);
    Box(Child(root, "Body"), size, false);
    view.ResourceCheckers.emplace_back(Box(Child(root, "ResourceChecker"), size + engine::Vector3(1.0f), true));
}

void Resource(engine::GameObject& root, const std::shared_ptr<engine::Mesh>& mesh, engine::Vector3 size) {
    auto& view = root.AddComponent<LocationResourceController>();
    view.Body = Drawn(root, mesh);
    auto& body = Child(root, "Collider");
    body.SetTag("BuilderObstacle");
    view.Collider = Box(body, size, false);
    auto& obstacle = root.AddComponent<engine::NavMeshObstacle>();
    obstacle.SetShape(engine::NavMeshObstacle::Shape::Cylinder);
    obstacle.SetRadius(std::max(size.x, size.z) * 0.5f);
    obstacle.SetHeight(size.y);
    view.Obstacle = obstacle;
}

void Bush(engine::GameObject& root, const std::shared_ptr<engine::Mesh>& mesh, engine::Vector3 size) {
    root.AddComponent<LocationBushController>();
    Drawn(root, mesh);
    Box(root, size, true);
    auto& container = Child(root, "Container").AddComponent<LocationBushContainer>();
    auto& items = Child(container.GetGameObject(), "Items");
    Child(items, "Berries");
    container.Items = items;
}

// Solid boxes (centre, size) on the root, each drawn.
void Structure(engine::TemplateRegistry& templates, std::string_view path,
               std::vector<std::pair<engine::Vector3, engine::Vector3>> boxes) {
    std::vector<std::shared_ptr<engine::Mesh>> meshes;
    for (const auto& [centre, size] : boxes) meshes.push_back(BoxMesh(size));
    templates.Register(path, [boxes = std::move(boxes), meshes = std::move(meshes)](engine::GameObject& root) {
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            auto& part = Child(root, "Part" + std::to_string(i));
            part.GetTransform().SetLocalPosition(boxes[i].first);
            Drawn(part, meshes[i]);
            Box(part, boxes[i].second, false);
        }
    });
}

void RegisterStructureTemplates(engine::TemplateRegistry& templates) {
    const std::vector<std::pair<engine::Vector3, engine::Vector3>> floor{{{0, 0, 0}, {2.0f, 0.2f, 2.0f}}};
    const std::vector<std::pair<engine::Vector3, engine::Vector3>> wall{{{0, 0, 0}, {2.0f, 2.5f, 0.2f}}};
    Structure(templates, structure_templates::Foundation, floor);
    Structure(templates, structure_templates::FoundationReinforced, floor);
    Structure(templates, structure_templates::Wall, wall);
    Structure(templates, structure_templates::WallReinforced, wall);
    Structure(templates, structure_templates::Door, {{{-0.75f, 0, 0}, {0.5f, 2.5f, 0.2f}},
                                {{0.75f, 0, 0}, {0.5f, 2.5f, 0.2f}},
                                {{0, 2.1f, 0}, {1.0f, 0.4f, 0.2f}}});
    Structure(templates, structure_templates::Table, {{{1.0f, 0, 0}, {3.6f, 0.8f, 1.6f}}});
    Structure(templates, structure_templates::Bed, {{{0, 0, 1.0f}, {1.6f, 0.6f, 3.6f}}});
    Structure(templates, structure_templates::Chest, {{{0, 0, 0}, {1.2f, 0.9f, 0.8f}}});
    // Where a character appears: nothing to collide with.
    templates.Register(structure_templates::Spawn, [](engine::GameObject&) {});
}

}  // namespace

void RegisterLocationTemplates(engine::TemplateRegistry& templates) {
    using Maker = void (*)(engine::GameObject&, const std::shared_ptr<engine::Mesh>&, engine::Vector3);
    const auto add = [&](std::string_view path, Maker make, engine::Vector3 size) {
        templates.Register(path, [make, size, mesh = BoxMesh(size)](engine::GameObject& root) { make(root, mesh, size); });
    };
    add(location_templates::Crate, Chest, {1.2f, 1.0f, 0.8f});
    add(location_templates::Rock, Decor, {2.0f, 1.5f, 2.0f});
    add(location_templates::Tree, Resource, {0.8f, 4.0f, 0.8f});
    add(location_templates::Stone, Resource, {1.2f, 0.8f, 1.2f});
    add(location_templates::Bush, Bush, {1.6f, 1.2f, 1.6f});
    RegisterStructureTemplates(templates);
}

}  // namespace game
