/*
 * Makes the loot chests of a world usable through the use button. AddChestUseSites finds the chest
 * controllers, adds a site beside each one that qualifies and calls Init, on which the other
 * methods depend. From then on placement, use checks and opening are forwarded to the chest, the
 * goods come from its loot object, and sounds and progress bar from the view entry of that
 * object's id.
 */
#include "game/battle/chest_use_site.h"

#include "engine/base/errors.h"
#include "engine/physics/collider.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "game/core/references.h"
#include "game/location/objects/location_object_views.h"
#include "game/location/objects/loot_object_model.h"
#include "game/location/placement/placed_views.h"

namespace game {

namespace {

// With three sounds the indexes 0 to 2 pass, while -1 and 3 throw. The negative test must come
// before the cast, which would turn -1 into a huge unsigned number. The kind serves only the
// message.
const std::string& At(const std::vector<std::string>& sounds, std::int32_t index, const std::string& kind) {
    if (index < 0 || static_cast<std::size_t>(index) >= sounds.size())
        throw engine::ArgumentOutOfRangeError("the loot object view \"" + kind + "\" has no sound for template " +
                                              std::to_string(index));
    return sounds[static_cast<std::size_t>(index)];
}

}  // namespace

void LocationChestUseSite::Init(LocationChestController& chest, std::shared_ptr<IEntity> location,
                                const References& references) {
    // A container of another type, or none, casts to null and throws before the chest is stored,
    // so a new site that fails here still counts as not initialised.
    _loot = std::dynamic_pointer_cast<LootObjectModel>(chest.Container());
    if (!_loot) throw engine::NullReferenceError("the chest \"" + chest.GetGameObject().Name() + "\" holds no loot object");
    _chest = &chest;
    _location = std::move(location);
    // Only the address is kept, so the references must outlive the site.
    _references = &references;
}

// Turns any forwarded call made before Init into a clear error instead of a null dereference.
LocationChestController& LocationChestUseSite::Chest() const {
    if (!_chest) throw engine::NullReferenceError("the chest's use site is not initialised");
    return *_chest;
}

const ITargetController::DestroyHandler& LocationChestUseSite::OnDestroyObject() const { return Chest().OnDestroyObject(); }
void LocationChestUseSite::SetOnDestroyObject(DestroyHandler handler) { Chest().SetOnDestroyObject(std::move(handler)); }
// Answers false before Init, where the forwards around it throw.
bool LocationChestUseSite::CheckUse() { return _chest && _chest->CheckUse(); }
float LocationChestUseSite::Radius() const { return Chest().Radius(); }
const std::string& LocationChestUseSite::ControllerTag() const { return Chest().ControllerTag(); }
engine::Transform& LocationChestUseSite::Transform() const { return Chest().Transform(); }
engine::Collider& LocationChestUseSite::Collider() const { return Chest().Collider(); }
engine::NavMeshObstacle& LocationChestUseSite::Obstacle() const { return Chest().Obstacle(); }
engine::Vector3 LocationChestUseSite::BoundsSize() const { return Chest().Collider().GetBounds().Size(); }
std::shared_ptr<IEntity> LocationChestUseSite::Entity() { return _loot; }
std::shared_ptr<IInventories> LocationChestUseSite::Inventories() { return _loot ? _loot->Inventories() : nullptr; }

UseContainerLook LocationChestUseSite::Look() {
    // Called for its check alone: Init sets the chest, the loot and the references together, so
    // past this line all three can be dereferenced.
    Chest();
    const auto& view = *_references->LootObjectViews().At(_loot->Id());
    // One index picks from both sound lists, so each needs an entry for the template.
    const std::int32_t index = _chest->TemplateIndex();
    return {At(view.UnlockSounds(), index, view.Id()), At(view.LootSounds(), index, view.Id()),
            view.LootProgressBarScale(), view.LootProgressBarOffset()};
}

void LocationChestUseSite::SetOpen() { Chest().SetOpen(); }

void AddChestUseSites(engine::World& world, std::shared_ptr<IEntity> location, const References& references) {
    for (auto* chest : world.FindObjectsOfType<LocationChestController>()) {
        engine::GameObject& object = chest->GetGameObject();
        // A repeated call leaves existing sites alone. A chest without a container is passed over,
        // since Init would throw on it, and a later call can still pick it up.
        if (object.GetComponent<LocationChestUseSite>() || !chest->Container()) continue;
        object.AddComponent<LocationChestUseSite>().Init(*chest, location, references);
    }
}

}  // namespace game
