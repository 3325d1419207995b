#pragma once

#include <cstdint>
#include <optional>

namespace engine {
class World;
}  // namespace engine

namespace game {

class VorxBattleController;

// The "Vorx" engine scene of the zone mode: the battle scene with the zone battle at its root and
// the zone-mode controller with the far-character cull and out-of-vision flag; the location draws
// from the seed as the battle's does. The zone's panels and result dialog come with the battle's HUD.
VorxBattleController& BuildVorxScene(engine::World& world, std::optional<std::int32_t> seed = std::nullopt);

}  // namespace game
