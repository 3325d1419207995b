/*
 * Turns presses of the attack button into queued character actions and keeps its icon, gauges and
 * animation in step with the weapon and the visible target. Init has to run first: it stores the
 * context, subscribes to the action queue, target checker and weapon cell, and caches the two
 * character states. While the button is held, Step runs AttackStep, which queues a follow when the
 * target is out of range and otherwise an attack. _currentAttackAction holds the one in progress
 * and blocks another until it completes or something else takes the queue. The free functions
 * build the context and handle icons and press scaling.
 */
#include "game/ui/hud/attack_button.h"

#include <glm/glm.hpp>

#include "engine/base/errors.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/clip_player.h"
#include "engine/ui/graphic.h"
#include "game/battle/battle_controller.h"
#include "game/battle/character_controller.h"
#include "game/characters/actions/attack_location.h"
#include "game/characters/actions/follow_actions.h"
#include "game/characters/actions/weapon_attack_action.h"
#include "game/characters/character_model.h"
#include "game/characters/character_model_view.h"
#include "game/characters/entity_actions.h"
#include "game/characters/inventory/inventory_cells.h"
#include "game/characters/inventory/inventory_stacks.h"
#include "game/characters/views/inventory_views.h"
#include "game/characters/weapons/weapon_description.h"
#include "game/core/references.h"
#include "game/core/states.h"

