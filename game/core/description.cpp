/*
 * Fills a record's id and type, taking the type from this thread's typeInHand when it holds the
 * same node, else from the node.
 */
#include "game/core/description.h"

namespace game {

Description::Description(std::string id, const RawNodePtr&) : _id(std::move(id)) {}

TypedDescription::TypedDescription(std::string id, const RawNodePtr& node)
    : Description(std::move(id), node),
      _type(node && typeInHand.node == node.get() ? std::string(typeInHand.type) : TypeOf(node)) {}

std::string TypeOf(const RawNodePtr& node) { return GetString(node, "type", ""); }

}  // namespace game
