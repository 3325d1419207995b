#pragma once

#include <string>

#include "engine/base/event.h"
#include "game/ui/kit/controller_base.h"

namespace game {

class GameManager;

// The root controller of a battle scene as the shell starts and stops it. The battle's own
// controller derives from it.
class BattleSceneController : public ControllerBase {
public:
    // Raised at the end of Init.
    engine::Event<> OnInited;

    virtual void Init(GameManager* manager, const std::string& locationId) = 0;
    // Takes the battle's systems out of the engine (a long pause ends the battle).
    virtual void DetachBattleSystems() = 0;
};

}  // namespace game
