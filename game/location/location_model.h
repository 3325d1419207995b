#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/event.h"
#include "engine/base/math.h"
#include "engine/base/ordered_map.h"
#include "game/buildings/builder_model.h"
#include "game/core/entity.h"
#include "game/core/ts_now.h"
#include "game/characters/characters.h"
#include "game/location/location_characters.h"
#include "game/location/location_description.h"
#include "game/location/location_event.h"
#include "game/location/objects/bush_object_model.h"
#include "game/location/objects/loot_object_model.h"
#include "game/location/objects/resource_object_model.h"

namespace game {

class References;

// The state of one battle location: an entity whose id is the location's id, holding its
// characters, loot containers, gatherable objects and bushes (also as the properties "characters",
// "loot_objects", "resource_objects", "bush_objects"), its building model ("builder"), its events,
// triggers, parties and points of interest. A fresh one is built for every battle and never saved;
// its init node is the only form it reads.
class LocationModel final : public Entity, public virtual ILocationParties {
public:
    using Party = std::vector<std::shared_ptr<CharacterModel>>;

    // Draws its seed (for a description seed of −1) and its twelve noise amounts, in that order,
    // from whatever state the generators have. Fails on an id absent from "locations".
    LocationModel(std::string id, const References& references, std::shared_ptr<const ITsNow> clock,
                  const RawNodePtr& initNode);
    ~LocationModel() override;
    LocationModel(const LocationModel&) = delete;
    LocationModel& operator=(const LocationModel&) = delete;

    // Raised when the characters, loot containers, gatherable objects or buildings change.
    engine::Event<LocationModel&>& Changed() { return _changed; }
    // (trigger, value)
    engine::Event<const std::string&, bool>& TriggerChanged() { return _triggerChanged; }

    std::int32_t Version() const { return _version; }
    void SetVersion(std::int32_t version) { _version = version; }
    const std::shared_ptr<game::Characters>& Characters() const { return _characters; }
    const std::shared_ptr<game::LootObjects>& LootObjects() const { return _lootObjects; }
    const std::shared_ptr<game::ResourceObjects>& ResourceObjects() const { return _resourceObjects; }
    const std::shared_ptr<game::BushObjects>& BushObjects() const { return _bushObjects; }
    const std::shared_ptr<game::BuilderModel>& BuilderModel() const { return _builderModel; }
    const engine::OrderedMap<std::shared_ptr<ILocationEvent>>& Events() const { return _events; }
    const std::shared_ptr<const LocationDescription>& Description() const { return _description; }
    std::int32_t Seed() const { return _seed; }
    const engine::Vector3& NoiseShiftA() const { return _noiseShiftA; }
    float NoiseScaleA() const { return _noiseScaleA; }
    const engine::Vector3& NoiseShiftB() const { return _noiseShiftB; }
    float NoiseScaleB() const { return _noiseScaleB; }
    const engine::Vector3& NoiseShiftC() const { return _noiseShiftC; }
    float NoiseScaleC() const { return _noiseScaleC; }
    double LastUpdate() const { return _lastUpdate; }

    // Fills a fresh location for a battle: objects, characters, prebuilt structures.
    void Init(IEntity* player);
    void InitLocation(IEntity* player);
    void InitAvatars(IEntity* player);
    void InitBuilder();

    // Takes out the dead characters, except the kinds whose corpses always stay.
    void ClearDeadCharacters();

    // KeyNotFoundError for a point never set.
    engine::Vector3 GetPointOfInterest(const std::string& id) const;
    const engine::OrderedMap<std::vector<float>>& RawPointsOfInterest() const { return _rawPointsOfInterest; }

    // False for a trigger never set.
    bool CheckTrigger(const std::string& trigger) const;
    void SetTrigger(const std::string& trigger, bool value);
    void CallTriggerChange(const std::string& trigger, bool value) { _triggerChanged.Raise(trigger, value); }

