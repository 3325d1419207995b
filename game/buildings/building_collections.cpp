/*
 * Keeps the placed foundations, walls and furniture of a builder model and tells listeners when
 * they change. Both constructors hand the base class Load a builder function, which turns each
 * saved entry into a live object through its description. Edits go through Append, Take or
 * ClearAll first and raise events afterwards, so a listener sees the updated collection.
 */
#include "game/buildings/building_collections.h"

#include "game/core/factory_manager.h"

namespace game {

GradeableBuildings::GradeableBuildings(const Descriptions<IGradeableBuildingDescription>& descriptions,
                                       const RawNodePtr& initNode) {
    // The description id doubles as the structure's id; the collection key is separate, so several
    // structures may share one id.
    Load(initNode, [&](const std::string& id, const RawNodePtr& building) {
        return std::make_shared<GradeableBuilding>(id, descriptions.At(id), building);
    });
}

std::string GradeableBuildings::AddItem(const std::shared_ptr<const IGradeableBuildingDescription>& description) {
    auto key = Append(std::make_shared<GradeableBuilding>(description->Id(), description, RawNode::Make()));
    _changed.Raise(*this);
    return key;
}

// An absent key makes Take throw, so no event is raised.
void GradeableBuildings::RemoveItem(const std::string& index) {
    Take(index);
    _changed.Raise(*this);
}

void GradeableBuildings::Clear() {
    ClearAll();
    _changed.Raise(*this);
}

FurnitureBuildings::FurnitureBuildings(const Descriptions<IFurnitureBuildingDescription>& descriptions,
                                       std::shared_ptr<const ITsNow> tsNow, const RawNodePtr& initNode)
    : _tsNow(std::move(tsNow)) {
    // Build reads _tsNow, which is why the initialiser list sets it before this load.
    Load(initNode, [&](const std::string& id, const RawNodePtr& building) { return Build(descriptions.At(id), building); });
}

FurnitureBuildings::ItemPtr FurnitureBuildings::Build(
    const std::shared_ptr<const IFurnitureBuildingDescription>& description, const RawNodePtr& initNode) const {
    return FactoryManager::Factory().Build<IFurnitureBuilding>(description->Type(), description->Id(), description,
                                                               _tsNow, initNode);
}

std::int32_t FurnitureBuildings::CountFurniture(const IFurnitureBuildingDescription& description) const {
    std::int32_t count = 0;
    for (const auto& [key, piece] : *this)
        if (piece->Description()->Id() == description.Id()) ++count;
    return count;
}

std::vector<FurnitureBuildings::ItemPtr> FurnitureBuildings::Get(const std::string& type) const {
    std::vector<ItemPtr> pieces;
    for (const auto& [key, piece] : *this)
        if (piece->Description()->Type() == type) pieces.push_back(piece);
    return pieces;
}

std::string FurnitureBuildings::AddItem(const std::shared_ptr<const IFurnitureBuildingDescription>& description) {
    auto piece = Build(description, RawNode::Make());
    auto key = Append(piece);
    // Added comes before Changed, and both come after the piece is stored.
    _added.Raise(*this, piece);
    _changed.Raise(*this);
    return key;
}

void FurnitureBuildings::RemoveItem(const std::string& index) {
    // This local pointer keeps the piece alive while the Removed listeners run.
    const auto piece = Take(index);
    _removed.Raise(*this, piece);
    _changed.Raise(*this);
}

void FurnitureBuildings::Clear() {
    // Raises one Changed and no Removed per piece; the next key is "0" again.
    ClearAll();
    _changed.Raise(*this);
}

}  // namespace game
