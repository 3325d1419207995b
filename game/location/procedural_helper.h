#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/base/math.h"
#include "engine/render/resources/material.h"
#include "engine/render/resources/mesh.h"
#include "engine/render/scene/mesh_renderer.h"

namespace noise::module {
class Module;
}

namespace engine {
class GameObject;
class Transform;
class World;
}  // namespace engine

namespace game {

enum class NoiseType : std::int32_t { Billow = 0, Checker = 1, Perlin = 2, RiggedMultifractal = 3, Voronoi = 4 };

// One grass blade, relative to its chunk's centre: x of Scale is its width, y its height; Tiling
// is the atlas's [columns, rows].
struct GrassInfo {
    engine::Vector3 Position{0.0f};
    engine::Quaternion Rotation{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Vector3 Scale{1.0f};
    std::vector<std::int32_t> Tiling;
    bool IsBorder = false;
};

// The generator's toolbox: coherent noise at world points and meshes built at run time.
class ProceduralHelper {
public:
    ProceduralHelper();
    ~ProceduralHelper();
    ProceduralHelper(const ProceduralHelper&) = delete;
    ProceduralHelper& operator=(const ProceduralHelper&) = delete;

    void CreateNoiseDictionary();
    // A new module of the kind with the library's defaults (seed 0); any other value gives
    // the ridged multifractal.
    static std::unique_ptr<noise::module::Module> GetNoise(NoiseType type);
    const noise::module::Module& Noise(NoiseType type) const;

    // The three layer values of a world point: A from the ridged multifractal, B from the billow
    // (weighed down where A is high), C from Perlin noise spread over [0, 8].
    void GetRiggedBillowValue(const engine::Vector3& position, const engine::Vector3& shiftA, float scaleA, float& a,
                              const engine::Vector3& shiftB, float scaleB, float& b, const engine::Vector3& shiftC,
                              float scaleC, float& c) const;
    void GetRiggedBillowValue(const engine::Vector3& position, const engine::Vector3& shiftA, float scaleA, float& a,
                              const engine::Vector3& shiftB, float scaleB, float& b) const;

    // A new rendered object with an empty mesh of its own, on the named layer (the default layer
    // when the name is unknown), under the parent when one is given.
    static engine::GameObject& CreateEmptyObject(engine::World& world, engine::ShadowCastingMode shadowCastingMode,
                                                 bool receiveShadows, std::shared_ptr<engine::Material> material,
                                                 std::string_view name, std::string_view layerName,
                                                 engine::Transform* parent = nullptr);
    // A flat square of resolution × resolution vertices and side `scale`, centred on the object.
    static void GeneratePlaneMesh(engine::GameObject& object, std::int32_t resolution, float scale);
    // Four vertices and two triangles per blade; draws each blade's atlas cell and mirroring.
    static std::shared_ptr<engine::Mesh> GenerateGrassMesh(engine::GameObject& object,
                                                           const std::vector<GrassInfo>& blades);
    // Merges the meshes of the object's descendants (not those tagged "IgnoreMeshCombine") into
    // its own mesh, relative to the object, and switches their renderers off.
    static void CombineMesh(engine::GameObject& object, bool includeInactive);
    static void GenerateQuadMesh(engine::GameObject& object, const engine::Vector3& centre);
    static std::shared_ptr<engine::Mesh> GenerateCircleMesh(float angle, float sectorsPerDegree, float radius);

private:
    std::map<NoiseType, std::unique_ptr<noise::module::Module>> _noiseDictionary;
};

}  // namespace game
