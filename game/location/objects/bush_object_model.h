#pragma once

#include <memory>
#include <string>

#include "engine/base/math.h"
#include "game/core/indexed_collection.h"
#include "game/location/objects/location_objects_context.h"
#include "game/location/placement/placement_model.h"

namespace game {

// A bush of a battle location: characters in it hide and slow down. It never changes once placed.
class BushObjectModel final : public virtual IModel, public virtual IIdentified, public virtual IPlacementBush {
public:
    BushObjectModel(std::string id, const RawNodePtr& descrNode);

    const std::string& Id() const override { return _id; }
    float Radius() const { return _radius; }
    // The factor a character's "move_speed" is multiplied by while it stands in the bush.
    float SpeedReduce() const { return _speedReduce; }
    const engine::Vector3& Position() const { return _position; }
    void SetPosition(const engine::Vector3& position) override { _position = {position.x, 0.0f, position.z}; }

private:
    engine::Vector3 _position{0.0f};
    std::string _id;
    float _radius;
    float _speedReduce;
};

using BushObjectContext = LocationObjectsContext;

// The bushes of a location. They raise no changes of their own, so nothing is followed.
class BushObjects final : public IndexedCollection<BushObjectModel, BushObjectContext> {
public:
    BushObjects(std::shared_ptr<const ITsNow> tsNow, const RawNodePtr& descriptions, const RawNodePtr& initNode);

protected:
    // A bush keeps nothing of its own, so the saved item is not read.
    ItemPtr BuildItem(const std::string& descriptionId, const RawNodePtr& rawData) override;
    std::string GetItemId(const BushObjectModel& item) const override { return item.Id(); }
    void AttachItem(const ItemPtr&) override {}
    void DetachItem(const ItemPtr&) override {}
};

}  // namespace game
