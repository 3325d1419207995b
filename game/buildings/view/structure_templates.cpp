/*
 * Builds the object tree of each placeable structure. RegisterStructureTemplates binds a path to a
 * maker that receives a bare root object, gives it a container, controller and rotator through
 * Structure, then hangs parts and colliders below it and stores handles to them in the container,
 * where later code finds them. The roof differs: it gets a container alone. DrawTemplatePart
 * decides for a part between a named model and a plain box, so the looks change the picture while
 * the colliders keep their sizes.
 */
#include "game/buildings/view/structure_templates.h"

#include <string>
#include <utility>

#include "engine/navigation/navigation.h"
#include "engine/physics/collider.h"
#include "engine/render/scene/mesh_renderer.h"
#include "engine/render/scene/model_instance.h"
#include "engine/resources/model.h"
#include "engine/scene/game_object.h"
#include "engine/scene/template_registry.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "game/buildings/view/builder_hatch_controller.h"
#include "game/buildings/view/builder_structure.h"
#include "game/buildings/view/template_parts.h"
#include "game/core/attack_layer.h"

namespace game {
namespace {

using template_parts::Box;
using template_parts::Child;
using Looks = std::shared_ptr<const TemplateLooks>;

constexpr std::string_view IgnoreMeshCombine = "IgnoreMeshCombine";

// The root carries the exact container type asked for, so walls and doors can be told from other
// structures by their component. The returned reference lets a maker fill in the handles that
// differ, such as colliders, obstacles or the hatch.
template <class Container, class Controller>
Container& Structure(engine::GameObject& root) {
    auto& container = root.AddComponent<Container>();
    container.Transform = root;
    container.UseTransform = root;
    container.RotatorController = root.AddComponent<BuilderRotationController>();
    root.AddComponent<Controller>().Container = container;
    return container;
}

void AddRenderers(BuilderStructureContainer& container, const std::vector<engine::Renderer*>& renderers) {
    for (auto* renderer : renderers) container.Renderers.emplace_back(renderer);
}

// A solid, drawn part at a local position.
engine::GameObject& SolidPart(BuilderStructureContainer& container, const TemplateLooks* looks, std::string_view model,
                              engine::Vector3 position, engine::Vector3 size, bool object) {
    // The offset sits on the part, not on the mesh or the collider, so both move together. Both
    // stand on the part's origin, which makes position.y the height of the underside.
    auto& part = Child(container.GetGameObject(), "Part");
    part.GetTransform().SetLocalPosition(position);
    AddRenderers(container, DrawTemplatePart(part, looks, model, size, object));
    Box(part, size, false);
    return part;
}

// A body that stops strikes as well as characters.
engine::Collider& AttackBody(engine::Collider& body) {
    // The layer belongs to the object, not to the collider, so everything else on that object
    // changes layer too. Strike bodies therefore sit on children and not on the root.
    body.GetGameObject().SetLayer(AttackColliderLayer());
    return body;
}

void Foundation(engine::GameObject& root, const TemplateLooks* looks) {
    auto& container = Structure<BuilderStructureContainer, BuildingStructureController>(root);
    // Still, like the location's rocks: the dead's ragdolls lie on it.
    SolidPart(container, looks, "foundation", {0, 0, 0}, {2.0f, 0.2f, 2.0f}, false).SetLayer(StaticWorldLayer());
}

void Wall(engine::GameObject& root, const TemplateLooks* looks) {
    auto& container = Structure<WallStructureContainer, WallStructureController>(root);
    // The collider is there for certain, since SolidPart has just added it to the part it returns.
    // The wall spans x from -1 to 1, the full cell, and is 2.5 high.
    AttackBody(*SolidPart(container, looks, "wall", {0, 0, 0}, {2.0f, 2.5f, 0.2f}, false).GetComponent<engine::BoxCollider>());
}

// The door model's frame merges with the walls; its "Leaf" node turns about its hinge.
engine::GameObject* DrawDoorModel(BuilderStructureContainer& container, const TemplateLooks* looks) {
    // Null means that there is no leaf to turn, and Door then builds one from a box. A model found
    // here implies that looks is set, which is why the material callback may use it unchecked.
    const auto model = looks && looks->Model ? looks->Model("door") : nullptr;
    if (!model) return nullptr;
    auto& drawn = engine::InstantiateModel(container.GetWorld(), *model, &container.GetTransform(),
                                           [looks](const engine::ModelMaterial*) { return looks->Structure; });
    // The path is looked up below the new instance, so the model's node names are part of the
    // contract: without "Door/Leaf" the door cannot use the model's leaf, and none of its
    // renderers are listed.
    auto* leaf = drawn.GetTransform().Find("Door/Leaf");
    if (!leaf) return nullptr;
    for (auto* renderer : drawn.GetComponentsInChildren<engine::MeshRenderer>()) container.Renderers.emplace_back(renderer);
    return &leaf->GetGameObject();
}

void Door(engine::GameObject& root, const TemplateLooks* looks) {
    auto& container = Structure<WallStructureContainer, WallStructureController>(root);
    engine::GameObject* leafObject = DrawDoorModel(container, looks);
    const bool modelled = leafObject != nullptr;
    // The frame's posts and lintel are its bodies; without the model each is drawn as a box.
    for (const auto& [position, size] : {std::pair{engine::Vector3(-0.85f, 0, 0), engine::Vector3(0.3f, 2.5f, 0.2f)},
                                         std::pair{engine::Vector3(0.85f, 0, 0), engine::Vector3(0.3f, 2.5f, 0.2f)},
                                         std::pair{engine::Vector3(0, 2.1f, 0), engine::Vector3(1.4f, 0.4f, 0.2f)}}) {
        // The posts cover x from -1 to -0.7 and from 0.7 to 1, and the lintel y from 2.1 to 2.5.
        // That leaves an opening 1.4 wide and 2.1 high, the size that the path obstacle and the
        // leaf's strike body repeat below; change them together.
        auto& post = Child(root, "Post");
        post.GetTransform().SetLocalPosition(position);
        if (!modelled) AddRenderers(container, DrawTemplatePart(post, looks, {}, size, false));
        AttackBody(Box(post, size, false));
    }
    if (!leafObject) {
        auto& leaf = Child(root, "Leaf");
        // The leaf's origin is the hinge, at the left edge of the opening, and the part is shifted
        // back by the same 0.7 so that the closed leaf is centred at x 0. Turning the leaf then
        // swings it about its edge instead of its middle. The width of 1.38 leaves 0.01 free on
        // either side.
        leaf.GetTransform().SetLocalPosition({-0.7f, 0, 0});
        auto& part = Child(leaf, "Part");
        part.GetTransform().SetLocalPosition({0.7f, 0, 0});
        AddRenderers(container, DrawTemplatePart(part, looks, {}, {1.38f, 2.08f, 0.08f}, false));
        leafObject = &leaf;
    }
    // The leaf turns, so it stays out of the merged wall mesh.
    for (auto* renderer : leafObject->GetComponentsInChildren<engine::MeshRenderer>())
        renderer->GetGameObject().SetTag(std::string(IgnoreMeshCombine));
    auto& leaf = *leafObject;
    container.HatchTransform = leaf;
    // Paths go through: the door opens for whoever comes.
    container.IgnoreCollision = true;
    auto& obstacle = root.AddComponent<engine::NavMeshObstacle>();
    obstacle.SetShape(engine::NavMeshObstacle::Shape::Box);
    obstacle.SetSize({1.4f, 2.1f, 0.2f});
    // A new door starts without blocking paths; the container keeps the handle so that the
    // obstacle can be switched later.
    obstacle.SetEnabled(false);
    container.HatchObstacle = obstacle;
    // The closed leaf stops strikes; it lets characters through, the door opening as they come.
    auto& leafBody = Child(root, "AttackCollider");
    // This body needs a child of its own because AttackBody changes the layer of the whole object,
    // which on the root would affect the door itself.
    AttackBody(Box(leafBody, {1.4f, 2.1f, 0.2f}, true));
    container.AttackCollider = leafBody.GetComponent<engine::BoxCollider>();
    auto& hatch = Child(root, "Hatch");
    // The volume is centred on the wall and 3 deep, so it reaches 1.5 to each side and takes in a
    // character before it arrives at the leaf.
    Box(hatch, {1.6f, 2.2f, 3.0f}, true);
    auto& controller = hatch.AddComponent<BuilderHatchController>();
    controller.Container = container;
    controller.Transform = root;
    container.HatchController = controller;
}

void Roof(engine::GameObject& root, const TemplateLooks* looks) {
    auto& container = root.AddComponent<BuilderStructureContainer>();
    container.Transform = root;
    auto& part = Child(root, "Part");
    part.GetTransform().SetLocalPosition({0, 2.5f, 0});
    AddRenderers(container, DrawTemplatePart(part, looks, "roof", {2.2f, 0.3f, 2.2f}, false));
}

// A furniture piece standing on its origin cell; larger pieces reach along +x or +z.
template <class Controller>
BuilderStructureContainer& Furniture(engine::GameObject& root, const TemplateLooks* looks, std::string_view model,
                                     engine::Vector3 position, engine::Vector3 size) {
    BuilderStructureContainer& container = Structure<BuilderStructureContainer, Controller>(root);
    container.Rotations = {0, 90, 180, 270};
    engine::GameObject& part = SolidPart(container, looks, model, position, size, true);
    // Only furniture fills in Collider; foundations, walls and doors leave it unset.
    container.Collider = part.GetComponent<engine::BoxCollider>();
    return container;
}

void Chest(engine::GameObject& root, const TemplateLooks* looks) {
    auto& container = Furniture<BuilderChestController>(root, looks, "chest", {0, 0, 0}, {1.0f, 0.65f, 0.6f});
    // The trigger sits on the root and reaches 1.2 from its origin, well past the chest's half
    // width of 0.5, while the solid box stays on the child part.
    auto& use = root.AddComponent<engine::SphereCollider>();
    use.SetRadius(1.2f);
    use.SetIsTrigger(true);
    container.UseCollider = use;
    auto& obstacle = root.AddComponent<engine::NavMeshObstacle>();
    obstacle.SetShape(engine::NavMeshObstacle::Shape::Box);
    obstacle.SetSize({1.0f, 0.65f, 0.6f});
    // A use target needs at least one entry, because FirstObstacle throws InvalidOperationError
    // for a container without any.
    container.Obstacles.emplace_back(obstacle);
    // The material set below is the one all objects share, so the flag asks for an own one per
    // chest. Without looks DefaultMaterial stays null.
    container.InstantiateDefaultMaterial = true;
    if (looks) container.DefaultMaterial = looks->Object;
}

void Register(engine::TemplateRegistry& templates, std::string_view path, void (*make)(engine::GameObject&, const TemplateLooks*),
              const Looks& looks) {
    // The closure holds its own share of the looks, so they live as long as the registration does.
    // The maker gets a plain pointer, null when there are no looks, and must not keep it.
    templates.Register(path, [make, looks](engine::GameObject& root) { make(root, looks.get()); });
}

}  // namespace

std::vector<engine::Renderer*> DrawTemplatePart(engine::GameObject& part, const TemplateLooks* looks,
                                                std::string_view model, engine::Vector3 boxSize, bool object) {
    std::vector<engine::Renderer*> renderers;
    // The function itself is tested as well as looks, since calling an empty std::function throws.
    const auto found = looks && looks->Model ? looks->Model(model) : nullptr;
    auto material = looks ? (object ? looks->Object : looks->Structure) : nullptr;
    if (!found) {
        auto& drawn = template_parts::Drawn(part, template_parts::BoxMesh(boxSize));
        auto* renderer = drawn.GetComponent<engine::MeshRenderer>();
        renderer->SetSharedMaterial(material);
        renderers.push_back(renderer);
        return renderers;
    }
    // boxSize plays no part once a model is found, so the model itself must fit the collider that
    // the caller adds. The material given replaces those of the model, and one model may yield
    // several renderers where a box yields one.
    auto& instance = engine::InstantiateModel(part.GetWorld(), *found, &part.GetTransform(),
                                              [&material](const engine::ModelMaterial*) { return material; });
    for (auto* renderer : instance.GetComponentsInChildren<engine::MeshRenderer>()) renderers.push_back(renderer);
    return renderers;
}

void RegisterStructureTemplates(engine::TemplateRegistry& templates, std::shared_ptr<const TemplateLooks> looks) {
    Register(templates, structure_templates::Foundation, Foundation, looks);
    // The reinforced paths share the makers of the plain ones, so both kinds have the same shape
    // and colliders.
    Register(templates, structure_templates::FoundationReinforced, Foundation, looks);
    Register(templates, structure_templates::Wall, Wall, looks);
    Register(templates, structure_templates::WallReinforced, Wall, looks);
    Register(templates, structure_templates::Door, Door, looks);
    Register(templates, structure_templates::Roof, Roof, looks);
    Register(templates, structure_templates::Chest, Chest, looks);
    // Two cells along x span -1 to 3. Centred at 1 and 3.6 long, the table covers -0.8 to 2.8,
    // which leaves 0.2 free at either end; the bed does the same along z.
    templates.Register(structure_templates::Table, [looks](engine::GameObject& root) {
        Furniture<DecorationStructureController>(root, looks.get(), "table", {1.0f, 0, 0}, {3.6f, 0.8f, 1.6f});
    });
    templates.Register(structure_templates::Bed, [looks](engine::GameObject& root) {
        Furniture<DecorationStructureController>(root, looks.get(), "bed", {0, 0, 1.0f}, {1.6f, 0.6f, 3.6f});
    });
    // Where a character appears: nothing to draw or collide with.
    templates.Register(structure_templates::Spawn, [](engine::GameObject& root) {
        Structure<BuilderStructureContainer, DecorationStructureController>(root);
    });
}

}  // namespace game
