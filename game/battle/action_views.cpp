/*
 * Presents a character's queued actions through animation, weapon stance, sound and progress bars,
 * and moves the character's capsule for move actions. A view is built for one action and listens
 * to that action's events; Start begins the presentation, and completion or Dispose ends it. The
 * base class keeps the completion subscription and the playing and completed flags, and derived
 * views fill in the hooks it calls. Handlers in derived views capture the view itself, so their
 * subscriptions must not outlive it. The registration at the end ties action names to view
 * classes.
 */
#include "game/battle/action_views.h"

#include <charconv>
#include <utility>

#include "engine/base/errors.h"
#include "engine/physics/character_controller.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "game/battle/battle_controller.h"
#include "game/battle/character_controller.h"
#include "game/battle/presentation/character_animator_controller.h"
#include "game/characters/actions/follow_attack_action.h"
#include "game/characters/actions/weapon_attack_action.h"
#include "game/characters/character_model.h"
#include "game/characters/character_model_view.h"
#include "game/characters/inventory/inventory_cells.h"
#include "game/characters/inventory/inventory_interfaces.h"
#include "game/characters/weapons/weapon_description.h"
#include "game/core/references.h"
#include "game/shell/sound/sound_manager.h"
#include "game/characters/entity_action.h"
#include "game/characters/entity_actions.h"
#include "game/characters/heal_action.h"
#include "game/characters/simple_actions.h"
#include "game/characters/views/inventory_views.h"
#include "game/ui/hud/progress_bars.h"

