/*
 * Declares the leaf conditions of a behaviour, which ask about the owning character, its target,
 * the player or the location, each as a pair of classes. The description half parses its content
 * keys once in its constructor and offers them through const getters; the runtime half gets at
 * them through Description() and answers in Check. Timer and random conditions carry state of
 * their own, so Init has to run on entry before Check means anything, and the timer needs Update
 * as well. The others derive from ReadingCondition and work out their answer on each call.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/ai/bot_world.h"
#include "game/ai/conditions/logic_conditions.h"
#include "game/rules/amount.h"
#include "game/rules/argument_generator.h"
#include "game/rules/requirement.h"

namespace game {

// ---- descriptions

// "time_range": [minimum, maximum] seconds, both required.
class TimerBehaviourNodeConditionDescription final : public BehaviourNodeConditionDescription {
public:
    // Throws KeyNotFoundError when the list has fewer than two entries, so a constructed
    // description has both ends set.
    TimerBehaviourNodeConditionDescription(std::string id, const RawNodePtr& node);
    float Minimum() const { return _minimum; }
    float Maximum() const { return _maximum; }

private:
    // Neither end has an initializer; the constructor body assigns both after its size check, and
    // a path added there must do so too.
    float _minimum;
    float _maximum;
};

// Has no keys of its own, like the next four classes. The separate type still matters, since it is
// the template argument that ties a description to its runtime class.
class NoActionsBehaviourNodeConditionDescription final : public BehaviourNodeConditionDescription {
public:
    using BehaviourNodeConditionDescription::BehaviourNodeConditionDescription;
};

class HaveTargetBehaviourNodeConditionDescription final : public BehaviourNodeConditionDescription {
public:
    using BehaviourNodeConditionDescription::BehaviourNodeConditionDescription;
};

class HaveTargetIsPlayerBehaviourNodeConditionDescription final : public BehaviourNodeConditionDescription {
public:
    using BehaviourNodeConditionDescription::BehaviourNodeConditionDescription;
};

// Carries no thresholds, because the condition compares against the owner's own damage and defence
// confidence.
class ConfidenceNodeConditionDescription final : public BehaviourNodeConditionDescription {
public:
    using BehaviourNodeConditionDescription::BehaviourNodeConditionDescription;
};

// Carries no time limit; the start and the duration of the chase are both read for the owner at
// check time.
class StopChasingNodeConditionDescription final : public BehaviourNodeConditionDescription {
public:
    using BehaviourNodeConditionDescription::BehaviourNodeConditionDescription;
};

// "requirement" on the owner's current target; "detect_requirement_argument_generator", when
// present, builds the check's arguments from the owner.
class TargetRequirementBehaviourNodeConditionDescription final : public BehaviourNodeConditionDescription {
public:
    // The requirement is fetched from the node unconditionally, while the generator's key is
    // looked for first.
    TargetRequirementBehaviourNodeConditionDescription(std::string id, const RawNodePtr& node);
    // Dereferences without a test, so it relies on the constructor having built a requirement. The
    // reference stays good as long as this description lives.
    const IRequirement& Requirement() const { return *_requirement; }
    // Null when absent.
    const IArgumentGenerator* ArgumentGenerator() const { return _argumentGenerator.get(); }

private:
    std::shared_ptr<const IRequirement> _requirement;
    // Null is a regular state here and means that the requirement is checked without arguments.
    std::shared_ptr<const IArgumentGenerator> _argumentGenerator;
};

// One text under a key: an item, stat, trigger, state or avatar id.
class NamedNodeConditionDescription : public BehaviourNodeConditionDescription {
public:
    // The subclass chooses the key, so one constructor serves "tool", "item", "trigger", "stat",
    // "state" and "avatar". A missing key gives an empty text instead of an error.
    NamedNodeConditionDescription(std::string id, const RawNodePtr& node, std::string_view key);
    const std::string& Text() const { return _text; }

private:
    std::string _text;
};

// Differs from ItemNodeConditionDescription in its content key only; both conditions run the same
// search through worn and carried goods.
class ToolConditionDescription final : public NamedNodeConditionDescription {
public:
    ToolConditionDescription(std::string id, const RawNodePtr& node)
        : NamedNodeConditionDescription(std::move(id), node, "tool") {}
    const std::string& Tool() const { return Text(); }
};

class ItemNodeConditionDescription final : public NamedNodeConditionDescription {
public:
    ItemNodeConditionDescription(std::string id, const RawNodePtr& node)
        : NamedNodeConditionDescription(std::move(id), node, "item") {}
    const std::string& Item() const { return Text(); }
};

// Names a trigger, not a place: the same text can lead to different triggers for different owners,
// since the lookup takes the owner.
class TriggerNodeConditionDescription final : public NamedNodeConditionDescription {
public:
    TriggerNodeConditionDescription(std::string id, const RawNodePtr& node)
        : NamedNodeConditionDescription(std::move(id), node, "trigger") {}
    const std::string& Trigger() const { return Text(); }
};

// Needs no amount, because the stat is compared with its own maximum.
class StatMaxNodeConditionDescription final : public NamedNodeConditionDescription {
public:
    StatMaxNodeConditionDescription(std::string id, const RawNodePtr& node)
        : NamedNodeConditionDescription(std::move(id), node, "stat") {}
    const std::string& Stat() const { return Text(); }
};

class StateNodeConditionDescription final : public NamedNodeConditionDescription {
public:
    StateNodeConditionDescription(std::string id, const RawNodePtr& node)
        : NamedNodeConditionDescription(std::move(id), node, "state") {}
    const std::string& State() const { return Text(); }
};

// Takes a single id; LastHitAvatarsNodeConditionDescription is the form for several.
class LastHitAvatarNodeConditionDescription final : public NamedNodeConditionDescription {
public:
    LastHitAvatarNodeConditionDescription(std::string id, const RawNodePtr& node)
        : NamedNodeConditionDescription(std::move(id), node, "avatar") {}
    const std::string& Avatar() const { return Text(); }
};

// "key" and "value".
class VarNodeConditionDescription : public BehaviourNodeConditionDescription {
public:
    // A missing "value" becomes 0, so the comparison is then made against zero.
    VarNodeConditionDescription(std::string id, const RawNodePtr& node);
    const std::string& Key() const { return _key; }
    double Value() const { return _value; }

private:
    std::string _key;
    double _value;
};

// Parses the same two keys as its base. The type alone decides that the variable must equal the
// value rather than reach it.
class VarEqualNodeConditionDescription final : public VarNodeConditionDescription {
public:
    using VarNodeConditionDescription::VarNodeConditionDescription;
};

// "key" holds a time stamp; "period" seconds.
class VarPeriodNodeConditionDescription final : public BehaviourNodeConditionDescription {
public:
    // A missing "period" becomes 0, and the condition then holds only while the stamp lies in the
    // future.
    VarPeriodNodeConditionDescription(std::string id, const RawNodePtr& node);
    const std::string& Key() const { return _key; }
    // Added to the stamp at check time, so rewriting the variable with a later stamp extends the
    // span without touching the description.
    double Period() const { return _period; }

private:
    std::string _key;
    double _period;
};

// One float: the "probability" to hold, or the "amount" a draw at entry is compared with.
class ChanceNodeConditionDescription : public BehaviourNodeConditionDescription {
public:
    // The key comes from the subclass, and a missing one gives a chance of 0.
    ChanceNodeConditionDescription(std::string id, const RawNodePtr& node, std::string_view key);
    float Chance() const { return _chance; }

private:
    float _chance;
};

// Leads to a new draw on every check, so two checks in a row may disagree.
class ProbabilityNodeConditionDescription final : public ChanceNodeConditionDescription {
public:
    ProbabilityNodeConditionDescription(std::string id, const RawNodePtr& node)
        : ChanceNodeConditionDescription(std::move(id), node, "probability") {}
};

// Leads to one draw per Init, so the checks between two entries agree with each other.
class RandomNodeConditionDescription final : public ChanceNodeConditionDescription {
public:
    RandomNodeConditionDescription(std::string id, const RawNodePtr& node)
        : ChanceNodeConditionDescription(std::move(id), node, "amount") {}
};

// "stat" and its threshold "amount".
class StatNodeConditionDescription final : public BehaviourNodeConditionDescription {
public:
    // A missing "amount" becomes 0, which any stat that is not negative reaches.
    StatNodeConditionDescription(std::string id, const RawNodePtr& node);
    const std::string& Stat() const { return _stat; }
    // Fixed when the content is read; StatAmountNodeConditionDescription is the form whose
    // threshold can depend on the owner.
    float Amount() const { return _amount; }

private:
    std::string _stat;
    float _amount;
};

// "stat" and an "amount" description generated anew on every check.
class StatAmountNodeConditionDescription final : public BehaviourNodeConditionDescription {
public:
    StatAmountNodeConditionDescription(std::string id, const RawNodePtr& node);
    const std::string& Stat() const { return _stat; }
    // Hands out the generator of the threshold, not the threshold. The number appears only when
    // the condition calls Generate with the owner.
    const IAmount& Amount() const { return *_amount; }

private:
    std::string _stat;
    std::shared_ptr<const IAmount> _amount;
};

// "requirement", checked on the player profile.
class PlayerRequirementBehaviourNodeConditionDescription : public BehaviourNodeConditionDescription {
public:
    // Also serves LocationRequirementBehaviourNodeConditionDescription through inherited
    // constructors, so a change to the parsing here affects both.
    PlayerRequirementBehaviourNodeConditionDescription(std::string id, const RawNodePtr& node);
    const IRequirement& Requirement() const { return *_requirement; }

private:
    std::shared_ptr<const IRequirement> _requirement;
};

// "requirement", checked on the location.
class LocationRequirementBehaviourNodeConditionDescription final
    : public PlayerRequirementBehaviourNodeConditionDescription {
public:
    using PlayerRequirementBehaviourNodeConditionDescription::PlayerRequirementBehaviourNodeConditionDescription;
};

// One 32-bit integer: the hits taken ("amount") or the seconds of life ("time").
class CountNodeConditionDescription : public BehaviourNodeConditionDescription {
public:
    // A missing key gives 0. Both subclasses use this one integer but compare it differently: the
    // aggression check includes the limit, the live time check excludes it.
    CountNodeConditionDescription(std::string id, const RawNodePtr& node, std::string_view key);
    std::int32_t Count() const { return _count; }

private:
    std::int32_t _count;
};

// With an "amount" of 3 the condition holds from an aggression level of 3 upwards.
class AggressionNodeConditionDescription final : public CountNodeConditionDescription {
public:
    AggressionNodeConditionDescription(std::string id, const RawNodePtr& node)
        : CountNodeConditionDescription(std::move(id), node, "amount") {}
};

// The "time" is measured from the creation of the character, not from entry into the current state
// as in the timer.
class CharacterLiveTimeNodeConditionDescription final : public CountNodeConditionDescription {
public:
    CharacterLiveTimeNodeConditionDescription(std::string id, const RawNodePtr& node)
        : CountNodeConditionDescription(std::move(id), node, "time") {}
};

// A list of ids: the avatar kinds ("avatars") or the weapons ("weapons").
class IdListNodeConditionDescription : public BehaviourNodeConditionDescription {
public:
    // The order of the ids has no effect on the answer and duplicates do no harm, since both
    // conditions only ask whether an id occurs.
    IdListNodeConditionDescription(std::string id, const RawNodePtr& node, std::string_view key);
    const std::vector<std::string>& Ids() const { return _ids; }

private:
    std::vector<std::string> _ids;
};

class LastHitAvatarsNodeConditionDescription final : public IdListNodeConditionDescription {
public:
    LastHitAvatarsNodeConditionDescription(std::string id, const RawNodePtr& node)
        : IdListNodeConditionDescription(std::move(id), node, "avatars") {}
};

class CheckWeaponNodeConditionDescription final : public IdListNodeConditionDescription {
public:
    CheckWeaponNodeConditionDescription(std::string id, const RawNodePtr& node)
        : IdListNodeConditionDescription(std::move(id), node, "weapons") {}
};

// "loot_type": "loot", "building_loot" or "corpse"; anything else is "loot".
class SelectedLootTypeNodeConditionDescription final : public BehaviourNodeConditionDescription {
public:
    // Sets the member in the body after comparing the text, with a fallback for anything unknown,
    // so construction does not fail on a misspelt type.
    SelectedLootTypeNodeConditionDescription(std::string id, const RawNodePtr& node);
    game::TargetLootType LootType() const { return _lootType; }

private:
    game::TargetLootType _lootType;
};

// "decision": "fight", "avoid" or "retreat"; anything else is "fight".
class FightDecisionNodeConditionDescription final : public BehaviourNodeConditionDescription {
public:
    // Only "avoid" and "retreat" are compared by name; "fight" needs no test of its own because it
    // is the fallback.
    FightDecisionNodeConditionDescription(std::string id, const RawNodePtr& node);
    BattleDecision Decision() const { return _decision; }

private:
    BattleDecision _decision;
};

// ---- runtime

// A pure read: nothing to start or advance.
template <class D>
class ReadingCondition : public BehaviourNodeCondition<D> {
public:
    using BehaviourNodeCondition<D>::BehaviourNodeCondition;
    // Being empty, it lets a subclass supply Check alone. A condition that gains state to reset on
    // entry should derive from BehaviourNodeCondition directly, as the timer does.
    void Init() override {}
    void Update(double, Player&, LocationModel&, CharacterModel&) override {}
};

// Counts the time spent in its state against a target drawn at entry.
class TimerBehaviourNodeCondition final : public BehaviourNodeCondition<TimerBehaviourNodeConditionDescription> {
public:
    using BehaviourNodeCondition::BehaviourNodeCondition;
    void Init() override;
    // Both times start at 0, so before the first Init this would hold at once. The target itself
    // is included: a target of 3 holds at exactly 3.
    bool Check(Player&, LocationModel&, CharacterModel&) override { return _elapsedTime >= _targetTime; }
    // The only place where time advances, so a parent that skips Update halts the timer. Check
    // leaves the count alone and may be called any number of times per tick.
    void Update(double deltaTime, Player&, LocationModel&, CharacterModel&) override { _elapsedTime += deltaTime; }

private:
    double _elapsedTime = 0;
    // Drawn anew by each Init, so two entries into the same state can wait for different lengths.
    double _targetTime = 0;
};

// Holds against a value drawn at entry, the same answer until the state is entered again.
class RandomNodeCondition final : public BehaviourNodeCondition<RandomNodeConditionDescription> {
public:
    using BehaviourNodeCondition::BehaviourNodeCondition;
    void Init() override;
    // Equality counts as holding: a draw of 0.3 passes an amount of 0.3, and a draw of 0.31 does
    // not.
    bool Check(Player&, LocationModel&, CharacterModel&) override { return _value <= Description().Chance(); }
    void Update(double, Player&, LocationModel&, CharacterModel&) override {}

private:
    // Its starting 0 is only a placeholder until Init draws; a check made earlier would compare
    // that 0 with the chance.
    float _value = 0;
};

// The inverse of StartedAction::IsBusy on the owner's actions, so it holds once the owner is free.
class NoActionsBehaviourNodeCondition final : public ReadingCondition<NoActionsBehaviourNodeConditionDescription> {
public:
    using ReadingCondition::ReadingCondition;
    bool Check(Player& player, LocationModel& location, CharacterModel& owner) override;
};

// Accepts a character or the player as the target. For a character the location matters, since the
// target has to be found in it.
class HaveTargetBehaviourNodeCondition final : public ReadingCondition<HaveTargetBehaviourNodeConditionDescription> {
public:
    using ReadingCondition::ReadingCondition;
    bool Check(Player& player, LocationModel& location, CharacterModel& owner) override;
};

// The narrower form of HaveTargetBehaviourNodeCondition: a character target alone does not satisfy
// it.
class HaveTargetIsPlayerBehaviourNodeCondition final
    : public ReadingCondition<HaveTargetIsPlayerBehaviourNodeConditionDescription> {
public:
    using ReadingCondition::ReadingCondition;
    bool Check(Player& player, LocationModel& location, CharacterModel& owner) override;
};

// Judges the current target, not the owner; the owner only feeds the optional argument generator.
// The target is resolved again on each check, so a change of target shows at once.
class TargetRequirementBehaviourNodeCondition final
    : public ReadingCondition<TargetRequirementBehaviourNodeConditionDescription> {
public:
    using ReadingCondition::ReadingCondition;
    bool Check(Player& player, LocationModel& location, CharacterModel& owner) override;
};

// Asks for possession alone, so a tool that is carried but not worn satisfies it too.
class ToolCondition final : public ReadingCondition<ToolConditionDescription> {
public:
    using ReadingCondition::ReadingCondition;
    bool Check(Player& player, LocationModel& location, CharacterModel& owner) override;
};

// Reads the variable from the owner, so characters that share one description still get separate
// answers.
class VarNodeCondition final : public ReadingCondition<VarNodeConditionDescription> {
public:
    using ReadingCondition::ReadingCondition;
    bool Check(Player& player, LocationModel& location, CharacterModel& owner) override;
};

class VarEqualNodeCondition final : public ReadingCondition<VarEqualNodeConditionDescription> {
public:
    using ReadingCondition::ReadingCondition;
    bool Check(Player& player, LocationModel& location, CharacterModel& owner) override;
};

// Stateless although its answer varies: the draw happens inside Check. How often a parent asks
// therefore changes the odds that it holds at least once.
class ProbabilityNodeCondition final : public ReadingCondition<ProbabilityNodeConditionDescription> {
public:
    using ReadingCondition::ReadingCondition;
    bool Check(Player& player, LocationModel& location, CharacterModel& owner) override;
};

// Holds from the threshold upwards: with an "amount" of 40, a stat of 40 passes and 39.5 does not.
class StatNodeCondition final : public ReadingCondition<StatNodeConditionDescription> {
public:
    using ReadingCondition::ReadingCondition;
    bool Check(Player& player, LocationModel& location, CharacterModel& owner) override;
};

// The same comparison as StatNodeCondition, but the threshold is generated for the owner on each
// call and may differ between two checks.
class StatAmountNodeCondition final : public ReadingCondition<StatAmountNodeConditionDescription> {
public:
    using ReadingCondition::ReadingCondition;
    bool Check(Player& player, LocationModel& location, CharacterModel& owner) override;
};

class ItemNodeCondition final : public ReadingCondition<ItemNodeConditionDescription> {
public:
    using ReadingCondition::ReadingCondition;
    bool Check(Player& player, LocationModel& location, CharacterModel& owner) override;
};

class TriggerNodeCondition final : public ReadingCondition<TriggerNodeConditionDescription> {
public:
    using ReadingCondition::ReadingCondition;
    bool Check(Player& player, LocationModel& location, CharacterModel& owner) override;
};

// Holds while the period after the stamp is still running, so wrap it in NotBehaviourNodeCondition
// to wait for its end.
class VarPeriodNodeCondition final : public ReadingCondition<VarPeriodNodeConditionDescription> {
public:
    using ReadingCondition::ReadingCondition;
    bool Check(Player& player, LocationModel& location, CharacterModel& owner) override;
};

// Uses "at least" rather than "equal", so a stat above its maximum counts as full.
class StatMaxNodeCondition final : public ReadingCondition<StatMaxNodeConditionDescription> {
public:
    using ReadingCondition::ReadingCondition;
    bool Check(Player& player, LocationModel& location, CharacterModel& owner) override;
};

// Passes the player handed to Check, with no arguments; the owner plays no part, so characters
// checked for the same player share the question.
class PlayerRequirementBehaviourNodeCondition final
    : public ReadingCondition<PlayerRequirementBehaviourNodeConditionDescription> {
public:
    using ReadingCondition::ReadingCondition;
    bool Check(Player& player, LocationModel& location, CharacterModel& owner) override;
};

// Runs the inherited requirement on the location instead of the player, so the "requirement" in
// content must be of a kind that can judge a location.
class LocationRequirementBehaviourNodeCondition final
    : public ReadingCondition<LocationRequirementBehaviourNodeConditionDescription> {
public:
    using ReadingCondition::ReadingCondition;
    bool Check(Player& player, LocationModel& location, CharacterModel& owner) override;
};

class AggressionNodeCondition final : public ReadingCondition<AggressionNodeConditionDescription> {
public:
    using ReadingCondition::ReadingCondition;
    bool Check(Player& player, LocationModel& location, CharacterModel& owner) override;
};

// Holds only if the named state is active on the owner at the moment of the check; an earlier
// activation is not remembered here.
class StateNodeCondition final : public ReadingCondition<StateNodeConditionDescription> {
public:
    using ReadingCondition::ReadingCondition;
    bool Check(Player& player, LocationModel& location, CharacterModel& owner) override;
};

// Compares the last avatar id recorded for the owner, so a newer record with another id ends the
// match.
class LastHitAvatarNodeCondition final : public ReadingCondition<LastHitAvatarNodeConditionDescription> {
public:
    using ReadingCondition::ReadingCondition;
    bool Check(Player& player, LocationModel& location, CharacterModel& owner) override;
};

class LastHitAvatarsNodeCondition final : public ReadingCondition<LastHitAvatarsNodeConditionDescription> {
public:
    using ReadingCondition::ReadingCondition;
    bool Check(Player& player, LocationModel& location, CharacterModel& owner) override;
};

class CharacterLiveTimeNodeCondition final : public ReadingCondition<CharacterLiveTimeNodeConditionDescription> {
public:
    using ReadingCondition::ReadingCondition;
    bool Check(Player& player, LocationModel& location, CharacterModel& owner) override;
};

// Looks at worn weapons only, in contrast to ToolCondition, which searches the carried goods as
// well.
class CheckWeaponNodeCondition final : public ReadingCondition<CheckWeaponNodeConditionDescription> {
public:
    using ReadingCondition::ReadingCondition;
    bool Check(Player& player, LocationModel& location, CharacterModel& owner) override;
};

// Weighs the owner's equipment against its own demands: summed weapon worth for attack and the
// "armor" stat for defence. Failing either one is enough to fail the check.
class ConfidenceNodeCondition final : public ReadingCondition<ConfidenceNodeConditionDescription> {
public:
    using ReadingCondition::ReadingCondition;
    bool Check(Player& player, LocationModel& location, CharacterModel& owner) override;
};

// Compares the loot type recorded for the owner with the parsed one; it does not itself look for
// loot.
class SelectedLootTypeNodeCondition final : public ReadingCondition<SelectedLootTypeNodeConditionDescription> {
public:
    using ReadingCondition::ReadingCondition;
    bool Check(Player& player, LocationModel& location, CharacterModel& owner) override;
};

// Reads a decision already recorded for the owner and takes none itself, so it follows whatever
// was last stored.
class FightDecisionNodeCondition final : public ReadingCondition<FightDecisionNodeConditionDescription> {
public:
    using ReadingCondition::ReadingCondition;
    bool Check(Player& player, LocationModel& location, CharacterModel& owner) override;
};

// Holds only while a chase is in progress and its time has run out, so an owner that is not
// chasing gets false rather than true.
class StopChasingNodeCondition final : public ReadingCondition<StopChasingNodeConditionDescription> {
public:
    using ReadingCondition::ReadingCondition;
    bool Check(Player& player, LocationModel& location, CharacterModel& owner) override;
};

}  // namespace game
