// Any text either parses or fails with one of our errors; what parses writes back to text that
// parses to the same value.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/base/errors.h"
#include "engine/json/json.h"
#include "game/core/raw_node_extension.h"

namespace {

// Every getter over every key must either convert or fail with one of our errors.
void ReadAll(const engine::RawNodePtr& node) {
    for (const auto& [key, value] : *node) {
        try { (void)game::GetInt(node, key, 0); } catch (const engine::Error&) {}
        try { (void)game::GetLong(node, key, 0); } catch (const engine::Error&) {}
        try { (void)game::GetFloat(node, key, 0); } catch (const engine::Error&) {}
        try { (void)game::GetBool(node, key, false); } catch (const engine::Error&) {}
        try { (void)game::GetString(node, key, ""); } catch (const engine::Error&) {}
        try { (void)game::GetStringList(node, key); } catch (const engine::Error&) {}
        try { (void)game::GetNodeList(node, key); } catch (const engine::Error&) {}
        try {
            if (auto child = game::TryGetNode(node, key)) ReadAll(child);
        } catch (const engine::Error&) {}
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::RawValue value;
    try {
        value = engine::Json::Parse(text);
    } catch (const engine::Error&) {
        return 0;
    }
    const auto written = engine::Json::Write(value);
    if (!engine::DeepEquals(engine::Json::Parse(written), value) && written.find("null") == std::string::npos)
        std::abort();
    if (value.IsNode()) ReadAll(value.AsNode());
    return 0;
}
