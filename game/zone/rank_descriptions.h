#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game/core/description.h"

namespace game {

class IRankLevelDescription : public virtual IDescription {
public:
    // Battle points at which the level's progress bar is empty.
    virtual std::int32_t LeftBp() const = 0;
    // Battle points at which the next level is reached.
    virtual std::int32_t RightBp() const = 0;
    // The next level's id; empty on the last level.
    virtual const std::string& NextRank() const = 0;
    virtual std::int32_t PlaceModificator() const = 0;
    virtual std::int32_t KillModificator() const = 0;
};

class RankLevelDescription final : public Description, public IRankLevelDescription {
public:
    RankLevelDescription(std::string id, const RawNodePtr& node);

    std::int32_t LeftBp() const override { return _leftBp; }
    std::int32_t RightBp() const override { return _rightBp; }
    const std::string& NextRank() const override { return _nextRank; }
    std::int32_t PlaceModificator() const override { return _placeModificator; }
    std::int32_t KillModificator() const override { return _killModificator; }

private:
    std::int32_t _leftBp;
    std::int32_t _rightBp;
    std::string _nextRank;
    std::int32_t _placeModificator;
    std::int32_t _killModificator;
};

class IRankDescription : public virtual IDescription {
public:
    virtual const Descriptions<IRankLevelDescription>& Levels() const = 0;
    // The level of a new profile.
    virtual const std::string& StartLevelId() const = 0;
    // The opponents against which places are counted.
    virtual std::int32_t EnemyCount() const = 0;
};

// One entry of the content table "ranks": the levels of a rank ladder.
class RankDescription final : public Description, public IRankDescription {
public:
    RankDescription(std::string id, const RawNodePtr& node);

    const Descriptions<IRankLevelDescription>& Levels() const override { return _levels; }
    const std::string& StartLevelId() const override { return _startLevelId; }
    std::int32_t EnemyCount() const override { return _enemyCount; }
    // Read and kept; battle points are not clamped.
    std::int32_t MaxBP() const { return _maxBP; }
    std::int32_t MinBP() const { return _minBP; }

private:
    Descriptions<IRankLevelDescription> _levels;
    std::int32_t _enemyCount;
    std::int32_t _maxBP;
    std::int32_t _minBP;
    std::string _startLevelId;
};

class RankLevelDescriptionView final : public Description {
public:
    RankLevelDescriptionView(std::string id, const RawNodePtr& node);

    // The localisation term of the level's name.
    const std::string& Name() const { return _name; }
    // The level's sprite key.
    const std::string& Image() const { return _image; }

private:
    std::string _name;
    std::string _image;
};

// One entry of "ranks_view", under the id of its rank ladder.
class RankDescriptionView final : public Description {
public:
    RankDescriptionView(std::string id, const RawNodePtr& node);

    const Descriptions<RankLevelDescriptionView>& Levels() const { return _levels; }

private:
    Descriptions<RankLevelDescriptionView> _levels;
};

}  // namespace game
