#pragma once

#include <memory>
#include <string>

#include "engine/base/math.h"
#include "engine/physics/collider.h"
#include "engine/render/resources/mesh.h"

namespace engine {
class GameObject;
}

namespace game::template_parts {

// A box of the size standing on its object's origin, shared by every instance of one template.
std::shared_ptr<engine::Mesh> BoxMesh(engine::Vector3 size);
engine::GameObject& Child(engine::GameObject& root, std::string name);
// A child "Model" that draws the mesh.
engine::GameObject& Drawn(engine::GameObject& root, const std::shared_ptr<engine::Mesh>& mesh);
// A box collider standing on the object's origin.
engine::BoxCollider& Box(engine::GameObject& object, engine::Vector3 size, bool trigger);

}  // namespace game::template_parts
