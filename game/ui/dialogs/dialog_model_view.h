#pragma once

#include <map>
#include <string>
#include <vector>

namespace game {

class ModalDialogController;
class OverlayDialogsController;

// The shown dialogs of both families, oldest first, and the current scene's overlay host. Held by the
// game manager's model view; the dialogs add and remove themselves.
class DialogModelView {
public:
    // Non-owning: a dialog leaves the list when it hides, is disposed or is destroyed.
    std::vector<ModalDialogController*> CurrentOverlayDialogs;

    OverlayDialogsController* OverlayDialogs() const { return _currentOvrlayDialogs; }
    void SetOverlayDialogs(OverlayDialogsController* overlayDialogs) { _currentOvrlayDialogs = overlayDialogs; }
    // The owners call these at their disposal; the stored host stays until the next SetOverlayDialogs.
    void ClearOverlayDialogs() {}
    void ClearDialogs() {}
    void Dispose() {}

private:
    OverlayDialogsController* _currentOvrlayDialogs = nullptr;  // non-owning: a component of the current scene
};

struct DialogParams {
    std::string IdDialog;
    std::map<std::string, std::string> Param;
};

}  // namespace game
