#pragma once

#include <string_view>

namespace game {

// The layer of the bodies that stop strikes (walls, door frames, a closed door's leaf): the
// strikes' wall checks cast their rays against it alone.
inline constexpr std::string_view AttackColliderLayerName = "AttackCollider";

// The layer's number, named in the engine's layer set on the first call.
int AttackColliderLayer();

}  // namespace game
