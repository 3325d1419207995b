/*
 * Declares the parsed, read-only form of a battle location and of the things placed in it. A
 * LocationDescription reads everything in its constructor and owns the nested descriptions for
 * characters, buildings, furniture and entrances; its public methods are all const, so the data
 * stays as it was built. Most accessors hand out references into the object, which are valid only
 * while it lives. Amounts are stored unevaluated and generated when someone asks, whereas borders,
 * ranges and grid sizes are worked out once. Characters are the active part: their descriptions
 * create a battle character through a virtual Generate.
 */
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/math.h"
#include "engine/base/ordered_map.h"
#include "engine/ui/rect_transform.h"
#include "game/core/description.h"
#include "game/location/furniture_placement.h"
#include "game/location/location_characters.h"
#include "game/rules/amount.h"
#include "game/rules/reward.h"

namespace game {

// A forward declaration is enough, since the registration functions at the end only take a
// reference.
class FactoryBuilder;

// A location event's description; its kinds are registered under their "type".
class ILocationEventDescription : public virtual ITypedDescription {
public:
    static constexpr std::string_view FamilyName = "ILocationEventDescription";
    using FactoryArgs = FactoryArguments<std::string, RawNodePtr>;
};

// One entry of a location's "avatars": how many characters of the kind to create and how.
class LocationCharacterDescription : public TypedDescription {
public:
    // FactoryArgs lists the same parameters as the constructor below, an id and a node. A variant
    // registered for this family needs a constructor that accepts both.
    static constexpr std::string_view FamilyName = "LocationCharacterDescription";
    using FactoryArgs = FactoryArguments<std::string, RawNodePtr>;

    // Throws NullReferenceError when "amount" builds to null.
    LocationCharacterDescription(std::string id, const RawNodePtr& node);

    // The entry's own "luid", empty when absent. It differs from Id(), which is the avatar's key
    // and can repeat across entries.
    const std::string& LocationCharacterId() const { return _locationCharacterId; }
    // Not null once construction has succeeded. Generate ignores it and makes a single character,
    // so the caller has to evaluate the amount and repeat the call.
    const std::shared_ptr<IAmount>& Amount() const { return _amount; }
    const std::vector<std::string>& Parties() const { return _parties; }
    const RawNodePtr& TriggerAssociations() const { return _triggerAssociations; }

    // Creates one character of the kind at the origin; the battle moves it to its slot later.
    virtual void Generate(ILocationCharacters& characters, ILocationParties& location, IEntity* player,
                          std::int32_t rewardSet) const;

protected:
    // Creation and party membership are split out so that both versions of Generate share them and
    // differ only in what they do in between.
    std::shared_ptr<ILocationCharacter> CreateAvatar(ILocationCharacters& characters, IEntity* player,
                                                     std::int32_t rewardSet) const;
    void JoinParties(ILocationParties& location, const std::shared_ptr<ILocationCharacter>& character) const;

private:
    std::string _locationCharacterId;
    std::shared_ptr<IAmount> _amount;
    std::vector<std::string> _parties;
    // The "triggers" section in raw form, passed on as it is by the base Generate.
    RawNodePtr _triggerAssociations;
};

// A character entry with its own behaviour, points and creation reward (and no triggers).
class CustomLocationCharacterDescription final : public LocationCharacterDescription {
public:
    CustomLocationCharacterDescription(std::string id, const RawNodePtr& node);

    const std::string& Behaviour() const { return _behaviour; }
    // Point ids mapped to positions, in content order, which is also the order in which Generate
    // sets them on the character.
    const engine::OrderedMap<engine::Vector3>& Points() const { return _points; }
    // Null when the entry has none.
    const std::shared_ptr<IReward>& Reward() const { return _reward; }

