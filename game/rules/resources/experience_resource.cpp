/*
 * Keeps an experience amount and, apart from it, the index of the level reached. SetAmount changes
 * only the experience; the caller compares CountLevelIndex with the current index and passes the
 * new one to LevelUp, which pays the rewards. Only the experience is saved, and the constructor
 * derives the index from it again.
 */
#include "game/rules/resources/experience_resource.h"

#include <algorithm>

#include "engine/base/errors.h"
#include "game/core/references.h"

namespace game {

ExperienceLevelDescription::ExperienceLevelDescription(std::string id, const RawNodePtr& node)
    : Description(std::move(id), node), _experience(GetInt(node, "experience", 0)) {
    const auto rewardNode = TryGetNode(node, "reward");
    // An entry that names no reward type gets the "empty" one.
    _reward = FactoryManager::Factory().Build<IReward>(GetString(rewardNode, "type", "empty"), rewardNode);
}

ExperienceResource::ExperienceResource(std::string id, const RawNodePtr& description, const RawNodePtr& init)
    : Resource(std::move(id), description) {
    const auto levelNodes = GetNodeList(description, "levels");
    for (std::size_t i = 0; i < levelNodes.size(); ++i)
        _levels.push_back(std::make_shared<const ExperienceLevelDescription>(std::to_string(i), levelNodes[i]));
    // The cap below reads the second-to-last entry, so a shorter list would index out of range.
    if (_levels.size() < 2)
        throw engine::ArgumentOutOfRangeError("the experience resource \"" + Id() +
                                              "\" needs at least two entries in \"levels\"");
    // Thresholds 100, 300 and 900 give a cap of 300.
    _maxExperienceAmount = _levels[_levels.size() - 2]->ExperienceAmount();
    _modifier = BuildTyped<IAmount>(GetNode(description, "modifier"));
    _experienceValue = GetDouble(init, "experience", 0.0);
    // The count reads both _levels and _experienceValue, so they must be filled first.
    _levelValue = CountLevelIndex();
    RawData()->Set("experience", _experienceValue);
}

std::int32_t ExperienceResource::CountLevelIndex() const {
    // The comparison is strict, so reaching a threshold passes its level. With thresholds 100, 300
    // and 900, experience 99 gives 0, 100 gives 1 and the cap of 300 gives 2.
    for (std::size_t i = 0; i < _levels.size(); ++i)
        if (_levels[i]->ExperienceAmount() > _experienceValue) return static_cast<std::int32_t>(i);
    // Experience at or above every threshold (a saved value above the cap, or thresholds that do
    // not rise): the top level, never an index outside the list.
    return static_cast<std::int32_t>(_levels.size() - 1);
}

void ExperienceResource::SetAmount(double value) {
    const double old = _experienceValue;
    _experienceValue = std::min(value, _maxExperienceAmount);
    RawData()->Set("experience", _experienceValue);
    if (_experienceValue != old) RaiseAmountChanged(old, _experienceValue);
}

void ExperienceResource::LevelUp(IEntity* entity, std::int32_t newLevelIndex) {
    if (newLevelIndex < 0 || newLevelIndex >= static_cast<std::int32_t>(_levels.size()))
        throw engine::ArgumentOutOfRangeError("the level index " + std::to_string(newLevelIndex) +
                                              " is outside the levels of \"" + Id() + "\"");
    // The level index moves only after the rewards, so experience given by a level's reward
    // would count the same levels as passed again, without end.
    if (_levelingUp)
        throw ContentError("resources", Id(),
                           "a level reward gives experience while the levels it passes are being awarded");
    _levelingUp = true;
    try {
        // Going from index 1 to 3 awards entries 1 and 2. A target at or below the current index
        // awards nothing, yet the index still moves to it.
        for (std::int32_t i = _levelValue; i < newLevelIndex; ++i)
            _levels[static_cast<std::size_t>(i)]->Reward()->Award(entity, nullptr);
    } catch (...) {
        // The flag is cleared on failure too, or each later call would be refused. The index stays
        // where it was.
        _levelingUp = false;
        throw;
    }
    _levelingUp = false;
    const std::int32_t old = _levelValue;
    // The index moves before the events, so a handler that reads CurrentLevelIndex sees the new
    // level.
    _levelValue = newLevelIndex;
    if (_levelChanged.HasHandlers()) _levelChanged.Raise(*this, old, _levelValue);
    RaiseChanged();
}

}  // namespace game
