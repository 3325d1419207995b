#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/base/math.h"
#include "game/characters/actions/ground_motion.h"
#include "game/characters/entity_action.h"

namespace game {

// Follows another character along a path planned again every 0.1 s of game time.
class FollowAbstractAction : public EntityAction {
public:
    static constexpr float PathFindingRate = PathFindingPeriod;

    void Init() override;
    void Update(double deltaTime) override;

    // Path corners from the source to the target, or none.
    virtual std::optional<std::vector<engine::Vector3>> FindPath(const engine::Vector3& source,
                                                                 const engine::Vector3& target);

    CharacterModel& Target() const { return *_target; }
    float GetSpeed();

    const bool IsPlayer;
    double ElapsedTime = static_cast<double>(PathFindingRate);
    std::optional<std::vector<engine::Vector3>> Path;
    std::int32_t NextWaypointIndex = 0;
    engine::Vector3 DirectionOffset{0.0f};
    bool SmoothMovementStarted = false;
    double ElapsedTimeFromStart = 0;
    const float SpeedModifier;
    bool Followed = false;

protected:
    FollowAbstractAction(std::string type, CharacterModel& character, CharacterModel* target, float speedModifier,
                         bool isPlayer);
    // Whether coming within the weapon's reach counts as arriving, not only the end of the path.
    virtual bool ArrivesWithinReach() const { return true; }

    std::int32_t _angle = 0;

private:
    CharacterModel* _target;
};

class FollowAction final : public FollowAbstractAction {
public:
    FollowAction(CharacterModel& character, CharacterModel* target, float speedModifier, bool isPlayer)
        : FollowAbstractAction("follow", character, target, speedModifier, isPlayer) {}
};

// Arrives only at the end of its path, with no approach offset and no follow notification.
class SimpleFollowAction final : public FollowAbstractAction {
public:
    SimpleFollowAction(CharacterModel& character, CharacterModel* target, float speedModifier, bool isPlayer)
        : FollowAbstractAction("simple_follow", character, target, speedModifier, isPlayer) {}
    void Init() override;

protected:
    bool ArrivesWithinReach() const override { return false; }
};

// Walks the straight line to its target, through whatever the navigation mesh would avoid.
class StraightFollowAction final : public FollowAbstractAction, public IPauseAction {
public:
    StraightFollowAction(CharacterModel& character, CharacterModel* target, float speedModifier, bool isPlayer)
        : FollowAbstractAction("follow_straight", character, target, speedModifier, isPlayer) {}
    void Update(double deltaTime) override {
        if (!_isPause) FollowAbstractAction::Update(deltaTime);
    }
    std::optional<std::vector<engine::Vector3>> FindPath(const engine::Vector3& source,
                                                         const engine::Vector3& target) override {
        return std::vector<engine::Vector3>{source, target};
    }
    void Pause() override { _isPause = true; }
    void Resume() override { _isPause = false; }

private:
    bool _isPause = false;
};

// Walks the given waypoints in order, keeping its heading between them and turning at each.
class MovePathAction final : public EntityAction, public IPauseAction {
public:
    MovePathAction(CharacterModel& character, std::vector<engine::Vector3> waypoints, float externalSpeedModifier)
        : EntityAction("move_path", character),
          _waypoints(std::move(waypoints)),
          _externalSpeedModifier(externalSpeedModifier) {}
    void Init() override {}
    void Update(double deltaTime) override;
    void Pause() override { _isPause = true; }
    void Resume() override { _isPause = false; }

private:
    std::vector<engine::Vector3> _waypoints;
    float _externalSpeedModifier;
    std::int32_t _nextWaypointIndex = 0;
    bool _smoothMovementStarted = false;
    double _elapsedTimeFromStart = 0;
    bool _isPause = false;
};

}  // namespace game
