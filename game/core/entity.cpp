#include "game/core/entity.h"

namespace game {

const Entity::Slot& Entity::At(const std::string& name) const {
    const auto it = _properties.find(name);
    if (it == _properties.end())
        throw engine::KeyNotFoundError("the entity \"" + Id() + "\" has no property \"" + name + "\"");
    return it->second;
}

std::shared_ptr<IModel> Entity::GetModel(const std::string& name) const { return At(name).model; }

IEntity::Lookup Entity::CastSlot(const Slot& slot, const std::type_info& type, Cast cast) {
    // Type identity by address: a miss (a type seen through another library's copy) only recasts.
    if (slot.castType != &type) {
        slot.cast = slot.model ? cast(*slot.model) : nullptr;
        slot.castType = &type;
    }
    return {&slot.model, slot.cast};
}

IEntity::Lookup Entity::LookupAs(const std::string& name, const std::type_info& type, Cast cast) const {
    return CastSlot(At(name), type, cast);
}

IEntity::Lookup Entity::LookupAs(const PropertyKey& key, const std::type_info& type, Cast cast) const {
    const Slot* slot = _keyed.Find(key.Index());
    // An absent name is asked by name every time: a property added later must be found.
    if (!slot) {
        slot = &At(key.Name());
        _keyed.Keep(key.Index(), *slot);
    }
    return CastSlot(*slot, type, cast);
}

void Entity::KeyedSlots::Keep(std::size_t index, const Slot& slot) {
    if (index >= _slots.size()) _slots.resize(index + 1, nullptr);
    _slots[index] = &slot;
}

}  // namespace game
