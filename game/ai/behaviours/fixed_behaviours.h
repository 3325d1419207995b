/*
 * Declares what a bot can do with a chosen target: attack it, follow it, switch weapons between
 * strikes, run from it, or pick one of two nested behaviours by a requirement. The description
 * classes are built from content nodes and expose their data only through const accessors, while
 * the behaviour classes hold the per-character state. In the attack family, Update hands the
 * description, the selector and the tick's player, location and character to Step, and subclasses
 * vary the outcome through CheckPlayerDetected, PreAttackAction and PostAttackAction. Those hooks
 * get little or nothing as arguments, so they read the tick's objects from the base's pointers.
 */
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/event.h"
#include "game/ai/behaviours.h"
#include "game/ai/selectors/target_selectors.h"
#include "game/ai/weighted_choice.h"
#include "game/rules/argument_generator.h"
#include "game/rules/requirement.h"
#include "game/rules/reward.h"

namespace game {

// A forward declaration is enough, because the header only takes the action by reference.
class IEntityAction;

// "target": the selector that picks whom to attack; "speed_modifier" of the walk there.
class AttackBehaviourDescription : public BehaviourDescription {
public:
    explicit AttackBehaviourDescription(const RawNodePtr& node);
    const std::shared_ptr<const ITargetSelectorDescription>& Target() const { return _target; }
    float SpeedModifier() const { return _speedModifier; }

private:
    std::shared_ptr<const ITargetSelectorDescription> _target;
    // Has no initialiser, so the constructor must set it on every path.
    float _speedModifier;
};

// "detect_requirement" decides whether the target is seen; "detect_reward" and "undetect_reward"
// follow the verdict on every tick.
class DetectPlayerBehaviourDescription final : public AttackBehaviourDescription {
public:
    explicit DetectPlayerBehaviourDescription(const RawNodePtr& node);
    // The three accessors dereference without a check, so the constructor must leave all three
    // pointers set.
    const IRequirement& DetectRequirement() const { return *_detectRequirement; }
    const IReward& DetectReward() const { return *_detectReward; }
    const IReward& UndetectReward() const { return *_undetectReward; }

private:
    std::shared_ptr<const IRequirement> _detectRequirement;
    std::shared_ptr<const IReward> _detectReward;
    std::shared_ptr<const IReward> _undetectReward;
};

// "weapons": weapon id to weight, in content order; after each attack one is drawn as the default.
class SwitchWeaponAttackBehaviourDescription : public AttackBehaviourDescription {
public:
    explicit SwitchWeaponAttackBehaviourDescription(const RawNodePtr& node);
    // Returns a reference to the field, so WeightedIds must be the very type of _weapons; a
    // converted type would bind to a temporary that dies on return.
    const WeightedIds& Weapons() const { return _weapons; }
    float TotalWeightSum() const { return _totalWeightSum; }

private:
    // A vector of pairs keeps the content order, on which a running sum depends. Weights 1 and 3
    // sum to 1 and then 4, so a draw of 0.5 falls to the first weapon and one of 2.5 to the
    // second.
    std::vector<std::pair<std::string, float>> _weapons;
    float _totalWeightSum = 0;
};

// Adds no data. It is a type of its own so that the follow behaviour's template argument differs
// from that of the detect one.
class SwitchWeaponFollowBehaviourDescription final : public SwitchWeaponAttackBehaviourDescription {
public:
    using SwitchWeaponAttackBehaviourDescription::SwitchWeaponAttackBehaviourDescription;
};

// Shares no detection base with DetectPlayerBehaviourDescription and has no reward for the unseen
// case, so the two detect behaviours each need their own CheckPlayerDetected.
class SwitchWeaponDetectBehaviourDescription final : public SwitchWeaponAttackBehaviourDescription {
public:
    explicit SwitchWeaponDetectBehaviourDescription(const RawNodePtr& node);
    const IRequirement& DetectRequirement() const { return *_detectRequirement; }
    const IReward& DetectReward() const { return *_detectReward; }

private:
    std::shared_ptr<const IRequirement> _detectRequirement;
    std::shared_ptr<const IReward> _detectReward;
};

// "critical" runs while "requirement" holds for the "requirement_target", "regular" otherwise.
class RequirementElseBehaviourDescription final : public BehaviourDescription {
public:
    explicit RequirementElseBehaviourDescription(const RawNodePtr& node);
    const std::shared_ptr<const ITargetSelectorDescription>& RequirementTarget() const { return _requirementTarget; }
    const IRequirement& Requirement() const { return *_requirement; }
    const std::shared_ptr<const IBehaviourDescription>& Regular() const { return _regular; }
    const std::shared_ptr<const IBehaviourDescription>& Critical() const { return _critical; }

private:
    std::shared_ptr<const ITargetSelectorDescription> _requirementTarget;
    std::shared_ptr<const IRequirement> _requirement;
    // Both branches are kept as descriptions of the general interface, so either may be any kind
    // of behaviour, even another requirement-else.
    std::shared_ptr<const IBehaviourDescription> _regular;
    std::shared_ptr<const IBehaviourDescription> _critical;
};

// Flight of "radius" metres away from the attacker, turned by up to half of "angle" either way.
class RunAwayFromAttackBehaviourDescription final : public BehaviourDescription {
public:
    explicit RunAwayFromAttackBehaviourDescription(const RawNodePtr& node);
    const std::shared_ptr<const ITargetSelectorDescription>& Target() const { return _target; }
    const IArgumentGenerator& TargetArgumentGenerator() const { return *_targetArgumentGenerator; }
    const IRequirement& StartRunRequirement() const { return *_startRunRequirement; }
    const IRequirement& TargetRequirement() const { return *_targetRequirement; }
    const IReward& StartRunReward() const { return *_startRunReward; }
    float Radius() const { return _radius; }
    float Angle() const { return _angle; }
    float SpeedModifier() const { return _speedModifier; }

private:
    std::shared_ptr<const ITargetSelectorDescription> _target;
    std::shared_ptr<const IArgumentGenerator> _targetArgumentGenerator;
    std::shared_ptr<const IRequirement> _startRunRequirement;
    std::shared_ptr<const IRequirement> _targetRequirement;
    std::shared_ptr<const IReward> _startRunReward;
    float _radius;
    // The full width of the spread: with 60 the flight turns by at most 30 to either side.
    float _angle;
    float _speedModifier;
};

// Pick a target, walk to it, strike it with the current weapon. The follow walk's completion
// handler goes away with the walk however it ends, and with the behaviour.
class AttackPlayerBehaviourBase {
public:
    virtual ~AttackPlayerBehaviourBase();

protected:
    AttackPlayerBehaviourBase() = default;
    // A walk's handler is tied to one object, so a copy would share connections that lead back to
    // the original. Declaring these also rules out implicit moves.
    AttackPlayerBehaviourBase(const AttackPlayerBehaviourBase&) = delete;
    AttackPlayerBehaviourBase& operator=(const AttackPlayerBehaviourBase&) = delete;

