#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/base/math.h"
#include "engine/render/scene/camera.h"
#include "engine/render/scene/light.h"
#include "engine/render/scene/mesh_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "game/render/effect_hosts.h"
#include "game/shell/save/threaded_job.h"
#include "game/ui/kit/controller_base.h"

namespace game {

class GameManager;
class VertexBakeObject;

// One baked mesh: a run-time copy of the object's mesh with what the bake reads and writes.
struct BakeMeshContainer {
    std::shared_ptr<engine::Mesh> MeshCopy;
    engine::Bounds Bounds;
    engine::Handle<game::VertexBakeObject> VertexBakeObject;  // read on the main thread only
    std::vector<engine::Vector3> VertexList;
    std::vector<engine::Vector3> NormalsList;
    std::vector<engine::Color> ColorsList;
    engine::Matrix4 LocalMatrix{1.0f};
    engine::Quaternion TransformRotation{1, 0, 0, 0};
    bool Visible = false;
    bool NeedUpdate = false;
    bool IsDirty = false;
};

// What the bake reads of one light: copied on the main thread, so the worker never touches a component.
struct BakeLightRecord {
    bool On = true;
    float Radius = 5.0f;
    float Intensity = 1.0f;
    engine::Color Color{1, 1, 1, 1};
    engine::Vector3 Position{0.0f};
    // Indices into the container list.
    std::vector<std::size_t> MeshesInRange;
};

// Marks the engine light of its object to be baked into the meshes of its room. The record's
// values are copied from the engine light.
class CustomPointLight : public engine::Component, public BakeLightRecord {
public:
    int RoomIndex = 0;
    bool Animated = false;
    bool IsDirty = false;

    void CopyFrom(const engine::Light& light);
    const BakeLightRecord& Record() const { return *this; }
};

// Marks a mesh to receive baked light from the lights of its room.
class VertexBakeObject : public engine::Component {
public:
    engine::Handle<engine::MeshFilter> MeshFilter;
    int RoomIndex = 0;
};

// Whether a light at position with that radius reaches the box: its closest point lies within the radius.
bool LightReaches(const engine::Bounds& bounds, const engine::Vector3& position, float radius);

// The bake. Full: every container; otherwise the visible ones that need an update or are dirty.
// Taking-part containers lose their colour (alpha kept) and gain each reaching light's
// colour × intensity × max(0, L·N) / (1 + 25 d² / radius²). Nothing happens without lights.
void BakeColorToMesh(const std::vector<BakeLightRecord>& lights, std::vector<std::shared_ptr<BakeMeshContainer>>& containers,
                     bool full);

// The incremental bake on a worker thread. The containers are shared with the driver, which leaves them
// alone until the job is done.
class BakeThreadJob final : public ThreadedJob {
public:
    BakeThreadJob(std::vector<BakeLightRecord> lights, std::vector<std::shared_ptr<BakeMeshContainer>> containers)
        : _lights(std::move(lights)), _containers(std::move(containers)) {}
    ~BakeThreadJob() override { Join(); }

protected:
    void ThreadFunction() override { BakeColorToMesh(_lights, _containers, false); }

private:
    std::vector<BakeLightRecord> _lights;
    std::vector<std::shared_ptr<BakeMeshContainer>> _containers;
};

// Bakes the marked point lights into the vertex colours of the marked meshes: all at once when
// initialised, then, one job at a time, the visible meshes whose light moved or is animated.
class BakeVertexLight : public ControllerBase {
public:
    static constexpr float SunIntensity = 0.3f;
    static constexpr engine::Color Ambient{0.2f, 0.22f, 0.25f, 1.0f};

    engine::Handle<engine::Light> SunLight;
    engine::Handle<engine::Camera> MainCamera;

    void Init(GameManager& gameManager, const IBattleController& battleController);
    void Init(const IBattleController& battleController);
    // Stops the running bake (waiting for its job) and destroys every mesh copy.
    void Dispose() override;

    const std::vector<std::shared_ptr<BakeMeshContainer>>& Containers() const { return _containers; }
    const std::vector<engine::Handle<CustomPointLight>>& Records() const { return _records; }
    bool Baking() const { return _bake.IsRunning(); }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void Reach(CustomPointLight& light);
    void ApplyLights();
    void PublishSun();
    engine::Routine BakeCycle();

    bool _initialised = false;
    int _directLightIntensity = 0;
    std::vector<engine::Handle<engine::Light>> _lights;
    std::vector<engine::Handle<CustomPointLight>> _records;
    std::vector<std::shared_ptr<BakeMeshContainer>> _containers;
    std::unique_ptr<BakeThreadJob> _job;
    engine::RoutineHandle _bake;
};

// Holds a reference to the scene's bake; it has no behaviour.
class BakeVertexLightHelper : public engine::Component {
public:
    engine::Handle<game::BakeVertexLight> BakeVertexLight;
};

}  // namespace game
