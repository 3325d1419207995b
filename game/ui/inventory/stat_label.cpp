/*
 * Shows one stat number and, when it changes, tints it until its clip has played. InitCache stores
 * the scene's pose and text colour at Awake, and Reset returns to them whenever the component is
 * enabled or a new animation starts. InitCache has to run first, or Reset would apply the plain
 * member defaults.
 */
#include "game/ui/inventory/stat_label.h"

#include <cstdio>

#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/clip_player.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"

namespace game {

void StatLabelComponent::InitCache() {
    if (CacheAmountTransform) {
        _defaultPosition = CacheAmountTransform->LocalPosition();
        _defaultScale = CacheAmountTransform->LocalScale();
        _defaultRotation = CacheAmountTransform->LocalRotation();
    }
    if (AmountStat) _defaultTextColor = AmountStat->GetColor();
}

void StatLabelComponent::Reset() {
    StopRoutine(_show);
    if (CacheAmountTransform) {
        CacheAmountTransform->SetLocalPosition(_defaultPosition);
        CacheAmountTransform->SetLocalScale(_defaultScale);
        CacheAmountTransform->SetLocalRotation(_defaultRotation);
    }
    Tint(_defaultTextColor);
}

void StatLabelComponent::Tint(const engine::Color& color) {
    if (AmountStat) AmountStat->SetColor(color);
    if (IconStat) IconStat->SetColor(color);
}

void StatLabelComponent::SetIntAmount(int amount) {
    if (AmountStat) AmountStat->SetText(std::to_string(amount));
}

void StatLabelComponent::SetFloatAmount(float amount) {
    char text[64];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(amount));
    if (AmountStat) AmountStat->SetText(text);
}

// Reset stops a Show that is still running; otherwise the older routine would put the default
// colour back in the middle of the new animation.
void StatLabelComponent::SetIntAnimationAmount(int amount, bool isIncrease) {
    Reset();
    SetIntAmount(amount);
    Animate(isIncrease);
}

void StatLabelComponent::SetFloatAnimationAmount(float amount, bool isIncrease) {
    Reset();
    SetFloatAmount(amount);
    Animate(isIncrease);
}

// The callers set the text before this step, so a label that is hidden now still gets the right
// amount, only without the animation.
void StatLabelComponent::Animate(bool isIncrease) {
    const auto* target = AmountStat ? &AmountStat->GetGameObject() : &GetGameObject();
    if (!target->ActiveInHierarchy() || !GetGameObject().ActiveInHierarchy()) return;
    _show = StartRoutine(Show(isIncrease ? IncreaseColor : DecreaseColor));
}

engine::Routine StatLabelComponent::Show(engine::Color color) {
    Tint(color);
    // Without a clip player there is nothing to wait for, and the default colour returns at once.
    if (AnimationStat) {
        AnimationStat->Play(ShowClip);
        while (AnimationStat->IsPlaying()) co_await engine::EndOfFrame{};
    }
    Tint(_defaultTextColor);
}

}  // namespace game