namespace game {

void HeldProgressBar::Show(CharacterController& character, double seconds) {
    // Without this, a second Show would leave the earlier bar running with nothing left to dispose
    // it.
    Release();
    _bar = character.ShowProgressBar(seconds);
}

void HeldProgressBar::Release() {
    // Only a bar that is still playing is disposed; one that has ended is simply forgotten.
    if (auto* bar = _bar.Get(); bar && bar->IsPlaing()) bar->Dispose();
    _bar = nullptr;
}

CharacterActionViewBase::CharacterActionViewBase(BattleController* battle, CharacterController* character,
                                                 std::shared_ptr<IEntityAction> action)
    : _battle(battle), _character(character), _action(std::move(action)) {
    // The initialisers only store the pointers, so a missing character or action is caught before
    // anything reads through it. The battle is not required here, and the attack view tests for
    // it.
    if (!_character || !_action) throw engine::ArgumentNullError("an action view needs its character's view and its action");
    // The queue pops a completed action and announces the next head inside the completion, so the
    // character view may drop this view before its own handler is called: the handler then finds
    // the view gone and does nothing.
    _completedConnection = _action->SubscribeCompleted([alive = std::weak_ptr<CharacterActionViewBase*>(_alive)](IEntityAction&) {
        const auto self = alive.lock();
        // Both tests are needed: the lock fails once the shared cell is freed, while the inner
        // pointer is already null during the rest of the view's destruction.
        if (!self || !*self) return;
        auto& view = **self;
        // The hook runs while the view still counts as playing. It must not destroy the view,
        // because the flags are written afterwards and the locked cell does not own the view.
        view.OnComplete();
        view._completed = true;
        view._playing = false;
    });
}

CharacterActionViewBase::~CharacterActionViewBase() {
    *_alive = nullptr;
    _completedConnection.Disconnect();
}

void CharacterActionViewBase::Start() {
    _playing = true;
    OnStart();
}

void CharacterActionViewBase::Dispose() {
    _playing = false;
    // Disconnected before the hook, so a later completion cannot reach a disposed view. The
    // completed flag is left alone, which keeps a disposed view distinct from a finished one.
    _completedConnection.Disconnect();
    OnDispose();
}

CharacterModel& CharacterActionViewBase::Model() const { return *_character->Model(); }

void IdleActionView::OnUpdate() { Character().UpdateSpeed(); }

void WalkActionView::OnStart() { Character().UpdateCurrentWeapon(false); }

MoveActionView::MoveActionView(BattleController* battle, CharacterController* character,
                               std::shared_ptr<IEntityAction> action)
    : CharacterActionViewBase(battle, character, std::move(action)), _move(dynamic_cast<MoveAction*>(&Action())) {
    // The base is constructed first, so Action() is usable in the initialiser. Keeping the cast
    // pointer spares a cast on every tick.
    if (!_move) throw engine::InvalidCastError("the \"move\" view needs a move action");
    // Movement follows the action's own tick rather than the view's update.
    _tick = _move->OnTick().Subscribe([this](double dt) { Tick(dt); });
}

void MoveActionView::OnStart() { Character().UpdateCurrentWeapon(false); }

void MoveActionView::Tick(double deltaTime) {
    // A step without elapsed time changes neither the position nor the reported speed.
    if (deltaTime <= 0) return;
    auto* container = Character().Container();
    auto* capsule = container ? container->CharacterMove.Get() : nullptr;
    auto* root = container ? container->Transfrom.Get() : nullptr;
    if (!capsule || !root) return;
    auto& model = Model();
    capsule->SetEnabled(true);
    const float speed = _move->GetSpeed(model);
    capsule->SimpleMove(_move->Direction * speed);
    // The model still holds the position of the previous tick, since only the capsule has moved so
    // far. Read after SetPosition, it would make every step look like zero.
    const auto before = model.Position();
    Character().UpdateSpeed();
    model.SetPosition(root->GetTransform().LocalPosition(), false);
    model.SetRotation({0.0f, _move->Angle, 0.0f});
    const auto moved = model.Position() - before;
    // The speed reported is that of real movement: a character blocked by a wall gets 0 although
    // its direction is still set. The limit applies to the squared length, so steps below about
    // 0.0032 count as standing; a step of 0.05 squares to 0.0025 and keeps the speed.
    model.ChangeSpeed(glm::dot(moved, moved) >= 1e-5f ? speed : 0.0f);
}

void InterruptibleActionView::Animate(CharacterAnimatorController& animator) { animator.UseContainer(); }

void InterruptibleActionView::OnStart() {
    // A repeated start replaces the earlier subscription, so one hit does not interrupt twice.
    _hit.Disconnect();
    _hit = Model().OnHit().Subscribe(
        [this](CharacterModel& character, std::int32_t, engine::Vector3, const WeaponDescription*, std::int32_t,
               const std::string&) {
            // Finished first: the queue's clear makes the character view drop this view.
            Finish();
            character.Actions()->Clear();
        });
    if (auto* animator = Character().Animator()) Animate(*animator);
}

void InterruptibleActionView::Finish() {
    // Disconnected first, so a further hit no longer clears the queue on behalf of an action whose
    // presentation has ended.
    _hit.Disconnect();
    if (auto* animator = Character().Animator()) {
        // ForceStop lets a subclass choose between cutting the stance and letting it run out.
        animator->StopActionStance(ForceStop());
        animator->ActivateWeapon(true);
    }
}

void HealActionView::OnStart() {
    auto* heal = dynamic_cast<HealAction*>(&Action());
    // The battle's own character gets a progress bar for the length of the heal. Any other
    // character plays the stack's use sound instead, provided that a view exists for the stack's
    // id.
    if (Character().Model() == Battle()->Character()) {
        if (heal) _bar.Show(Character(), heal->Duration());
    } else if (heal && heal->Stack()) {
        if (const auto* view = Battle()->Services().References->InventoryStackViews().Find(heal->Stack()->Id()))
            Character().PlaySound((*view)->SoundUse());
    }
    InterruptibleActionView::OnStart();
    // Cleared before subscribing, so starting again does not leave two sets of handlers.
    _actionEvents.DisconnectAll();
    // The action may leave the queue completed, cleared or popped, and several of these events can
    // concern the same action. The first to arrive runs Finish, which drops all three
    // subscriptions.
    _actionEvents += Action().SubscribeCompleted([this](IEntityAction&) { Finish(); });
    _actionEvents += Action().Cleared().Subscribe([this](IEntityAction&) { Finish(); });
    _actionEvents += Action().Poped().Subscribe([this](IEntityAction&) { Finish(); });
}

void HealActionView::Animate(CharacterAnimatorController& animator) { animator.Heal(); }

void HealActionView::Finish() {
    InterruptibleActionView::Finish();
    _actionEvents.DisconnectAll();
    _bar.Release();
}

AttackActionView::AttackActionView(BattleController* battle, CharacterController* character,
                                   std::shared_ptr<IEntityAction> action)
    : IdleActionView(battle, character, std::move(action)), _attack(dynamic_cast<IWeaponAttackAction*>(&Action())) {
    if (!_attack) throw engine::InvalidCastError("an attack view needs a weapon attack, not \"" + Action().Type() + "\"");
    // Subscribed at construction rather than at the start of the attack, so no early hit or weapon
    // break is missed.
    _hit = _attack->OnHit().Subscribe([this](std::int32_t verdict) { OnHit(verdict); });
    _breakWeapon = _attack->OnBreakWeapon().Subscribe([this](IWeaponAttackAction&) {
        // Without a replacement weapon there is no swap, and so no sound either.
        if (!SwapInQuickWeapon(Character().ModelView(), Model())) return;
        if (auto* sound = Battle() ? Battle()->Services().Sound : nullptr) sound->PlaySound("sounds_other_take_loot", false);
    });
}

// The handlers capture this view, so they are also dropped when it is destroyed without Dispose.
AttackActionView::~AttackActionView() {
    _hit.Disconnect();
    _breakWeapon.Disconnect();
}

// Takes the first quick cell holding a weapon and moves that weapon to the first equipment cell
// whose tag it carries, searching part by part. Returns true only after a move. Later quick cells
// are not tried when this weapon fits nowhere.
bool AttackActionView::SwapInQuickWeapon(CharacterModelView& equipment, CharacterModel& character) {
    for (const auto& [tag, cell] : equipment.Equip()) {
        if (tag.find("quick") == std::string::npos) continue;
        const auto stack = cell->Stack();
        // Empty quick cells and those holding other kinds of items are passed over.
        if (!stack || stack->Type() != "weapon") continue;
        auto& equip = *character.Equip();
        const auto& parts = equip.InventoryParts();
        for (std::size_t p = 0; p < parts.size(); ++p) {
            const auto& cells = parts[p]->Cells();
            for (std::size_t c = 0; c < cells.size(); ++c) {
                const auto* target = dynamic_cast<const TagInventoryCell*>(cells[c].get());
                if (!target || !stack->Tags().contains(target->Tag())) continue;
                // A quick cell's id is its index in the first part.
                std::int32_t from = 0;
                const auto& id = cell->Id();
                const auto [end, error] = std::from_chars(id.data(), id.data() + id.size(), from);
                // The whole id must be a number. For "2a" from_chars reads 2 without an error, and
                // only the end test notices the rest.
                if (error != std::errc() || end != id.data() + id.size())
                    throw engine::FormatError("the quick cell \"" + id + "\" has no index for an id");
                equip.DragItemTo(0, from, equip, static_cast<std::int32_t>(p), static_cast<std::int32_t>(c), true);
                return true;
            }
        }
        return false;
    }
    return false;
}

std::string AttackActionView::SoundOf(const WeaponView& view, std::int32_t index, bool rechargeableReload,
                                      bool hasTarget) {
    // The sign is tested before the cast, because -1 would turn into a huge unsigned index. An
    // index outside the hit sounds gives no sound, even for a recharge.
    if (index < 0 || static_cast<std::size_t>(index) >= view.HitSounds().size()) return {};
    const auto i = static_cast<std::size_t>(index);
    if (rechargeableReload) return view.RechargeableSoundId();
    if (hasTarget) return view.HitSounds()[i];
    // The list of empty-hit sounds may be shorter: with three hit sounds and two empty ones, index
    // 2 without a target gives an empty string.
    return i < view.HitEmptySounds().size() ? view.HitEmptySounds()[i] : std::string();
}

void AttackActionView::StartAttack(bool recharge) {
    const auto& weapon = _attack->Weapon();
    const auto* battle = Battle();
    if (weapon && battle) {
        if (const auto* view = battle->Services().References->WeaponViews().Find(weapon->Id()))
            Character().PlaySound(SoundOf(*view, _attack->CurrentIndexState(),
                                          recharge && _attack->HitState() == 100 && weapon->IsRechargeable(),
                                          _attack->Target() != nullptr));
    }
    // The character's stat and the weapon's modifier multiply; without a weapon the modifier
    // counts as 1.
    float attackSpeed = static_cast<float>((*Model().Stats())["attack_speed_modifier"].Amount()) *
                        (weapon ? weapon->SpeedModifier() : 1.0f);
    if (recharge && _attack->IsRecharge() && weapon && weapon->RechargingTime() > 0) {
        // The bar is shown before attackSpeed is divided below, since it needs the undivided
        // value. A speed of 2 and a recharging time of 4 give a bar of 4 / 2 = 2 seconds and an
        // animation speed of 2 / 4 = 0.5. Testing for a positive speed avoids dividing by zero.
        if (attackSpeed > 0 && Character().Model() == battle->Character())
            _bar.Show(Character(), weapon->RechargingTime() / attackSpeed);
        attackSpeed /= weapon->RechargingTime();
    }
    Character().UpdateCurrentWeapon(false);
    if (auto* animator = Character().Animator()) {
        animator->SetAttackSpeed(attackSpeed);
        animator->Attack(_attack->HitState());
    }
    // A target that has no view in this battle leaves the shown target unchanged.
    if (auto* target = _attack->Target(); target && battle)
        if (auto* targetView = battle->ViewOf(*target)) Character().Target.SetItem(targetView);
}

void AttackActionView::OnHit(std::int32_t verdict) { Character().TargetHit(static_cast<StrikeVerdict>(verdict)); }

// Completion clears only the shown target. The hit and break subscriptions last until Dispose or
// destruction.
void AttackActionView::OnComplete() { Character().Target.SetItem(nullptr); }
void AttackActionView::OnDispose() {
    _bar.Release();
    _hit.Disconnect();
    _breakWeapon.Disconnect();
    Character().Target.SetItem(nullptr);
    // Only a recharge has its stance cut here; the animation of any other attack is left to run.
    if (_attack->IsRecharge())
        if (auto* animator = Character().Animator()) animator->StopActionStance(true);
}

FollowAttackActionView::FollowAttackActionView(BattleController* battle, CharacterController* character,
                                               std::shared_ptr<IEntityAction> action)
    : AttackActionView(battle, character, std::move(action)) {
    auto* follow = dynamic_cast<FollowAttackAction*>(&Attack());
    if (!follow) throw engine::InvalidCastError("the \"follow_attack\" view needs a follow attack");
    // The attack's sound and animation wait for the action's own signal, which may come well after
    // the view was built, while the character is still following.
    _startAttack = follow->OnStartAttack().Subscribe([this] {
        // Disconnected before the attack starts, so a second signal does not play it again.
        _startAttack.Disconnect();
        StartAttack(false);
    });
}

void FollowAttackActionView::OnComplete() {
    // An action that ends before its attack began must not start the presentation afterwards.
    _startAttack.Disconnect();
    AttackActionView::OnComplete();
}

void FollowAttackActionView::OnDispose() {
    _startAttack.Disconnect();
    AttackActionView::OnDispose();
}

namespace {

using UnlockLootObjectActionView = InterruptibleActionView;

// A bot's unlock lets its stance run out rather than cutting it.
class BotUnlockLootObjectActionView final : public InterruptibleActionView {
public:
    using InterruptibleActionView::InterruptibleActionView;

protected:
    // Finish hands this value to StopActionStance.
    bool ForceStop() const override { return false; }
};
using MovePathActionView = WalkActionView;
using SimpleFollowActionView = WalkActionView;
using FollowActionView = WalkActionView;

}  // namespace

// The names registered here select the view class for an action. "move_path", "simple_follow",
// "follow" and "follow_straight" all lead to WalkActionView through aliases, so a change to that
// class affects four kinds of action.
void RegisterActionViews(FactoryBuilder& factory) {
    factory.AddVariant<IActionView, UnlockLootObjectActionView>("unlock_loot");
    factory.AddVariant<IActionView, IdleActionView>("idle");
    factory.AddVariant<IActionView, MoveActionView>("move");
    factory.AddVariant<IActionView, MovePathActionView>("move_path");
    factory.AddVariant<IActionView, AttackActionView>("simple_attack");
    factory.AddVariant<IActionView, FollowAttackActionView>("follow_attack");
    factory.AddVariant<IActionView, SimpleFollowActionView>("simple_follow");
    factory.AddVariant<IActionView, FollowActionView>("follow");
    factory.AddVariant<IActionView, FollowActionView>("follow_straight");
    factory.AddVariant<IActionView, HealActionView>("heal");
    factory.AddVariant<IActionView, BotUnlockLootObjectActionView>("bot_unlock_loot");
}

}  // namespace game
