#pragma once

#include <optional>
#include <vector>

#include "game/characters/actions/ground_motion.h"
#include "game/characters/actions/weapon_attack_action.h"

namespace game {

class IResource;

// Walks to its target along a navigation path planned again every 0.1 s, then strikes once. Bots
// approach from a random side at the follow distance; the player's character goes straight for it.
class FollowAttackAction final : public WeaponAttackAction<FollowWeaponAttackActionDescription> {
public:
    static constexpr float PathFindingRate = PathFindingPeriod;

    FollowAttackAction(CharacterModel& attacker, Player* player, IAttackLocation* location, CharacterModel* target,
                       std::shared_ptr<const WeaponAttackActionDescription> description, bool reload);

    // The follower is ready and starts its swing.
    engine::Event<>& OnStartAttack() { return _onStartAttack; }
    bool Followed() const { return _followed; }
    std::int32_t Angle() const { return _angle; }
    const engine::Vector3& DirectionOffset() const { return _directionOffset; }

    void Init() override;
    void Update(double deltaTime) override;

private:
    // The reach of the weapon in use.
    float Reach() const;
    // Walks or stands for this step; true when the follower is ready to strike.
    bool Approach(double deltaTime, const engine::Vector3& target, const engine::Vector3& goal);

    engine::Event<> _onStartAttack;
    double _elapsedTime = static_cast<double>(PathFindingRate);
    double _elapsedAttackTime = 0;
    std::optional<std::vector<engine::Vector3>> _path;
    std::int32_t _nextWaypointIndex = 0;
    bool _followed = false;
    std::int32_t _angle = 0;
    engine::Vector3 _directionOffset{0.0f};
    bool _isStartAttack = false;
    bool _isHasOffset = false;
    double _smoothMovementStartTime = 0;
    IResource* _moveResource = nullptr;
    IResource* _moveModifResource = nullptr;
    float _prevDistance = 0;
    double _speedNormilaze = 0;
};

}  // namespace game
