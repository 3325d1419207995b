#include "game/ui/hud/button_animator.h"

#include <algorithm>

#include "engine/ui/canvas_group.h"
#include "engine/ui/clip_player.h"

namespace game {

void HudButtonAnimator::Update() {
    if (!Animator || !Group) return;
    // Both triggers in one frame: the later state wins, as the button raised them in that order.
    const bool show = Animator->ConsumeTrigger("Show");
    const bool hide = Animator->ConsumeTrigger("Hide");
    if (show || hide) {
        const auto& history = Animator->TriggerHistory();
        _shown = show && (!hide || (!history.empty() && history.back() == "Show"));
    }
    const float target = _shown ? 1.0f : HiddenAlpha;
    const float step = (1.0f - HiddenAlpha) * static_cast<float>(Time().deltaTime) / FadeSeconds;
    const float alpha = Group->Alpha();
    Group->SetAlpha(alpha < target ? std::min(alpha + step, target) : std::max(alpha - step, target));
}

}  // namespace game
