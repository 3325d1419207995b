/*
 * Queues short texts and shows them as fading lines, in three separate flows. The two status-bar
 * lines and the screen-top notices each have a Feed routine that polls a queue and hands over one
 * entry at a time; the floating notices have no queue and are driven by their own delay. Text,
 * colours and timing are set when a notice is shown, and tween finish handlers then mark a line
 * free or send a notice back to its pool. Init has to run before Show, because it fills the colour
 * map that Show reads.
 */
#include "game/ui/hud/notifications.h"

#include <algorithm>

#include "engine/base/errors.h"
#include "engine/input/input.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/kit/objects_cache_manager.h"
#include "game/ui/kit/tween_animation.h"
#include "game/ui/ui_game_manager.h"

namespace game {

namespace {

// Good is a fixed green here, while the other two come from the caller. The status-bar lines don't
// use this and take their Good colour from a field.
std::map<NotifyHudType, engine::Color> NoticeColors(engine::Color bad, engine::Color neutral) {
    return {{NotifyHudType::Bad, bad}, {NotifyHudType::Good, engine::Color{0.0f, 1.0f, 0.0f, 1.0f}},
            {NotifyHudType::Neutral, neutral}};
}

// Lifts a limited notification's block; runs as a routine of the block's owner, so the flag lives
// as long as the routine does.
engine::Routine Unblock(bool* blocked) {
    co_await engine::WaitForSeconds(NotifyLimitSeconds);
    *blocked = false;
}

// One animation serves both the fade-in and the fade-out, so every value is set anew before each
// play.
void PlayAlpha(AlphaAnimation& alpha, float delay, float duration, float from, float to) {
    alpha.Delay = delay;
    alpha.Duration = duration;
    alpha.From = from;
    alpha.To = to;
    alpha.Play();
}

}  // namespace

void FollowNotifyItemController::Init() {
    _colors = {{NotifyHudType::Bad, BadColor}, {NotifyHudType::Good, GoodColor}, {NotifyHudType::Neutral, NeutralColor}};
}

// Chained through finish handlers: the fade-in and the underline start together, and the
// underline's end starts the held fade-out. With both animations set the line is busy for 0.6 +
// 1.0 + 0.3 = 1.9 seconds, and Feed passes it over while IsAnimated is set.
void FollowNotifyItemController::Show(const game::Notify& notify) {
    IsAnimated = true;
    if (Label) {
        Label->SetText(notify.Text);
        Label->SetColor(_colors.at(notify.HudType));
    }
    if (AlphaAnimation) PlayAlpha(*AlphaAnimation, 0.0f, 0.2f, 0.0f, 1.0f);
    if (!LineAnimation) {
        // With no underline no finish handler would clear the flag, so the line is free again at
        // once and its text stays until the next Show.
        IsAnimated = false;
        return;
    }
    LineAnimation->Duration = 0.6f;
    LineAnimation->AddOnFinish([this](TweenAnimation&) {
        if (!AlphaAnimation) {
            IsAnimated = false;
            return;
        }
        // Added only now, not at the start of Show: the fade-in plays on this same animation, and
        // its end at 0.2 s would free the line while the underline is still running.
        AlphaAnimation->AddOnFinish([this](TweenAnimation&) { IsAnimated = false; });
        PlayAlpha(*AlphaAnimation, 1.0f, 0.3f, 1.0f, 0.0f);
    });
    LineAnimation->Play();
}

void FollowNotifyItemController::Dispose() {
    if (AlphaAnimation) AlphaAnimation->Stop();
    if (LineAnimation) LineAnimation->Stop();
}

void FollowNotifyController::Init() {
    if (NotifyItem1) NotifyItem1->Init();
    if (NotifyItem2) NotifyItem2->Init();
    StopAllRoutines();
    // Stopping the routines also ends a pending Unblock, which would otherwise leave the flag set
    // and drop each later limited notification.
    _bloked = false;
    StartRoutine(Feed());
}

void FollowNotifyController::Notify(const std::string& text, NotifyHudType type) {
    _notyfyQueue.push_back(game::Notify{text, type});
}

void FollowNotifyController::NotifyLimited(const std::string& text, NotifyHudType type) {
    // A dropped call doesn't prolong the block. With one accepted at 0 s, another at 1.5 s is lost
    // and one at 2.1 s passes. Plain Notify ignores the flag.
    if (_bloked) return;
    _bloked = true;
    StartRoutine(Unblock(&_bloked));
    Notify(text, type);
}

// Hands over at most one entry per poll, preferring the first line. While both lines are busy or
// unset the entry stays at the front, so order is kept and nothing is lost.
engine::Routine FollowNotifyController::Feed() {
    while (true) {
        const bool free1 = NotifyItem1 && !NotifyItem1->IsAnimated;
        const bool free2 = NotifyItem2 && !NotifyItem2->IsAnimated;
        if (!_notyfyQueue.empty() && (free1 || free2)) {
            const game::Notify next = _notyfyQueue.front();
            _notyfyQueue.pop_front();
            (free1 ? NotifyItem1 : NotifyItem2)->Show(next);
        }
        co_await engine::WaitForSeconds(PollSeconds);
    }
}

void FollowNotifyController::Dispose() {
    if (NotifyItem1) NotifyItem1->Dispose();
    if (NotifyItem2) NotifyItem2->Dispose();
    StopAllRoutines();
}

void NotifyHudController::Init(IUiGameManager& manager) {
    InnerInit(manager);
    _colors = NoticeColors(BadColor, NeutralColor);
}

// Needs Init since the last Prepare: Prepare empties the colours, and at() throws
// std::out_of_range for a missing type.
void NotifyHudController::Show(const std::string& text, NotifyHudType type) {
    if (Label) {
        Label->SetText(text);
        Label->SetColor(_colors.at(type));
    }
    GetGameObject().SetActive(true);
    if (!AlphaAnimation) return;
    AlphaAnimation->AddOnFinish([this](TweenAnimation&) { Dispose(); });
    AlphaAnimation->Play();
}

// Feed waits this long before its next entry, so notices follow each other instead of overlapping.
// Without an animation it is zero.
float NotifyHudController::ShowSeconds() const { return AlphaAnimation ? AlphaAnimation->Duration : 0.0f; }

void NotifyHudController::Dispose() {
    if (AlphaAnimation) AlphaAnimation->Stop();
    PoolItemController::Dispose();
}

void NotifyHudController::Prepare() {
    if (AlphaAnimation) AlphaAnimation->Stop();
    // Keeps a reused notice invisible until its animation raises the alpha again.
    if (Group) Group->SetAlpha(0.0f);
    _colors.clear();
    PoolItemController::Prepare();
}

void NotificationController::Init(IUiGameManager& manager) {
    _manager = &manager;
    // Taken once from the screen height, 60 below the upper edge when measured from the centre: a
    // height of 1080 gives 540 - 60 = 480. A later change of height counts only after another
    // Init.
    _pos = engine::Vector3(0.0f, static_cast<float>(manager.Input().ScreenHeight() / 2 - 60), 0.0f);
    StopAllRoutines();
    StartRoutine(Feed());
}

void NotificationController::Notify(const std::string& text, NotifyHudType type, bool isLimited) {
    if (isLimited) {
        // The block runs from the moment of queueing, not of showing, so a limited notice can
        // still be waiting in the queue when the next one is accepted.
        if (_bloked) return;
        _bloked = true;
        StartRoutine(Unblock(&_bloked));
    }
    _notyfyQueue.push_back(game::Notify{text, type});
}

engine::Routine NotificationController::Feed() {
    while (true) {
        double wait = PollSeconds;
        if (_notyfyQueue.empty()) {
            // Forgetting the last text on an empty queue lets the same message appear again later.
            _lastStr.clear();
        } else {
            const game::Notify next = _notyfyQueue.front();
            _notyfyQueue.pop_front();
            // A repeat is taken off the queue but not shown, and costs only the 0.3 s poll. For A,
            // A, B the second A is skipped and B follows one poll later.
            if (next.Text != _lastStr) wait = Show(next);
            _lastStr = next.Text;
        }
        co_await engine::WaitForSeconds(wait);
    }
}

double NotificationController::Show(const game::Notify& notify) {
    auto& notice = _manager->CacheManager().Take<NotifyHudController>(CacheType::Object, NotifyHudController::PoolKey);
    notice.Init(*_manager);
    notice.GetTransform().SetLocalPosition(_pos);
    notice.Show(notify.Text, notify.HudType);
    return notice.ShowSeconds();
}

void NotificationController::Dispose() { StopAllRoutines(); }

void UiNotifyHudController::OnAwake() { _container = GetGameObject().GetComponent<UiNotifyHudContainer>(); }

void UiNotifyHudController::Init(IUiGameManager& manager) {
    // Show, Appear and Fade use the container unchecked and rely on this test. StopTweens and
    // Prepare check it themselves, so they also work without a container.
    if (!_container) throw engine::InvalidOperationError("floating notice without its container");
    InnerInit(manager);
    _colors = NoticeColors(_container->BadColor, _container->NeutralColor);
}

void UiNotifyHudController::Show(const std::string& text, int size, float delay, float speed, NotifyHudType type) {
    _speed = speed;
    if (_container->Label) {
        _container->Label->SetText(text);
        _container->Label->SetFontSize(static_cast<float>(size));
        _container->Label->SetColor(_colors.at(type));
    }
    // Back to the origin, where the rise begins, so that a reused notice doesn't start from where
    // it last stopped.
    if (_container->TweenTransform) _container->TweenTransform->SetLocalPosition(engine::Vector3(0.0f));
    // Active for the wait's routine; invisible (alpha 0) until it ends.
    GetGameObject().SetActive(true);
    StartRoutine(Appear(delay));
}

engine::Routine UiNotifyHudController::Appear(float delay) {
    if (delay > 0.0f) co_await engine::WaitForSeconds(delay);
    if (_container->Group) _container->Group->SetAlpha(1.0f);
    if (LineAnimation* rise = _container->TweenPosition) {
        rise->From = engine::Vector3(0.0f);
        rise->To = _container->Offset;
        // The tween's own delay is taken out of the total, so that delay and movement together
        // last _speed: 1.5 with a delay of 0.2 leaves 1.3 seconds of movement.
        rise->Duration = _speed - rise->Delay;
        rise->AddOnFinish([this](TweenAnimation&) { Dispose(); });
        rise->Play();
    }
    StartRoutine(Fade());
}

engine::Routine UiNotifyHudController::Fade() {
    co_await engine::WaitForSeconds(_container->AlphaDelay);
    engine::CanvasGroup* group = _container->Group;
    // The fade starts AlphaDelay late and is shortened by as much, so it ends about when the rise
    // does: a speed of 1.0 and a delay of 0.1 give 0.9 seconds. The lower bound keeps the divisor
    // positive when the speed is no longer than the delay.
    const float seconds = std::max(0.01f, _speed - _container->AlphaDelay);
    while (group && group->Alpha() > 0.0f) {
        // Waits first, so that each step subtracts the time of a new frame. At 60 frames a second
        // a 0.9 second fade loses about 0.0185 a frame.
        co_await engine::NextFrame();
        group->SetAlpha(group->Alpha() - static_cast<float>(Time().deltaTime) / seconds);
    }
}

void UiNotifyHudController::StopTweens() {
    if (_container && _container->TweenPosition) _container->TweenPosition->Stop();
}

void UiNotifyHudController::Dispose() {
    // Ends Appear and Fade before the object goes back, so that neither changes the alpha or
    // starts a rise on a pooled notice.
    StopAllRoutines();
    StopTweens();
    PoolItemController::Dispose();
}

void UiNotifyHudController::Prepare() {
    if (_container && _container->Group) _container->Group->SetAlpha(0.0f);
    _colors.clear();
    PoolItemController::Prepare();
}

ObjectTemplate NotifyHudTemplate() {
    return {"NotifyHud", [](engine::GameObject& root) {
                engine::RectTransform::Of(root).SetSizeDelta({600.0f, 60.0f});
                auto& group = root.AddComponent<engine::CanvasGroup>();
                group.SetAlpha(0.0f);
                // Lets clicks through to whatever lies under the notice.
                group.SetBlocksRaycasts(false);
                auto& alpha = root.AddComponent<AlphaAnimation>();
                alpha.CanvasGroup = &group;
                // Up at once, held, then gone: one curve over the whole showing.
                alpha.From = 0.0f;
                alpha.To = 1.0f;
                // Also the time the queue is held, through ShowSeconds. Over 2 seconds the curve
                // is fully up at 0.2 s, starts down at 1.6 s and is gone at 2 s.
                alpha.Duration = 2.0f;
                alpha.Curve = engine::AnimationCurve{{0.0f, 0.0f, 0.0f, 0.0f},
                                                     {0.1f, 1.0f, 0.0f, 0.0f},
                                                     {0.8f, 1.0f, 0.0f, 0.0f},
                                                     {1.0f, 0.0f, 0.0f, 0.0f}};
                engine::GameObject& text = root.GetWorld().CreateGameObject("Label", &root.GetTransform());
                engine::RectTransform::Of(text).SetSizeDelta({600.0f, 60.0f});
                auto& label = text.AddComponent<engine::Label>();
                label.SetFontSize(30.0f);
                label.SetAlignment(engine::TextAnchor::MiddleCenter);
                label.SetRaycastTarget(false);
                auto& notice = root.AddComponent<NotifyHudController>();
                notice.Group = &group;
                notice.Label = &label;
                notice.AlphaAnimation = &alpha;
            }};
}

}  // namespace game
