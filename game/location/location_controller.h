#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/math.h"
#include "engine/render/resources/material.h"
#include "engine/render/resources/shader.h"
#include "engine/render/resources/texture.h"
#include "engine/scene/component.h"
#include "engine/ui/rect_transform.h"
#include "game/location/location_chunk.h"
#include "game/location/procedural_helper.h"

namespace game {

class LocationDescription;
class LocationModel;
class LocationViewDescription;

// A zone rectangle in world units (whole numbers), x and z of the ground plane.
struct SpawnZone {
    float X1 = 0, Z1 = 0, X2 = 0, Z2 = 0;
    engine::Rect ZoneRect;
};

// The generator of one battle location's world. The terrain steps below build the zones, the
// ground chunks, their textures and the grass; only the grass draws from the seeded stream.
class LocationController : public engine::Component {
public:
    // Reads a texture resource by path; null when there is none.
    using TextureLoader = std::function<std::shared_ptr<engine::Texture>(const std::string& path)>;

    static constexpr engine::Color BorderColor{0.0f, 0.098f, 0.176f, 1.0f};

    // What the terrain steps read: the location (its noise layers), its two descriptions and the
    // transform the chunks hang under.
    void SetTerrainInputs(std::shared_ptr<const LocationModel> location,
                          std::shared_ptr<const LocationDescription> description,
                          std::shared_ptr<const LocationViewDescription> viewDescription,
                          engine::Transform& locationTransform, TextureLoader loadTexture = {});

    const std::shared_ptr<const LocationViewDescription>& ViewDescription() const { return _viewDescription; }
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
};

}  // namespace game