    // Replaces the base steps entirely instead of extending them; a step added to the base
    // Generate has to be repeated here if custom characters need it.
    void Generate(ILocationCharacters& characters, ILocationParties& location, IEntity* player,
                  std::int32_t rewardSet) const override;

private:
    std::string _behaviour;
    engine::OrderedMap<engine::Vector3> _points;
    std::shared_ptr<IReward> _reward;
};

// One prebuilt foundation or wall piece. The same class serves both lists, so only the list it
// came from tells which of the two it is.
class BuildingGradeLocationDescription final : public IBuildingGradeLocationDescription {
public:
    explicit BuildingGradeLocationDescription(const RawNodePtr& node);
    const std::string& Id() const override { return _id; }
    std::int32_t Grade() const override { return _grade; }
    // Integer coordinates from the content's "position", both of them mandatory.
    std::pair<std::int32_t, std::int32_t> Position() const override { return _position; }

private:
    std::int32_t _grade;
    std::string _id;
    std::pair<std::int32_t, std::int32_t> _position;
};

// The fields common to all furniture. The registered kinds derive from it, and it is not
// registered as a kind itself.
class BuildingFurnitureLocationDescription : public IBuildingFurnitureLocationDescription {
public:
    explicit BuildingFurnitureLocationDescription(const RawNodePtr& node);
    const std::string& Type() const override { return _type; }
    const std::string& Id() const override { return _id; }
    std::pair<std::int32_t, std::int32_t> Position() const override { return _position; }
    std::int32_t Rotation() const override { return _rotation; }

private:
    std::string _type;
    std::string _id;
    std::pair<std::int32_t, std::int32_t> _position;
    std::int32_t _rotation;
};

class ContainerBuildingFurnitureLocationDescription final : public BuildingFurnitureLocationDescription {
public:
    explicit ContainerBuildingFurnitureLocationDescription(const RawNodePtr& node);
    // Raw nodes in content order, not yet turned into items.
    const std::vector<RawNodePtr>& Stacks() const { return _stacks; }
    // Null when the placement has none.
    const std::shared_ptr<IReward>& CreationReward() const { return _creationReward; }

private:
    std::vector<RawNodePtr> _stacks;
    std::shared_ptr<IReward> _creationReward;
};

// Adds no data; the separate type is what distinguishes a decoration from other furniture. The
// inherited constructor lets the factory build it from a node.
class DecorationBuildingFurnitureLocationDescription final : public BuildingFurnitureLocationDescription {
public:
    using BuildingFurnitureLocationDescription::BuildingFurnitureLocationDescription;
};

// Like the decoration, it differs from its base only by type, and a spawn point can be found by
// that type or by Type().
class SpawnPointBuildingFurnitureLocationDescription final : public BuildingFurnitureLocationDescription {
public:
    using BuildingFurnitureLocationDescription::BuildingFurnitureLocationDescription;
};

// A doorway of the prebuilt base: the side its door opens to and the line whose crossing counts as
// going in or out.
class EntranceDescription final : public Description {
public:
    // Both values are optional in the content and default to 0.
    EntranceDescription(std::string id, const RawNodePtr& node);
    std::int32_t Direction() const { return _direction; }
    float Redline() const { return _redline; }

private:
    std::int32_t _direction;
    float _redline;
};

// A place a unique character stands on at the start.
struct LocationPose {
    // Both vectors are filled from three-number lists in BuildUniqueAvatars, which throws the pose
    // out with an error if either is too short.
    engine::Vector3 position{0.0f};
    engine::Vector3 rotation{0.0f};
};

// One record of "locations": what a battle location is made of and its geometry.
class LocationDescription final : public Description {
public:
    // Throws if a noise amount is null, if "chunk_res" is below 2, or if a derived count does not
    // fit in 32 bits. No partly read location can be seen, since a throwing constructor leaves no
    // object.
    LocationDescription(std::string id, const RawNodePtr& node);

    bool Serializable() const { return _serializable; }
    // -1 when the content gives no seed.
    std::int32_t Seed() const { return _seed; }
    // At least 2, so dividing by ChunkRes() - 1 is well defined.
    std::int32_t ChunkRes() const { return _chunkRes; }
    float ChunkScale() const { return _chunkScale; }
    // Counts every chunk along the axis, including the border ones on both sides. The playable
    // area is narrower by twice ChunkBorder().
    std::int32_t ChunksCountX() const { return _chunksCountX; }
    std::int32_t ChunksCountZ() const { return _chunksCountZ; }
    std::int32_t ChunkBorder() const { return _chunkBorder; }
    float LeaveBorder() const { return _leaveBorder; }
    const engine::OrderedMap<std::shared_ptr<ILocationEventDescription>>& Events() const { return _events; }
    // Object kinds mapped to the amounts to place. They are not numbers yet and have to be
    // generated to get a count.
    const engine::OrderedMap<std::shared_ptr<IAmount>>& ResourceObjects() const { return _resourceObjects; }
    const engine::OrderedMap<std::shared_ptr<IAmount>>& BushObjects() const { return _bushObjects; }
    const engine::OrderedMap<std::shared_ptr<IAmount>>& LootObjects() const { return _lootObjects; }
    // One flat list over all avatars, so entries with the same Id() sit next to each other.
    const std::vector<std::shared_ptr<const LocationCharacterDescription>>& Avatars() const { return _avatars; }
    const engine::OrderedMap<std::vector<LocationPose>>& UniqueAvatars() const { return _uniqueAvatars; }
    const std::set<std::string, std::less<>>& AlwaysShowCorpse() const { return _alwaysShowCorpse; }
    const std::vector<RawNodePtr>& DamageLocation() const { return _damageLocation; }
    const std::vector<std::shared_ptr<const IBuildingGradeLocationDescription>>& Foundaments() const {
        return _foundaments;
    }
    const std::vector<std::shared_ptr<const IBuildingGradeLocationDescription>>& Walls() const { return _walls; }
    const std::vector<std::shared_ptr<const IBuildingFurnitureLocationDescription>>& Furnitures() const {
        return _furnitures;
    }
    double BuilderUpdatePeriod() const { return _builderUpdatePeriod; }
    // The four borders enclose the playable area, centred on the origin: each is half of XRange()
    // or ZRange() with its sign. A range of 160 gives -80 and 80.
    float MinBorderX() const { return _minBorderX; }
    float MaxBorderX() const { return _maxBorderX; }
    float MinBorderZ() const { return _minBorderZ; }
    float MaxBorderZ() const { return _maxBorderZ; }
    float XRange() const { return _xRange; }
    float ZRange() const { return _zRange; }
    // Size in building cells after the grid border is taken off both sides. Cells 0 to GridSizeX()
    // - 1 are the ones GridPointToReal spreads evenly around the origin.
    std::int32_t GridSizeX() const { return _gridSizeX; }
    std::int32_t GridSizeZ() const { return _gridSizeZ; }
    // Minimum corner (x, z) and size in world units.
    const std::vector<engine::Rect>& NotSpawnZones() const { return _notSpawnZones; }
    const engine::OrderedMap<std::shared_ptr<const EntranceDescription>>& Entrances() const { return _entrances; }
    // Empty when the content has none.
    const std::vector<std::array<float, 2>>& BuildingEnterPoints() const { return _buildingEnterPoints; }
    const engine::OrderedMap<std::array<float, 2>>& ChestLootPoints() const { return _chestLootPoints; }
    std::int32_t Version() const { return _version; }

