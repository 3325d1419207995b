#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/animation_curve.h"
#include "engine/base/event.h"
#include "engine/scene/component.h"
#include "game/ui/hud/notifications.h"
#include "game/ui/kit/controller_base.h"

namespace engine {
class Canvas;
class CanvasScaler;
class GameObject;
class Image;
struct UiCamera;
}  // namespace engine

namespace game {

class CharacterModel;
class DpadController;
class DurabilityController;
class FollowPointer;
class HealthController;
class IBattleHudHost;
class IUiGameManager;
class LimitedResource;
class MiniMapRenderer;
class OverlayDialogsController;
class StatusController;

// A button of the main panel built by its own screen (attack, use, reload).
class IHudButtonController {
public:
    virtual ~IHudButtonController() = default;
    virtual void Init(IUiGameManager& manager, IBattleHudHost& battleController) = 0;
    virtual void Dispose() = 0;
};

// A quick-slot button, told which slot ("quick_1", ...) it stands for.
class IQuickButtonController {
public:
    virtual ~IQuickButtonController() = default;
    virtual void Init(IUiGameManager& manager, IBattleHudHost& battleController, const std::string& id) = 0;
    virtual void Dispose() = 0;
};

struct MinimapContainer {};

// Holds the minimap's place in the panel; the radar itself is the renderer's.
class MinimapController : public ControllerBase {
public:
    MinimapContainer Container;

    void Init() {}
    void Dispose() override {}
};

struct MainUiContainer {
    // Non-owning, provided by the scene; a button may be absent until its screen exists.
    engine::GameObject* RootGo = nullptr;
    std::vector<IQuickButtonController*> QuickButtonControllers;
    IHudButtonController* ReloadButtonController = nullptr;
    IHudButtonController* UseController = nullptr;
    IHudButtonController* AttackController = nullptr;
    game::HealthController* HealthController = nullptr;
    game::HealthController* EnemyHealthController = nullptr;
    game::MinimapController* MinimapController = nullptr;
    game::DurabilityController* DurabilityController = nullptr;
};

// The main panel: the buttons, the two health bars and the durability panel. The enemy bar
// follows the selected target, or else the nearest enemy in sight.
class MainUiController : public ControllerBase {
public:
    MainUiContainer Container;

    void Init(IUiGameManager& manager, IBattleHudHost& battleController);
    void Dispose() override;

private:
    void ShowEnemy();

    IUiGameManager* _manager = nullptr;           // non-owning
    IBattleHudHost* _battleController = nullptr;  // non-owning: the battle outlives its HUD
    // Held while the enemy bar shows them.
    std::shared_ptr<CharacterModel> _visionTarget;
    std::shared_ptr<CharacterModel> _modelTarget;
    engine::Connections _connections;
};

// The red screen edge flashed when the player's health falls low; it fades out over Speed seconds.
class DamageVignetController : public engine::Component {
public:
    // Non-owning, provided by the scene.
    engine::Image* Image = nullptr;
    // Fade level to shown alpha.
    engine::AnimationCurve Curve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    float Speed = 2.0f;

    void Show() { _alpha = 1.0f; }
    // Fully visible for good: the fade stops.
    void ShowInstant();
    float FadeLevel() const { return _alpha; }

protected:
    // Once the scene has set the image: white and hidden.
    void Start() override;
    void Update() override;

private:
    void SetShownAlpha(float alpha);

    float _alpha = 0.0f;
};

struct BattleUiContainer {
    // Non-owning, provided by the scene.
    const engine::UiCamera* MainCamera = nullptr;
    engine::Canvas* MainCanvas = nullptr;
    engine::CanvasScaler* MainCanvasScaler = nullptr;
    game::MainUiController* MainUiController = nullptr;
    game::DpadController* DpadController = nullptr;
    game::NotificationController* NotificationController = nullptr;
    game::MiniMapRenderer* MiniMapRenderer = nullptr;
    game::DamageVignetController* DamageVignetController = nullptr;
    game::OverlayDialogsController* OverlayDialogsController = nullptr;
    game::FollowPointer* FollowPointer = nullptr;
    game::StatusController* FollowStats = nullptr;
};

// The battle scene's HUD root: wires every piece to the battle, shows the HUD only in the main UI
// mode and flashes the vignette when the player's health falls below a fifth.
class BattleUiController : public ControllerBase {
public:
    static constexpr float NarrowScreenRatio = 1.6f;
    static constexpr float NarrowScreenMatch = 0.6f;
    static constexpr double LowHealthFraction = 0.2;

    BattleUiContainer Container;

    virtual void Init(IUiGameManager& manager, IBattleHudHost& battleController);
    void EnableUi(bool state);
    void FollowNotify(const std::string& text, NotifyHudType type, bool isLimited);
    game::DamageVignetController* DamageVignet() const { return Container.DamageVignetController; }
    engine::Canvas* MainCanvas() const { return Container.MainCanvas; }
    void Dispose() override;

    bool IsUiEnabled() const { return _isEnabled; }

protected:
    void Update() override;

private:
    void OnHealthChanged(double oldAmount, double newAmount);

    IUiGameManager* _manager = nullptr;           // non-owning
    IBattleHudHost* _battleController = nullptr;  // non-owning: the battle outlives its HUD
    LimitedResource* _health = nullptr;           // non-owning: a stat of the player's character
    bool _isEnabled = true;
    engine::Connections _connections;
};

// The zone mode's HUD root; the zone's own panel hangs beside it.
class VorxBattleUiController : public BattleUiController {};

}  // namespace game
