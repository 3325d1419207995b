#pragma once

#include <memory>
#include <string>

#include "engine/scene/scene_object.h"
#include "game/battle/battle_controller.h"

namespace game {

class GameManager;
class Vorx;
class VorxController;

// The battle of the zone mode: the battle's set-up, then a zone match over it that the scene's
// zone-mode controller runs on the panels and the result dialog of the battle's HUD.
class VorxBattleController final : public BattleController {
public:
    static constexpr const char* VorxId = "vorx_0";

    // Scene settings.
    engine::Handle<game::VorxController> VorxController;

    void Init(GameManager* manager, const std::string& locationId) override;
    void Init(BattleServices services, const std::string& locationId) override;
    void Dispose() override;

    const std::shared_ptr<game::Vorx>& Vorx() const { return _vorx; }

protected:
    // The match ends with the player: the result shows and the zone's panels go.
    void OnPlayerCharacterDead() override;

private:
    // The HUD's zone panels and its overlay host's result dialog, when the battle has a HUD.
    void TakeHudPanels();

    std::shared_ptr<game::Vorx> _vorx;
};

}  // namespace game
