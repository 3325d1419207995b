#pragma once

#include <memory>
#include <vector>

#include "engine/base/math.h"
#include "engine/render/scene/renderer.h"

namespace engine {

// A flat ribbon through world points, as wide as Width, lying in the plane across Normal: the ground
// plane unless changed (a line drawn for a camera looking along z lies across z).
class LineRenderer : public Renderer {
public:
    float Width = 0.1f;
    Color LineColor{1, 1, 1, 1};
    Vector3 Normal{0, 1, 0};

    const std::vector<Vector3>& Positions() const { return _positions; }
    void SetPositions(std::vector<Vector3> positions) { _positions = std::move(positions); }

    // The ribbon in world space; nothing with fewer than two points.
    Drawn MeshFor(const CameraData& camera) override;

private:
    std::vector<Vector3> _positions;
    std::shared_ptr<Mesh> _mesh;
};

}  // namespace engine
