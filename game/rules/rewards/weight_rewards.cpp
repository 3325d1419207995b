/*
 * Awards one reward out of a list, chosen by chance in proportion to weight among the entries
 * whose requirement passes. Both reward classes pass their entries to AwardWeightedChoice and
 * differ only in the draw function they supply.
 */
#include "game/rules/rewards/weight_rewards.h"

#include "engine/base/errors.h"
#include "engine/base/random.h"
#include "game/rules/randoms/random_models.h"

namespace game {
namespace {

// Keeps the content order, which the running sum of the choice depends on.
WeightRewards BuildEntries(const RawNodePtr& node) {
    WeightRewards entries;
    for (const auto& entry : GetNodeList(node, "rewards")) entries.push_back(std::make_shared<const WeightReward>(entry));
    return entries;
}

}  // namespace

// A missing weight counts as 0 and adds no share. Such an entry can still win as the last eligible
// one, or at the front when r is exactly 0.
WeightReward::WeightReward(const RawNodePtr& node)
    : Description("", node),
      _requirement(BuildTyped<IRequirement>(GetNode(node, "requirement"))),
      _reward(BuildTyped<IReward>(GetNode(node, "reward"))),
      _weight(GetFloat(node, "weight", 0.0f)) {}

RewardResultPtr AwardWeightedChoice(const WeightRewards& entries, IEntity* entity, const IArguments* arguments,
                                    const std::function<float()>& draw) {
    std::vector<const IWeightReward*> eligible;
    float sum = 0.0f;
    for (const auto& entry : entries) {
        if (!entry->Requirement()->Check(entity, arguments)) continue;
        eligible.push_back(entry.get());
        sum += entry->Weight();
    }
    // Drawn before the empty check, so a failed award also uses up a draw; swapping the two would
    // shift later results for the same seed.
    const float r = draw();
    if (eligible.empty()) throw engine::Error("no entry of the weighted reward is eligible");

    // Weights 1, 2 and 1 sum to 4, so the first two shares end at 0.25 and 0.75: r = 0.5 picks the
    // second entry and r = 0.9 the last.
    float c = 0.0f;
    for (std::size_t i = 0; i < eligible.size(); ++i) {
        // The last entry wins without a comparison, so rounding in c / sum cannot leave the draw
        // without a winner.
        if (i + 1 == eligible.size()) return eligible[i]->Reward()->Award(entity, arguments);
        c += eligible[i]->Weight();
        // All weights 0 give 0 / 0, which no r reaches: the last entry is chosen.
        if (r <= c / sum) return eligible[i]->Reward()->Award(entity, arguments);
    }
    return nullptr;  // not reached: the last eligible entry always returns
}

RandomWeightReward::RandomWeightReward(const RawNodePtr& node) : game::Reward(node), _rewards(BuildEntries(node)) {}

RewardResultPtr RandomWeightReward::Award(IEntity* entity, const IArguments* arguments) const {
    return AwardWeightedChoice(_rewards, entity, arguments, [] { return engine::Random::Value(); });
}

PandoraBoxRandomReward::PandoraBoxRandomReward(const RawNodePtr& node)
    : game::Reward(node), _random(GetString(node, "random", "")), _rewards(BuildEntries(node)) {}

RewardResultPtr PandoraBoxRandomReward::Award(IEntity* entity, const IArguments* arguments) const {
    // These checks sit inside the draw, so they run only after all requirements have been checked.
    return AwardWeightedChoice(_rewards, entity, arguments, [&] {
        if (!entity) throw engine::NullReferenceError("\"pandora_box_random\" needs an entity");
        const auto randoms = entity->Get<RandomModels>("randoms");
        if (!randoms) throw engine::NullReferenceError("the entity has no random models");
        return (*randoms)[_random].FromRange(0.0f, 1.0f);
    });
}

}  // namespace game
