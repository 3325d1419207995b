#pragma once

#include <string_view>

namespace engine {
class TemplateRegistry;
}

namespace game {

// The object templates the location placement instantiates, by resource path.
namespace location_templates {
inline constexpr std::string_view Crate = "Location/Chests/Crate";
inline constexpr std::string_view Rock = "Location/Decor/Rock";
inline constexpr std::string_view Tree = "Location/Resources/Tree";
inline constexpr std::string_view Stone = "Location/Resources/Stone";
inline constexpr std::string_view Bush = "Location/Bushes/Bush";
}  // namespace location_templates

// The prebuilt base's structures, by the paths of "grade_views" and "furniture_views": solid
// bodies only, for the navigation mesh and the physics (their controllers come with the building
// view). Walls run along local x over one 2-unit cell; a door leaves a 1-unit gap in the middle.
namespace structure_templates {
inline constexpr std::string_view Foundation = "structures/foundation_wood";
inline constexpr std::string_view FoundationReinforced = "structures/foundation_wood_reinforced";
inline constexpr std::string_view Wall = "structures/wall_wood";
inline constexpr std::string_view WallReinforced = "structures/wall_wood_reinforced";
inline constexpr std::string_view Door = "structures/door_wood";
inline constexpr std::string_view Table = "furniture/table";
inline constexpr std::string_view Bed = "furniture/bed";
inline constexpr std::string_view Spawn = "furniture/spawn";
inline constexpr std::string_view Chest = "furniture/chest";
}  // namespace structure_templates

// Chests and decor carry a solid body and a trigger checker box; gatherable objects a solid
// collider tagged "BuilderObstacle" with its path obstacle; bushes only a trigger, so that
// characters walk into them. Every body has a small drawn box for the chunk's merged mesh.
void RegisterLocationTemplates(engine::TemplateRegistry& templates);

}  // namespace game
