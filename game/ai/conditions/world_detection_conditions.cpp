/*
 * Tells whether a bot can detect resources, enemies or targets in its location. The enemy checks
 * hand a test on avatar, distance and, for the cone, angle to SomeEnemy. The two checks that look
 * for targets by requirement share Candidates, built anew in each Check: one finds the nearest
 * candidate and compares it with the current target, the other is content with any candidate not
 * being ignored. The character found is not stored or returned, only the answer.
 */
#include "game/ai/conditions/world_detection_conditions.h"

#include <algorithm>
#include <functional>

#include "game/ai/bot_math.h"
#include "game/ai/bot_world.h"
#include "game/characters/character_model.h"
#include "game/rules/arguments.h"

namespace game {
namespace {

float Distance(IBotWorld& world, const CharacterModel& a, const CharacterModel& b) {
    return glm::length(world.Position(a) - world.Position(b));
}

// The player's character first, then the location's in collection order; the owner never sees
// itself, so a bot whose own kind is an enemy is not alarmed by its own body.
bool SomeEnemy(Player& player, LocationModel& location, CharacterModel& owner,
               const std::function<bool(CharacterModel&)>& qualifies) {
    auto& world = IBotWorld::Instance();
    auto* playerCharacter = world.PlayerCharacter(player);
    if (playerCharacter && playerCharacter != &owner && qualifies(*playerCharacter)) return true;
    return world.FirstCharacter(location, [&](const std::string&, CharacterModel& character) {
        return &character != &owner && qualifies(character);
    }) != nullptr;
}

// The candidate test shared by the two radius detections, with the owner's bag made once a check.
class Candidates {
public:
    // Keeps references to the description and the owner, so it must not outlive the Check that
    // builds it. The arguments are generated here once and serve every candidate of that Check.
    Candidates(const DetectNewTargetNodeConditionDescription& description, CharacterModel& owner, bool allAvatars)
        : _description(description),
          _owner(owner),
          _allAvatars(allAvatars),
          _arguments(description.DetectRequirementArgumentGenerator().Generate(&owner)),
          _reach(description.DetectRequirement().Reach(_arguments.get())) {}

    bool Passes(const CharacterModel& candidate) const { return Near(candidate) && Qualifies(candidate); }

    // Not the owner and not surely out of reach. Most of the location is out of sight: that costs
    // one distance, not the reads of Qualifies. A character's position is its "position"
    // property, the one the reach bounds.
    bool Near(const CharacterModel& candidate) const {
        return &candidate != &_owner && !(_reach && _reach->Excludes(candidate.Position()));
    }

