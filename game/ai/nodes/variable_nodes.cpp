/*
 * Changes bot variables, stats, states, animations, location triggers and rewards, one action per
 * run, and gates child nodes on a variable or a location requirement. Constructors read the
 * settings from the raw node once; Run then takes them from Description() and mostly acts through
 * the IBotWorld singleton, while rewards are awarded directly. The nodes add no fields of their
 * own, so what one run leaves for the next lives in the world. Amounts may be fixed numbers or
 * generated for the owner at each run.
 */
#include "game/ai/nodes/variable_nodes.h"

#include <array>
#include <charconv>

#include "engine/animation/animator.h"
#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "game/ai/bot_world.h"
#include "game/characters/character_model.h"
#include "game/location/location_model.h"
#include "game/shell/profile/player.h"

namespace game {
namespace {

// A number in its default text form: the shortest that reads back the same.
std::string NumberText(double value) {
    // The longest shortest-form double takes 24 characters, as in -2.2250738585072014e-308, so 32
    // always suffice and the error code needs no look.
    std::array<char, 32> text{};
    // to_chars writes no terminating zero, so the returned end marks the text's length. 2.0
    // becomes "2" and 0.1 becomes "0.1".
    const auto end = std::to_chars(text.data(), text.data() + text.size(), value).ptr;
    return std::string(text.data(), end);
}

// Reads the stat back from the world instead of taking the amount as a parameter, so it has to be
// called after the write.
void LogStat(const CharacterModel& owner, const std::string& stat) {
    engine::Log::Info(stat + " = " + NumberText(IBotWorld::Instance().StatAmount(owner, stat)));
}

// A read followed by a write of the sum; a negative amount subtracts. A stat at 10 with amount -3
// is set to 7.
void AddToStat(CharacterModel& owner, const std::string& stat, double amount) {
    auto& world = IBotWorld::Instance();
    world.SetStatAmount(owner, stat, world.StatAmount(owner, stat) + amount);
}

}  // namespace

SetVarTreeNodeDescription::SetVarTreeNodeDescription(const RawNodePtr& node)
    : BehaviourTreeNodeDescription(node),
      _key(GetString(node, "key", "")),
      _value(BuildTyped<IAmount>(GetNodeRef(node, "value"))) {}

SetVarRandomTreeNodeDescription::SetVarRandomTreeNodeDescription(const RawNodePtr& node)
    : BehaviourTreeNodeDescription(node), _key(GetString(node, "key", "")) {
    const auto range = GetDoubleList(node, "range");
    // Checked before indexing, so a short list stops the load with the key named in the message.
    // Entries past the second are ignored: [1, 4, 9] gives 1 and 4.
    if (range.size() < 2)
        throw engine::FormatError("\"set_random_var\" of \"" + _key + "\" needs a \"range\" of a minimum and a maximum");
    _minimum = static_cast<float>(range[0]);
    _maximum = static_cast<float>(range[1]);
}

// Without "value" the guard compares with 0.
CheckVarEqualTreeNodeDescription::CheckVarEqualTreeNodeDescription(const RawNodePtr& node)
    : WrappedBehaviourTreeNodeDescription(node), _key(GetString(node, "key", "")), _value(GetDouble(node, "value", 0)) {}

// A missing "amount" is 0, which makes the setting node write 0 and the adding node leave the sum
// unchanged.
SetStatTreeNodeDescription::SetStatTreeNodeDescription(const RawNodePtr& node)
    : BehaviourTreeNodeDescription(node), _stat(GetString(node, "stat", "")), _amount(GetDouble(node, "amount", 0)) {}

StatAmountTreeNodeDescription::StatAmountTreeNodeDescription(const RawNodePtr& node)
    : BehaviourTreeNodeDescription(node),
      _stat(GetString(node, "stat", "")),
      _amount(BuildTyped<IAmount>(GetNodeRef(node, "amount"))) {}

StateTreeNodeDescription::StateTreeNodeDescription(const RawNodePtr& node)
    : BehaviourTreeNodeDescription(node), _state(GetString(node, "state", "")) {}

RequirementTreeNodeDescription::RequirementTreeNodeDescription(const RawNodePtr& node)
    : WrappedBehaviourTreeNodeDescription(node), _requirement(BuildTyped<IRequirement>(GetNodeRef(node, "requirement"))) {}

RewardTreeNodeDescription::RewardTreeNodeDescription(const RawNodePtr& node)
    : BehaviourTreeNodeDescription(node), _reward(BuildTyped<IReward>(GetNodeRef(node, "reward"))) {}

SetAnimationTreeNodeDescription::SetAnimationTreeNodeDescription(const RawNodePtr& node)
    : BehaviourTreeNodeDescription(node),
      _animation(GetString(node, "animation", "")),
      _index(GetInt(node, "index", 0)) {}

SetLocationTriggerTreeNodeDescription::SetLocationTriggerTreeNodeDescription(const RawNodePtr& node)
    : BehaviourTreeNodeDescription(node),
      _trigger(GetString(node, "trigger", "")),
      _value(GetBool(node, "value", false)) {}

EBehaviourTreeNodeResult SetVarTreeNode::Run(Player&, LocationModel&, CharacterModel& owner) {
    // The amount is generated anew on each run with the owner as its subject and no arguments, so
    // it must be a kind that can do without them.
    IBotWorld::Instance().SetVar(owner, Description().Key(), Description().Value().Generate(&owner, nullptr));
    return EBehaviourTreeNodeResult::SUCCESS;
}

EBehaviourTreeNodeResult AddVarTreeNode::Run(Player&, LocationModel&, CharacterModel& owner) {
    auto& world = IBotWorld::Instance();
    const auto& key = Description().Key();
    // The sum is complete before the write: a variable at 3 with a generated 2 is set to 5. The
    // log line then reads the variable again.
    world.SetVar(owner, key, world.GetVar(owner, key) + Description().Value().Generate(&owner, nullptr));
    engine::Log::Info(key + " " + NumberText(world.GetVar(owner, key)));
    return EBehaviourTreeNodeResult::SUCCESS;
}

EBehaviourTreeNodeResult SetVarRandomTreeNode::Run(Player&, LocationModel&, CharacterModel& owner) {
    // A new value is drawn on every run, so a node that is run repeatedly keeps replacing the
    // variable.
    IBotWorld::Instance().SetVar(owner, Description().Key(),
                                 engine::Random::Range(Description().Minimum(), Description().Maximum()));
    return EBehaviourTreeNodeResult::SUCCESS;
}

EBehaviourTreeNodeResult SetStatTreeNode::Run(Player&, LocationModel&, CharacterModel& owner) {
    // Overwrites whatever the stat held, unlike the adding node below; the log call follows so
    // that it reports the new amount.
    IBotWorld::Instance().SetStatAmount(owner, Description().Stat(), Description().Amount());
    LogStat(owner, Description().Stat());
    return EBehaviourTreeNodeResult::SUCCESS;
}

EBehaviourTreeNodeResult AddStatTreeNode::Run(Player&, LocationModel&, CharacterModel& owner) {
    AddToStat(owner, Description().Stat(), Description().Amount());
    LogStat(owner, Description().Stat());
    return EBehaviourTreeNodeResult::SUCCESS;
}

EBehaviourTreeNodeResult SetStatAmountTreeNode::Run(Player&, LocationModel&, CharacterModel& owner) {
    IBotWorld::Instance().SetStatAmount(owner, Description().Stat(), Description().Amount().Generate(&owner, nullptr));
    return EBehaviourTreeNodeResult::SUCCESS;
}

EBehaviourTreeNodeResult AddStatAmountTreeNode::Run(Player&, LocationModel&, CharacterModel& owner) {
    // Shares the read-and-add helper with the fixed-amount node but takes a generated amount and
    // logs nothing.
    AddToStat(owner, Description().Stat(), Description().Amount().Generate(&owner, nullptr));
    return EBehaviourTreeNodeResult::SUCCESS;
}

EBehaviourTreeNodeResult ActivateStateTreeNode::Run(Player&, LocationModel&, CharacterModel& owner) {
    IBotWorld::Instance().SetStateActivated(owner, Description().State(), true);
    return EBehaviourTreeNodeResult::SUCCESS;
}

EBehaviourTreeNodeResult DeactivateStateTreeNode::Run(Player&, LocationModel&, CharacterModel& owner) {
    IBotWorld::Instance().SetStateActivated(owner, Description().State(), false);
    return EBehaviourTreeNodeResult::SUCCESS;
}

EBehaviourTreeNodeResult PlayerRewardTreeNode::Run(Player& player, LocationModel&, CharacterModel&) {
    // Awards to the player passed into Run, whichever bot's tree holds the node; the owner is not
    // used.
    Description().Reward().Award(&player, nullptr);
    return EBehaviourTreeNodeResult::SUCCESS;
}

EBehaviourTreeNodeResult CharacterRewardTreeNode::Run(Player&, LocationModel&, CharacterModel& owner) {
    Description().Reward().Award(&owner, nullptr);
    return EBehaviourTreeNodeResult::SUCCESS;
}

EBehaviourTreeNodeResult SetAnimationTreeNode::Run(Player&, LocationModel&, CharacterModel& owner) {
    // The configured name is turned into its hash at each run, since the description keeps only
    // the text.
    IBotWorld::Instance().CallAnimation(owner, engine::Animator::StringToHash(Description().Animation()),
                                        Description().Index());
    return EBehaviourTreeNodeResult::SUCCESS;
}

EBehaviourTreeNodeResult SetLocationTriggerTreeNode::Run(Player&, LocationModel& location, CharacterModel&) {
    IBotWorld::Instance().SetLocationTrigger(location, Description().Trigger(), Description().Value());
    return EBehaviourTreeNodeResult::SUCCESS;
}

EBehaviourTreeNodeResult CheckVarEqualTreeNode::Run(Player& player, LocationModel& location, CharacterModel& owner) {
    // The comparison is exact, with no tolerance. Whole numbers such as 2 suit it; in doubles 0.1
    // + 0.2 is not equal to 0.3. On a mismatch the child is not run at all.
    if (IBotWorld::Instance().GetVar(owner, Description().Key()) != Description().Value())
        return EBehaviourTreeNodeResult::FAIL;
    return Child().Run(player, location, owner);
}

EBehaviourTreeNodeResult LocationRequirementTreeNode::Run(Player& player, LocationModel& location,
                                                          CharacterModel& owner) {
    // The requirement is asked about the location, not the owner. It is tested again on every run,
    // so a child that was running earlier is no longer reached once the requirement stops holding.
    if (!Description().Requirement().Check(&location, nullptr)) return EBehaviourTreeNodeResult::FAIL;
    return Child().Run(player, location, owner);
}

}  // namespace game
