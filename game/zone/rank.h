#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/event.h"
#include "game/core/description.h"
#include "game/core/entity.h"
#include "game/zone/rank_descriptions.h"

namespace game {

// The player's zone-mode standing: battle points and a level of a rank ladder. Each finished match
// adds points for the kills and the place and moves the level up by one step at most. Kept in the
// profile under "rank" as {"battle_points", "level"}.
class Rank final : public IIdentified, public IModel {
public:
    // From the profile's "rank" node (null or empty for a new profile): the saved points (0 when
    // absent) and level (the ladder's start level when absent). A level the ladder lacks fails.
    Rank(const RawNodePtr& node, std::shared_ptr<const IRankDescription> description);

    // The ladder's id.
    const std::string& Id() const override { return _description->Id(); }

    // Raised after every applied match; the profile saves on it.
    engine::Event<> Changed;

    const IRankDescription& Description() const { return *_description; }
    const std::shared_ptr<const IRankLevelDescription>& Level() const { return _level; }
    std::int32_t BattlePoints() const { return _battlePoints; }

    // Applies one finished match: place counts the opponents still alive when it ended for the
    // player (0 for the winner). The factors are those of the level before the match. Sends the
    // analytics "rank" "update" on a step, then "battle" "end". Gives the new points and, through
    // level, the new level. Fails before changing anything when the analytics are not installed
    // or the next level is missing from the ladder.
    std::int32_t Update(std::int32_t kills, std::int32_t place, std::shared_ptr<const IRankLevelDescription>& level);

    static std::int32_t ComputeKillBp(const IRankLevelDescription& level, std::int32_t kills);
    static std::int32_t ComputePlaceBp(const IRankLevelDescription& level, std::int32_t place);
    static std::int32_t ComputeBp(const IRankLevelDescription& level, std::int32_t kills, std::int32_t place);

    // The live save node.
    RawNodePtr Serialize() const { return _dict; }
    void Dispose() {}

private:
    std::shared_ptr<const IRankDescription> _description;
    std::shared_ptr<const IRankLevelDescription> _level;
    std::int32_t _battlePoints;
    RawNodePtr _dict;
};

}  // namespace game
