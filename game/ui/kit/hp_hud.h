#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/kit/object_pool.h"

namespace engine {
class Canvas;
class CanvasGroup;
class Label;
class Transform;
}  // namespace engine

namespace game {

class LineAnimation;
class ScaleAnimation;

// The kind of a floating number, which picks its colour.
enum class HpHudType : std::int32_t { Damage = 0, DamageSelf = 1, Heal = 2, Notify = 3 };

// What the floating number's template holds. A plain component, so that the pool's item on the
// object is always the controller.
class UiHpHudContainer : public engine::Component {
public:
    engine::CanvasGroup* Group = nullptr;          // non-owning: components of the same template
    engine::Label* Label = nullptr;
    engine::Transform* TweenTransform = nullptr;
    ScaleAnimation* TweenScale = nullptr;
    LineAnimation* TweenPosition = nullptr;
    engine::Color DamageColor{1.0f, 0.93f, 0.55f, 1.0f};
    engine::Color DamageSelfColor{0.95f, 0.27f, 0.24f, 1.0f};
    engine::Color HealColor{0.4f, 0.92f, 0.38f, 1.0f};
    engine::Color NotifyColor{0.55f, 0.8f, 1.0f, 1.0f};
};

// A pooled floating number over a world transform: it rises, pops and fades, then returns itself to
// its pool when its rise ends (0.4 s + speed after its animation starts).
class UiHpHudController : public PoolItemController {
public:
    static constexpr const char* PoolKey = "hp_hud";
    static constexpr float RiseDelay = 0.4f;

    // InvalidOperationError on an item not released since its last Init.
    void Init(IUiGameManager& manager, engine::Transform* followTransform, engine::Canvas& canvas,
              const engine::UiCamera& camera);
    void Show(const std::string& text, int size, float delay, float speed, HpHudType type);
    void Dispose() override;
    void Prepare() override;

    UiHpHudContainer* Container() const { return _container; }

    // A text over a character as the character view shows it: size 24, no delay, a rise of 1 s.
    static UiHpHudController& ShowText(IUiGameManager& manager, engine::Transform& over, engine::Canvas& canvas,
                                       const engine::UiCamera& camera, const std::string& text, HpHudType type);
    // A health change in its shortest culture-free form ("7", "2.5").
    static std::string AmountText(double amount);

protected:
    void OnAwake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    engine::Routine DelayedAnimation(float delay);
    engine::Routine Fade();
    void Animate();
    void UpdatePosition();
    void StopTweens();

    UiHpHudContainer* _container = nullptr;  // non-owning: on the same object
    float _speed = 1.0f;
    engine::Handle<engine::GameObject> _followTransform;
    engine::Canvas* _canvas = nullptr;          // non-owning: the HUD canvas outlives its popups
    const engine::UiCamera* _camera = nullptr;  // non-owning: the world camera's data
    bool _updatePos = false;
    std::map<HpHudType, engine::Color> _colors;
};

// The floating number's template: a group, a rising and popping node and its label.
ObjectTemplate UiHpHudTemplate();

}  // namespace game
