#pragma once

#include "engine/base/math.h"
#include "game/ui/kit/object_pool.h"

namespace engine {
class Canvas;
class GameObject;
class Image;
class Transform;
struct UiCamera;
}  // namespace engine

namespace game {

class FollowUi;
class ITsNow;

// What the pooled world widgets hold: a root that is shown over a target, moved by its widget.
struct WorldWidgetContainer {
    // Non-owning: the template's own parts.
    engine::GameObject* Root = nullptr;
    engine::Transform* RootTransform = nullptr;
    game::FollowUi* FollowUi = nullptr;
};

// A pooled bar over a character or object, filled on the game clock while something is unlocked,
// used or recharged; back in its pool once full.
class LootChestProgressBarController : public PoolItemController {
public:
    static constexpr const char* PoolKey = "loot_progress_bar";

    WorldWidgetContainer Container;
    engine::Image* ProgressBarImage = nullptr;  // non-owning: filled

    void Init(IUiGameManager& manager, engine::Canvas& canvas, const engine::UiCamera& camera);
    // A duration of 0 or less is full at once.
    void Show(engine::Transform& target, double duration, float scale, const engine::Vector3& offset);
    bool IsPlaing() const { return _started; }
    void Prepare() override;

protected:
    void Update() override;

private:
    void Fill(float amount);

    bool _started = false;
    double _duration = 0;
    double _elapsedTime = 0;
    double _lastTs = 0;
    const ITsNow* _clock = nullptr;  // non-owning: the game manager's
};

// A pooled mark over a world target.
class NotifyMarkerController : public PoolItemController {
public:
    WorldWidgetContainer Container;

    void Init(IUiGameManager& manager, engine::Canvas& canvas, const engine::UiCamera& camera);
    void Show(engine::Transform& target, float scale, const engine::Vector3& offset);
    void Hide();
    void Prepare() override;
};

// The ground ring under the current target.
class TargetController : public ControllerBase {
public:
    static constexpr float GroundHeight = 0.21f;

    // Non-owning, provided by the scene.
    engine::GameObject* Marker = nullptr;

    void Show(const engine::Vector3& position);
    void Show(const engine::Vector3& position, float scale);
    void Show(engine::Transform& target, float scale);
    void UpdateTargetTransformPosition();
    void StopFollow();
    void Hide();
    void Dispose() override { Hide(); }

protected:
    void Update() override;

private:
    engine::Handle<engine::GameObject> _target;
};

}  // namespace game
