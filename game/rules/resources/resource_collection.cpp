/*
 * Builds an entity's resources from their descriptions and saved nodes, and passes each one's
 * Changed event on as its own. The "type" in a description picks the class through the names
 * registered at the end. Saving gathers the nodes the resources keep, under the ids the
 * constructor looks up on the next load. The lookup helpers find such a collection on an entity
 * and throw rather than return null.
 */
#include "game/rules/resources/resource_collection.h"

#include "game/core/factory_builder.h"
#include "game/rules/resources/consumable_resource.h"
#include "game/rules/resources/expiring_resource.h"
#include "game/rules/resources/experience_resource.h"
#include "game/rules/resources/recovery_resource.h"
#include "game/rules/resources/static_resource.h"

namespace game {

ResourceCollection::ResourceCollection(const RawNodePtr& description, const RawNodePtr& init) {
    if (!description) throw engine::ArgumentNullError("the resource descriptions are null");
    // The description alone decides which resources exist: a saved id it does not list is ignored,
    // and so is missing from the next save.
    for (const auto& [id, value] : *description) {
        // A null value is accepted and treated as an empty node; any other value that is not a
        // node is a content error.
        if (!value.IsNull() && !value.IsNode())
            throw engine::InvalidCastError("the resource \"" + id + "\" is described by a " +
                                           RawValue::KindName(value.Kind()) + ", not a node");
        const auto node = value.IsNull() ? RawNode::Make() : value.AsNode();
        auto saved = init ? TryGetNode(init, id) : nullptr;
        if (!saved) saved = RawNode::Make();
        auto resource = FactoryManager::Factory().Build<IResource>(TypeOf(node), id, node, saved);
        _resources.Add(id, resource);
        // The handler holds a bare this, so the connection must not outlive the collection. It is
        // also why copying is deleted.
        _connections += resource->Changed().Subscribe([this](IResource& changed) {
            if (_changed.HasHandlers()) _changed.Raise(*this, changed);
        });
    }
}

// Resources are shared pointers and may live on elsewhere; disconnecting keeps them from calling
// into a destroyed collection.
ResourceCollection::~ResourceCollection() { _connections.DisconnectAll(); }

void ResourceCollection::Advance(double time) {
    // Other kinds are passed over; the expiring ones check the clock themselves when read.
    for (const auto& [id, resource] : _resources)
        if (auto* consumable = dynamic_cast<ConsumableResource*>(resource.get())) consumable->Advance(time);
    for (const auto& [id, resource] : _resources)
        if (auto* recovery = dynamic_cast<RecoveryResource*>(resource.get())) recovery->Advance(time);
}

RawNodePtr ResourceCollection::Serialize() const {
    auto node = RawNode::Make();
    // Nothing is advanced here. A recovery resource saves its ts, so the first read after loading
    // makes up the time in between.
    for (const auto& [id, resource] : _resources) node->Set(id, resource->Serialize());
    return node;
}

namespace {

// A template so that a string and a PropertyKey each go to Find as they are, while text only
// serves the messages.
template <class Name>
IResourceCollection& CollectionOf(const IEntity* entity, const Name& name, const std::string& text) {
    if (!entity) throw engine::NullReferenceError("no entity to read \"" + text + "\" from");
    auto* const collection = entity->Find<IResourceCollection>(name);
    if (!collection) throw engine::NullReferenceError("the entity's \"" + text + "\" is null");
    return *collection;
}

}  // namespace

IResourceCollection& GetResourceCollection(const IEntity* entity, const std::string& name) {
    return CollectionOf(entity, name, name);
}

IResourceCollection& GetResourceCollection(const IEntity* entity, const PropertyKey& key) {
    return CollectionOf(entity, key, key.Name());
}

const PropertyKey StatsKey("stats");
const PropertyKey ResourcesKey("resources");

// These names are the "type" values that content uses, so renaming one breaks the descriptions
// that have it. Each class needs a constructor taking id, description and init, as
// IResource::FactoryArgs lists them.
void RegisterResources(FactoryBuilder& factory) {
    factory.AddVariant<IResource, StaticResource>("static_resource");
    factory.AddVariant<IResource, LimitedResource>("limited_resource");
    factory.AddVariant<IResource, RecoveryResource>("recovery_resource");
    factory.AddVariant<IResource, ConsumableResource>("consumable_resource");
    factory.AddVariant<IResource, ExperienceResource>("experience");
    factory.AddVariant<IResource, ExpiringResourceForTime>("expiring_resource_for_time");
    factory.AddVariant<IResource, ExpiringResource>("expiring_resource");
}

}  // namespace game
