/*
 * Bakes point lights into vertex colours, once in full and then in parts while the scene runs.
 * Init pairs each light record with its light, gives each baked object its own mesh copy and finds
 * which meshes a light reaches. After that Update keeps one BakeCycle going at a time: it
 * refreshes moved lights, picks the meshes to redo, hands them to a job, waits and uploads the
 * colours. Once Init has filled the records they lead: their values are written to the lights, and
 * only the position is read back.
 */
#include "game/render/vertex_light_bake.h"

#include <algorithm>
#include <cmath>

#include "engine/base/log.h"
#include "engine/render/render_device.h"
#include "engine/render/resources/mesh.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace game {

namespace {

// A zero vector stays zero, so a vertex without a normal takes no light rather than NaN.
engine::Vector3 SafeNormalize(const engine::Vector3& v) {
    const float length = glm::length(v);
    return length > 0.0f ? v / length : engine::Vector3(0.0f);
}

bool TakesPart(const BakeMeshContainer& container, bool full) {
    return full || (container.Visible && (container.NeedUpdate || container.IsDirty));
}

}  // namespace

void CustomPointLight::CopyFrom(const engine::Light& light) {
    Position = light.GetTransform().Position();
    On = light.Enabled();
    Color = light.GetColor();
    Radius = light.Range();
    Intensity = light.Intensity();
}

bool LightReaches(const engine::Bounds& bounds, const engine::Vector3& position, float radius) {
    // The point of the box nearest the light, which is the light's own position if it is inside.
    // With a box from 0 to 1 on each axis and a light at (3, 0.5, 0.5) the distance is 2, so a
    // radius of 2 still reaches.
    const engine::Vector3 closest = glm::clamp(position, bounds.Min(), bounds.Max());
    return glm::distance(closest, position) <= radius;
}

void BakeColorToMesh(const std::vector<BakeLightRecord>& lights, std::vector<std::shared_ptr<BakeMeshContainer>>& containers,
                     bool full) {
    // With no lights the old colours stay; they are not cleared to black.
    if (lights.empty())
        return;
    // Cleared for all meshes taking part before any light is added, since the lights add up in the
    // second loop. Alpha is kept.
    for (auto& container : containers)
        if (container && TakesPart(*container, full))
            for (auto& color : container->ColorsList)
                color = {0.0f, 0.0f, 0.0f, color.a};
    for (const auto& light : lights) {
        if (!light.On)
            continue;
        const float radiusSquared = light.Radius * light.Radius;
        for (const std::size_t index : light.MeshesInRange) {
            if (index >= containers.size() || !containers[index] || !TakesPart(*containers[index], full))
                continue;
            auto& container = *containers[index];
            const std::size_t count = std::min(container.VertexList.size(), container.ColorsList.size());
            for (std::size_t i = 0; i < count; ++i) {
                const engine::Vector3 p = engine::Vector3(container.LocalMatrix * engine::Vector4(container.VertexList[i], 1.0f));
                const engine::Vector3 v = light.Position - p;
                // The floor keeps the division finite for a vertex right at the light; its
                // direction is then zero and it takes no light.
                const float d2 = std::max(glm::dot(v, v), 1e-6f);
                const engine::Vector3 l = SafeNormalize(v / std::sqrt(d2));
                const engine::Vector3 normal =
                    i < container.NormalsList.size() ? container.NormalsList[i] : engine::Vector3(0.0f);
                const engine::Vector3 n = SafeNormalize(container.TransformRotation * normal);
                // At half the radius the falloff is 1 / 7.25, about 0.14, and at the radius 1 /
                // 26, about 0.04. It is not cut off there: a mesh in range is lit on vertices
                // beyond the radius too.
                const float amount =
                    light.Intensity * std::max(0.0f, glm::dot(l, n)) / (1.0f + 25.0f * d2 / radiusSquared);
                auto& color = container.ColorsList[i];
                color.r += light.Color.r * amount;
                color.g += light.Color.g * amount;
                color.b += light.Color.b * amount;
            }
        }
    }
}

