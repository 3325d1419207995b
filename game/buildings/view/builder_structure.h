#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/event.h"
#include "engine/navigation/navigation.h"
#include "engine/physics/collider.h"
#include "engine/render/resources/material.h"
#include "engine/render/scene/renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_object.h"
#include "game/buildings/view/target_controllers.h"
#include "game/ui/kit/controller_base.h"

namespace game {

class BuilderController;
class BuilderHatchController;
class BuilderStructureControllerBase;
class ContainerFurnitureBuilding;
class IBuilding;
class IFurnitureBuilding;
class IGradeableBuilding;
class StructureView;
class StructureViews;

// Turns a structure about the vertical axis, at once or step by step after each frame's updates.
class BuilderRotationController final : public engine::Component {
public:
    // The turned object; the container's own when unset.
    engine::Handle<engine::GameObject> Transform;

    // Without `instant` the structure turns the short way round, by at most `speed` degrees per
    // 1/60 s.
    void SetRotation(float angle, bool instant, float speed);
    float CurrentAngle() const { return _currentAngle; }
    bool Rotating() const { return _rotationProcess; }

protected:
    void LateUpdate() override;

private:
    engine::Transform& Turned() const;

    bool _rotationProcess = false;
    float _nextAngle = 0;
    float _currentAngle = 0;
    float _rotationSpeed = 0;
};

// Links a selection trigger to its structure.
class BuilderCollider final : public engine::Component {
public:
    engine::Handle<BuilderStructureControllerBase> Controller;
    engine::Handle<engine::Collider> TriggerCollider;
};

// The references of one structure template; the system writes only RotationIndex and, for an
// instance with its own material, DefaultMaterial. Transforms are held through their objects.
class BuilderStructureContainer : public engine::Component {
public:
    engine::Handle<engine::GameObject> Transform;
    engine::Handle<BuilderRotationController> RotatorController;
    engine::Handle<engine::GameObject> UseTransform;
    engine::Handle<engine::Collider> Collider;
    engine::Handle<engine::SphereCollider> UseCollider;
    bool IgnoreCollision = false;
    engine::Handle<BuilderCollider> SelectorCollider;
    engine::Handle<engine::GameObject> SelectorObject;
    std::vector<engine::Handle<engine::Renderer>> Renderers;
    bool InstantiateDefaultMaterial = false;
    std::shared_ptr<engine::Material> DefaultMaterial;
    std::shared_ptr<engine::Material> DraftAvailableMaterial;
    std::shared_ptr<engine::Material> DraftUnavailableMaterial;
    std::shared_ptr<engine::Material> DisabledMaterial;
    engine::Handle<engine::GameObject> SchemeObject;
    engine::Handle<BuilderHatchController> HatchController;
    engine::Handle<engine::GameObject> HatchTransform;
    engine::Handle<engine::Collider> HatchCollider;
    engine::Handle<engine::NavMeshObstacle> HatchObstacle;
    engine::Handle<engine::Collider> AttackCollider;
    std::vector<engine::Handle<engine::NavMeshObstacle>> Obstacles;
    engine::Handle<engine::GameObject> MiniMapIconLive;
    std::vector<std::int32_t> Rotations;
    // An effect that plays by itself once its object is active.
    engine::Handle<engine::GameObject> SfxDestroy;
    std::int32_t RotationIndex = 0;

    engine::Transform& Root() const { return Transform ? Transform->GetTransform() : GetTransform(); }
};

class WallStructureContainer final : public BuilderStructureContainer {};

// The controller of one structure instance: binds it to its model and view, switches its looks
// and plays its destruction.
class BuilderStructureControllerBase : public ControllerBase {
public:
    engine::Handle<BuilderStructureContainer> Container;

    const std::shared_ptr<IBuilding>& Building() const { return _building; }
    const StructureView* GetStructureView() const { return _structureView; }
    BuilderController* GetBuilderController() const { return _builderController; }

    // The views outlive the controller: they belong to the description database.
    void Init(const StructureView& structureView, BuilderController* builderController);
    void Attach(std::shared_ptr<IBuilding> building);
    void DestroyObject(bool useSfx);
    void CreateSfxDestroy();

