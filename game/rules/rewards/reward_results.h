/*
 * Holds the small records through which Award tells its caller what happened. Each constructor
 * takes its strings and lists by value, moves them into private fields and passes the type to the
 * RewardResult base; there are no setters, only const getters. A composite record holds other
 * results, so records can form a tree. MakeEmptyResult serves awards that have no figures to give.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/rules/reward.h"

namespace game {

// The records that awards hand back; each carries the Type of the reward that made it.

class AmountRewardResult final : public RewardResult {
public:
    // The amount is a double, so a computed value such as 7.5 is kept without rounding.
    AmountRewardResult(std::string type, double amount) : RewardResult(std::move(type)), _amount(amount) {}
    double Amount() const { return _amount; }

private:
    double _amount;
};

class CompositeRewardResult final : public RewardResult {
public:
    // A caller that moves its vector in hands over the list itself; the results it points to are
    // not copied.
    CompositeRewardResult(std::string type, std::vector<RewardResultPtr> results)
        : RewardResult(std::move(type)), _results(std::move(results)) {}
    // In award order.
    const std::vector<RewardResultPtr>& RewardResults() const { return _results; }

private:
    std::vector<RewardResultPtr> _results;
};

// Made by both the adding and the setting resource reward: the amount is what was to be added for
// one and the value set for the other, and not a total read back from the resource.
class StaticResourceRewardResult final : public RewardResult {
public:
    StaticResourceRewardResult(std::string type, std::string resourceId, double amount)
        : RewardResult(std::move(type)), _resourceId(std::move(resourceId)), _amount(amount) {}
    const std::string& ResourceId() const { return _resourceId; }
    double Amount() const { return _amount; }

private:
    std::string _resourceId;
    double _amount;
};

// Keeps two separate counts for one stack id; the constructor does not compare them or limit their
// range.
class LimitedInventoryStackRewardResult final : public RewardResult {
public:
    LimitedInventoryStackRewardResult(std::string type, std::string stackId, std::int32_t addAmount,
                                      std::int32_t restAmount)
        : RewardResult(std::move(type)), _stackId(std::move(stackId)), _addAmount(addAmount), _restAmount(restAmount) {}
    const std::string& StackId() const { return _stackId; }
    std::int32_t AddAmount() const { return _addAmount; }
    std::int32_t RestAmount() const { return _restAmount; }

private:
    std::string _stackId;
    std::int32_t _addAmount;
    std::int32_t _restAmount;
};

// Carries a count but no id, so a reader must know from elsewhere what the count belongs to.
class InboxStackTakeRewardResult final : public RewardResult {
public:
    InboxStackTakeRewardResult(std::string type, std::int32_t restCount)
        : RewardResult(std::move(type)), _restCount(restCount) {}
    std::int32_t RestCount() const { return _restCount; }

private:
    std::int32_t _restCount;
};

// Has the same fields as StaticResourceRewardResult but is a separate final type, so a cast to one
// never matches the other.
class VorxExperienceRewardResult final : public RewardResult {
public:
    VorxExperienceRewardResult(std::string type, std::string resourceId, double amount)
        : RewardResult(std::move(type)), _resourceId(std::move(resourceId)), _amount(amount) {}
    const std::string& ResourceId() const { return _resourceId; }
    double Amount() const { return _amount; }

private:
    std::string _resourceId;
    double _amount;
};

// The empty record every kind with nothing to report returns.
inline RewardResultPtr MakeEmptyResult(const IReward& reward) {
    // The type is taken from the reward, so even an empty record tells which kind ran, and callers
    // get an object rather than null.
    return std::make_shared<EmptyRewardResult>(reward.Type());
}

}  // namespace game
