/*
 * Builds the ground, grass and object placement of a battle location, and answers questions about
 * its chunks, zones and building cells. Init stores the inputs, seeds the random generator, deals
 * the location damage, lays out the terrain and then the placement, and finally copies view
 * positions into the models. Zones and chunks come before grass, which walks the chunk grid and
 * skips grassless zones. The chunk grid is centred on the origin, so conversions between index and
 * point shift by half the chunk count. Blocked building cells are kept as counts, which need the
 * cell size that InitBuilderBlockedSlots sets.
 */
#include "game/location/location_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/base/errors.h"
#include "engine/base/random.h"
#include "engine/scene/world.h"
#include "engine/base/log.h"
#include "game/location/location_container.h"
#include "game/location/location_description.h"
#include "game/location/location_model.h"
#include "game/location/location_view_description.h"

namespace game {
namespace {

constexpr std::string_view ChunkLayer = "ShadowCasterDynamic";

// The platform's rectangle test: lower edges inside, upper edges outside.
bool Contains(const engine::Rect& rect, float x, float z) {
    // A point on the edge shared by two adjoining zones falls in just one of them: with x 0 and
    // width 10, 0 is inside and 10 is not. A zone of zero width or height holds no point.
    return x >= rect.x && x < rect.x + rect.width && z >= rect.y && z < rect.y + rect.height;
}

// Looks at x and z alone and ignores height. An empty list gives false, so callers for which no
// zones means everywhere test for that themselves.
bool AnyContains(const std::vector<SpawnZone>& zones, const engine::Vector3& position) {
    for (const auto& zone : zones)
        if (Contains(zone.ZoneRect, position.x, position.z)) return true;
    return false;
}

// The clamp makes a noise value outside 0 to 1 give one of the end colours instead of overshooting
// it.
engine::Color Blend(engine::Color a, engine::Color b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Degrees about z, then x, then y.
engine::Quaternion Euler(float x, float y, float z) {
    // The rightmost factor turns a vector first, which is why z stands last in the product.
    const auto axis = [](float degrees, engine::Vector3 around) { return glm::angleAxis(glm::radians(degrees), around); };
    return axis(y, {0, 1, 0}) * axis(x, {1, 0, 0}) * axis(z, {0, 0, 1});
}

// Kept as a float: content may hold any number, and a zone corner needs no integer type.
float RoundHalfEven(float value) { return std::nearbyint(value); }

// A building cell index far outside any grid stays a finite index instead of overflowing.
std::int32_t CellIndex(float value) {
    // The limit lies below the largest 32-bit integer, about 2.1e9, so the cast after the clamp
    // stays in range.
    constexpr float limit = 1.0e9f;
    return static_cast<std::int32_t>(std::clamp(std::nearbyint(value), -limit, limit));
}

}  // namespace

void LocationController::Init(Inputs inputs) {
    SetInputs(std::move(inputs));
    GenerateLocation();
    // Placement decides where the views stand, so the models can take their positions only after
    // GenerateLocation.
    for (const auto& [model, view] : _locationResources) model->SetPosition(view->GetTransform().Position());
    for (const auto& [model, view] : _locationBushes) model->SetPosition(view->GetTransform().Position());
    InitReflections();
}

// Missing objects, looks or container throw before any field is changed.
void LocationController::SetInputs(Inputs inputs) {
    if (!inputs.Objects || !inputs.Looks) throw engine::ArgumentNullError("the generator needs the location's objects");
    if (!Container) throw engine::ArgumentNullError("the generator needs its scene container");
    _objects = std::move(inputs.Objects);
    _looks = std::move(inputs.Looks);
    // Later draws from this generator repeat for the same seed only while their number and order
    // stay the same; one more or one fewer draw shifts those that follow.
    engine::Random::InitState(_objects->Seed());
    SetTerrainInputs(std::move(inputs.Location), std::move(inputs.Description), std::move(inputs.ViewDescription),
                     Container->LocationTransform(), std::move(inputs.LoadTexture));
    // Uses the counts and scale that SetTerrainInputs has just stored. The longer side counts: 10
    // by 6 chunks of scale 20 give 200.
    _locationSize = static_cast<float>(std::max(_chunksCountX, _chunksCountZ)) * _chunkScale;
}

void LocationController::GenerateLocation() {
    // A random source that is already set is kept; otherwise one seeded from the clock is made. It
    // is separate from the generator seeded in SetInputs, so drawing damage does not shift the
    // layout.
    if (!_damageRandom) _damageRandom = ClockSeededDamageRandom();
    _resouracesDamage = DamageLocation(*_objects, _description->DamageLocation(), _damageRandom);
    // The characters' share is taken off their health here, while the whole result stays in the
    // field.
    for (const auto& [character, damage] : _resouracesDamage.CharacterDamage)
        character->SetHealth(character->Health() - damage);
    GenerateTerrain();
    GeneratePlacement();
}

// Runs after GenerateTerrain, so the chunks and the zone rectangles already exist when things are
// placed.
void LocationController::GeneratePlacement() {
    GenerateEntranceSlots();
    GenerateChunkPlaces();
    GenerateChests();
    GenerateDecorations();
    PrepareObjectsSlots();
    GenerateResources();
    GenerateBushes();
    GenerateCharactersSlots(1.0f);
    CreateExitCollider();
}

void LocationController::InitReflections() {
    // A scene without planar reflections has a null controller, and the step is skipped.
    if (const auto& reflections = Container->ReflectionController) reflections->Init(*this);
}

// Handles are read through Get because a view or the container may already be gone; such entries
// are passed over instead of failing.
void LocationController::Dispose() {
    DisposeTerrainReferences();
    for (const auto& [model, view] : _locationResources)
        if (auto* resource = view.Get()) resource->Dispose();
    _locationResources.clear();
    _locationLoots.clear();
    _locationDecors.clear();
    DisposeChunks();
    if (auto* container = Container.Get())
        if (const auto& reflections = container->ReflectionController) reflections->Dispose();
}

// With a Z size of 10, cell (2, 3) gets 2 * 10 + 3 = 23. The product is taken in 64 bits, so large
// indices do not overflow.
std::int64_t LocationController::Key(std::int32_t x, std::int32_t z) const {
    // X is multiplied by the Z size: rows of the grid never share keys, whatever its shape.
    return static_cast<std::int64_t>(z) + static_cast<std::int64_t>(x) * _builderGridSizeZ;
}

BuilderCellCoords LocationController::GetGridCellCoords(const engine::Vector3& position) const {
    const auto cell = static_cast<float>(_builderCellSize);
    return {CellIndex(position.x / cell + static_cast<float>(_builderGridSizeX) * 0.5f - 0.5f),
            CellIndex(position.z / cell + static_cast<float>(_builderGridSizeZ) * 0.5f - 0.5f)};
}

// Counts the cells under the collider's bounding box, both end cells included, up or down by one;
// only the sign of change matters. Counting lets obstacles overlap: a cell under two colliders
// holds 2, and freeing one leaves it blocked with 1.
void LocationController::AddCells(const engine::Collider& collider, std::int32_t change) {
    const auto bounds = collider.GetBounds();
    const auto lo = GetGridCellCoords(bounds.Min());
    const auto hi = GetGridCellCoords(bounds.Max());
    for (std::int32_t x = lo.X; x <= hi.X; ++x)
        for (std::int32_t z = lo.Z; z <= hi.Z; ++z) {
            const auto key = Key(x, z);
            if (change > 0) {
                ++_builderBlockedSlots[key];
                continue;
            }
            // Looked up with find, since indexing would create an entry for a cell that was never
            // counted.
            const auto found = _builderBlockedSlots.find(key);
            if (found == _builderBlockedSlots.end()) continue;
            // The entry must go at zero because CheckBuilderBlockedSlots tests for the key, not
            // for the number.
            if (--found->second <= 0) _builderBlockedSlots.erase(found);
        }
}

void LocationController::InitBuilderBlockedSlots(std::int32_t cellSize, std::int32_t gridSizeX,
                                                 std::int32_t gridSizeZ) {
    // GetGridCellCoords divides by the cell size, and RemoveResourceFromBlockedSlots takes zero to
    // mean that no cells are laid out yet.
    if (cellSize <= 0) throw engine::ArgumentOutOfRangeError("the building cell size must be positive");
    _builderCellSize = cellSize;
    _builderGridSizeX = gridSizeX;
    _builderGridSizeZ = gridSizeZ;
    // Keys depend on the Z size, so counts made for another grid would point at the wrong cells.
    _builderBlockedSlots.clear();
    // Chests and decorations block cells through their checker colliders, without the tag test
    // that resources get below.
    for (const auto& [model, view] : _locationLoots)
        if (auto* chest = view.Get())
            if (auto* checker = chest->ResourceChecker.Get()) AddCells(*checker, 1);
    for (const auto& view : _locationDecors)
        if (auto* decor = view.Get())
            for (const auto& checker : decor->ResourceCheckers)
                if (auto* box = checker.Get()) AddCells(*box, 1);
    // Only colliders tagged as builder obstacles count. RemoveResourceFromBlockedSlots makes the
    // same test, and the two must stay alike or cells would be freed that were never taken.
    for (const auto& [model, view] : _locationResources)
        if (auto* resource = view.Get())
            if (auto* collider = resource->ColliderRef.Get(); collider && collider->GetGameObject().CompareTag("BuilderObstacle"))
                AddCells(*collider, 1);
}

void LocationController::RemoveResourceFromBlockedSlots(const LocationResourceController& view) {
    // Before the building view has laid out its cells there is nothing to free (and no cell size
    // to divide by).
    if (_builderCellSize <= 0) return;
    // The collider must still have the bounds it was counted with; if it has moved or shrunk,
    // other cells would be released than the ones it took.
    if (auto* collider = view.ColliderRef.Get(); collider && collider->GetGameObject().CompareTag("BuilderObstacle"))
        AddCells(*collider, -1);
}

bool LocationController::CheckBuilderBlockedSlots(BuilderCellCoords cell) const {
    return _builderBlockedSlots.contains(Key(cell.X, cell.Z));
}

void LocationController::SetTerrainInputs(std::shared_ptr<const LocationModel> location,
                                          std::shared_ptr<const LocationDescription> description,
                                          std::shared_ptr<const LocationViewDescription> viewDescription,
                                          engine::Transform& locationTransform, TextureLoader loadTexture) {
    // All three are checked before any is stored, so a failure here leaves the previous terrain
    // inputs in place.
    if (!location || !description || !viewDescription)
        throw engine::ArgumentNullError("the terrain needs the location and both of its descriptions");
    _location = std::move(location);
    _description = std::move(description);
    _viewDescription = std::move(viewDescription);
    // Held as a plain pointer without ownership: the transform has to outlive its use as parent of
    // the chunks.
    _locationTransform = &locationTransform;
    _loadTexture = std::move(loadTexture);
    _proceduralHelper = std::make_unique<ProceduralHelper>();
    _chunksCountX = _description->ChunksCountX();
    _chunksCountZ = _description->ChunksCountZ();
    _chunkScale = _description->ChunkScale();
}

void LocationController::GenerateTerrain() {
    PrepareShaders();
    GenerateZones();
    GenerateChunks();
    SetGroundTextures();
    GenerateGrass();
}

// Has to run before GenerateChunks and GenerateGrass, which build their materials from these
// shaders.
void LocationController::PrepareShaders() {
    _groundShader = engine::Shader::Find("Morvex/Terrain");
    _grassShader = engine::Shader::Find("Morvex/Grass");
}

void LocationController::GenerateZones() {
    const auto cX = static_cast<float>(_chunksCountX);
    const auto cZ = static_cast<float>(_chunksCountZ);
    const float s = _chunkScale;
    // A rectangle holds chunk indices: x and y name the first chunk, z and w the last one, which
    // is included through the added 1. With 10 chunks of scale 20, indices 2 to 4 give X1 = (2 -
    // 5) * 20 = -60 and X2 = (4 - 5 + 1) * 20 = 0, a width of 60 or three chunks.
    const auto fill = [&](std::vector<SpawnZone>& zones, const std::vector<engine::Vector4>& rectangles) {
        zones.clear();
        for (const auto& v : rectangles) {
            SpawnZone zone;
            zone.X1 = RoundHalfEven((v.x - cX * 0.5f) * s);
            zone.Z1 = RoundHalfEven((v.y - cZ * 0.5f) * s);
            zone.X2 = RoundHalfEven((v.z - cX * 0.5f + 1.0f) * s);
            zone.Z2 = RoundHalfEven((v.w - cZ * 0.5f + 1.0f) * s);
            zone.ZoneRect = {zone.X1, zone.Z1, zone.X2 - zone.X1, zone.Z2 - zone.Z1};
            zones.push_back(zone);
        }
    };
    fill(_emptyZones, _viewDescription->EmptyZones());
    fill(_lootZones, _viewDescription->LootZones());
    fill(_avatarsZones, _viewDescription->AvatarsZones());
    fill(_decorZones, _viewDescription->DecorZones());
    fill(_grasslessZones, _viewDescription->GrasslessZones());
}

// Without empty zones no point is in one, unlike the loot, avatar and decor tests, where an empty
// list admits every point.
bool LocationController::EmptyZonesContains(const engine::Vector3& position) const {
    return AnyContains(_emptyZones, position);
}
bool LocationController::GrasslessZonesContains(const engine::Vector3& position) const {
    return AnyContains(_grasslessZones, position);
}
bool LocationController::LootZonesContains(const engine::Vector3& position) const {
    // No loot zones means loot may lie anywhere; once one zone is given, only points inside a zone
    // pass.
    return _lootZones.empty() || AnyContains(_lootZones, position);
}
bool LocationController::AvatarsZonesContains(const engine::Vector3& position) const {
    return _avatarsZones.empty() || AnyContains(_avatarsZones, position);
}
bool LocationController::DecorZonesContains(const engine::Vector3& position) const {
    return _decorZones.empty() || AnyContains(_decorZones, position);
}

// Returns the centre of the chunk at height 0. With 10 chunks of scale 20, index 0 lies at -90 and
// index 9 at 90.
engine::Vector3 LocationController::ChunkPosition(std::int32_t x, std::int32_t z) const {
    return {(static_cast<float>(x) - static_cast<float>(_chunksCountX) * 0.5f + 0.5f) * _chunkScale, 0.0f,
            (static_cast<float>(z) - static_cast<float>(_chunksCountZ) * 0.5f + 0.5f) * _chunkScale};
}

void LocationController::GenerateChunks() {
    // One material is shared by all ground chunks, so the textures SetGroundTextures puts on it
    // later reach every chunk.
    _groundMaterial = std::make_shared<engine::Material>(_groundShader);
    _groundMaterial->name = "Ground";
    _chunksList.clear();
    // A negative count is taken as zero and gives an empty grid instead of a huge size.
    _chunksList.resize(static_cast<std::size_t>(std::max(_chunksCountX, 0)));
    for (auto& column : _chunksList) column.resize(static_cast<std::size_t>(std::max(_chunksCountZ, 0)));
    // Widened to 64 bits so that the border sums below cannot overflow, whatever border the
    // content holds.
    const std::int64_t b = _description->ChunkBorder();
    const std::int64_t cX = _chunksCountX, cZ = _chunksCountZ;
    auto& world = GetGameObject().GetWorld();
    for (std::int32_t z = 0; z < _chunksCountZ; ++z)
        for (std::int32_t x = 0; x < _chunksCountX; ++x) {
            // With 10 chunks and a border of 2, indices 0, 1, 8 and 9 are border, while 2 and 7
            // are frontier on either axis if the chunk is not border on the other.
            const bool border = x < b || x >= cX - b || z < b || z >= cZ - b;
            const bool frontier = !border && (x <= b || x >= cX - b - 1 || z <= b || z >= cZ - b - 1);
            auto& object = ProceduralHelper::CreateEmptyObject(
                world, engine::ShadowCastingMode::Off, false, _groundMaterial,
                "Chunk(" + std::to_string(x) + "," + std::to_string(z) + ")", ChunkLayer);
            ProceduralHelper::GeneratePlaneMesh(object, _description->ChunkRes(), _chunkScale);
            auto& transform = object.GetTransform();
            transform.SetPosition(ChunkPosition(x, z));
            transform.SetParent(_locationTransform, true);
            // Colours the vertices of the plane mesh by their place in the world, so the mesh and
            // the position must both be set before this call.
            GenerateChunk(object, transform, border);
            auto chunk = std::make_unique<LocationChunk>();
            chunk->Obj = object;
            chunk->X = x;
            chunk->Z = z;
            chunk->IsBorder = border;
            chunk->IsFrontier = frontier;
            _chunksList[static_cast<std::size_t>(x)][static_cast<std::size_t>(z)] = std::move(chunk);
        }
}

void LocationController::GenerateChunk(engine::GameObject& object, engine::Transform& transform, bool border) {
    auto& mesh = *object.GetComponent<engine::MeshFilter>()->SharedMesh();
    const auto origin = transform.Position();
    const auto& location = *_location;
    std::vector<engine::Color> colors;
    colors.reserve(mesh.VertexCount());
    for (const auto& vertex : mesh.Vertices()) {
        float a = 0, b = 0, c = 0;
        // The noise is sampled at chunk origin plus vertex, not at the vertex alone, so the
        // pattern runs on across chunk edges instead of repeating in each chunk.
        _proceduralHelper->GetRiggedBillowValue(origin + vertex, location.NoiseShiftA(), location.NoiseScaleA(), a,
                                                location.NoiseShiftB(), location.NoiseScaleB(), b,
                                                location.NoiseShiftC(), location.NoiseScaleC(), c);
        // Red and green share the first two noise values: a = 1 and b = 0.25 blend to red 0.75 and
        // green 0.25. None of the blended colours has blue, so that channel is free to carry c.
        auto color = Blend({0, 0, 0, 1}, {1, 0, 0, 1}, a);
        color = Blend(color, {0, 1, 0, 1}, b);
        color.b = c;
        // Alpha carries no transparency value from the noise; it tells border chunks (0) from
        // playable ones (1).
        color.a = border ? 0.0f : 1.0f;
        colors.push_back(color);
    }
    mesh.SetColors(std::move(colors));
}

// Gives false while no view description is set, so it can be asked before the terrain inputs
// arrive. SetGroundTextures turns on the reflection keyword by the same path test.
bool LocationController::HasWetGround() const {
    return _viewDescription && !_viewDescription->LayerWetTexPath().empty();
}

std::shared_ptr<engine::Texture> LocationController::LoadTexture(const std::string& path) const {
    // Without a loader each texture counts as missing, which the callers accept by leaving the
    // slot unset.
    return _loadTexture ? _loadTexture(path) : nullptr;
}

void LocationController::SetLayer(std::string_view property, const std::string& path, engine::Vector2 scale) {
    // A texture that is not there leaves its slot empty; the ground still draws by its colours.
    if (auto texture = LoadTexture(path)) _groundMaterial->SetTexture(property, std::move(texture));
    // The scale is set even when the texture was missing.
    _groundMaterial->SetTextureScale(property, scale);
}

void LocationController::SetGroundTextures() {
    const auto& view = *_viewDescription;
    SetLayer("_Layer0", view.Layer0TexPath(), view.Layer0Scale());
    SetLayer("_Layer1", view.Layer1TexPath(), view.Layer1Scale());
    SetLayer("_Layer2", view.Layer2TexPath(), view.Layer2Scale());
    if (!view.LayerWetTexPath().empty()) {
        SetLayer("_LayerWet", view.LayerWetTexPath(), view.LayerWetScale());
        _groundMaterial->EnableKeyword("REFLECTION");
    }
    SetLayer("_LayerMix", view.LayerMixTexPath(), view.LayerMixScale());
    _groundMaterial->SetColor("_BorderColor", BorderColor);
}

void LocationController::GenerateGrass() {
    const auto& view = *_viewDescription;
    _grassMaterial = std::make_shared<engine::Material>(_grassShader);
    _grassMaterial->name = "Grass";
    if (auto texture = LoadTexture(view.GrassTexPath())) _grassMaterial->SetTexture("_MainTex", std::move(texture));
    if (auto texture = LoadTexture(view.GrassAlphaPath())) _grassMaterial->SetTexture("_AlphaR", std::move(texture));
    _grassMaterial->SetColor("_BorderColor", BorderColor);
    GenerateGrass(view.GrassAtlasTiling(), view.GrassDensity(), view.GrassGridResolution(), _chunkScale,
                  view.GrassScale().x, view.GrassScale().y, view.GrassTranslate());
}

void LocationController::GenerateGrass(const std::vector<std::int32_t>& atlasTiling, float density,
                                       std::int32_t gridResolution, float gridExtent, float scaleMin, float scaleMax,
                                       float translate) {
    auto& world = GetGameObject().GetWorld();
    const auto& location = *_location;
    const auto r = static_cast<float>(gridResolution);
    for (auto& column : _chunksList)
        for (auto& chunk : column) {
            const auto origin = chunk->Transform().Position();
            // The chunk's centre decides for the whole chunk. A skipped chunk keeps a null
            // GrassMesh, which FlexGrass checks for.
            if (GrasslessZonesContains(origin)) continue;
            auto& grass = ProceduralHelper::CreateEmptyObject(world, engine::ShadowCastingMode::Off, false,
                                                              _grassMaterial, "Grass", ChunkLayer);
            std::vector<GrassInfo> blades;
            for (std::int32_t d = 0; d < gridResolution; ++d)
                for (std::int32_t i = 0; i < gridResolution; ++i) {
                    // Points sit at the centres of the grid's squares, measured from the chunk's
                    // centre: with resolution 4 and extent 20 they run from -7.5 to 7.5 in steps
                    // of 5.
                    const engine::Vector3 local((static_cast<float>(i) - r * 0.5f + 0.5f) / r * gridExtent, 0.0f,
                                                (static_cast<float>(d) - r * 0.5f + 0.5f) / r * gridExtent);
                    float a = 0, b = 0;
                    _proceduralHelper->GetRiggedBillowValue(origin + local, location.NoiseShiftA(),
                                                            location.NoiseScaleA(), a, location.NoiseShiftB(),
                                                            location.NoiseScaleB(), b);
                    // Higher noise makes a blade likelier. With density 0.4 and a = 0.8, v must
                    // exceed 0.75, so about a quarter of such points get one; with a = 0.5 the
                    // product never reaches 0.6.
                    const float v = engine::Random::Value();
                    if (!(v * a > 1.0f - density)) continue;
                    // A point that gets a blade uses four more draws than one that does not, so a
                    // changed density also changes the random values of the points after it.
                    const float s = engine::Random::Range(scaleMin, scaleMax);
                    const float h = engine::Random::Range(0.0f, 360.0f);
                    const float t = engine::Random::Value();
                    const float yaw = engine::Random::Range(30.0f, 60.0f);
                    GrassInfo blade;
                    const float heading = glm::radians(h);
                    // Moves the blade off its grid point by t * translate along the heading, which
                    // hides the regular grid. A heading of 90, t = 0.5 and translate = 2 shift it
                    // by 1 along x.
                    blade.Position = local + engine::Vector3(std::sin(heading), 0.0f, std::cos(heading)) * t * translate;
                    blade.Rotation = Euler(20.0f, yaw, 0.0f);
                    // Noise scales the blade as well, so grass gets smaller where it gets sparser.
                    blade.Scale = {s * a, s * a, a};
                    blade.Tiling = atlasTiling;
                    blade.IsBorder = chunk->IsBorder;
                    blades.push_back(std::move(blade));
                }
            auto mesh = ProceduralHelper::GenerateGrassMesh(grass, blades);
            // Blade positions are offsets from the chunk's centre, so the grass takes the chunk as
            // its parent without a position of its own.
            grass.GetTransform().SetParent(&chunk->Transform(), false);
            chunk->GrassMesh = std::move(mesh);
        }
}

LocationChunk& LocationController::ChunkAt(std::int32_t x, std::int32_t z) const {
    // The order of the tests matters: the column's size is read only after x is known to be a
    // valid column.
    if (x < 0 || z < 0 || x >= static_cast<std::int32_t>(_chunksList.size()) ||
        z >= static_cast<std::int32_t>(_chunksList[static_cast<std::size_t>(x)].size()))
        throw engine::ArgumentOutOfRangeError("the chunk (" + std::to_string(x) + ", " + std::to_string(z) +
                                              ") is outside the ground grid");
    // The reference holds until the grid is cleared by DisposeChunks or rebuilt by GenerateChunks.
    return *_chunksList[static_cast<std::size_t>(x)][static_cast<std::size_t>(z)];
}

// The inverse of ChunkPosition, with the point's y standing for world z. With 10 chunks of scale
// 20, x = 35 gives 1.75 + 5 - 0.5 = 6.25 and so chunk 6, whose centre is at 30. The negated range
// test also rejects a point that is not a number.
LocationChunk& LocationController::GetChunk(const engine::Vector2& point) const {
    const float x = std::nearbyint(point.x / _chunkScale + static_cast<float>(_chunksCountX) * 0.5f - 0.5f);
    const float z = std::nearbyint(point.y / _chunkScale + static_cast<float>(_chunksCountZ) * 0.5f - 0.5f);
    // Checked as floats first: a point far away must not overflow the conversion.
    if (!(x >= 0 && z >= 0 && x < static_cast<float>(_chunksCountX) && z < static_cast<float>(_chunksCountZ)))
        throw engine::ArgumentOutOfRangeError("the point (" + std::to_string(point.x) + ", " + std::to_string(point.y) +
                                              ") is outside the ground grid");
    return ChunkAt(static_cast<std::int32_t>(x), static_cast<std::int32_t>(z));
}

bool LocationController::CheckVertexInZone(const engine::Rect& zone, const engine::Vector2& chunkPosition,
                                           const engine::Vector3& vertex) {
    // Both 2D values carry world z in y, so the vertex's z is added to y and its height plays no
    // part.
    return Contains(zone, chunkPosition.x + vertex.x, chunkPosition.y + vertex.z);
}

void LocationController::FlexGrass(const engine::Rect& zone, bool flex, float) {
    // Only the chunk under the zone's centre is changed, and a centre outside the grid throws.
    auto& chunk = GetChunk(zone.Center());
    if (!chunk.GrassMesh) return;
    const auto position = chunk.Transform().Position();
    const engine::Vector2 chunkPosition(position.x, position.z);
    // Works on a copy of the vertices, which takes effect when it is handed back at the end.
    auto vertices = chunk.GrassMesh->Vertices();
    // The shift is relative to the present height, so each flex needs one matching call with
    // false: two calls with true lower the blades by 10. Heights do not enter the zone test, so
    // the second call finds the same blades.
    const float shift = flex ? -5.0f : 5.0f;
    // Each blade is four vertices in a row; the bound leaves out an incomplete group at the end.
    for (std::size_t b = 0; b + 3 < vertices.size(); b += 4) {
        // Either of the blade's last two vertices inside the zone is enough, and then all four
        // move together so the blade keeps its shape.
        if (!CheckVertexInZone(zone, chunkPosition, vertices[b + 2]) &&
            !CheckVertexInZone(zone, chunkPosition, vertices[b + 3]))
            continue;
        for (std::size_t k = 0; k < 4; ++k) vertices[b + k].y += shift;
    }
    chunk.GrassMesh->SetVertices(std::move(vertices));
}

void LocationController::DisposeTerrain() {
    DisposeTerrainReferences();
    DisposeChunks();
}

// Gives up this object's own references only; a material that something else still shares lives
// on.
void LocationController::DisposeTerrainReferences() {
    _proceduralHelper.reset();
    _groundShader.reset();
    _grassShader.reset();
    _groundMaterial.reset();
    _grassMaterial.reset();
}

void LocationController::DisposeChunks() {
    // Slots are sized before they are filled, so a generation that stopped halfway leaves null
    // chunks to pass over.
    for (auto& column : _chunksList)
        for (auto& chunk : column)
            if (chunk) chunk->Dispose();
    // Clearing the grid makes a repeated call do nothing.
    _chunksList.clear();
}

}  // namespace game
