/*
 * Turns a model's node tree into scene objects in two passes. A recursive walk from the roots
 * creates the objects, adds the renderers with their materials and notes the skinned ones; a
 * second pass then binds bones through the map from node index to object. Materials are cached for
 * one call only, so two instances of a model get separate default materials but share its meshes.
 */
#include "engine/render/scene/model_instance.h"

#include <map>

#include "engine/base/errors.h"
#include "engine/render/scene/mesh_renderer.h"
#include "engine/render/scene/skinned_mesh_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace engine {

namespace {

std::shared_ptr<Material> DefaultMaterial(const ModelMaterial* source, bool skinned) {
    const char* name = skinned ? "Morvex/Character" : "Morvex/Object";
    auto shader = Shader::Find(name);
    if (!shader)
        throw KeyNotFoundError(std::string("Shader ") + name + " is missing");
    auto material = std::make_shared<Material>(std::move(shader));
    if (source) {
        material->name = source->name;
        material->SetMainColor(source->baseColor);
    }
    return material;
}

}  // namespace

GameObject& InstantiateModel(World& world, const Model& model, Transform* parent, const ModelMaterialFactory& factory) {
    // The flag is in the key because the default shader depends on it: material 2 used on a plain
    // node and on a skinned one is made twice, and a factory is then called twice for it too.
    std::map<std::pair<int, bool>, std::shared_ptr<Material>> made;
    const auto materialFor = [&](int index, bool skinned) {
        const auto it = made.find({index, skinned});
        if (it != made.end())
            return it->second;
        // An index outside the list, such as -1, becomes a null source: the factory receives null,
        // and the default material stays untinted.
        const ModelMaterial* source =
            index >= 0 && index < static_cast<int>(model.materials.size()) ? &model.materials[static_cast<std::size_t>(index)] : nullptr;
        auto material = factory ? factory(source) : DefaultMaterial(source, skinned);
        made.emplace(std::pair(index, skinned), material);
        return material;
    };

    GameObject& root = world.CreateGameObject(model.name, parent);
    std::map<int, GameObject*> objects;
    std::vector<std::pair<SkinnedMeshRenderer*, int>> skinned;  // bones bound once every node exists
    const std::function<void(int, Transform&)> build = [&](int index, Transform& under) {
        const auto& node = model.nodes[static_cast<std::size_t>(index)];
        GameObject& object = world.CreateGameObject(node.name, &under);
        auto& t = object.GetTransform();
        t.SetLocalPosition(node.position);
        t.SetLocalRotation(node.rotation);
        t.SetLocalScale(node.scale);
        objects[index] = &object;
        if (node.mesh >= 0) {
            const auto& mesh = model.meshes[static_cast<std::size_t>(node.mesh)];
            std::vector<std::shared_ptr<Material>> materials;
            for (int m : mesh.materials)
                materials.push_back(materialFor(m, node.skin >= 0));
            if (node.skin >= 0) {
                auto& renderer = object.AddComponent<SkinnedMeshRenderer>();
                renderer.SetSharedMesh(mesh.mesh);
                renderer.SetSharedMaterials(std::move(materials));
                skinned.emplace_back(&renderer, node.skin);
            } else {
                object.AddComponent<MeshFilter>(mesh.mesh);
                object.AddComponent<MeshRenderer>().SetSharedMaterials(std::move(materials));
            }
        }
        for (int child : node.children)
            build(child, t);
    };
    for (int r : model.roots)
        build(r, root.GetTransform());
    for (auto [renderer, skin] : skinned) {
        std::vector<Handle<GameObject>> bones;
        for (int joint : model.skins[static_cast<std::size_t>(skin)].joints) {
            // A joint whose node was not reached from the roots gets a null handle instead of
            // being skipped, since bone i must stay at the place of joint i and its bind pose.
            const auto it = objects.find(joint);
            bones.emplace_back(it == objects.end() ? nullptr : it->second);
        }
        renderer->SetBones(std::move(bones));
    }
    return root;
}

}  // namespace engine
