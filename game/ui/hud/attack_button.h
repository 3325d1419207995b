#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/base/event.h"
#include "game/battle/target_checker.h"
#include "game/ui/kit/controller_base.h"

namespace engine {
class UiAnimator;
class GameObject;
class Image;
class Transform;
struct Sprite;
}  // namespace engine

namespace game {

class BattleController;
class CharacterModel;
class CharacterModelView;
class EntityActions;
class FollowAction;
class IAttackLocation;
class IEntityAction;
class IInventoryStack;
class IPlayerCharacterView;
class IState;
class IWeaponAttackAction;
class Player;
class TagInventoryCell;

// What the action buttons reach of the running battle: the player's character, its view's
// equipment and target checkers, and what a weapon attack is built with.
struct ActionButtonsContext {
    game::Player* Player = nullptr;                  // may be null outside a profile
    CharacterModel* Character = nullptr;        // non-owning: the battle's
    IPlayerCharacterView* View = nullptr;       // its speed cap
    CharacterModelView* ModelView = nullptr;    // its equipment by tag
    TargetCheckerController<IEnemyTargetController>* EnemyChecker = nullptr;
    TargetCheckerController<IUseTargetController>* UseChecker = nullptr;
    std::shared_ptr<IAttackLocation> Location;
    // A loaded sprite by its key, for the items' icons; without it the buttons keep their own.
    std::function<std::shared_ptr<const engine::Sprite>(const std::string&)> Sprites;
};

// The icon of the inventory stack's item as the action buttons show it, or null.
std::shared_ptr<const engine::Sprite> StackIcon(const ActionButtonsContext& context, const IInventoryStack& stack);
// Shows the sprite on the image at its own size.
void ShowIcon(engine::Image* image, std::shared_ptr<const engine::Sprite> sprite);

// The context of the player's character of a running battle; the battle keeps every part alive
// while its HUD runs. NullReferenceError without a player's view.
ActionButtonsContext ActionButtonsContextOf(BattleController& battle);

// Scales a button's root while the finger is down.
void PressScale(engine::Transform* root, bool pressed);

struct AttackContainer {
    // Non-owning, provided by the scene; each may be absent.
    engine::Transform* RootTransform = nullptr;
    engine::Image* IconSprite = nullptr;
    engine::Image* DurabilitySprite = nullptr;
    // The icon shown without a usable weapon.
    std::shared_ptr<const engine::Sprite> DefaultIconSprite;
    engine::UiAnimator* Animator = nullptr;
    engine::GameObject* Rounds = nullptr;
    engine::Image* Recharge = nullptr;
};

// The attack button: while held it walks the player's character to the enemy in sight and strikes
// it again and again, each strike waiting out the weapon's own timing.
class AttackController : public ControllerBase {
public:
    AttackContainer Container;

    void Init(const ActionButtonsContext& context);
    void Dispose() override;
    void OnPointerDown();
    void OnPointerUp();

    bool IsAvailable() const { return _isAvalable; }
    bool Pressed() const { return _pressed; }
    float AttackCooldown() const { return _attackCooldown; }
    const std::shared_ptr<IEntityAction>& CurrentAttackAction() const { return _currentAttackAction; }

    // One frame of the button.
    void Step(float deltaTime);

protected:
    void Update() override;
    void OnEnable() override;
    // Hidden with the HUD: the hold ends and a pending walk or strike is dropped.
    void OnDisable() override;

private:
    void OnVisionChange(IEnemyTargetController* target);
    void AttackStep();
    void MakeAttack(CharacterModel* target);
    void FollowCompleted(IEntityAction& action);
    void AttackCompleted(IEntityAction& action);
    void QueueChanged(IEntityAction& head);
    void StackAdded(const std::shared_ptr<IInventoryStack>& stack);
    void StackRemoved();
    void ShowWeapon();
    void ResetIcon();

    ActionButtonsContext _context;
    CharacterModel* _characterModel = nullptr;
    EntityActions* _actions = nullptr;
    std::shared_ptr<TagInventoryCell> _weaponCell;
    std::shared_ptr<IInventoryStack> _weaponStack;
    IEnemyTargetController* _currentTarget = nullptr;
    std::shared_ptr<IEntityAction> _currentAttackAction;
    engine::Connection _actionCompleted;
    IState* _attackpressedState = nullptr;
    IState* _hasTargetState = nullptr;
    engine::Connections _connections;
    engine::Connections _stackConnections;
    float _attackCooldown = 0;
    bool _pressed = false;
    bool _isAvalable = false;
    bool _initialised = false;
};

}  // namespace game
