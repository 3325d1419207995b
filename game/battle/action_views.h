#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/event.h"
#include "engine/scene/scene_object.h"
#include "game/core/factory_builder.h"

namespace game {

class BattleController;
class CharacterAnimatorController;
class CharacterController;
class CharacterModel;
class CharacterModelView;
class FactoryBuilder;
class IEntityAction;
class IWeaponAttackAction;
class LootChestProgressBarController;
class WeaponView;
class MoveAction;

// The presentation of one queued action, built by the action's type. A view only follows its
// action's events; completing after a disposal and disposing twice are harmless.
class IActionView {
public:
    static constexpr std::string_view FamilyName = "IActionView";
    using FactoryArgs = FactoryArguments<BattleController*, CharacterController*, std::shared_ptr<IEntityAction>>;

    virtual ~IActionView() = default;
    virtual bool IsCompleted() const = 0;
    virtual bool IsPlaying() const = 0;
    virtual void Update() = 0;
    virtual void Dispose() = 0;
    virtual void Start() = 0;
};

// What every action view shares: its action's completion, its battle and its character's view.
class CharacterActionViewBase : public IActionView {
public:
    CharacterActionViewBase(BattleController* battle, CharacterController* character,
                            std::shared_ptr<IEntityAction> action);
    ~CharacterActionViewBase() override;
    CharacterActionViewBase(const CharacterActionViewBase&) = delete;
    CharacterActionViewBase& operator=(const CharacterActionViewBase&) = delete;

    bool IsCompleted() const override { return _completed; }
    bool IsPlaying() const override { return _playing; }
    void Update() override { OnUpdate(); }
    void Dispose() override;
    void Start() override;

    IEntityAction& Action() const { return *_action; }
    CharacterController& Character() const { return *_character; }
    BattleController* Battle() const { return _battle; }

protected:
    virtual void OnComplete() = 0;
    virtual void OnDispose() = 0;
    virtual void OnStart() {}
    virtual void OnUpdate() = 0;
    CharacterModel& Model() const;

private:
    BattleController* _battle;         // non-owning: the battle outlives its views
    CharacterController* _character;  // non-owning: the view that owns this one
    std::shared_ptr<IEntityAction> _action;
    std::shared_ptr<CharacterActionViewBase*> _alive = std::make_shared<CharacterActionViewBase*>(this);
    engine::Connection _completedConnection;
    bool _completed = false;
    bool _playing = false;
};

// A progress bar over the player's character while an action runs (a heal, a reload); given back
// to its pool when released while it still fills.
class HeldProgressBar {
public:
    void Show(CharacterController& character, double seconds);
    void Release();

private:
    engine::Handle<LootChestProgressBarController> _bar;
};

// Keeps the animation speed in step; nothing to finish.
class IdleActionView : public CharacterActionViewBase {
public:
    using CharacterActionViewBase::CharacterActionViewBase;

protected:
    void OnComplete() override {}
    void OnDispose() override {}
    void OnUpdate() override;
};

// Walking views whose movement the model makes: the weapon re-applied on start, the speed every frame.
class WalkActionView : public IdleActionView {
public:
    using IdleActionView::IdleActionView;

protected:
    void OnStart() override;
};

// Moves the body with the capsule on each of the action's ticks and writes the position back.
class MoveActionView : public CharacterActionViewBase {
public:
    MoveActionView(BattleController* battle, CharacterController* character, std::shared_ptr<IEntityAction> action);

    // One tick of the move with the simulation's dt: nothing for dt of 0 or less.
    void Tick(double deltaTime);

protected:
    void OnComplete() override { _tick.Disconnect(); }
    void OnDispose() override { _tick.Disconnect(); }
    void OnStart() override;
    void OnUpdate() override {}

private:
    MoveAction* _move;  // non-owning: held by the base
    engine::Connection _tick;
};

// Views of what a hit breaks off (a heal, opening a container): a hit on the character clears
// its whole queue, and the view's finish runs.
class InterruptibleActionView : public IdleActionView {
public:
    using IdleActionView::IdleActionView;

protected:
    void OnStart() override;
    void OnComplete() override { Finish(); }
    void OnDispose() override { Finish(); }
    // Ends the hit watch and the stance (forced unless a bot's), and shows the weapon again.
    virtual void Finish();
    virtual bool ForceStop() const { return true; }
    // The stance the view plays: opening a container.
    virtual void Animate(CharacterAnimatorController& animator);

private:
    engine::Connection _hit;
};

// The heal also finishes when its action is cleared or popped.
class HealActionView : public InterruptibleActionView {
public:
    using InterruptibleActionView::InterruptibleActionView;

protected:
    void OnStart() override;
    void Finish() override;
    void Animate(CharacterAnimatorController& animator) override;

private:
    engine::Connections _actionEvents;
    HeldProgressBar _bar;
};

// An attack: its sound, the character view's target while it runs, and each strike's verdict handed
// to the character view for the weapon's effects.
class AttackActionView : public IdleActionView {
public:
    AttackActionView(BattleController* battle, CharacterController* character, std::shared_ptr<IEntityAction> action);
    // The action may outlive a view dropped without its disposal.
    ~AttackActionView() override;

    // The sound of swing `index`: the recharge sound for a reload of a rechargeable weapon, else the
    // hit sound with a target, the empty-hit sound without one. An index past the end of the hit
    // sounds, or of a shorter empty-hit list, plays nothing.
    static std::string SoundOf(const WeaponView& view, std::int32_t index, bool rechargeableReload, bool hasTarget);
    // A broken weapon gives way to the first weapon of a quick slot, moved into the equipment cell
    // its tags fit; true when one was moved.
    static bool SwapInQuickWeapon(CharacterModelView& equipment, CharacterModel& character);

protected:
    void OnStart() override { StartAttack(true); }
    void OnComplete() override;
    void OnDispose() override;
    void StartAttack(bool recharge);
    virtual void OnHit(std::int32_t verdict);
    IWeaponAttackAction& Attack() const { return *_attack; }

private:
    IWeaponAttackAction* _attack;  // non-owning: held by the base
    engine::Connection _hit;
    engine::Connection _breakWeapon;
    HeldProgressBar _bar;
};

// A follow and strike: the attack starts when the character reaches its target.
class FollowAttackActionView : public AttackActionView {
public:
    FollowAttackActionView(BattleController* battle, CharacterController* character, std::shared_ptr<IEntityAction> action);

protected:
    void OnStart() override {}
    void OnComplete() override;
    void OnDispose() override;

private:
    engine::Connection _startAttack;
};

// The eleven action views in their registration order.
void RegisterActionViews(FactoryBuilder& factory);

}  // namespace game
