#pragma once

#include "engine/scene/component.h"
#include "game/ui/dialogs/notify_dialogs.h"
#include "game/ui/dialogs/system_dialogs.h"

namespace game {

class IUiGameManager;

// The twelve system dialogs, alive for the whole run. The shell's manager base will take this over;
// until then it is a component of the game manager's object.
class ModalDialogsManager : public engine::Component {
public:
    // Non-owning, provided by the scene, in the order of Init and Dispose.
    game::CloseAppDialogController* CloseAppDialog = nullptr;
    game::LoadProgressDialogController* LoadProgressDialog = nullptr;
    game::ConnectionLostDialogController* ConnectionLostDialog = nullptr;
    game::LicenseDialogController* LicenseDialogController = nullptr;
    game::PatchNoteDialogContoller* PatchNoteDialogContoller = nullptr;
    game::UpdateGameDialogController* UpdateGameDialogController = nullptr;
    game::ActionInProgressDialog* ActionInProgressDialog = nullptr;
    game::SystemRequirementsDialogController* SystemRequirementsDialogController = nullptr;
    game::YesNowNotifyDialog* ResetGameProgressDialog = nullptr;
    game::RestoreProgressDialog* RestoreProgressDialog = nullptr;
    game::NotifyAndQuitDialog* MaintenanceDialog = nullptr;
    game::NotifyAndQuitDialog* ConnectionNotFoundDialog = nullptr;

    void Init(IUiGameManager& manager);
    void Dispose();

    // The Back key was released: the newest shown dialog gets it; with none shown the close-app dialog
    // opens (or, when shown, gets it).
    void HandleBackKey();

private:
    template <class F>
    void ForEach(F&& f);

    IUiGameManager* _manager = nullptr;  // non-owning: the game manager owns this manager
};

}  // namespace game
