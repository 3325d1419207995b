#pragma once

#include <string>

#include "engine/base/ordered_map.h"
#include "game/core/raw_node_extension.h"

namespace game {

// The engine scene of a scene id and what starts it.
struct SceneInfo {
    std::string Name;
    std::string ControllerName;
    // Null when the row gives no parameters.
    RawNodePtr Param;
};

// One row of the "scene_views" table.
class GameSceneView {
public:
    GameSceneView(std::string id, const RawNodePtr& node);

    std::string Id;
    std::string Type;
    SceneInfo MainScene;
};

// The "scene_views" table in document order; every value must be a node with a "param" key.
class GameSceneViews : public engine::OrderedMap<GameSceneView> {
public:
    GameSceneViews() = default;
    explicit GameSceneViews(const RawNodePtr& node);
};

}  // namespace game
