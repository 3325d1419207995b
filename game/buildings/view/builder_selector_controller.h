#pragma once

#include <limits>
#include <vector>

#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_object.h"

namespace game {

// The selection frame: four corner markers around a rectangle of Size, and corner meshes that bob.
class BuilderSelectorController final : public engine::Component {
public:
    // The frame's own object when unset.
    engine::Handle<engine::GameObject> Transform;
    std::vector<engine::Handle<engine::GameObject>> Corners;
    std::vector<engine::Handle<engine::GameObject>> CornersMeshes;
    // x along X, y along Z.
    engine::Vector2 Size{1.0f};
    float CornerMeshesAmplitude = 1;
    float CornerMeshesSpeed = 1;

    engine::Vector3 GetPosition(const engine::Vector3& offset) const;
    engine::Quaternion GetRotation(const engine::Quaternion& rotation) const;

protected:
    void Update() override;

private:
    engine::Transform& Frame() const { return Transform ? Transform->GetTransform() : GetTransform(); }

    float _timer = 0;
    // NaN: no size applied yet, so the first frame places the corners.
    engine::Vector2 _sizeOld{std::numeric_limits<float>::quiet_NaN()};
};

}  // namespace game
