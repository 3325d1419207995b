#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/base/math.h"

#include "engine/render/resources/material.h"

namespace engine {
class GameObject;
class Model;
class Renderer;
class TemplateRegistry;
}  // namespace engine

namespace game {

// The prebuilt base's structures, by the paths of "grade_views" and "furniture_views", and the
// building view's roof piece. Walls run along local x over one 2-unit cell; a door leaves a
// 1.4-unit gap in the middle, closed by its leaf.
namespace structure_templates {
inline constexpr std::string_view Foundation = "structures/foundation_wood";
inline constexpr std::string_view FoundationReinforced = "structures/foundation_wood_reinforced";
inline constexpr std::string_view Wall = "structures/wall_wood";
inline constexpr std::string_view WallReinforced = "structures/wall_wood_reinforced";
inline constexpr std::string_view Door = "structures/door_wood";
inline constexpr std::string_view Roof = "structures/roof";
inline constexpr std::string_view Table = "furniture/table";
inline constexpr std::string_view Bed = "furniture/bed";
inline constexpr std::string_view Spawn = "furniture/spawn";
inline constexpr std::string_view Chest = "furniture/chest";
}  // namespace structure_templates

// How templates are drawn: models by name, and the materials of structures and objects. Without
// looks, or for a model that is not there, a part is a plain box.
struct TemplateLooks {
    std::function<std::shared_ptr<const engine::Model>(std::string_view name)> Model;
    std::shared_ptr<engine::Material> Structure;
    std::shared_ptr<engine::Material> Object;
};

// Under the part: the named model, or the box. Gives the part's renderers.
std::vector<engine::Renderer*> DrawTemplatePart(engine::GameObject& part, const TemplateLooks* looks,
                                                std::string_view model, engine::Vector3 boxSize, bool object);

// Each structure carries its container, controller and rotator, solid bodies for the physics and
// the navigation mesh, and, for doors, the trigger volume, leaf and path obstacle.
void RegisterStructureTemplates(engine::TemplateRegistry& templates, std::shared_ptr<const TemplateLooks> looks = {});

}  // namespace game
