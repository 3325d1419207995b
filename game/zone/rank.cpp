/*
 * Keeps a player's battle points and ladder level, and applies finished matches to them. The
 * constructor reads the saved node into fields and copies them into a fresh one; Update then
 * changes both side by side, so the node Serialize hands out follows the fields. The static
 * Compute functions hold the scoring formula and touch no state.
 */
#include "game/zone/rank.h"

#include "engine/base/errors.h"
#include "game/rules/rule_services.h"

namespace game {
namespace {

// Battle points wrap as 32-bit integers rather than overflow.
std::int32_t Wrap(std::int64_t value) { return static_cast<std::int32_t>(value); }

}  // namespace

Rank::Rank(const RawNodePtr& node, std::shared_ptr<const IRankDescription> description)
    : _description(std::move(description)), _dict(RawNode::Make()) {
    if (!_description) throw engine::ArgumentNullError("the rank needs its ladder");
    const RawNodePtr source = node ? node : RawNode::Make();
    _battlePoints = GetInt(source, "battle_points", 0);
    const std::string levelId = GetString(source, "level", _description->StartLevelId());
    _level = _description->Levels().At(levelId);
    // Both keys are written even when the source lacked them, so a new profile's node is complete
    // from the start.
    _dict->Set("battle_points", _battlePoints);
    _dict->Set("level", levelId);
}

std::int32_t Rank::ComputeKillBp(const IRankLevelDescription& level, std::int32_t kills) {
    return Wrap(static_cast<std::int64_t>(kills) * level.KillModificator());
}

std::int32_t Rank::ComputePlaceBp(const IRankLevelDescription& level, std::int32_t place) {
    return Wrap(static_cast<std::int64_t>(place) * level.PlaceModificator());
}

std::int32_t Rank::ComputeBp(const IRankLevelDescription& level, std::int32_t kills, std::int32_t place) {
    return Wrap(static_cast<std::int64_t>(ComputeKillBp(level, kills)) + ComputePlaceBp(level, place));
}

std::int32_t Rank::Update(std::int32_t kills, std::int32_t place,
                          std::shared_ptr<const IRankLevelDescription>& level) {
    // Everything that can fail is looked up first, so a fault leaves the rank as it was.
    auto& analytics = RuleServices::Analytics();
    const IRankLevelDescription& current = *_level;
    // The place is turned round so that outliving more opponents pays more. With 29 opponents, 3
    // kills, place 4, a kill factor of 10 and a place factor of 2, the match adds 3 * 10 + (29 -
    // 4) * 2 = 80.
    const std::int32_t points =
        Wrap(static_cast<std::int64_t>(_battlePoints) + ComputeKillBp(current, kills) +
             ComputePlaceBp(current, Wrap(static_cast<std::int64_t>(_description->EnemyCount()) - place)));
    std::shared_ptr<const IRankLevelDescription> next;
    // Reaching RightBp exactly is enough. On the last level NextRank is empty, so points go on
    // growing without a step.
    if (points >= current.RightBp() && !current.NextRank().empty())
        next = _description->Levels().At(current.NextRank());

    _battlePoints = points;
    if (next) {
        _level = next;
        _dict->Set("level", next->Id());
        analytics.CustomTrack("rank", "update", next->Id(), 1);
    }
    analytics.CustomTrack("battle", "end", std::to_string(kills) + "_" + std::to_string(place), 1);
    _dict->Set("battle_points", _battlePoints);
    Changed.Raise();
    level = _level;
    return _battlePoints;
}

}  // namespace game
