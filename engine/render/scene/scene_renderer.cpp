/*
 * Renders cameras in depth order, each along the same path: the checks, a RenderScope, the
 * pre-cull hooks, then Draw, which sets target, clear and lights, gathers items from the visible
 * renderers, sorts them and issues the draw calls. A hook may render another camera on the running
 * device; the scope of that inner render puts the outer state back when it ends. Stats add up over
 * nested renders, and RenderCameras starts them afresh. The device must have a frame open.
 */
#include "engine/render/scene/scene_renderer.h"

#include <algorithm>
#include <string>

#include "engine/base/errors.h"
#include "engine/render/command_buffer.h"
#include "engine/render/render_device.h"
#include "engine/render/scene/camera.h"
#include "engine/render/scene/light.h"
#include "engine/render/scene/renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace engine {

namespace {

// One slot for all SceneRenderer instances, written only by RenderScope.
SceneRenderer*& CurrentRenderer() {
    static SceneRenderer* current = nullptr;
    return current;
}

// Queues below this sort front to back, those from here on back to front.
constexpr int TransparentQueue = 2500;

// The names are turned into ids once, when Ids() is first called, so setting the lights for a
// camera builds no strings.
struct LightIds {
    int sunDirection = Shader::PropertyToID("_SunDirection");
    int sunColor = Shader::PropertyToID("_SunColor");
    int ambient = Shader::PropertyToID("_AmbientColor");
    int cameraPosition = Shader::PropertyToID("_WorldSpaceCameraPos");
    int pointPosition[SceneRenderer::MaxPointLights];
    int pointColor[SceneRenderer::MaxPointLights];

    LightIds() {
        for (int i = 0; i < SceneRenderer::MaxPointLights; ++i) {
            pointPosition[i] = Shader::PropertyToID("_PointLightPos" + std::to_string(i));
            pointColor[i] = Shader::PropertyToID("_PointLightColor" + std::to_string(i));
        }
    }
};

const LightIds& Ids() {
    static const LightIds ids;
    return ids;
}

// Restores the render that was running (the device's target and camera, the current renderer) when
// a camera's render ends, also by an exception.
class RenderScope {
public:
    // The initialisers read the previous renderer, device, target and camera before the body
    // overwrites the slots. Reading them later would save the new render as the one to return to.
    RenderScope(SceneRenderer& renderer, RenderDevice*& slot, RenderDevice& device, int& nesting)
        : _previousRenderer(CurrentRenderer()),
          _slot(slot),
          _previousDevice(slot),
          _device(device),
          _target(device.RenderTarget()),
          _camera(device.Camera()),
          _nesting(nesting) {
        CurrentRenderer() = &renderer;
        _slot = &device;
        ++_nesting;
    }
    ~RenderScope() {
        --_nesting;
        _slot = _previousDevice;
        CurrentRenderer() = _previousRenderer;
        // Target and camera are put back only while a frame is open; the nesting count and the two
        // pointers are put back in either case.
        if (_device.InFrame()) {
            _device.SetRenderTarget(_target);
            _device.SetCamera(_camera);
        }
    }

private:
    SceneRenderer* _previousRenderer;
    RenderDevice*& _slot;
    RenderDevice* _previousDevice;
    RenderDevice& _device;
    std::shared_ptr<RenderTexture> _target;
    CameraData _camera;
    int& _nesting;
};

}  // namespace

SceneRenderer* SceneRenderer::Current() { return CurrentRenderer(); }

void SceneRenderer::RenderCameras(RenderDevice& device) {
    _stats = {};
    Camera::SetScreenSize(device.ScreenSize());
    auto cameras = _world.FindObjectsOfType<Camera>();
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->Depth() < b->Depth(); });
    for (auto* camera : cameras)
        RenderCamera(device, *camera);
}

void SceneRenderer::RenderCamera(Camera& camera) {
    // The device is set only while a RenderScope lives, so this overload works from hooks and
    // handlers that run during a render.
    if (!_device)
        throw InvalidOperationError("Camera " + camera.GetGameObject().Name() + " rendered outside of a scene render");
    RenderCamera(*_device, camera);
}

void SceneRenderer::RenderCamera(RenderDevice& device, Camera& camera) {
    if (!device.InFrame())
        throw InvalidOperationError("A camera renders inside a frame");
    // The count is that of renders already running: with a limit of 4, renders entering at 0, 1, 2
    // and 3 go ahead and a fifth throws. The check comes before the scope, so a refused render
    // changes no state.
    if (_nesting >= MaxNesting)
        throw InvalidOperationError("Camera " + camera.GetGameObject().Name() + " rendered " +
                                    std::to_string(MaxNesting) + " renders deep");
    RenderScope scope(*this, _device, device, _nesting);
    // The hooks run before culling, so what they change (matrices, targets, masks) counts.
    Camera::OnPreCull().Raise(camera);
    camera.PreCull.Raise(camera);
    Draw(device, camera);
}

