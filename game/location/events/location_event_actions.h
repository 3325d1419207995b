#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/errors.h"
#include "game/core/description.h"
#include "game/core/entity.h"
#include "game/core/factory_builder.h"
#include "game/location/spawns/location_spawn_position.h"
#include "game/rules/requirement.h"
#include "game/rules/reward.h"

namespace game {

// What a location event does once it fires: spawn characters, award rewards, or choose among
// nested actions.
class ILocationEventActionDescription {
public:
    static constexpr std::string_view FamilyName = "ILocationEventActionDescription";
    using FactoryArgs = FactoryArguments<RawNodePtr>;

    virtual ~ILocationEventActionDescription() = default;
    // The player is the profile entity, the location the location model.
    virtual void Make(IEntity* player, IEntity* location) const = 0;
};

// Thrown out of a random choice that failed: the event that made it logs the error once and stops
// for the battle, instead of failing again on every tick.
class ClosedLocationEventError : public engine::InvalidOperationError {
public:
    using engine::InvalidOperationError::InvalidOperationError;
};

class LocationEventActionDescription : public ILocationEventActionDescription, public virtual ITyped {
public:
    explicit LocationEventActionDescription(const RawNodePtr& node) : _type(TypeOf(node)) {}
    const std::string& Type() const override { return _type; }

private:
    std::string _type;
};

class RewardLocationEventActionDescription : public LocationEventActionDescription {
public:
    explicit RewardLocationEventActionDescription(const RawNodePtr& node);
    const std::shared_ptr<IReward>& Reward() const { return _reward; }

private:
    std::shared_ptr<IReward> _reward;
};

class WrappedLocationEventActionDescription : public LocationEventActionDescription {
public:
    explicit WrappedLocationEventActionDescription(const RawNodePtr& node);
    const std::shared_ptr<ILocationEventActionDescription>& Action() const { return _action; }

private:
    std::shared_ptr<ILocationEventActionDescription> _action;
};

class SpawnAvatarLocationEventActionDescription final : public LocationEventActionDescription {
public:
    explicit SpawnAvatarLocationEventActionDescription(const RawNodePtr& node);
    void Make(IEntity* player, IEntity* location) const override;

private:
    std::string _avatarId;
    std::shared_ptr<ILocationSpawnPosition> _position;
    float _rotation;
    std::string _behaviour;
    std::vector<std::string> _parties;
    std::int32_t _amount;
    // Null when the node has none.
    std::shared_ptr<IReward> _reward;
};

class CompositeLocationEventActionDescription final : public LocationEventActionDescription {
public:
    explicit CompositeLocationEventActionDescription(const RawNodePtr& node);
    void Make(IEntity* player, IEntity* location) const override;

private:
    std::vector<std::shared_ptr<ILocationEventActionDescription>> _actions;
};

class PlayerRequirementLocationEventActionDescription final : public WrappedLocationEventActionDescription {
public:
    explicit PlayerRequirementLocationEventActionDescription(const RawNodePtr& node);
    void Make(IEntity* player, IEntity* location) const override;

private:
    std::shared_ptr<IRequirement> _requirement;
};

class RandomCompositeLocationEventActionDescription final : public LocationEventActionDescription {
public:
    struct Entry {
        float weight;
        std::shared_ptr<ILocationEventActionDescription> action;
    };

    explicit RandomCompositeLocationEventActionDescription(const RawNodePtr& node);
    void Make(IEntity* player, IEntity* location) const override;

private:
    std::vector<Entry> _actions;
};

class IWeightLocationEventActionDescription {
public:
    virtual ~IWeightLocationEventActionDescription() = default;
    // Null when the entry is always open.
    virtual const std::shared_ptr<IRequirement>& Requirement() const = 0;
    virtual const std::shared_ptr<ILocationEventActionDescription>& LocationEventActionDescription() const = 0;
    virtual float Weight() const = 0;
};

// One entry of a "weight" action: its action, its weight and what opens it for the player.
class WeightLocationEventActionDescription final : public Description, public IWeightLocationEventActionDescription {
public:
    explicit WeightLocationEventActionDescription(const RawNodePtr& node);
    const std::shared_ptr<IRequirement>& Requirement() const override { return _requirement; }
    const std::shared_ptr<ILocationEventActionDescription>& LocationEventActionDescription() const override {
        return _locationEventActionDescription;
    }
    float Weight() const override { return _weight; }

private:
    std::shared_ptr<IRequirement> _requirement;
    std::shared_ptr<ILocationEventActionDescription> _locationEventActionDescription;
    float _weight;
};

class RandomWeightLocationEventActionDescription final : public LocationEventActionDescription {
public:
    explicit RandomWeightLocationEventActionDescription(const RawNodePtr& node);
    void Make(IEntity* player, IEntity* location) const override;

private:
    std::vector<std::shared_ptr<const IWeightLocationEventActionDescription>> _actions;
};

class PlayerRewardLocationEventActionDescription final : public RewardLocationEventActionDescription {
public:
    using RewardLocationEventActionDescription::RewardLocationEventActionDescription;
    void Make(IEntity* player, IEntity* location) const override;
};

class PlayerCharacterRewardLocationEventActionDescription final : public RewardLocationEventActionDescription {
public:
    using RewardLocationEventActionDescription::RewardLocationEventActionDescription;
    void Make(IEntity* player, IEntity* location) const override;
};

class LocationRewardLocationEventActionDescription final : public RewardLocationEventActionDescription {
public:
    using RewardLocationEventActionDescription::RewardLocationEventActionDescription;
    void Make(IEntity* player, IEntity* location) const override;
};

class ProbabilityLocationEventActionDescription final : public WrappedLocationEventActionDescription {
public:
    explicit ProbabilityLocationEventActionDescription(const RawNodePtr& node);
    void Make(IEntity* player, IEntity* location) const override;

private:
    float _probability;
};

// Places each avatar of the list at a position generator of its own, the generators taken in a
// random order (and again from the first once the list is longer than the generators).
class ShuffleAvatarsLocationEventActionDescription final : public LocationEventActionDescription {
public:
    explicit ShuffleAvatarsLocationEventActionDescription(const RawNodePtr& node);
    void Make(IEntity* player, IEntity* location) const override;

private:
    std::vector<std::string> _avatars;
    std::vector<std::shared_ptr<ILocationSpawnPosition>> _positions;
};

// The nested record under a required key, built by its own "type": KeyNotFoundError when the key
// is absent, NullReferenceError when it is null.
template <FactoryFamily T>
std::shared_ptr<T> BuildRequired(const RawNodePtr& node, std::string_view key) {
    const auto nested = GetNode(node, key);
    if (!nested) throw engine::NullReferenceError("\"" + std::string(key) + "\" is null");
    return BuildTyped<T>(nested);
}

void RegisterLocationEventActionDescriptions(FactoryBuilder& factory);

}  // namespace game
