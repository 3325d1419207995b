#include "game/characters/character_model.h"

#include <utility>

#include "game/characters/simple_actions.h"

namespace game {

CharacterModel::CharacterModel(std::string id) : Entity(std::move(id)) {
    auto idle = std::make_shared<IdleAction>(*this);
    idle->Init();
    _actions = std::make_shared<EntityActions>(std::move(idle));
}

}  // namespace game
