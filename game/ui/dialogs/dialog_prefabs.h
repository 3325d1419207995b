#pragma once

#include <string>

#include "engine/base/math.h"

namespace engine {
class Button;
class GameObject;
class InputField;
class Label;
}  // namespace engine

namespace game {

class ILootScreenHost;
class LootDialog;
class ModalDialogController;
class ModalDialogsManager;
class OverlayDialogsController;
class RankViewController;

// The dialogs' object trees, built in code as there is no editor. Each builder adds the controller to
// the object it is given and builds the dialog under it: a Root (inactive until shown) holding a
// full-screen Background button, a Window and the dialog's own buttons and labels; and a clip player
// with "Dialog_Appear" and "Dialog_Hide".
class DialogPrefabs {
public:
    static constexpr double ClipLength = 0.25;

    // A button with an image and a label, under parent.
    static engine::Button& MakeButton(engine::GameObject& parent, const std::string& name, engine::Vector2 position,
                                      engine::Vector2 size, const std::string& caption);
    static engine::Label& MakeLabel(engine::GameObject& parent, const std::string& name, engine::Vector2 position,
                                    engine::Vector2 size, const std::string& text);
    static engine::InputField& MakeInputField(engine::GameObject& parent, const std::string& name,
                                              engine::Vector2 position, engine::Vector2 size);

    // The parts every dialog has, wired into the controller; returns the window to add to.
    static engine::GameObject& BuildFrame(ModalDialogController& dialog, bool withBackground = true);
    // The window of a built dialog.
    static engine::GameObject& Window(ModalDialogController& dialog);

    // Each of the twelve system dialogs under parent, wired into the manager's fields.
    static ModalDialogsManager& BuildSystemDialogs(engine::GameObject& managerObject);
    // The settings, language, message and confirm-delete dialogs under the host's object, wired into
    // its fields.
    static void BuildSettingsDialogs(OverlayDialogsController& host);
    // The zone result dialog under the battle scene's overlay host, wired into its field.
    static void BuildVorxResultDialog(OverlayDialogsController& host);
    // The loot screen under the battle scene's overlay host, wired into its field: a panel with the
    // loot's cell views on the left, the player's on the right, the four stats and the two buttons.
    static LootDialog& BuildLootDialog(OverlayDialogsController& host, ILootScreenHost& battle, int lootCells,
                                       int equipCells);
    // A rank view under parent: the level's picture with its name beside it and the progress bar below.
    static RankViewController& MakeRankView(engine::GameObject& parent, engine::Vector2 position);
};

}  // namespace game