void BakeVertexLight::Init(GameManager&, const IBattleController& battleController) { Init(battleController); }

void BakeVertexLight::Init(const IBattleController& battleController) {
    MainCamera = battleController.LocationCamera();

    if (SunLight)
        SunLight->SetIntensity(SunIntensity);
    _directLightIntensity = engine::Shader::PropertyToID("_DirectLightIntensity");
    engine::RenderSettings::Current().ambientLight = Ambient;

    auto& world = GetWorld();
    for (auto* record : world.FindObjectsOfType<CustomPointLight>()) {
        auto* light = record->GetGameObject().GetComponent<engine::Light>();
        if (!light)
            continue;
        // Pushed together, so index i in both lists means the same light; BakeCycle and
        // ApplyLights count on it.
        _lights.emplace_back(light);
        _records.emplace_back(record);
        record->CopyFrom(*light);
    }

    for (auto* object : world.FindObjectsOfType<VertexBakeObject>()) {
        auto* filter = object->MeshFilter.Get();
        if (!filter || !filter->SharedMesh())
            continue;
        const auto& shared = *filter->SharedMesh();
        auto container = std::make_shared<BakeMeshContainer>();
        const auto& transform = object->GetTransform();
        container->VertexBakeObject = object;
        container->LocalMatrix = transform.LocalToWorldMatrix();
        auto* renderer = object->GetGameObject().GetComponent<engine::MeshRenderer>();
        container->Bounds = renderer ? renderer->WorldBounds()
                                     : engine::Renderer::TransformBounds(shared.GetBounds(), container->LocalMatrix);
        container->TransformRotation = transform.Rotation();

        // A copy for each object, since the light differs by place while the source mesh may be
        // shared; baked colours must not go into the shared one.
        auto copy = std::make_shared<engine::Mesh>();
        copy->name = shared.name;
        copy->SetVertices(shared.Vertices());
        std::vector<std::vector<std::uint32_t>> lists;
        for (int sub = 0; sub < shared.SubMeshCount(); ++sub)
            lists.push_back(shared.Indices(sub));
        copy->SetSubMeshes(std::move(lists));
        copy->SetNormals(shared.Normals());
        copy->SetColors(shared.Colors());
        copy->SetUVs(shared.UVs());
        container->VertexList = copy->Vertices();
        container->NormalsList = copy->Normals();
        // A mesh whose colours do not match its vertices starts black with alpha 1, so that there
        // is one entry per vertex.
        container->ColorsList = copy->Colors().size() == copy->VertexCount()
                                    ? copy->Colors()
                                    : std::vector<engine::Color>(copy->VertexCount(), engine::Color{0, 0, 0, 1});
        container->MeshCopy = copy;
        filter->SetSharedMesh(copy);
        _containers.push_back(std::move(container));
    }

    for (auto& record : _records)
        Reach(*record);
    PublishSun();

    std::vector<BakeLightRecord> lights;
    for (const auto& record : _records)
        lights.push_back(record->Record());
    BakeColorToMesh(lights, _containers, true);
    for (auto& container : _containers)
        container->MeshCopy->SetColors(container->ColorsList);
    ApplyLights();
    _initialised = true;
}

// Rebuilds the light's list of indices into _containers, which must be complete by then. A dirty
// light passes its flag on to the meshes, so the caller clears it only afterwards; an animated
// light marks them for update in each cycle they are visible.
void BakeVertexLight::Reach(CustomPointLight& light) {
    light.MeshesInRange.clear();
    for (std::size_t i = 0; i < _containers.size(); ++i) {
        auto& container = *_containers[i];
        const auto* object = container.VertexBakeObject.Get();
        if (!object || object->RoomIndex != light.RoomIndex || !LightReaches(container.Bounds, light.Position, light.Radius))
            continue;
        light.MeshesInRange.push_back(i);
        if (light.IsDirty)
            container.IsDirty = true;
        if (light.Animated)
            container.NeedUpdate = true;
    }
}

