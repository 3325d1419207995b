#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <string_view>
#include <vector>

#include "engine/base/math.h"
#include "engine/render/resources/material.h"
#include "engine/render/resources/shader.h"
#include "engine/render/resources/texture.h"
#include "engine/scene/component.h"
#include "engine/ui/rect_transform.h"
#include "game/buildings/view/builder_cell_coords.h"
#include "game/location/location_chunk.h"
#include "game/location/placement/location_damage.h"
#include "game/location/placement/placed_views.h"
#include "game/location/placement/placement_model.h"
#include "game/location/procedural_helper.h"
#include "game/render/effect_hosts.h"

namespace game {

class LocationContainer;
class LocationDescription;
class LocationModel;
class LocationViewDescription;

// A zone rectangle in world units (whole numbers), x and z of the ground plane.
struct SpawnZone {
    float X1 = 0, Z1 = 0, X2 = 0, Z2 = 0;
    engine::Rect ZoneRect;
};

// A place for a character or the player. Only the heading (y) of the rotation is ever set.
struct LocationSlot {
    // The "entrance_slots" key; none for generated slots.
    std::optional<std::string> Id;
    engine::Vector3 Position{0.0f};
    engine::Vector2 PositionXZ{0.0f};
    engine::Vector3 Rotation{0.0f};
};

// The generator of one battle location's world. The terrain steps below build the zones, the
// ground chunks, their textures and the grass; only the grass draws from the seeded stream.
class LocationController : public engine::Component, public ILocationController {
public:
    // Reads a texture resource by path; null when there is none.
    using TextureLoader = std::function<std::shared_ptr<engine::Texture>(const std::string& path)>;

    static constexpr engine::Color BorderColor{0.0f, 0.098f, 0.176f, 1.0f};
    static constexpr std::int32_t CalculateObjectsSlotsIterations = 3;
    static constexpr float EntranceDepthShift = 1;
    static constexpr float EntranceEmptyZoneRadius = 4;
    static constexpr float EntranceEmptyZoneRadiusSqr = 16;

    // One candidate spot for a gatherable object, a bush or a character; the same slot sits in
    // both slot lists and leaves both by identity.
    struct ObjectSlot {
        LocationChunk* Chunk = nullptr;  // non-owning: one of the generator's chunks
        // From the chunk's centre, y = 0.
        engine::Vector3 Position{0.0f};
        std::int32_t Order = 0;
        float ValueA = 0;
        float ValueB = 0;
    };
    using ObjectSlotPtr = std::shared_ptr<ObjectSlot>;

    // What a battle hands the generator. The view description is the "locations_view" entry of
    // the location's id.
    struct Inputs {
        std::shared_ptr<const LocationModel> Location;
        std::shared_ptr<ILocationPlacementModel> Objects;
        std::shared_ptr<const LocationDescription> Description;
        std::shared_ptr<const LocationViewDescription> ViewDescription;
        std::shared_ptr<const PlacementLooks> Looks;
        TextureLoader LoadTexture;
    };

    // The scene's references; set before Init.
    engine::Handle<LocationContainer> Container;

    // Seeds the global generator with the location's seed, builds the whole world and writes the
    // placed positions back into the objects.
    void Init(Inputs inputs);
    // What Init does before the steps: takes the inputs and seeds the global generator.
    void SetInputs(Inputs inputs);
    // Steps 0 to 14, in order.
    void GenerateLocation();
    void InitReflections();
    // Releases what the generator made.
    void Dispose();
    // Replaces the damage step's clock-seeded generator.
    void SetDamageRandom(DamageRandom random) { _damageRandom = std::move(random); }
    // Seconds of the game clock; the side entrance slots are seeded from it.
    void SetClock(std::function<double()> clock) { _clock = std::move(clock); }

    float LocationSize() const { return _locationSize; }
    const std::vector<LocationSlot>& CharactersSlots() const { return _charactersSlotsOut; }
    const std::vector<LocationSlot>& EntranceSlots() const { return _entranceSlots; }
    const std::optional<LocationSlot>& PlayerSpawnSlot() const { return _playerSpawnSlot; }
    const LocationDamage& Damage() const { return _resouracesDamage; }

    // --- placement: steps 6 to 14, in order
    void GeneratePlacement();
    void GenerateEntranceSlots();
    void GenerateChunkPlaces();
    void GenerateChests();
    void GenerateDecorations();
    void PrepareObjectsSlots();
    void GenerateResources();
    void GenerateBushes();
    void GenerateCharactersSlots(float characterTranslate);
    void CreateExitCollider();

    void GetObjectsCount();
    void FillObjectsSlotsList();
    // Off the checker boxes of every chest and decoration.
    bool CheckPositionAvailable(const engine::Vector3& position) const;
    // Within EntranceEmptyZoneRadius of an entrance slot, in three dimensions.
    bool EntranceSlotsContains(const engine::Vector3& position) const;
    static int ObjectsSlotsSortZoneA(const ObjectSlot& a, const ObjectSlot& b);
    static int ObjectsSlotsSortZoneB(const ObjectSlot& a, const ObjectSlot& b);

