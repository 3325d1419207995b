#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/scene/scene_object.h"
#include "game/battle/battle_controller.h"

namespace game {

class GameManager;
class Vorx;
class VorxController;

// The battle of the zone mode: the battle's set-up, then a zone match over it that the scene's
// zone-mode controller runs.
class VorxBattleController final : public BattleController {
public:
    static constexpr const char* VorxId = "vorx_0";

    // Scene settings.
    engine::Handle<game::VorxController> VorxController;
    // The scene's UI that needs the running game (the result dialog's host); set by the scene.
    std::function<void(GameManager&)> StartSceneUi;
    std::function<void()> DisposeSceneUi;

    void Init(GameManager* manager, const std::string& locationId) override;
    void Init(BattleServices services, const std::string& locationId) override;
    void OnCharacterDead(CharacterController& view) override;
    void Dispose() override;

    const std::shared_ptr<game::Vorx>& Vorx() const { return _vorx; }

private:
    std::shared_ptr<game::Vorx> _vorx;
};

}  // namespace game
