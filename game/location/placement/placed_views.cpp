/*
 * Drives the placed objects of a location: chests that show their lid, decor that guards its
 * ground, gatherable objects that dissolve, and bushes that slow and hide characters. A gatherable
 * object follows its model: the amount reaching 0 leads through SetGathered to SetDissolved, and
 * Update then runs the dissolve until the body is hidden. Bushes work from trigger events and must
 * undo on exit what they did on entry. Init has to run before a view reacts to its model or to
 * characters, and Dispose ends the link.
 */
#include "game/location/placement/placed_views.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "game/buildings/view/door_trigger.h"
#include "game/location/location_chunk.h"
#include "game/location/location_controller.h"
#include "game/location/views/object_view_models.h"

namespace game {
namespace {

const std::string LootTag = "loot";
const std::string ResourceTag = "resource";

engine::Quaternion Euler(const engine::Vector3& degrees) {
    const auto axis = [](float d, engine::Vector3 around) { return glm::angleAxis(glm::radians(d), around); };
    // The rightmost factor acts first, so a vector is turned about z, then x, then y; another
    // order gives another pose once two angles are non-zero.
    return axis(degrees.y, {0, 1, 0}) * axis(degrees.x, {1, 0, 0}) * axis(degrees.z, {0, 0, 1});
}

// For parts a caller cannot do without: a handle that yields nothing becomes an error naming the
// part, where SetActive below just skips it.
template <class T>
T& Required(const engine::Handle<T>& handle, const char* what) {
    if (T* part = handle.Get()) return *part;
    throw engine::NullReferenceError(std::string("the object view has no ") + what);
}

void SetActive(const engine::Handle<engine::GameObject>& object, bool active) {
    if (auto* o = object.Get()) o->SetActive(active);
}

// Position on the root; turn and size on the mesh, so that colliders and checkers keep theirs.
void PlaceMesh(engine::Transform& root, const engine::Handle<engine::GameObject>& mesh, const engine::Vector3& position,
               const engine::Quaternion& rotation, const engine::Vector3& scale) {
    root.SetPosition(position);
    // Without a separate mesh the root itself takes the turn and the size.
    auto& turned = mesh ? mesh->GetTransform() : root;
    turned.SetRotation(rotation);
    turned.SetLocalScale(scale);
}

}  // namespace

// --- chests

void LocationChestController::Init(std::shared_ptr<IPlacementLoot> container, std::int32_t templateIndex) {
    _container = std::move(container);
    _templateIndex = templateIndex;
    _controllerTag = LootTag;
    // A container that does not offer IChestViewModel keeps its lid closed. A lock with a duration
    // of 0 or less counts as open from the start.
    if (const auto* lock = dynamic_cast<const IChestViewModel*>(_container.get()))
        if (lock->Unlocked() || lock->UnlockDuration() <= 0) SetOpen();
}

void LocationChestController::SetOpen() {
    // Sets an absolute rotation, so a second call does not swing the lid further.
    if (auto* lid = ChestLidTransform.Get()) lid->GetTransform().SetLocalRotation(Euler(ChestLidOpenRotation));
}

void LocationChestController::SetPosition(const engine::Vector3& position, const engine::Quaternion& rotation,
                                          const engine::Vector3& scale) {
    // Unlike PlaceMesh, this turns and scales the root, so the body and the checker box follow the
    // drawing.
    GetTransform().SetPositionAndRotation(position, rotation);
    GetTransform().SetLocalScale(scale);
}

bool LocationChestController::ResourceCheckerContainsPoint(const engine::Vector3& point) const {
    const auto* checker = ResourceChecker.Get();
    return checker && checker->GetBounds().Contains(point);
}

float LocationChestController::Radius() const { return Required(UseCollider, "use collider").Radius(); }
engine::Transform& LocationChestController::Transform() const {
    return Required(UseTransform, "use transform").GetTransform();
}
engine::Collider& LocationChestController::Collider() const { return Required(Body, "collider"); }
engine::NavMeshObstacle& LocationChestController::Obstacle() const { return Required(ObstacleRef, "obstacle"); }

// --- decorations

void LocationDecorController::SetPosition(const engine::Vector3& position, const engine::Quaternion& rotation,
                                          const engine::Vector3& scale) {
    GetTransform().SetPositionAndRotation(position, rotation);
    GetTransform().SetLocalScale(scale);
}

bool LocationDecorController::ResourceCheckerContainsPoint(const engine::Vector3& point) const {
    // One matching box is enough; with no checkers the answer is false.
    return std::any_of(ResourceCheckers.begin(), ResourceCheckers.end(), [&](const auto& checker) {
        const auto* box = checker.Get();
        return box && box->GetBounds().Contains(point);
    });
}

// --- gatherable objects

void LocationResourceController::Init(LocationChunk& chunk, std::shared_ptr<IPlacementResource> model,
                                      LocationController* location) {
    _chunk = &chunk;
    _location = location;
    _model = std::move(model);
    _controllerTag = ResourceTag;
    // The handler captures this view, so the connection must be cut in Dispose. A model without
    // IResourceViewModel is not followed, and its view changes only through direct calls.
    if (auto* amounts = dynamic_cast<IResourceViewModel*>(_model.get()))
        _amountChanged = amounts->OnAmountChanged().Subscribe(
            [this](std::int32_t oldAmount, std::int32_t newAmount) { OnAmountChanged(oldAmount, newAmount); });
    // This view's own copy, so that its dissolve leaves the other objects of the kind alone.
    auto* body = Body.Get();
    auto* renderer = body ? body->GetComponentInChildren<engine::MeshRenderer>(true) : nullptr;
    // Without a renderer or material _resourceMaterial stays null; the dissolve then still runs
    // its time but has no value to write.
    if (renderer && renderer->SharedMaterial()) {
        _resourceMaterial = std::make_shared<engine::Material>(*renderer->SharedMaterial());
        renderer->SetSharedMaterial(_resourceMaterial);
    }
    SetActive(FractureObject, false);
}

void LocationResourceController::OnAmountChanged(std::int32_t, std::int32_t newAmount) {
    // Only the first arrival at 0 counts: 3 to 1 does nothing, 1 to 0 gathers, and a repeated 0 is
    // stopped by the flag, which matters because the model raises its event for unchanged amounts
    // too.
    if (newAmount != 0 || _isDisolve) return;
    _isDisolve = true;
    // Has to come before the chunk is combined again: it tags the renderers to be ignored, and
    // without the tag the new batch would still contain this object.
    SetGathered(true, false);
    if (_chunk && _model) _chunk->CombineResourceChunk(_model->Id());
}

void LocationResourceController::SetGathered(bool gathered, bool immediately) {
    _gathered = gathered;
    // Out of the chunk's batch while gathered: it is drawn on its own, then not at all.
    if (auto* body = Body.Get())
        for (auto* renderer : body->GetComponentsInChildren<engine::MeshRenderer>(true))
            renderer->GetGameObject().SetTag(gathered ? "IgnoreMeshCombine" : "Untagged");
    if (!gathered) {
        SetDissolved(false);
        return;
    }
    // Gathered, it no longer blocks movement or paths.
    if (auto* collider = ColliderRef.Get()) collider->SetEnabled(false);
    if (auto* obstacle = ObstacleRef.Get()) obstacle->SetEnabled(false);
    // With immediately set the body is hidden at once; otherwise the dissolve starts here and
    // Update finishes it.
    SetDissolved(!immediately);
    CallOnGathered();
}

void LocationResourceController::ShowBody(bool shown) {
    // A fracture object stands in for the body, which then stays hidden in both cases.
    if (FractureObject) {
        SetActive(FractureObject, shown);
        SetActive(Body, false);
        return;
    }
    SetActive(Body, shown);
    // The batch's merge switched the object's own renderers off.
    if (auto* body = Body.Get(); body && shown)
        for (auto* renderer : body->GetComponentsInChildren<engine::MeshRenderer>(true)) renderer->SetEnabled(true);
}

// True starts the dissolve and shows the object's own body. False covers both other states, still
// standing in the chunk's batch and fully gone, and in both the own body is hidden.
void LocationResourceController::SetDissolved(bool dissolved) {
    _dissolved = dissolved;
    ShowBody(dissolved);
    auto* body = ResourceRigidbody.Get();
    if (dissolved) {
        if (body) {
            body->SetIsKinematic(false);
            const auto heading = static_cast<float>(engine::Random::Range(0, 360));
            // A unit vector in the ground plane: heading 0 gives (0, 0, 1), 90 gives (1, 0, 0).
            // Torque about it tips the body over in a random direction instead of spinning it
            // upright.
            const auto axis = glm::angleAxis(glm::radians(heading), engine::Vector3(0, 1, 0)) * engine::Vector3(0, 0, 1);
            body->AddTorque(axis * 0.5f, engine::ForceMode::Impulse);
        }
        return;
    }
    if (body) {
        // Physics may have moved the body while it dissolved; it is stopped first and then set
        // back to its parent's origin.
        body->SetIsKinematic(true);
        body->GetTransform().SetLocalPosition(engine::Vector3(0.0f));
        body->GetTransform().SetLocalRotation(engine::Quaternion(1, 0, 0, 0));
    }
    _dissolveTimer = 0;
    if (_resourceMaterial) _resourceMaterial->SetFloat("_Dissolve", 0.0f);
}

float LocationResourceController::DissolveValue() const {
    const float curve = (1.0f - std::cos(_dissolveTimer * std::numbers::pi_v<float> / 2.0f)) * 2.0f - 1.0f;
    return std::clamp(curve, 0.0f, 1.0f);
}

void LocationResourceController::Update() {
    if (!_dissolved) return;
    // The timer runs from 0 to 1, so the dissolve lasts 1 / DissolveSpeed seconds; a speed of 0.5
    // would take two.
    _dissolveTimer = std::min(1.0f, _dissolveTimer + DissolveSpeed * static_cast<float>(Time().deltaTime));
    if (_resourceMaterial) _resourceMaterial->SetFloat("_Dissolve", DissolveValue());
    // Hides the body before it resets the material to 0, so the object does not appear whole again
    // at the end.
    if (_dissolveTimer >= 1.0f) SetDissolved(false);
}

void LocationResourceController::CallOnGathered() {
    // Listeners run first, while the icons are unchanged and the location has not yet released the
    // slots this object blocks.
    OnGathered.Raise(*this);
    SetActive(MiniMapIconLive, false);
    SetActive(MiniMapIconLoot, true);
    if (_location) _location->RemoveResourceFromBlockedSlots(*this);
}

void LocationResourceController::SetPosition(const engine::Vector3& position, const engine::Quaternion& rotation,
                                             const engine::Vector3& scale) {
    PlaceMesh(GetTransform(), MeshTransform, position, rotation, scale);
}

void LocationResourceController::Dispose() {
    // Cut first, so that no amount change can reach the view once its model, chunk and location
    // are cleared.
    _amountChanged.Disconnect();
    _resourceMaterial.reset();
    _model.reset();
    _chunk = nullptr;
    _location = nullptr;
}

float LocationResourceController::Radius() const { return Required(UseCollider, "use collider").Radius(); }
engine::Collider& LocationResourceController::Collider() const { return Required(ColliderDistance, "collider"); }
engine::NavMeshObstacle& LocationResourceController::Obstacle() const { return Required(ObstacleRef, "obstacle"); }

// --- bushes

void LocationBushController::Init(std::shared_ptr<IPlacementBush> model, const LocationChunk& chunk, std::string tag) {
    _model = std::move(model);
    _chunk = &chunk;
    _tag = std::move(tag);
    // Until this is set, Character answers null and both triggers do nothing.
    _ready = true;
}

void LocationBushController::SetPosition(const engine::Vector3& position, const engine::Quaternion& rotation,
                                         const engine::Vector3& scale) {
    auto* container = GetGameObject().GetComponentInChildren<LocationBushContainer>(true);
    PlaceMesh(GetTransform(), container ? container->MeshTransform : engine::Handle<engine::GameObject>(), position,
              rotation, scale);
}

// The one filter for both triggers: it yields a character only for a collider whose object has a
// DoorTriggerController with a living character that supports bushes.
std::shared_ptr<IBushCharacter> LocationBushController::Character(engine::Collider& other) const {
    if (!_ready) return nullptr;
    auto* trigger = other.GetGameObject().GetComponent<DoorTriggerController>();
    if (!trigger || !trigger->Character || trigger->Character->IsDead()) return nullptr;
    return std::dynamic_pointer_cast<IBushCharacter>(trigger->Character);
}

// True when the factor may be applied; entry and exit both ask, so a bush that did not slow on
// entry does not speed up on exit. A model without IBushViewModel gives 1, which changes nothing.
// The error is logged once per bush.
bool LocationBushController::Reduce(float& factor) {
    const auto* slow = dynamic_cast<const IBushViewModel*>(_model.get());
    factor = slow ? slow->SpeedReduce() : 1.0f;
    if (factor > 0) return true;
    // A factor of 0 would stop the character for good: it could never be divided out again.
    if (!_reportedReduce) engine::Log::Error("the bush \"" + (_model ? _model->Id() : std::string()) +
                                             "\" has no positive speed reduce; it slows nobody");
    _reportedReduce = true;
    return false;
}

void LocationBushController::OnTriggerEnter(engine::Collider& other) {
    const auto character = Character(other);
    if (!character) return;
    character->AppendToBush(_model);
    _inBush.insert(character);
    character->SetSneakMode(true);
    // Factors of overlapping bushes multiply: speed 4 with 0.5 and 0.8 becomes 1.6, and dividing
    // each out on exit returns to 4 in either order.
    if (float factor = 1; Reduce(factor)) character->SetMoveSpeed(character->MoveSpeed() * factor);
    character->ChangeStress(true);
}

void LocationBushController::OnTriggerExit(engine::Collider& other) {
    const auto character = Character(other);
    if (!character) return;
    // Must precede the InAnyBush test, or this bush would still count and the sneaking would not
    // end.
    character->RemoveFromBush(_model);
    _inBush.erase(character);
    if (float factor = 1; Reduce(factor)) character->SetMoveSpeed(character->MoveSpeed() / factor);
    // Still inside an overlapping bush: the speed of this one is given back, but sneaking and
    // stress stay as they are.
    if (character->InAnyBush()) return;
    character->SetSneakMode(false);
    character->ChangeStress(false);
}

void LocationBushController::Dispose() {
    // Characters still inside are taken from _inBush, which the two triggers keep, so that they
    // stop listing this bush.
    for (const auto& character : _inBush) character->RemoveFromBush(_model);
    _inBush.clear();
}

}  // namespace game