    // Takes the base description, which keeps the body out of the template; every D given to
    // AttackPlayerBehaviour must therefore derive from AttackBehaviourDescription.
    void Step(const AttackBehaviourDescription& description, ITargetSelector& selector, Player& player,
              LocationModel& location, CharacterModel& character);
    // Turns to the target and queues the weapon's attack, when the target still lives.
    void MakeAttack(CharacterModel& owner, CharacterModel& target, Player& player);

    // The follow variants answer true at any distance; the detect variants decide from the
    // distance and the owner.
    virtual bool CheckPlayerDetected(float distance, CharacterModel& owner) = 0;
    virtual void PreAttackAction() {}
    // The weapon-switching override dereferences _character, so that pointer must be set before
    // this runs.
    virtual void PostAttackAction() {}

    // Not owned, and null until a tick fills them in. They point at objects handed to Update by
    // reference, so they must not be used after those are gone.
    CharacterModel* _character = nullptr;
    LocationModel* _location = nullptr;
    CharacterModel* _playerCharacter = nullptr;
    Player* _player = nullptr;

private:
    void Follow(CharacterModel& owner, CharacterModel& target, float speedModifier);
    void OnFollowEnded(const IEntityAction& action, bool completed);
    void Unsubscribe();

    // Both belong to the same walk and must be released together; one left connected could report
    // a walk that is already over, or call into a destroyed behaviour.
    engine::Connection _followCompleted;
    engine::Connection _followCleared;
};

template <class D>
class AttackPlayerBehaviour : public Behaviour<D>, public AttackPlayerBehaviourBase {
public:
    // The Behaviour base is initialised first, so Description() can already be read when the
    // selector is built.
    explicit AttackPlayerBehaviour(std::shared_ptr<const IBehaviourDescription> description)
        : Behaviour<D>(std::move(description)), _targetSelector(BuildTargetSelector(this->Description().Target())) {}
    // Static, so content can be checked without a behaviour; it tests the same Target() the
    // constructor builds from.
    static void CheckBuild(const std::shared_ptr<const IBehaviourDescription>& description) {
        CheckTargetSelector(DescriptionAs<D>(*description).Target());
    }
    // The elapsed time is ignored: Step is not told how long the tick was.
    void Update(double, Player& player, LocationModel& location, CharacterModel& character) override {
        Step(this->Description(), *_targetSelector, player, location, character);
    }

protected:
    std::shared_ptr<ITargetSelector> _targetSelector;
};

// After each attack a weapon is drawn by weight as the owner's default.
template <class D>
class SwitchWeaponAttackPlayerBehaviour : public AttackPlayerBehaviour<D> {
public:
    using AttackPlayerBehaviour<D>::AttackPlayerBehaviour;

protected:
    // Needs a D derived from SwitchWeaponAttackBehaviourDescription, since SwitchWeapon reads the
    // weights from it.
    void PostAttackAction() override { SwitchWeapon(this->Description(), *this->_character); }
};

// The weighted draw: the first weapon whose running share of the weights reaches the draw.
void SwitchWeapon(const SwitchWeaponAttackBehaviourDescription& description, CharacterModel& owner);

class FollowPlayerBehaviour final : public AttackPlayerBehaviour<AttackBehaviourDescription> {
public:
    using AttackPlayerBehaviour::AttackPlayerBehaviour;

protected:
    bool CheckPlayerDetected(float, CharacterModel&) override { return true; }
};

class DetectPlayerBehaviour final : public AttackPlayerBehaviour<DetectPlayerBehaviourDescription> {
public:
    using AttackPlayerBehaviour::AttackPlayerBehaviour;

protected:
    bool CheckPlayerDetected(float distance, CharacterModel& owner) override;
};

// Not final, because SwitchWeaponFollowAttackBehaviour builds on it.
class SwitchWeaponFollowBehaviour : public SwitchWeaponAttackPlayerBehaviour<SwitchWeaponFollowBehaviourDescription> {
public:
    using SwitchWeaponAttackPlayerBehaviour::SwitchWeaponAttackPlayerBehaviour;

protected:
    bool CheckPlayerDetected(float, CharacterModel&) override { return true; }
};

class SwitchWeaponDetectBehaviour final
    : public SwitchWeaponAttackPlayerBehaviour<SwitchWeaponDetectBehaviourDescription> {
public:
    using SwitchWeaponAttackPlayerBehaviour::SwitchWeaponAttackPlayerBehaviour;

protected:
    bool CheckPlayerDetected(float distance, CharacterModel& owner) override;
};

// Strikes the player's character from any distance whenever the owner's queue is empty.
class SwitchWeaponFollowAttackBehaviour final : public SwitchWeaponFollowBehaviour {
public:
    using SwitchWeaponFollowBehaviour::SwitchWeaponFollowBehaviour;
    // Replaces the inherited Update and with it the call to Step, so _character must be set here
    // before PostAttackAction is reached.
    void Update(double deltaTime, Player& player, LocationModel& location, CharacterModel& character) override;
};

class RequirementElseBehaviour final : public Behaviour<RequirementElseBehaviourDescription> {
public:
    explicit RequirementElseBehaviour(std::shared_ptr<const IBehaviourDescription> description);
    static void CheckBuild(const std::shared_ptr<const IBehaviourDescription>& description);
    void Update(double deltaTime, Player& player, LocationModel& location, CharacterModel& character) override;

private:
    std::shared_ptr<ITargetSelector> _requirementTarget;
    // Both branches have their own member, so changing over does not require giving up the other's
    // object.
    std::shared_ptr<IBehaviour> _regular;
    std::shared_ptr<IBehaviour> _critical;
};

// Flees from the selected attacker while the owner's queue is free and both requirements hold.
class RunAwayFromAttackBehaviour final : public Behaviour<RunAwayFromAttackBehaviourDescription> {
public:
    explicit RunAwayFromAttackBehaviour(std::shared_ptr<const IBehaviourDescription> description);
    static void CheckBuild(const std::shared_ptr<const IBehaviourDescription>& description);
    void Update(double deltaTime, Player& player, LocationModel& location, CharacterModel& character) override;

private:
    std::shared_ptr<ITargetSelector> _targetSelector;
};

}  // namespace game