void BakeVertexLight::ApplyLights() {
    for (std::size_t i = 0; i < _records.size() && i < _lights.size(); ++i) {
        auto* record = _records[i].Get();
        auto* light = _lights[i].Get();
        if (!record || !light)
            continue;
        light->SetEnabled(record->On);
        light->SetColor(record->Color);
        light->SetRange(record->Radius);
        light->SetIntensity(record->Intensity);
    }
}

void BakeVertexLight::PublishSun() {
    auto* device = engine::RenderDevice::Main();
    if (SunLight && device)
        device->SetGlobalFloat(_directLightIntensity, SunLight->Intensity());
}

void BakeVertexLight::Update() {
    if (!_initialised)
        return;
    PublishSun();
    // A cycle waits for its job and may span several frames; a second one would have two jobs
    // writing the same colours.
    if (!_bake.IsRunning())
        _bake = StartRoutine(BakeCycle());
}

engine::Routine BakeVertexLight::BakeCycle() {
    for (std::size_t i = 0; i < _records.size(); ++i) {
        auto* record = _records[i].Get();
        auto* light = _lights[i].Get();
        if (!record || !light || !record->IsDirty)
            continue;
        // The order matters: the meshes reached before the move are marked first so that they lose
        // the old light, Reach then marks the new ones, and only then is the light's flag cleared.
        for (const std::size_t index : record->MeshesInRange)
            _containers[index]->IsDirty = true;
        record->Position = light->GetTransform().Position();
        Reach(*record);
        record->IsDirty = false;
    }

    if (auto* camera = MainCamera.Get()) {
        const auto planes = camera->FrustumPlanes();
        // Dirty meshes count as visible even off screen, so a light's move reaches them in this
        // cycle. Without a camera the last answer stands.
        for (auto& container : _containers)
            container->Visible = container->IsDirty || engine::Camera::TestPlanesAABB(planes, container->Bounds);
    }

    // The job gets copies of the light values, so later changes to the records wait for the next
    // cycle.
    std::vector<BakeLightRecord> lights;
    for (const auto& handle : _records)
        if (const auto* record = handle.Get())
            lights.push_back(record->Record());
    _job = std::make_unique<BakeThreadJob>(std::move(lights), _containers);
    _job->Start();
    co_await _job->WaitFor();
    if (const auto error = _job->GetError(); !error.empty())
        engine::Log::Error("vertex light bake failed: " + error);
    _job.reset();

    for (auto& container : _containers) {
        // The same test as TakesPart without a full bake. IsDirty is cleared after the upload,
        // while NeedUpdate stays set and brings the mesh round again.
        if (!container->Visible || !(container->NeedUpdate || container->IsDirty))
            continue;
        container->MeshCopy->SetColors(container->ColorsList);
        container->IsDirty = false;
    }
    ApplyLights();
}

void BakeVertexLight::Dispose() {
    // The job writes into the containers: it ends before they go.
    StopRoutine(_bake);
    _job.reset();
    // Only a filter that still holds this copy is emptied; a mesh set by others since is left
    // alone. The filter does not go back to its earlier mesh.
    for (auto& container : _containers)
        if (auto* object = container->VertexBakeObject.Get())
            if (auto* filter = object->MeshFilter.Get(); filter && filter->SharedMesh() == container->MeshCopy)
                filter->SetSharedMesh(nullptr);
    _containers.clear();
    _records.clear();
    _lights.clear();
    _initialised = false;
}

// Ends the routine and job as Dispose does, but leaves the filters, containers and records as they
// are.
void BakeVertexLight::OnDestroy() {
    StopRoutine(_bake);
    _job.reset();
}

}  // namespace game
