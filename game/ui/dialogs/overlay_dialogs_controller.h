#pragma once

#include "game/ui/kit/controller_base.h"

namespace game {

class IUiGameManager;
class ModalDialogController;

// The overlay dialogs of one scene, set up by the scene's UI root and reached by the rest of the game
// through DialogModelView::OverlayDialogs. Each field is optional and provided by the scene; the
// screens behind them narrow the types when they are built.
class OverlayDialogsController : public ControllerBase {
public:
    // Non-owning: dialogs of the scene.
    ModalDialogController* ConfirmDeleteDialog = nullptr;
    ModalDialogController* SettingsDialog = nullptr;
    ModalDialogController* LanguageDialog = nullptr;
    ModalDialogController* ShowMessageNotifyDialog = nullptr;
    // The zone-mode result.
    ModalDialogController* VorxRewardNotifyDialogContoller = nullptr;
    ModalDialogController* LootDialog = nullptr;

    // Each present dialog, in the order above, then OnInit.
    void Init(IUiGameManager& manager);
    void Dispose() override;

protected:
    virtual void OnInit() {}

private:
    template <class F>
    void ForEach(F&& f);
};

}  // namespace game
