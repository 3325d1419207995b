/*
 * Creates the lobby's objects in code and links their controllers through the Container fields.
 * The canvas sits under the root and carries the background, the dialog holder and the main panel,
 * which in turn gets the buttons and the rank view. No controller's Init is called here, so the
 * returned root still needs its Init before the buttons, dialogs and music work.
 */
#include "game/ui/lobby/lobby_scene.h"

#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/dialogs/dialog_prefabs.h"
#include "game/ui/dialogs/overlay_dialogs_controller.h"
#include "game/ui/lobby/lobby_controller.h"

namespace game {
namespace {

// An object without an Image is left as it is, with no warning.
void ShowSprite(engine::Component& on, const char* sprite, engine::Vector2 size) {
    if (auto* image = on.GetGameObject().GetComponent<engine::Image>())
        image->SetSprite(std::make_shared<const engine::Sprite>(engine::Sprite{sprite, size}));
}

}  // namespace

LobbyController& BuildLobbyScene(engine::World& world) {
    auto& rootObject = world.CreateGameObject("LobbyController");
    auto& root = rootObject.AddComponent<LobbyController>();

    auto& hud = world.CreateGameObject("HudCanvas", &rootObject.GetTransform());
    auto& canvas = hud.AddComponent<engine::Canvas>();
    // Created first under the canvas, so it draws behind the siblings added later.
    auto& background = world.CreateGameObject("Background", &hud.GetTransform()).AddComponent<engine::Image>();
    background.SetSprite(
        std::make_shared<const engine::Sprite>(engine::Sprite{"UI/lobby_background", engine::Vector2(1280, 720)}));
    // The background is only a picture and must not take touches.
    background.SetRaycastTarget(false);
    engine::RectTransform::Of(background.GetGameObject()).Stretch();

    auto& ui = hud.AddComponent<LobbyUiController>();
    ui.Container.HudCanvas = &canvas;
    // Created before the panel, so the holder starts out below it in sibling order and has to be
    // moved to the end once the tree is built.
    ui.Container.OverlayDialogsController =
        &world.CreateGameObject("OverlayDialogs", &hud.GetTransform()).AddComponent<OverlayDialogsController>();

    auto& panel = world.CreateGameObject("LobbyMainUi", &hud.GetTransform());
    auto& main = panel.AddComponent<LobbyMainUiController>();
    main.Container.GoToArenaButton =
        &DialogPrefabs::MakeButton(panel, "GoToArenaButton", engine::Vector2(0, -200), engine::Vector2(320, 110),
                                   "Arena");
    auto& settingsObject = world.CreateGameObject("Settings", &panel.GetTransform());
    auto& settings = settingsObject.AddComponent<SettingsController>();
    settings.SettingsContainer.SettingsButton = &DialogPrefabs::MakeButton(
        settingsObject, "SettingsButton", engine::Vector2(560, 300), engine::Vector2(90, 90), "");
    main.Container.Settings = &settings;
    main.Container.RankView = &DialogPrefabs::MakeRankView(panel, engine::Vector2(-430, 280));
    // The sizes repeat those given to MakeButton above; change both together to keep picture and
    // button matched.
    ShowSprite(*main.Container.GoToArenaButton, "UI/button_arena", engine::Vector2(320, 110));
    ShowSprite(*settings.SettingsContainer.SettingsButton, "UI/icon_settings", engine::Vector2(90, 90));

    // Last under the canvas: the dialogs draw over the panel and take the touches before it.
    DialogPrefabs::BuildSettingsDialogs(*ui.Container.OverlayDialogsController);
    ui.Container.OverlayDialogsController->GetTransform().SetAsLastSibling();

    // The Init methods skip a null controller silently, so without these two links the lobby would
    // be visible but would not respond.
    ui.Container.LobbyMainUiController = &main;
    root.LobbyUiController = &ui;
    return root;
}

}  // namespace game
