/*
 * Provides the shared behaviour of the loading screens: a smoothed progress bar, alpha fades and a
 * label that shows the version or, after a click, the player's id. Update steps the bar only while
 * IsShow is set, whereas the fades are routines that derived classes start and stop. Both move by
 * MoveTowards, scaled with the frame time.
 */
#include "game/shell/loading/screen_loader_base.h"

#include <cmath>

#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"

namespace game {

float MoveTowards(float current, float target, float maxDelta) {
    // Landing exactly on the target prevents overshoot and lets the fade loops end: with a step of
    // 0.05, 0.2 goes to 0.25 and 0.98 goes to 1, not 1.03.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

void ScreenLoaderBase::Init(ILoadingHost* manager) {
    _manager = manager;
    SetVersion();
    if (UidButton) {
        _uidConnection.Disconnect();
        _uidConnection = UidButton->OnClick.Subscribe([this] { OnUidClick(); });
    }
}

void ScreenLoaderBase::Dispose() {
    StopAllRoutines();
    _uidConnection.Disconnect();
}

void ScreenLoaderBase::Show() {
    IsShow = true;
    SetVersion();
}

void ScreenLoaderBase::Hide() {
    // The bar is filled directly because clearing IsShow stops the step that would move it there.
    if (ProgressImage) ProgressImage->SetFillAmount(1.0f);
    IsShow = false;
}

void ScreenLoaderBase::Update() {
    if (IsShow) StepProgress(Time().deltaTime);
}

void ScreenLoaderBase::StepProgress(double deltaTime) {
    // OnUpdate runs first so that a target it raises already counts in this frame's move.
    OnUpdate();
    CurrentProgress = MoveTowards(CurrentProgress, Progress, ProgressSpeed * static_cast<float>(deltaTime));
    if (ProgressImage) ProgressImage->SetFillAmount(CurrentProgress);
}

void ScreenLoaderBase::SetVersion() {
    if (VersionLabel) VersionLabel->SetText("Beta v." + (_manager ? _manager->AppVersion() : std::string()));
}

void ScreenLoaderBase::OnUidClick() {
    // Before a profile exists there is no id to show; the label keeps the version line.
    if (!VersionLabel || !_manager) return;
    const auto uid = _manager->PlayerUid();
    if (!uid.empty()) VersionLabel->SetText(uid);
}

void ScreenLoaderBase::SetRootActive(bool active) {
    if (Root) Root->SetActive(active);
}

float ScreenLoaderBase::Alpha() const { return CanvasGroup ? CanvasGroup->Alpha() : _alpha; }

void ScreenLoaderBase::SetAlpha(float alpha) {
    _alpha = alpha;
    if (CanvasGroup) CanvasGroup->SetAlpha(alpha);
}

engine::Routine ScreenLoaderBase::FadeIn() {
    while (Alpha() < 1.0f) {
        // At FadeSpeed 2 a full fade takes half a second.
        SetAlpha(MoveTowards(Alpha(), 1.0f, FadeSpeed * static_cast<float>(Time().deltaTime)));
        co_await engine::NextFrame();
    }
}

engine::Routine ScreenLoaderBase::FadeOut() {
    while (Alpha() > 0.0f) {
        SetAlpha(MoveTowards(Alpha(), 0.0f, FadeSpeed * static_cast<float>(Time().deltaTime)));
        // Leaving before the wait switches the root off in the same frame in which the alpha
        // reaches zero.
        if (Alpha() <= 0.0f) break;
        co_await engine::NextFrame();
    }
    SetRootActive(false);
}

}  // namespace game
