#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/base/event.h"
#include "game/buildings/builder_descriptions.h"
#include "game/characters/inventory/inventory_interfaces.h"
#include "game/core/entity.h"
#include "game/core/ts_now.h"

namespace game {

// A structure on a building grid: an entity whose id is its description's id, at its cell (a
// wall's wall point, a furniture piece's origin cell).
class IBuilding : public virtual IEntity {
public:
    virtual std::int32_t X() const = 0;
    virtual std::int32_t Y() const = 0;
    virtual void SetPosition(std::int32_t x, std::int32_t y) = 0;
};

class Building : public Entity, public virtual IBuilding {
public:
    Building(std::string id, const RawNodePtr& initNode);
    std::int32_t X() const override { return _x; }
    std::int32_t Y() const override { return _y; }
    void SetPosition(std::int32_t x, std::int32_t y) override;

private:
    std::int32_t _x;
    std::int32_t _y;
};

// A foundation or wall: a grade of its kind and the health that grade gives.
class IGradeableBuilding : public virtual IBuilding {
public:
    virtual engine::Event<IGradeableBuilding&>& Changed() = 0;
    virtual const std::shared_ptr<const IGradeableBuildingDescription>& Description() const = 0;
    virtual std::int32_t GradeIndex() const = 0;
    virtual std::int32_t Health() const = 0;
    virtual const std::shared_ptr<const IGradeDescription>& CurrentGradeDescription() const = 0;
    // Null at the last grade.
    virtual std::shared_ptr<const IGradeDescription> NextGradeDescription() const = 0;
    virtual void Grade() = 0;
    virtual void SetGrade(std::int32_t gradeIndex) = 0;
    virtual void DamageBuilding(std::int32_t amount) = 0;
};

class GradeableBuilding final : public Building, public virtual IGradeableBuilding {
public:
    GradeableBuilding(std::string id, std::shared_ptr<const IGradeableBuildingDescription> description,
                      const RawNodePtr& initNode);
    engine::Event<IGradeableBuilding&>& Changed() override { return _changed; }
    const std::shared_ptr<const IGradeableBuildingDescription>& Description() const override { return _description; }
    std::int32_t GradeIndex() const override { return _grade; }
    std::int32_t Health() const override { return _health; }
    const std::shared_ptr<const IGradeDescription>& CurrentGradeDescription() const override;
    std::shared_ptr<const IGradeDescription> NextGradeDescription() const override;
    void Grade() override { SetGrade(_grade + 1); }
    void SetGrade(std::int32_t gradeIndex) override;
    void DamageBuilding(std::int32_t amount) override;

private:
    engine::Event<IGradeableBuilding&> _changed;
    std::int32_t _health = 0;
    std::shared_ptr<const IGradeableBuildingDescription> _description;
    std::int32_t _grade;
};

// A furniture piece; its kind is its description's "type".
class IFurnitureBuilding : public virtual IBuilding {
public:
    static constexpr std::string_view FamilyName = "IFurnitureBuilding";
    using FactoryArgs = FactoryArguments<std::string, std::shared_ptr<const IFurnitureBuildingDescription>,
                                         std::shared_ptr<const ITsNow>, RawNodePtr>;

    virtual engine::Event<IFurnitureBuilding&>& Changed() = 0;
    virtual const std::shared_ptr<const IFurnitureBuildingDescription>& Description() const = 0;
    virtual std::int32_t Rotation() const = 0;
    // Whether a player may pick the piece up now (a container only when empty).
    virtual bool CheckRemove() const = 0;
    // Makes a newly placed piece ready (a container gets its inventory part).
    virtual void Init() = 0;
    virtual void SetRotation(std::int32_t rotation) = 0;
};

template <class T>
class FurnitureBuilding : public Building, public virtual IFurnitureBuilding {
public:
    FurnitureBuilding(std::string id, std::shared_ptr<const IFurnitureBuildingDescription> description,
                      std::shared_ptr<const ITsNow> tsNow, const RawNodePtr& initNode)
        : Building(std::move(id), initNode),
          _description(std::move(description)),
          _typed(std::dynamic_pointer_cast<const T>(_description)),
          _tsNow(std::move(tsNow)),
          _rotation(GetInt(initNode, "rotation", 0)) {
        if (!_typed) throw engine::InvalidCastError("the furniture \"" + Id() + "\" has a description of another kind");
    }

    engine::Event<IFurnitureBuilding&>& Changed() override { return _changed; }
    const std::shared_ptr<const IFurnitureBuildingDescription>& Description() const override { return _description; }
    const T& TypedDescription() const { return *_typed; }
    std::int32_t Rotation() const override { return _rotation; }
    void SetRotation(std::int32_t rotation) override {
        _rotation = rotation;
        _changed.Raise(*this);
    }
    bool CheckRemove() const override { return true; }

protected:
    const std::shared_ptr<const ITsNow>& TsNow() const { return _tsNow; }
    void RaiseChanged() { _changed.Raise(*this); }

private:
    engine::Event<IFurnitureBuilding&> _changed;
    std::shared_ptr<const IFurnitureBuildingDescription> _description;
    std::shared_ptr<const T> _typed;
    std::shared_ptr<const ITsNow> _tsNow;
    std::int32_t _rotation;
};

// A lockable chest: its goods (property "inventories") and its unlocked flag (property "unlock");
// a change of either is the piece's change.
class ContainerFurnitureBuilding final : public FurnitureBuilding<ContainerFurnitureBuildingDescription> {
public:
    ContainerFurnitureBuilding(std::string id, std::shared_ptr<const IFurnitureBuildingDescription> description,
                               std::shared_ptr<const ITsNow> tsNow, const RawNodePtr& initNode);
    // Adds the part of the description's layout; a piece read from a saved form already has it.
    void Init() override;
    // Only an empty container may be picked up.
    bool CheckRemove() const override;
    const std::shared_ptr<IInventories>& Inventories() const { return _inventories; }
    const std::shared_ptr<UnlockModel>& Unlock() const { return _unlockModel; }

private:
    std::shared_ptr<IInventories> _inventories;
    std::shared_ptr<UnlockModel> _unlockModel;
    engine::Connections _connections;
};

class DecorationFurnitureBuilding final : public FurnitureBuilding<DecorationFurnitureBuildingDescription> {
public:
    using FurnitureBuilding::FurnitureBuilding;
    void Init() override {}
};

class SpawnPointFurnitureBuilding final : public FurnitureBuilding<SpawnPointFurnitureBuildingDescription> {
public:
    using FurnitureBuilding::FurnitureBuilding;
    void Init() override {}
};

}  // namespace game
