/*
 * Pairs the id of a content entry with the one rule element built from that entry's node.
 * Construction does the work: the base takes id and node, BuildTyped then makes the element, and
 * the getter only hands out the stored pointer. There is no setter, so a container keeps serving
 * the element it was built with.
 */
#pragma once

#include <memory>
#include <string>

#include "game/core/description.h"
#include "game/rules/amount.h"
#include "game/rules/price.h"
#include "game/rules/requirement.h"
#include "game/rules/reward.h"

namespace game {

// The entries of the content tables "requirements", "amounts", "prices" and "rewards": the
// entry's own node is the rule element, its key the container's id.

class IRequirementContainer : public virtual IDescription {
public:
    // The reference points into the container; copy the shared pointer to keep the element beyond
    // the container's life.
    virtual const std::shared_ptr<IRequirement>& Requirement() const = 0;
};

class IAmountContainer : public virtual IDescription {
public:
    virtual const std::shared_ptr<IAmount>& Amount() const = 0;
};

class IPriceContainer : public virtual IDescription {
public:
    virtual const std::shared_ptr<IPrice>& Price() const = 0;
};

class IRewardContainer : public virtual IDescription {
public:
    virtual const std::shared_ptr<IReward>& Reward() const = 0;
};

class RequirementContainer : public Description, public virtual IRequirementContainer {
public:
    // The base is initialized before the member and the id is moved into it, so the member's
    // initializer must read node and not id. The other three containers keep the same order.
    RequirementContainer(std::string id, const RawNodePtr& node)
        : Description(std::move(id), node), _requirement(BuildTyped<IRequirement>(node)) {}
    const std::shared_ptr<IRequirement>& Requirement() const override { return _requirement; }

private:
    std::shared_ptr<IRequirement> _requirement;
};

class AmountContainer : public Description, public virtual IAmountContainer {
public:
    AmountContainer(std::string id, const RawNodePtr& node)
        : Description(std::move(id), node), _amount(BuildTyped<IAmount>(node)) {}
    const std::shared_ptr<IAmount>& Amount() const override { return _amount; }

private:
    std::shared_ptr<IAmount> _amount;
};

class PriceContainer : public Description, public virtual IPriceContainer {
public:
    PriceContainer(std::string id, const RawNodePtr& node)
        : Description(std::move(id), node), _price(BuildTyped<IPrice>(node)) {}
    const std::shared_ptr<IPrice>& Price() const override { return _price; }

private:
    std::shared_ptr<IPrice> _price;
};

class RewardContainer : public Description, public virtual IRewardContainer {
public:
    RewardContainer(std::string id, const RawNodePtr& node)
        : Description(std::move(id), node), _reward(BuildTyped<IReward>(node)) {}
    const std::shared_ptr<IReward>& Reward() const override { return _reward; }

private:
    std::shared_ptr<IReward> _reward;
};

}  // namespace game
