#pragma once

namespace game {

class BattleController;
class IUiGameManager;

// Gives the battle its HUD: when the battle starts, the HUD is built in the battle's world, started
// over the battle, put in its main mode and shown; when the battle ends it is disposed and removed.
// The manager outlives the battle.
void AttachBattleHud(BattleController& battle, IUiGameManager& manager);

}  // namespace game
