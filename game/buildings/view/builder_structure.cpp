/*
 * Drives a placed structure through its life: Init, Attach to a building model, changes of
 * material and rotation, then DestroyObject. The base class fixes the order of the steps and
 * leaves hooks that the wall, furniture and chest controllers fill in. These controllers reach
 * their scene parts through the shared container, and a missing required part throws instead of
 * being skipped.
 */
#include "game/buildings/view/builder_structure.h"

#include <cmath>

#include "engine/base/errors.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "game/buildings/buildings.h"
#include "game/buildings/structure_views.h"
#include "game/buildings/view/builder_controller.h"
#include "game/buildings/view/builder_hatch_controller.h"

namespace game {
namespace {

const std::string ChestTag = "chest";
const std::string WallTag = "wall";

// The signed shortest turn from one heading to another, in (-180, 180].
float DeltaAngle(float from, float to) {
    // fmod keeps the sign and leaves a value between -360 and 360, so one correction is enough.
    // From 350 to 10 it gives -340, which becomes 20.
    float delta = std::fmod(to - from, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    if (delta <= -180.0f) delta += 360.0f;
    return delta;
}

// Turns an empty handle into an error that names the part, so callers can use the reference
// without a check.
template <class T>
T& RequiredPart(const engine::Handle<T>& handle, const char* what) {
    if (T* part = handle.Get()) return *part;
    throw engine::NullReferenceError(std::string("the structure's container has no ") + what);
}

}  // namespace

engine::Quaternion StructureYaw(float degrees) {
    return glm::angleAxis(glm::radians(degrees), engine::Vector3(0, 1, 0));
}

engine::Transform& BuilderRotationController::Turned() const {
    return Transform ? Transform->GetTransform() : GetTransform();
}

// An instant call also cancels a turn in progress. Otherwise this only records target and speed,
// and LateUpdate turns from the last stored angle, not from one read back from the transform.
void BuilderRotationController::SetRotation(float angle, bool instant, float speed) {
    _nextAngle = angle;
    if (instant) {
        _currentAngle = angle;
        _rotationProcess = false;
        Turned().SetRotation(StructureYaw(angle));
        return;
    }
    _rotationSpeed = speed;
    _rotationProcess = true;
}

void BuilderRotationController::LateUpdate() {
    if (!_rotationProcess) return;
    // The speed is in degrees per 1/60 s: 6 with a frame of 0.05 s gives a step of 18.
    const float step = _rotationSpeed * static_cast<float>(Time().deltaTime) * 60.0f;
    const float delta = DeltaAngle(_currentAngle, _nextAngle);
    // Takes the short way round and ends exactly on the target. From 350 to 10 with a step of 6
    // the angle runs 356, 362, 368, 10; passing 360 is harmless because DeltaAngle wraps the
    // difference.
    _currentAngle = std::abs(delta) <= step ? _nextAngle : _currentAngle + std::copysign(step, delta);
    Turned().SetRotation(StructureYaw(_currentAngle));
    if (std::abs(DeltaAngle(_currentAngle, _nextAngle)) < 1e-4f) _rotationProcess = false;
}

BuilderStructureContainer& BuilderStructureControllerBase::Required() const {
    return RequiredPart(Container, "container");
}

void BuilderStructureControllerBase::Init(const StructureView& structureView, BuilderController* builderController) {
    // Keeps a pointer, so the view must outlive this controller.
    _structureView = &structureView;
    _builderController = builderController;
    OnInit();
}

void BuilderStructureControllerBase::Attach(std::shared_ptr<IBuilding> building) {
    // Stored before the hook runs, because the OnAttach overrides read it through Building().
    _building = std::move(building);
    OnAttach();
}

// The order matters: Dispose runs first, the effect is moved out of the structure before the
// object holding it is destroyed, and the OnDestroySceneObject hook still finds the object in
// place.
void BuilderStructureControllerBase::DestroyObject(bool useSfx) {
    Dispose();
    auto& container = Required();
    // Only the instance's own copy goes; the shared material stays with the other instances.
    if (container.InstantiateDefaultMaterial) container.DefaultMaterial.reset();
    if (useSfx) CreateSfxDestroy();
    OnDestroySceneObject();
    GetWorld().Destroy(container.GetGameObject());
}

void BuilderStructureControllerBase::CreateSfxDestroy() {
    auto* effect = Required().SfxDestroy.Get();
    if (!effect) return;
    effect->SetActive(true);
    engine::Transform* drafts = _builderController ? _builderController->DraftsTransform() : nullptr;
    effect->GetTransform().SetParent(drafts, true);
}

// Gives this instance its own copy, so changes to its material don't show on structures sharing
// the original. The copy replaces DefaultMaterial, so SetSelectMaterial later returns to it as
// well.
void BuilderStructureControllerBase::TryInstantiateDefaultMaterial() {
    auto& container = Required();
    if (!container.InstantiateDefaultMaterial || !container.DefaultMaterial) return;
    container.DefaultMaterial = std::make_shared<engine::Material>(*container.DefaultMaterial);
    SetMaterials(container.DefaultMaterial);
}

void BuilderStructureControllerBase::SetMaterials(const std::shared_ptr<engine::Material>& material) {
    for (const auto& renderer : Required().Renderers)
        if (auto* r = renderer.Get()) r->SetSharedMaterial(material);
}

void BuilderStructureControllerBase::SetAvailableMaterial(bool available) {
    const auto& container = Required();
    SetMaterials(available ? container.DraftAvailableMaterial : container.DraftUnavailableMaterial);
}

void BuilderStructureControllerBase::SetSelectMaterial(bool selectable) {
    const auto& container = Required();
    SetMaterials(selectable ? container.DefaultMaterial : container.DisabledMaterial);
}

// Switches the renderers' game objects, not just the renderers, so whatever else sits on or under
// those objects goes with them.
void BuilderStructureControllerBase::SetActiveRenderers(bool selectable) {
    for (const auto& renderer : Required().Renderers)
        if (auto* r = renderer.Get()) r->GetGameObject().SetActive(selectable);
}

// An empty list is an InvalidOperationError, while an empty first handle is a NullReferenceError.
// Further obstacles are not looked at.
engine::NavMeshObstacle& FirstObstacle(const BuilderStructureContainer& container) {
    if (container.Obstacles.empty()) throw engine::InvalidOperationError("the structure has no obstacle");
    return RequiredPart(container.Obstacles.front(), "obstacle");
}

const StructureView* BuildingStructureController::GradeView(const std::string& gradeId) const {
    return _gradesViews ? _gradesViews->Find(gradeId) : nullptr;
}

// Null before a building is attached, when there is no next grade, or when no view is found for
// it; callers must check.
const StructureView* BuildingStructureController::GetNextStructureView() const {
    const auto next = _gradeableBuilding ? _gradeableBuilding->NextGradeDescription() : nullptr;
    return next ? GradeView(next->Id()) : nullptr;
}

const StructureView* BuildingStructureController::GetCurrentStructureView() const {
    if (!_gradeableBuilding) return nullptr;
    const auto& current = _gradeableBuilding->CurrentGradeDescription();
    return current ? GradeView(current->Id()) : nullptr;
}

void BuildingStructureController::OnAttach() {
    // The cast also gives null for a null building, so attaching nothing throws too.
    _gradeableBuilding = std::dynamic_pointer_cast<IGradeableBuilding>(Building());
    if (!_gradeableBuilding) throw engine::InvalidCastError("the structure's building is not a foundation or wall");
}

float WallStructureController::Radius() const { return RequiredPart(Required().UseCollider, "use collider").Radius(); }
const std::string& WallStructureController::ControllerTag() const { return WallTag; }
engine::Transform& WallStructureController::Transform() const {
    return RequiredPart(Required().UseTransform, "use transform").GetTransform();
}
engine::Collider& WallStructureController::Collider() const { return RequiredPart(Required().UseCollider, "use collider"); }
engine::NavMeshObstacle& WallStructureController::Obstacle() const { return FirstObstacle(Required()); }

// Goes through the handle rather than Required(), so a missing container or a wall without a door
// is simply passed over.
void WallStructureController::Dispose() {
    if (auto* container = Container.Get())
        if (auto* hatch = container->HatchController.Get()) hatch->Dispose();
}

float FurnitureStructureController::Radius() const {
    return RequiredPart(Required().UseCollider, "use collider").Radius();
}
const std::string& FurnitureStructureController::ControllerTag() const { return ChestTag; }
engine::Transform& FurnitureStructureController::Transform() const {
    return RequiredPart(Required().UseTransform, "use transform").GetTransform();
}
// Unlike a wall, furniture returns its Collider here, while Radius() measures the separate
// UseCollider.
engine::Collider& FurnitureStructureController::Collider() const { return RequiredPart(Required().Collider, "collider"); }
engine::NavMeshObstacle& FurnitureStructureController::Obstacle() const { return FirstObstacle(Required()); }

void FurnitureStructureController::OnAttach() {
    _furnitureBuilding = std::dynamic_pointer_cast<IFurnitureBuilding>(Building());
    if (!_furnitureBuilding) throw engine::InvalidCastError("the structure's building is not a furniture piece");
}

void FurnitureStructureController::OnDestroySceneObject() {
    // Runs before the scene object is destroyed, so the handler can still use the controller's
    // parts. An empty handler is skipped.
    if (const auto& handler = OnDestroyObject()) handler(*this);
}

void BuilderChestController::OnAttach() {
    // The base call comes first, since it sets the furniture pointer that the next cast reads.
    FurnitureStructureController::OnAttach();
    _chest = std::dynamic_pointer_cast<ContainerFurnitureBuilding>(FurnitureBuilding());
    if (!_chest) throw engine::InvalidCastError("the furniture piece is not a container");
}

}  // namespace game
