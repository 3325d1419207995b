#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/base/errors.h"
#include "game/core/description.h"
#include "game/core/property_key.h"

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
        return Shared(Typed<T>(name, LookupAs(name, typeid(std::remove_cv_t<T>), &CastTo<T>)));
    }
    template <class T>
    std::shared_ptr<T> Get(const PropertyKey& key) const {
        return Shared(Typed<T>(key.Name(), LookupAs(key, typeid(std::remove_cv_t<T>), &CastTo<T>)));
    }

    // As Get, not shared: for reads that use the model at once and keep nothing.
    template <class T>
    T* Find(const std::string& name) const {
        return Typed<T>(name, LookupAs(name, typeid(std::remove_cv_t<T>), &CastTo<T>)).typed;
    }
    template <class T>
    T* Find(const PropertyKey& key) const {
        return Typed<T>(key.Name(), LookupAs(key, typeid(std::remove_cv_t<T>), &CastTo<T>)).typed;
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
    // As by its name; an entity may keep where the key led for the next ask.
    virtual Lookup LookupAs(const PropertyKey& key, const std::type_info& type, Cast cast) const {
        return LookupAs(key.Name(), type, cast);
    }

private:
    template <class T>
    struct TypedLookup {
        const std::shared_ptr<IModel>* model;
        T* typed;
        explicit operator bool() const { return *model != nullptr; }
    };

    template <class T>
    static void* CastTo(IModel& model) {
        return dynamic_cast<std::remove_cv_t<T>*>(&model);
    }

    template <class T>
    static TypedLookup<T> Typed(const std::string& name, const Lookup& found) {
        if (*found.model && !found.typed)
            throw engine::InvalidCastError("the property \"" + name + "\" is of another kind");
        return {found.model, static_cast<std::remove_cv_t<T>*>(found.typed)};
    }

    template <class T>
    static std::shared_ptr<T> Shared(const TypedLookup<T>& found) {
        if (!found) return nullptr;
        return std::shared_ptr<T>(*found.model, found.typed);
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
    Lookup LookupAs(const PropertyKey& key, const std::type_info& type, Cast cast) const override;

private:
    // A model and its last typed lookup: per-frame reads ask the same slot for the same type, and
    // a cross-cast through the model's virtual bases is dear. Replacing the model drops the cast.
    struct Slot {
        std::shared_ptr<IModel> model;
        mutable const std::type_info* castType = nullptr;
        mutable void* cast = nullptr;
    };

    // The slots that keys led to, by key number. A slot stays where it is for the entity's life
    // (properties are replaced in place, never removed); a copy or a move of the entity starts
    // its own table, as its slots are others.
    class KeyedSlots {
    public:
        KeyedSlots() = default;
        KeyedSlots(const KeyedSlots&) {}
        KeyedSlots& operator=(const KeyedSlots&) {
            _slots.clear();
            return *this;
        }
        const Slot* Find(std::size_t index) const { return index < _slots.size() ? _slots[index] : nullptr; }
        void Keep(std::size_t index, const Slot& slot);

    private:
        std::vector<const Slot*> _slots;
    };

    const Slot& At(const std::string& name) const;
    static Lookup CastSlot(const Slot& slot, const std::type_info& type, Cast cast);

    std::unordered_map<std::string, Slot> _properties;
    mutable KeyedSlots _keyed;
};

}  // namespace game
