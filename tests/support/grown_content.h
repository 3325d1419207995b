#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/json/json.h"

namespace test_support {

// The content with every entry of every section copied under new ids ("<id>~<n>"), round after
// round and entry by entry, until the next copy would pass targetBytes; 0 gives the content as it
// stands. The profile template "player" is a record, not a table, and stays as it is.
inline std::string GrowContent(std::string_view content, std::size_t targetBytes) {
    if (targetBytes == 0) return std::string(content);
    const auto original = engine::Json::ParseNode(content);
    auto grown = original->DeepCopy();
    auto size = engine::Json::Write(grown).size();
    for (std::size_t n = 1;; ++n) {
        for (const auto& [section, value] : *original) {
            if (section == "player" || !value.IsNode()) continue;
            auto& target = *grown->At(section).AsNode();
            for (const auto& [id, entry] : *value.AsNode()) {
                auto copyId = id + "~" + std::to_string(n);
                // The entry's text, its quoted key, the colon and the comma.
                const auto bytes = engine::Json::Write(entry).size() + copyId.size() + 4;
                if (size + bytes > targetBytes) return engine::Json::Write(grown);
                target.Set(copyId, entry);
                size += bytes;
            }
        }
    }
}

}  // namespace test_support