    // Four slots on the sides of the playable area, facing its centre.
    std::vector<LocationSlot> GetSideEntranceSlots() const;
    float LocationScaleX() const;
    float LocationScaleZ() const;

    std::int32_t ObjectsGridResolution() const { return _objectsGridResolution; }
    std::int32_t ObjectsCount() const { return _objectsCount; }
    std::int32_t CharactersCount() const { return _charactersCount; }
    const std::vector<ObjectSlotPtr>& ObjectsSlots() const { return _objectsSlots; }
    const std::vector<ObjectSlotPtr>& FreeCharactersSlots() const { return _charactersSlots; }
    const ObjectSlotPtr& DefaultObjectSlot() const { return _defaultObjectSlot; }
    const std::vector<LocationChunk*>& ChestsPlaces() const { return _chestsPlacesList; }
    const std::vector<LocationChunk*>& DecorPlaces() const { return _decorPlacesList; }

    const std::vector<std::pair<std::shared_ptr<IPlacementLoot>, engine::Handle<LocationChestController>>>& Loots()
        const {
        return _locationLoots;
    }
    const std::vector<engine::Handle<LocationDecorController>>& Decors() const { return _locationDecors; }
    const std::vector<std::pair<std::shared_ptr<IPlacementResource>, engine::Handle<LocationResourceController>>>&
    Resources() const {
        return _locationResources;
    }
    const std::vector<std::pair<std::shared_ptr<IPlacementBush>, engine::Handle<LocationBushController>>>& Bushes()
        const {
        return _locationBushes;
    }
    engine::GameObject* ExitCollider() const { return _exitColliderObject.Get(); }
    const std::shared_ptr<engine::Mesh>& ExitColliderMesh() const { return _exitColliderMesh; }

    // --- building cells blocked by world objects
    void InitBuilderBlockedSlots(std::int32_t cellSize, std::int32_t gridSizeX, std::int32_t gridSizeZ);
    void RemoveResourceFromBlockedSlots(const LocationResourceController& view);
    bool CheckBuilderBlockedSlots(BuilderCellCoords cell) const;
    BuilderCellCoords GetGridCellCoords(const engine::Vector3& position) const;
    // Cell key to the number of objects that block the cell.
    const std::map<std::int64_t, std::int32_t>& BuilderBlockedSlots() const { return _builderBlockedSlots; }

    // What the terrain steps read: the location (its noise layers), its two descriptions and the
    // transform the chunks hang under.
    void SetTerrainInputs(std::shared_ptr<const LocationModel> location,
                          std::shared_ptr<const LocationDescription> description,
                          std::shared_ptr<const LocationViewDescription> viewDescription,
                          engine::Transform& locationTransform, TextureLoader loadTexture = {});

    const std::shared_ptr<const LocationViewDescription>& ViewDescription() const { return _viewDescription; }
    // The view's wet ground layer is set: the ground shows the reflection.
    bool HasWetGround() const override;
    const ProceduralHelper& Helper() const { return *_proceduralHelper; }

    // Steps 1 to 5, in order.
    void GenerateTerrain();
    void PrepareShaders();
    void GenerateZones();
    void GenerateChunks();
    void GenerateChunk(engine::GameObject& object, engine::Transform& transform, bool border);
    void SetGroundTextures();
    void GenerateGrass();
    void GenerateGrass(const std::vector<std::int32_t>& atlasTiling, float density, std::int32_t gridResolution,
                       float gridExtent, float scaleMin, float scaleMax, float translate);

    // Excluding zones: false for an empty list.
    bool EmptyZonesContains(const engine::Vector3& position) const;
    bool GrasslessZonesContains(const engine::Vector3& position) const;
    // Confining zones: true for an empty list.
    bool LootZonesContains(const engine::Vector3& position) const;
    bool AvatarsZonesContains(const engine::Vector3& position) const;
    bool DecorZonesContains(const engine::Vector3& position) const;

    const std::vector<SpawnZone>& EmptyZones() const { return _emptyZones; }
    const std::vector<SpawnZone>& LootZones() const { return _lootZones; }
    const std::vector<SpawnZone>& AvatarsZones() const { return _avatarsZones; }
    const std::vector<SpawnZone>& DecorZones() const { return _decorZones; }
    const std::vector<SpawnZone>& GrasslessZones() const { return _grasslessZones; }

    // The chunk of a ground point (x, z); a point outside the grid is an ArgumentOutOfRangeError.
    LocationChunk& GetChunk(const engine::Vector2& point) const;
    // The chunk at column x, row z; ArgumentOutOfRangeError outside the grid.
    LocationChunk& ChunkAt(std::int32_t x, std::int32_t z) const;
    std::int32_t ChunksCountX() const { return _chunksCountX; }
    std::int32_t ChunksCountZ() const { return _chunksCountZ; }

