/*
 * Passes Init and Dispose on to the overlay dialogs the scene has filled in and skips the empty
 * slots.
 */
#include "game/ui/dialogs/overlay_dialogs_controller.h"

#include "game/ui/dialogs/modal_dialog_controller.h"

namespace game {

template <class F>
void OverlayDialogsController::ForEach(F&& f) {
    for (ModalDialogController* dialog : {ConfirmDeleteDialog, SettingsDialog, LanguageDialog, ShowMessageNotifyDialog,
                                          VorxRewardNotifyDialogContoller, LootDialog})
        if (dialog) f(*dialog);
}

void OverlayDialogsController::Init(IUiGameManager& manager) {
    ForEach([&](ModalDialogController& dialog) { dialog.Init(manager); });
    // Runs last, so a derived class finds its dialogs already holding their manager and button
    // hooks.
    OnInit();
}

void OverlayDialogsController::Dispose() {
    ForEach([](ModalDialogController& dialog) { dialog.Dispose(); });
}

}  // namespace game
