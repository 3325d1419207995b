#pragma once

#include "engine/base/event.h"
#include "engine/base/math.h"
#include "game/ui/kit/controller_base.h"

namespace engine {
class Canvas;
class GameObject;
class Input;
class RectTransform;
}  // namespace engine

namespace game {

class CharacterModel;
class IBattleHudHost;
class IPlayerCharacterView;
class IUiGameManager;
struct TouchControllerGesture;

struct DpadContainer {
    // Non-owning, provided by the scene.
    engine::GameObject* DpadObject = nullptr;
    engine::RectTransform* DpadTransform = nullptr;    // the base; its width fixes the stick's radius
    engine::RectTransform* JoystickTransform = nullptr;  // the knob, a child of the base
    engine::Canvas* TargetCanvas = nullptr;
};

// The floating joystick of the lower-left screen. A held finger (or, on a desktop, the WASD and
// arrow keys) replaces the player's action queue with a short move action at most every 0.03 s;
// the move itself runs in the simulation.
class DpadController : public ControllerBase {
public:
    static constexpr float CreateActionPeriod = 0.03f;
    static constexpr float MoveActionDuration = 0.1f;

    DpadContainer Container;

    void Init(IUiGameManager& manager, IBattleHudHost& battleController);
    void ResetPosition();
    void Dispose() override;

    // Shown or hidden with the HUD; showing drops the held finger.
    void SetEnabled(bool enabled);
    bool IsEnabled() const { return _isEnabled; }
    // The HUD adds each frame's time.
    void AddCreateActionTime(double deltaTime) { _tsLastCreateAction += deltaTime; }
    int FingerIndex() const { return _fingerIndex; }

protected:
    void Update() override;

private:
    void OnSwipeStart(const TouchControllerGesture& gesture);
    void OnSwipe(const TouchControllerGesture& gesture);
    void OnSwipeEnd(const TouchControllerGesture& gesture);
    // Steers toward the offset d (pixels) from the start point.
    void Drive(engine::Vector2 d);
    engine::Vector2 ToCanvas(engine::Vector2 screenPoint) const;

    IUiGameManager* _manager = nullptr;       // non-owning
    IBattleHudHost* _battleController = nullptr;  // non-owning: the battle outlives its HUD
    IPlayerCharacterView* _characterController = nullptr;
    double _tsLastCreateAction = 0;
    engine::Vector2 _defaultPos{0.0f};
    engine::Vector2 _maxPos{0.0f};
    bool _isEnabled = false;
    int _fingerIndex = -1;
    engine::Vector2 _strtPos{0.0f};
    float _startDistance = 0;
    bool _keysHeld = false;
    engine::Connections _connections;
};

}  // namespace game
