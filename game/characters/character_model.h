#pragma once

#include <string>

#include "game/core/entity.h"

namespace game {

// The state of one character in a battle location: an entity whose id is its body's id. Its
// sub-models, queue and bot memory join it as the systems that use them are built.
class CharacterModel : public Entity {
public:
    explicit CharacterModel(std::string id) : Entity(std::move(id)) {}
};

}  // namespace game
