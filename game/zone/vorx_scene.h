#pragma once

#include <cstdint>
#include <optional>

namespace engine {
class World;
}  // namespace engine

namespace game {

class VorxBattleController;

// The "Vorx" engine scene of the zone mode: the battle scene with the zone battle at its root,
// the zone-mode controller with its HUD links, the far-character cull and out-of-vision flag,
// and the overlay host with the result dialog; the location draws from the seed as the battle's does.
VorxBattleController& BuildVorxScene(engine::World& world, std::optional<std::int32_t> seed = std::nullopt);

}  // namespace game
