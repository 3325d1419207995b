#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "game/core/description.h"
#include "game/core/entity.h"
#include "game/rules/amount.h"
#include "game/rules/resources/resource.h"
#include "game/rules/reward.h"

namespace game {

// One entry of an experience resource's "levels": the threshold of the level and the reward
// given when it is passed. Its id is its position as decimal text.
class ExperienceLevelDescription : public Description {
public:
    ExperienceLevelDescription(std::string id, const RawNodePtr& node);

    std::int32_t ExperienceAmount() const { return _experience; }
    const std::shared_ptr<IReward>& Reward() const { return _reward; }

private:
    std::int32_t _experience;
    std::shared_ptr<IReward> _reward;
};

// Experience capped at the second-to-last threshold; the last entry only closes the list.
class ExperienceResource : public Resource {
public:
    ExperienceResource(std::string id, const RawNodePtr& description, const RawNodePtr& init);

    // (resource, old level index, new level index)
    engine::Event<ExperienceResource&, std::int32_t, std::int32_t>& LevelChanged() { return _levelChanged; }

    double Amount() override { return _experienceValue; }
    // Capped; a write does not move the level index.
    void SetAmount(double value) override;

    const std::vector<std::shared_ptr<const ExperienceLevelDescription>>& Levels() const { return _levels; }
    double MaxExperienceAmount() const { return _maxExperienceAmount; }
    const std::shared_ptr<IAmount>& Modifier() const { return _modifier; }
    std::int32_t CurrentLevelIndex() const { return _levelValue; }

    // The level index for the current experience: the first entry whose threshold is above it,
    // or the last entry when none is (an index into the list in every case).
    std::int32_t CountLevelIndex() const;
    // Awards the rewards of the entries from the current index up to newLevelIndex - 1, in
    // order, then moves the index and raises LevelChanged and Changed.
    void LevelUp(IEntity* entity, std::int32_t newLevelIndex);

private:
    engine::Event<ExperienceResource&, std::int32_t, std::int32_t> _levelChanged;
    std::vector<std::shared_ptr<const ExperienceLevelDescription>> _levels;
    double _maxExperienceAmount;
    std::shared_ptr<IAmount> _modifier;
    std::int32_t _levelValue;
    double _experienceValue;
    bool _levelingUp = false;
};

}  // namespace game
