#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/description.h"
#include "game/core/unlock.h"
#include "game/rules/price.h"
#include "game/rules/requirement.h"
#include "game/rules/reward.h"

namespace game {

// One grade of a foundation or wall: its health, what it needs beside it and what it costs.
class IGradeDescription : public virtual IDescription {
public:
    virtual std::int32_t Health() const = 0;
    // The foundation level (grade index + 1; 0 for a bare cell) a wall of this grade needs beside it.
    virtual std::int32_t FoundationLevelRequirement() const = 0;
    virtual const std::shared_ptr<IPrice>& Price() const = 0;
    virtual const std::shared_ptr<IPrice>& RepairPrice() const = 0;
    virtual const std::map<std::string, std::int32_t>& DestructTools() const = 0;
    virtual bool AvailableForBuilding() const = 0;
};

class GradeDescription final : public Description, public virtual IGradeDescription {
public:
    GradeDescription(std::string id, const RawNodePtr& node);
    std::int32_t Health() const override { return _health; }
    std::int32_t FoundationLevelRequirement() const override { return _foundationLevelRequirement; }
    const std::shared_ptr<IPrice>& Price() const override { return _price; }
    const std::shared_ptr<IPrice>& RepairPrice() const override { return _repairPrice; }
    const std::map<std::string, std::int32_t>& DestructTools() const override { return _destructTools; }
    bool AvailableForBuilding() const override { return _availableForBuilding; }

private:
    std::int32_t _health;
    std::int32_t _foundationLevelRequirement;
    std::shared_ptr<IPrice> _price;
    std::shared_ptr<IPrice> _repairPrice;
    std::map<std::string, std::int32_t> _destructTools;
    bool _availableForBuilding;
};

// A foundation or wall kind: its grades in upgrade order, grade 0 being the one built.
class IGradeableBuildingDescription : public virtual IDescription {
public:
    virtual const std::vector<std::shared_ptr<const IGradeDescription>>& Grades() const = 0;
};

class GradeableBuildingDescription final : public Description, public virtual IGradeableBuildingDescription {
public:
    // The grade ids are looked up in the already built "builder_grades" table.
    GradeableBuildingDescription(std::string id, const RawNodePtr& node);
    const std::vector<std::shared_ptr<const IGradeDescription>>& Grades() const override { return _grades; }

private:
    std::vector<std::shared_ptr<const IGradeDescription>> _grades;
};

// A furniture kind; its "type" also picks the piece's class and its initializer.
class IFurnitureBuildingDescription : public virtual ITypedDescription {
public:
    static constexpr std::string_view FamilyName = "IFurnitureBuildingDescription";
    using FactoryArgs = FactoryArguments<std::string, RawNodePtr>;

    virtual std::int32_t SizeX() const = 0;
    virtual std::int32_t SizeZ() const = 0;
    virtual std::int32_t MaxAmount() const = 0;
    virtual bool NotPickable() const = 0;
    virtual const std::shared_ptr<IPrice>& BuildPrice() const = 0;
    virtual const std::shared_ptr<IRequirement>& BuildRequirement() const = 0;
    virtual const std::shared_ptr<IRequirement>& RemoveRequirement() const = 0;
    virtual const std::shared_ptr<IReward>& RemoveReward() const = 0;
};

class FurnitureBuildingDescription : public TypedDescription, public virtual IFurnitureBuildingDescription {
public:
    FurnitureBuildingDescription(std::string id, const RawNodePtr& node);
    std::int32_t SizeX() const override { return _sizeX; }
    std::int32_t SizeZ() const override { return _sizeZ; }
    std::int32_t MaxAmount() const override { return _maxAmount; }
    bool NotPickable() const override { return _notPickable; }
    const std::shared_ptr<IPrice>& BuildPrice() const override { return _buildPrice; }
    const std::shared_ptr<IRequirement>& BuildRequirement() const override { return _buildRequirement; }
    const std::shared_ptr<IRequirement>& RemoveRequirement() const override { return _removeRequirement; }
    const std::shared_ptr<IReward>& RemoveReward() const override { return _removeReward; }

private:
    std::int32_t _sizeX;
    std::int32_t _sizeZ;
    std::int32_t _maxAmount;
    bool _notPickable;
    std::shared_ptr<IPrice> _buildPrice;
    std::shared_ptr<IRequirement> _buildRequirement;
    std::shared_ptr<IRequirement> _removeRequirement;
    std::shared_ptr<IReward> _removeReward;
};

// A lockable chest: "inventory" names its layout in the content's raw "inventories".
class ContainerFurnitureBuildingDescription final : public FurnitureBuildingDescription {
public:
    ContainerFurnitureBuildingDescription(std::string id, const RawNodePtr& node);
    const std::string& Inventory() const { return _inventory; }
    const std::string& DefaultColorId() const { return _defaultColorId; }
    const std::shared_ptr<const UnlockDescription>& UnlockDesctiption() const { return _unlockDescription; }

private:
    std::string _inventory;
    std::string _defaultColorId;
    std::shared_ptr<const UnlockDescription> _unlockDescription;
};

class DecorationFurnitureBuildingDescription final : public FurnitureBuildingDescription {
public:
    using FurnitureBuildingDescription::FurnitureBuildingDescription;
};

class SpawnPointFurnitureBuildingDescription final : public FurnitureBuildingDescription {
public:
    using FurnitureBuildingDescription::FurnitureBuildingDescription;
};

// A rule element read from a node that must be present (null included as absent).
RawNodePtr RequiredNode(const RawNodePtr& node, std::string_view key);
// A requirement that holds when its node is absent or empty.
std::shared_ptr<IRequirement> OptionalRequirement(const RawNodePtr& node, std::string_view key);

}  // namespace game
