/*
 * Drives three widgets that mark places in the world: a timed fill bar, a plain mark and a ground
 * ring. The bar and the mark share ShowOver and Reset, which turn their container's root and its
 * following on and off. Init has to come before Show, since it supplies the clock the bar reads
 * and sets up the follower. The bar then advances in Update until it is full and disposes itself,
 * while the ring reads its target's position again on each Update.
 */
#include "game/ui/hud/progress_bars.h"

#include <algorithm>

#include "engine/base/errors.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/graphic.h"
#include "game/core/ts_now.h"
#include "game/ui/kit/follow_ui.h"
#include "game/ui/ui_game_manager.h"

namespace game {

namespace {

void ShowOver(WorldWidgetContainer& container, engine::Transform& target, float scale, const engine::Vector3& offset) {
    if (container.RootTransform) {
        engine::Vector3 local = container.RootTransform->LocalScale();
        // Only x is replaced, and not multiplied, so a reused widget keeps its y and z and does
        // not pile up earlier scales.
        local.x = scale;
        container.RootTransform->SetLocalScale(local);
        container.RootTransform->SetLocalPosition(offset);
    }
    if (container.Root) container.Root->SetActive(true);
    if (container.FollowUi) container.FollowUi->Follow(target);
}

void Reset(WorldWidgetContainer& container) {
    if (container.FollowUi) container.FollowUi->Stop();
    if (container.Root) container.Root->SetActive(false);
}

}  // namespace

void LootChestProgressBarController::Init(IUiGameManager& manager, engine::Canvas& canvas,
                                          const engine::UiCamera& camera) {
    InnerInit(manager);
    _clock = manager.Clock();
    // Show and Update read the clock without a check, so a missing one has to stop here.
    if (!_clock) throw engine::InvalidOperationError("the progress bar needs the game clock");
    if (Container.FollowUi) Container.FollowUi->Init(canvas, camera);
}

void LootChestProgressBarController::Show(engine::Transform& target, double duration, float scale,
                                          const engine::Vector3& offset) {
    _started = true;
    _duration = duration;
    _elapsedTime = 0;
    // The first Update then adds only the time since Show; from the 0 left by Prepare it would add
    // the whole clock reading.
    _lastTs = _clock->Now();
    ShowOver(Container, target, scale, offset);
    Fill(0.0f);
}

void LootChestProgressBarController::Fill(float amount) {
    if (ProgressBarImage) ProgressBarImage->SetFillAmount(amount);
}

void LootChestProgressBarController::Update() {
    if (!_started) return;
    const double now = _clock->Now();
    // The cap makes the last division exactly 1, which the equality test below relies on: with a
    // duration of 2, 1.9 elapsed and a step of 0.3, 2.2 is cut to 2 and 2 / 2 ends the bar.
    _elapsedTime = std::min(_elapsedTime + (now - _lastTs), _duration);
    _lastTs = now;
    // Nothing to wait for: full at once, rather than never reaching a fill of exactly 1.
    const float fill = _duration > 0 ? static_cast<float>(_elapsedTime / _duration) : 1.0f;
    Fill(fill);
    if (fill == 1.0f) Dispose();
}

void LootChestProgressBarController::Prepare() {
    _started = false;
    _duration = _elapsedTime = _lastTs = 0;
    Reset(Container);
    Fill(0.0f);
    PoolItemController::Prepare();
}

void NotifyMarkerController::Init(IUiGameManager& manager, engine::Canvas& canvas, const engine::UiCamera& camera) {
    InnerInit(manager);
    if (Container.FollowUi) Container.FollowUi->Init(canvas, camera);
}

void NotifyMarkerController::Show(engine::Transform& target, float scale, const engine::Vector3& offset) {
    ShowOver(Container, target, scale, offset);
}

// Hides the root but leaves the follower running; Prepare stops it through Reset.
void NotifyMarkerController::Hide() {
    if (Container.Root) Container.Root->SetActive(false);
}

void NotifyMarkerController::Prepare() {
    Reset(Container);
    PoolItemController::Prepare();
}

void TargetController::Show(const engine::Vector3& position) {
    // A target still held would let the next Update move the marker away from this fixed position.
    StopFollow();
    if (!Marker) return;
    Marker->GetTransform().SetPosition(position);
    Marker->SetActive(true);
}

void TargetController::Show(const engine::Vector3& position, float scale) {
    if (Marker) Marker->GetTransform().SetLocalScale(engine::Vector3(scale));
    Show(position);
}

void TargetController::Show(engine::Transform& target, float scale) {
    _target = engine::Handle<engine::GameObject>(target.GetGameObject());
    if (!Marker) return;
    Marker->GetTransform().SetLocalScale(engine::Vector3(scale));
    if (!Marker->ActiveSelf()) Marker->SetActive(true);
    UpdateTargetTransformPosition();
}

void TargetController::UpdateTargetTransformPosition() {
    engine::GameObject* target = _target.Get();
    if (!target || !Marker) return;
    const engine::Vector3 at = target->GetTransform().Position();
    // The height comes from the constant, not the target: one at (3, 1.5, 7) puts the ring at (3,
    // 0.21, 7).
    Marker->GetTransform().SetPosition(engine::Vector3(at.x, GroundHeight, at.z));
}

void TargetController::Update() { UpdateTargetTransformPosition(); }

void TargetController::StopFollow() { _target = {}; }

void TargetController::Hide() {
    StopFollow();
    if (Marker && Marker->ActiveSelf()) Marker->SetActive(false);
}

}  // namespace game