    // The rest of the test, for a candidate that is Near.
    bool Qualifies(const CharacterModel& candidate) const {
        auto& world = IBotWorld::Instance();
        if (!IsAlive(candidate)) return false;
        // A candidate is dropped when its presence in the list differs from Inclusive. With a list
        // of just A, inclusive lets only A through and exclusive lets through everyone but A. An
        // empty list therefore admits nobody when inclusive and everybody when exclusive.
        if (!_allAvatars && _description.Avatars().contains(world.AvatarId(candidate)) != _description.Inclusive())
            return false;
        return _description.DetectRequirement().Check(&candidate, _arguments.get());
    }

private:
    const DetectNewTargetNodeConditionDescription& _description;
    const CharacterModel& _owner;
    bool _allAvatars;
    // Must stay declared before _reach: members are initialised in declaration order, and _reach
    // is computed from these arguments.
    std::shared_ptr<IArguments> _arguments;
    std::optional<RequirementReach> _reach;
};

}  // namespace

DetectEnemyRadiusConditionDescription::DetectEnemyRadiusConditionDescription(std::string id, const RawNodePtr& node)
    : BehaviourNodeConditionDescription(std::move(id), node),
      _enemies(GetStringList(node, "enemies")),
      _radius(GetFloat(node, "radius", 0.0f)) {}

DetectEnemyConeConditionDescription::DetectEnemyConeConditionDescription(std::string id, const RawNodePtr& node)
    : DetectEnemyRadiusConditionDescription(std::move(id), node), _angle(GetFloat(node, "angle", 0.0f)) {}

DetectTargetRadiusConditionDescription::DetectTargetRadiusConditionDescription(std::string id, const RawNodePtr& node)
    : BehaviourNodeConditionDescription(std::move(id), node), _radius(GetFloat(node, "radius", 0.0f)) {}

DetectNewTargetNodeConditionDescription::DetectNewTargetNodeConditionDescription(std::string id,
                                                                                 const RawNodePtr& node)
    : BehaviourNodeConditionDescription(std::move(id), node),
      _argumentGenerator(BuildTyped<IArgumentGenerator>(GetNodeRef(node, "detect_requirement_argument_generator"))),
      _requirement(BuildTyped<IRequirement>(GetNodeRef(node, "detect_requirement"))),
      _inclusive(GetBool(node, "inclusive", false)) {
    for (auto& avatar : GetStringList(node, "avatars")) _avatars.insert(std::move(avatar));
}

// "all_alive" reaches Candidates as allAvatars: it switches off the avatar list, while the alive
// test and the requirement still apply.
DetectTargetNodeConditionDescription::DetectTargetNodeConditionDescription(std::string id, const RawNodePtr& node)
    : DetectNewTargetNodeConditionDescription(std::move(id), node),
      _allAlive(GetBool(node, "all_alive", false)),
      _exceptCurrentTarget(GetBool(node, "except_current_target", false)) {}

bool DetectResourceBehaviourNodeCondition::Check(Player&, LocationModel& location, CharacterModel&) {
    bool found = false;
    IBotWorld::Instance().ForEachResourceObject(location, [&](const BotResourceObject& object) {
        // A listed kind with nothing left does not count. The walk goes on after a match, but
        // found then skips the tests.
        found = found || (object.amount > 0 && ContainsId(Description().Resources(), object.kind));
    });
    return found;
}

bool DetectEnemyRadiusCondition::Check(Player& player, LocationModel& location, CharacterModel& owner) {
    auto& world = IBotWorld::Instance();
    const auto& d = Description();
    return SomeEnemy(player, location, owner, [&](CharacterModel& character) {
        return ContainsId(d.Enemies(), world.AvatarId(character)) && Distance(world, character, owner) <= d.Radius();
    });
}

bool DetectEnemyConeCondition::Check(Player& player, LocationModel& location, CharacterModel& owner) {
    auto& world = IBotWorld::Instance();
    const auto& d = Description();
    const auto position = world.Position(owner);
    const auto facing = FacingDirection(world.Rotation(owner));
    return SomeEnemy(player, location, owner, [&](CharacterModel& character) {
        if (!ContainsId(d.Enemies(), world.AvatarId(character))) return false;
        const auto offset = world.Position(character) - position;
        // Angle is the full opening of the cone, so half of it is allowed to each side: an angle
        // of 90 accepts up to 45 left or right of the facing.
        return glm::length(offset) <= d.Radius() && AngleBetween(facing, offset) <= d.Angle() * 0.5f;
    });
}

bool DetectTargetRadiusCondition::Check(Player& player, LocationModel& location, CharacterModel& owner) {
    const auto* target = CurrentTarget(player, location, owner);
    return target && Distance(IBotWorld::Instance(), *target, owner) <= Description().Radius();
}

bool DetectNewTargetNodeCondition::Check(Player& player, LocationModel& location, CharacterModel& owner) {
    auto& world = IBotWorld::Instance();
    const auto& index = world.TargetIndex(owner);
    const auto* indexed = index.empty() ? nullptr : world.FindCharacter(location, index);
    const bool targetPlayer = world.TargetPlayer(owner);
    // A new target only makes sense against a current one. An index that no longer finds a
    // character counts as none, unless the player is the target.
    if (!indexed && !targetPlayer) return false;

    const Candidates candidates(Description(), owner, false);
    const auto origin = world.Position(owner);
    const CharacterModel* closest = nullptr;
    float closestDistance = 0;
    const auto offer = [&](const CharacterModel& candidate) {
        if (!candidates.Passes(candidate)) return;
        const auto offset = world.Position(candidate) - origin;
        const float distance = glm::dot(offset, offset);
        // Squared distances are enough for ordering: 3 and 4 away compare as 9 and 16. On a tie
        // the earlier candidate stays, so the player's character, offered last, wins only by being
        // strictly nearer. Should the walk already have offered it, the second offer changes
        // nothing.
        if (closest && distance >= closestDistance) return;
        closest = &candidate;
        closestDistance = distance;
    };
    world.ForEachCharacter(location, [&](const std::string&, CharacterModel& character) { offer(character); });
    const auto* playerCharacter = world.PlayerCharacter(player);
    if (playerCharacter) offer(*playerCharacter);
    if (!closest) return false;
    // With the player as target, a still valid indexed character counts as current too, so the
    // nearest must be neither of them.
    if (targetPlayer) return closest != playerCharacter && (!indexed || closest != indexed);
    // Here indexed cannot be null: without the player as target, the early return above has
    // already dealt with that case.
    return closest != indexed;
}

bool DetectTargetNodeCondition::Check(Player& player, LocationModel& location, CharacterModel& owner) {
    auto& world = IBotWorld::Instance();
    const auto& d = Description();
    const Candidates candidates(d, owner, d.AllAlive());
    const double now = world.Now();
    const double duration = world.ImpassiveDuration(owner);
    const auto& currentIndex = world.TargetIndex(owner);
    const auto* found = world.FirstCharacter(location, [&](const std::string& index, CharacterModel& character) {
        // The distance first: it rules out most of the location before the look-ups by index.
        if (!candidates.Near(character)) return false;
        const auto ignored = owner.ImpassiveTargets.find(index);
        // A target ignored since 100 for a duration of 5 is skipped at 103 and can be found again
        // at exactly 105, because the comparison is strict. Targets without an entry are not held
        // back.
        if (ignored != owner.ImpassiveTargets.end() && ignored->second + duration > now) return false;
        if (d.ExceptCurrentTarget() && index == currentIndex) return false;
        return candidates.Qualifies(character);
    });
    if (found) return true;
    auto* playerCharacter = world.PlayerCharacter(player);
    // Reached only when nobody in the location fits. The player's character has its own time stamp
    // instead of an entry in ImpassiveTargets, under the same duration, and goes through the full
    // candidate test.
    return playerCharacter && !(owner.PlayerImpassiveTs + duration > now) && candidates.Passes(*playerCharacter);
}

}  // namespace game
