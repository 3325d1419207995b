#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/math.h"
#include "engine/render/resources/material.h"
#include "engine/render/resources/mesh.h"
#include "engine/scene/component.h"

namespace engine {

class RenderDevice;
class World;

// Something the scene draws with a material. Its shared material may be shared by many renderers;
// code that changes one renderer's look sets a copy of it first.
class Renderer : public Component {
public:
    const std::shared_ptr<Material>& SharedMaterial() const { return _material; }
    void SetSharedMaterial(std::shared_ptr<Material> material) { _material = std::move(material); }
    const std::string& SortingLayerName() const { return _sortingLayer; }
    void SetSortingLayerName(std::string name) { _sortingLayer = std::move(name); }
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }

    // Draws with the device's current camera; nothing without a material.
    virtual void Render(RenderDevice& device) const = 0;

private:
    std::shared_ptr<Material> _material;
    std::string _sortingLayer = "Default";
    int _sortingOrder = 0;
};

class MeshRenderer : public Renderer {
public:
    const std::shared_ptr<Mesh>& GetMesh() const { return _mesh; }
    void SetMesh(std::shared_ptr<Mesh> mesh) { _mesh = std::move(mesh); }
    void Render(RenderDevice& device) const override;

private:
    std::shared_ptr<Mesh> _mesh;
};

// A flat ribbon through world points, as wide as Width, lying in the ground plane.
class LineRenderer : public Renderer {
public:
    float Width = 0.1f;
    Color LineColor{1, 1, 1, 1};

    const std::vector<Vector3>& Positions() const { return _positions; }
    void SetPositions(std::vector<Vector3> positions) { _positions = std::move(positions); }
    void Render(RenderDevice& device) const override;

private:
    std::vector<Vector3> _positions;
    mutable std::shared_ptr<Mesh> _mesh;
};

// Refills a mesh that a renderer rebuilds every frame, creating it on first use.
void UploadDynamicMesh(std::shared_ptr<Mesh>& mesh, std::vector<Vector3> vertices, std::vector<Vector2> uvs,
                       std::vector<Color> colors, std::vector<std::uint32_t> indices);

// Draws every active renderer of a world with one camera: by render queue, then sorting order.
class SceneRenderer {
public:
    static void Draw(RenderDevice& device, const World& world);
};

}  // namespace engine
