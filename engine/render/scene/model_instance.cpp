#include "engine/render/scene/model_instance.h"

#include <map>

#include "engine/base/errors.h"
#include "engine/render/scene/mesh_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace engine {

namespace {

std::shared_ptr<Material> DefaultMaterial(const ModelMaterial* source) {
    auto shader = Shader::Find("Morvex/Object");
    if (!shader)
        throw KeyNotFoundError("Shader Morvex/Object is missing");
    auto material = std::make_shared<Material>(std::move(shader));
    if (source) {
        material->name = source->name;
        material->SetMainColor(source->baseColor);
    }
    return material;
}

}  // namespace

GameObject& InstantiateModel(World& world, const Model& model, Transform* parent, const ModelMaterialFactory& factory) {
    std::map<int, std::shared_ptr<Material>> made;
    const auto materialFor = [&](int index) {
        const auto it = made.find(index);
        if (it != made.end())
            return it->second;
        const ModelMaterial* source =
            index >= 0 && index < static_cast<int>(model.materials.size()) ? &model.materials[static_cast<std::size_t>(index)] : nullptr;
        auto material = factory ? factory(source) : DefaultMaterial(source);
        made.emplace(index, material);
        return material;
    };

    GameObject& root = world.CreateGameObject(model.name, parent);
    const std::function<void(int, Transform&)> build = [&](int index, Transform& under) {
        const auto& node = model.nodes[static_cast<std::size_t>(index)];
        GameObject& object = world.CreateGameObject(node.name, &under);
        auto& t = object.GetTransform();
        t.SetLocalPosition(node.position);
        t.SetLocalRotation(node.rotation);
        t.SetLocalScale(node.scale);
        if (node.mesh >= 0) {
            const auto& mesh = model.meshes[static_cast<std::size_t>(node.mesh)];
            object.AddComponent<MeshFilter>(mesh.mesh);
            std::vector<std::shared_ptr<Material>> materials;
            for (int m : mesh.materials)
                materials.push_back(materialFor(m));
            object.AddComponent<MeshRenderer>().SetSharedMaterials(std::move(materials));
        }
        for (int child : node.children)
            build(child, t);
    };
    for (int r : model.roots)
        build(r, root.GetTransform());
    return root;
}

}  // namespace engine
