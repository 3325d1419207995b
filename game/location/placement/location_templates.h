#pragma once

#include <memory>
#include <string_view>

#include "game/buildings/view/structure_templates.h"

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

// Chests and decor carry a solid body and a trigger checker box; gatherable objects a solid
// collider tagged "BuilderObstacle" with its path obstacle; bushes only a trigger, so that
// characters walk into them. Every body has a small drawn box for the chunk's merged mesh. The
// prebuilt base's structures join them.
// With looks, each is drawn by its model ("chest", "rock", "tree", "stone", "bush").
void RegisterLocationTemplates(engine::TemplateRegistry& templates, std::shared_ptr<const TemplateLooks> looks = {});

}  // namespace game
