#pragma once

#include "engine/scene/component.h"

namespace engine {
class CanvasGroup;
class UiAnimator;
}  // namespace engine

namespace game {

// Plays an action button's "Show" and "Hide" triggers: the button fades to full strength while it
// has something to act on and dims while it has not, so that the player still sees where it lies.
class HudButtonAnimator : public engine::Component {
public:
    static constexpr float FadeSeconds = 0.15f;
    static constexpr float HiddenAlpha = 0.35f;

    // Non-owning, on the button's object.
    engine::UiAnimator* Animator = nullptr;
    engine::CanvasGroup* Group = nullptr;

    bool Shown() const { return _shown; }

protected:
    void Update() override;

private:
    bool _shown = false;
};

}  // namespace game
