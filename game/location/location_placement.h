#pragma once

#include <memory>
#include <vector>

#include "game/location/location_model.h"
#include "game/location/placement/placement_model.h"

namespace game {

class References;

// The location model as the generator reads it: its seed and its characters and objects, each in
// collection order at the moment of asking.
class LocationPlacementModel final : public ILocationPlacementModel {
public:
    explicit LocationPlacementModel(std::shared_ptr<const LocationModel> location);

    std::int32_t Seed() const override { return _location->Seed(); }
    std::vector<std::shared_ptr<IPlacementCharacter>> Characters() const override;
    std::vector<std::shared_ptr<IPlacementLoot>> LootObjects() const override;
    std::vector<std::shared_ptr<IPlacementResource>> ResourceObjects() const override;
    std::vector<std::shared_ptr<IPlacementBush>> BushObjects() const override;

private:
    std::shared_ptr<const LocationModel> _location;
};

// What placement reads of the loot, resource and bush view tables; decorations are left to the
// caller.
PlacementLooks ObjectPlacementLooks(const References& references);

}  // namespace game
