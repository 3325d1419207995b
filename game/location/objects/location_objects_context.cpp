/*
 * Looks up raw records by id and reports an absent record differently from a null one.
 */
#include "game/location/objects/location_objects_context.h"

namespace game {

// A null section becomes an empty node, so Record can use _descriptions untested and reports the
// id as missing.
LocationObjectsContext::LocationObjectsContext(std::string section, RawNodePtr descriptions)
    : _section(std::move(section)), _descriptions(descriptions ? std::move(descriptions) : RawNode::Make()) {}

RawNodePtr LocationObjectsContext::Record(const std::string& id) const {
    if (!_descriptions->Contains(id))
        throw engine::KeyNotFoundError("\"" + _section + "\" has no record \"" + id + "\"");
    auto record = GetNode(_descriptions, id);
    if (!record) throw engine::NullReferenceError("the record \"" + id + "\" of \"" + _section + "\" is null");
    return record;
}

}  // namespace game
