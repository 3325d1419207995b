#pragma once

#include <memory>

#include "game/rules/amount.h"
#include "game/rules/reward.h"

namespace game {

// "damage": hits the living character with the generated amount from its own position and drops
// its loot when the hit kills it.
class DamageReward final : public Reward {
public:
    explicit DamageReward(const RawNodePtr& node);
    RewardResultPtr Award(IEntity* entity, const IArguments* arguments) const override;

private:
    std::shared_ptr<IAmount> _amount;
};

// "last_hit_avatar_track": reports to analytics which kind hit the profile's battle character last.
class LastHitAvatarTrackReward final : public Reward {
public:
    using Reward::Reward;
    RewardResultPtr Award(IEntity* entity, const IArguments* arguments) const override;
};

}  // namespace game
