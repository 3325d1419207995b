#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/ai/bot_world.h"
#include "game/ai/logic_conditions.h"
#include "game/rules/amount.h"
#include "game/rules/argument_generator.h"
#include "game/rules/requirement.h"

namespace game {

// ---- descriptions

// "time_range": [minimum, maximum] seconds, both required.
class TimerBehaviourNodeConditionDescription final : public BehaviourNodeConditionDescription {
public:
    TimerBehaviourNodeConditionDescription(std::string id, const RawNodePtr& node);
    float Minimum() const { return _minimum; }
    float Maximum() const { return _maximum; }

private:
    float _minimum;
    float _maximum;
};

#define VORX_PLAIN_CONDITION_DESCRIPTION(Name)                                            \
    class Name final : public BehaviourNodeConditionDescription {                          \
    public:                                                                                \
        using BehaviourNodeConditionDescription::BehaviourNodeConditionDescription;        \
    }
VORX_PLAIN_CONDITION_DESCRIPTION(NoActionsBehaviourNodeConditionDescription);
VORX_PLAIN_CONDITION_DESCRIPTION(HaveTargetBehaviourNodeConditionDescription);
VORX_PLAIN_CONDITION_DESCRIPTION(HaveTargetIsPlayerBehaviourNodeConditionDescription);
VORX_PLAIN_CONDITION_DESCRIPTION(ConfidenceNodeConditionDescription);
VORX_PLAIN_CONDITION_DESCRIPTION(StopChasingNodeConditionDescription);
#undef VORX_PLAIN_CONDITION_DESCRIPTION

// "requirement" on the owner's current target; "detect_requirement_argument_generator", when
// present, builds the check's arguments from the owner.
class TargetRequirementBehaviourNodeConditionDescription final : public BehaviourNodeConditionDescription {
public:
    TargetRequirementBehaviourNodeConditionDescription(std::string id, const RawNodePtr& node);
    const IRequirement& Requirement() const { return *_requirement; }
    // Null when absent.
    const IArgumentGenerator* ArgumentGenerator() const { return _argumentGenerator.get(); }

private:
    std::shared_ptr<const IRequirement> _requirement;
    std::shared_ptr<const IArgumentGenerator> _argumentGenerator;
};

// One text under a key: an item, stat, trigger, state or avatar id.
class NamedNodeConditionDescription : public BehaviourNodeConditionDescription {
public:
    NamedNodeConditionDescription(std::string id, const RawNodePtr& node, std::string_view key);
    const std::string& Text() const { return _text; }

private:
    std::string _text;
};

#define VORX_NAMED_CONDITION_DESCRIPTION(Class, key, Getter)                                  \
    class Class final : public NamedNodeConditionDescription {                                 \
    public:                                                                                    \
        Class(std::string id, const RawNodePtr& node)                                          \
            : NamedNodeConditionDescription(std::move(id), node, key) {}                       \
        const std::string& Getter() const { return Text(); }                                   \
    }
VORX_NAMED_CONDITION_DESCRIPTION(ToolConditionDescription, "tool", Tool);
VORX_NAMED_CONDITION_DESCRIPTION(ItemNodeConditionDescription, "item", Item);
VORX_NAMED_CONDITION_DESCRIPTION(TriggerNodeConditionDescription, "trigger", Trigger);
VORX_NAMED_CONDITION_DESCRIPTION(StatMaxNodeConditionDescription, "stat", Stat);
VORX_NAMED_CONDITION_DESCRIPTION(StateNodeConditionDescription, "state", State);
VORX_NAMED_CONDITION_DESCRIPTION(LastHitAvatarNodeConditionDescription, "avatar", Avatar);
#undef VORX_NAMED_CONDITION_DESCRIPTION

// "key" and "value".
class VarNodeConditionDescription : public BehaviourNodeConditionDescription {
public:
    VarNodeConditionDescription(std::string id, const RawNodePtr& node);
    const std::string& Key() const { return _key; }
    double Value() const { return _value; }

private:
    std::string _key;
    double _value;
};

class VarEqualNodeConditionDescription final : public VarNodeConditionDescription {
public:
    using VarNodeConditionDescription::VarNodeConditionDescription;
};

// "key" holds a time stamp; "period" seconds.
class VarPeriodNodeConditionDescription final : public BehaviourNodeConditionDescription {
public:
    VarPeriodNodeConditionDescription(std::string id, const RawNodePtr& node);
    const std::string& Key() const { return _key; }
    double Period() const { return _period; }

private:
    std::string _key;
    double _period;
};

// One float: the "probability" to hold, or the "amount" a draw at entry is compared with.
class ChanceNodeConditionDescription : public BehaviourNodeConditionDescription {
public:
    ChanceNodeConditionDescription(std::string id, const RawNodePtr& node, std::string_view key);
    float Chance() const { return _chance; }

private:
    float _chance;
};

class ProbabilityNodeConditionDescription final : public ChanceNodeConditionDescription {
public:
    ProbabilityNodeConditionDescription(std::string id, const RawNodePtr& node)
        : ChanceNodeConditionDescription(std::move(id), node, "probability") {}
};

class RandomNodeConditionDescription final : public ChanceNodeConditionDescription {
public:
    RandomNodeConditionDescription(std::string id, const RawNodePtr& node)
        : ChanceNodeConditionDescription(std::move(id), node, "amount") {}
};

// "stat" and its threshold "amount".
class StatNodeConditionDescription final : public BehaviourNodeConditionDescription {
public:
    StatNodeConditionDescription(std::string id, const RawNodePtr& node);
    const std::string& Stat() const { return _stat; }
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
    const IAmount& Amount() const { return *_amount; }

private:
    std::string _stat;
    std::shared_ptr<const IAmount> _amount;
};

// "requirement", checked on the player profile.
class PlayerRequirementBehaviourNodeConditionDescription : public BehaviourNodeConditionDescription {
public:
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
    CountNodeConditionDescription(std::string id, const RawNodePtr& node, std::string_view key);
    std::int32_t Count() const { return _count; }

private:
    std::int32_t _count;
};

class AggressionNodeConditionDescription final : public CountNodeConditionDescription {
public:
    AggressionNodeConditionDescription(std::string id, const RawNodePtr& node)
        : CountNodeConditionDescription(std::move(id), node, "amount") {}
};

class CharacterLiveTimeNodeConditionDescription final : public CountNodeConditionDescription {
public:
    CharacterLiveTimeNodeConditionDescription(std::string id, const RawNodePtr& node)
        : CountNodeConditionDescription(std::move(id), node, "time") {}
};

// A list of ids: the avatar kinds ("avatars") or the weapons ("weapons").
class IdListNodeConditionDescription : public BehaviourNodeConditionDescription {
public:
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
    SelectedLootTypeNodeConditionDescription(std::string id, const RawNodePtr& node);
    game::TargetLootType LootType() const { return _lootType; }

private:
    game::TargetLootType _lootType;
};

// "decision": "fight", "avoid" or "retreat"; anything else is "fight".
class FightDecisionNodeConditionDescription final : public BehaviourNodeConditionDescription {
public:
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
    void Init() override {}
    void Update(double, Player&, LocationModel&, CharacterModel&) override {}
};

// Counts the time spent in its state against a target drawn at entry.
class TimerBehaviourNodeCondition final : public BehaviourNodeCondition<TimerBehaviourNodeConditionDescription> {
public:
    using BehaviourNodeCondition::BehaviourNodeCondition;
    void Init() override;
    bool Check(Player&, LocationModel&, CharacterModel&) override { return _elapsedTime >= _targetTime; }
    void Update(double deltaTime, Player&, LocationModel&, CharacterModel&) override { _elapsedTime += deltaTime; }

private:
    double _elapsedTime = 0;
    double _targetTime = 0;
};

// Holds against a value drawn at entry, the same answer until the state is entered again.
class RandomNodeCondition final : public BehaviourNodeCondition<RandomNodeConditionDescription> {
public:
    using BehaviourNodeCondition::BehaviourNodeCondition;
    void Init() override;
    bool Check(Player&, LocationModel&, CharacterModel&) override { return _value <= Description().Chance(); }
    void Update(double, Player&, LocationModel&, CharacterModel&) override {}

private:
    float _value = 0;
};

#define VORX_READING_CONDITION(Name, DescriptionClass)                                   \
    class Name final : public ReadingCondition<DescriptionClass> {                        \
    public:                                                                               \
        using ReadingCondition::ReadingCondition;                                         \
        bool Check(Player& player, LocationModel& location, CharacterModel& owner) override; \
    }
VORX_READING_CONDITION(NoActionsBehaviourNodeCondition, NoActionsBehaviourNodeConditionDescription);
VORX_READING_CONDITION(HaveTargetBehaviourNodeCondition, HaveTargetBehaviourNodeConditionDescription);
VORX_READING_CONDITION(HaveTargetIsPlayerBehaviourNodeCondition, HaveTargetIsPlayerBehaviourNodeConditionDescription);
VORX_READING_CONDITION(TargetRequirementBehaviourNodeCondition, TargetRequirementBehaviourNodeConditionDescription);
VORX_READING_CONDITION(ToolCondition, ToolConditionDescription);
VORX_READING_CONDITION(VarNodeCondition, VarNodeConditionDescription);
VORX_READING_CONDITION(VarEqualNodeCondition, VarEqualNodeConditionDescription);
VORX_READING_CONDITION(ProbabilityNodeCondition, ProbabilityNodeConditionDescription);
VORX_READING_CONDITION(StatNodeCondition, StatNodeConditionDescription);
VORX_READING_CONDITION(StatAmountNodeCondition, StatAmountNodeConditionDescription);
VORX_READING_CONDITION(ItemNodeCondition, ItemNodeConditionDescription);
VORX_READING_CONDITION(TriggerNodeCondition, TriggerNodeConditionDescription);
VORX_READING_CONDITION(VarPeriodNodeCondition, VarPeriodNodeConditionDescription);
VORX_READING_CONDITION(StatMaxNodeCondition, StatMaxNodeConditionDescription);
VORX_READING_CONDITION(PlayerRequirementBehaviourNodeCondition, PlayerRequirementBehaviourNodeConditionDescription);
VORX_READING_CONDITION(LocationRequirementBehaviourNodeCondition,
                       LocationRequirementBehaviourNodeConditionDescription);
VORX_READING_CONDITION(AggressionNodeCondition, AggressionNodeConditionDescription);
VORX_READING_CONDITION(StateNodeCondition, StateNodeConditionDescription);
VORX_READING_CONDITION(LastHitAvatarNodeCondition, LastHitAvatarNodeConditionDescription);
VORX_READING_CONDITION(LastHitAvatarsNodeCondition, LastHitAvatarsNodeConditionDescription);
VORX_READING_CONDITION(CharacterLiveTimeNodeCondition, CharacterLiveTimeNodeConditionDescription);
VORX_READING_CONDITION(CheckWeaponNodeCondition, CheckWeaponNodeConditionDescription);
VORX_READING_CONDITION(ConfidenceNodeCondition, ConfidenceNodeConditionDescription);
VORX_READING_CONDITION(SelectedLootTypeNodeCondition, SelectedLootTypeNodeConditionDescription);
VORX_READING_CONDITION(FightDecisionNodeCondition, FightDecisionNodeConditionDescription);
VORX_READING_CONDITION(StopChasingNodeCondition, StopChasingNodeConditionDescription);
#undef VORX_READING_CONDITION

}  // namespace game
