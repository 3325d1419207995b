#pragma once

#include <functional>
#include <memory>

#include "engine/render/resources/material.h"
#include "engine/resources/model.h"

namespace engine {

class GameObject;
class Transform;
class World;

// The material a part of a model is drawn with; given null for a primitive without one.
using ModelMaterialFactory = std::function<std::shared_ptr<Material>(const ModelMaterial*)>;

// The model's node tree as scene objects under the parent: a root object named after the model, one
// object per node with its local position, rotation and scale, and on the nodes with a mesh a
// MeshFilter (the model's mesh, shared) and a MeshRenderer, or for a skinned node a
// SkinnedMeshRenderer whose bones are the objects of its skin's joints. Materials come from the
// factory, once per model material; without a factory, "Morvex/Object" ("Morvex/Character" on
// skinned nodes) tinted with the base colour.
GameObject& InstantiateModel(World& world, const Model& model, Transform* parent = nullptr,
                             const ModelMaterialFactory& materials = {});

}  // namespace engine
