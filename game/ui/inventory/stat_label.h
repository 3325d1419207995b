#pragma once

#include <string>

#include "engine/base/math.h"
#include "engine/scene/routine.h"
#include "engine/scene/component.h"

namespace engine {
class ClipPlayer;
class Image;
class Label;
class Transform;
}  // namespace engine

namespace game {

// One animated number of the inventory screen's stats: a change is tinted in the increase or
// decrease colour while the "Stats_Show" clip plays.
class StatLabelComponent : public engine::Component {
public:
    static constexpr const char* ShowClip = "Stats_Show";

    // Set by the scene; all non-owning and optional.
    engine::ClipPlayer* AnimationStat = nullptr;
    engine::Label* AmountStat = nullptr;
    engine::Image* IconStat = nullptr;
    engine::Transform* CacheAmountTransform = nullptr;
    engine::Color DecreaseColor{0.86f, 0.24f, 0.2f, 1.0f};
    engine::Color IncreaseColor{0.3f, 0.85f, 0.3f, 1.0f};

    void InitCache();
    void Reset();
    void SetIntAmount(int amount);
    void SetFloatAmount(float amount);
    void SetIntAnimationAmount(int amount, bool isIncrease);
    void SetFloatAnimationAmount(float amount, bool isIncrease);

protected:
    void Awake() override { InitCache(); }
    void OnEnable() override { Reset(); }

private:
    void Animate(bool isIncrease);
    void Tint(const engine::Color& color);
    engine::Routine Show(engine::Color color);

    engine::Vector3 _defaultPosition{0.0f};
    engine::Vector3 _defaultScale{1.0f};
    engine::Quaternion _defaultRotation{1, 0, 0, 0};
    engine::Color _defaultTextColor;
    engine::RoutineHandle _show;
};

}  // namespace game