std::shared_ptr<Material> SceneRenderer::Replaced(const std::shared_ptr<Material>& material, const Camera& camera) {
    const auto& replacement = camera.ReplacementShader();
    // With a replacement tag set, a material whose own shader lacks that tag is left out of this
    // camera's picture.
    if (!camera.ReplacementTag().empty() && material->GetShader()->GetTag(camera.ReplacementTag()).empty())
        return nullptr;
    auto& cached = _replacements[material->Id()];
    // One copy is kept per material id and remade when the material's version or the replacement
    // shader changes. Cameras with different replacement shaders therefore remake it in turn;
    // items already queued hold their own reference to the earlier copy.
    if (!cached.copy || cached.version != material->Version() || cached.shader != replacement.get()) {
        cached.copy = std::make_shared<Material>(*material);
        cached.copy->SetShader(replacement);
        cached.copy->SetRenderQueue(-1);
        cached.version = material->Version();
        cached.shader = replacement.get();
    }
    return cached.copy;
}

// The first directional light found is the sun and later ones are ignored. Ambient lights add to
// the ambient colour of the render settings, whose alpha is kept.
void SceneRenderer::SetLights(RenderDevice& device, const Vector3& cameraPosition) {
    const auto& ids = Ids();
    const Light* sun = nullptr;
    Color ambient = RenderSettings::Current().ambientLight;
    std::vector<const Light*> points;
    for (const auto* light : _world.FindObjectsOfType<Light>()) {
        switch (light->Type()) {
            case LightType::Directional:
                if (!sun)
                    sun = light;
                break;
            case LightType::Point:
                // A range of zero would divide by zero in the falloff value below.
                if (light->Range() > 0.0f)
                    points.push_back(light);
                break;
            case LightType::Ambient: {
                const Color c = light->Radiance();
                ambient = {ambient.r + c.r, ambient.g + c.g, ambient.b + c.b, ambient.a};
                break;
            }
        }
    }
    if (sun) {
        // Forward is the way the light travels; negated, it points towards the sun, as shaders
        // expect.
        device.SetGlobalVector(ids.sunDirection, Vector4(-sun->GetTransform().Forward(), 0.0f));
        device.SetGlobalColor(ids.sunColor, sun->Radiance());
    } else {
        // Only the colour is reset; the direction keeps its last value.
        device.SetGlobalColor(ids.sunColor, Color{0, 0, 0, 1});
    }
    device.SetGlobalColor(ids.ambient, ambient);
    device.SetGlobalVector(ids.cameraPosition, Vector4(cameraPosition, 1.0f));

    // The nearest lights to the camera: those are the ones a viewer would miss.
    std::stable_sort(points.begin(), points.end(), [&](const Light* a, const Light* b) {
        return glm::distance(a->GetTransform().Position(), cameraPosition) <
               glm::distance(b->GetTransform().Position(), cameraPosition);
    });
    for (int i = 0; i < MaxPointLights; ++i) {
        if (i < static_cast<int>(points.size())) {
            const auto* light = points[static_cast<std::size_t>(i)];
            const float range = light->Range();
            // A range of 5 gives w = 25 / 25 = 1 and a range of 10 gives 0.25, so a larger w means
            // a shorter reach.
            device.SetGlobalVector(ids.pointPosition[i], Vector4(light->GetTransform().Position(), 25.0f / (range * range)));
            device.SetGlobalColor(ids.pointColor[i], light->Radiance());
        } else {
            // Unused slots are written too, or lights set for an earlier camera would stay on in
            // this one.
            device.SetGlobalVector(ids.pointPosition[i], Vector4(0.0f));
            device.SetGlobalColor(ids.pointColor[i], Color{0, 0, 0, 0});
        }
    }
}