    // These six methods evaluate the stored amounts on each call, with the location entity as
    // context. Repeated calls need not agree, so a result that must stay fixed has to be kept by
    // the caller.
    engine::Vector3 GenerateNoiseShiftA(const IEntity* location) const;
    engine::Vector3 GenerateNoiseShiftB(const IEntity* location) const;
    engine::Vector3 GenerateNoiseShiftC(const IEntity* location) const;
    float GenerateNoiseScaleA(const IEntity* location) const;
    float GenerateNoiseScaleB(const IEntity* location) const;
    float GenerateNoiseScaleC(const IEntity* location) const;

    // The world position of a building-grid cell; the grid is centred on the origin.
    engine::Vector3 GridPointToReal(std::int32_t x, std::int32_t z) const;
    // Depends only on the key being in "unique_avatars", even if its list of poses is empty.
    bool IsUnique(std::string_view avatarId) const { return _uniqueAvatars.ContainsKey(avatarId); }

private:
    struct NoiseLayer {
        // All four are non-null after ReadNoiseLayer, and the generating methods rely on that.
        std::shared_ptr<IAmount> shiftX, shiftY, shiftZ, scale;
    };
    // Static because it runs while the object is still being constructed and needs nothing but the
    // node and the layer letter.
    static NoiseLayer ReadNoiseLayer(const RawNodePtr& node, char layer);
    static engine::Vector3 GenerateShift(const NoiseLayer& layer, const IEntity* location);

    bool _serializable = false;
    std::int32_t _seed = -1;
    std::int32_t _version = 0;
    NoiseLayer _noiseA, _noiseB, _noiseC;
    std::int32_t _chunkRes = 0;
    float _chunkScale = 0;
    std::int32_t _chunksCountX = 0;
    std::int32_t _chunksCountZ = 0;
    std::int32_t _chunkGridSize = 0;
    std::int32_t _gridBorder = 0;
    std::int32_t _chunkBorder = 0;
    float _leaveBorder = 0;
    engine::OrderedMap<std::shared_ptr<ILocationEventDescription>> _events;
    engine::OrderedMap<std::shared_ptr<IAmount>> _resourceObjects;
    engine::OrderedMap<std::shared_ptr<IAmount>> _bushObjects;
    engine::OrderedMap<std::shared_ptr<IAmount>> _lootObjects;
    std::vector<std::shared_ptr<const LocationCharacterDescription>> _avatars;
    engine::OrderedMap<std::vector<LocationPose>> _uniqueAvatars;
    std::set<std::string, std::less<>> _alwaysShowCorpse;
    std::vector<RawNodePtr> _damageLocation;
    std::vector<std::shared_ptr<const IBuildingGradeLocationDescription>> _foundaments;
    std::vector<std::shared_ptr<const IBuildingGradeLocationDescription>> _walls;
    std::vector<std::shared_ptr<const IBuildingFurnitureLocationDescription>> _furnitures;
    double _builderUpdatePeriod = 0;
    // Derived from the chunk counts, chunk scale and chunk border, not read from content. A change
    // to one of those inputs has to happen before they are computed in the constructor.
    float _minBorderX = 0, _maxBorderX = 0, _minBorderZ = 0, _maxBorderZ = 0;
    float _xRange = 0, _zRange = 0;
    std::int32_t _gridSizeX = 0, _gridSizeZ = 0;
    std::vector<engine::Rect> _notSpawnZones;
    engine::OrderedMap<std::shared_ptr<const EntranceDescription>> _entrances;
    std::vector<std::array<float, 2>> _buildingEnterPoints;
    engine::OrderedMap<std::array<float, 2>> _chestLootPoints;
};

// Each adds the variants of one family to the given factory, under the names used in content.
void RegisterBuildingFurnitureLocationDescriptions(FactoryBuilder& factory);
void RegisterLocationCharacterDescriptions(FactoryBuilder& factory);

}  // namespace game
