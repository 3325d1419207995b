#pragma once

#include <memory>
#include <set>
#include <string>

#include "game/rules/requirement.h"
#include "game/rules/reward.h"

namespace game {

// Awards the inner reward to every character of the entity's "characters", in collection order.
class LocationAllCharactersReward final : public Reward {
public:
    explicit LocationAllCharactersReward(const RawNodePtr& node);
    RewardResultPtr Award(IEntity* entity, const IArguments* arguments) const override;

private:
    std::shared_ptr<IReward> _reward;
};

// Takes out of the entity's "characters" every character of the listed kinds for which the
// requirement holds.
class LocationClearAvatarsReward final : public Reward {
public:
    explicit LocationClearAvatarsReward(const RawNodePtr& node);
    RewardResultPtr Award(IEntity* entity, const IArguments* arguments) const override;

private:
    std::shared_ptr<IRequirement> _requirement;
    std::set<std::string, std::less<>> _avatars;
};

// Lays a corpse of the kind into the entity's "characters" at the point the bag names.
class LocationDeadAvatarReward final : public Reward {
public:
    explicit LocationDeadAvatarReward(const RawNodePtr& node);
    RewardResultPtr Award(IEntity* entity, const IArguments* arguments) const override;

private:
    std::string _avatar;
    std::string _xArgument;
    std::string _yArgument;
    std::string _zArgument;
};

}  // namespace game