void SceneRenderer::Draw(RenderDevice& device, Camera& camera) {
    ++_stats.cameras;
    // Taken after the pre-cull hooks and used for the whole draw, so that culling, mesh building
    // and the device work from the same matrices.
    const CameraData data = camera.Data();
    device.SetRenderTarget(camera.TargetTexture());
    device.SetCamera(data);
    // A camera on part of its target clears only its part: a map in a corner keeps the view around it.
    const Vector2Int size = camera.TargetSize();
    const RectInt rect = *data.pixelRect;
    // On a 1920 by 1080 target, a rectangle of that size at (0, 0) is whole; one of 320 by 300 at
    // (1600, 780) is not, and only its area is cleared.
    const bool whole = rect.x <= 0 && rect.y <= 0 && rect.width >= size.x && rect.height >= size.y;
    const auto clear = [&](bool color) {
        if (whole)
            device.Clear(color, true, camera.BackgroundColor());
        else
            device.ClearRect(rect, color, true, camera.BackgroundColor());
    };
    switch (camera.ClearFlags()) {
        case CameraClearFlags::SolidColor: clear(true); break;
        case CameraClearFlags::Depth: clear(false); break;
        case CameraClearFlags::Nothing: break;
    }
    // Taken from the matrix, so that a camera with an explicit view (a mirror's) lights from where it looks.
    const Vector3 eye = Vector3(glm::inverse(data.view)[3]);
    SetLights(device, eye);

    const auto planes = Camera::FrustumPlanes(data.ViewProjection());
    const std::uint32_t mask = camera.CullingMask();
    std::vector<Item> items;
    std::size_t order = 0;
    for (auto* renderer : _world.FindObjectsOfType<Renderer>()) {
        const auto& object = renderer->GetGameObject();
        const int layer = object.Layer();
        // The range test comes before the shift, because shifting a 32-bit value by a negative
        // count or by 32 and more is undefined. Layer 3 tests mask bit 8.
        if (layer < 0 || layer >= 32 || !(mask & (1u << layer)))
            continue;
        // The mesh supplies the bounds, so it is fetched before the frustum test: a renderer that
        // rebuilds its geometry does so even when it is then culled.
        Renderer::Drawn drawnMesh = renderer->MeshFor(data);
        if (!drawnMesh.mesh || drawnMesh.mesh->VertexCount() == 0)
            continue;
        const auto& mesh = *drawnMesh.mesh;
        const Bounds bounds = Renderer::TransformBounds(mesh.GetBounds(), drawnMesh.model);
        if (!Camera::TestPlanesAABB(planes, bounds)) {
            ++_stats.culled;
            continue;
        }
        // Counted once per renderer, before sub-meshes without indices or material are skipped, so
        // a visible renderer may add no draw call.
        ++_stats.visible;
        const float distance = glm::distance(bounds.center, eye);
        const int sortingLayer = renderer->SortingLayerRank();
        for (int sub = 0; sub < mesh.SubMeshCount(); ++sub) {
            if (mesh.Indices(sub).empty())
                continue;
            const auto& material = renderer->MaterialFor(sub);
            if (!material)
                continue;
            auto drawn = camera.ReplacementShader() ? Replaced(material, camera) : material;
            if (!drawn)
                continue;
            // Read from the material that is really drawn, so a replacement sorts by its own
            // queue.
            const int queue = drawn->RenderQueue();
            items.push_back(Item{drawnMesh.mesh, sub, std::move(drawn), queue, sortingLayer, renderer->SortingOrder(),
                                 distance, order++, drawnMesh.model, drawnMesh.bones});
        }
    }
    // In queue 2000 an item at distance 5 comes before one at 9; in queue 3000 the one at 9 comes
    // first, so that nearer transparent surfaces blend over it. The gathering order settles full
    // ties, because std::sort is not stable and equal items could otherwise swap between frames.
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.queue != b.queue)
            return a.queue < b.queue;
        if (a.sortingLayer != b.sortingLayer)
            return a.sortingLayer < b.sortingLayer;
        if (a.sortingOrder != b.sortingOrder)
            return a.sortingOrder < b.sortingOrder;
        if (a.distance != b.distance)
            return a.queue < TransparentQueue ? a.distance < b.distance : a.distance > b.distance;
        return a.order < b.order;
    });
    for (const auto& item : items) {
        if (item.bones)
            device.DrawSkinnedMesh(item.mesh, item.model, item.drawn, *item.bones, item.subMesh, 0);
        else
            device.DrawMesh(item.mesh, item.model, item.drawn, item.subMesh, 0);
        ++_stats.drawCalls;
    }
    // Copied: a buffer's owner may remove it while it runs.
    const auto buffers = camera.GetCommandBuffers(CameraEvent::AfterForwardAlpha);
    // Runs after all items are drawn, and is given the size of the camera's rectangle, not that of
    // its target.
    for (const auto& buffer : buffers)
        buffer->Execute(device, camera.TargetTexture(), {rect.width, rect.height});
    // Still inside the RenderScope, so handlers can use Current() and Device().
    Camera::OnRenderObject().Raise(camera, device);
}

}  // namespace engine
