#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/base/errors.h"
#include "game/core/description.h"

namespace game {

// Marks every model object.
class IModel {
public:
    virtual ~IModel() = default;
};

class IEntity : public virtual IModel, public virtual IIdentified {
public:
    virtual std::shared_ptr<IModel> GetModel(const std::string& name) const = 0;

    // The sub-model under the name as a T: KeyNotFoundError when absent, InvalidCastError when of
    // another kind; a null model gives null.
    template <class T>
    std::shared_ptr<T> Get(const std::string& name) const {
        auto model = GetModel(name);
        if (!model) return nullptr;
        auto typed = std::dynamic_pointer_cast<T>(model);
        if (!typed) throw engine::InvalidCastError("the property \"" + name + "\" is of another kind");
        return typed;
    }
};

class Identified : public virtual IIdentified {
public:
    explicit Identified(std::string id) : _id(std::move(id)) {}
    const std::string& Id() const override { return _id; }

private:
    std::string _id;
};

// A model with an id and named sub-models that other parts reach by name.
class Entity : public Identified, public virtual IEntity {
public:
    explicit Entity(std::string id) : Identified(std::move(id)) {}

    std::shared_ptr<IModel> GetModel(const std::string& name) const override;
    bool HasProperty(const std::string& name) const { return _properties.contains(name); }

    // Adds the model under a new name; DuplicateKeyError when the name is taken.
    template <class T>
    std::shared_ptr<T> AddProperty(const std::string& name, std::shared_ptr<T> model) {
        if (_properties.contains(name))
            throw engine::DuplicateKeyError("the entity \"" + Id() + "\" already has the property \"" + name + "\"");
        _properties.emplace(name, model);
        return model;
    }

    // Sets the model under the name, replacing any earlier one.
    template <class T>
    std::shared_ptr<T> ExchangeProperty(const std::string& name, std::shared_ptr<T> model) {
        _properties[name] = model;
        return model;
    }

private:
    std::unordered_map<std::string, std::shared_ptr<IModel>> _properties;
};

}  // namespace game
