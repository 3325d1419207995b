#include "game/location/placement/placed_views.h"

namespace game {

void LocationChestController::Init(std::shared_ptr<IPlacementLoot> container, std::int32_t templateIndex) {
    _container = std::move(container);
    _templateIndex = templateIndex;
}

void LocationResourceController::Init(const LocationChunk& chunk, std::shared_ptr<IPlacementResource> model) {
    _chunk = &chunk;
    _model = std::move(model);
}

void LocationResourceController::SetGathered(bool gathered, bool) {
    _gathered = gathered;
    if (auto* collider = Collider.Get()) collider->SetEnabled(!gathered);
    if (auto* obstacle = Obstacle.Get()) obstacle->SetEnabled(!gathered);
    if (auto* body = Body.Get()) body->SetActive(!gathered);
}

void LocationResourceController::Dispose() {
    _model.reset();
    _chunk = nullptr;
}

void LocationBushController::Init(std::shared_ptr<IPlacementBush> model, const LocationChunk& chunk, std::string tag) {
    _model = std::move(model);
    _chunk = &chunk;
    _tag = std::move(tag);
    _ready = true;
}

}  // namespace game
