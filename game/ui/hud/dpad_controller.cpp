/*
 * Turns a drag in the lower-left of the screen, or the movement keys, into short move actions for
 * the player's character. The touch events pass through OnSwipeStart, OnSwipe and OnSwipeEnd, the
 * keys through Update, and both sources end in Drive, which replaces the action queue and places
 * the stick. _fingerIndex, -1 when free, names the finger that owns the stick and blocks the keys
 * meanwhile. Init leaves the controller disabled: neither source acts until SetEnabled(true).
 */
#include "game/ui/hud/dpad_controller.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/input/input.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/characters/character_model.h"
#include "game/characters/simple_actions.h"
#include "game/ui/hud/battle_hud_host.h"
#include "game/ui/hud/touch_controller.h"
#include "game/ui/kit/ui_extensions.h"
#include "game/ui/ui_game_manager.h"

namespace game {

namespace {

// The screen direction as a world direction on the ground, turned 45 degrees about the vertical to
// match the follow camera's yaw.
engine::Vector3 WorldDirection(engine::Vector2 screenDirection) {
    // Up (0, 1) becomes about (0.71, 0, 0.71) and right (1, 0) about (0.71, 0, -0.71). The length
    // is kept.
    const float s = std::sin(glm::radians(45.0f));
    const float c = std::cos(glm::radians(45.0f));
    return {screenDirection.x * c + screenDirection.y * s, 0.0f, -screenDirection.x * s + screenDirection.y * c};
}

// The held movement keys as a screen direction, up positive.
engine::Vector2 KeyAxis(const engine::Input& input) {
    using engine::KeyCode;
    // Opposite keys cancel out. Two keys on different axes give a length of 1.41, which the caller
    // normalizes.
    engine::Vector2 axis{0.0f};
    if (input.GetKey(KeyCode::D) || input.GetKey(KeyCode::RightArrow)) axis.x += 1.0f;
    if (input.GetKey(KeyCode::A) || input.GetKey(KeyCode::LeftArrow)) axis.x -= 1.0f;
    if (input.GetKey(KeyCode::W) || input.GetKey(KeyCode::UpArrow)) axis.y += 1.0f;
    if (input.GetKey(KeyCode::S) || input.GetKey(KeyCode::DownArrow)) axis.y -= 1.0f;
    return axis;
}

}  // namespace

void DpadController::Init(IUiGameManager& manager, IBattleHudHost& battleController) {
    _manager = &manager;
    _battleController = &battleController;
    _characterController = &battleController.PlayerCharacterView();
    // A repeated Init would otherwise handle each gesture twice.
    _connections.DisconnectAll();
    _connections += TouchController::OnSwipeStart().Subscribe([this](const auto& g) { OnSwipeStart(g); });
    _connections += TouchController::OnSwipe().Subscribe([this](const auto& g) { OnSwipe(g); });
    _connections += TouchController::OnSwipeEnd().Subscribe([this](const auto& g) { OnSwipeEnd(g); });
    const auto w = static_cast<float>(manager.Input().ScreenWidth());
    const auto h = static_cast<float>(manager.Input().ScreenHeight());
    // The width is used on both axes, so the rest point is equally far from both edges: (160, 160)
    // at 1280x720.
    _defaultPos = ToCanvas(engine::Vector2(w * 0.125f, w * 0.125f));
    ResetPosition();
    _maxPos = engine::Vector2(w / 3.0f, h * 0.5f);
    // Kept squared to compare with a dot product without a root: 90 * 90 = 8100 for a height of
    // 720.
    _startDistance = (h * 0.125f) * (h * 0.125f);
}

engine::Vector2 DpadController::ToCanvas(engine::Vector2 screenPoint) const {
    if (!Container.TargetCanvas) return screenPoint;
    const engine::Vector3 local =
        StringExtensionCanvasExtension::PositionFromMouseToRectTransform(*Container.TargetCanvas, screenPoint);
    return {local.x, local.y};
}

void DpadController::ResetPosition() {
    if (Container.DpadTransform) Container.DpadTransform->GetTransform().SetLocalPosition({_defaultPos, 0.0f});
    if (Container.JoystickTransform) Container.JoystickTransform->SetAnchoredPosition(engine::Vector2(0.0f));
}

void DpadController::SetEnabled(bool enabled) {
    _isEnabled = enabled;
    if (!enabled) return;
    // A swipe still under way no longer matches, so the finger must be lifted and put down again
    // to steer.
    _fingerIndex = -1;
    ResetPosition();
}

void DpadController::OnSwipeStart(const TouchControllerGesture& gesture) {
    if (!_isEnabled || _fingerIndex != -1 || TouchController::IsFingerOverUIElement(gesture.FingerId)) return;
    // At 1280x720 a start at (60, 60) gives 7200, under 8100, and is refused; (100, 100) gives
    // 20000 and is taken. An x of 430 or a y of 370 lies outside the area.
    const engine::Vector2 s = gesture.StartPosition;
    // Not from the screen's very corner, and only from the lower half of its left third.
    if (glm::dot(s, s) < _startDistance || s.x > _maxPos.x || s.y > _maxPos.y) return;
    _strtPos = s;
    _fingerIndex = gesture.FingerId;
}

void DpadController::OnSwipe(const TouchControllerGesture& gesture) {
    if (!_isEnabled || !Container.DpadObject || !Container.DpadObject->ActiveInHierarchy() ||
        gesture.FingerId != _fingerIndex)
        return;
    Drive(gesture.Position - _strtPos);
}

void DpadController::OnSwipeEnd(const TouchControllerGesture& gesture) {
    if (!_isEnabled || gesture.FingerId != _fingerIndex) return;
    // No stop is queued: the last move is left to its own short duration.
    _fingerIndex = -1;
    ResetPosition();
}

void DpadController::Drive(engine::Vector2 d) {
    if (!_battleController || !Container.DpadTransform) return;
    // The pixel offset and the radius in canvas units are combined as they are: on the reference
    // resolution they agree.
    const float radius = Container.DpadTransform->Size().x * 0.5f;
    // Keeps the direction and caps the length: with a radius of 100, a drag of (300, 0) puts the
    // knob at (100, 0).
    const engine::Vector2 knob = engine::NormalizedOrZero(d) * std::clamp(glm::length(d), 0.0f, radius);

    CharacterModel& character = _battleController->PlayerCharacter();
    const auto& actions = character.Actions();
    const auto head = actions->Peek();
    const float speedCap = _characterController ? _characterController->GetMaxSpeed() : 1.0f;
    // An unbroken action at the head is left to finish. The timer is not reset meanwhile, so the
    // first call after it can issue a move. Moves last 0.1 s but are renewed from 0.03 s on, so
    // steady steering leaves no gap.
    if (_tsLastCreateAction >= static_cast<double>(CreateActionPeriod) && !(head && head->Unbroken())) {
        actions->Clear();
        _tsLastCreateAction = 0;
        const engine::Vector3 direction = WorldDirection(engine::NormalizedOrZero(d));
        const float angle = Vector2Extension::AngleXZ(direction);
        // Half the radius gives 0.5, or 0.4 under a cap of 0.4. A base without width gives 0
        // instead of a division by zero.
        const float speed = radius > 0.0f ? std::min(glm::length(knob) / radius, speedCap) : 0.0f;
        auto move = std::make_shared<MoveAction>(character, direction, angle, speed, MoveActionDuration);
        move->Init();
        actions->Add(move);
    }
    // The base jumps under the start point with the first movement, not at the touch itself.
    Container.DpadTransform->GetTransform().SetLocalPosition({ToCanvas(_strtPos), 0.0f});
    if (Container.JoystickTransform) Container.JoystickTransform->SetAnchoredPosition(knob);
}

void DpadController::Update() {
    if (!_manager || !_isEnabled || _fingerIndex != -1) return;
    const engine::Vector2 axis = KeyAxis(_manager->Input());
    if (axis == engine::Vector2(0.0f)) {
        // Runs once, on the frame the keys are released.
        if (_keysHeld) ResetPosition();
        _keysHeld = false;
        return;
    }
    // The keys steer as a finger held at the stick's edge over its rest position would.
    if (!_keysHeld) {
        const auto w = static_cast<float>(_manager->Input().ScreenWidth());
        _strtPos = engine::Vector2(w * 0.125f, w * 0.125f);
    }
    _keysHeld = true;
    const float radius = Container.DpadTransform ? Container.DpadTransform->Size().x * 0.5f : 0.0f;
    // A full radius means full speed, and normalizing keeps diagonals from being faster.
    Drive(engine::NormalizedOrZero(axis) * radius);
}

void DpadController::Dispose() {
    _characterController = nullptr;
    _battleController = nullptr;
    // _manager stays set, so it is this flag that stops Update from here on.
    _isEnabled = false;
    _connections.DisconnectAll();
}

}  // namespace game
