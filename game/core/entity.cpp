#include "game/core/entity.h"

namespace game {

std::shared_ptr<IModel> Entity::GetModel(const std::string& name) const {
    const auto it = _properties.find(name);
    if (it == _properties.end())
        throw engine::KeyNotFoundError("the entity \"" + Id() + "\" has no property \"" + name + "\"");
    return it->second;
}

}  // namespace game
