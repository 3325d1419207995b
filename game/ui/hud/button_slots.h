#pragma once

#include <memory>
#include <string>

#include "engine/scene/component.h"
#include "engine/ui/event_handlers.h"
#include "game/ui/hud/attack_button.h"
#include "game/ui/hud/battle_ui_controller.h"

namespace game {

class OverlayUseFeedback;
class QuickButtonController;
class ReloadButtonController;
class UseController;

// The main panel's slots over the action buttons: each starts its button with the host's
// context of the player's character, and leaves it idle when the host has no character. The
// event system's presses and releases on the slot's object reach the started button.
// NullReferenceError for a slot built without its button.
template <class T>
class ActionButtonSlot : public engine::Component, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
public:
    T* Button = nullptr;  // non-owning: a component of the same tree

    void OnPointerDown(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;

protected:
    // The button to start, or null when the host gives no character. The context's sprites are
    // the game manager's.
    T* Start(IUiGameManager& manager, ActionButtonsContext& context);
    void Stop();

private:
    bool _started = false;
};

class AttackButtonSlot final : public ActionButtonSlot<AttackController>, public IHudButtonController {
public:
    void Init(IUiGameManager& manager, IBattleHudHost& battleController) override;
    void Dispose() override { Stop(); }
};

class ReloadButtonSlot final : public ActionButtonSlot<ReloadButtonController>, public IHudButtonController {
public:
    void Init(IUiGameManager& manager, IBattleHudHost& battleController) override;
    void Dispose() override { Stop(); }
};

// Opens what it uses in the overlay's loot screen, its unlock bars on the HUD's canvas.
class UseButtonSlot final : public ActionButtonSlot<UseController>, public IHudButtonController {
public:
    void Init(IUiGameManager& manager, IBattleHudHost& battleController) override;
    void Dispose() override;

private:
    std::unique_ptr<OverlayUseFeedback> _feedback;
};

class QuickButtonSlot final : public ActionButtonSlot<QuickButtonController>, public IQuickButtonController {
public:
    void Init(IUiGameManager& manager, IBattleHudHost& battleController, const std::string& id) override;
    void Dispose() override;

private:
    std::unique_ptr<OverlayUseFeedback> _feedback;
};

}  // namespace game
