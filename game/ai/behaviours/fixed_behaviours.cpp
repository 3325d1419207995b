/*
 * Attack behaviours share Step: it picks a target, asks the detection hook, then queues an attack
 * when in range or a follow when not, and a completed follow can lead straight to an attack. The
 * pointers Step stores carry the character, location, target and player to the hooks and to the
 * follow's callbacks. Other behaviours here choose between two nested behaviours or run from an
 * attacker. New actions get Init before they enter the character's queue.
 */
#include "game/ai/behaviours/fixed_behaviours.h"

#include <cmath>

#include "engine/base/random.h"
#include "game/ai/bot_math.h"
#include "game/ai/bot_world.h"
#include "game/ai/started_action.h"
#include "game/ai/weighted_choice.h"
#include "game/characters/character_model.h"
#include "game/characters/weapons/weapon_description.h"
#include "game/rules/arguments.h"

namespace game {
namespace {

template <class T>
std::shared_ptr<const T> BuildRequired(const RawNodePtr& node, std::string_view key) {
    return BuildTyped<T>(GetNodeRef(node, key));
}

// The detection bag: where the owner stands and which way it faces.
std::shared_ptr<Arguments> DetectionArguments(const CharacterModel& owner) {
    auto& world = IBotWorld::Instance();
    const auto position = world.Position(owner);
    auto arguments = std::make_shared<Arguments>();
    arguments->AddDouble("x", position.x);
    arguments->AddDouble("y", position.y);
    arguments->AddDouble("z", position.z);
    arguments->AddDouble("rotation", world.Rotation(owner).y);
    return arguments;
}

// Nothing remembers the previous outcome, so a reward is given on every call, not just when
// detection changes. The target is what gets tested, but the owner receives the reward.
bool Detect(const IRequirement& requirement, const IReward& detectReward, const IReward* undetectReward,
            CharacterModel& owner, const CharacterModel* target) {
    const auto arguments = DetectionArguments(owner);
    if (requirement.Check(target, arguments.get())) {
        detectReward.Award(&owner, nullptr);
        return true;
    }
    if (undetectReward) undetectReward->Award(&owner, nullptr);
    return false;
}

}  // namespace

AttackBehaviourDescription::AttackBehaviourDescription(const RawNodePtr& node)
    : BehaviourDescription(node),
      _target(BuildTargetSelectorDescription(GetNodeRef(node, "target"))),
      _speedModifier(GetFloat(node, "speed_modifier", 1.0f)) {}

DetectPlayerBehaviourDescription::DetectPlayerBehaviourDescription(const RawNodePtr& node)
    : AttackBehaviourDescription(node),
      _detectRequirement(BuildRequired<IRequirement>(node, "detect_requirement")),
      _detectReward(BuildRequired<IReward>(node, "detect_reward")),
      _undetectReward(BuildRequired<IReward>(node, "undetect_reward")) {}

SwitchWeaponAttackBehaviourDescription::SwitchWeaponAttackBehaviourDescription(const RawNodePtr& node)
    : AttackBehaviourDescription(node) {
    // The weights are summed once at load, so a draw needs no new sum; the list must be filled
    // before the total is taken.
    _weapons = ReadWeightedIds(GetNodeRef(node, "weapons"));
    _totalWeightSum = TotalWeight(_weapons);
}

SwitchWeaponDetectBehaviourDescription::SwitchWeaponDetectBehaviourDescription(const RawNodePtr& node)
    : SwitchWeaponAttackBehaviourDescription(node),
      _detectRequirement(BuildRequired<IRequirement>(node, "detect_requirement")),
      _detectReward(BuildRequired<IReward>(node, "detect_reward")) {}

// Both branches are complete behaviour descriptions of their own, so they may nest further
// behaviours.
RequirementElseBehaviourDescription::RequirementElseBehaviourDescription(const RawNodePtr& node)
    : BehaviourDescription(node),
      _requirementTarget(BuildTargetSelectorDescription(GetNodeRef(node, "requirement_target"))),
      _requirement(BuildRequired<IRequirement>(node, "requirement")),
      _regular(BuildBehaviourDescription(GetNodeRef(node, "regular"))),
      _critical(BuildBehaviourDescription(GetNodeRef(node, "critical"))) {}

RunAwayFromAttackBehaviourDescription::RunAwayFromAttackBehaviourDescription(const RawNodePtr& node)
    : BehaviourDescription(node),
      _target(BuildTargetSelectorDescription(GetNodeRef(node, "target"))),
      _targetArgumentGenerator(BuildRequired<IArgumentGenerator>(node, "target_argument_generator")),
      _startRunRequirement(BuildRequired<IRequirement>(node, "start_run_requirement")),
      _targetRequirement(BuildRequired<IRequirement>(node, "target_requirement")),
      _startRunReward(BuildRequired<IReward>(node, "start_run_reward")),
      _radius(GetFloat(node, "radius", 0.0f)),
      _angle(GetFloat(node, "angle", 0.0f)),
      _speedModifier(GetFloat(node, "speed_modifier", 1.0f)) {}

// The follow callbacks capture this object, and the action lives in the character's queue, so they
// must be disconnected before the object goes.
AttackPlayerBehaviourBase::~AttackPlayerBehaviourBase() { Unsubscribe(); }

void AttackPlayerBehaviourBase::Step(const AttackBehaviourDescription& description, ITargetSelector& selector,
                                     Player& player, LocationModel& location, CharacterModel& character) {
    selector.Update(player, location, character);
    auto* target = selector.Target();
    // Without a target the step ends here, leaving queued actions and the stored pointers as they
    // were.
    if (!target) return;
    auto& world = IBotWorld::Instance();
    const float distance = glm::distance(world.Position(*target), world.Position(character));
    const auto weapon = world.Weapon(character);
    // An unarmed character has range 0, so it follows unless it stands exactly on the target.
    const float range = weapon ? weapon->AttackRange() : 0.0f;
    // These must be set before CheckPlayerDetected, whose overrides read _playerCharacter, and
    // they serve the follow callbacks later.
    _character = &character;
    _location = &location;
    _playerCharacter = target;
    _player = &player;
    auto& queue = *character.Actions();
    // Detection is asked first, so its rewards are given even when the target turns out to be
    // dead.
    if (!CheckPlayerDetected(distance, character) || !IsAlive(*target)) {
        queue.Clear();
        return;
    }
    // Running actions are left to finish. With an empty queue and a range of 5, a distance of 5
    // attacks and 5.1 follows.
    if (!queue.IsEmpty()) return;
    if (distance <= range)
        MakeAttack(character, *target, player);
    else
        Follow(character, *target, description.SpeedModifier());
}

void AttackPlayerBehaviourBase::Follow(CharacterModel& owner, CharacterModel& target, float speedModifier) {
    auto action = IBotWorld::Instance().MakeFollowAction(FollowKind::Follow, owner, target, speedModifier, false);
    action->Init();
    // Dropping the former subscriptions first means only the newest follow can trigger an attack.
    // The new ones are made before the action is moved into the queue.
    Unsubscribe();
    _followCompleted = action->SubscribeCompleted([this](IEntityAction& a) { OnFollowEnded(a, true); });
    _followCleared = action->Cleared().Subscribe([this](IEntityAction& a) { OnFollowEnded(a, false); });
    owner.Actions()->Add(std::move(action));
}

// Either ending drops both subscriptions. An attack follows only when the action completed and the
// world reports that it did follow; it is made within the callback, without waiting for the next
// step, using the pointers of the latest Step that had a target.
void AttackPlayerBehaviourBase::OnFollowEnded(const IEntityAction& action, bool completed) {
    Unsubscribe();
    if (completed && IBotWorld::Instance().Followed(action)) MakeAttack(*_character, *_playerCharacter, *_player);
}

void AttackPlayerBehaviourBase::Unsubscribe() {
    _followCompleted.Disconnect();
    _followCleared.Disconnect();
}

void AttackPlayerBehaviourBase::MakeAttack(CharacterModel& owner, CharacterModel& target, Player& player) {
    auto& world = IBotWorld::Instance();
    // The owner turns even towards a dead target; the check after it stops only the attack.
    FaceTarget(owner, target);
    if (!IsAlive(target)) return;
    // This hook runs before the action is made, so changes it makes to the owner are in place by
    // then. It runs even if no action results, while PostAttackAction runs only once one is
    // queued.
    PreAttackAction();
    auto action = world.MakeAttackAction(owner, player, *_location, target);
    if (!action) return;
    action->Init();
    owner.Actions()->Add(std::move(action));
    PostAttackAction();
}

void SwitchWeapon(const SwitchWeaponAttackBehaviourDescription& description, CharacterModel& owner) {
    // When the draw yields nothing, the default weapon is left unchanged.
    if (const auto* weapon = DrawWeighted(description.Weapons(), description.TotalWeightSum()))
        IBotWorld::Instance().SwitchDefaultWeapon(owner, *weapon);
}

// The distance is ignored: the requirement alone decides, tested on the target that Step has just
// stored.
bool DetectPlayerBehaviour::CheckPlayerDetected(float, CharacterModel& owner) {
    const auto& d = Description();
    return Detect(d.DetectRequirement(), d.DetectReward(), &d.UndetectReward(), owner, _playerCharacter);
}

bool SwitchWeaponDetectBehaviour::CheckPlayerDetected(float, CharacterModel& owner) {
    const auto& d = Description();
    // The null means that a failed detection gives no reward here.
    return Detect(d.DetectRequirement(), d.DetectReward(), nullptr, owner, _playerCharacter);
}

// This bypasses Step: there is no selector, detection or range check. The player's own character
// is attacked at whatever distance as soon as the queue is empty, and its death clears the queue.
void SwitchWeaponFollowAttackBehaviour::Update(double, Player& player, LocationModel& location,
                                               CharacterModel& character) {
    auto* target = IBotWorld::Instance().PlayerCharacter(player);
    if (!target) return;
    _character = &character;
    _location = &location;
    _playerCharacter = target;
    _player = &player;
    auto& queue = *character.Actions();
    if (!IsAlive(*target))
        queue.Clear();
    else if (queue.IsEmpty())
        MakeAttack(character, *target, player);
}

// The base is initialised first, so Description() can be used for the members. Both branches are
// built up front and keep separate state.
RequirementElseBehaviour::RequirementElseBehaviour(std::shared_ptr<const IBehaviourDescription> description)
    : Behaviour(std::move(description)),
      _requirementTarget(BuildTargetSelector(Description().RequirementTarget())),
      _regular(BuildBehaviour(Description().Regular())),
      _critical(BuildBehaviour(Description().Critical())) {}

void RequirementElseBehaviour::CheckBuild(const std::shared_ptr<const IBehaviourDescription>& description) {
    const auto& d = DescriptionAs<RequirementElseBehaviourDescription>(*description);
    // The parts are checked in the order the constructor builds them, so the first failure is the
    // same.
    CheckTargetSelector(d.RequirementTarget());
    CheckBehaviour(d.Regular());
    CheckBehaviour(d.Critical());
}

void RequirementElseBehaviour::Update(double deltaTime, Player& player, LocationModel& location,
                                      CharacterModel& character) {
    _requirementTarget->Update(player, location, character);
    const CharacterModel* target = _requirementTarget->Target();
    // The choice is made afresh each step, possibly with a null target. The branch not chosen is
    // neither updated nor reset, so it later resumes where it stopped.
    auto& chosen = Description().Requirement().Check(target, nullptr) ? _critical : _regular;
    chosen->Update(deltaTime, player, location, character);
}

RunAwayFromAttackBehaviour::RunAwayFromAttackBehaviour(std::shared_ptr<const IBehaviourDescription> description)
    : Behaviour(std::move(description)), _targetSelector(BuildTargetSelector(Description().Target())) {}

void RunAwayFromAttackBehaviour::CheckBuild(const std::shared_ptr<const IBehaviourDescription>& description) {
    CheckTargetSelector(DescriptionAs<RunAwayFromAttackBehaviourDescription>(*description).Target());
}

void RunAwayFromAttackBehaviour::Update(double, Player& player, LocationModel& location, CharacterModel& character) {
    const auto& d = Description();
    _targetSelector->Update(player, location, character);
    auto* attacker = _targetSelector->Target();
    // With no attacker the start requirement gets null arguments and the target requirement is
    // skipped.
    const auto arguments = attacker ? d.TargetArgumentGenerator().Generate(attacker) : nullptr;
    auto& queue = *character.Actions();
    // A busy queue settles this at once, without testing the start requirement.
    const bool start = !StartedAction::IsBusy(queue) && d.StartRunRequirement().Check(&character, arguments.get());
    const bool allowed = !attacker || d.TargetRequirement().Check(attacker, nullptr);
    if (!start || !allowed) return;
    // The reward comes before the path search, so it is given even if no path is found.
    d.StartRunReward().Award(&character, nullptr);

    auto& world = IBotWorld::Instance();
    const auto position = world.Position(character);
    // This point stays the destination when there is no attacker.
    engine::Vector3 destination(0.0f);
    if (attacker) {
        // From (10, 0, 0) with the attacker at (4, 0, 0) and a radius of 5, away is (5, 0, 0) and
        // the unturned destination (15, 0, 0). If both stand on one spot, away is zero and the
        // destination is the character's own position.
        const auto away = engine::NormalizedOrZero(position - world.Position(*attacker)) * d.Radius();
        // The spread is centred on the straight line away: an angle of 90 turns it by between -45
        // and 45, and 0 leaves it straight.
        destination = position + TurnAboutVertical(away, engine::Random::Range(-d.Angle() / 2, d.Angle() / 2));
    }
    auto path = world.FindPath(location, position, destination);
    if (!path) return;
    // The queue is cleared only once a path exists, so a failed search leaves the current actions
    // running.
    queue.Clear();
    auto action = world.MakeMovePathAction(character, std::move(*path), d.SpeedModifier());
    action->Init();
    queue.Add(std::move(action));
}

}  // namespace game
