/*
 * Passes Init and Dispose on to the scene's system dialogs and sends the Back key to a single
 * dialog. Init has to run first: it stores the game manager through which HandleBackKey finds the
 * shown list.
 */
#include "game/ui/dialogs/modal_dialogs_manager.h"

#include "game/ui/dialogs/dialog_model_view.h"
#include "game/ui/ui_game_manager.h"

namespace game {

template <class F>
void ModalDialogsManager::ForEach(F&& f) {
    // The fields have different dialog types, so the array holds them by their common base. A slot
    // the scene left null is skipped below.
    ModalDialogController* dialogs[] = {CloseAppDialog,           LoadProgressDialog,
                                        ConnectionLostDialog,     LicenseDialogController,
                                        PatchNoteDialogContoller, UpdateGameDialogController,
                                        ActionInProgressDialog,   SystemRequirementsDialogController,
                                        ResetGameProgressDialog,  RestoreProgressDialog,
                                        MaintenanceDialog,        ConnectionNotFoundDialog};
    for (ModalDialogController* dialog : dialogs)
        if (dialog) f(*dialog);
}

void ModalDialogsManager::Init(IUiGameManager& manager) {
    _manager = &manager;
    ForEach([&](ModalDialogController& dialog) { dialog.Init(manager); });
}

void ModalDialogsManager::Dispose() {
    ForEach([](ModalDialogController& dialog) { dialog.Dispose(); });
}

void ModalDialogsManager::HandleBackKey() {
    if (!_manager) return;
    auto& shown = _manager->DialogsModel().CurrentOverlayDialogs;
    if (!shown.empty()) {
        // Nothing may use shown after this call: a dialog that answers by hiding erases itself
        // from that same list.
        shown.back()->NativeReturn();
        return;
    }
    if (!CloseAppDialog) return;
    if (CloseAppDialog->IsShow())
        CloseAppDialog->NativeReturn();
    else
        CloseAppDialog->Show();
}

}  // namespace game
