#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/base/event.h"
#include "engine/base/ordered_map.h"
#include "game/core/description.h"
#include "game/core/entity.h"
#include "game/rules/randoms/random_model.h"

namespace game {

// An entry of the content table "randoms": only the model's id and its "type".
class RandomModelsDescription : public TypedDescription {
public:
    RandomModelsDescription(std::string id, const RawNodePtr& node) : TypedDescription(std::move(id), node) {}
};

// The player's random models by id, with their seeds kept in a save node.
class RandomModels : public IModel {
public:
    using Map = engine::OrderedMap<std::shared_ptr<RandomModel>>;

    // One model per table entry, in table order, from the seed saved under its id (0 when absent,
    // which makes the model draw one). Saved ids the table no longer has are dropped. A null
    // saved node reads as an empty one.
    RandomModels(const Descriptions<RandomModelsDescription>& table, const RawNodePtr& saved);
    ~RandomModels() override;
    RandomModels(const RandomModels&) = delete;
    RandomModels& operator=(const RandomModels&) = delete;

    // Raised after a model's seed changed and was written to the save node.
    engine::Event<>& Changed() { return _changed; }
    const Map& Models() const { return _models; }
    bool ContainsKey(std::string_view id) const { return _models.ContainsKey(id); }
    // KeyNotFoundError when absent.
    RandomModel& operator[](std::string_view id) const { return *_models.At(id); }

    // The live save node: id -> seed.
    RawNodePtr Serialize() const { return _saveNode; }

private:
    Map _models;
    RawNodePtr _saveNode = RawNode::Make();
    engine::Event<> _changed;
    engine::Connections _connections;
};

}  // namespace game
