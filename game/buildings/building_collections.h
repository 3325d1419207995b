#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/event.h"
#include "engine/base/ordered_map.h"
#include "game/buildings/buildings.h"
#include "game/core/description.h"

namespace game {

// Structures keyed by a running counter written in decimal ("0", "1", …); a removed key is not
// reused until the collection is cleared. The initial-state form is
// {"index": n, "items": {key: {"description_id": id, "building": {...}}}}.
template <class T>
class BuildingCollection : public virtual IModel {
public:
    using ItemPtr = std::shared_ptr<T>;

    std::vector<std::string> Keys() const {
        std::vector<std::string> keys;
        for (const auto& [key, item] : _buildings) keys.push_back(key);
        return keys;
    }
    std::vector<ItemPtr> Values() const {
        std::vector<ItemPtr> values;
        for (const auto& [key, item] : _buildings) values.push_back(item);
        return values;
    }
    std::size_t Count() const { return _buildings.Size(); }
    // KeyNotFoundError for a key the collection does not hold.
    const ItemPtr& operator[](const std::string& key) const { return _buildings.At(key); }
    const ItemPtr* Find(const std::string& key) const { return _buildings.Find(key); }
    // The kept node: "index" only; nothing saves a building collection whole.
    const RawNodePtr& Serialize() const { return _rawData; }

    auto begin() const { return _buildings.begin(); }
    auto end() const { return _buildings.end(); }

protected:
    BuildingCollection() : _rawData(RawNode::Make()) {}
    virtual ~BuildingCollection() = default;

    template <class Build>
    void Load(const RawNodePtr& initNode, Build build) {
        _index = GetInt(initNode, "index", 0);
        const auto items = TryGetNode(initNode, "items");
        if (!items) throw engine::NullReferenceError("the \"items\" of a building collection are null");
        for (const auto& [key, value] : *items) {
            const auto entry = GetNode(items, key);
            if (!entry) throw engine::NullReferenceError("the building entry \"" + key + "\" is null");
            const auto building = GetNode(entry, "building");
            if (!building) throw engine::NullReferenceError("the building entry \"" + key + "\" has a null \"building\"");
            Store(key, build(GetString(entry, "description_id", ""), building));
        }
        WriteIndex();
    }

    // Stores the item under the next key and returns the key.
    std::string Append(ItemPtr item) {
        auto key = std::to_string(_index);
        if (_buildings.ContainsKey(key))
            throw engine::DuplicateKeyError("the building collection already holds the key \"" + key + "\"");
        Store(key, std::move(item));
        ++_index;
        WriteIndex();
        return key;
    }

    // Takes the item under the key out; KeyNotFoundError when absent.
    ItemPtr Take(const std::string& key) {
        auto item = _buildings.At(key);
        _subscriptions.at(key).Disconnect();
        _subscriptions.erase(key);
        _buildings.Remove(key);
        return item;
    }

    void ClearAll() {
        for (auto& [key, connection] : _subscriptions) connection.Disconnect();
        _subscriptions.clear();
        _buildings.Clear();
        _index = 0;
        WriteIndex();
    }

    // A structure's change is the collection's change.
    virtual void OnItemChanged() = 0;

private:
    void Store(const std::string& key, ItemPtr item) {
        _subscriptions[key] = item->Changed().Subscribe([this](auto&) { OnItemChanged(); });
        _buildings.Set(key, std::move(item));
    }
    void WriteIndex() { _rawData->Set("index", static_cast<std::int64_t>(_index)); }

    engine::OrderedMap<ItemPtr> _buildings;
    std::unordered_map<std::string, engine::Connection> _subscriptions;
    RawNodePtr _rawData;
    std::int32_t _index = 0;
};

// The foundations or the walls of a builder model.
class GradeableBuildings final : public BuildingCollection<IGradeableBuilding> {
public:
    GradeableBuildings(const Descriptions<IGradeableBuildingDescription>& descriptions, const RawNodePtr& initNode);

    engine::Event<GradeableBuildings&>& Changed() { return _changed; }
    std::string AddItem(const std::shared_ptr<const IGradeableBuildingDescription>& description);
    void RemoveItem(const std::string& index);
    void Clear();

private:
    void OnItemChanged() override { _changed.Raise(*this); }

    engine::Event<GradeableBuildings&> _changed;
};

// The furniture pieces of a builder model; each piece's class is its description's "type".
class FurnitureBuildings final : public BuildingCollection<IFurnitureBuilding> {
public:
    FurnitureBuildings(const Descriptions<IFurnitureBuildingDescription>& descriptions,
                       std::shared_ptr<const ITsNow> tsNow, const RawNodePtr& initNode);

    engine::Event<FurnitureBuildings&>& Changed() { return _changed; }
    engine::Event<FurnitureBuildings&, const ItemPtr&>& Added() { return _added; }
    engine::Event<FurnitureBuildings&, const ItemPtr&>& Removed() { return _removed; }

    // Pieces of this description's id (not of its type).
    std::int32_t CountFurniture(const IFurnitureBuildingDescription& description) const;
    // Pieces whose description is of this type.
    std::vector<ItemPtr> Get(const std::string& type) const;
    // Adds a piece with rotation 0; Init is left to the caller.
    std::string AddItem(const std::shared_ptr<const IFurnitureBuildingDescription>& description);
    void RemoveItem(const std::string& index);
    void Clear();

    ItemPtr Build(const std::shared_ptr<const IFurnitureBuildingDescription>& description,
                  const RawNodePtr& initNode) const;

private:
    void OnItemChanged() override { _changed.Raise(*this); }

    engine::Event<FurnitureBuildings&> _changed;
    engine::Event<FurnitureBuildings&, const ItemPtr&> _added;
    engine::Event<FurnitureBuildings&, const ItemPtr&> _removed;
    std::shared_ptr<const ITsNow> _tsNow;
};

}  // namespace game
