#pragma once

#include <memory>
#include <string>

#include "engine/base/event.h"
#include "game/core/description.h"
#include "game/rules/price.h"
#include "game/rules/requirement.h"
#include "game/rules/reward.h"

namespace game {

// One requirement, one price and one reward under a name, from the content table "actions".
class ActionDescription : public Description {
public:
    ActionDescription(std::string id, const RawNodePtr& node);

    // Raised after the action was made. Mutable because the description itself is shared const.
    engine::Event<>& Maked() const { return _maked; }

    const std::shared_ptr<IRequirement>& Requirement() const { return _requirement; }
    const std::shared_ptr<IPrice>& Price() const { return _price; }
    const std::shared_ptr<IReward>& Reward() const { return _reward; }

    // The requirement, and only when it holds, the price.
    bool Check(const IEntity* entity) const;
    // Pays, awards and raises Maked without testing first.
    void Make(IEntity* entity) const;
    void Make(IEntity* entity, RewardResultPtr& rewardResult) const;

private:
    mutable engine::Event<> _maked;
    std::shared_ptr<IRequirement> _requirement;
    std::shared_ptr<IPrice> _price;
    std::shared_ptr<IReward> _reward;
};

}  // namespace game