    void Dispose() override {}
    virtual void OnInit() {}
    virtual void TryInstantiateDefaultMaterial();
    virtual void SetAvailableMaterial(bool available);
    virtual void SetSelectMaterial(bool selectable);
    virtual void SetActiveRenderers(bool selectable);
    // Null when there is none.
    virtual const StructureView* GetNextStructureView() const { return _structureView; }
    virtual const StructureView* GetCurrentStructureView() const { return _structureView; }
    virtual void OnAttach() = 0;
    virtual void OnDestroySceneObject() = 0;

protected:
    BuilderStructureContainer& Required() const;

private:
    void SetMaterials(const std::shared_ptr<engine::Material>& material);

    std::shared_ptr<IBuilding> _building;
    const StructureView* _structureView = nullptr;
    BuilderController* _builderController = nullptr;  // non-owning: the building view owns its grids
};

// A foundation or a wall.
class BuildingStructureController : public BuilderStructureControllerBase {
public:
    // The grade views a next or current grade is looked up in.
    void SetGradesViews(const StructureViews* views) { _gradesViews = views; }
    const std::shared_ptr<IGradeableBuilding>& GradeableBuilding() const { return _gradeableBuilding; }

    const StructureView* GetNextStructureView() const override;
    const StructureView* GetCurrentStructureView() const override;
    void OnAttach() override;
    void OnDestroySceneObject() override {}

private:
    const StructureView* GradeView(const std::string& gradeId) const;

    std::shared_ptr<IGradeableBuilding> _gradeableBuilding;
    const StructureViews* _gradesViews = nullptr;  // non-owning: the description database's
};

// A wall: a target that cannot be used. Disposing it disposes its door.
class WallStructureController final : public BuildingStructureController, public IUseTargetController {
public:
    const DestroyHandler& OnDestroyObject() const override { return _onDestroyObject; }
    void SetOnDestroyObject(DestroyHandler handler) override { _onDestroyObject = std::move(handler); }
    bool CheckUse() override { return false; }
    float Radius() const override;
    const std::string& ControllerTag() const override;
    engine::Transform& Transform() const override;
    engine::Collider& Collider() const override;
    engine::NavMeshObstacle& Obstacle() const override;
    void Dispose() override;

private:
    DestroyHandler _onDestroyObject;
};

class DecorationStructureController final : public BuilderStructureControllerBase {
public:
    void OnAttach() override {}
    void OnDestroySceneObject() override {}
};

// A furniture piece: the target of the "chest" use.
class FurnitureStructureController : public BuilderStructureControllerBase, public IUseTargetController {
public:
    const std::shared_ptr<IFurnitureBuilding>& FurnitureBuilding() const { return _furnitureBuilding; }

    const DestroyHandler& OnDestroyObject() const override { return _onDestroyObject; }
    void SetOnDestroyObject(DestroyHandler handler) override { _onDestroyObject = std::move(handler); }
    bool CheckUse() override { return true; }
    float Radius() const override;
    const std::string& ControllerTag() const override;
    engine::Transform& Transform() const override;
    engine::Collider& Collider() const override;
    engine::NavMeshObstacle& Obstacle() const override;
    void OnAttach() override;
    void OnDestroySceneObject() override;

private:
    DestroyHandler _onDestroyObject;
    std::shared_ptr<IFurnitureBuilding> _furnitureBuilding;
};

// A container piece; the HUD's "chest" use opens its inventories.
class BuilderChestController final : public FurnitureStructureController {
public:
    const std::shared_ptr<ContainerFurnitureBuilding>& Chest() const { return _chest; }
    void OnAttach() override;

private:
    std::shared_ptr<ContainerFurnitureBuilding> _chest;
};

// A turn about the vertical axis.
engine::Quaternion StructureYaw(float degrees);

// The first obstacle of a container, the use target's; InvalidOperationError when it has none.
engine::NavMeshObstacle& FirstObstacle(const BuilderStructureContainer& container);

}  // namespace game
