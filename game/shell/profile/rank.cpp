/*
 * Mirrors the battle points and level into one save node on each change, then tells the listeners.
 */
#include "game/shell/profile/rank.h"

#include <utility>

namespace game {

Rank::Rank(const RawNodePtr& node)
    : _rawData(RawNode::Make()),
      _battlePoints(GetInt(node, "battle_points", 0)),
      _level(GetString(node, "level", "")) {
    // Fills in the defaults too, so the node has both keys even without a record.
    Write();
}

void Rank::SetBattlePoints(std::int32_t value) {
    _battlePoints = value;
    Write();
    Changed.Raise(*this);
}

void Rank::SetLevel(std::string value) {
    _level = std::move(value);
    Write();
    Changed.Raise(*this);
}

void Rank::Write() {
    _rawData->Set("battle_points", _battlePoints);
    _rawData->Set("level", _level);
}

}  // namespace game
