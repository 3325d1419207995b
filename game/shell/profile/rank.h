#pragma once

#include <cstdint>
#include <string>

#include "engine/base/event.h"
#include "game/core/entity.h"
#include "game/core/raw_node_extension.h"

namespace game {

// The player's zone-mode rank as the profile keeps it: battle points and the level id, over a
// save node kept current on every change. The zone mode's rank rules read and change it.
class Rank : public IModel {
public:
    // The profile record's "rank" node; an absent one reads as no points and no level.
    explicit Rank(const RawNodePtr& node);

    engine::Event<Rank&> Changed;

    std::int32_t BattlePoints() const { return _battlePoints; }
    const std::string& Level() const { return _level; }
    void SetBattlePoints(std::int32_t value);
    void SetLevel(std::string value);

    // The live save node {"battle_points", "level"}.
    RawNodePtr Serialize() const { return _rawData; }

private:
    void Write();

    RawNodePtr _rawData;
    std::int32_t _battlePoints;
    std::string _level;
};

}  // namespace game
