#pragma once

#include <cstdint>
#include <optional>

namespace engine {
class World;
}  // namespace engine

namespace game {

class VorxBattleController;

// Whether the zone-mode controller keeps at most three characters far from the player alive. On
// the arena the cull ends most of the field at its first frame; a match of the whole field goes
// without.
enum class FarCull { With, Without };

// The "Vorx" engine scene of the zone mode: the battle scene with the zone battle at its root and
// the zone-mode controller with its out-of-vision flag and, when asked, the far-character cull; the
// location draws from the seed as the battle's does. The zone's panels and result dialog come with
// the battle's HUD.
VorxBattleController& BuildVorxScene(engine::World& world, std::optional<std::int32_t> seed = std::nullopt,
                                     FarCull cull = FarCull::With);

}  // namespace game
