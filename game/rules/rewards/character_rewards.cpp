/*
 * Rewards for a battle character: one deals damage, the other reports the last hit to analytics.
 * The damage goes to the entity itself, which must be a character, while the tracking starts from
 * a profile and fetches its character. Neither keeps state between awards, and both answer with an
 * empty result.
 */
#include "game/rules/rewards/character_rewards.h"

#include <cmath>
#include <limits>

#include "engine/base/errors.h"
#include "game/characters/character_model.h"
#include "game/rules/rewards/reward_results.h"
#include "game/rules/rule_services.h"

namespace game {

DamageReward::DamageReward(const RawNodePtr& node) : Reward(node), _amount(BuildTypedDescription<IAmount>(node, "amount")) {}

RewardResultPtr DamageReward::Award(IEntity* entity, const IArguments* arguments) const {
    auto* character = dynamic_cast<CharacterModel*>(entity);
    if (!character) throw engine::InvalidCastError("\"damage\" needs a character");
    auto result = MakeEmptyResult(*this);
    auto& health = (*character->Stats())["health"];
    // At zero health nothing more happens, so a repeated award can't drop the loot twice.
    if (health.Amount() <= 0) return result;
    const double amount = std::trunc(_amount->Generate(entity, arguments));
    // Negated so that NaN, which fails both comparisons, throws too instead of reaching the cast.
    // A generated 2147483647.9 is already cut to 2147483647 and passes.
    if (!(amount >= std::numeric_limits<std::int32_t>::min() && amount <= std::numeric_limits<std::int32_t>::max()))
        throw engine::OverflowError("the \"damage\" amount is outside a 32-bit integer");
    character->Hit(static_cast<std::int32_t>(amount), character->Position(), nullptr, 0, "", "");
    if (health.Amount() <= 0) character->MakeDrop();
    return result;
}

RewardResultPtr LastHitAvatarTrackReward::Award(IEntity* entity, const IArguments*) const {
    RuleProfile(entity, "last_hit_avatar_track");
    const auto character = entity->Get<CharacterModel>("character");
    if (!character) throw engine::NullReferenceError("\"last_hit_avatar_track\" needs the profile's battle character");
    RuleServices::Analytics().CustomTrack("player", "died", character->LastAvatarId(), 1);
    return MakeEmptyResult(*this);
}

}  // namespace game
