/*
 * Reads content nodes into the leaf condition descriptions and answers each leaf's question about
 * the character that owns the behaviour. A constructor takes its keys from the node once; Check
 * later compares those stored values with what the bot world, the player, the location or the
 * random generator reports at that moment. TimerBehaviourNodeCondition and RandomNodeCondition
 * differ in that Init draws a value which later checks use until the next Init.
 */
#include "game/ai/conditions/own_state_conditions.h"

#include <algorithm>

#include "engine/base/errors.h"
#include "engine/base/random.h"
#include "game/ai/started_action.h"
#include "game/characters/character_model.h"
#include "game/characters/inventory/inventory_interfaces.h"
#include "game/core/references.h"
#include "game/location/location_model.h"
#include "game/shell/profile/player.h"

namespace game {
namespace {

// Only presence counts: one cell with the id is enough, whatever amount it holds. IsEmpty is asked
// before the stack is dereferenced, and that order has to stay.
bool HoldsStack(const IInventories& inventories, const std::string& id) {
    for (const auto& part : inventories.InventoryParts())
        for (const auto& cell : part->Cells())
            if (!cell->IsEmpty() && cell->Stack()->Id() == id) return true;
    return false;
}

// The worn goods first, then the carried ones.
bool HasStack(const CharacterModel& owner, const std::string& id) {
    auto& world = IBotWorld::Instance();
    return HoldsStack(world.Equip(owner), id) || HoldsStack(world.Inventories(owner), id);
}

// Selects from the equipment alone, so a weapon that is merely carried counts neither for
// CheckWeaponNodeCondition nor for ConfidenceNodeCondition.
std::vector<InventoryStackPtr> WornWeapons(const CharacterModel& owner) {
    return IBotWorld::Instance().Equip(owner).FindStacks("weapon", {});
}

}  // namespace

TimerBehaviourNodeConditionDescription::TimerBehaviourNodeConditionDescription(std::string id, const RawNodePtr& node)
    : BehaviourNodeConditionDescription(std::move(id), node) {
    const auto range = GetFloatList(node, "time_range");
    // Both ends are indexed below, so a shorter list has to stop here. Entries past the second are
    // ignored: [2, 5, 9] gives a minimum of 2 and a maximum of 5.
    if (range.size() < 2)
        throw engine::KeyNotFoundError("a \"timer\" needs a \"time_range\" of a minimum and a maximum");
    _minimum = range[0];
    _maximum = range[1];
}

TargetRequirementBehaviourNodeConditionDescription::TargetRequirementBehaviourNodeConditionDescription(
    std::string id, const RawNodePtr& node)
    : BehaviourNodeConditionDescription(std::move(id), node),
      _requirement(BuildTyped<IRequirement>(GetNodeRef(node, "requirement"))) {
    // The generator is optional, unlike the requirement: without the key the pointer stays null,
    // and Check then passes null arguments.
    if (node->Contains("detect_requirement_argument_generator"))
        _argumentGenerator = BuildTyped<IArgumentGenerator>(GetNodeRef(node, "detect_requirement_argument_generator"));
}

NamedNodeConditionDescription::NamedNodeConditionDescription(std::string id, const RawNodePtr& node,
                                                             std::string_view key)
    : BehaviourNodeConditionDescription(std::move(id), node), _text(GetString(node, key, "")) {}

VarNodeConditionDescription::VarNodeConditionDescription(std::string id, const RawNodePtr& node)
    : BehaviourNodeConditionDescription(std::move(id), node),
      _key(GetString(node, "key", "")),
      _value(GetDouble(node, "value", 0)) {}

VarPeriodNodeConditionDescription::VarPeriodNodeConditionDescription(std::string id, const RawNodePtr& node)
    : BehaviourNodeConditionDescription(std::move(id), node),
      _key(GetString(node, "key", "")),
      _period(GetDouble(node, "period", 0)) {}

ChanceNodeConditionDescription::ChanceNodeConditionDescription(std::string id, const RawNodePtr& node,
                                                               std::string_view key)
    : BehaviourNodeConditionDescription(std::move(id), node), _chance(GetFloat(node, key, 0.0f)) {}

StatNodeConditionDescription::StatNodeConditionDescription(std::string id, const RawNodePtr& node)
    : BehaviourNodeConditionDescription(std::move(id), node),
      _stat(GetString(node, "stat", "")),
      _amount(GetFloat(node, "amount", 0.0f)) {}

// The amount is kept as a built object instead of a number, because its Generate takes the owner,
// who is known only at Check.
StatAmountNodeConditionDescription::StatAmountNodeConditionDescription(std::string id, const RawNodePtr& node)
    : BehaviourNodeConditionDescription(std::move(id), node),
      _stat(GetString(node, "stat", "")),
      _amount(BuildTyped<IAmount>(GetNodeRef(node, "amount"))) {}

PlayerRequirementBehaviourNodeConditionDescription::PlayerRequirementBehaviourNodeConditionDescription(
    std::string id, const RawNodePtr& node)
    : BehaviourNodeConditionDescription(std::move(id), node),
      _requirement(BuildTyped<IRequirement>(GetNodeRef(node, "requirement"))) {}

CountNodeConditionDescription::CountNodeConditionDescription(std::string id, const RawNodePtr& node,
                                                             std::string_view key)
    : BehaviourNodeConditionDescription(std::move(id), node), _count(GetInt(node, key, 0)) {}

IdListNodeConditionDescription::IdListNodeConditionDescription(std::string id, const RawNodePtr& node,
                                                               std::string_view key)
    : BehaviourNodeConditionDescription(std::move(id), node), _ids(GetStringList(node, key)) {}

SelectedLootTypeNodeConditionDescription::SelectedLootTypeNodeConditionDescription(std::string id,
                                                                                   const RawNodePtr& node)
    : BehaviourNodeConditionDescription(std::move(id), node) {
    const auto text = GetString(node, "loot_type", "");
    // The comparison is exact and case-sensitive, so "Corpse" with a capital ends up as Loot.
    _lootType = text == "building_loot" ? TargetLootType::BuildingLoot
                : text == "corpse"      ? TargetLootType::Corpse
                                        : TargetLootType::Loot;
}

FightDecisionNodeConditionDescription::FightDecisionNodeConditionDescription(std::string id, const RawNodePtr& node)
    : BehaviourNodeConditionDescription(std::move(id), node) {
    const auto text = GetString(node, "decision", "");
    _decision = text == "avoid" ? BattleDecision::Avoid : text == "retreat" ? BattleDecision::Retreat
                                                                            : BattleDecision::Fight;
}

// Starts a new wait on each entry. With a range of 2 to 5 and a draw of 3.5, updates of one second
// bring the elapsed time to 3 after the third, which is still short, and to 4 after the fourth,
// which holds.
void TimerBehaviourNodeCondition::Init() {
    _elapsedTime = 0;
    _targetTime = engine::Random::Range(Description().Minimum(), Description().Maximum());
}

void RandomNodeCondition::Init() { _value = engine::Random::Value(); }

bool NoActionsBehaviourNodeCondition::Check(Player&, LocationModel&, CharacterModel& owner) {
    return !StartedAction::IsBusy(*owner.Actions());
}

bool HaveTargetBehaviourNodeCondition::Check(Player&, LocationModel& location, CharacterModel& owner) {
    auto& world = IBotWorld::Instance();
    const auto& index = world.TargetIndex(owner);
    // An index alone is not enough: the character must also be found in this location. If it is
    // not, the answer falls to the player target below, so either kind of target makes the
    // condition hold.
    if (!index.empty() && world.FindCharacter(location, index)) return true;
    return world.TargetPlayer(owner);
}

bool HaveTargetIsPlayerBehaviourNodeCondition::Check(Player&, LocationModel&, CharacterModel& owner) {
    return IBotWorld::Instance().TargetPlayer(owner);
}

bool TargetRequirementBehaviourNodeCondition::Check(Player& player, LocationModel& location, CharacterModel& owner) {
    const auto* generator = Description().ArgumentGenerator();
    // The arguments stay in this local until the requirement has returned, which keeps the raw
    // pointer passed below valid for the whole call.
    const auto arguments = generator ? generator->Generate(&owner) : nullptr;
    return Description().Requirement().Check(CurrentTarget(player, location, owner), arguments.get());
}

bool ToolCondition::Check(Player&, LocationModel&, CharacterModel& owner) {
    return HasStack(owner, Description().Tool());
}

bool ItemNodeCondition::Check(Player&, LocationModel&, CharacterModel& owner) {
    return HasStack(owner, Description().Item());
}

bool VarNodeCondition::Check(Player&, LocationModel&, CharacterModel& owner) {
    // The threshold is included: with a value of 3, a variable at 3 holds and one at 2 does not.
    return IBotWorld::Instance().GetVar(owner, Description().Key()) >= Description().Value();
}

bool VarEqualNodeCondition::Check(Player&, LocationModel&, CharacterModel& owner) {
    // Equality has no tolerance, so a variable at 2.5 does not match a value of 2.
    return IBotWorld::Instance().GetVar(owner, Description().Key()) == Description().Value();
}

bool VarPeriodNodeCondition::Check(Player& player, LocationModel&, CharacterModel& owner) {
    // With a stamp of 100 and a period of 30 this holds at time 129 and no longer at 130. The
    // clock is the player's, whereas the live time and chase checks read the world's Now.
    return IBotWorld::Instance().GetVar(owner, Description().Key()) + Description().Period() > player.TimeNow();
}

bool ProbabilityNodeCondition::Check(Player&, LocationModel&, CharacterModel&) {
    return engine::Random::Value() <= Description().Chance();
}

bool StatNodeCondition::Check(Player&, LocationModel&, CharacterModel& owner) {
    return IBotWorld::Instance().StatAmount(owner, Description().Stat()) >= Description().Amount();
}

bool StatAmountNodeCondition::Check(Player&, LocationModel&, CharacterModel& owner) {
    return IBotWorld::Instance().StatAmount(owner, Description().Stat()) >=
           Description().Amount().Generate(&owner, nullptr);
}

bool StatMaxNodeCondition::Check(Player&, LocationModel&, CharacterModel& owner) {
    auto& world = IBotWorld::Instance();
    // The maximum is read afresh, so when it rises, a stat that was full falls short until its
    // amount follows.
    return world.StatAmount(owner, Description().Stat()) >= world.StatMaximum(owner, Description().Stat());
}

bool TriggerNodeCondition::Check(Player&, LocationModel& location, CharacterModel& owner) {
    auto& world = IBotWorld::Instance();
    // The description holds only a name; the trigger it stands for is looked up per owner and then
    // tested against the location.
    return world.CheckTrigger(location, world.GetTrigger(owner, Description().Trigger()));
}

bool PlayerRequirementBehaviourNodeCondition::Check(Player& player, LocationModel&, CharacterModel&) {
    return Description().Requirement().Check(&player, nullptr);
}

bool LocationRequirementBehaviourNodeCondition::Check(Player&, LocationModel& location, CharacterModel&) {
    return Description().Requirement().Check(&location, nullptr);
}

bool AggressionNodeCondition::Check(Player&, LocationModel&, CharacterModel& owner) {
    return IBotWorld::Instance().AggressionLevel(owner) >= Description().Count();
}

bool StateNodeCondition::Check(Player&, LocationModel&, CharacterModel& owner) {
    return IBotWorld::Instance().StateActivated(owner, Description().State());
}

bool LastHitAvatarNodeCondition::Check(Player&, LocationModel&, CharacterModel& owner) {
    return IBotWorld::Instance().LastAvatarId(owner) == Description().Avatar();
}

bool LastHitAvatarsNodeCondition::Check(Player&, LocationModel&, CharacterModel& owner) {
    const auto& avatars = Description().Ids();
    // With an empty list find returns end at once, so the condition does not hold.
    return std::find(avatars.begin(), avatars.end(), IBotWorld::Instance().LastAvatarId(owner)) != avatars.end();
}

bool CharacterLiveTimeNodeCondition::Check(Player&, LocationModel&, CharacterModel& owner) {
    auto& world = IBotWorld::Instance();
    // The limit itself is excluded: for a character created at 100 and a count of 10, time 110
    // gives 10 and fails, while 111 gives 11 and holds.
    return world.Now() - world.TsCreate(owner) > Description().Count();
}

bool CheckWeaponNodeCondition::Check(Player&, LocationModel&, CharacterModel& owner) {
    const auto& weapons = Description().Ids();
    // One listed weapon among the worn ones suffices; with none worn the loop does not run and the
    // answer is false.
    for (const auto& stack : WornWeapons(owner))
        if (std::find(weapons.begin(), weapons.end(), stack->Id()) != weapons.end()) return true;
    return false;
}

bool ConfidenceNodeCondition::Check(Player&, LocationModel&, CharacterModel& owner) {
    auto& world = IBotWorld::Instance();
    float worth = 0;
    // Adds one Worth per worn stack, so weapons worth 30 and 20 give 50, and two stacks of the
    // same id count twice. Each worn id needs an entry in Weapons, because the result of the
    // lookup is dereferenced.
    for (const auto& stack : WornWeapons(owner)) worth += References::Instance().Weapons().At(stack->Id())->Worth();
    // Both thresholds must be met and equality is enough: a worth of 50 against a damage
    // confidence of 50 passes, after which armor is compared the same way.
    return worth >= world.DmgConfidence(owner) && world.StatAmount(owner, "armor") >= world.DefConfidence(owner);
}

bool SelectedLootTypeNodeCondition::Check(Player&, LocationModel&, CharacterModel& owner) {
    return IBotWorld::Instance().TargetLootType(owner) == Description().LootType();
}

bool FightDecisionNodeCondition::Check(Player&, LocationModel&, CharacterModel& owner) {
    return IBotWorld::Instance().BattleDecision(owner) == Description().Decision();
}

bool StopChasingNodeCondition::Check(Player&, LocationModel&, CharacterModel& owner) {
    auto& world = IBotWorld::Instance();
    // A chase begun at 100 with a duration of 20 makes this hold from 120 on. Without a chase in
    // progress the first operand is false, and the start and duration are not read.
    return world.ChasingProceess(owner) && world.StartChasing(owner) + world.ChasingDuration(owner) <= world.Now();
}

}  // namespace game