    // KeyNotFoundError for a party nobody joined.
    const Party& GetParty(const std::string& partyId) const;
    // Lists the character (again, if it is there already) and records the party on it.
    void AddToParty(const std::string& partyId, const std::shared_ptr<ILocationCharacter>& character) override;

    void CallChanged() { _changed.Raise(*this); }

    // Elements 0, 1, 2 of a list of at least three, else the default.
    static engine::Vector3 LoadVector3(const std::vector<float>& list, const engine::Vector3& defaultValue);

    // Targets and orders on the building grid for a raid on the base.
    std::pair<bool, engine::Vector2> GetFurnitureWallDirectionPosition(
        const std::vector<std::shared_ptr<IFurnitureBuilding>>& targetFurnitures) const;
    engine::Vector2 GetDirectionCellInWallGrid() const;
    engine::Vector2 GetPvpRaidWallDirectionPosition(const std::vector<std::shared_ptr<IFurnitureBuilding>>& targetFurnitures) const;
    // The middle of the two cells the wall point separates.
    engine::Vector3 GetWallWorldPosition(std::int32_t x, std::int32_t y) const;
    template <class T>
    using Sorted = std::vector<std::pair<std::shared_ptr<T>, float>>;
    Sorted<IGradeableBuilding> GetSortedWalls(const std::vector<std::shared_ptr<IGradeableBuilding>>& walls,
                                              const engine::Vector3& startPosition) const;
    Sorted<IFurnitureBuilding> GetSortedFurnitures(const std::vector<std::shared_ptr<IFurnitureBuilding>>& furnitures,
                                                   const engine::Vector3& startPosition) const;
    // Nearest first; pairs at equal distance keep no defined order.
    template <class T>
    static Sorted<T> SortBuildings(Sorted<T> pairs);
    static std::int32_t BuildingsComparator(float a, float b) { return a < b ? -1 : (a > b ? 1 : 0); }
    // A point on one of the rectangle's four edges, corners included.
    static engine::Vector2 RandomEdgeGridPoint(std::int32_t gridSizeX, std::int32_t gridSizeY);

private:
    void ReadNoiseLayers(const RawNodePtr& initNode);
    void ListInParty(const std::string& partyId, const std::shared_ptr<CharacterModel>& character);
    RawNodePtr RawSection(const char* key) const;
    template <class Model, class Collection>
    void CreateObjects(Collection& collection, const engine::OrderedMap<std::shared_ptr<IAmount>>& amounts,
                       const char* section, IEntity* player);

    engine::Event<LocationModel&> _changed;
    engine::Event<const std::string&, bool> _triggerChanged;
    std::int32_t _version = 0;
    const References& _references;
    std::shared_ptr<const ITsNow> _clock;
    std::shared_ptr<game::Characters> _characters;
    std::shared_ptr<game::LootObjects> _lootObjects;
    std::shared_ptr<game::ResourceObjects> _resourceObjects;
    std::shared_ptr<game::BushObjects> _bushObjects;
    std::shared_ptr<game::BuilderModel> _builderModel;
    engine::OrderedMap<std::shared_ptr<ILocationEvent>> _events;
    std::shared_ptr<const LocationDescription> _description;
    std::int32_t _seed = 0;
    engine::Vector3 _noiseShiftA{0.0f};
    float _noiseScaleA = 0;
    engine::Vector3 _noiseShiftB{0.0f};
    float _noiseScaleB = 0;
    engine::Vector3 _noiseShiftC{0.0f};
    float _noiseScaleC = 0;
    double _lastUpdate = 0;
    engine::OrderedMap<bool> _triggers;
    engine::OrderedMap<Party> _parties;
    engine::OrderedMap<engine::Vector3> _pointsOfInterest;
    engine::OrderedMap<std::vector<float>> _rawPointsOfInterest;
    engine::Connections _connections;
};

}  // namespace game
