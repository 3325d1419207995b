/*
 * Starts the main panel's action buttons and forwards presses to them. An Init takes the host's
 * context and passes it through Start, which adds the sprite source and returns the button just
 * when there is a player's character. The flag set there gates the pointer events and the button's
 * disposal in Stop.
 */
#include "game/ui/hud/button_slots.h"

#include <string>

#include "engine/base/errors.h"
#include "engine/scene/game_object.h"
#include "game/ui/hud/battle_hud_host.h"
#include "game/ui/hud/quick_buttons.h"
#include "game/ui/hud/reload_button.h"
#include "game/ui/hud/use_button.h"
#include "game/ui/ui_game_manager.h"

namespace game {

template <class T>
T* ActionButtonSlot<T>::Start(IUiGameManager& manager, ActionButtonsContext& context) {
    // Checked before the character, so a slot without a button throws even when it would stay
    // idle.
    if (!Button) throw engine::NullReferenceError("the button slot \"" + GetGameObject().Name() + "\" has no button");
    _started = context.Character != nullptr;
    // Captures the manager by reference: the context and its copies must not call this after the
    // manager is gone.
    context.Sprites = [&manager](const std::string& key) { return manager.GetSprite(key); };
    return _started ? Button : nullptr;
}

template <class T>
void ActionButtonSlot<T>::OnPointerDown(engine::PointerEventData&) {
    if (_started) Button->OnPointerDown();
}

template <class T>
void ActionButtonSlot<T>::OnPointerUp(engine::PointerEventData&) {
    if (_started) Button->OnPointerUp();
}

template <class T>
void ActionButtonSlot<T>::Stop() {
    if (_started) Button->Dispose();
    // Later presses are dropped, and a second Stop does nothing.
    _started = false;
}

// The template bodies live in this file, so a slot over a new button type needs its own line here
// to link.
template class ActionButtonSlot<AttackController>;
template class ActionButtonSlot<ReloadButtonController>;
template class ActionButtonSlot<UseController>;
template class ActionButtonSlot<QuickButtonController>;

void AttackButtonSlot::Init(IUiGameManager& manager, IBattleHudHost& battleController) {
    ActionButtonsContext context = battleController.ActionButtons();
    if (auto* button = Start(manager, context)) button->Init(context);
}

void ReloadButtonSlot::Init(IUiGameManager& manager, IBattleHudHost& battleController) {
    ActionButtonsContext context = battleController.ActionButtons();
    if (auto* button = Start(manager, context)) button->Init(context);
}

void UseButtonSlot::Init(IUiGameManager& manager, IBattleHudHost& battleController) {
    ActionButtonsContext context = battleController.ActionButtons();
    auto* button = Start(manager, context);
    if (!button) return;
    _feedback = std::make_unique<OverlayUseFeedback>(manager);
    button->Init(context, *_feedback, {&manager, &battleController.MainCanvas(), &battleController.MainCamera()});
}

void UseButtonSlot::Dispose() {
    // The button was started with the feedback object, so it is disposed before that object is
    // destroyed.
    Stop();
    _feedback.reset();
}

void QuickButtonSlot::Init(IUiGameManager& manager, IBattleHudHost& battleController, const std::string& id) {
    ActionButtonsContext context = battleController.ActionButtons();
    auto* button = Start(manager, context);
    if (!button) return;
    _feedback = std::make_unique<OverlayUseFeedback>(manager);
    button->Init(context, *_feedback, id);
}

void QuickButtonSlot::Dispose() {
    // Same order as in the use slot: button first, feedback after.
    Stop();
    _feedback.reset();
}

}  // namespace game