    // Presses the grass of the chunk under the rectangle's centre down (flex) or lets it up again.
    void FlexGrass(const engine::Rect& zone, bool flex, float heightFactor);
    static bool CheckVertexInZone(const engine::Rect& zone, const engine::Vector2& chunkPosition,
                                  const engine::Vector3& vertex);

    const std::shared_ptr<engine::Material>& GroundMaterial() const { return _groundMaterial; }
    const std::shared_ptr<engine::Material>& GrassMaterial() const { return _grassMaterial; }

    // Destroys the materials and every chunk.
    void DisposeTerrain();

private:
    void DisposeTerrainReferences();
    void DisposeChunks();
    std::int64_t Key(std::int32_t x, std::int32_t z) const;
    void AddCells(const engine::Collider& collider, std::int32_t change);
    // A chunk from the free list (drawn, and removed from both lists) or the fallback; null when
    // no chunk qualified.
    LocationChunk* TakePlace(std::vector<LocationChunk*>& places, LocationChunk* fallback);
    // Position and heading of a chest or decoration: the fixed place when there is one.
    std::pair<engine::Vector3, float> PlaceOnChunk(const LocationChunk& chunk, const engine::Vector3* fixed,
                                                   float translate, engine::Vector2 rotation) const;
    engine::GameObject& Place(std::string_view path, LocationChunk& chunk, const engine::Vector3& position,
                              float heading);
    void GenerateObjects(const std::string& kind, const ScatterLook& look, bool bushes);
    void RemoveSlot(const ObjectSlotPtr& slot);

    std::shared_ptr<engine::Texture> LoadTexture(const std::string& path) const;
    void SetLayer(std::string_view property, const std::string& path, engine::Vector2 scale);
    engine::Vector3 ChunkPosition(std::int32_t x, std::int32_t z) const;

    std::shared_ptr<const LocationModel> _location;
    std::shared_ptr<const LocationDescription> _description;
    std::shared_ptr<const LocationViewDescription> _viewDescription;
    engine::Transform* _locationTransform = nullptr;  // non-owning: the location's root, from the scene
    TextureLoader _loadTexture;
    std::unique_ptr<ProceduralHelper> _proceduralHelper;

    std::shared_ptr<const engine::Shader> _groundShader;
    std::shared_ptr<const engine::Shader> _grassShader;
    std::shared_ptr<engine::Material> _groundMaterial;
    std::shared_ptr<engine::Material> _grassMaterial;

    std::vector<SpawnZone> _emptyZones;
    std::vector<SpawnZone> _lootZones;
    std::vector<SpawnZone> _avatarsZones;
    std::vector<SpawnZone> _decorZones;
    std::vector<SpawnZone> _grasslessZones;

    std::int32_t _chunksCountX = 0;
    std::int32_t _chunksCountZ = 0;
    float _chunkScale = 0;
    // [x][z]
    std::vector<std::vector<std::unique_ptr<LocationChunk>>> _chunksList;

    std::shared_ptr<ILocationPlacementModel> _objects;
    std::shared_ptr<const PlacementLooks> _looks;
    DamageRandom _damageRandom;
    std::function<double()> _clock;
    float _locationSize = 0;

    std::vector<LocationSlot> _charactersSlotsOut;
    std::vector<LocationSlot> _entranceSlots;
    std::optional<LocationSlot> _playerSpawnSlot;
    std::vector<engine::Handle<LocationDecorController>> _locationDecors;
    std::vector<std::pair<std::shared_ptr<IPlacementLoot>, engine::Handle<LocationChestController>>> _locationLoots;
    std::vector<std::pair<std::shared_ptr<IPlacementResource>, engine::Handle<LocationResourceController>>>
        _locationResources;
    std::vector<std::pair<std::shared_ptr<IPlacementBush>, engine::Handle<LocationBushController>>> _locationBushes;
    std::int32_t _objectsGridResolution = 0;
    std::int32_t _objectsCount = 0;
    std::int32_t _charactersCount = 0;
    std::vector<ObjectSlotPtr> _objectsSlots;
    std::vector<ObjectSlotPtr> _charactersSlots;
    std::map<std::int64_t, std::int32_t> _builderBlockedSlots;
    std::int32_t _builderCellSize = 0;
    std::int32_t _builderGridSizeX = 0;
    std::int32_t _builderGridSizeZ = 0;
    std::vector<LocationChunk*> _chestsPlacesList;  // non-owning, as are the fallbacks
    std::vector<LocationChunk*> _decorPlacesList;
    LocationChunk* _defaultChestPlace = nullptr;
    LocationChunk* _defaultDecorPlace = nullptr;
    ObjectSlotPtr _defaultObjectSlot;
    ObjectSlotPtr _defaultCharacterSlot;
    engine::Handle<engine::GameObject> _exitColliderObject;
    std::shared_ptr<engine::Mesh> _exitColliderMesh;
    LocationDamage _resouracesDamage;
};

}  // namespace game
