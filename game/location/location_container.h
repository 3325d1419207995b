#pragma once

#include <memory>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_object.h"
#include "game/location/placement/placement_model.h"

namespace game {

// The battle scene's references for the location generator: the root the ground chunks and the
// character views hang under, and the scene's reflection.
class LocationContainer final : public engine::Component {
public:
    engine::Handle<engine::GameObject> LocationObject;
    // Null in a scene without planar reflections.
    std::shared_ptr<ILocationReflections> ReflectionController;

    engine::Transform& LocationTransform() const { return LocationObject->GetTransform(); }
};

}  // namespace game
