/*
 * Links a component to the World of its object and keeps its enabled flag in step with the enable
 * and disable callbacks. The World is reached through the owning object, so these calls need an
 * attached component.
 */
#include "engine/scene/component.h"

#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace engine {

Transform& Component::GetTransform() const { return _gameObject->GetTransform(); }

World& Component::GetWorld() const { return _gameObject->GetWorld(); }

const FrameTime& Component::Time() const { return GetWorld().Time(); }

bool Component::IsActiveAndEnabled() const { return _enabled && _gameObject->ActiveInHierarchy(); }

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    // The flag is stored even when no callback is due: GameObject reads it when the component
    // awakes or its object becomes active. Testing _awoken first also keeps an unattached
    // component from dereferencing its null object.
    if (!_awoken || !_gameObject->ActiveInHierarchy() || IsDestroyed()) return;
    if (enabled)
        GetWorld().CallEnable(*this);
    else
        GetWorld().CallDisable(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (_gameObject == nullptr) throw InvalidOperationError("a routine needs a component attached to an object");
    if (!_gameObject->ActiveInHierarchy() || IsDestroyPending()) {
        Log::Error("routine not started: the object \"" + _gameObject->Name() + "\" is inactive");
        return {};
    }
    return GetWorld().Routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& handle) { GetWorld().Routines().Stop(handle); }

void Component::StopAllRoutines() { GetWorld().Routines().StopAll(*this); }

}  // namespace engine
