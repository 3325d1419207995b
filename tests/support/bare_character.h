#pragma once

// The smallest body a character can be built from, for tests and benches that need an acting
// character and none of its kind: health and the movement stats. The registry is set up first
// when it is still empty, since the body's stats are built through it; kinds a test registered
// before are kept.

#include "engine/json/json.h"
#include "game/core/factory_manager.h"
#include "game/core/raw_node_extension.h"

namespace game::testing {

inline RawNodePtr BareCharacterBody() {
    if (FactoryManager::Factory().Keys("IResource").empty()) FactoryManager::Init();
    return engine::Json::ParseNode(R"({"stats": {"health": {"type": "limited_resource", "max_amount": 10},
        "move_speed": {"type": "static_resource"}, "move_speed_modifier": {"type": "static_resource"}}})");
}

}  // namespace game::testing
