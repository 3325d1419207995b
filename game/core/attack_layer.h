#pragma once

#include <string_view>

namespace game {

// The layer of the bodies that stop strikes (walls, door frames, a closed door's leaf): the
// strikes' wall checks cast their rays against it alone.
inline constexpr std::string_view AttackColliderLayerName = "AttackCollider";

// The layer's number, named in the engine's layer set on the first call.
int AttackColliderLayer();
// The layer number, named so in the engine's layer set unless it is already.
int NamedLayer(int layer, std::string_view name);

// The layer of the location's still bodies that characters walk around (rocks, trees, chests,
// foundations): apart from the characters' default layer only so that the dead's ragdolls can meet
// them without meeting the living; every other layer meets it as it meets the default one.
inline constexpr std::string_view StaticWorldLayerName = "StaticWorld";

int StaticWorldLayer();

}  // namespace game
