#pragma once

#include <string>

#include "engine/base/ordered_map.h"
#include "game/core/raw_node_extension.h"

namespace game {

// How a content record is presented: template, sprite, sound and free parameters.
class ContentView {
public:
    explicit ContentView(const RawNodePtr& node);

    const std::string& Prefab() const { return _prefab; }
    const std::string& Sprite() const { return _sprite; }
    const std::string& Sound() const { return _sound; }
    float Alpha() const { return _alpha; }
    const RawNodePtr& ParamsNode() const { return _paramsNode; }

private:
    std::string _prefab;
    std::string _sprite;
    std::string _sound;
    float _alpha;
    RawNodePtr _paramsNode;
};

// The "content_view" table: one view per key, in document order; every value must be a node.
class ContentViews : public engine::OrderedMap<ContentView> {
public:
    explicit ContentViews(const RawNodePtr& node);
};

}  // namespace game
