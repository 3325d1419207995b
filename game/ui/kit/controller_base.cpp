/*
 * Fills the cached transform and object before OnAwake, so a subclass's own step can use them.
 */
#include "game/ui/kit/controller_base.h"

#include "engine/scene/game_object.h"

namespace game {

void ControllerBase::UpdateCachedFields() {
    _cachedTransform = &GetTransform();
    _cachedGo = &GetGameObject();
}

void ControllerBase::Awake() {
    UpdateCachedFields();
    OnAwake();
}

}  // namespace game
