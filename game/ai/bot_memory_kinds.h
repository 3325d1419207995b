#pragma once

namespace game {

// Stand-ins until the character model defines these kinds of its memory: which loot a bot goes
// for and what it decided about a fight.
enum class TargetLootType { Loot = 0, BuildingLoot = 1, Corpse = 2, None = 3 };
enum class BattleDecision { Fight = 0, Avoid = 1, Retreat = 2, None = 3 };

}  // namespace game
