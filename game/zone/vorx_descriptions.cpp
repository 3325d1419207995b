/*
 * Turns raw content nodes into the immutable descriptions of a zone match. Construction runs from
 * the outside in: the match description builds its zone, the zone builds its damage amount and its
 * stages, and each level builds its reward, so a nested node that cannot be built stops the whole
 * entry.
 */
#include "game/zone/vorx_descriptions.h"

namespace game {

VorxZoneInfoDescription::VorxZoneInfoDescription(const RawNodePtr& node)
    : StartRadius(GetFloat(node, "start_radius", 0)),
      FinishRadius(GetFloat(node, "finish_radius", 0)),
      Duration(GetFloat(node, "duration", 0)),
      Delay(GetFloat(node, "delay", 0)),
      Offset(GetFloat(node, "offset", 0)) {}

VorxZoneDescription::VorxZoneDescription(std::string id, const RawNodePtr& node)
    : Description(std::move(id), node),
      _damage(BuildTyped<IAmount>(GetNode(node, "damage"))),
      _damageDelay(GetFloat(node, "damage_delay", 0)) {
    // Stages keep the order of the content list; an empty list leaves the zone without stages.
    for (const auto& stage : GetNodeList(node, "behaviours_info")) _behavioursInfo.emplace_back(stage);
}

VorxLevelDescription::VorxLevelDescription(const RawNodePtr& node)
    : _level(GetInt(node, "level", 0)), _oponentDieReward(BuildTyped<IReward>(GetNode(node, "opponent_die_reward"))) {}

// The nested zone node gets the fixed id "zone".
VorxDescription::VorxDescription(std::string id, const RawNodePtr& node)
    : Description(std::move(id), node),
      _zone(std::make_shared<const VorxZoneDescription>("zone", GetNode(node, "zone"))),
      _delay(GetFloat(node, "delay", 0)),
      _enemyCount(GetInt(node, "enemy_count", 0)),
      _notificationTimes(GetIntList(node, "notification_times")) {
    // Levels also keep the list's order: their numbers are neither sorted nor checked for repeats.
    for (const auto& level : GetNodeList(node, "levels"))
        _levels.push_back(std::make_shared<const VorxLevelDescription>(level));
}

VorxViewDescription::VorxViewDescription(std::string id, const RawNodePtr& node)
    : Description(std::move(id), node),
      _placeRewardKeys(GetStringList(node, "vorx_place_reward_keys")),
      _placeRewardImageKeys(GetStringList(node, "vorx_place_reward_image_keys")) {}

}  // namespace game
