#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/base/errors.h"
#include "engine/base/event.h"
#include "engine/base/ordered_map.h"
#include "game/core/entity.h"
#include "game/rules/resources/resource.h"

namespace game {

class FactoryBuilder;

// An entity's resources by id, in the order of their description node.
class IResourceCollection : public virtual IModel {
public:
    using Map = engine::OrderedMap<std::shared_ptr<IResource>>;

    // (collection, resource), raised after the resource's own events.
    virtual engine::Event<IResourceCollection&, IResource&>& Changed() = 0;
    virtual const Map& Resources() const = 0;

    // KeyNotFoundError when absent.
    IResource& operator[](std::string_view id) const { return *Resources().At(id); }
    bool ContainsKey(std::string_view id) const { return Resources().ContainsKey(id); }

    // The resource as kind T: KeyNotFoundError when absent, InvalidCastError of another kind.
    template <class T>
    T& Get(std::string_view id) const {
        auto* typed = dynamic_cast<T*>(&(*this)[id]);
        if (!typed) throw engine::InvalidCastError("the resource \"" + std::string(id) + "\" is of another kind");
        return *typed;
    }
};

class ResourceCollection : public IResourceCollection {
public:
    // Builds one resource per entry of the description node, each with its saved node from the
    // init node (an empty node when there is none).
    ResourceCollection(const RawNodePtr& description, const RawNodePtr& init);
    ~ResourceCollection() override;
    ResourceCollection(const ResourceCollection&) = delete;
    ResourceCollection& operator=(const ResourceCollection&) = delete;

    engine::Event<IResourceCollection&, IResource&>& Changed() override { return _changed; }
    const Map& Resources() const override { return _resources; }

    // Brings the time-driven kinds to the given clock time: every consumable resource first,
    // then every recovery resource, each in collection order.
    void Advance(double time);
    // Under each id, the save node of that resource: the shape the constructor reads back.
    RawNodePtr Serialize() const;

private:
    engine::Event<IResourceCollection&, IResource&> _changed;
    Map _resources;
    engine::Connections _connections;
};

// The entity's collection under the name ("resources", "stats"): NullReferenceError without an
// entity or for a null model, the entity's own errors for an absent or other kind of model.
IResourceCollection& GetResourceCollection(const IEntity* entity, const std::string& name);
IResourceCollection& GetResourceCollection(const IEntity* entity, const PropertyKey& key);

// The keys of the two collections the rules read per frame (once the program runs).
extern const PropertyKey StatsKey;
extern const PropertyKey ResourcesKey;

void RegisterResources(FactoryBuilder& factory);

}  // namespace game