namespace game {

namespace {

// A missing state throws here, during Init, so the state pointers cached there are valid once Init
// has finished.
IState& StateOf(CharacterModel& character, const std::string& id) {
    const auto* state = character.States()->Values().Find(id);
    if (!state) throw engine::KeyNotFoundError("the player's character has no state \"" + id + "\"");
    return **state;
}

void SetState(CharacterModel& character, IState* state, const std::string& id, bool active) {
    // Does nothing when the state already has the wanted value, so callers may repeat a call
    // without activating twice.
    if (state->Activated() == active) return;
    if (active)
        character.States()->Activate(id);
    else
        character.States()->Deactivate(id);
}

}  // namespace

// The context mostly holds raw pointers into the battle and its player view, so it must not be
// used after they are gone. Sprites is not filled in here; until it is set, StackIcon returns
// null.
ActionButtonsContext ActionButtonsContextOf(BattleController& battle) {
    CharacterController* view = battle.PlayerView();
    if (!view) throw engine::NullReferenceError("the battle has no view of the player's character");
    ActionButtonsContext context;
    context.Player = battle.Services().Player.get();
    context.Character = view->Model().get();
    context.View = view;
    context.ModelView = &view->ModelView();
    context.EnemyChecker = view->EnemyTargetChecker.get();
    context.UseChecker = view->UseTargetChecker.get();
    context.Location = std::make_shared<CharactersAttackLocation>(*battle.Location()->Characters());
    return context;
}

std::shared_ptr<const engine::Sprite> StackIcon(const ActionButtonsContext& context, const IInventoryStack& stack) {
    if (!context.Sprites) return nullptr;
    const auto* view = References::Instance().InventoryStackViews().Find(stack.Id());
    return view ? context.Sprites((*view)->Sprite()) : nullptr;
}

void ShowIcon(engine::Image* image, std::shared_ptr<const engine::Sprite> sprite) {
    // A null sprite leaves the previous picture in place, so a stack with no known view does not
    // blank the button.
    if (!image || !sprite) return;
    image->SetSprite(std::move(sprite));
    image->SetNativeSize();
}

void PressScale(engine::Transform* root, bool pressed) {
    if (root) root->SetLocalScale(engine::Vector3(pressed ? 0.9f : 1.0f));
}

void AttackController::Init(const ActionButtonsContext& context) {
    // Drops the subscriptions of an earlier Init, so that a repeated call does not handle each
    // event twice.
    _connections.DisconnectAll();
    _context = context;
    if (Container.Rounds) Container.Rounds->SetActive(false);
    _characterModel = context.Character;
    _actions = _characterModel->Actions().get();
    _connections += _actions->Changed().Subscribe([this](EntityActions&, IEntityAction& head) { QueueChanged(head); });
    _connections += context.EnemyChecker->OnVisionChange.Subscribe(
        [this](IEnemyTargetController* target) { OnVisionChange(target); });
    _weaponCell = context.ModelView->GetEquipCell("weapon");
    _connections += _weaponCell->StackAdded().Subscribe(
        [this](IInventoryCell&, const InventoryStackPtr& stack) { StackAdded(stack); });
    _connections += _weaponCell->StackRemoved().Subscribe([this](IInventoryCell&, const InventoryStackPtr&) { StackRemoved(); });
    // A weapon equipped before the subscription raises no event, so it is passed to the same
    // handler by hand.
    if (_weaponCell->Stack())
        StackAdded(_weaponCell->Stack());
    else
        ResetIcon();
    _attackpressedState = &StateOf(*_characterModel, "attack_pressed");
    _hasTargetState = &StateOf(*_characterModel, "has_target");
    _initialised = true;
    // Applies a target that was already in view. It must come after the StateOf calls, because
    // OnVisionChange writes through _hasTargetState.
    OnVisionChange(context.EnemyChecker->CurrentTarget());
}

void AttackController::StackAdded(const std::shared_ptr<IInventoryStack>& stack) {
    // Without this a replaced weapon would go on redrawing the button. One stack can be both
    // durable and rechargeable, so both casts below are tried.
    _stackConnections.DisconnectAll();
    _weaponStack = stack;
    if (auto durable = std::dynamic_pointer_cast<IDurabilityInventoryStack>(stack))
        _stackConnections += durable->DurabilityChanged().Subscribe(
            [this](IInventoryStack&, std::int32_t, std::int32_t) { ShowWeapon(); });
    if (auto weapon = std::dynamic_pointer_cast<WeaponInventoryStack>(stack))
        _stackConnections += weapon->RechargeChanged().Subscribe(
            [this](IInventoryStack&, std::int32_t, std::int32_t) { ShowWeapon(); });
    ShowWeapon();
}

void AttackController::StackRemoved() {
    _stackConnections.DisconnectAll();
    _weaponStack = nullptr;
    if (Container.Rounds) Container.Rounds->SetActive(false);
    ResetIcon();
}

void AttackController::ResetIcon() {
    ShowIcon(Container.IconSprite, Container.DefaultIconSprite);
    if (Container.DurabilitySprite) Container.DurabilitySprite->SetFillAmount(0.0f);
}

void AttackController::ShowWeapon() {
    const auto durable = std::dynamic_pointer_cast<IDurabilityInventoryStack>(_weaponStack);
    const auto weapon = std::dynamic_pointer_cast<WeaponInventoryStack>(_weaponStack);
    const auto description = _characterModel->Weapon();
    if (Container.Rounds) Container.Rounds->SetActive(weapon && description && description->IsRechargeable());
    // A weapon at zero durability gets the default icon and an empty gauge, and the test of the
    // maximum also guards the division. At 30 of 120 the gauge fills to 0.25; the casts to float
    // keep that from becoming an integer 0.
    const bool usable = durable && durable->MaxDurability() > 0 && durable->Durability() > 0;
    if (usable) {
        ShowIcon(Container.IconSprite, StackIcon(_context, *_weaponStack));
        if (Container.DurabilitySprite)
            Container.DurabilitySprite->SetFillAmount(static_cast<float>(durable->Durability()) /
                                                      static_cast<float>(durable->MaxDurability()));
    } else {
        ResetIcon();
    }
    // A maximum of 0 would divide by zero, so the recharge gauge is then left as it was.
    if (Container.Recharge && weapon && weapon->MaxRecharge() > 0)
        Container.Recharge->SetFillAmount(static_cast<float>(weapon->Recharge()) /
                                          static_cast<float>(weapon->MaxRecharge()));
}

void AttackController::OnVisionChange(IEnemyTargetController* target) {
    const bool available = target != nullptr;
    // The trigger fires only when availability flips; moving from one target to another does not
    // replay the animation.
    if (available != _isAvalable) {
        _isAvalable = available;
        if (Container.Animator) Container.Animator->SetTrigger(available ? "Show" : "Hide");
    }
    SetState(*_characterModel, _hasTargetState, "has_target", available);
}

void AttackController::OnEnable() {
    // Sends the current availability again, since OnVisionChange stays silent until the next flip.
    if (_initialised && Container.Animator) Container.Animator->SetTrigger(_isAvalable ? "Show" : "Hide");
}

void AttackController::OnDisable() {
    if (!_initialised) return;
    _pressed = false;
    _actionCompleted.Disconnect();
    // The completion handler is already disconnected and the member emptied by the move, so
    // whatever Cancel sets off finds no action in progress here.
    if (auto pending = std::move(_currentAttackAction)) pending->Cancel();
}

void AttackController::OnPointerDown() {
    PressScale(Container.RootTransform, true);
    _pressed = true;
    SetState(*_characterModel, _attackpressedState, "attack_pressed", true);
    // The target is remembered from the moment of the press; AttackStep keeps it for as long as it
    // passes CheckUse.
    _currentTarget = _context.EnemyChecker->CurrentTarget();
}

void AttackController::OnPointerUp() {
    PressScale(Container.RootTransform, false);
    // Release only stops new actions from starting; a follow or attack already queued goes on.
    _pressed = false;
    SetState(*_characterModel, _attackpressedState, "attack_pressed", false);
}

void AttackController::Update() { Step(static_cast<float>(Time().deltaTime)); }

void AttackController::Step(float deltaTime) {
    if (!_initialised) return;
    // The cooldown runs down before the early returns, so it also passes while the button is up or
    // an action is in progress.
    if (_attackCooldown > 0.0f) _attackCooldown -= deltaTime;
    if (_currentAttackAction || !_pressed) return;
    const auto& head = _actions->Peek();
    // AttackStep clears the queue, so it must not run while the head is unbreakable or blocks the
    // UI.
    if (head->Unbroken() || head->BlockUi()) return;
    AttackStep();
}

void AttackController::AttackStep() {
    // A target that fails CheckUse is replaced by the one currently seen, or by null. Null is a
    // valid outcome: the attack is then made without a target.
    if (!_currentTarget || !_currentTarget->CheckUse()) {
        IEnemyTargetController* seen = _context.EnemyChecker->CurrentTarget();
        _currentTarget = seen && seen->CheckUse() ? seen : nullptr;
    }
    const engine::Vector3 position = _characterModel->Position();
    const auto weapon = _characterModel->Weapon();
    CharacterModel* target = _currentTarget ? &_currentTarget->Model() : nullptr;
    // A weapon attack at the head is left to finish, so this check has to stand before Clear().
    if (std::dynamic_pointer_cast<IWeaponAttackAction>(_actions->Peek())) return;
    _actions->Clear();
    // With an attack range of 2 and a target 5 away, the character follows first. Without a target
    // or a weapon there is no range to test, and the code goes on to the attack.
    if (target && weapon && glm::distance(position, target->Position()) > weapon->AttackRange()) {
        const float speed = _context.View && _context.View->GetMaxSpeed() < 1.0f ? 0.5f : 1.0f;
        auto follow = std::make_shared<FollowAction>(*_characterModel, target, speed, true);
        follow->Init();
        _actionCompleted = follow->SubscribeCompleted([this](IEntityAction& action) { FollowCompleted(action); });
        // Set before Add, because QueueChanged would otherwise take the new head for a foreign
        // action and drop the press.
        _currentAttackAction = follow;
        _actions->Add(follow);
        return;
    }
    // While the cooldown lasts nothing is queued, and Step tries again next frame if the button is
    // still held.
    if (_attackCooldown <= 0.0f) MakeAttack(target);
}

void AttackController::MakeAttack(CharacterModel* target) {
    auto attack = MakeWeaponAttack(*_context.Character, _context.Player, _context.Location.get(), target, false);
    const auto& weapon = attack->Weapon();
    // Damage and ending times of 0.4 and 0.5 at a speed modifier of 1.5 give 0.6 - 0.1 = 0.5 s.
    // SpeedModifier() must not be zero.
    _attackCooldown = (weapon->AttackDamageTime() + weapon->AttackEndingTime()) / weapon->SpeedModifier() - 0.1f;
    _actionCompleted = attack->SubscribeCompleted([this](IEntityAction& action) { AttackCompleted(action); });
    _currentAttackAction = attack;
    _actions->Add(attack);
}

void AttackController::FollowCompleted(IEntityAction& action) {
    // Disconnected first, because MakeAttack stores the attack's own subscription in the same
    // member.
    _actionCompleted.Disconnect();
    const auto& follow = dynamic_cast<FollowAction&>(action);
    // A successful follow goes straight into the attack without waiting for the next frame.
    // Otherwise the slot is emptied and a held button makes Step decide anew.
    if (follow.Followed && _attackCooldown <= 0.0f)
        MakeAttack(&follow.Target());
    else
        _currentAttackAction = nullptr;
}

void AttackController::AttackCompleted(IEntityAction&) {
    _actionCompleted.Disconnect();
    _currentAttackAction = nullptr;
}

void AttackController::QueueChanged(IEntityAction& head) {
    // The button's own action and idle are expected at the head. Anything else means another
    // action took over, so the press is forgotten and the player must press again to attack.
    if (&head == _currentAttackAction.get() || head.Type() == "idle") return;
    _currentAttackAction = nullptr;
    _pressed = false;
}

void AttackController::Dispose() {
    // From here on Step, OnEnable and OnDisable return without acting. The current action is
    // released below but not cancelled.
    _initialised = false;
    _connections.DisconnectAll();
    _stackConnections.DisconnectAll();
    _actionCompleted.Disconnect();
    _currentAttackAction = nullptr;
    _weaponStack = nullptr;
    _weaponCell = nullptr;
    _currentTarget = nullptr;
}

}  // namespace game
