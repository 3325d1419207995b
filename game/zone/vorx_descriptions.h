#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/core/description.h"
#include "game/rules/amount.h"
#include "game/rules/reward.h"

namespace game {

// One shrink stage of the zone: it waits Delay seconds, then shrinks the blue circle from
// StartRadius to FinishRadius in Duration seconds while its centre moves by up to Offset per axis.
struct VorxZoneInfoDescription {
    explicit VorxZoneInfoDescription(const RawNodePtr& node);

    float StartRadius;
    float FinishRadius;
    float Duration;
    float Delay;
    float Offset;
};

// The "zone" of a match: the damage outside it, the pause between two hits and the stages.
class VorxZoneDescription : public Description {
public:
    // Fails without "damage" or with a "type" the registry lacks.
    VorxZoneDescription(std::string id, const RawNodePtr& node);

    const std::shared_ptr<IAmount>& Damage() const { return _damage; }
    float DamageDelay() const { return _damageDelay; }
    const std::vector<VorxZoneInfoDescription>& BehavioursInfo() const { return _behavioursInfo; }

private:
    std::shared_ptr<IAmount> _damage;
    float _damageDelay;
    std::vector<VorxZoneInfoDescription> _behavioursInfo;
};

class IVorxLevelDescription {
public:
    virtual ~IVorxLevelDescription() = default;
    virtual std::int32_t Level() const = 0;
    // Paid for each opponent's death.
    virtual const std::shared_ptr<IReward>& OponentDieReward() const = 0;
};

class VorxLevelDescription final : public IVorxLevelDescription {
public:
    // Fails without "opponent_die_reward".
    explicit VorxLevelDescription(const RawNodePtr& node);

    std::int32_t Level() const override { return _level; }
    const std::shared_ptr<IReward>& OponentDieReward() const override { return _oponentDieReward; }

private:
    std::int32_t _level;
    std::shared_ptr<IReward> _oponentDieReward;
};

class IVorxDescription : public virtual IDescription {
public:
    // Seconds before the first stage.
    virtual float Delay() const = 0;
    virtual const VorxZoneDescription& Zone() const = 0;
    virtual const std::vector<std::shared_ptr<const IVorxLevelDescription>>& Levels() const = 0;
    // Counted deaths that end the match.
    virtual std::int32_t EnemyCount() const = 0;
    // Seconds left of a stage's wait at which the HUD announces the shrink.
    virtual const std::vector<std::int32_t>& NotificationTimes() const = 0;
};

// One entry of the content table "vorx": the configuration of a zone match.
class VorxDescription final : public Description, public IVorxDescription {
public:
    // Fails without "zone", or with a level that lacks its reward.
    VorxDescription(std::string id, const RawNodePtr& node);

    float Delay() const override { return _delay; }
    const VorxZoneDescription& Zone() const override { return *_zone; }
    const std::vector<std::shared_ptr<const IVorxLevelDescription>>& Levels() const override { return _levels; }
    std::int32_t EnemyCount() const override { return _enemyCount; }
    const std::vector<std::int32_t>& NotificationTimes() const override { return _notificationTimes; }

private:
    std::shared_ptr<const VorxZoneDescription> _zone;
    float _delay;
    std::vector<std::shared_ptr<const IVorxLevelDescription>> _levels;
    std::int32_t _enemyCount;
    std::vector<std::int32_t> _notificationTimes;
};

// One entry of "vorx_view": texts and pictures of the places' rewards, kept for the views.
class VorxViewDescription final : public Description {
public:
    VorxViewDescription(std::string id, const RawNodePtr& node);

    const std::vector<std::string>& PlaceRewardKeys() const { return _placeRewardKeys; }
    const std::vector<std::string>& PlaceRewardImageKeys() const { return _placeRewardImageKeys; }

private:
    std::vector<std::string> _placeRewardKeys;
    std::vector<std::string> _placeRewardImageKeys;
};

}  // namespace game
