#pragma once

#include <string>

#include "game/core/entity.h"

namespace game {

// The state of one battle location: an entity whose id is the location's id. Its collections
// join it as the systems that use them are built.
class LocationModel : public Entity {
public:
    explicit LocationModel(std::string id) : Entity(std::move(id)) {}
};

}  // namespace game
