/*
 * Turns the raw scene table into typed rows, keyed by scene id, from which GameSceneManager builds
 * its models.
 */
#include "game/shell/scenes/game_scene_view.h"

#include "engine/base/errors.h"

namespace game {

GameSceneView::GameSceneView(std::string id, const RawNodePtr& node)
    : Id(std::move(id)),
      Type(GetString(node, "type", "")),
      MainScene{GetString(node, "name", ""), GetString(node, "controller_name", ""), GetNode(node, "param")} {}

GameSceneViews::GameSceneViews(const RawNodePtr& node) {
    Reserve(node->Size());
    for (const auto& [key, value] : *node) {
        // One row of another kind throws out of the constructor, so no partly filled table
        // results.
        if (!value.IsNode()) throw engine::InvalidCastError("the scene view \"" + key + "\" is not a node");
        Set(key, GameSceneView(key, value.AsNode()));
    }
}

}  // namespace game
