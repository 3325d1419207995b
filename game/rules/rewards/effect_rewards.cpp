/*
 * Rewards that attach, remove or value the effects running on an entity. Each award first fetches
 * the entity's effects. Attaching builds a new effect from its content description, while removing
 * and valuing walk a copied list and match by description id. Valuing hands each matching effect's
 * remaining ticks to a nested reward and sums the amounts it reports.
 */
#include "game/rules/rewards/effect_rewards.h"

#include "engine/base/errors.h"
#include "game/characters/effects.h"
#include "game/core/factory_manager.h"
#include "game/rules/rewards/reward_results.h"
#include "game/rules/rule_services.h"

namespace game {
namespace {

std::shared_ptr<IEffects> EffectsOf(const IEntity* entity) {
    if (!entity) throw engine::NullReferenceError("the effect rewards need an entity");
    return entity->Get<IEffects>("effects");
}

// A copy of the running list: removing while walking must not skip or revisit an effect.
std::vector<std::shared_ptr<IEffect>> Snapshot(const IEffects& effects) {
    // The list is read through the concrete Effects class, so another IEffects implementation
    // throws here, even when nothing in it would match.
    const auto* list = dynamic_cast<const Effects*>(&effects);
    if (!list) throw engine::InvalidCastError("the entity's \"effects\" is of another kind");
    return list->EffectsData();
}

}  // namespace

EffectReward::EffectReward(const RawNodePtr& node) : game::Reward(node), _effect(GetString(node, "effect", "")) {}

// The description is looked up at award time, so an unknown id shows up when the reward is given
// and not when it is built.
RewardResultPtr EffectReward::Award(IEntity* entity, const IArguments*) const {
    const auto effects = EffectsOf(entity);
    const auto& description = RuleServices::References().EffectDescriptions().At(_effect);
    if (!description) throw engine::NullReferenceError("the effect \"" + _effect + "\" has no description");
    effects->Add(
        FactoryManager::Factory().Build<IEffect>(description->Type(), entity, description, RawNode::Make()));
    return MakeEmptyResult(*this);
}

DetachEffectsReward::DetachEffectsReward(const RawNodePtr& node)
    : game::Reward(node), _effects(GetStringList(node, "effects")) {}

RewardResultPtr DetachEffectsReward::Award(IEntity* entity, const IArguments*) const {
    const auto effects = EffectsOf(entity);
    auto snapshot = Snapshot(*effects);
    for (const auto& id : _effects) {
        for (std::size_t i = 0; i < snapshot.size();) {
            if (snapshot[i]->Description()->Id() != id) {
                ++i;
                continue;
            }
            // This must be a copy of the pointer: the erase destroys the snapshot's own element,
            // and a reference would then point at the next effect or past the end. Erasing also
            // means that an id listed twice finds nothing the second time, so no effect is removed
            // twice.
            const auto effect = snapshot[i];
            snapshot.erase(snapshot.begin() + static_cast<std::ptrdiff_t>(i));
            effects->Remove(effect);
        }
    }
    return MakeEmptyResult(*this);
}

CalculateAmountTimeEffectsReward::CalculateAmountTimeEffectsReward(const RawNodePtr& node)
    : game::Reward(node), _effects(GetStringList(node, "effects")) {}

// The nested rewards are really awarded to the entity, so any changes they make take place along
// with the count. Nothing is erased from the snapshot, so an id listed twice adds its effects
// twice.
RewardResultPtr CalculateAmountTimeEffectsReward::Award(IEntity* entity, const IArguments*) const {
    const auto snapshot = Snapshot(*EffectsOf(entity));
    double amount = 0.0;
    for (const auto& id : _effects) {
        for (const auto& effect : snapshot) {
            if (effect->Description()->Id() != id) continue;
            const auto description = std::dynamic_pointer_cast<const TickEffectDescription>(effect->Description());
            const auto* tick = dynamic_cast<const TickEffect*>(effect.get());
            if (!description || !tick)
                throw engine::InvalidCastError("the effect \"" + id + "\" is not a tick effect");
            // A fresh bag for each effect; the caller's arguments aren't passed on. With 10 ticks
            // in the description and 4 on the effect, "tick_left" is 6.
            Arguments arguments;
            arguments.AddDouble("tick_left", static_cast<double>(description->Ticks() - tick->Ticks));
            const auto result = description->CalculateAmountReward()->Award(entity, &arguments);
            const auto* counted = dynamic_cast<const AmountRewardResult*>(result.get());
            if (!counted) throw engine::InvalidCastError("the effect \"" + id + "\" reports no amount");
            amount += counted->Amount();
        }
    }
    return std::make_shared<AmountRewardResult>(Type(), amount);
}

}  // namespace game
