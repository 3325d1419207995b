#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/base/math.h"
#include "engine/render/resources/material.h"

namespace engine {

class Camera;
class Mesh;
class RenderDevice;
class World;

struct SceneRenderStats {
    int cameras = 0;    // camera renders, nested ones included
    int drawCalls = 0;  // meshes drawn (one per sub-mesh)
    int visible = 0;    // renderers that passed the mask and the frustum
    int culled = 0;     // renderers left out by the frustum
};

// The forward pass. For each camera: the global pre-cull notification, the camera's own pre-cull
// hook, then its target and viewport, its clear, the lights as global values, and the renderers of
// its culling mask inside its frustum (mesh renderers, particles, lines: every Renderer), by queue, then
// sorting layer and order, then opaque queues front to back, transparent (queue 2500 and up) back to
// front, each sub-mesh with its material's first pass, through the camera's replacement
// shader when it has one.
//
// Light values the world's shaders read: "_SunDirection" (towards the sun, w 0), "_SunColor",
// "_AmbientColor", "_PointLightPos0" to "_PointLightPos3" (position, w = 25 / range²; w 0 for none),
// "_PointLightColor0" to "_PointLightColor3", "_WorldSpaceCameraPos".
class SceneRenderer {
public:
    static constexpr int MaxPointLights = 4;
    // Cameras rendered from inside another camera's render (mirrors inside mirrors) stop here.
    static constexpr int MaxNesting = 4;

    explicit SceneRenderer(World& world) : _world(world) {}
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Every enabled camera on an active object, by depth (equal depths in creation order). Starts the
    // stats afresh. Needs an open frame on the device.
    void RenderCameras(RenderDevice& device);
    // One camera, enabled or not; adds to the stats.
    void RenderCamera(RenderDevice& device, Camera& camera);
    // The same, on the device of the render running now (Camera::Render).
    void RenderCamera(Camera& camera);

    const SceneRenderStats& LastStats() const { return _stats; }
    void ResetStats() { _stats = {}; }

    // The renderer whose render is running; null between renders.
    static SceneRenderer* Current();
    // The device of the render running now (for pre-cull hooks that copy and blit); null between renders.
    RenderDevice* Device() const { return _device; }

private:
    struct Item {
        std::shared_ptr<Mesh> mesh;
        int subMesh;
        std::shared_ptr<Material> drawn;  // replacement applied
        int queue;
        int sortingLayer;
        int sortingOrder;
        float distance;
        std::size_t order;
        Matrix4 model;
        std::shared_ptr<const std::vector<Matrix4>> bones;
    };

    void Draw(RenderDevice& device, Camera& camera);
    void SetLights(RenderDevice& device, const Vector3& cameraPosition);
    // The material to draw in its place, or null when the replacement leaves it out.
    std::shared_ptr<Material> Replaced(const std::shared_ptr<Material>& material, const Camera& camera);

    struct CachedReplacement {
        std::uint64_t version = 0;
        const Shader* shader = nullptr;
        std::shared_ptr<Material> copy;
    };

    World& _world;
    RenderDevice* _device = nullptr;
    int _nesting = 0;
    SceneRenderStats _stats;
    std::unordered_map<std::uint64_t, CachedReplacement> _replacements;
};

}  // namespace engine
