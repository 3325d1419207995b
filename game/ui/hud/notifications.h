#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>

#include "engine/base/math.h"
#include "engine/scene/routine.h"
#include "game/ui/kit/controller_base.h"
#include "game/ui/kit/object_pool.h"

namespace engine {
class CanvasGroup;
class Label;
class Transform;
}  // namespace engine

namespace game {

class AlphaAnimation;
class IUiGameManager;
class LineAnimation;
class ScaleAnimation;

// The colour kind of a notification.
enum class NotifyHudType : std::int32_t { Bad = 0, Good = 1, Neutral = 2 };

struct Notify {
    std::string Text;
    NotifyHudType HudType = NotifyHudType::Neutral;
};

// Limited notifications pass at most once per this many seconds.
inline constexpr double NotifyLimitSeconds = 2.0;

// One notification line over the player: fades in with its underline, holds, fades out.
class FollowNotifyItemController : public ControllerBase {
public:
    bool IsAnimated = false;
    // Non-owning, provided by the scene.
    engine::Label* Label = nullptr;
    game::AlphaAnimation* AlphaAnimation = nullptr;
    game::LineAnimation* LineAnimation = nullptr;
    engine::Color BadColor{0.95f, 0.3f, 0.25f, 1.0f};
    engine::Color GoodColor{0.4f, 0.92f, 0.38f, 1.0f};
    engine::Color NeutralColor{1.0f, 1.0f, 1.0f, 1.0f};

    void Init();
    // Busy for the underline's 0.6 s, then 1 s and the 0.3 s fade-out.
    void Show(const game::Notify& notify);
    void Dispose() override;

private:
    std::map<NotifyHudType, engine::Color> _colors;
};

// The two notification lines of the status bar, fed from a queue every 0.5 s.
class FollowNotifyController : public ControllerBase {
public:
    static constexpr double PollSeconds = 0.5;

    // Non-owning, provided by the scene.
    FollowNotifyItemController* NotifyItem1 = nullptr;
    FollowNotifyItemController* NotifyItem2 = nullptr;

    void Init();
    void Notify(const std::string& text, NotifyHudType type);
    // Dropped while a limited notification was queued in the last two seconds.
    void NotifyLimited(const std::string& text, NotifyHudType type);
    // Stops the lines and the routines; the queue keeps what it holds.
    void Dispose() override;

    std::size_t QueuedCount() const { return _notyfyQueue.size(); }

private:
    engine::Routine Feed();

    std::deque<game::Notify> _notyfyQueue;
    bool _bloked = false;
};

// A pooled notice of the screen-top queue.
class NotifyHudController : public PoolItemController {
public:
    static constexpr const char* PoolKey = "notify_hud";

    // Non-owning: the template's own parts.
    engine::CanvasGroup* Group = nullptr;
    engine::Label* Label = nullptr;
    game::AlphaAnimation* AlphaAnimation = nullptr;
    engine::Color BadColor{0.95f, 0.3f, 0.25f, 1.0f};
    engine::Color NeutralColor{1.0f, 1.0f, 1.0f, 1.0f};

    void Init(IUiGameManager& manager);
    // Shows the text in the type's colour and returns to the pool when its fade ends.
    void Show(const std::string& text, NotifyHudType type);
    float ShowSeconds() const;
    void Dispose() override;
    void Prepare() override;

private:
    std::map<NotifyHudType, engine::Color> _colors;
};

// The queue of notices at the top of the screen. The same text twice in a row is shown once
// unless the queue ran empty between them.
class NotificationController : public ControllerBase {
public:
    static constexpr double PollSeconds = 0.3;

    void Init(IUiGameManager& manager);
    void Notify(const std::string& text, NotifyHudType type, bool isLimited);
    void Dispose() override;

private:
    engine::Routine Feed();
    // How long the shown notice holds the queue.
    double Show(const game::Notify& notify);

    IUiGameManager* _manager = nullptr;  // non-owning
    bool _bloked = false;
    std::deque<game::Notify> _notyfyQueue;
    engine::Vector3 _pos{0.0f};
    std::string _lastStr;
};

// What the floating notice's template holds.
class UiNotifyHudContainer : public engine::Component {
public:
    // Non-owning: components of the same template.
    engine::CanvasGroup* Group = nullptr;
    engine::Label* Label = nullptr;
    engine::Transform* TweenTransform = nullptr;  // the moving part
    ScaleAnimation* TweenScale = nullptr;
    LineAnimation* TweenPosition = nullptr;
    engine::Color BadColor{0.95f, 0.3f, 0.25f, 1.0f};
    engine::Color NeutralColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Vector3 Offset{0.0f, 100.0f, 0.0f};
    float AlphaDelay = 0.1f;
};

// A pooled floating notice: after its delay it rises to its offset over the given time, fading out,
// and returns to its pool when the rise ends.
class UiNotifyHudController : public PoolItemController {
public:
    void Init(IUiGameManager& manager);
    void Show(const std::string& text, int size, float delay, float speed, NotifyHudType type);
    void Dispose() override;
    void Prepare() override;

protected:
    void OnAwake() override;

private:
    engine::Routine Appear(float delay);
    engine::Routine Fade();
    void StopTweens();

    UiNotifyHudContainer* _container = nullptr;  // non-owning: on the same object
    std::map<NotifyHudType, engine::Color> _colors;
    float _speed = 1.0f;
};

// The notice template of the screen-top queue, for the "notify_hud" pool.
ObjectTemplate NotifyHudTemplate();

}  // namespace game
