/*
 * Reads presentation records from nodes, with alpha falling back to 1 (opaque) and texts to empty.
 * The table reserves room for every key first, and a value that is not a node stops it by
 * throwing.
 */
#include "game/core/content_view.h"

#include "engine/base/errors.h"

namespace game {

ContentView::ContentView(const RawNodePtr& node)
    : _prefab(GetString(node, "prefab", "")),
      _sprite(GetString(node, "sprite", "")),
      _sound(GetString(node, "sound", "")),
      _alpha(GetFloat(node, "alpha", 1.0f)),
      _paramsNode(TryGetNode(node, "params")) {}

ContentViews::ContentViews(const RawNodePtr& node) {
    Reserve(node->Size());
    for (const auto& [key, value] : *node) {
        if (!value.IsNode())
            throw engine::InvalidCastError("the content view \"" + key + "\" is not a node");
        Set(key, ContentView(value.AsNode()));
    }
}

}  // namespace game
