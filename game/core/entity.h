#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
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
        const auto found = Typed<T>(name);
        if (!found) return nullptr;
        return std::shared_ptr<T>(*found.model, found.typed);
    }

    // As Get, not shared: for reads that use the model at once and keep nothing.
    template <class T>
    T* Find(const std::string& name) const {
        return Typed<T>(name).typed;
    }

protected:
    using Cast = void* (*)(IModel& model);
    struct Lookup {
        const std::shared_ptr<IModel>* model;
        void* typed;  // the model cast to the type asked; null for a null model or another kind
    };
    // The model under the name (KeyNotFoundError when absent) with what cast makes of it; the
    // entity may keep that answer for the next ask of the same type.
    virtual Lookup LookupAs(const std::string& name, const std::type_info& type, Cast cast) const = 0;

private:
    template <class T>
    struct TypedLookup {
        const std::shared_ptr<IModel>* model;
        T* typed;
        explicit operator bool() const { return *model != nullptr; }
    };

    template <class T>
    TypedLookup<T> Typed(const std::string& name) const {
        using Plain = std::remove_cv_t<T>;
        const auto found = LookupAs(name, typeid(Plain), [](IModel& model) -> void* {
            return dynamic_cast<Plain*>(&model);
        });
        if (*found.model && !found.typed)
            throw engine::InvalidCastError("the property \"" + name + "\" is of another kind");
        return {found.model, static_cast<Plain*>(found.typed)};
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
        _properties.emplace(name, Slot{model});
        return model;
    }

    // Sets the model under the name, replacing any earlier one.
    template <class T>
    std::shared_ptr<T> ExchangeProperty(const std::string& name, std::shared_ptr<T> model) {
        _properties[name] = Slot{model};
        return model;
    }

protected:
    Lookup LookupAs(const std::string& name, const std::type_info& type, Cast cast) const override;

private:
    // A model and its last typed lookup: per-frame reads ask the same slot for the same type, and
    // a cross-cast through the model's virtual bases is dear. Replacing the model drops the cast.
    struct Slot {
        std::shared_ptr<IModel> model;
        mutable const std::type_info* castType = nullptr;
        mutable void* cast = nullptr;
    };

    const Slot& At(const std::string& name) const;

    std::unordered_map<std::string, Slot> _properties;
};

}  // namespace game
