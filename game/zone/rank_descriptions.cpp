/*
 * Reads rank ladders and their display counterparts from content nodes into immutable
 * descriptions. Both ladder constructors fetch their level map through the same helper, so they
 * treat a null map alike.
 */
#include "game/zone/rank_descriptions.h"

#include "engine/base/errors.h"

namespace game {
namespace {

// The "levels" map; absent reads as empty, null is a fault of the entry.
RawNodePtr LevelsNode(const RawNodePtr& node) {
    auto levels = TryGetNode(node, "levels");
    if (!levels) throw engine::NullReferenceError("\"levels\" is null");
    return levels;
}

}  // namespace

// Missing numbers read as 0. A level with a next rank but no "right_bp" is therefore left after
// the first match that ends with zero or more points.
RankLevelDescription::RankLevelDescription(std::string id, const RawNodePtr& node)
    : Description(std::move(id), node),
      _leftBp(GetInt(node, "left_bp", 0)),
      _rightBp(GetInt(node, "right_bp", 0)),
      _nextRank(GetString(node, "next_rank", "")),
      _placeModificator(GetInt(node, "place_modificator", 0)),
      _killModificator(GetInt(node, "kill_modificator", 0)) {}

// Levels are built as RankLevelDescription but stored behind the interface. The start level id is
// kept as read; it is looked up among the levels when a Rank without a saved level is built.
RankDescription::RankDescription(std::string id, const RawNodePtr& node)
    : Description(std::move(id), node),
      _levels(BuildInjectedDictionaryDescription<IRankLevelDescription, RankLevelDescription>(
          LevelsNode(node))),
      _enemyCount(GetInt(node, "enemy_count", 0)),
      _maxBP(GetInt(node, "max_bp", 0)),
      _minBP(GetInt(node, "min_bp", 0)),
      _startLevelId(GetString(node, "start_level_id", "")) {}

RankLevelDescriptionView::RankLevelDescriptionView(std::string id, const RawNodePtr& node)
    : Description(std::move(id), node), _name(GetString(node, "name", "")), _image(GetString(node, "image", "")) {}

RankDescriptionView::RankDescriptionView(std::string id, const RawNodePtr& node)
    : Description(std::move(id), node),
      _levels(BuildDictionaryDescription<RankLevelDescriptionView>(LevelsNode(node))) {}

}  // namespace game
