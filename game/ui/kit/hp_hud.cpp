/*
 * Runs a short text popup over a world transform. Init binds the target, canvas, camera and
 * colours, Show sets the text and start point, and Animate starts the rise, the scaling and the
 * fade together. The end of the rise calls Dispose, which stops everything before the base class
 * takes over. Prepare empties the colours, and that is what lets the next Init pass.
 */
#include "game/ui/kit/hp_hud.h"

#include <charconv>

#include "engine/base/errors.h"
#include "engine/base/random.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/label.h"
#include "game/ui/kit/objects_cache_manager.h"
#include "game/ui/kit/tween_animation.h"
#include "game/ui/kit/ui_extensions.h"
#include "game/ui/ui_game_manager.h"

namespace game {

void UiHpHudController::OnAwake() { _container = GetGameObject().GetComponent<UiHpHudContainer>(); }

void UiHpHudController::Init(IUiGameManager& manager, engine::Transform* followTransform, engine::Canvas& canvas,
                             const engine::UiCamera& camera) {
    // A filled colour table marks a popup that is in use. Both checks come before any change, so a
    // throw leaves the popup as it was.
    if (!_colors.empty()) throw engine::InvalidOperationError("hp popup initialised again before its release");
    if (!_container) throw engine::InvalidOperationError("hp popup without its container");
    InnerInit(manager);
    // Without a transform the handle stays empty, and UpdatePosition leaves the popup where it is.
    _followTransform = followTransform ? engine::Handle<engine::GameObject>(followTransform->GetGameObject())
                                       : engine::Handle<engine::GameObject>();
    _canvas = &canvas;
    _camera = &camera;
    _updatePos = true;
    _colors = {{HpHudType::Damage, _container->DamageColor},
               {HpHudType::DamageSelf, _container->DamageSelfColor},
               {HpHudType::Heal, _container->HealColor},
               {HpHudType::Notify, _container->NotifyColor}};
}

void UiHpHudController::Show(const std::string& text, int size, float delay, float speed, HpHudType type) {
    _speed = speed;
    if (_container->Label) {
        _container->Label->SetText(text);
        _container->Label->SetFontSize(static_cast<float>(size));
        const auto colour = _colors.find(type);
        if (colour != _colors.end()) _container->Label->SetColor(colour->second);
    }
    if (_container->TweenTransform) {
        // Presentation only: the scatter must not move the gameplay stream.
        engine::RandomSource& random = engine::Random::Presentation();
        // A Notify text starts at a fixed point; the other types are scattered, x from -50 to 50
        // and y from 150 to 180, so that several popups over one target overlap less.
        const engine::Vector3 start = type == HpHudType::Notify
                                          ? engine::Vector3(0.0f, 150.0f, 0.0f)
                                          : engine::Vector3(random.Range(-50.0f, 50.0f), random.Range(150.0f, 180.0f), 0.0f);
        _container->TweenTransform->SetLocalPosition(start);
    }
    if (_updatePos) UpdatePosition();
    if (delay > 0.0f) {
        // The object must be active for its routines to run; it stays invisible (alpha 0) until then.
        GetGameObject().SetActive(true);
        StartRoutine(DelayedAnimation(delay));
    } else {
        Animate();
    }
}

engine::Routine UiHpHudController::DelayedAnimation(float delay) {
    co_await engine::WaitForSeconds(delay);
    Animate();
}

void UiHpHudController::Animate() {
    if (_container->Group) _container->Group->SetAlpha(1.0f);
    if (LineAnimation* rise = _container->TweenPosition) {
        // The rise starts from the point Show has just set, so Show must place TweenTransform
        // before this runs.
        rise->From = _container->TweenTransform ? _container->TweenTransform->LocalPosition() : engine::Vector3(0.0f);
        rise->To = rise->From + engine::Vector3(0.0f, 30.0f, 0.0f);
        rise->Delay = RiseDelay;
        // The speed is used as a duration in the tween: a larger value makes the rise slower.
        rise->Duration = _speed;
        rise->Curve = engine::AnimationCurve{{0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f, 1.0f}};
        // Only this callback ends the popup by itself. A container without TweenPosition needs its
        // owner to call Dispose.
        rise->AddOnFinish([this](TweenAnimation&) { Dispose(); });
    }
    if (ScaleAnimation* pop = _container->TweenScale) {
        pop->From = {0.8f, 0.8f, 0.0f};
        pop->To = {1.2f, 1.2f, 1.2f};
        pop->Duration = 0.5f;
        pop->Delay = 0.0f;
        pop->Curve = engine::AnimationCurve{{0.0f, 0.0f, 2.0f, 2.0f}, {0.5f, 1.3f, 0.0f, 0.0f}, {4.0f, -2.0f, 0.0f, 0.0f}};
    }
    // Activation comes before the routine is started, because routines run only on an active
    // object. For a popup without delay this is where it is switched on.
    GetGameObject().SetActive(true);
    if (_container->TweenPosition) _container->TweenPosition->Play();
    if (_container->TweenScale) _container->TweenScale->Play();
    StartRoutine(Fade());
}

engine::Routine UiHpHudController::Fade() {
    co_await engine::WaitForSeconds(0.3);
    engine::CanvasGroup* group = _container->Group;
    while (group && group->Alpha() > 0.0f) {
        co_await engine::EndOfFrame();
        // Alpha falls from 1 to 0 in 0.6 seconds whatever the frame rate: a frame of 0.03 seconds
        // takes off 0.05, so 20 frames are needed. With the wait before it, the text is gone about
        // 0.9 seconds after Animate.
        group->SetAlpha(group->Alpha() - static_cast<float>(Time().deltaTime) / 0.6f);
    }
}

void UiHpHudController::LateUpdate() {
    if (_updatePos) UpdatePosition();
}

void UiHpHudController::UpdatePosition() {
    engine::GameObject* follow = _followTransform.Get();
    if (!follow || !_canvas || !_camera) return;
    engine::Transform& own = GetTransform();
    own.SetPosition(StringExtensionCanvasExtension::PositionFromTransfToRectTransf(*_canvas, follow->GetTransform().Position(),
                                                                                 *_camera));
    engine::Vector3 local = own.LocalPosition();
    local.z = 0.0f;
    own.SetLocalPosition(local);
}

// The popup disposes itself when its rise ends, so a caller should not hold on to the returned
// reference beyond that.
UiHpHudController& UiHpHudController::ShowText(IUiGameManager& manager, engine::Transform& over,
                                              engine::Canvas& canvas, const engine::UiCamera& camera,
                                              const std::string& text, HpHudType type) {
    auto& popup = manager.CacheManager().Take<UiHpHudController>(CacheType::Object, PoolKey);
    popup.Init(manager, &over, canvas, camera);
    popup.Show(text, 24, 0.0f, 1.0f, type);
    return popup;
}

std::string UiHpHudController::AmountText(double amount) {
    char text[32];
    // Without a precision, to_chars writes the shortest text that reads back as the same double,
    // so 3.0 becomes "3" and 12.5 stays "12.5". It adds no terminating zero, hence the string is
    // built from the written range.
    const auto written = std::to_chars(text, text + sizeof text, amount);
    return std::string(text, written.ptr);
}

void UiHpHudController::StopTweens() {
    if (!_container) return;
    if (_container->TweenPosition) _container->TweenPosition->Stop();
    if (_container->TweenScale) _container->TweenScale->Stop();
}

void UiHpHudController::Prepare() {
    _updatePos = false;
    // Alpha 0 keeps a reused popup invisible during a delay, when it is already active, until
    // Animate sets it to 1.
    if (_container && _container->Group) _container->Group->SetAlpha(0.0f);
    _colors.clear();
    PoolItemController::Prepare();
}

void UiHpHudController::Dispose() {
    _updatePos = false;
    StopTweens();
    // This also ends a DelayedAnimation still waiting, which would otherwise animate a popup that
    // has already been given up.
    StopAllRoutines();
    PoolItemController::Dispose();
}

void UiHpHudController::OnDestroy() {
    _updatePos = false;
    StopAllRoutines();
    StopTweens();
}

ObjectTemplate UiHpHudTemplate() {
    return {"HpHud", [](engine::GameObject& root) {
                engine::World& world = root.GetWorld();
                engine::RectTransform::Of(root).SetSizeDelta({0.0f, 0.0f});
                auto& group = root.AddComponent<engine::CanvasGroup>();
                group.SetAlpha(0.0f);
                group.SetBlocksRaycasts(false);
                // The root follows the target while this child carries the scatter, rise and
                // scale, so the two movements do not overwrite each other.
                engine::GameObject& tween = world.CreateGameObject("Tween", &root.GetTransform());
                engine::RectTransform::Of(tween).SetSizeDelta({240.0f, 60.0f});
                auto& rise = tween.AddComponent<LineAnimation>();
                // Animate takes From and To from the local position, so the tween has to work in
                // local space.
                rise.InLocal = true;
                auto& pop = tween.AddComponent<ScaleAnimation>();
                engine::GameObject& text = world.CreateGameObject("Label", &tween.GetTransform());
                engine::RectTransform::Of(text).Stretch();
                auto& label = text.AddComponent<engine::Label>();
                label.SetAlignment(engine::TextAnchor::MiddleCenter);
                label.SetRichText(false);
                label.SetRaycastTarget(false);
                auto& container = root.AddComponent<UiHpHudContainer>();
                container.Group = &group;
                container.Label = &label;
                container.TweenTransform = &tween.GetTransform();
                container.TweenScale = &pop;
                container.TweenPosition = &rise;
                // Added after the container, which OnAwake looks up on the same object and Init
                // requires.
                root.AddComponent<UiHpHudController>();
            }};
}

}  // namespace game
