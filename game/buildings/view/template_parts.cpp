/*
 * Gives template objects their children, box meshes and box colliders. Meshes and colliders alike
 * stand on local y 0 and are centred on x and z, so the two coincide when given the same size.
 */
#include "game/buildings/view/template_parts.h"

#include <vector>

#include "engine/render/scene/mesh_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace game::template_parts {

std::shared_ptr<engine::Mesh> BoxMesh(engine::Vector3 size) {
    auto mesh = std::make_shared<engine::Mesh>();
    std::vector<engine::Vector3> vertices;
    // The bits of i pick the corner: bit 0 the x side, bit 1 the top, bit 2 the z side. Corner 6,
    // for example, is (-x/2, y, +z/2).
    for (int i = 0; i < 8; ++i)
        vertices.emplace_back((i & 1 ? 0.5f : -0.5f) * size.x, (i & 2 ? 1.0f : 0.0f) * size.y,
                              (i & 4 ? 0.5f : -0.5f) * size.z);
    mesh->SetVertices(std::move(vertices));
    // Two triangles per face, wound so that the cross product of their edges points out of the
    // box. The indices rely on the corner numbering above.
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
    // Raised by half the height: a box 2.5 high gets its centre at 1.25 and spans 0 to 2.5.
    box.SetCenter({0.0f, size.y * 0.5f, 0.0f});
    box.SetIsTrigger(trigger);
    return box;
}

}  // namespace game::template_parts
