/*
 * Sets up the parts shown over the player's character and passes visibility and messages on to
 * them, skipping those the scene did not provide.
 */
#include "game/ui/hud/status_controller.h"

#include "engine/ui/canvas_group.h"
#include "game/ui/hud/battle_hud_host.h"
#include "game/ui/hud/stealth_status.h"
#include "game/ui/kit/follow_ui.h"

namespace game {

void StatusController::Init(IUiGameManager& manager, IBattleHudHost& battleController) {
    _battleController = &battleController;
    if (Container.StealthStatusController) {
        // The indicator's routine reaches the battle through the pointer stored by Init, so Init
        // has to come before StartProcess.
        Container.StealthStatusController->Init(manager, battleController);
        Container.StealthStatusController->StartProcess();
    }
    if (Container.FollowUi) {
        Container.FollowUi->Init(battleController.MainCanvas(), battleController.MainCamera());
        Container.FollowUi->Follow(battleController.PlayerCharacterView().CachedTransform());
    }
    if (Container.FollowNotifyController) Container.FollowNotifyController->Init();
}

void StatusController::SetVisible(bool state) {
    // Only the opacity changes, so the follower and the stealth routine carry on while the bar is
    // invisible.
    if (Container.StatusCanvasGroup) Container.StatusCanvasGroup->SetAlpha(state ? 1.0f : 0.0f);
}

void StatusController::Notify(const std::string& text, NotifyHudType type, bool isLimited) {
    if (!Container.FollowNotifyController) return;
    if (isLimited)
        Container.FollowNotifyController->NotifyLimited(text, type);
    else
        Container.FollowNotifyController->Notify(text, type);
}

// Takes the parts down in the reverse of the order in which Init set them up.
void StatusController::Dispose() {
    if (Container.FollowNotifyController) Container.FollowNotifyController->Dispose();
    if (Container.FollowUi) Container.FollowUi->Stop();
    if (Container.StealthStatusController) Container.StealthStatusController->Dispose();
}

}  // namespace game
