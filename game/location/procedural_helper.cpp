/*
 * Turns noise into layer values and builds plane, grass, quad and circle geometry in code. The
 * constructor fills a map with one noise module per kind; the sampling methods read that map,
 * while the static mesh functions never touch it. Builders that take an object fetch its mesh
 * through OwnMesh, clear it and refill it in place, whereas the circle builder returns a mesh
 * attached to no object. Bounds are recalculated last, once the vertices they depend on are set.
 */
#include "game/location/procedural_helper.h"

#include <cmath>
#include <libnoise/noise.h>

#include "engine/base/errors.h"
#include "engine/base/random.h"
#include "engine/render/scene/mesh_combine.h"
#include "engine/scene/layers.h"
#include "engine/scene/world.h"

namespace game {
namespace {

constexpr std::string_view IgnoreMeshCombineTag = "IgnoreMeshCombine";

// Scales first and shifts second, so the shift is in noise units, not world units: x = 10 with
// scale 0.1 and shift 5 samples the noise at 6.
float Sample(const noise::module::Module& module, const engine::Vector3& position, const engine::Vector3& shift,
             float scale) {
    const engine::Vector3 p = position * scale + shift;
    return static_cast<float>(module.GetValue(p.x, p.y, p.z));
}

// Makes sure the object has a filter holding a mesh, adding whichever is absent. A mesh already
// there is reused, so anything else sharing that pointer sees the rebuilt geometry too.
engine::Mesh& OwnMesh(engine::GameObject& object) {
    auto* filter = object.GetComponent<engine::MeshFilter>();
    if (!filter) filter = &object.AddComponent<engine::MeshFilter>();
    if (!filter->SharedMesh()) filter->SetSharedMesh(std::make_shared<engine::Mesh>());
    return *filter->SharedMesh();
}

}  // namespace

ProceduralHelper::ProceduralHelper() { CreateNoiseDictionary(); }

// Defined here because the header only forward-declares Module, and destroying the map's
// unique_ptrs needs the complete type.
ProceduralHelper::~ProceduralHelper() = default;

void ProceduralHelper::CreateNoiseDictionary() {
    // Destroys the previous modules, so a reference obtained from Noise must not be used after
    // this call.
    _noiseDictionary.clear();
    for (auto type : {NoiseType::Billow, NoiseType::Checker, NoiseType::Perlin, NoiseType::RiggedMultifractal,
                      NoiseType::Voronoi})
        _noiseDictionary[type] = GetNoise(type);
}

std::unique_ptr<noise::module::Module> ProceduralHelper::GetNoise(NoiseType type) {
    switch (type) {
        case NoiseType::Billow: return std::make_unique<noise::module::Billow>();
        case NoiseType::Checker: return std::make_unique<noise::module::Checkerboard>();
        case NoiseType::Perlin: return std::make_unique<noise::module::Perlin>();
        case NoiseType::Voronoi: return std::make_unique<noise::module::Voronoi>();
        case NoiseType::RiggedMultifractal: break;
    }
    return std::make_unique<noise::module::RidgedMulti>();
}

// A kind absent from the map makes at() throw std::out_of_range; the constructor enters the five
// declared kinds, so they are found.
const noise::module::Module& ProceduralHelper::Noise(NoiseType type) const { return *_noiseDictionary.at(type); }

void ProceduralHelper::GetRiggedBillowValue(const engine::Vector3& position, const engine::Vector3& shiftA,
                                            float scaleA, float& a, const engine::Vector3& shiftB, float scaleB,
                                            float& b) const {
    // Moves the raw noise from about [-1, 1] to [0, 1]. The value must be stored before the next
    // statement, which uses it as a weight.
    a = (Sample(Noise(NoiseType::RiggedMultifractal), position, shiftA, scaleA) + 1.0f) * 0.5f;
    // With a raw ridged value of 0.5, a is 0.75; a raw billow value of 0 then gives b = 0.5 * 0.25
    // = 0.125. Nothing is clamped, so b follows a past the ends of its range.
    b = (Sample(Noise(NoiseType::Billow), position, shiftB, scaleB) + 1.0f) * 0.5f * (1.0f - a);
}

void ProceduralHelper::GetRiggedBillowValue(const engine::Vector3& position, const engine::Vector3& shiftA,
                                            float scaleA, float& a, const engine::Vector3& shiftB, float scaleB,
                                            float& b, const engine::Vector3& shiftC, float scaleC, float& c) const {
    GetRiggedBillowValue(position, shiftA, scaleA, a, shiftB, scaleB, b);
    // Raw -1, 0 and 1 become 0, 4 and 8. Unlike b, this value is independent of a.
    c = Sample(Noise(NoiseType::Perlin), position, shiftC, scaleC) * 4.0f + 4.0f;
}

engine::GameObject& ProceduralHelper::CreateEmptyObject(engine::World& world,
                                                        engine::ShadowCastingMode shadowCastingMode,
                                                        bool receiveShadows, std::shared_ptr<engine::Material> material,
                                                        std::string_view name, std::string_view layerName,
                                                        engine::Transform* parent) {
    auto& object = world.CreateGameObject(std::string(name), parent);
    // A negative number means that the name matched no layer; the object then keeps the layer it
    // was created with.
    if (const int layer = engine::Layers::NameToLayer(layerName); layer >= 0) object.SetLayer(layer);
    // Each object gets a fresh mesh, so a builder that later refills it through OwnMesh does not
    // alter another object's geometry.
    object.AddComponent<engine::MeshFilter>(std::make_shared<engine::Mesh>());
    auto& renderer = object.AddComponent<engine::MeshRenderer>(std::move(material));
    renderer.SetShadowCasting(shadowCastingMode);
    renderer.SetReceiveShadows(receiveShadows);
    return object;
}

void ProceduralHelper::GeneratePlaneMesh(engine::GameObject& object, std::int32_t resolution, float scale) {
    // The coordinates divide by resolution - 1, which would be zero for 1. Checking before OwnMesh
    // leaves the object untouched when this throws.
    if (resolution < 2)
        throw engine::ArgumentOutOfRangeError("a plane needs a resolution of at least 2, not " + std::to_string(resolution));
    auto& mesh = OwnMesh(object);
    mesh.Clear();
    const auto n = static_cast<std::size_t>(resolution);
    const auto steps = static_cast<float>(resolution - 1);
    std::vector<engine::Vector3> vertices;
    std::vector<engine::Vector2> uvs;
    vertices.reserve(n * n);
    uvs.reserve(n * n);
    for (std::size_t j = 0; j < n; ++j)
        for (std::size_t i = 0; i < n; ++i) {
            // Row by row, vertex (i, j) lands at index j * n + i. With resolution 3 and scale 10,
            // u runs 0, 0.5, 1 and x runs -5, 0, 5.
            const float u = static_cast<float>(i) / steps;
            const float v = static_cast<float>(j) / steps;
            vertices.emplace_back((u - 0.5f) * scale, 0.0f, (v - 0.5f) * scale);
            uvs.emplace_back(u, v);
        }
    std::vector<std::uint32_t> indices;
    indices.reserve((n - 1) * (n - 1) * 6);
    for (std::size_t q = 0; q < (n - 1) * (n - 1); ++q) {
        // Finds the lowest-index corner of cell q. A row has n vertices but n - 1 cells, hence the
        // two different factors: for n = 3, q = 3 is column 1 of row 1, giving 1 + 1 * 3 = 4.
        const auto b = static_cast<std::uint32_t>(q % (n - 1) + (q / (n - 1)) * n);
        const auto row = static_cast<std::uint32_t>(n);
        // Both triangles share the diagonal from b + 1 to b + row and are wound so that the cross
        // product of their edges points up, like the normals set below. Reordering the indices
        // would flip the faces.
        indices.insert(indices.end(), {b + row, b + 1, b, b + row, b + row + 1, b + 1});
    }
    mesh.SetVertices(std::move(vertices));
    mesh.SetNormals(std::vector<engine::Vector3>(n * n, engine::Vector3(0, 1, 0)));
    mesh.SetUVs(std::move(uvs));
    mesh.SetIndices(std::move(indices));
    mesh.RecalculateBounds();
}

std::shared_ptr<engine::Mesh> ProceduralHelper::GenerateGrassMesh(engine::GameObject& object,
                                                                  const std::vector<GrassInfo>& blades) {
    auto& mesh = OwnMesh(object);
    mesh.Clear();
    std::vector<engine::Vector3> vertices;
    std::vector<engine::Vector2> uvs;
    std::vector<engine::Color> colors;
    std::vector<std::uint32_t> indices;
    vertices.reserve(blades.size() * 4);
    uvs.reserve(blades.size() * 4);
    colors.reserve(blades.size() * 4);
    indices.reserve(blades.size() * 6);
    for (const auto& blade : blades) {
        // Taken before the corners are added, this is the index of the blade's first vertex: 0, 4,
        // 8 and so on.
        const auto b = static_cast<std::uint32_t>(vertices.size());
        const float w = blade.Scale.x;
        const float t = blade.Scale.y;
        // The corners run bottom left, bottom right, top left, top right, and the indices, colours
        // and UVs below rely on that order. Rotation turns the blade about the middle of its
        // bottom edge, which sits at Position.
        for (const auto& corner : {engine::Vector3(-w / 2, 0, 0), engine::Vector3(w / 2, 0, 0),
                                   engine::Vector3(-w / 2, t, 0), engine::Vector3(w / 2, t, 0)})
            vertices.push_back(blade.Position + blade.Rotation * corner);
        indices.insert(indices.end(), {b, b + 2, b + 1, b + 2, b + 3, b + 1});
        const float alpha = blade.IsBorder ? 1.0f : 0.0f;
        // Red is 0 at the two bottom corners and 1 at the two top ones, so it rises with height;
        // alpha carries the border flag.
        colors.insert(colors.end(), {{0, 1, 1, alpha}, {0, 1, 1, alpha}, {1, 1, 1, alpha}, {1, 1, 1, alpha}});

        if (blade.Tiling.size() < 2)
            throw engine::ArgumentOutOfRangeError("a grass atlas tiling needs columns and rows");
        // Both counts must be at least 1, since they bound the draws and divide the atlas.
        const auto columns = blade.Tiling[0];
        const auto rows = blade.Tiling[1];
        // A blade draws its column, its row and then its mirroring, in that order; changing the
        // order gives different grass for the same random sequence.
        const auto column = engine::Random::Range(0, columns);
        const auto row = engine::Random::Range(0, rows);
        // In an atlas of 4 columns, column 1 spans u from 0.25 to 0.5.
        const float uL = static_cast<float>(column) / static_cast<float>(columns);
        const float uR = uL + 1.0f / static_cast<float>(columns);
        const float vB = static_cast<float>(row) / static_cast<float>(rows);
        const float vT = vB + 1.0f / static_cast<float>(rows);
        if (engine::Random::Value() > 0.5f)
            uvs.insert(uvs.end(), {{uL, vB}, {uR, vB}, {uL, vT}, {uR, vT}});
        else
            uvs.insert(uvs.end(), {{uR, vB}, {uL, vB}, {uR, vT}, {uL, vT}});
    }
    const auto count = vertices.size();
    mesh.SetVertices(std::move(vertices));
    // Normals point straight up whatever the blade's rotation, so they do not follow the direction
    // of its face.
    mesh.SetNormals(std::vector<engine::Vector3>(count, engine::Vector3(0, 1, 0)));
    mesh.SetUVs(std::move(uvs));
    mesh.SetColors(std::move(colors));
    mesh.SetIndices(std::move(indices));
    mesh.RecalculateBounds();
    // Hands out the very mesh the object's filter holds, not a copy. OwnMesh has already ensured
    // that the filter exists. An empty blade list yields a mesh with no vertices.
    return object.GetComponent<engine::MeshFilter>()->SharedMesh();
}

void ProceduralHelper::CombineMesh(engine::GameObject& object, bool includeInactive) {
    // The object's own mesh is dropped first so that it does not merge into its successor.
    if (auto* filter = object.GetComponent<engine::MeshFilter>()) filter->SetSharedMesh(nullptr);
    engine::CombineChildren(object, includeInactive, IgnoreMeshCombineTag);
    // The object ends up active whatever its state was before the merge.
    object.SetActive(true);
}

// Builds a unit square in the object's XY plane, facing -Z, with the winding agreeing with that
// normal. The centre is an offset inside the mesh; the object itself does not move.
void ProceduralHelper::GenerateQuadMesh(engine::GameObject& object, const engine::Vector3& centre) {
    auto& mesh = OwnMesh(object);
    mesh.Clear();
    mesh.SetVertices({centre + engine::Vector3(-0.5f, -0.5f, 0), centre + engine::Vector3(0.5f, -0.5f, 0),
                      centre + engine::Vector3(-0.5f, 0.5f, 0), centre + engine::Vector3(0.5f, 0.5f, 0)});
    mesh.SetNormals(std::vector<engine::Vector3>(4, engine::Vector3(0, 0, -1)));
    mesh.SetUVs({{0, 0}, {1, 0}, {0, 1}, {1, 1}});
    mesh.SetIndices({0, 2, 1, 2, 3, 1});
    mesh.RecalculateBounds();
}

// Builds a flat fan in the XZ plane, spread evenly about +Z, with the angle in degrees.
std::shared_ptr<engine::Mesh> ProceduralHelper::GenerateCircleMesh(float angle, float sectorsPerDegree, float radius) {
    auto mesh = std::make_shared<engine::Mesh>();
    const float sectors = std::nearbyint(angle * sectorsPerDegree);
    // Written as a negation so that NaN is rejected too, and placed before the cast, which is
    // undefined for values an int32 cannot hold. The caller then gets an empty mesh, not null.
    if (!(sectors >= 1.0f && sectors <= 1e6f)) return mesh;
    const auto n = static_cast<std::int32_t>(sectors);
    std::vector<engine::Vector3> vertices{engine::Vector3(0.0f)};
    // Runs to n inclusive because n sectors need n + 1 rim points. An angle of 90 at 0.1 sectors
    // per degree gives 9 sectors and 10 points from -45 to 45 degrees, 11 vertices with the
    // centre.
    for (std::int32_t k = 0; k <= n; ++k) {
        const float a = glm::radians(-angle / 2 + angle / static_cast<float>(n) * static_cast<float>(k));
        vertices.emplace_back(std::sin(a) * radius, 0.0f, std::cos(a) * radius);
    }
    std::vector<std::uint32_t> indices;
    // Vertex 0 is the centre and the rim occupies 1 to n + 1, so k = 2 forms the first triangle
    // (0, 1, 2).
    for (std::uint32_t k = 2; k <= static_cast<std::uint32_t>(n) + 1; ++k) indices.insert(indices.end(), {0, k - 1, k});
    std::vector<engine::Vector2> uvs;
    // UVs come from the position and are not divided by the radius: radius 1 fits [0, 1], while a
    // point at x = 2 gets u = 1.5.
    for (const auto& v : vertices) uvs.emplace_back(v.x * 0.5f + 0.5f, v.z * 0.5f + 0.5f);
    const auto count = vertices.size();
    mesh->SetVertices(std::move(vertices));
    mesh->SetNormals(std::vector<engine::Vector3>(count, engine::Vector3(0, 1, 0)));
    mesh->SetUVs(std::move(uvs));
    mesh->SetIndices(std::move(indices));
    mesh->RecalculateBounds();
    return mesh;
}

}  // namespace game
