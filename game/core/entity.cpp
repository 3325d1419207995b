#include "game/core/entity.h"

namespace game {

const Entity::Slot& Entity::At(const std::string& name) const {
    const auto it = _properties.find(name);
    if (it == _properties.end())
        throw engine::KeyNotFoundError("the entity \"" + Id() + "\" has no property \"" + name + "\"");
    return it->second;
}

std::shared_ptr<IModel> Entity::GetModel(const std::string& name) const { return At(name).model; }

IEntity::Lookup Entity::LookupAs(const std::string& name, const std::type_info& type, Cast cast) const {
    const auto& slot = At(name);
    // Type identity by address: a miss (a type seen through another library's copy) only recasts.
    if (slot.castType != &type) {
        slot.cast = slot.model ? cast(*slot.model) : nullptr;
        slot.castType = &type;
    }
    return {&slot.model, slot.cast};
}

}  // namespace game
