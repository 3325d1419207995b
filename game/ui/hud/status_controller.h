#pragma once

#include <string>

#include "game/ui/hud/notifications.h"
#include "game/ui/kit/controller_base.h"

namespace engine {
class CanvasGroup;
}  // namespace engine

namespace game {

class FollowUi;
class IBattleHudHost;
class IUiGameManager;
class StealthStatusController;

struct StatusContainer {
    // Non-owning, provided by the scene.
    game::FollowUi* FollowUi = nullptr;
    engine::CanvasGroup* StatusCanvasGroup = nullptr;
    game::StealthStatusController* StealthStatusController = nullptr;
    game::FollowNotifyController* FollowNotifyController = nullptr;
};

// The bar over the player's character: two notification lines and the stealth indicator.
class StatusController : public ControllerBase {
public:
    StatusContainer Container;

    void Init(IUiGameManager& manager, IBattleHudHost& battleController);
    void SetVisible(bool state);
    void Notify(const std::string& text, NotifyHudType type, bool isLimited);
    void Dispose() override;

private:
    IBattleHudHost* _battleController = nullptr;  // non-owning: the battle outlives its HUD
};

}  // namespace game
