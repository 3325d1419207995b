#pragma once

#include <string>

#include "game/shell/scenes/battle_scene_controller.h"

namespace engine {
class World;
}

namespace game {

// Stands in for the battle until the battle scene exists: it starts, reports itself initialised
// and holds nothing, so that the switch to "vorx" and back can run.
class PlaceholderBattleController : public BattleSceneController {
public:
    void Init(GameManager* manager, const std::string& locationId) override;
    void DetachBattleSystems() override { _detached = true; }
    void Dispose() override { _manager = nullptr; }

    const std::string& LocationId() const { return _locationId; }
    bool Detached() const { return _detached; }

private:
    GameManager* _manager = nullptr;  // non-owning
    std::string _locationId;
    bool _detached = false;
};

// The "Vorx" engine scene: one object "BattleController" with the placeholder controller.
void BuildPlaceholderBattleScene(engine::World& world);

}  // namespace game
