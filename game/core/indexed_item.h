#pragma once

#include <string>

#include "game/core/raw_node_extension.h"

namespace game {

// A building-grid cell's reference to a placed building: its description id and its key in the
// building collection.
class IndexedItem {
public:
    explicit IndexedItem(const RawNodePtr& node)
        : _id(GetString(node, "id", "")), _index(GetString(node, "index", "")) {}
    IndexedItem(std::string id, std::string index) : _id(std::move(id)), _index(std::move(index)) {}

    const std::string& Id() const { return _id; }
    const std::string& Index() const { return _index; }

private:
    std::string _id;
    std::string _index;
};

}  // namespace game
