/*
 * Builds a location's bushes from content records; an item's id is also its record's id, so an
 * unknown id fails in Record.
 */
#include "game/location/objects/bush_object_model.h"

namespace game {

BushObjectModel::BushObjectModel(std::string id, const RawNodePtr& descrNode)
    : _id(std::move(id)), _radius(GetFloat(descrNode, "radius", 0.0f)),
      _speedReduce(GetFloat(descrNode, "speed_reduce", 0.0f)) {}

BushObjects::BushObjects(std::shared_ptr<const ITsNow> tsNow, const RawNodePtr& descriptions, const RawNodePtr& initNode)
    : IndexedCollection(std::move(tsNow), BushObjectContext("bush_objects", descriptions)) {
    // Called in this body, where virtual calls already reach this class's overrides.
    Load(initNode);
}

BushObjects::ItemPtr BushObjects::BuildItem(const std::string& descriptionId, const RawNodePtr&) {
    return std::make_shared<BushObjectModel>(descriptionId, _context.Record(descriptionId));
}

}  // namespace game
