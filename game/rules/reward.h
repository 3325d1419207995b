#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "game/core/description.h"
#include "game/core/entity.h"
#include "game/rules/arguments.h"

namespace game {

// What an award reports; its Type is the key of the reward that made it.
class IRewardResult : public virtual ITyped {};

using RewardResultPtr = std::shared_ptr<const IRewardResult>;

class RewardResult : public IRewardResult {
public:
    explicit RewardResult(std::string type) : _type(std::move(type)) {}
    const std::string& Type() const override { return _type; }

private:
    std::string _type;
};

class EmptyRewardResult final : public RewardResult {
public:
    using RewardResult::RewardResult;
};

// A content-described effect on an entity (or on models reached from it).
class IReward : public virtual ITyped {
public:
    static constexpr std::string_view FamilyName = "IReward";
    using FactoryArgs = FactoryArguments<RawNodePtr>;

    virtual RewardResultPtr Award(IEntity* entity, const IArguments* arguments) const = 0;
};

class Reward : public IReward {
public:
    explicit Reward(const RawNodePtr& node) : _type(TypeOf(node)) {}
    const std::string& Type() const override { return _type; }

protected:
    // A nested reward, requirement or amount under the key, built under its own "type". The
    // sub-node is required: KeyNotFoundError when absent.
    template <FactoryFamily T>
    static std::shared_ptr<T> BuildTypedDescription(const RawNodePtr& node, std::string_view key) {
        return BuildTyped<T>(GetNode(node, key));
    }

private:
    std::string _type;
};

}  // namespace game
