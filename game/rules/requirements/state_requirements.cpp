/*
 * Two checks on the states an entity holds, each looking up the one id read from its node's
 * "state" key. Without an entity both answer false, but an entity whose "states" is null raises
 * NullReferenceError from the shared reader.
 */
#include "game/rules/requirements/state_requirements.h"

#include "engine/base/errors.h"
#include "game/core/states.h"

namespace game {
namespace {

const IStates& StatesOf(const IEntity* entity) {
    if (!entity) throw engine::NullReferenceError("no entity to read \"states\" from");
    const auto states = entity->Get<IStates>("states");
    if (!states) throw engine::NullReferenceError("the entity's \"states\" is null");
    return *states;
}

}  // namespace

StateRequirement::StateRequirement(const RawNodePtr& node) : Requirement(node), _stateId(GetString(node, "state", "")) {}

bool StateRequirement::Check(const IEntity* entity, const IArguments*) const {
    // A lock may be asked with no entity at all (a building chest's unlock): nothing holds then.
    if (!entity) return false;
    // StatesOf throws on a null entity, so the test above has to come first to turn that case into
    // a plain false.
    return StatesOf(entity).Values().At(_stateId)->Activated();
}

ContainStateRequirement::ContainStateRequirement(const RawNodePtr& node)
    : Requirement(node), _stateId(GetString(node, "state", "")) {}

bool ContainStateRequirement::Check(const IEntity* entity, const IArguments*) const {
    if (!entity) return false;
    return StatesOf(entity).Values().ContainsKey(_stateId);
}

}  // namespace game
