#pragma once

#include "game/ui/kit/controller_base.h"

namespace game {

class BattleController;

// Squared ground distance from the player beyond which a character counts as far.
inline constexpr float FarDistanceSqr = 80.0f;

// Marks every character far from the player as out of vision, each frame.
class VorxOutVisionHideController : public ControllerBase {
public:
    // Non-owning: set by the zone-mode controller; the battle outlives its HUD.
    game::BattleController* BattleController = nullptr;

    void Dispose() override {}

protected:
    void Update() override;
};

// Keeps at most three living characters far from the player: the others die where they stand,
// first in the battle's order, each frame.
class VorxKillController : public ControllerBase {
public:
    static constexpr int MaxFar = 3;
    static constexpr int CullDamage = 99999999;

    void Init(BattleController& battle) { _battleController = &battle; }
    void Dispose() override { _battleController = nullptr; }
    // One frame's cull; nothing before Init.
    void Cull();

protected:
    void Update() override { Cull(); }

private:
    BattleController* _battleController = nullptr;  // non-owning, see VorxOutVisionHideController
};

}  // namespace game
