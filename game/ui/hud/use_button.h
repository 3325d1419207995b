#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/base/event.h"
#include "engine/base/math.h"
#include "game/battle/target_checker.h"
#include "game/ui/hud/attack_button.h"
#include "game/ui/kit/controller_base.h"

namespace engine {
class Canvas;
class Image;
class Transform;
class UiAnimator;
struct Sprite;
struct UiCamera;
}  // namespace engine

namespace game {

class IEntity;
class IEntityAction;
class IInventories;
class IUiGameManager;
class LootChestProgressBarController;
class UnlockLootObjectAction;
class UnlockModel;

// Something the use button walks up to: its standing point lies on the way to the box its
// collider bounds.
class IUseSite : public virtual IUseTargetController {
public:
    virtual engine::Vector3 BoundsSize() const = 0;
};

// How a container looks while it is opened.
struct UseContainerLook {
    std::string UnlockSound;
    std::string LootSound;
    float ProgressBarScale = 1.0f;
    engine::Vector3 ProgressBarOffset{0.0f};
};

// A lockable container of the location ("loot") or of a building ("chest"); their views
// implement it.
class IUseContainerTarget : public IUseSite {
public:
    // The entity holding the "unlock" model.
    virtual std::shared_ptr<IEntity> Entity() = 0;
    // The entity handed to the unlock; none for a building's container.
    virtual std::shared_ptr<IEntity> LootEntity() = 0;
    virtual std::shared_ptr<IInventories> Inventories() = 0;
    virtual UseContainerLook Look() = 0;
    // The lid opens once the loot is shown; nothing for a container without one.
    virtual void SetOpen() {}
};

// A character's body as the use button opens it.
class IUseBodyTarget : public IUseSite {
public:
    virtual CharacterModel& Model() = 0;
    virtual std::shared_ptr<IInventories> Inventories() = 0;
    virtual const std::string& LootSound() = 0;
};

// What a use ends in, and how it sounds: the overlay's loot screen and the HUD's sound.
class IUseFeedback {
public:
    virtual ~IUseFeedback() = default;
    virtual void OpenLoot(std::shared_ptr<IInventories> inventories) = 0;
    virtual void PlaySound(const std::string& id) = 0;
};

// The loot screen of the overlay dialogs and the game manager's sound.
class OverlayUseFeedback final : public IUseFeedback {
public:
    explicit OverlayUseFeedback(IUiGameManager& manager) : _manager(manager) {}
    void OpenLoot(std::shared_ptr<IInventories> inventories) override;
    void PlaySound(const std::string& id) override;

private:
    IUiGameManager& _manager;
};

// Where the progress bars of an unlock are drawn.
struct UseBarPlace {
    IUiGameManager* Manager = nullptr;
    engine::Canvas* Canvas = nullptr;
    const engine::UiCamera* Camera = nullptr;
};

// One way of using a target: walk to its standing point, then act on it.
class UseBehaviorBase {
public:
    UseBehaviorBase(const ActionButtonsContext& context, IUseFeedback& feedback) : _context(context), _feedback(feedback) {}
    virtual ~UseBehaviorBase() = default;
    UseBehaviorBase(const UseBehaviorBase&) = delete;
    UseBehaviorBase& operator=(const UseBehaviorBase&) = delete;

    // Raised with the action the button waits for.
    engine::Event<const std::shared_ptr<IEntityAction>&> OnSetCurrentAction;
    bool IsSinglTap = true;

    virtual bool Check() { return true; }
    void CreateAction(IUseTargetController* target);
    engine::Vector3 GetSourcePosition(IUseSite& target) const;
    virtual void Dispose();

protected:
    // The walk (or none) has arrived: act on `CurrentTarget`.
    virtual void Action() = 0;
    void Face(engine::Vector3 position);

    ActionButtonsContext _context;
    IUseFeedback& _feedback;
    IUseTargetController* CurrentTarget = nullptr;

private:
    engine::Connection _walkCompleted;
    engine::Connection _walkCanceled;
};

// Opens a character's body.
class UseCharacterBehavior final : public UseBehaviorBase {
public:
    using UseBehaviorBase::UseBehaviorBase;

protected:
    void Action() override;
};

// Opens a container, after its timed unlock while it is locked.
class UseProcessBehaviour final : public UseBehaviorBase {
public:
    UseProcessBehaviour(const ActionButtonsContext& context, IUseFeedback& feedback, UseBarPlace bars)
        : UseBehaviorBase(context, feedback), _bars(bars) {}
    void Dispose() override;
    LootChestProgressBarController* ProgressBar() const { return _progressBar; }

protected:
    void Action() override;

private:
    void OnUnlockEnded(bool completed);
    void OnUnlockComplete();
    void ReleaseBar();

    UseBarPlace _bars;
    IUseContainerTarget* _container = nullptr;
    std::shared_ptr<UnlockModel> _unlock;
    std::shared_ptr<UnlockLootObjectAction> _unlockingAction;
    LootChestProgressBarController* _progressBar = nullptr;
    engine::Connections _unlockConnections;
};

struct UseContainer {
    // Non-owning, provided by the scene; each may be absent.
    engine::Transform* RootTransform = nullptr;
    engine::Image* IconSprite = nullptr;
    // The icon always shown.
    std::shared_ptr<const engine::Sprite> DefaultSprite;
    engine::UiAnimator* Animator = nullptr;
};

// The use button: one press walks the player's character to the target in sight and opens it.
class UseController : public ControllerBase {
public:
    UseContainer Container;

    void Init(const ActionButtonsContext& context, IUseFeedback& feedback, UseBarPlace bars);
    void Dispose() override;
    void OnPointerDown();
    void OnPointerUp();
    // One frame of the button.
    void Step();

    bool IsActive() const { return _isActive; }
    bool Pressed() const { return _pressed; }
    const std::shared_ptr<IEntityAction>& CurrentAction() const { return _currentAction; }
    UseBehaviorBase& Behavior(const std::string& tag) const;

protected:
    void Update() override { Step(); }
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnVisionChange(IUseTargetController* target);

    ActionButtonsContext _context;
    IUseFeedback* _feedback = nullptr;
    std::map<std::string, std::shared_ptr<UseBehaviorBase>> _useBehaviors;
    IUseTargetController* _currentTarget = nullptr;
    std::shared_ptr<IEntityAction> _currentAction;
    engine::Connections _connections;
    bool _pressed = false;
    bool _lastPressed = false;
    bool _isActive = false;
    bool _initialised = false;
};

}  // namespace game
