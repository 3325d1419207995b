#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/errors.h"
#include "game/core/raw_node_extension.h"

namespace game::location_content {

// A sub-node to walk: empty when absent, an error when null.
inline RawNodePtr Section(const RawNodePtr& node, std::string_view key) {
    auto section = TryGetNode(node, key);
    if (!section) throw engine::NullReferenceError("\"" + std::string(key) + "\" is null");
    return section;
}

// A list to walk: empty when absent, an error when null or not a list.
inline RawListPtr ListOf(const RawNodePtr& node, std::string_view key) {
    auto list = GetObjectList(node, key);
    if (!list) throw engine::InvalidCastError("\"" + std::string(key) + "\" is not a list");
    return list;
}

// The list when it holds at least `count` numbers; what names the entry in the error.
inline std::vector<float> Need(std::vector<float> values, std::size_t count, std::string_view what) {
    if (values.size() < count)
        throw engine::ArgumentOutOfRangeError(std::string(what) + " needs " + std::to_string(count) + " numbers, not " +
                                              std::to_string(values.size()));
    return values;
}

}  // namespace game::location_content
