/*
 * Implements the position, grade, health and container behaviour of placed structures. A gradeable
 * structure takes its health from its current grade, so SetGrade refreshes both together, while
 * damage lowers only the health. A container forwards changes of its inventories and its lock to
 * its own change event, which the owning collection passes on in turn.
 */
#include "game/buildings/buildings.h"

#include <algorithm>

#include "game/characters/inventory/inventories.h"

namespace game {

Building::Building(std::string id, const RawNodePtr& initNode)
    : Entity(std::move(id)), _x(GetInt(initNode, "x", 0)), _y(GetInt(initNode, "y", 0)) {}

// Raises no change event, unlike SetGrade and DamageBuilding.
void Building::SetPosition(std::int32_t x, std::int32_t y) {
    _x = x;
    _y = y;
}

GradeableBuilding::GradeableBuilding(std::string id, std::shared_ptr<const IGradeableBuildingDescription> description,
                                     const RawNodePtr& initNode)
    : Building(std::move(id), initNode), _description(std::move(description)), _grade(GetInt(initNode, "grade", 0)) {
    // Health is not read from the node, so a loaded structure starts with its grade's full health.
    // A grade outside the list throws here.
    _health = CurrentGradeDescription()->Health();
}

const std::shared_ptr<const IGradeDescription>& GradeableBuilding::CurrentGradeDescription() const {
    const auto& grades = _description->Grades();
    if (_grade < 0 || static_cast<std::size_t>(_grade) >= grades.size())
        throw engine::ArgumentOutOfRangeError("the structure \"" + Id() + "\" has no grade " + std::to_string(_grade));
    return grades[static_cast<std::size_t>(_grade)];
}

std::shared_ptr<const IGradeDescription> GradeableBuilding::NextGradeDescription() const {
    const auto& grades = _description->Grades();
    const auto next = static_cast<std::size_t>(_grade) + 1;
    // With three grades, grade 1 gives grades[2], while grade 2 gives null.
    return _grade >= 0 && next < grades.size() ? grades[next] : nullptr;
}

void GradeableBuilding::SetGrade(std::int32_t gradeIndex) {
    const auto previous = _grade;
    _grade = gradeIndex;
    try {
        _health = CurrentGradeDescription()->Health();
    } catch (...) {
        // An invalid index leaves the old grade and health in place and raises nothing.
        _grade = previous;
        throw;
    }
    _changed.Raise(*this);
}

void GradeableBuilding::DamageBuilding(std::int32_t amount) {
    // Health stops at zero: 30 less 50 gives 0. The event is raised even if it was zero already.
    _health = std::max(0, _health - amount);
    _changed.Raise(*this);
}

ContainerFurnitureBuilding::ContainerFurnitureBuilding(std::string id,
                                                       std::shared_ptr<const IFurnitureBuildingDescription> description,
                                                       std::shared_ptr<const ITsNow> tsNow, const RawNodePtr& initNode)
    : FurnitureBuilding(std::move(id), std::move(description), std::move(tsNow), initNode) {
    _inventories = AddProperty<IInventories>(
        "inventories", std::make_shared<game::Inventories>(nullptr, TryGetNode(initNode, "inventories")));
    _connections += _inventories->InventoryChanged().Subscribe([this](IInventories&) { RaiseChanged(); });
    // The unlock model reads the piece's own node, whereas the inventories read a child node.
    _unlockModel = AddProperty("unlock", std::make_shared<UnlockModel>(TypedDescription().UnlockDesctiption(), initNode));
    _connections += _unlockModel->OnChanged().Subscribe([this](bool) { RaiseChanged(); });
}

void ContainerFurnitureBuilding::Init() {
    _inventories->AddInventory(game::Inventories::BuildInventory(nullptr, TypedDescription().Inventory(), 0, RawNode::Make()));
}

bool ContainerFurnitureBuilding::CheckRemove() const { return _inventories->OccupiedCellsCount() == 0; }

}  // namespace game
